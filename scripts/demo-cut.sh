#!/usr/bin/env bash
# Tunelathe's main job from the command line: makes a short sample tune, cuts a
# ringtone from it with tunelathe-cut, and says where the ringtone went.
# Extra arguments go to tunelathe-cut (for example --quiet).
set -euo pipefail
cd "$(dirname "$0")/.."
tools="$PWD/build/tools/tunelathe_cut"
demo="$PWD/build/demo"
mkdir -p "$demo"
cd "$demo"

"$tools/tunelathe-sample-tune" "Sample tune.wav" 20
echo "Made a 20-second sample tune: $demo/Sample tune.wav"
echo "Cutting the ringtone from 0:04 to 0:14 ..."
made=$("$tools/tunelathe-cut" "Sample tune.wav" --start 0:04 --end 0:14 "$@")
echo "$made"
echo "The ringtone went to: ${made%%: *}"
