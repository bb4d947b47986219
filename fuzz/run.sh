#!/usr/bin/env bash
# Builds one fuzz target with clang and runs it for a while on its corpus.
#   fuzz/run.sh <target> [seconds] [build dir]
# e.g. fuzz/run.sh fuzz_bmp_reader 600. The corpus is fuzz/corpus/<target
# without "fuzz_">, grown in a scratch copy; crashes land in the build dir.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?target name, e.g. fuzz_bmp_reader}
seconds=${2:-60}
build=${3:-build-fuzz}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTL_FUZZ=ON -DTL_TESTS=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target "$target" -j2
seeds=fuzz/corpus/${target#fuzz_}
work="$build/corpus/${target#fuzz_}"
mkdir -p "$work" "$build/crashes"
"$build/fuzz/$target" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$build/crashes/" "$work" "$seeds"
