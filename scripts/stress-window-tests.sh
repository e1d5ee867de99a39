#!/usr/bin/env bash
# Runs the window and drawing tests (ctest labels "window" and "gl") again
# and again while every core is kept busy, and reports each failure:
#
#   ./scripts/stress-window-tests.sh <runs> [build folder]
#
# The build folder defaults to build-test, the one ./scripts/test.sh makes;
# build it first. One busy loop a core keeps the machine loaded for the
# whole time, and each run gives ctest as many jobs as there are cores on
# top of that. The logs of failed runs stay in <build folder>/stress-logs.
set -uo pipefail
cd "$(dirname "$0")/.."

runs=${1:-}
build=${2:-build-test}
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 <runs> [build folder]" >&2
  exit 2
fi
if [ ! -f "$build/CTestTestfile.cmake" ]; then
  echo "$build holds no build with tests: run ./scripts/test.sh (or configure and build it) first" >&2
  exit 2
fi

cores=$(nproc)
logs="$build/stress-logs"
rm -rf "$logs"
mkdir -p "$logs"

load=()
stop_load() {
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${load[@]}"; do wait "$pid" 2>/dev/null; done
  load=()
}
trap stop_load EXIT
trap 'exit 130' INT TERM
for _ in $(seq 1 "$cores"); do
  bash -c 'while :; do :; done' &
  load+=($!)
done
echo "Load: $cores busy loops. Runs: $runs of the window and drawing tests, ctest -j $cores."

failed_runs=0
declare -A failures=()
for run in $(seq 1 "$runs"); do
  log="$logs/run-$run.log"
  start=$(date +%s)
  ctest --test-dir "$build" -L '^(window|gl)$' -j "$cores" --output-on-failure >"$log" 2>&1
  status=$?
  seconds=$(( $(date +%s) - start ))
  # ctest's summary names each failed test after "The following tests FAILED:".
  mapfile -t failed < <(sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' |
                        sed -E 's/^\s+[0-9]+ - //')
  if [ "$status" -eq 0 ]; then
    echo "run $run/$runs: passed ($seconds s)"
    rm -f "$log"
  else
    failed_runs=$((failed_runs + 1))
    echo "run $run/$runs: FAILED ($seconds s), log: $log"
    if [ ${#failed[@]} -eq 0 ]; then
      echo "    (no test named; see the log)"
      failures["ctest itself (status $status)"]=$(( ${failures["ctest itself (status $status)"]:-0} + 1 ))
    fi
    for f in "${failed[@]}"; do
      echo "    $f"
      failures["$f"]=$(( ${failures["$f"]:-0} + 1 ))
    done
  fi
done

echo
echo "$failed_runs of $runs runs failed."
for f in "${!failures[@]}"; do echo "  ${failures[$f]}x $f"; done | sort -rn
[ "$failed_runs" -eq 0 ]
