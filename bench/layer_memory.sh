#!/usr/bin/env bash
# Peak memory (the largest resident set, as /usr/bin/time -v reports it)
# and wall time of the three commands that write large GeoPackages, at
# several layer sizes, beside a baseline build in paired runs taken in
# turns (baseline, new, baseline, new, ...), and whether the two builds
# wrote the same bytes (bench/same_layer.py: the times of writing masked).
#
#   bench/layer_memory.sh [SIZES] [OSTREL] [BASELINE] [RUNS]
#
# SIZES: a list of 1M, 3M and 10M (default "1M 3M 10M"). Inputs by size:
#   ostrel grid            the LSDs of an area: 1M townships 1 to 60 of
#                          W5 (979 056 cells), 3M --bbox 49,-114,56,-104.5,
#                          10M --bbox 49,-118.2,60,-98 (9 695 887 cells)
#   convert --geometry polygon --output x.gpkg
#                          as many random LSDs (W4 to W6, townships 1 to
#                          60) in a one-column CSV, every one converting
#   survey import          the grid's layer of that size (NAD83, the
#                          fields meridian ... lsd), every feature imported
# Needs about 12 GB free at 10M in $TMPDIR.
set -euo pipefail

sizes=${1:-1M 3M 10M}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=$(realpath "${2:-$here/build/default/bin/ostrel}")
baseline=${3:+$(realpath "$3")}
runs=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/base" "$work/new"

area() {
  case $1 in
    1M) echo "--within 001-01W5..060-34W5" ;;
    3M) echo "--bbox 49,-114,56,-104.5 --force" ;;
    10M) echo "--bbox 49,-118.2,60,-98 --force" ;;
    *) echo "layer_memory.sh: a size is 1M, 3M or 10M, not '$1'" >&2; exit 2 ;;
  esac
}
rows() { case $1 in 1M) echo 1000000 ;; 3M) echo 3000000 ;; 10M) echo 10000000 ;; esac; }

# NAME TOOL SIDE ARGS...: one timed run; prints "peakMB seconds", checks
# that nothing failed or was skipped.
timed() {
  local name=$1 tool=$2 side=$3
  shift 3
  (cd "$work/$side" && /usr/bin/time -v "$tool" "$@" > /dev/null 2> "$work/$side.log") || {
    echo "layer_memory.sh: $name failed:" >&2; tail -3 "$work/$side.log" >&2; exit 1; }
  if grep -Eq ' [1-9][0-9]* failed|[1-9][0-9]* skipped' "$work/$side.log"; then
    echo "layer_memory.sh: $name: not every row was written:" >&2
    grep -E 'failed|skipped' "$work/$side.log" >&2; exit 1
  fi
  awk -F': ' '/Maximum resident set size/ { kb = $2 }
    /Elapsed \(wall clock\)/ { n = split($2, t, ":"); s = 0; for (i = 1; i <= n; i++) s = s * 60 + t[i] }
    END { printf "%.0f %.2f\n", kb / 1024, s }' "$work/$side.log"
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# SIZE NAME OUTPUT FEATURES ARGS...: the command by both builds in turns;
# one line of medians. FEATURES "cells": the count the grid reports.
measure() {
  local size=$1 name=$2 output=$3 features=$4
  shift 4
  local bm=() bs=() nm=() ns=() same="-" r
  for ((i = 0; i < runs; i++)); do
    if [ -n "$baseline" ]; then
      rm -f "$work/base/$output"
      r=$(timed "$name" "$baseline" base "$@"); bm+=("${r% *}"); bs+=("${r#* }")
    fi
    rm -f "$work/new/$output"
    r=$(timed "$name" "$ostrel" new "$@"); nm+=("${r% *}"); ns+=("${r#* }")
  done
  [ "$features" = cells ] && features=$(sed -n 's/^ostrel grid: \([0-9]*\) cells.*/\1/p' "$work/new.log")
  local base_m=- base_s=-
  if [ -n "$baseline" ]; then
    base_m=$(median "${bm[@]}"); base_s=$(median "${bs[@]}")
    same=$(python3 "$here/bench/same_layer.py" "$work/base/$output" "$work/new/$output" > /dev/null &&
           echo yes || echo NO)
  fi
  printf '%-5s %-16s %10s %9s %9s %9s %9s %6s\n' "$size" "$name" "$features" "$base_m" \
    "$(median "${nm[@]}")" "$base_s" "$(median "${ns[@]}")" "$same"
}

echo "GeoPackage writers: peak memory (MB, largest resident set) and wall time (s), $(nproc) cores, medians of $runs paired run(s)"
printf '%-5s %-16s %10s %9s %9s %9s %9s %6s\n' size command features "base MB" "new MB" "base s" "new s" same
for size in $sizes; do
  n=$(rows "$size")
  # The grid's layer, also the survey import's input.
  measure "$size" grid grid.gpkg cells grid --system dls --area lsd $(area "$size") --output grid.gpkg
  cells=$(sed -n 's/^ostrel grid: \([0-9]*\) cells.*/\1/p' "$work/new.log")
  cp "$work/new/grid.gpkg" "$work/cells.gpkg"
  rm -f "$work/base/grid.gpkg" "$work/new/grid.gpkg"
  measure "$size" "survey import" survey.gpkg "$cells" survey import "$work/cells.gpkg" --output survey.gpkg
  rm -f "$work/cells.gpkg" "$work/base/survey.gpkg" "$work/new/survey.gpkg"
  awk -v n="$n" 'BEGIN {
    srand(7);
    print "lsd";
    for (i = 0; i < n; i++)
      printf "%02d-%02d-%03d-%02dW%d\n", 1 + int(rand() * 16), 1 + int(rand() * 36),
             1 + int(rand() * 60), 1 + int(rand() * 24), 4 + int(rand() * 3);
  }' > "$work/lsd.csv"
  measure "$size" "convert polygon" lsd.gpkg "$n" convert --from dls --to latlon --input "$work/lsd.csv" \
    --output lsd.gpkg --geometry polygon
  rm -f "$work/lsd.csv" "$work/base/lsd.gpkg" "$work/new/lsd.gpkg"
done
