#!/usr/bin/env bash
# Shifts the same random NAD27 points across western and central Canada to
# NAD83 with `ostrel convert` and with PROJ's cs2cs EPSG:4267 EPSG:4269, both
# reading the shipped grid; checks that the two agree and prints each
# tool's rows per second and the ratio.
#
#   bench/datum_shift_vs_cs2cs.sh [ROWS] [OSTREL] [THREADS]
#
# THREADS is ostrel's --threads (default 1, one worker as cs2cs has).
set -euo pipefail

rows=${1:-1000000}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${2:-$here/build/default/bin/ostrel}
threads=${3:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

awk -v n="$rows" 'BEGIN {
  srand(27);
  for (i = 0; i < n; i++) {
    lat = 49 + rand() * 11; lon = -120 + rand() * 24;
    printf "%.6f,%.6f\n", lat, lon > "'"$work"'/points.csv";
    printf "%.6f %.6f\n", lat, lon > "'"$work"'/points.latlon";
  }
}'

# cs2cs finds EPSG operation 1312 with the grid beside PROJ's database.
export PROJ_DATA="$here/data:/usr/share/proj" PROJ_NETWORK=OFF

seconds() {  # seconds taken by a command, its output thrown away
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

ostrel_run() {
  "$ostrel" convert --from latlon --to latlon --from-datum NAD27 --to-datum NAD83 \
    --no-header --threads "$threads" --input "$work/points.csv" 2> "$work/summary"
}
cs2cs_run() {
  cs2cs -f %.6f EPSG:4267 EPSG:4269 < "$work/points.latlon"
}

# The two agree to the last printed digit on every row.
ostrel_run | cut -d, -f3,4 | tr , ' ' > "$work/ours"
cs2cs_run | awk '{ print $1, $2 }' > "$work/theirs"
if ! cmp -s "$work/ours" "$work/theirs"; then
  echo "ostrel and cs2cs disagree:" >&2
  diff "$work/ours" "$work/theirs" | head >&2
  exit 1
fi

ours=$(seconds ostrel_run)
grep -q " 0 failed" "$work/summary" || { cat "$work/summary" >&2; exit 1; }
theirs=$(seconds cs2cs_run)
echo "$rows NAD27 points to NAD83 ($(nproc) cores; ostrel --threads $threads)"
awk -v n="$rows" -v a="$ours" -v b="$theirs" 'BEGIN {
  printf "  %-10s %8.3f s %12.0f rows/s  %5.2fx cs2cs\n", "ostrel", a, n / a, b / a;
  printf "  %-10s %8.3f s %12.0f rows/s\n", "cs2cs", b, n / b }'
