#!/usr/bin/env bash
# Runs a test executable that draws on an X server of its own:
#   run-on-xvfb.sh <executable> [arguments...]
# ctest starts one per test case, many side by side. Xvfb picks a free
# display number itself and says which (-displayfd), so neighbours never
# race for one, as they do with xvfb-run -a. Listing the cases
# (--gtest_list_tests, what the build's test discovery runs) needs no
# display and gets none.
set -u

for arg in "$@"; do
  if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done

dir=$(mktemp -d "${TMPDIR:-/tmp}/trevona-xvfb.XXXXXX") || exit 1
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap cleanup EXIT
trap 'exit 143' TERM INT HUP

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!
# The number arrives once the server listens; a loaded machine may take a
# while to get there.
for _ in $(seq 1 1200); do
  if grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; then break; fi
  if ! kill -0 "$xvfb" 2>/dev/null; then break; fi
  sleep 0.05
done
if ! grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; then
  echo "run-on-xvfb.sh: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(head -n1 "$dir/display")"
unset XAUTHORITY
"$@"
status=$?
exit $status
