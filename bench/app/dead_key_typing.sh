#!/usr/bin/env bash
# Text entry in the desktop window still takes dead keys and compose
# sequences after the start-up work on the input method: on an X display with
# a US-international keyboard (dead keys), makes a ringtone of a sample tune
# with the keyboard alone and types the name's end as dead_acute, e, x. The
# ringtone must be saved as "tune_001éx.mp3". Runs under Xvfb without a
# display; needs xdotool and setxkbmap. Exits non-zero on failure.
# Usage: bench/app/dead_key_typing.sh [BUILD_DIR]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$build"
fi
work=$(mktemp -d)
trap 'setxkbmap -layout us; rm -rf "$work"' EXIT
setxkbmap -layout us -variant intl
mkdir -p "$work/root/Music" "$work/config"
"$build/tools/tunelathe_cut/tunelathe-sample-tune" "$work/root/Music/tune.wav" 20 >/dev/null
TUNELATHE_ROOT="$work/root" TUNELATHE_CONFIG_HOME="$work/config" TUNELATHE_TEMP="$work/config" \
  TUNELATHE_DISPLAY=sdl TUNELATHE_AUDIO=headless \
  "$build/app/main/tunelathe" "$work/root/Music/tune.wav" &
pid=$!
window=$(xdotool search --sync --pid "$pid" | head -1)
xdotool windowfocus --sync "$window"
sleep 2.5 && xdotool key Return  # Start, once the tune plays
sleep 3 && xdotool key Return    # Finish
sleep 0.5 && xdotool key Return  # Save: the name form
sleep 0.8 && xdotool key End dead_acute e x
sleep 0.3 && xdotool key Return  # OK
for _ in $(seq 50); do
  [ -e "$work/root/Windows/Rings/tune_001éx.mp3" ] && break
  sleep 0.1
done
kill "$pid"
wait "$pid" 2>/dev/null || true
made=$(cd "$work/root/Windows/Rings" 2>/dev/null && ls)
if [ "$made" != "tune_001éx.mp3" ]; then
  echo "dead keys: expected tune_001éx.mp3, the ringtone folder holds: ${made:-nothing}" >&2
  exit 1
fi
echo "dead keys: typed dead_acute e x, saved $made"
