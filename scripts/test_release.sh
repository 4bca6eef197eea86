#!/usr/bin/env bash
# Builds Vorn optimised (no sanitizers, no desktop host) and runs every test,
# including the picture comparisons at full size that skip themselves in the
# sanitizer build of scripts/test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev libgif-dev libgdal-dev libavcodec-dev libavformat-dev libswscale-dev \
  help2man appstream libgtest-dev libgmock-dev

cmake -S . -B build/test-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=ON -DVORN_QT=OFF > /dev/null
cmake --build build/test-release -j2
ctest --test-dir build/test-release --output-on-failure -j2
