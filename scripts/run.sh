#!/usr/bin/env bash
# Builds Tunelathe and runs it on a sample tune it makes. With a display the
# program's window opens on the tune, which starts playing a second later.
# Without one the real program runs on its headless screen, driven by an
# automation script that makes a ringtone of the tune; the script says where
# the ringtone and the screenshots of each panel went.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"

program="$PWD/build/app/main/tunelathe"
demo="$PWD/build/demo"
tune="$demo/Sample tune.wav"
mkdir -p "$demo"
build/tools/tunelathe_cut/tunelathe-sample-tune "$tune" 20

if [[ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "Starting Tunelathe on $tune"
  exec "$program" "$tune"
fi

echo "There is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)."
echo "Running Tunelathe on its headless screen instead, driven by a script that"
echo "makes a ringtone of the sample tune from 0:01 to about 0:04."
device="$demo/device"
shots="$demo/screens"
rm -rf "$device" "$shots"
mkdir -p "$device/Music" "$shots" "$demo/config" "$demo/temp"
cp "$tune" "$device/Music/"
cat >"$demo/make-a-ringtone.txt" <<SCRIPT
# The start panel: the tune starts playing one second after it was chosen.
wait 2000
shot $shots/1-start.png
key Enter
wait 3000
shot $shots/2-finish.png
key Enter
shot $shots/3-save.png
key Enter
shot $shots/4-name.png
key Enter
wait 500
shot $shots/5-saved.png
key Esc
shot $shots/6-file.png
close
SCRIPT
TUNELATHE_ROOT="$device" TUNELATHE_CONFIG_HOME="$demo/config" TUNELATHE_TEMP="$demo/temp" \
  TUNELATHE_DISPLAY=headless TUNELATHE_AUDIO=headless \
  TUNELATHE_AUTOMATION="$demo/make-a-ringtone.txt" \
  "$program" "$device/Music/Sample tune.wav"

made=$(find "$device/Windows/Rings" -name '*.mp3' -print -quit 2>/dev/null || true)
if [[ -z "$made" ]]; then
  echo "No ringtone was made; the screenshots are in $shots" >&2
  exit 1
fi
echo "The ringtone went to: $made"
echo "Screenshots of each panel: $shots"
