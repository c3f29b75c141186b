#!/usr/bin/env bash
# Times the GIS layers of ostrel in paired runs (bench/paired.py: medians of
# runs taken in turns) and prints polygons or rows per second:
#   - `ostrel grid` of every section of one meridian (W5, about 120 000
#     polygons) and of the LSDs of townships 1 to 60 (979 056) to a
#     GeoPackage;
#   - `ostrel convert --geometry polygon` of ROWS random LSDs to a
#     GeoPackage beside the same rows to the CSV of points.
#
#   bench/grid_layers.sh [ROWS] [RUNS] [OSTREL] [BASELINE]
#
# With BASELINE (another ostrel, say a copy of the last build), each
# command is also run with it, in turns, as the yardstick of the ratios.
set -euo pipefail

rows=${1:-1000000}
runs=${2:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${3:-$here/build/default/bin/ostrel}
baseline=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count() {  # the cells a grid request writes
  "$ostrel" grid --system dls --area "$1" --within "$2" --output "$work/count.csv" 2>&1 |
    sed -n 's/^ostrel grid: \([0-9]*\) cells.*/\1/p'
}

sections=$(count section 001-01W5..126-34W5)
lsds=$(count lsd 001-01W5..060-34W5)
echo "ostrel grid to GeoPackage, $(nproc) cores (rows/s: polygons per second)"
# NAME ARGS...: a grid to a GeoPackage, by the baseline first when there is one.
grid() {
  local name=$1 rows=$2
  shift 2
  local commands=()
  [ -n "$baseline" ] && commands+=("${name}_baseline=rm -f $work/b.gpkg; $baseline grid $* --output $work/b.gpkg")
  commands+=("$name=rm -f $work/g.gpkg; $ostrel grid $* --output $work/g.gpkg")
  python3 "$here/bench/paired.py" --runs "$runs" --rows "$rows" "${commands[@]}"
}
grid sections "$sections" --system dls --area section --within 001-01W5..126-34W5
grid lsds "$lsds" --system dls --area lsd --within 001-01W5..060-34W5

# LSDs that exist (townships 1 to 60 of ranges 1 to 24, west of the fourth
# to sixth meridians).
awk -v n="$rows" 'BEGIN {
  srand(7);
  print "lsd";
  for (i = 0; i < n; i++)
    printf "%02d-%02d-%03d-%02dW%d\n", 1 + int(rand() * 16), 1 + int(rand() * 36),
           1 + int(rand() * 60), 1 + int(rand() * 24), 4 + int(rand() * 3);
}' > "$work/lsd.csv"
echo "ostrel convert of $rows LSDs"
converts=("points_csv=$ostrel convert --from dls --to latlon --input $work/lsd.csv --output $work/p.csv")
[ -n "$baseline" ] && converts+=("polygons_gpkg_baseline=rm -f $work/b.gpkg; $baseline convert --from dls --to latlon --input $work/lsd.csv --output $work/b.gpkg --geometry polygon")
converts+=("polygons_gpkg=rm -f $work/p.gpkg; $ostrel convert --from dls --to latlon --input $work/lsd.csv --output $work/p.gpkg --geometry polygon")
python3 "$here/bench/paired.py" --runs "$runs" --rows "$rows" "${converts[@]}"
