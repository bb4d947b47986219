#!/usr/bin/env bash
# The desktop window's first frame: exec to the window's mapping, to its first
# presented frame and to the whole main form, read from the X server by
# x_first_frame (the sdl screen ignores automation), with a 5-minute MP3 named
# on the command line, and the processor time used by then; side by side,
# interleaved run by run, the floor (sdl_floor: a bare SDL window opened the
# way the program opens it, one frame) and a small GTK audio editor
# (mhwaveedit) opening the same MP3, and the ratios of the first frames. Then
# resident memory with the MP3 playing in the desktop window.
# Without an X display it runs under Xvfb. Prints one line per figure:
# median, min, max in ms (or MB).
# Usage: bench/app/sdl_first_frame.sh [BUILD_DIR (configured with -DTL_BENCH=ON)] [RUNS]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-15}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build" "$runs"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/tunelathe_cut/tunelathe-sample-tune" "$work/tune.wav" 300 >/dev/null
lame --quiet -b 128 "$work/tune.wav" "$work/song.mp3"
rm "$work/tune.wav"
editor=$(command -v mhwaveedit || true)

# A fresh start each run: no remembered folder, the editor's own settings apart.
fresh() {
  rm -rf "$work/run"
  mkdir -p "$work/run/root" "$work/run/config" "$work/run/home"
}
tunelathe() {
  TUNELATHE_ROOT="$work/run/root" TUNELATHE_CONFIG_HOME="$work/run/config" \
    TUNELATHE_TEMP="$work/run/config" TUNELATHE_DISPLAY=sdl TUNELATHE_AUDIO=headless \
    "$@" "$build/app/main/tunelathe" "$work/song.mp3"
}
for i in $(seq 1 "$runs"); do
  if [ -x "$build/bench/app/sdl_floor" ]; then
    fresh
    HOME="$work/run/home" "$build/bench/app/x_first_frame" "$build/bench/app/sdl_floor" \
      >>"$work/floor"
  fi
  fresh
  tunelathe "$build/bench/app/x_first_frame" >>"$work/figures"
  if [ -n "$editor" ]; then
    fresh
    HOME="$work/run/home" "$build/bench/app/x_first_frame" "$editor" "$work/song.mp3" \
      2>/dev/null >>"$work/editor"
  fi
done

# median, min, max of column $2 of file $1, as "name median X unit  min  max  (n)".
summary() {
  cut -d' ' -f"$2" "$1" | sort -n | awk -v name="$3" -v unit="$4" \
    '{a[NR]=$1} END {printf "%-48s median %8.2f %s  min %.2f  max %.2f  (n=%d)\n", name, a[int((NR+1)/2)], unit, a[1], a[NR], NR}'
}
median() {
  cut -d' ' -f"$2" "$1" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
if [ -s "$work/floor" ]; then
  summary "$work/floor" 1 "SDL2 alone: exec to the window mapped" ms
  summary "$work/floor" 2 "SDL2 alone: exec to the first presented frame" ms
  summary "$work/floor" 4 "SDL2 alone: CPU (user+sys) to the first frame" ms
fi
summary "$work/figures" 1 "exec to the window mapped (sdl, X)" ms
summary "$work/figures" 2 "exec to the first presented frame (sdl, X)" ms
summary "$work/figures" 3 "exec to the whole main form (sdl, X)" ms
summary "$work/figures" 4 "CPU (user+sys) to the first frame (sdl, X)" ms
if [ -s "$work/editor" ]; then
  summary "$work/editor" 1 "mhwaveedit: exec to the window mapped" ms
  summary "$work/editor" 2 "mhwaveedit: exec to the first presented frame" ms
  summary "$work/editor" 3 "mhwaveedit: exec to the whole window" ms
  summary "$work/editor" 4 "mhwaveedit: CPU (user+sys) to the first frame" ms
  ours=$(median "$work/figures" 2)
  theirs=$(median "$work/editor" 2)
  awk -v a="$ours" -v b="$theirs" \
    'BEGIN {printf "%-48s %.2fx (medians; goal at most 0.5x)\n", "first presented frame, tunelathe / mhwaveedit", a / b}'
  if [ -s "$work/floor" ]; then
    awk -v a="$(median "$work/floor" 2)" -v b="$theirs" \
      'BEGIN {printf "%-48s %.2fx (medians)\n", "first presented frame, SDL2 alone / mhwaveedit", a / b}'
  fi
fi
if [ -s "$work/floor" ]; then
  awk -v a="$(median "$work/figures" 2)" -v b="$(median "$work/floor" 2)" \
    'BEGIN {printf "%-48s %.2fx (medians)\n", "first presented frame, tunelathe / SDL2 alone", a / b}'
fi

# Resident memory with the MP3 playing in the desktop window: the song named on
# the command line starts after the 1 s deferred start; measured 3 s later.
for i in 1 2 3; do
  fresh
  TUNELATHE_ROOT="$work/run/root" TUNELATHE_CONFIG_HOME="$work/run/config" \
    TUNELATHE_TEMP="$work/run/config" TUNELATHE_DISPLAY=sdl TUNELATHE_AUDIO=headless \
    "$build/app/main/tunelathe" "$work/song.mp3" &
  pid=$!
  sleep 4
  awk '/^VmRSS:/ {printf "%.2f\n", $2 / 1024}' "/proc/$pid/status" >>"$work/memory"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
summary "$work/memory" 1 "resident memory, the 5:00 MP3 playing (sdl, X)" MB
# What of it the window alone takes: the floor's resident memory, showing its frame.
if [ -x "$build/bench/app/sdl_floor" ]; then
  "$build/bench/app/sdl_floor" &
  pid=$!
  sleep 1
  awk '/^VmRSS:/ {printf "%.2f\n", $2 / 1024}' "/proc/$pid/status" >"$work/floor_memory"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  summary "$work/floor_memory" 1 "SDL2 alone: resident memory, one frame shown" MB
fi
