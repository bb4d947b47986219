#!/usr/bin/env bash
# The waveform overview against ffmpeg, side by side in one run.
#
#  1. The exact overview of a 5-minute 128 kbit/s MP3 and Ogg Vorbis file
#     (tunelathe-cut --peaks, two decoding threads) against ffmpeg decoding
#     the file to nothing (-f null). Goal: at most 0.5 x ffmpeg. FLAC and
#     Opus (two halves on two threads too) are shown beside them.
#  2. --waveform (an 800x120 PNG) against ffmpeg's showwavespic. Goal: 0.5 x.
#  3. In process, as the program runs it (low-priority workers): the first
#     overview after the start (goal < 50 ms; for MP3 the rough one from the
#     side information), the exact one, and a cache hit (goal < 20 ms).
#  4. The peaks of a 2-hour MP3: their bytes (goal < 2 MB).
#  5. A 5-minute MP3 dropped on the program's main form (in process, headless)
#     to the first composed screen showing its waveform, fresh and from the
#     cache: the frame presented, no screenshot encoded (goals < 50 and
#     < 20 ms). Built with the program's skin and languages beside it.
#
#   bench/peaks/run.sh [BUILD_DIR [RUNS]]      (build with -DTL_BENCH=ON)
#
# Wall times are hyperfine medians; user+system CPU is printed beside them,
# since a machine busy with other work stretches wall times of both sides.
# Needs hyperfine, jq, sox, ffmpeg, lame, oggenc, flac, opusenc and bc.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-10}
cut_bin="$PWD/$build/tools/tunelathe_cut/tunelathe-cut"
bench_bin="$PWD/$build/bench/peaks/tunelathe-peaks-bench"
tune_bin="$PWD/$build/tools/tunelathe_cut/tunelathe-sample-tune"
frame_bin="$PWD/$build/bench/peaks/tunelathe-overview-frame-bench"
for tool in "$cut_bin" "$bench_bin" "$tune_bin" "$frame_bin" hyperfine jq ffmpeg lame oggenc flac opusenc bc; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export XDG_CACHE_HOME="$work/cache"
"$tune_bin" in.wav 300 44100 2
lame --quiet -b 128 in.wav in.mp3
oggenc -Q -q 4 -o in.ogg in.wav
flac -s -o in.flac in.wav
opusenc --quiet in.wav in.opus

median_ms() {  # file.json command-name
  jq --arg name "$2" '.results[] | select(.command == $name) | .median * 1000 | round' "$1"
}
cpu_ms() {  # file.json command-name: mean user + system
  jq --arg name "$2" '.results[] | select(.command == $name) | (.user + .system) * 1000 | round' "$1"
}
compare() {  # title json ours theirs
  local o t oc tc
  o=$(median_ms "$2" "$3"); t=$(median_ms "$2" "$4")
  oc=$(cpu_ms "$2" "$3"); tc=$(cpu_ms "$2" "$4")
  printf '%-24s %8s %8s %7.2f   %8s %8s %7.2f\n' "$1" "$o" "$t" "$(echo "$o / $t" | bc -l)" \
    "$oc" "$tc" "$(echo "$oc / $tc" | bc -l)"
}

echo "Exact overview of a 5-minute file (median of $runs runs, ms; goal ratio <= 0.5):"
printf '%-24s %8s %8s %7s   %8s %8s %7s\n' "" wall ffmpeg ratio cpu ffmpeg ratio
for f in in.mp3 in.ogg in.flac in.opus; do
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-json "peaks-$f.json" \
    --command-name ours "$cut_bin $f --peaks out.json" \
    --command-name ffmpeg "ffmpeg -hide_banner -loglevel error -threads 1 -i $f -f null -" >/dev/null
  compare "--peaks ${f#in.}" "peaks-$f.json" ours ffmpeg
done
hyperfine -N --warmup 1 --runs "$runs" --style none --export-json wave.json \
  --command-name waveform "$cut_bin in.mp3 --waveform out.png" \
  --command-name peaks "$cut_bin in.mp3 --peaks out.json" \
  --command-name ffmpeg "ffmpeg -hide_banner -loglevel error -y -i in.mp3 -filter_complex showwavespic=s=800x120 -frames:v 1 out-ff.png" >/dev/null
compare "--waveform mp3" wave.json waveform ffmpeg
compare "--peaks vs showwavespic" wave.json peaks ffmpeg

echo
echo "In process, as the program does it (median of 5):"
for f in in.mp3 in.ogg in.flac in.opus; do
  printf '%-7s %s\n' "${f#in.}" "$("$bench_bin" "$f" 5)"
done

echo
echo "A 2-hour MP3 (the 5-minute one 24 times):"
for i in $(seq 24); do cat in.mp3; done > long.mp3
printf '%-7s %s\n' 2h "$("$bench_bin" long.mp3 1)"

echo
echo "The main form (median of 5):"
"$frame_bin" in.mp3 5
