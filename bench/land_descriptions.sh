#!/usr/bin/env bash
# Converts random legal land descriptions (LSDs west of the second to sixth
# meridians) to latitude and longitude with `ostrel convert`, then those
# points back to land descriptions, and prints the rows per second of each
# way in paired, alternating runs (bench/paired.py). With a second tool
# (BASELINE, e.g. an earlier build) both are timed side by side and the
# ratios are to the baseline.
#
# Random descriptions may name cells the grid does not have (a section cut
# off by a meridian or a special township); those are dropped before the
# timing, in a pass of their own, so every timed row names a place and
# converts both ways.
#
#   bench/land_descriptions.sh [ROWS] [OSTREL] [BASELINE] [RUNS]
set -euo pipefail

rows=${1:-1000000}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=${2:-$here/build/default/bin/ostrel}
baseline=${3:-}
runs=${4:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A few more descriptions than asked for (about one in a hundred names no
# cell), converted once untimed; the first ROWS that convert are kept.
awk -v n="$((rows + rows / 20 + 100))" 'BEGIN {
  srand(5);
  for (i = 0; i < n; i++)
    printf "%02d-%02d-%03d-%02dW%d\n", 1 + int(rand() * 16), 1 + int(rand() * 36),
           1 + int(rand() * 100), 1 + int(rand() * 26), 2 + int(rand() * 5);
}' > "$work/drawn.txt"
"$ostrel" convert --from dls --to latlon --no-header --input "$work/drawn.txt" \
  > "$work/drawn.csv" 2> /dev/null || true
awk -F, -v n="$rows" '$2 != "" && $3 != "" && kept < n { print $1 > lsd; print $2 "," $3 > pts; kept++ }
  END { if (kept < n) { print "land_descriptions: only " kept " of " n " rows name a cell" > "/dev/stderr"; exit 1 } }' \
  lsd="$work/lsd.txt" pts="$work/points.csv" "$work/drawn.csv"

shape="$rows legal land descriptions (LSD, W2-W6), each naming a cell, one per line; the points back: lat,lon"
for way in "dls latlon lsd.txt" "latlon dls points.csv"; do
  set -- $way
  commands=()
  [ -n "$baseline" ] && commands+=("baseline=$baseline convert --from $1 --to $2 --no-header --input $work/$3")
  commands+=("ostrel=$ostrel convert --from $1 --to $2 --no-header --input $work/$3")
  echo "== $1 to $2"
  python3 "$here/bench/paired.py" --runs "$runs" --rows "$rows" --shape "$shape" "${commands[@]}"
done
