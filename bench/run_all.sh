#!/usr/bin/env bash
# Every figure of the program in one run and one table: exec to the first
# frame (headless and the desktop window under X), the default skin's load and
# its share of the first painted frame, the file browser on 10,000 files and
# its scrolling, a language switch and a layout switch with the main form
# open, the program's own figures (Select to the first sample, memory, CPU),
# and the installed size. Wall and CPU time side by side; run it on a quiet
# machine, without nice (the load average is printed at the start and end).
# Usage: bench/run_all.sh [BUILD_DIR (default build-bench, configured here with -DTL_BENCH=ON)]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTL_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null  # all of it: the install needs every part
exec python3 bench/run_all.py "$build"
