#!/usr/bin/env bash
# Converts random legal land descriptions (LSDs west of the second to sixth
# meridians) to latitude and longitude with `ostrel convert`, then those
# points back to land descriptions, and prints the rows per second of each
# way (descriptions that name no place on the grid count as failed rows).
#
#   bench/land_descriptions.sh [ROWS] [OSTREL]
set -euo pipefail

rows=${1:-1000000}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${2:-$here/build/default/bin/ostrel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$rows" 'BEGIN {
  srand(5);
  for (i = 0; i < n; i++)
    printf "%02d-%02d-%03d-%02dW%d\n", 1 + int(rand() * 16), 1 + int(rand() * 36),
           1 + int(rand() * 100), 1 + int(rand() * 26), 2 + int(rand() * 5);
}' > "$work/lsd.txt"

run() {  # name, output file, command...: prints seconds, rows per second and the summary
  local name=$1 out=$2 start end
  shift 2
  start=$(date +%s.%N)
  "$@" > "$out" 2> "$work/summary"
  end=$(date +%s.%N)
  awk -v t="$name" -v a="$start" -v b="$end" -v n="$rows" -v s="$(cat "$work/summary")" 'BEGIN {
    printf "  %-22s %8.3f s %12.0f rows/s  (%s)\n", t, b - a, n / (b - a), s }'
}

echo "$rows legal land descriptions, $(nproc) cores"
run "dls to latlon" "$work/latlon.csv" \
  "$ostrel" convert --from dls --to latlon --no-header --input "$work/lsd.txt" || true
# Back from the points found (failed rows give empty fields and fail again).
cut -d, -f2,3 "$work/latlon.csv" > "$work/points.csv"
run "latlon to dls" "$work/back.csv" \
  "$ostrel" convert --from latlon --to dls --no-header --input "$work/points.csv" || true
