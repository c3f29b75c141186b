#!/usr/bin/env bash
# Imports a synthetic provincial layer of about a million surveyed LSDs with
# `ostrel survey import` and prints the features per second, in paired runs
# beside ogr2ogr copying the same layer to a GeoPackage (same reading,
# reprojection and writing, no naming or checks) as the yardstick.
#
# The layer is the grid's own LSD outlines of townships 1 to 60, ranges 1
# to 30 west of the fourth meridian, written by `ostrel grid`, then given the
# field names of the Alberta township system polygons (MER, RGE, TWP, SEC,
# QS, LS) and projected to EPSG:3400, as the province publishes them.
#
#   bench/survey_import.sh [RUNS] [OSTREL]
set -euo pipefail

runs=${1:-3}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${2:-$here/build/default/bin/ostrel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$ostrel" grid --area lsd --within 001-01W4..060-30W4 --output "$work/grid.gpkg" 2> /dev/null
ogr2ogr -f GPKG "$work/ats.gpkg" "$work/grid.gpkg" -t_srs EPSG:3400 -nln ats -gt 100000 \
  -sql "SELECT geom, meridian AS MER, range AS RGE, township AS TWP, section AS SEC,
               quarter AS QS, lsd AS LS FROM grid"
features=$(ogrinfo -ro -q "$work/ats.gpkg" -sql "SELECT COUNT(*) AS n FROM ats" |
           sed -n 's/^ *n (Integer[0-9]*) = //p')

# Every feature must be imported: a timing of skipped features measures nothing.
"$ostrel" survey import "$work/ats.gpkg" --output "$work/check.gpkg" 2> "$work/summary"
cat "$work/summary"
grep -q "; $features features read, 0 skipped, 0 duplicates" "$work/summary" ||
  { echo "survey_import.sh: not every feature was imported" >&2; exit 1; }

python3 "$here/bench/paired.py" --runs "$runs" --rows "$features" \
  --shape "$features surveyed LSD polygons (EPSG:3400, ATS fields) to one GeoPackage; rows/s = features/s" \
  "ogr2ogr=ogr2ogr -f GPKG -overwrite -t_srs EPSG:4269 -gt 100000 $work/copy.gpkg $work/ats.gpkg" \
  "survey import=$ostrel survey import $work/ats.gpkg --output $work/survey.gpkg"
