#!/usr/bin/env bash
# Shifts the same random NAD27 points across western and central Canada to
# NAD83 with `ostrel convert` and with PROJ's cs2cs EPSG:4267 EPSG:4269, both
# reading the shipped grid; checks that the two agree on every row, then
# times both in paired alternating runs (bench/paired.py) and prints the
# medians and the ratio to cs2cs.
#
#   bench/datum_shift_vs_cs2cs.sh [ROWS] [OSTREL] [RUNS]
#
# ostrel runs with one worker, as cs2cs has, and with its default (one per
# core).
set -euo pipefail

rows=${1:-1000000}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${2:-$here/build/default/bin/ostrel}
runs=${3:-5}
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

convert="$ostrel convert --from latlon --to latlon --from-datum NAD27 --to-datum NAD83 --no-header --input $work/points.csv"
cs2cs="cs2cs -f %.6f EPSG:4267 EPSG:4269 < $work/points.latlon"

# The two agree to the last printed digit on every row.
sh -c "$convert --threads 1" 2>/dev/null | cut -d, -f3,4 | tr , ' ' > "$work/ours"
sh -c "$cs2cs" | awk '{ print $1, $2 }' > "$work/theirs"
if ! cmp -s "$work/ours" "$work/theirs"; then
  echo "ostrel and cs2cs disagree:" >&2
  diff "$work/ours" "$work/theirs" | head >&2
  exit 1
fi

python3 "$here/bench/paired.py" --runs "$runs" --rows "$rows" \
  --shape "$rows NAD27 points (lat,lon CSV; cs2cs reads 'lat lon') to NAD83 through ca_nrc_ntv1_can.tif" \
  "cs2cs=$cs2cs" "convert one worker=$convert --threads 1" "convert=$convert"
