#!/usr/bin/env bash
# Installs what is missing, builds Vorn (Release) and starts the desktop program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev libgif-dev \
  qt6-base-dev libxkbcommon-dev

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_QT=ON > /dev/null
cmake --build build/release -j"$(nproc)" --target vorn
exec build/release/vorn "$@"
