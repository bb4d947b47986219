#!/usr/bin/env bash
# Re-makes docs/screenshots/: every panel and dialog of the default layout
# (480x640 Pocket PC portrait) in English and in Russian, drawn by the real
# program on the headless screen and driven by automation scripts.
#   scripts/screenshots.sh [BUILD_DIR]     (default: build; built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [[ ! -x $build/app/main/tunelathe ]]; then
  scripts/install-deps.sh
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j"$(nproc)" --target tunelathe
fi
program=$(realpath "$build/app/main/tunelathe")
command -v sox >/dev/null || { echo "screenshots.sh needs sox (scripts/install-deps.sh --test)" >&2; exit 1; }
out=$PWD/docs/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One device with a song, a folder and a file that is no audio.
root=$work/root
mkdir -p "$root/music/Albums" "$root/Windows/Rings"
sox -n -r 44100 -c 2 -b 16 "$root/music/Song.wav" synth 20 sine 440 sine 660 gain -6 2>/dev/null
cp "$root/music/Song.wav" "$root/music/Another song.wav"
echo "just some text" >"$root/music/Notes.wav"

# run LANGUAGE SCRIPT [ARGS]: the program in the device, in that language.
run() {
  local language=$1 script=$2
  shift 2
  rm -rf "$work/config" "$work/tmp"
  mkdir -p "$work/config" "$work/tmp"
  printf 'Language %s\nCurrentFolder \\music\nSelectedPath \\music\\Song.wav\n' "$language" \
    >"$work/config/Settings.ini"
  printf '%s\n' "$script" >"$work/script.txt"
  TUNELATHE_ROOT=$root TUNELATHE_CONFIG_HOME=$work/config TUNELATHE_TEMP=$work/tmp \
    TUNELATHE_DISPLAY=headless TUNELATHE_AUDIO=headless TUNELATHE_AUDIO_SPEED=1 \
    TUNELATHE_SCREEN=480x640 TUNELATHE_DEVICE=PocketPC TUNELATHE_AUTOMATION=$work/script.txt \
    timeout 90 "$program" "$@" >/dev/null 2>&1 || echo "  (the $language run ended with $?)" >&2
}

for pair in English:en Русский:ru; do
  language=${pair%%:*}
  dir=$out/${pair##*:}
  rm -rf "$dir"
  mkdir -p "$dir"
  echo "$language -> $dir" >&2
  rm -f "$root"/Windows/Rings/*
  # The file panel and the main menu with its language submenu, then About.
  run "$language" "wait 300
shot $dir/01-file.png
tap 420 620
wait 200
shot $dir/02-menu.png
tap 390 433
wait 200
shot $dir/03-language-menu.png
key Esc
key Esc
wait 100
tap 420 620
wait 200
tap 362 525
wait 400
shot $dir/12-about.png
key Esc
wait 200
close"
  # The road: start, finish, save, both exact panels, the name form, the
  # progress form, then a name that exists: the question.
  run "$language" "wait 300
shot $dir/04-start.png
key Enter
wait 1500
shot $dir/05-finish.png
key Enter
wait 300
shot $dir/06-save.png
tap 240 394
wait 500
shot $dir/07-exact-start.png
key Enter
wait 500
shot $dir/08-exact-finish.png
key Enter
wait 300
key Enter
wait 300
shot $dir/09-name.png
key Enter
wait 4000
key Enter
wait 300
key ctrl+a
type Song_001
key Enter
wait 300
shot $dir/10-replace.png
key Esc
wait 200
key Esc
wait 200
close" "$root/music/Song.wav"
  # A file that cannot be played: the message.
  run "$language" "wait 500
shot $dir/11-message.png
key Enter
wait 200
close" "$root/music/Notes.wav"
done
ls "$out"/*/ >&2
