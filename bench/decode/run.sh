#!/usr/bin/env bash
# Decoding speed per input format, and the cut job on compressed sources.
#
#  1. Each format decoded to nothing, the whole of a 5-minute 44.1 kHz stereo
#     tune (GSM: 8 kHz mono, the only rate it has): our reader and stage chain
#     (tunelathe-decode-bench chain), the bare library loop (... bare), and
#     ffmpeg on one thread (-f null).
#  2. The ringtone job from MP3 and Ogg sources, 30 s from 60 s to 90 s:
#     tunelathe-cut against sox and ffmpeg doing the same work.
#  3. Opening a VBR MP3 (the probe and the index of every frame) of 5 minutes
#     and of 2 hours, with the file in the page cache and dropped from it.
#  4. Opening each compressed format and seeking to the middle of the 5-minute
#     tune, up to the first block after the seek (in process, 20 times).
#
#   bench/decode/run.sh [BUILD_DIR [RUNS]]      (build with -DTL_BENCH=ON)
#
# Figures are hyperfine medians (wall time) in ms, after a warm-up. The cut's
# encoding pass runs decoder and encoder on two cores, so run this on an
# otherwise idle machine (or give every command the same raised priority,
# e.g. nice -n -19 bench/decode/run.sh): with the cores busy elsewhere the
# comparison measures the other load. Needs hyperfine, jq, sox, ffmpeg,
# lame, oggenc, mpcenc, flac, opusenc and bc.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
runs=${2:-10}
bench_bin="$PWD/$build/bench/decode/tunelathe-decode-bench"
cut_bin="$PWD/$build/tools/tunelathe_cut/tunelathe-cut"
tune_bin="$PWD/$build/tools/tunelathe_cut/tunelathe-sample-tune"
open_bin="$PWD/$build/bench/decode/tunelathe-mp3-open-bench"
for tool in "$bench_bin" "$cut_bin" "$tune_bin" "$open_bin" hyperfine jq sox ffmpeg lame oggenc mpcenc \
  flac opusenc bc; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tune_bin" in.wav 300 44100 2
lame --quiet -b 128 in.wav in.mp3
oggenc -Q -q 4 -o in.ogg in.wav
mpcenc --silent --standard in.wav in.mpc
flac -s -o in.flac in.wav
opusenc --quiet --bitrate 128 in.wav in.opus
ffmpeg -v error -i in.wav -c:a aac -b:a 128k in.m4a
sox in.wav -e ms-adpcm in-adpcm.wav
sox in.wav -r 8000 -c 1 -e gsm-full-rate in-gsm.wav

median_ms() {  # file.json command-name
  jq --arg name "$2" '.results[] | select(.command == $name) | .median * 1000 | round' "$1"
}

echo "Decoding a 5-minute file to nothing (median ms of $runs runs):"
printf '%-8s %8s %8s %8s %10s\n' format chain bare ffmpeg "chain/bare"
for f in in.mp3 in.ogg in.flac in.opus in.m4a in.mpc in-adpcm.wav in-gsm.wav; do
  # Both ways must decode the same number of frames (but AAC's chain trims the
  # encoder's priming and padding, which the bare loop keeps).
  c=$("$bench_bin" chain "$f" | cut -d' ' -f1)
  b=$("$bench_bin" bare "$f" | cut -d' ' -f1)
  [ "$c" = "$b" ] || echo "note: $f: chain $c frames, bare $b frames" >&2
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-json "$f.json" \
    --command-name chain "$bench_bin chain $f" \
    --command-name bare "$bench_bin bare $f" \
    --command-name ffmpeg "ffmpeg -hide_banner -loglevel error -threads 1 -i $f -f null -" >/dev/null
  ch=$(median_ms "$f.json" chain); ba=$(median_ms "$f.json" bare); ff=$(median_ms "$f.json" ffmpeg)
  printf '%-8s %8s %8s %8s %9.1f%%\n' "${f#in}" "$ch" "$ba" "$ff" "$(echo "100 * $ch / $ba - 100" | bc -l)"
done

# ffmpeg needs two passes: the peak of the mono mix, then the encode with the gain.
cat > ffmpeg-cut.sh <<'SH'
#!/bin/sh
set -e
mix='pan=mono|c0=0.5*c0+0.5*c1'
peak=$(ffmpeg -hide_banner -nostats -threads 1 -ss 60 -t 30 -i "$1" -af "$mix,volumedetect" \
  -f null - 2>&1 | sed -n 's/.*max_volume: \([-0-9.]*\) dB.*/\1/p')
gain=$(echo "-2.5 - ($peak)" | bc -l)
ffmpeg -hide_banner -loglevel error -y -threads 1 -ss 60 -t 30 -i "$1" \
  -af "$mix,volume=${gain}dB" -c:a libmp3lame -b:a 64k out-ffmpeg.mp3
SH

echo
echo "The ringtone job, 30 s of a 5-minute source (median ms of $runs runs):"
printf '%-8s %14s %8s %8s\n' source tunelathe-cut sox ffmpeg
for f in in.mp3 in.ogg; do
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-json "cut-$f.json" \
    --command-name tunelathe-cut "$cut_bin $f --start 60 --end 90 --output out-tl.mp3 --force --quiet" \
    --command-name sox "sox $f -C 64 out-sox.mp3 trim 60 30 remix - gain -n -2.5" \
    --command-name ffmpeg "sh ffmpeg-cut.sh $f" >/dev/null
  printf '%-8s %14s %8s %8s\n' "${f#in.}" "$(median_ms "cut-$f.json" tunelathe-cut)" \
    "$(median_ms "cut-$f.json" sox)" "$(median_ms "cut-$f.json" ffmpeg)"
done

echo
echo "Opening a VBR MP3 (lame -V2; the 2-hour file is the 5-minute one 24 times):"
lame --quiet -V2 in.wav vbr-5min.mp3
for i in $(seq 24); do cat vbr-5min.mp3; done > vbr-2h.mp3
for f in vbr-5min.mp3 vbr-2h.mp3; do
  printf '%-13s warm: %s\n' "$f" "$("$open_bin" "$f" 20)"
  printf '%-13s cold: %s\n' "$f" "$("$open_bin" "$f" 5 cold)"
done

echo
echo "Opening a 5-minute file and seeking to its middle, to the first block (20 runs):"
for f in in.mp3 in.ogg in.flac in.opus in.m4a; do
  printf '%-6s %s\n' "${f#in.}" "$("$bench_bin" seek "$f" 20)"
done
