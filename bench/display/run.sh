#!/usr/bin/env bash
# The display's figures on both backends: time from process start to the
# first presented frame, presenting the whole 480x640 screen, an injected key
# to its presented frame, and the CPU of an idle program. The desktop figures
# need an X display; without one the script runs them under Xvfb.
# Usage: bench/display/run.sh [build dir] (configured with -DTL_BENCH=ON).
set -euo pipefail
build=${1:-build}
bench="$(cd "$build" && pwd)/bench/display/display_bench"

measure() {  # the figures of one backend
  echo "== TUNELATHE_DISPLAY=$TUNELATHE_DISPLAY"
  local ms=() i
  for i in $(seq 1 15); do
    # The spawn's wall-clock time; the program subtracts it from its own.
    ms+=("$(TL_BENCH_SPAWN_NS=$(date +%s%N) "$bench" first-frame)")
  done
  printf '%s\n' "${ms[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%-28s median %.3f ms  min %.3f ms  max %.3f ms  (n=%d)\n", "process start to 1st frame", a[int((NR+1)/2)], a[1], a[NR], NR}'
  "$bench" present 300
  "$bench" input 200
  "$bench" idle 5
}

if [ "${2:-}" = "--sdl-only" ]; then
  TUNELATHE_DISPLAY=sdl measure
  exit
fi
TUNELATHE_DISPLAY=headless measure
if [ -n "${DISPLAY:-}" ]; then
  TUNELATHE_DISPLAY=sdl measure
else
  xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" --sdl-only
fi
