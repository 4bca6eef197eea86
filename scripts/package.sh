#!/usr/bin/env bash
# Installs what is missing, builds the desktop program (Release) and makes its
# Debian package, build/package/vorn_<version>_<arch>.deb, which installs with
#   sudo apt install ./build/package/vorn_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev libgif-dev \
  qt6-base-dev libxkbcommon-dev dpkg-dev

rm -f build/package/vorn_*.deb
cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_SANITIZE=OFF \
  -DVORN_QT=ON -DCMAKE_INSTALL_PREFIX=/usr > /dev/null
cmake --build build/package -j"$(nproc)" --target vorn vorn_icon
(cd build/package && cpack -G DEB > /dev/null)
ls build/package/vorn_*.deb
