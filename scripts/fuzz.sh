#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each one for a
# few seconds (first argument, default 10) over the corpus in tests/fuzz/corpus:
# the file reader, the grid and chain texts, the warp-key permutation,
# whole renders with fuzzed loops, maps and effect settings, the community
# service's answers, the machine-state reader, the update check's body and the
# configuration file.
# New inputs the fuzzer finds go to a scratch folder, not into the repository;
# a crash leaves its input in build-fuzz/artifacts and fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
jobs=${JOBS:-$(nproc)}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRANKER_GUI=OFF \
  -DVRANKER_BENCH=OFF -DVRANKER_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target WavReadFuzzer GridTextFuzzer ChainTextFuzzer KeyPermutationFuzzer RenderFuzzer \
  CommunityTextFuzzer MachineStateFuzzer UpdateBodyFuzzer ConfigurationFuzzer

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p build-fuzz/artifacts
run() {
  local target=$1 corpus=$2
  mkdir -p "$scratch/$corpus"
  echo "fuzz: $target for ${seconds}s"
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" ASAN_OPTIONS="detect_leaks=1" \
    "build-fuzz/bin/$target" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix=build-fuzz/artifacts/"$target"- -print_final_stats=1 \
    "$scratch/$corpus" "tests/fuzz/corpus/$corpus" >"$scratch/$target.log" 2>&1 ||
    { tail -n 60 "$scratch/$target.log"; exit 1; }
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$scratch/$target.log" | tr '\n' ' '
  echo
}
run WavReadFuzzer wav
run GridTextFuzzer grid
run ChainTextFuzzer chain
run KeyPermutationFuzzer key
run RenderFuzzer render
run CommunityTextFuzzer community
run MachineStateFuzzer state
run UpdateBodyFuzzer update
run ConfigurationFuzzer config
