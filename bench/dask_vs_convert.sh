#!/usr/bin/env bash
# The Dask example against the tool on the same rows, in paired runs taken
# in turns (bench/paired.py; the tool is the yardstick):
#   - ostrel convert --threads 2 on ROWS rows in one CSV file;
#   - python/examples/dask_convert.py --scheduler on the same rows in 8 CSV
#     files, on a running cluster of two worker processes of one thread
#     each on this machine (each task converts its file on TASK_THREADS
#     threads), the script's start and its connection to the scheduler
#     included.
# The rows: random legal land descriptions (LSDs, W4 to W6, townships 1 to
# 126) that each name a cell, one column "well", to latitude and longitude.
#
#   bench/dask_vs_convert.sh [ROWS] [RUNS] [OSTREL] [TASK_THREADS]
#
# TASK_THREADS: the conversion threads of each Dask task (default 0: one
# per core, as the example does on a cluster; 1: one each).
#
# Needs PYTHONPATH to reach the module (build/default/python) and Dask's
# distributed (python3-distributed).
set -euo pipefail

rows=${1:-10000000}
runs=${2:-5}
here=$(cd "$(dirname "$0")/.." && pwd)
ostrel=$(realpath "${3:-$here/build/default/bin/ostrel}")
task_threads=${4:-0}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A few more descriptions than asked for, converted once untimed; the first
# ROWS that name a cell are kept.
awk -v n="$((rows + rows / 4 + 100))" 'BEGIN {
  srand(5);
  for (i = 0; i < n; i++)
    printf "%02d-%02d-%03d-%02dW%d\n", 1 + int(rand() * 16), 1 + int(rand() * 36),
           1 + int(rand() * 126), 1 + int(rand() * 30), 4 + int(rand() * 3);
}' > "$work/drawn.txt"
"$ostrel" convert --from dls --to latlon --no-header --input "$work/drawn.txt" \
  > "$work/drawn.csv" 2> /dev/null || true
mkdir "$work/in" "$work/out"
awk -F, -v n="$rows" -v dir="$work/in" -v all="$work/all.csv" '
  BEGIN { per = int((n + 7) / 8); print "well" > all }
  $2 != "" && kept < n {
    f = sprintf("%s/wells-%d.csv", dir, int(kept / per));
    if (kept % per == 0) print "well" > f;
    print $1 > f; print $1 > all; kept++
  }
  END { if (kept < n) { print "dask_vs_convert: only " kept " rows name a cell" > "/dev/stderr"; exit 1 } }' \
  "$work/drawn.csv"
rm "$work/drawn.txt" "$work/drawn.csv"

# The cluster: a scheduler and two one-thread workers on the loopback.
dask scheduler --host 127.0.0.1 --port 0 --no-dashboard --scheduler-file "$work/scheduler.json" \
  > "$work/scheduler.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/scheduler.json" ] && break; sleep 0.2; done
for w in 1 2; do
  dask worker --nthreads 1 --nworkers 1 --no-dashboard --memory-limit 0 \
    --scheduler-file "$work/scheduler.json" > "$work/worker-$w.log" 2>&1 &
  pids+=($!)
done
address=$(/usr/bin/python3 - "$work/scheduler.json" <<'PY'
import json, sys
from distributed import Client
with open(sys.argv[1]) as f:
    address = json.load(f)["address"]
with Client(address) as client:
    client.wait_for_workers(2, timeout=60)
print(address)
PY
)

python3 "$here/bench/paired.py" --runs "$runs" --rows "$rows" \
  --shape "$rows legal land descriptions (LSD, W4-W6, each naming a cell) to latitude and longitude: one CSV file for the tool, the same rows in 8 files for Dask (2 workers x 1 thread on $address, each task on $task_threads conversion thread(s), 0: one per core)" \
  "ostrel convert --threads 2=$ostrel convert --from dls --to latlon --column well --threads 2 --input $work/all.csv --output $work/all-out.csv" \
  "dask_convert.py=/usr/bin/python3 $here/python/examples/dask_convert.py $work/in $work/out --column well --from dls --to latlon --scheduler $address --threads $task_threads"
cmp <(cat "$work"/out/wells-*.csv | grep -v '^well,' ) <(grep -v '^well,' "$work/all-out.csv") > /dev/null &&
  echo "the Dask files hold the tool's rows, byte for byte" ||
  { echo "dask_vs_convert: the Dask files differ from the tool's" >&2; exit 1; }
