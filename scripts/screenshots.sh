#!/usr/bin/env bash
# Re-makes docs/screenshots/: every panel and dialog, the progress form while
# it runs included, in every screen layout the skins are drawn for and in
# English and Russian, drawn by the real program on the headless screen and
# driven by keys alone through automation scripts:
#   docs/screenshots/<layout>/<en|ru>/NN-name.png
#   scripts/screenshots.sh [BUILD_DIR [LAYOUT...]]   (default: build, every layout)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true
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

# name screen device: the layouts of the README.
all_layouts=(
  "portrait-480x640 480x640 PocketPC"
  "portrait-240x320 240x320 PocketPC"
  "landscape-640x480 640x480 PocketPC"
  "smartphone-176x220 176x220 Smartphone"
  "smartphone-240x320 240x320 Smartphone"
)
wanted=("$@")

# One device with a song (swelling and fading, so that its waveform shows), a
# long song, a folder and a file that is no audio.
root=$work/root
mkdir -p "$root/music/Albums" "$root/Windows/Rings" "$root/My Documents"
sox -n -r 44100 -c 2 -b 16 "$root/music/Song.wav" synth 20 sine 440 sine 660 tremolo 0.3 90 fade t 0.3 20 2 gain -6 2>/dev/null
cp "$root/music/Song.wav" "$root/music/Another song.wav"
sox -n -r 44100 -c 1 -b 16 "$root/music/Long song.wav" synth 300 sine 330 gain -6 2>/dev/null
echo "just some text" >"$root/music/Notes.wav"

# run LANGUAGE SCRIPT [SPEED [ARGS]]: the program in the device, in that
# language, its sound played at SPEED times real time.
run() {
  local language=$1 script=$2 speed=${3:-1}
  shift 3 || shift $#
  rm -rf "$work/config" "$work/tmp" "$root"/Windows/Rings/* "$root/My Documents"/*
  mkdir -p "$work/config" "$work/tmp"
  printf 'Language %s\nCurrentFolder \\music\nSelectedPath \\music\\Song.wav\n' "$language" \
    >"$work/config/Settings.ini"
  printf '%s\n' "$script" >"$work/script.txt"
  TUNELATHE_ROOT=$root TUNELATHE_CONFIG_HOME=$work/config TUNELATHE_TEMP=$work/tmp \
    TUNELATHE_DISPLAY=headless TUNELATHE_AUDIO=headless TUNELATHE_AUDIO_SPEED=$speed \
    TUNELATHE_SCREEN=$screen TUNELATHE_DEVICE=$device TUNELATHE_AUTOMATION=$work/script.txt \
    timeout 90 "$program" "$@" >/dev/null 2>&1 || echo "  (the $language run ended with $?)" >&2
}

shots() {
  local language=$1 dir=$2
  # The file panel and the main menu (the right soft key; opened by a key, it
  # highlights its first entry, Language) with its language submenu, then
  # About from the same menu.
  run "$language" "wait 300
shot $dir/01-file.png
key F2
wait 200
shot $dir/02-menu.png
key Right
wait 200
shot $dir/03-language-menu.png
key Esc
key Esc
wait 100
key F2
key Down
key Down
key Enter
wait 400
shot $dir/13-about.png
key Esc
wait 200
close"
  # The road: start, finish, save, the save options (the left soft key), both
  # exact panels (the focus runs from Save down to Fine-tune), the name form,
  # the save panel saying what was saved, then a name that exists: the question.
  run "$language" "wait 300
shot $dir/04-start.png
key Enter
wait 1500
shot $dir/05-finish.png
key Enter
wait 300
shot $dir/06-save.png
key F1
wait 300
shot $dir/14-options.png
key Esc
wait 200
key Down
key Down
key Enter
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
shot $dir/15-saved.png
key Enter
wait 300
key ctrl+a
type Song_001
key Enter
wait 300
shot $dir/11-replace.png
key Esc
wait 200
key Esc
wait 200
close" 1 "$root/music/Song.wav"
  # A fragment of minutes (the sound runs a hundred times faster) takes long
  # enough to make for the progress form to be seen while it works.
  run "$language" "wait 300
key Enter
wait 2500
key Enter
wait 300
key Enter
wait 300
key Enter
wait 400
shot $dir/10-progress.png
key Esc
wait 300
close" 100 "$root/music/Long song.wav"
  # A file that cannot be played: the message.
  run "$language" "wait 500
shot $dir/12-message.png
key Enter
wait 200
close" 1 "$root/music/Notes.wav"
}

for entry in "${all_layouts[@]}"; do
  read -r layout screen device <<<"$entry"
  if ((${#wanted[@]})) && [[ " ${wanted[*]} " != *" $layout "* ]]; then continue; fi
  for pair in English:en Русский:ru; do
    language=${pair%%:*}
    dir=$out/$layout/${pair##*:}
    rm -rf "$dir"
    mkdir -p "$dir"
    echo "$layout $language -> $dir" >&2
    shots "$language" "$dir"
  done
done
ls "$out"/*/*/ >&2
