#!/usr/bin/env bash
# Builds every fuzz/*_fuzzer.cpp with clang and libFuzzer (AddressSanitizer
# and UndefinedBehaviorSanitizer on) and runs each for SECONDS, one after the
# other. Further arguments go to every fuzzer.
# Usage: scripts/fuzz.sh [SECONDS] [LIBFUZZER-OPTION...]
# Each fuzzer keeps its corpus in build/fuzz/corpus/NAME (files put there are
# its seeds); inputs that fail are written to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true

scripts/deps.sh cmake ninja-build clang libfuzzer-14-dev libfreetype-dev libpng-dev libgif-dev libgdal-dev

cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON -DVORN_TESTS=OFF \
  -DVORN_QT=OFF -DVORN_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined" > /dev/null

fuzzers=()
for source in fuzz/*_fuzzer.cpp; do fuzzers+=("$(basename "$source" .cpp)"); done
cmake --build build/fuzz -j2 --target "${fuzzers[@]}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=0
for name in "${fuzzers[@]}"; do
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus" build/fuzz/artifacts
  echo "== $name for $seconds s"
  build/fuzz/fuzz/"$name" "$corpus" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/artifacts/$name-" "$@" || failed=1
done
exit $failed
