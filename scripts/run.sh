#!/usr/bin/env bash
# Installs the dependencies, builds the program and starts it in the user's
# data folder. The folder is made from the defaults on the first run only;
# a later run never overwrites the user's files.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTREVONA_TESTS=OFF -DTREVONA_BENCH=OFF
cmake --build build
datadir="$HOME/Trevona3D"
if [ ! -d "$datadir" ]; then
  mkdir -p "$datadir"
  cp -R build/data/default/. "$datadir/"
else
  # Bring in default files a newer build added, never replace the user's own.
  cp -R -n build/data/default/. "$datadir/"
fi
cd "$datadir"
exec "$OLDPWD/build/src/app/trevona3d"
