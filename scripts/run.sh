#!/usr/bin/env bash
# Builds Tunelathe and runs its main job: makes a ringtone.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTL_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)"
if [[ -x build/tools/tunelathe_cut/tunelathe-cut ]]; then
  exec scripts/demo-cut.sh "$@"
fi
echo "Built. The program's window and the command-line cutter arrive with the next steps."
