#!/usr/bin/env bash
# Installs the Debian packages the project builds, runs and tests with. Idempotent: only missing packages
# are installed, so a machine that has them all costs one dpkg query.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config clang-format
  googletest libgtest-dev libbenchmark-dev
  libsdl2-dev libsdl2-mixer-dev libmpg123-dev libsndfile1-dev libx11-dev
  libglew-dev libgl-dev libgl1-mesa-dri mesa-utils
  nlohmann-json3-dev libstb-dev libpng-dev libimgui-dev
  xvfb xauth x11-utils xdotool openbox
  fonts-dejavu-core lame sox
  clang libclang-rt-14-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" != 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
