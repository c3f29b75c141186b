#!/usr/bin/env python3
"""Times whole commands in paired, alternating runs and prints medians and
ratios to a yardstick.

    bench/paired.py [--runs N] [--rows R] [--shape TEXT] YARDSTICK=CMD NAME=CMD...

Every command is run through sh with its standard output thrown away. The
commands take turns (A, B, C, A, B, C, ...) so that a drift in the machine's
speed touches all of them alike; each ratio is the median of the ratios of
the runs taken side by side, not a ratio of two medians. The first NAME=CMD
is the yardstick. A command whose standard error reports failed rows
("N rows converted, M failed" with M > 0) stops the benchmark: a timing of
rows that did not convert measures nothing.
"""
import argparse
import os
import re
import resource
import statistics
import subprocess
import sys
import time

FAILED = re.compile(rb"(\d+) rows converted, (\d+) failed")


def run_once(command):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run(["sh", "-c", command], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, check=False)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if done.returncode not in (0,):
        sys.exit(f"paired: '{command}' exited with {done.returncode}: "
                 f"{done.stderr.decode(errors='replace').strip()[:400]}")
    m = FAILED.search(done.stderr)
    if m and int(m.group(2)) > 0:
        sys.exit(f"paired: '{command}' failed {int(m.group(2))} rows: its timing would measure "
                 "nothing")
    return wall, cpu


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--rows", type=int, default=0, help="rows per run, for rows per second")
    parser.add_argument("--shape", default="", help="what the input is, printed first")
    parser.add_argument("commands", nargs="+", metavar="NAME=CMD")
    args = parser.parse_args()
    named = []
    for item in args.commands:
        name, sep, command = item.partition("=")
        if not sep:
            parser.error(f"'{item}' is not NAME=CMD")
        named.append((name, command))

    for _, command in named:  # a warm-up run each: caches, page cache
        run_once(command)
    walls = {name: [] for name, _ in named}
    cpus = {name: [] for name, _ in named}
    for _ in range(args.runs):
        for name, command in named:
            wall, cpu = run_once(command)
            walls[name].append(wall)
            cpus[name].append(cpu)

    yard = named[0][0]
    if args.shape:
        print(args.shape)
    print(f"{args.runs} paired runs, {os.cpu_count()} cores; medians; ratio = {yard}'s time "
          "over the command's, taken run by run (above 1: faster)")
    print(f"  {'command':<22} {'wall s':>8} {'cpu s':>8} {'rows/s':>12} {'x wall':>7} {'x cpu':>7}")
    for name, _ in named:
        wall = statistics.median(walls[name])
        cpu = statistics.median(cpus[name])
        rate = f"{args.rows / wall:12.0f}" if args.rows else f"{'':>12}"
        x_wall = statistics.median(y / w for y, w in zip(walls[yard], walls[name]))
        x_cpu = statistics.median(y / c for y, c in zip(cpus[yard], cpus[name]) if c > 0)
        print(f"  {name:<22} {wall:8.3f} {cpu:8.3f} {rate} {x_wall:7.2f} {x_cpu:7.2f}")


if __name__ == "__main__":
    main()
