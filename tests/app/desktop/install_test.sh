#!/usr/bin/env bash
# install_test.sh BUILD_DIR: installs the build into a fresh prefix, checks
# what a desktop needs, then starts the installed program by its name on PATH,
# headless, with a song on its command line and another dropped onto it, and
# closes it from a script.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" || { cat "$work/install.log"; fail "install"; }

folder=$prefix/lib/tunelathe
[[ -L $prefix/bin/tunelathe ]] || fail "bin/tunelathe is not a link"
[[ $(readlink -f "$prefix/bin/tunelathe") == "$(readlink -f "$folder/tunelathe")" ]] ||
  fail "bin/tunelathe does not lead to the program folder"
for f in tunelathe skins/default/default.skin skins/settings/dialogs.skin \
         English.lng Deutsch.lng Français.lng Español.lng Русский.lng; do
  [[ -s $folder/$f ]] || fail "program folder lacks $f"
done
# Every language's help document is there.
for lng in "$folder"/*.lng; do
  help=$(sed -n 's/^Help_link[ =]*//p' "$lng" | tr -d '\r')
  [[ -s $folder/$help ]] || fail "$(basename "$lng") names $help, which is not installed"
done

desktop=$prefix/share/applications/tunelathe.desktop
[[ -s $desktop ]] || fail "no desktop entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi
grep -q '^Exec=tunelathe %f$' "$desktop" || fail "the entry does not start tunelathe with a file"
grep -q '^MimeType=.*audio/mpeg;' "$desktop" || fail "the entry opens no MP3"
[[ -s $prefix/share/icons/hicolor/scalable/apps/tunelathe.svg ]] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$prefix/share/icons/hicolor/${size}x${size}/apps/tunelathe.png
  [[ -s $png ]] || fail "no ${size}x${size} icon"
  # The PNG header's width and height (big-endian, bytes 16 to 23).
  read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
  [[ $w == "$size" && $h == "$size" ]] || fail "the ${size}x${size} icon is ${w}x${h}"
done

# The installed program, found on PATH, in a device of its own with the log on.
root=$work/root
mkdir -p "$root/music" "$work/config" "$work/tmp" "$work/home"
mkdir -m 700 "$work/run"
# The user's folders too are the device's, never the machine's.
isolated=(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
  XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run")
printf '[HKEY_CURRENT_USER\\Software\\YELK]\n"Log"=dword:00000001\n' >"$work/config/registry.reg"
sox -n -r 22050 -c 1 -b 16 "$root/music/my tune.wav" synth 3 sine 440 2>/dev/null ||
  fail "sox could not make the test song"
cp "$root/music/my tune.wav" "$root/music/dropped.wav"
cat >"$work/script.txt" <<SCRIPT
wait 200
shot $work/start.png
drop $root/music/dropped.wav
wait 200
close
SCRIPT
cd "$work"
status=0
env "${isolated[@]}" PATH="$prefix/bin:$PATH" TUNELATHE_ROOT="$root" TUNELATHE_CONFIG_HOME="$work/config" \
  TUNELATHE_TEMP="$work/tmp" TUNELATHE_DISPLAY=headless TUNELATHE_AUDIO=headless \
  TUNELATHE_AUDIO_SPEED=0 TUNELATHE_AUTOMATION="$work/script.txt" \
  timeout 60 tunelathe "$root/music/my tune.wav" >"$work/out.txt" 2>&1 || status=$?
[[ $status == 0 ]] || { cat "$work/out.txt"; fail "the installed program ended with $status"; }
[[ -s $work/start.png ]] || fail "no screenshot from the installed program"
log=$(iconv -f UTF-16 -t UTF-8 "$work/tmp/tunelathe.txt")
[[ $(grep -c '^==== ' <<<"$log") == 4 ]] || { echo "$log"; fail "not the four start-up lines"; }
grep -qF 'FormMain::open_command_line \music\my tune.wav' <<<"$log" ||
  { echo "$log"; fail "the song on the command line was not opened"; }
# A file dropped onto the window opens as the command line does.
grep -qF 'FormMain::open_command_line \music\dropped.wav' <<<"$log" ||
  { echo "$log"; fail "the dropped song was not opened"; }

# "Help" in the menu opens the help document of the current language with the
# desktop's opener (here one that writes down what it was asked to open).
mkdir -p "$work/opener"
printf '#!/bin/sh\nprintf "%%s\\n" "$1" >>"%s"\n' "$work/opened.txt" >"$work/opener/xdg-open"
chmod +x "$work/opener/xdg-open"
printf 'Language Русский\n' | iconv -f UTF-8 -t UTF-16 >"$work/config/Settings.ini"
cat >"$work/help.txt" <<SCRIPT
wait 200
tap 420 620
wait 200
tap 355 485
wait 500
close
SCRIPT
status=0
env "${isolated[@]}" PATH="$work/opener:$prefix/bin:$PATH" TUNELATHE_ROOT="$root" TUNELATHE_CONFIG_HOME="$work/config" \
  TUNELATHE_TEMP="$work/tmp" TUNELATHE_DISPLAY=headless TUNELATHE_AUDIO=headless \
  TUNELATHE_AUTOMATION="$work/help.txt" timeout 60 tunelathe >"$work/out.txt" 2>&1 || status=$?
[[ $status == 0 ]] || { cat "$work/out.txt"; fail "the installed program ended with $status"; }
for _ in 1 2 3 4 5 6 7 8 9 10; do [[ -s $work/opened.txt ]] && break; sleep 0.2; done
[[ $(cat "$work/opened.txt" 2>/dev/null) == "$(realpath "$folder")/Tunelathe-spravka.html" ]] ||
  fail "Help opened '$(cat "$work/opened.txt" 2>/dev/null)', not the Russian help document"

echo "installed program ran: $(du -sh "$prefix" | cut -f1) installed"
