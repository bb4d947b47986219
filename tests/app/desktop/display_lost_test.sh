#!/usr/bin/env bash
# display_lost_test.sh BUILD_DIR: the desktop window's X server goes away
# under the running program (as at a logout or a server crash); the program
# must end within a second, leaving the files it keeps as they were. Skipped
# (77) without Xvfb and xdotool.
set -euo pipefail
build=$1
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || { echo "SKIP: no Xvfb or xdotool"; exit 77; }
work=$(mktemp -d)
xvfb=
program=
cleanup() {
  [[ -n $program ]] && kill -KILL "$program" 2>/dev/null || true
  [[ -n $xvfb ]] && kill -KILL "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Xvfb picks a free display itself and names it on the descriptor given.
Xvfb -displayfd 3 -screen 0 800x700x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(head -1 "$work/display")

mkdir -p "$work/root" "$work/config" "$work/tmp" "$work/home"
mkdir -m 700 "$work/run"
printf '[HKEY_CURRENT_USER\\Software\\YELK]\n"Log"=dword:00000001\n' >"$work/config/registry.reg"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
  XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/run" \
  TUNELATHE_ROOT="$work/root" TUNELATHE_CONFIG_HOME="$work/config" TUNELATHE_TEMP="$work/tmp" \
  TUNELATHE_DISPLAY=sdl TUNELATHE_AUDIO=headless \
  "$build/app/main/tunelathe" 2>"$work/program.log" &
program=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Tunelathe$' >/dev/null ||
  fail "no window within 30 s: $(cat "$work/program.log")"
sleep 0.5  # settled on its first panel
cp -r "$work/config" "$work/config-before"

kill -KILL "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=
gone=0
for _ in $(seq 20); do
  sleep 0.05
  if ! kill -0 "$program" 2>/dev/null; then gone=1; break; fi
done
if [[ $gone == 0 ]]; then
  cpu=$(ps -o %cpu= -p "$program" || true)
  fail "the program still runs 1 s after its display went away (CPU ${cpu}%)"
fi
status=0
wait "$program" || status=$?
program=
[[ $status != 0 ]] || fail "the program ended as if all went well"
grep -q "display went away" "$work/program.log" || fail "it did not say why: $(cat "$work/program.log")"
diff -r "$work/config-before" "$work/config" || fail "the configuration folder changed"
echo "ended with status $status"
