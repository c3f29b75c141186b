#!/usr/bin/env bash
# The window's file conversion beside `ostrel convert` on the same file:
# random legal land descriptions (each naming a cell of the grid) to
# latitude and longitude, and those points back, in paired, alternating
# runs (bench/paired.py), the tool as the yardstick. The window is timed as
# a whole program (its start and its window included) and, in its own line
# of output, from Start to the summary. The two outputs must be the same
# bytes.
#
#   bench/window_vs_convert.sh [ROWS] [RUNS]
set -euo pipefail

rows=${1:-1000000}
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
bin=$here/build/default/bin
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

# A few more descriptions than asked for (about one in a hundred names no
# cell), converted once untimed; the first ROWS that convert are kept.
awk -v n="$((rows + rows / 20 + 100))" 'BEGIN {
  srand(11);
  for (i = 0; i < n; i++)
    printf "%02d-%02d-%03d-%02dW%d\n", 1 + int(rand() * 16), 1 + int(rand() * 36),
           1 + int(rand() * 100), 1 + int(rand() * 26), 2 + int(rand() * 5);
}' > "$work/drawn.txt"
"$bin/ostrel" convert --from dls --to latlon --no-header --input "$work/drawn.txt" \
  > "$work/drawn.csv" 2> /dev/null || true
awk -F, -v n="$rows" -v lsd="$work/wells.csv" -v pts="$work/points.csv" 'BEGIN { print "well" > lsd; print "latitude,longitude" > pts }
  $2 != "" && $3 != "" && kept < n { print $1 > lsd; print $2 "," $3 > pts; kept++ }
  END { if (kept < n) { print "window_vs_convert: only " kept " of " n " rows name a cell" > "/dev/stderr"; exit 1 } }' \
  "$work/drawn.csv"

shape="$rows rows: legal land descriptions (LSD, W2-W6) under a header, each naming a cell; the points back: latitude,longitude"
for way in "dls latlon wells.csv well" "latlon dls points.csv latitude,longitude"; do
  set -- $way
  echo "== $1 to $2"
  python3 "$here/bench/paired.py" --runs "$runs" --rows "$rows" --shape "$shape" \
    "ostrel=$bin/ostrel convert --from $1 --to $2 --column $4 --input $work/$3 --output $work/tool.csv" \
    "window=$bin/window_conversion_timer $work/$3 $work/window.csv $1 $2"
  # The window from Start to its summary, beside the tool's whole run, in
  # pairs of their own.
  python3 - "$runs" "$rows" \
    "$bin/ostrel convert --from $1 --to $2 --column $4 --input $work/$3 --output $work/tool.csv" \
    "$bin/window_conversion_timer $work/$3 $work/window.csv $1 $2" <<'PY'
import re, statistics, subprocess, sys, time
runs, rows, tool, window = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
ratios, tools, windows = [], [], []
for _ in range(runs):
    start = time.monotonic()
    subprocess.run(tool, shell=True, check=True, capture_output=True)
    tools.append(time.monotonic() - start)
    err = subprocess.run(window, shell=True, check=True, capture_output=True).stderr.decode()
    windows.append(float(re.search(r"from Start to the summary: ([0-9.]+) s", err).group(1)))
    ratios.append(tools[-1] / windows[-1])
print(f"  window, Start to summary: {statistics.median(windows):.3f} s, "
      f"{rows / statistics.median(windows):.0f} rows/s, "
      f"x wall {statistics.median(ratios):.2f} of the tool's whole run ({statistics.median(tools):.3f} s)")
PY
  cmp "$work/tool.csv" "$work/window.csv" && echo "  the same $(wc -l < "$work/window.csv") lines written"
done
