#!/bin/sh
# The first painted frame after process start: `skinc --render` starts, loads
# the sample skin, builds FormPanels through the form engine on the headless
# screen, paints it and saves the screen as PNG (the PNG write is part of the
# figure, so it is an upper bound). Goal: under 100 ms.
#   bench/skin/first_frame.sh [BUILD_DIR]
set -eu
build=${1:-build}
skinc="$build/tools/skinc/skinc"
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$skinc" "$top/skins/sample/sample.json" --zip -o "$work/sample.skin"
export TUNELATHE_ROOT="$work" TUNELATHE_CONFIG_HOME="$work/config" TUNELATHE_TEMP="$work"
hyperfine -N --warmup 3 --runs 30 \
    "$skinc --render $work/sample.skin FormPanels -o $work/first.png"
