#!/usr/bin/env bash
# Installs what is missing, builds the desktop program (Release) and makes its
# Debian package, build/package/vorn_<version>_<arch>.deb, which installs with
#   sudo apt install ./build/package/vorn_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev \
  libgif-dev libgdal-dev libavcodec-dev libavformat-dev qt6-base-dev libxkbcommon-dev dpkg-dev help2man lintian

rm -f build/package/vorn_*.deb
if ! log=$(cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_SANITIZE=OFF \
  -DVORN_QT=ON -DCMAKE_INSTALL_PREFIX=/usr 2>&1); then
  printf '%s\n' "$log" >&2
  exit 1
fi
cmake --build build/package -j"$(nproc)"
(cd build/package && cpack -G DEB > /dev/null)
# Debian's own check of the package; an error stops here.
if ! report=$(lintian --fail-on error build/package/vorn_*.deb 2>&1); then
  printf '%s\n' "$report" >&2
  exit 1
fi
printf '%s\n' "$report" | grep -v 'running with root privileges' || true
ls build/package/vorn_*.deb
