#!/usr/bin/env bash
# Converts the same random points (latitude and longitude in UTM zone 11,
# NAD83) to UTM with `ostrel convert`, `ostrel batch GeographicToUtm`, PROJ's
# cs2cs and, when installed, GeographicLib's GeoConvert; prints each tool's
# rows per second and its ratio to cs2cs.
#
#   bench/convert_vs_cs2cs.sh [ROWS] [OSTREL]
set -euo pipefail

rows=${1:-1000000}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${2:-$here/build/default/bin/ostrel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The same points in the three input shapes the tools read.
awk -v n="$rows" 'BEGIN {
  srand(11);
  for (i = 0; i < n; i++) {
    lat = 49 + rand() * 11; lon = -120 + rand() * 6;
    printf "%.6f,%.6f\n", lat, lon > "'"$work"'/points.csv";
    printf "NEDNAD83\t\t%.6f\t%.6f\n", lat, lon > "'"$work"'/points.tsv";
    printf "%.6f %.6f\n", lon, lat > "'"$work"'/points.lonlat";
    printf "%.6f %.6f\n", lat, lon > "'"$work"'/points.latlon";
  }
}'

seconds() {  # seconds taken by a command, its output thrown away
  local start end
  start=$(date +%s.%N)
  "$@" > /dev/null
  end=$(date +%s.%N)
  awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

declare -A took
took[convert]=$(seconds "$ostrel" convert --from latlon --to utm --no-header --input "$work/points.csv" 2>/dev/null)
took[batch]=$(seconds "$ostrel" batch GeographicToUtm "$work/points.tsv")
took[cs2cs]=$(seconds bash -c "cs2cs -f %.3f +proj=longlat +datum=NAD83 +to +proj=utm +zone=11 +datum=NAD83 < '$work/points.lonlat'")
tools=(convert batch cs2cs)
if command -v GeoConvert > /dev/null; then
  took[GeoConvert]=$(seconds bash -c "GeoConvert -u -z 11 < '$work/points.latlon'")
  tools+=(GeoConvert)
fi

echo "$rows points to UTM zone 11, $(nproc) cores"
for t in "${tools[@]}"; do
  awk -v t="$t" -v s="${took[$t]}" -v n="$rows" -v c="${took[cs2cs]}" 'BEGIN {
    printf "  %-28s %8.3f s %12.0f rows/s  %5.2fx cs2cs\n", t, s, n / s, c / s }'
done
