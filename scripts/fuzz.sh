#!/usr/bin/env bash
# Builds every fuzz/NAME_fuzzer.cpp with clang and libFuzzer (AddressSanitizer
# and UndefinedBehaviorSanitizer on), seeds its corpus from the cases its
# replay test tests/NAME_fuzz_test.cpp holds, and runs each for SECONDS, as
# many side by side as there are cores. Further arguments go to every fuzzer.
# Usage: scripts/fuzz.sh [SECONDS] [LIBFUZZER-OPTION...]
# Each fuzzer keeps its corpus in build/fuzz/corpus/NAME (files put there are
# seeds too) and its log in build/fuzz/logs/NAME.log; inputs that fail are
# written to build/fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true

scripts/deps.sh cmake ninja-build clang pkg-config libfuzzer-14-dev libfreetype-dev fonts-dejavu-core libpng-dev \
  zlib1g-dev libgif-dev libgdal-dev libavcodec-dev libavformat-dev libswscale-dev libgtest-dev libgmock-dev

# The replay tests are built here too, with the same instrumentation, to write the seeds.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON -DVORN_TESTS=ON \
  -DVORN_QT=OFF -DVORN_BENCH=OFF -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link,address,undefined" > /dev/null

# fuzz/NAME_fuzzer.cpp is replayed by tests/NAME_fuzz_test.cpp.
replay_of() { echo "${1%_fuzzer}_fuzz_test"; }

fuzzers=()
targets=()
for source in fuzz/*_fuzzer.cpp; do
  name="$(basename "$source" .cpp)"
  fuzzers+=("$name")
  targets+=("$name")
  [ -f "tests/$(replay_of "$name").cpp" ] && targets+=("$(replay_of "$name")")
done
cmake --build build/fuzz -j"$(nproc)" --target "${targets[@]}"

export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p build/fuzz/artifacts build/fuzz/logs
for name in "${fuzzers[@]}"; do
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  replay="build/fuzz/tests/$(replay_of "$name")"
  if [ -f "tests/$(replay_of "$name").cpp" ]; then
    VORN_SEED_CORPUS="$corpus" "$replay" --gtest_brief=1 > "build/fuzz/logs/$name.seeds.log" 2>&1 || {
      cat "build/fuzz/logs/$name.seeds.log"
      echo "$replay fails: fix that before fuzzing" >&2
      exit 1
    }
  else
    echo "warning: $name has no replay test (tests/$(replay_of "$name").cpp) and starts from its corpus alone" >&2
  fi
done

# A case that runs five minutes is a hang, not a slow file or a busy machine.
run() {
  local name="$1"
  shift
  build/fuzz/fuzz/"$name" "build/fuzz/corpus/$name" -max_total_time="$seconds" -timeout=300 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$name-" "$@" > "build/fuzz/logs/$name.log" 2>&1
}

cores="$(nproc)"
echo "== ${#fuzzers[@]} fuzzers for $seconds s each, $cores at a time"
failed=()
running=()
finish() {
  # Waits for the oldest run still going and notes a failure.
  local name="${running[0]}" pid="${pids[0]}"
  running=("${running[@]:1}")
  pids=("${pids[@]:1}")
  wait "$pid" || failed+=("$name")
}
pids=()
for name in "${fuzzers[@]}"; do
  [ ${#running[@]} -ge "$cores" ] && finish
  run "$name" "$@" &
  running+=("$name")
  pids+=($!)
done
while [ ${#running[@]} -gt 0 ]; do finish; done

# Executions from the final statistics; edges, features and corpus from the last status line.
printf '%-24s %12s %8s %9s %8s %6s\n' fuzzer executions edges features corpus seeds
for name in "${fuzzers[@]}"; do
  log="build/fuzz/logs/$name.log"
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  status="$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1)"
  edges="$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<< "$status")"
  features="$(sed -n 's/.*ft: \([0-9]*\).*/\1/p' <<< "$status")"
  corpus="$(sed -n 's/.*corp: \([0-9]*\).*/\1/p' <<< "$status")"
  seeds="$(find "build/fuzz/corpus/$name" -name 'seed-*' | wc -l)"
  printf '%-24s %12s %8s %9s %8s %6s\n' "$name" "${execs:-?}" "${edges:-?}" "${features:-?}" "${corpus:-?}" "$seeds"
done

for name in "${failed[@]}"; do
  echo "== $name failed; the end of build/fuzz/logs/$name.log:"
  tail -40 "build/fuzz/logs/$name.log"
done
[ ${#failed[@]} -eq 0 ]
