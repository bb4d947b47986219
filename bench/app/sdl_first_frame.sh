#!/usr/bin/env bash
# The desktop window's first frame: exec to the window's mapping, to its first
# presented frame and to the whole main form, read from the X server by
# x_first_frame (the sdl screen ignores automation). Without an X display it
# runs under Xvfb. Prints one line per figure: median, min, max in ms.
# Usage: bench/app/sdl_first_frame.sh [BUILD_DIR (configured with -DTL_BENCH=ON)] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq 1 "$runs"); do
  mkdir -p "$work/$i/root" "$work/$i/config"  # a fresh start: no remembered folder
  TUNELATHE_ROOT="$work/$i/root" TUNELATHE_CONFIG_HOME="$work/$i/config" \
    TUNELATHE_TEMP="$work/$i/config" TUNELATHE_DISPLAY=sdl TUNELATHE_AUDIO=headless \
    "$build/bench/app/x_first_frame" "$build/app/main/tunelathe"
done >"$work/figures"
for column in 1 2 3; do
  name=$(echo "exec to the window mapped (sdl, X)|exec to the first presented frame (sdl, X)|exec to the whole main form (sdl, X)" | cut -d'|' -f$column)
  cut -d' ' -f$column "$work/figures" | sort -n | awk -v name="$name" \
    '{a[NR]=$1} END {printf "%-44s median %8.2f ms  min %.2f  max %.2f  (n=%d)\n", name, a[int((NR+1)/2)], a[1], a[NR], NR}'
done
