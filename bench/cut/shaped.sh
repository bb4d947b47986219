#!/usr/bin/env bash
# Side by side, the shaped ringtone job against the plain one and against sox
# doing the shaped job, as ratios: processor time (user + system, the figure
# that matters on a shared machine) and wall time.
#
#   plain      tunelathe-cut, default options (peak to 75 %, ramps, Info frame)
#   shaped     tunelathe-cut --fade-in 1 --fade-out 2 --level louder
#   sox-shaped sox: trim, mono, gain to -2.5 dBFS, fades, MP3 at the same bitrate
#
# On a 30 s fragment of a generated 5-minute stereo WAV at 44.1 kHz (64 kbit/s)
# and at 22.05 kHz (32 kbit/s). The shaped job encodes its two halves on two
# cores, so its wall time is only meaningful on an otherwise idle machine: the
# load average is printed beside the figures.
#
#   bench/cut/shaped.sh [BUILD_DIR [ROUNDS [RUNS]]]
#
# Every round runs the commands in a fresh random order (hyperfine, RUNS runs
# each after a warm-up); the figures are medians over the rounds. Needs
# hyperfine, sox with MP3 support and jq.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
rounds=${2:-3}
runs=${3:-5}
cut_bin="$PWD/$build/tools/tunelathe_cut/tunelathe-cut"
tune_bin="$PWD/$build/tools/tunelathe_cut/tunelathe-sample-tune"
for tool in "$cut_bin" "$tune_bin" hyperfine sox jq bc; do
  command -v "$tool" >/dev/null || { echo "missing: $tool" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$tune_bin" in44.wav 300 44100 2
"$tune_bin" in22.wav 300 22050 2

median() {  # median of a field over the rounds: median FIELD NAME
  jq -s --arg name "$2" --arg what "$1" '[.[].results[] | select(.command == $name) |
      if $what == "cpu" then .user + .system else .median end] | sort |
    (if length % 2 == 1 then .[length / 2 | floor]
     else (.[length / 2 - 1] + .[length / 2]) / 2 end) * 1000' round-*.json
}

for rate in 44 22; do
  kbps=$([ $rate = 44 ] && echo 64 || echo 32)
  names=(plain shaped sox-shaped)
  commands=(
    "$cut_bin in$rate.wav --start 60 --end 90 --output plain.mp3 --force --quiet"
    "$cut_bin in$rate.wav --start 60 --end 90 --output shaped.mp3 --force --quiet --fade-in 1 --fade-out 2 --level louder"
    "sox in$rate.wav -C $kbps sox.mp3 trim 60 30 remix - gain -n -2.5 fade t 1 30 2"
  )
  rm -f round-*.json
  for round in $(seq 1 "$rounds"); do
    args=()
    for i in $(shuf -e "${!names[@]}"); do
      args+=(--command-name "${names[$i]}" "${commands[$i]}")
    done
    hyperfine -N --warmup 1 --runs "$runs" --style none --export-json "round-$round.json" \
      "${args[@]}" >/dev/null
  done
  declare -A wall cpu
  for n in "${names[@]}"; do
    wall[$n]=$(median wall "$n")
    cpu[$n]=$(median cpu "$n")
  done
  khz=$([ $rate = 44 ] && echo 44.1 || echo 22.05)
  echo "30 s of a $khz kHz stereo WAV to $kbps kbit/s ($rounds rounds x $runs runs, medians)"
  # The shaped job encodes on two cores: its wall time means little when
  # other work keeps them busy.
  echo "load average after the rounds: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
  printf '%-11s %9s %9s\n' command "cpu ms" "wall ms"
  for n in "${names[@]}"; do printf '%-11s %9.1f %9.1f\n' "$n" "${cpu[$n]}" "${wall[$n]}"; done
  printf 'shaped / plain:      cpu %.3f  wall %.3f\n' \
    "$(echo "${cpu[shaped]} / ${cpu[plain]}" | bc -l)" "$(echo "${wall[shaped]} / ${wall[plain]}" | bc -l)"
  printf 'shaped / sox-shaped: cpu %.3f  wall %.3f\n\n' \
    "$(echo "${cpu[shaped]} / ${cpu[sox-shaped]}" | bc -l)" \
    "$(echo "${wall[shaped]} / ${wall[sox-shaped]}" | bc -l)"
done
