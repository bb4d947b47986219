#!/usr/bin/env bash
# The player's figures: latency from play() to the first sound at the headless
# device, and CPU time per minute of audio for a 44.1 kHz stereo MP3 and Ogg
# Vorbis file, against mpg123, ogg123 and ffmpeg decoding the same files to a
# null output. Usage: bench/player/run.sh [build dir] (configured with -DTL_BENCH=ON).
set -euo pipefail
build=${1:-build}
bench="$build/bench/player/player_bench"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One minute of sound with some life in it: two sweeping tones and quiet noise.
sox -q -n -r 44100 -b 16 -c 2 "$work/tones.wav" synth 60 sine 220-880 sine 330-1320 tremolo 3 60 gain -6
sox -q -n -r 44100 -b 16 -c 2 "$work/noise.wav" synth 60 pinknoise gain -30
sox -q -m "$work/tones.wav" "$work/noise.wav" "$work/minute.wav"
lame --quiet -b 192 "$work/minute.wav" "$work/minute.mp3"
oggenc -Q -q 5 -o "$work/minute.ogg" "$work/minute.wav"

"$bench" latency "$work/minute.wav" 20
"$bench" latency "$work/minute.mp3" 20

for run in 1 2 3; do
  echo "-- run $run"
  "$bench" cpu "$work/minute.mp3"
  "$bench" decode "$work/minute.mp3"
  "$bench" peer mpg123 -q -o dummy "$work/minute.mp3"
  "$bench" peer ffmpeg -v quiet -i "$work/minute.mp3" -f null -
  "$bench" cpu "$work/minute.ogg"
  "$bench" decode "$work/minute.ogg"
  "$bench" peer ogg123 -q -d null "$work/minute.ogg"
  "$bench" peer ffmpeg -v quiet -i "$work/minute.ogg" -f null -
done
echo "-- real time, 60 s each"
"$bench" cpu "$work/minute.mp3" 1
"$bench" cpu "$work/minute.ogg" 1
