#!/usr/bin/env bash
# Times `ostrel convert --survey` against the grid alone, each way, on a
# surveyed layer of about a million LSDs: the grid's own LSD outlines of
# townships 001 to 064, ranges 01 to 30 west of the fourth meridian, made a
# surveyed layer by `ostrel survey import` as a user's would be. The rows are every cell of
# the layer in random order, as descriptions (dls to latlon) and as the
# grid's centres (latlon to dls), so every row converts and every surveyed
# row finds its cell. The runs are paired (bench/paired.py); "load" converts
# one value with the layer, the time of opening and loading it, and the
# lookups alone take the surveyed run's time less that.
#
#   bench/survey_convert.sh [RUNS] [OSTREL]
set -euo pipefail

runs=${1:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${2:-$here/build/default/bin/ostrel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$ostrel" grid --system dls --area lsd --within 001-01W4..064-30W4 --force \
  --output "$work/grid.gpkg" 2> /dev/null
"$ostrel" survey import "$work/grid.gpkg" --output "$work/layer.gpkg" 2> /dev/null
ogr2ogr -f CSV /vsistdout/ "$work/layer.gpkg" \
  -sql "SELECT label FROM survey_cells ORDER BY random()" | tail -n +2 > "$work/labels.txt"
rows=$(wc -l < "$work/labels.txt")
"$ostrel" convert --from dls --to latlon --no-header --input "$work/labels.txt" 2> /dev/null |
  cut -d, -f2,3 > "$work/points.csv"
first=$(head -1 "$work/labels.txt")

timed() {  # way, grid command, survey command
  local out
  out=$(python3 "$here/bench/paired.py" --runs "$runs" --rows "$rows" \
    --shape "$1: $rows rows, a layer of $rows LSD outlines" \
    "grid=$2" "survey=$3 --survey $work/layer.gpkg" \
    "load=$ostrel convert --from dls --to latlon --survey $work/layer.gpkg $first")
  echo "$out"
  echo "$out" | awk -v n="$rows" '$1 == "survey" { s = $2 } $1 == "load" { l = $2 }
    END { printf "  lookups alone (survey less load): %.3f s, %.0f rows/s\n", s - l, n / (s - l) }'
}

timed "dls to latlon" \
  "$ostrel convert --from dls --to latlon --no-header --input $work/labels.txt" \
  "$ostrel convert --from dls --to latlon --no-header --input $work/labels.txt"
timed "latlon to dls" \
  "$ostrel convert --from latlon --to dls --no-header --input $work/points.csv" \
  "$ostrel convert --from latlon --to dls --no-header --input $work/points.csv"
