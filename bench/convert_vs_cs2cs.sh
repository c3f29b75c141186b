#!/usr/bin/env bash
# Converts the same random points (latitude and longitude in UTM zone 11,
# NAD83) to UTM with `ostrel convert` (from CSV, TSV and blank-separated
# files), `ostrel batch GeographicToUtm`, PROJ's cs2cs and, when installed,
# GeographicLib's GeoConvert, in paired alternating runs; prints each
# command's medians, rows per second and its ratio to cs2cs.
#
#   bench/convert_vs_cs2cs.sh [ROWS] [OSTREL] [RUNS]
set -euo pipefail

rows=${1:-1000000}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${2:-$here/build/default/bin/ostrel}
runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same points in the input shapes the tools read.
awk -v n="$rows" -v w="$work" 'BEGIN {
  srand(11);
  for (i = 0; i < n; i++) {
    lat = 49 + rand() * 11; lon = -120 + rand() * 6;
    printf "%.6f,%.6f\n", lat, lon > (w "/points.csv");
    printf "%.6f\t%.6f\n", lat, lon > (w "/points.tsv");
    printf "%.6f %.6f\n", lat, lon > (w "/points.latlon");
    printf "NEDNAD83\t\t%.6f\t%.6f\n", lat, lon > (w "/points.batch");
    printf "%.6f %.6f\n", lon, lat > (w "/points.lonlat");
  }
}'

convert="$ostrel convert --from latlon --to utm --no-header --input"
commands=(
  "cs2cs=cs2cs -f %.3f +proj=longlat +datum=NAD83 +to +proj=utm +zone=11 +datum=NAD83 < $work/points.lonlat"
  "convert CSV=$convert $work/points.csv"
  "convert TSV=$convert $work/points.tsv"
)
# A build that cannot read a blank-separated file says so instead of timing
# a file of failed rows.
if head -n 2 "$work/points.latlon" | $ostrel convert --from latlon --to utm --no-header >/dev/null 2>&1; then
  commands+=("convert blank-separated=$convert $work/points.latlon")
else
  echo "(this build does not read a blank-separated file of points: left out)"
fi
commands+=("batch GeographicToUtm=$ostrel batch GeographicToUtm $work/points.batch")
if command -v GeoConvert > /dev/null; then
  commands+=("GeoConvert=GeoConvert -u -z 11 < $work/points.latlon")
fi

python3 "$here/bench/paired.py" --runs "$runs" --rows "$rows" \
  --shape "$rows points (latitude, longitude) to UTM zone 11 on NAD83: lat,lon CSV; lat TAB lon; 'lat lon'; batch rows NEDNAD83 TAB TAB lat TAB lon; cs2cs reads 'lon lat'" \
  "${commands[@]}"
