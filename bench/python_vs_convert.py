#!/usr/bin/python3
"""Converts the same rows with `ostrel convert` (file to file) and with the
Python module (the call on columns already in memory), in paired runs taken
in turns, and prints the medians and the median of the ratios run by run.

    PYTHONPATH=build/default/python bench/python_vs_convert.py [ROWS] [OSTREL] [RUNS]

The input: ROWS random legal land descriptions (LSDs west of the fourth to
sixth meridians, townships 1 to 126, ranges 1 to 30), only those that name a
cell of the grid, so every row converts both ways; and their points. Three
conversions: dls to latlon (a Series of texts in, float columns out), latlon
to dls (a DataFrame's two float columns in, texts out) and latlon to utm.
The tool reads a CSV file of the same rows and writes a CSV file. A run in
which a row failed stops the benchmark: its timing would measure nothing.
"""

import os
import pathlib
import random
import re
import resource
import statistics
import subprocess
import sys
import tempfile
import time

import pandas as pd

import ostrel

rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
here = pathlib.Path(__file__).resolve().parent.parent
tool = sys.argv[2] if len(sys.argv) > 2 else str(here / "build/default/bin/ostrel")
runs = int(sys.argv[3]) if len(sys.argv) > 3 else 5


def cpu_seconds():
    """Processor time of this process and its finished children."""
    own, children = (resource.getrusage(w) for w in (resource.RUSAGE_SELF,
                                                     resource.RUSAGE_CHILDREN))
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def timed(action):
    start, start_cpu = time.perf_counter(), cpu_seconds()
    action()
    return time.perf_counter() - start, cpu_seconds() - start_cpu


def land_descriptions():
    """ROWS descriptions that each name a cell."""
    r = random.Random(11)
    kept = []
    while len(kept) < rows:
        drawn = pd.Series([f"{r.randint(1, 16):02d}-{r.randint(1, 36):02d}-{r.randint(1, 126):03d}-"
                           f"{r.randint(1, 30):02d}W{r.randint(4, 6)}"
                           for _ in range(rows - len(kept) + rows // 8 + 100)])
        ok = ostrel.convert(drawn, "dls", "latlon")["error"].isna().to_numpy()
        kept.extend(drawn[ok].tolist())
    return pd.Series(kept[:rows], name="well")


def tool_run(from_, to, path, out):
    def run():
        done = subprocess.run([tool, "convert", "--from", from_, "--to", to, "--input", str(path),
                               "--output", str(out)], stderr=subprocess.PIPE, check=True)
        m = re.search(rb"(\d+) rows converted, (\d+) failed", done.stderr)
        if not m or int(m.group(2)) != 0:
            sys.exit(f"python_vs_convert: the tool failed rows: {done.stderr.decode()[:300]}")
    return run


def module_run(values, from_, to):
    def run():
        if ostrel.convert(values, from_, to)["error"].notna().any():
            sys.exit("python_vs_convert: the module failed rows")
    return run


def main():
    with tempfile.TemporaryDirectory() as w:
        work = pathlib.Path(w)
        wells = land_descriptions()
        points = ostrel.convert(wells, "dls", "latlon", numbers=False)[["latitude", "longitude"]]
        wells.to_frame().to_csv(work / "dls.csv", index=False)
        points.to_csv(work / "points.csv", index=False)
        # The module's input as pandas reads those files.
        series = pd.read_csv(work / "dls.csv", dtype=str)["well"]
        frame = pd.read_csv(work / "points.csv")
        print(f"{rows} legal land descriptions (LSD, W4-W6), each naming a cell, and their points "
              f"(latitude,longitude, 6 decimals); {os.cpu_count()} cores; {runs} paired runs, "
              "medians; ratio = the module's time over the tool's, run by run")
        cases = [("dls to latlon", "dls", "latlon", "dls.csv", series),
                 ("latlon to dls", "latlon", "dls", "points.csv", (frame.latitude, frame.longitude)),
                 ("latlon to utm", "latlon", "utm", "points.csv", frame)]
        for name, from_, to, path, values in cases:
            cli = tool_run(from_, to, work / path, work / "out.csv")
            call = module_run(values, from_, to)
            cli(), call()  # warm-up: page cache, the module's first use
            pairs = [(timed(cli), timed(call)) for _ in range(runs)]
            wall = [b[0] / a[0] for a, b in pairs]
            cpu = [b[1] / a[1] for a, b in pairs]
            tool_s = statistics.median(a[0] for a, _ in pairs)
            module_s = statistics.median(b[0] for _, b in pairs)
            print(f"  {name}: ostrel convert {tool_s:.3f} s ({rows / tool_s:,.0f} rows/s), "
                  f"ostrel.convert {module_s:.3f} s ({rows / module_s:,.0f} rows/s): "
                  f"{statistics.median(wall):.2f}x the tool's wall time "
                  f"(min {min(wall):.2f}, max {max(wall):.2f}), "
                  f"{statistics.median(cpu):.2f}x its processor time")


if __name__ == "__main__":
    main()
