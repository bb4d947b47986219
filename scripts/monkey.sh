#!/usr/bin/env bash
# A long monkey run: random taps, holds, drags, wheel turns, keys, typed
# names, waits and resizes against the real program on the headless screen and
# sound, built with AddressSanitizer and UndefinedBehaviorSanitizer (leaks
# checked), in a scratch device it must not write outside of. It fails on a
# crash, a hang (a step left unanswered), a sanitizer report or a write
# outside the device, keeps the failing life's script in
# build-asan/monkey-findings/, and prints what it did and which panels and
# dialogs it reached.
# Usage: scripts/monkey.sh [SECONDS (default 600)] [SEED (default: from the clock)]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
seed=${2:-$(date +%s)}
build=${TL_MONKEY_BUILD:-build-asan}

scripts/install-deps.sh --test
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTL_SANITIZE=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target app_monkey_tests
echo "monkey: $seconds s, seed $seed" >&2
TL_MONKEY_SECONDS=$seconds TL_MONKEY_SEED=$seed \
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=exitcode=23 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "$build/tests/app/monkey/app_monkey_tests" \
  --gtest_filter=Monkey.RandomStepsNeitherCrashNorHangNorWriteOutsideTheDevice
