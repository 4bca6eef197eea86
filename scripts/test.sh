#!/usr/bin/env bash
# Installs what is missing and runs every test in each build that checks
# something the others cannot: with AddressSanitizer and
# UndefinedBehaviorSanitizer (every test, the desktop host included), and
# optimised (scripts/test_release.sh: the full-size picture comparisons, too
# slow under the sanitizers), and the threaded tests under ThreadSanitizer
# (scripts/test_tsan.sh). Every suite runs; the script fails if any fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev libgif-dev libgdal-dev libavcodec-dev libavformat-dev libswscale-dev \
  help2man appstream libgtest-dev libgmock-dev qt6-base-dev libxkbcommon-dev

failed=()
suite() {
  local name=$1
  shift
  echo "=== $name suite"
  "$@" || failed+=("$name")
}

suite sanitizer env ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  scripts/build_and_test.sh build/test -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_TESTS=ON -DVORN_QT=ON
suite optimised scripts/test_release.sh
suite thread scripts/test_tsan.sh

if [ ${#failed[@]} -ne 0 ]; then
  echo "Failed suites: ${failed[*]}" >&2
  exit 1
fi
echo "Every suite passed."
