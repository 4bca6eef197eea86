#!/usr/bin/env bash
# Pictures of every dialog as the desktop program shows them, at scale 1 and
# 2, taken under a virtual X server, for checking the layouts by eye.
# Usage: scripts/dialog_screenshots.sh OUTDIR
# Writes OUTDIR/IDD_DIALOGn@1x.png and OUTDIR/IDD_DIALOGn@2x.png. BUILD_DIR
# names the build tree to use (default build/shots, a Release build).
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 OUTDIR" >&2
  exit 2
fi
out=$(realpath -m "$1")
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/shots}

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev libgif-dev libgdal-dev libavcodec-dev libavformat-dev \
  qt6-base-dev libxkbcommon-dev xvfb xauth

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_QT=ON > /dev/null
fi
cmake --build "$build" -j"$(nproc)" --target vorn-dialog-shots

# Qt wants a private runtime folder.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
for scale in 1 2; do
  XDG_RUNTIME_DIR=$runtime QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
    xvfb-run -a -s "-screen 0 1920x1440x24" "$build/vorn-dialog-shots" "$out"
done
