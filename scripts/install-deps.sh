#!/usr/bin/env bash
# Installs the Debian packages Tunelathe needs, only those that are missing.
#   scripts/install-deps.sh          libraries and build tools (to build and run)
#   scripts/install-deps.sh --test   plus the peer tools the tests and benchmarks use
set -euo pipefail

build_packages=(
  build-essential cmake pkg-config clang
  libmp3lame-dev libmad0-dev libmpg123-dev libvorbisidec-dev libogg-dev libmpcdec-dev libgsm1-dev
  libsdl2-dev libstb-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core
  libflac-dev libopusfile-dev libopus-dev libfaad-dev libtag1-dev libebur128-dev libsoxr-dev
  libavcodec-dev libavutil-dev libavformat-dev
  libgtest-dev xdg-utils librsvg2-bin
)
test_packages=(
  sox libsox-fmt-all ffmpeg lame mpg123 vorbis-tools musepack-tools
  libclang-rt-14-dev libbenchmark-dev hyperfine xvfb xdotool x11-apps imagemagick
  jq bc time desktop-file-utils strace flac opus-tools mhwaveedit
)

wanted=("${build_packages[@]}")
[[ "${1:-}" == "--test" ]] && wanted+=("${test_packages[@]}")

missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
