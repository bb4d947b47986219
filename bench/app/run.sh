#!/usr/bin/env bash
# The program's figures on the headless screen and sound: exec to the first
# painted frame of the main form, a chosen song to its first sample past the
# 1 s deferred start, resident memory with a 5-minute MP3 playing, and CPU idle
# on the file panel and playing, against the player alone (tunelathe-cut
# --play); then the desktop window's first frame under X (sdl_first_frame.sh,
# when the build has x_first_frame, that is -DTL_BENCH=ON), and a check that
# the desktop window still takes dead keys (with xdotool). Needs lame to make
# the MP3.
# Usage: bench/app/run.sh [build dir]
set -euo pipefail
build=${1:-build}
here=$(dirname "$0")
python3 "$here/app_bench.py" "$build"
if [ -x "$build/bench/app/x_first_frame" ]; then
  "$here/sdl_first_frame.sh" "$build"
fi
if command -v xdotool >/dev/null && command -v setxkbmap >/dev/null; then
  "$here/dead_key_typing.sh" "$build"
fi
