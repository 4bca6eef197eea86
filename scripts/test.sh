#!/usr/bin/env bash
# Installs what is missing, builds Vorn with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev libgif-dev libgdal-dev libavcodec-dev libavformat-dev libswscale-dev \
  help2man appstream libgtest-dev libgmock-dev qt6-base-dev libxkbcommon-dev

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_TESTS=ON -DVORN_QT=ON > /dev/null
cmake --build build/test -j2
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/test --output-on-failure -j2

# The threaded tests once more, under ThreadSanitizer.
scripts/test_tsan.sh
