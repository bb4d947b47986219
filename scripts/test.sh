#!/usr/bin/env bash
# Builds Tunelathe and passes every test, on a fresh Debian 12 machine too:
# installs what is missing, builds the tree, runs all tests, then runs the tests
# that feed untrusted bytes (labelled "robustness") again under ASan and UBSan,
# among them the monkey: a minute of random input against the whole program
# (scripts/monkey.sh runs it longer).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --test

jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DTL_SANITIZE=ON >/dev/null
cmake --build build-asan -j"$jobs" --target robustness_tests
# A leak fails a test (LeakSanitizer's exit code), and a pass that finds no
# robustness test at all fails too rather than passing empty.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=exitcode=23 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j"$jobs" -L robustness --no-tests=error
