#!/usr/bin/python3
"""Converts the same random points with `ostrel convert` and with the Python
module, and prints the rows per second of each and their ratio, in wall time and in processor time.

    PYTHONPATH=build/default/python bench/python_vs_convert.py [ROWS] [OSTREL]

Three conversions: latitude and longitude to UTM (the points of
convert_vs_cs2cs.sh), land descriptions to latitude and longitude, and UTM
to MGRS. For the module: the call alone on columns already in memory, and the
whole round from a CSV file to a CSV file through pandas. Each time is the
best of three runs.
"""

import os
import pathlib
import random
import resource
import subprocess
import sys
import tempfile
import time

import numpy as np
import pandas as pd

import ostrel

rows = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
here = pathlib.Path(__file__).resolve().parent.parent
tool = sys.argv[2] if len(sys.argv) > 2 else str(here / "build/default/bin/ostrel")


def cpu_seconds():
    """Processor time of this process and its finished children."""
    own, children = (resource.getrusage(w) for w in (resource.RUSAGE_SELF,
                                                     resource.RUSAGE_CHILDREN))
    return own.ru_utime + own.ru_stime + children.ru_utime + children.ru_stime


def seconds(action, repeat=3):
    """Wall and processor seconds, each the best of a few runs: the machine
    may be busy with other work, which the processor time feels less."""
    wall = cpu = float("inf")
    for _ in range(repeat):
        start, start_cpu = time.perf_counter(), cpu_seconds()
        action()
        wall = min(wall, time.perf_counter() - start)
        cpu = min(cpu, cpu_seconds() - start_cpu)
    return wall, cpu


def make_inputs(work):
    rng = np.random.default_rng(11)
    lat, lon = rng.uniform(49, 60, rows), rng.uniform(-120, -114, rows)
    points = pd.DataFrame({"latitude": np.round(lat, 6), "longitude": np.round(lon, 6)})
    r = random.Random(11)
    wells = pd.DataFrame({"well": [
        f"{r.randint(1, 16):02d}-{r.randint(1, 36):02d}-{r.randint(1, 126):03d}-"
        f"{r.randint(1, 30):02d}W{r.randint(4, 6)}" for _ in range(rows)]})
    utm = ostrel.convert(points, "latlon", "utm", numbers=False)
    zones = pd.DataFrame({"utm": utm["utm_zone"] + " " + utm["easting"] + " " + utm["northing"]})
    cases = {"latlon to utm": (points, "latlon", "utm"),
             "dls to latlon": (wells, "dls", "latlon"),
             "utm to mgrs": (zones, "utm", "mgrs")}
    for name, (frame, _, _) in cases.items():
        frame.to_csv(work / (name.replace(" ", "_") + ".csv"), index=False)
    return cases


def main():
    print(f"{rows} rows, {os.cpu_count()} cores")
    with tempfile.TemporaryDirectory() as w:
        work = pathlib.Path(w)
        cases = make_inputs(work)
        for name, (frame, from_, to) in cases.items():
            path = work / (name.replace(" ", "_") + ".csv")
            out = work / "out.csv"
            columns = ",".join(frame.columns)
            cli = seconds(lambda: subprocess.run(
                [tool, "convert", "--from", from_, "--to", to, "--column", columns,
                 "--input", str(path), "--output", str(out)], check=False,
                stderr=subprocess.DEVNULL))
            call = seconds(lambda: ostrel.convert(frame, from_, to))
            texts = seconds(lambda: ostrel.convert(frame, from_, to, numbers=False))

            def round_trip():
                table = pd.read_csv(path, dtype=str, keep_default_na=False)
                ostrel.convert_frame(table, list(frame.columns), from_, to, numbers=False) \
                    .to_csv(out, index=False)

            files = seconds(round_trip)
            print(f"  {name}")
            for label, (wall, cpu) in [("ostrel convert (file to file)", cli),
                                       ("ostrel.convert (call, floats)", call),
                                       ("ostrel.convert (call, texts)", texts),
                                       ("pandas read + convert + write", files)]:
                print(f"    {label:32s} {wall:7.3f} s {rows / wall:9.0f} rows/s "
                      f"{wall / cli[0]:5.2f}x convert | cpu {cpu:7.3f} s {cpu / cli[1]:5.2f}x")


if __name__ == "__main__":
    main()
