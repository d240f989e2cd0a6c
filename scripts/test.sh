#!/usr/bin/env bash
# Builds vranker and runs every test: the normal build (engine and windows,
# the windows under Xvfb), then the engine and core tests under AddressSanitizer with
# UndefinedBehaviorSanitizer and under ThreadSanitizer; a short fuzzing run sits
# in between, so CTest's summary closes the output.
# JOBS sets the number of parallel build jobs (default: all cores). A test
# binary that runs longer than ten minutes fails, so a hung test cannot stall CI.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
jobs=${JOBS:-$(nproc)}

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --timeout 600 -j"$jobs"

# A short libFuzzer run over the file reader, the grid and chain texts, the
# warp key and whole renders.
./scripts/fuzz.sh 10

for san in address thread; do
  echo "== engine and core tests under the $san sanitizer"
  cmake -S . -B "build-$san" -DCMAKE_BUILD_TYPE=Debug -DVRANKER_GUI=OFF -DVRANKER_BENCH=OFF \
        -DVRANKER_SANITIZE="$san" >/dev/null
  cmake --build "build-$san" -j"$jobs"
  if [ "$san" = thread ]; then
    TSAN_OPTIONS="halt_on_error=1" ctest --test-dir "build-$san" --output-on-failure --timeout 600 -L 'engine|core'
  else
    ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1" \
      ctest --test-dir "build-$san" --output-on-failure --timeout 600 -L 'engine|core'
  fi
done

