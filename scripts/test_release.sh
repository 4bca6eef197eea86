#!/usr/bin/env bash
# Builds Vorn optimised (no sanitizers, no desktop host) and runs every test,
# including the picture comparisons at full size that skip themselves in the
# sanitizer build. scripts/test.sh runs this too.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev libgif-dev libgdal-dev libavcodec-dev libavformat-dev libswscale-dev \
  help2man appstream libgtest-dev libgmock-dev

exec scripts/build_and_test.sh build/test-release -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=ON -DVORN_QT=OFF
