#!/usr/bin/env bash
# Loads terrain files with vorn-script under `ulimit -v` at small steps and
# checks that every load ends in a clean load or "Not Enough Memory", never
# in an abort or a kill. Without arguments it makes its own inputs: a small
# and a large matrix, a DEM whose header asks for a 3 GB grid, and a file that
# is no DEM; DEM files given as arguments are loaded as well.
# Usage: scripts/ulimit_loads.sh [--from MB] [--to MB] [--step MB] [FILE.dem...]
set -euo pipefail
cd "$(dirname "$0")/.."

from=24
to=160
step=2
dems=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --from) from="$2"; shift 2 ;;
    --to) to="$2"; shift 2 ;;
    --step) step="$2"; shift 2 ;;
    *) dems+=("$1"); shift ;;
  esac
done

scripts/deps.sh cmake ninja-build g++ pkg-config libfreetype-dev fonts-dejavu-core libpng-dev zlib1g-dev libgif-dev libgdal-dev libavcodec-dev libavformat-dev

# Sanitizers reserve more address space than any limit here allows: a plain build.
cmake -S . -B build/ulimit -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF -DVORN_QT=OFF > /dev/null
cmake --build build/ulimit -j"$(nproc)" --target vorn-script > /dev/null
runner="$(pwd)/build/ulimit/vorn-script"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A matrix of int16 heights: a ramp, so the map has something to draw.
make_matrix() {  # path columns rows
  LC_ALL=C awk -v n=$(($2 * $3)) 'BEGIN { for (i = 0; i < n; i++) printf "%c%c", i % 100 + 1, 0 }' > "$1"
}
make_matrix "$work/small.raw" 200 150
make_matrix "$work/large.raw" 1400 1400

# Record A of a DEM in metres, 3 columns at 30 m, whose north edge is 1.5e10:
# a header that asks for 5e8 rows, followed by one short profile.
field() { printf "%*s" "$1" "$2"; }
{
  field 144 "HUGE NORTH EDGE"
  field 12 "" ; field 144 ""          # up to byte 300: filler
  printf "%228s" ""                   # up to byte 528
  field 6 2; field 6 2                # ground and elevation units: metres
  field 6 4                           # sides of the outline
  field 24 0; field 24 0              # south-west
  field 24 0; field 24 1.5D+10        # north-west
  field 24 60; field 24 1.5D+10       # north-east
  field 24 60; field 24 0             # south-east
  printf "%78s" ""                    # up to byte 816
  field 12 30.0; field 12 30.0; field 12 1.0
  field 6 1; field 6 3                # rows and columns of profiles
  printf "%160s" ""                   # up to byte 1024
  field 6 1; field 6 1; field 6 4; field 6 1
  field 24 0; field 24 0; field 24 0; field 24 0; field 24 0
  field 6 100; field 6 101; field 6 102; field 6 103
} > "$work/huge.dem"
head -c 3000000 /dev/zero | tr '\0' 'x' > "$work/other.dem"
dems+=("$work/huge.dem" "$work/other.dem")

# One load: prints "loaded", "refused" (a box the reader shows) or what went wrong.
load() {  # limit-kB path [dialog line]
  local script="$work/script.txt"
  {
    echo "file $2"
    [[ -n "${3:-}" ]] && echo "$3"
    echo "box ok"
    echo "command ID_FILE_OPEN"
    echo "print stage"
    echo "quit"
  } > "$script"
  local out code=0
  out="$( (ulimit -v "$1"; exec "$runner" "$script") 2>&1)" || code=$?
  if [[ $code -ne 0 ]]; then
    echo "exit $code: $(tail -n 2 <<< "$out" | tr '\n' ' ')"
  elif grep -q '"Not Enough Memory"' <<< "$out"; then
    echo "not-enough-memory"
  elif grep -q '^stage 1' <<< "$out"; then
    echo "loaded"
  elif grep -q '"Not a DEM file"' <<< "$out"; then
    echo "not-a-dem"
  else
    echo "unclear: $(tr '\n' ' ' <<< "$out")"
  fi
}

# Where the program itself cannot start, no load is tried.
start_script="$work/start.txt"
echo "quit" > "$start_script"

failures=0
runs=0
for ((mb = from; mb <= to; mb += step)); do
  if ! (ulimit -v $((mb * 1024)); exec "$runner" "$start_script") > /dev/null 2>&1; then
    echo "$mb MB: the program does not start"
    continue
  fi
  line="$mb MB:"
  for input in "$work/small.raw" "$work/large.raw"; do
    columns=200 rows=150
    [[ "$input" == *large.raw ]] && columns=1400 rows=1400
    result="$(load $((mb * 1024)) "$input" "dialog IDD_DIALOG1 1021=$columns 1022=$rows 1023=30 ok")"
    line+=" $(basename "$input")=$result"
    runs=$((runs + 1))
    [[ "$result" == loaded || "$result" == not-enough-memory ]] || failures=$((failures + 1))
  done
  for input in "${dems[@]}"; do
    result="$(load $((mb * 1024)) "$input")"
    line+=" $(basename "$input")=$result"
    runs=$((runs + 1))
    [[ "$result" == loaded || "$result" == not-enough-memory || "$result" == not-a-dem ]] ||
      failures=$((failures + 1))
  done
  echo "$line"
done
echo "$runs loads, $failures ended otherwise than in a load or a refusal"
[[ $failures -eq 0 ]]
