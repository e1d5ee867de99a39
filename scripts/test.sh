#!/usr/bin/env bash
# Installs the dependencies, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTREVONA_SANITIZE=ON -DTREVONA_WERROR=ON
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j "$(nproc)"
