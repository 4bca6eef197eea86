#!/usr/bin/env bash
# Configures the build tree DIR with the CMake options given, builds it and
# runs its tests, with as many jobs as the machine has cores.
# Usage: scripts/build_and_test.sh DIR [CMAKE-OPTION...]
set -euo pipefail
cd "$(dirname "$0")/.."

dir=$1
shift
jobs=$(nproc)

# cmake's report is kept quiet, unless the configure fails: then it says why.
if ! report=$(cmake -S . -B "$dir" -G Ninja "$@" 2>&1); then
  printf '%s\n' "$report" >&2
  echo "Configuring $dir failed." >&2
  exit 1
fi
cmake --build "$dir" -j"$jobs"
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
