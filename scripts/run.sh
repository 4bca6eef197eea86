#!/usr/bin/env bash
# Installs what is missing, builds Vorn (Release) and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev \
  libgif-dev libgdal-dev libavcodec-dev libavformat-dev qt6-base-dev libxkbcommon-dev help2man

# Quiet when it works; everything CMake said when it does not.
if ! log=$(cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_QT=ON 2>&1); then
  printf '%s\n' "$log" >&2
  exit 1
fi
# Every program the README names: vorn, vorn-render, vorn-script and vorn-fly2gif.
cmake --build build/release -j"$(nproc)"
exec build/release/vorn "$@"
