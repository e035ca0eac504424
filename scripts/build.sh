#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh <folder> [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/fraygrove-ccache}"
# KRO_ONLY_TESTS is reset so that a full build always defines every test (a later -D in "$@" still wins).
cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRO_ONLY_TESTS= "$@" >/dev/null
cmake --build "$root/$dir" -j"$(nproc)"
