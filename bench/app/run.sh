#!/usr/bin/env bash
# The program's figures on the headless screen and sound: exec to the first
# painted frame of the main form, a chosen song to its first sample past the
# 1 s deferred start, resident memory with a 5-minute MP3 playing, and CPU idle
# on the file panel and playing, against the player alone (tunelathe-cut
# --play). Needs lame to make the MP3.
# Usage: bench/app/run.sh [build dir]
set -euo pipefail
build=${1:-build}
exec python3 "$(dirname "$0")/app_bench.py" "$build"
