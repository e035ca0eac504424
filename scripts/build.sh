#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh <folder> [extra cmake args...]
# KRO_TARGET names one target to build instead of everything (e.g. kro_sanitizer_tests).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/fraygrove-ccache}"
# Paths relative to the checkout, so every clone and work tree of the project shares one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
export CCACHE_NOHASHDIR="${CCACHE_NOHASHDIR:-true}"
cmake -S "$root" -B "$root/$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$root/$dir" -j"${KRO_JOBS:-$(nproc)}" ${KRO_TARGET:+--target "$KRO_TARGET"}
