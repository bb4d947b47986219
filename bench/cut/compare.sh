#!/usr/bin/env bash
# Side-by-side timing of one ringtone job: tunelathe-cut against sox and ffmpeg
# doing the same work, and against the floor of the lame command line encoding
# the already-decoded fragment alone.
#
# The job: a generated 5-minute 44.1 kHz stereo 16-bit WAV; the fragment from
# 60 s to 90 s, mixed to mono, peak-normalised to 75 % (-2.5 dBFS), encoded as
# 64 kbit/s constant-bitrate mono MP3.
#
#   bench/cut/compare.sh [BUILD_DIR [ROUNDS [RUNS]]]
#
# The machine is shared and noisy, so every round runs all commands in a fresh
# random order (hyperfine, RUNS runs each after a warm-up), and the figures are
# medians over all runs of all rounds. Peak resident memory comes from
# /usr/bin/time -v. Needs hyperfine, sox, ffmpeg, lame, jq and /usr/bin/time
# (scripts/install-deps.sh --test installs them).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
rounds=${2:-5}
runs=${3:-5}
cut_bin="$PWD/$build/tools/tunelathe_cut/tunelathe-cut"
tune_bin="$PWD/$build/tools/tunelathe_cut/tunelathe-sample-tune"
for tool in "$cut_bin" "$tune_bin" hyperfine sox ffmpeg lame jq /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tune_bin" in.wav 300 44100 2
# The floor's input: the fragment already cut, mixed and normalised.
sox in.wav fragment.wav trim 60 30 remix - gain -n -2.5

# ffmpeg needs two passes: measure the peak of the mono mix, then encode with
# the gain that brings it to -2.5 dBFS.
cat > ffmpeg-cut.sh <<'SH'
#!/bin/sh
set -e
mix='pan=mono|c0=0.5*c0+0.5*c1'
peak=$(ffmpeg -hide_banner -nostats -threads 1 -ss 60 -t 30 -i in.wav -af "$mix,volumedetect" \
  -f null - 2>&1 | sed -n 's/.*max_volume: \([-0-9.]*\) dB.*/\1/p')
gain=$(echo "-2.5 - ($peak)" | bc -l)
ffmpeg -hide_banner -loglevel error -y -threads 1 -ss 60 -t 30 -i in.wav \
  -af "$mix,volume=${gain}dB" -c:a libmp3lame -b:a 64k out-ffmpeg.mp3
SH
command -v bc >/dev/null || { echo "missing: bc" >&2; exit 1; }

# The shaped pair: fades in (1 s) and out (2 s), the ringtone made "louder"
# (-12 LUFS under a true-peak limiter) against sox fading and normalising.
names=(tunelathe-cut sox ffmpeg lame-floor tl-shaped sox-shaped)
commands=(
  "$cut_bin in.wav --start 60 --end 90 --output out-tunelathe.mp3 --force --quiet"
  "sox in.wav -C 64 out-sox.mp3 trim 60 30 remix - gain -n -2.5"
  "sh ffmpeg-cut.sh"
  "lame --quiet --noreplaygain -m m -b 64 --cbr fragment.wav out-lame.mp3"
  "$cut_bin in.wav --start 60 --end 90 --output out-shaped.mp3 --force --quiet --fade-in 1 --fade-out 2 --level louder"
  "sox in.wav -C 64 out-sox-shaped.mp3 trim 60 30 remix - gain -n -2.5 fade t 1 30 2"
)

for round in $(seq 1 "$rounds"); do
  args=()
  for i in $(shuf -e "${!names[@]}"); do
    args+=(--command-name "${names[$i]}" "${commands[$i]}")
  done
  hyperfine -N --warmup 1 --runs "$runs" --style none --export-json "round-$round.json" "${args[@]}" \
    >/dev/null
  echo "round $round of $rounds done" >&2
done

# Medians in ms: of the wall time over all runs of all rounds (what = times),
# or of the processor time, user + system, over the rounds' means (what = cpu;
# hyperfine keeps no per-run processor times).
median_ms() {
  jq -s --arg name "$1" --arg what "$2" '[.[].results[] | select(.command == $name) |
      if $what == "cpu" then .user + .system else .times[] end] |
    sort | (if length % 2 == 1 then .[length / 2 | floor]
            else (.[length / 2 - 1] + .[length / 2]) / 2 end) * 1000' round-*.json
}
peak_kb() {
  # The largest of three runs.
  local worst=0 kb
  for _ in 1 2 3; do
    kb=$(/usr/bin/time -v sh -c "$1" 2>&1 >/dev/null | sed -n 's/.*Maximum resident set size (kbytes): //p')
    ((kb > worst)) && worst=$kb
  done
  echo "$worst"
}

declare -A median cpu rss
for i in "${!names[@]}"; do
  median[${names[$i]}]=$(median_ms "${names[$i]}" times)
  cpu[${names[$i]}]=$(median_ms "${names[$i]}" cpu)
  rss[${names[$i]}]=$(peak_kb "${commands[$i]}")
done

echo
echo "Cut 60-90 s of a 5-minute 44.1 kHz stereo WAV to a 64 kbit/s mono MP3, normalised"
echo "($rounds rounds x $runs runs, commands shuffled each round; medians)"
echo "wall: elapsed time; cpu: user + system time, steadier on a busy machine"
printf '%-14s %9s %12s %9s %12s %12s\n' command "wall ms" "tunelathe/it" "cpu ms" "tunelathe/it" \
  "peak RSS MB"
for n in "${names[@]}"; do
  printf '%-14s %9.1f %12.3f %9.1f %12.3f %12.1f\n' "$n" "${median[$n]}" \
    "$(echo "${median[tunelathe-cut]} / ${median[$n]}" | bc -l)" "${cpu[$n]}" \
    "$(echo "${cpu[tunelathe-cut]} / ${cpu[$n]}" | bc -l)" "$(echo "${rss[$n]} / 1024" | bc -l)"
done
echo
printf 'shaped job / plain job:  wall %.3f, cpu %.3f\n' \
  "$(echo "${median[tl-shaped]} / ${median[tunelathe-cut]}" | bc -l)" \
  "$(echo "${cpu[tl-shaped]} / ${cpu[tunelathe-cut]}" | bc -l)"
printf 'shaped job / sox shaped: wall %.3f, cpu %.3f\n' \
  "$(echo "${median[tl-shaped]} / ${median[sox-shaped]}" | bc -l)" \
  "$(echo "${cpu[tl-shaped]} / ${cpu[sox-shaped]}" | bc -l)"
for f in out-*.mp3; do
  printf '%-20s %s\n' "$f" "$(ffprobe -v error -show_entries stream=sample_rate,channels,bit_rate \
    -show_entries format=duration -of csv=p=0 "$f" | tr '\n' ' ')"
done
