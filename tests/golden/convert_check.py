#!/usr/bin/env python3
"""Feeds the same tables to `ostrel convert` of two builds, under a matrix of
options, and compares every output line byte for byte.

    tests/golden/convert_check.py OLD_OSTREL NEW_OSTREL [--rows N] [--seed N] [--keep DIR]

The routine-level check (golden_check.py) calls each routine through
`ostrel batch`; this one goes through the converter itself: its source and
destination steps, the township search's way in from latitude and
longitude, the offsets read back onto the point, the retries of a point
beyond a cut or between cells, the datum shift, the wrap of longitudes
past 180 and the notations written. The rows are drawn from a fixed seed:
points over the township grid, points on and near its meridians and
correction lines, points off the grid and texts that are no point at all,
and land descriptions of every area. Exit status 0 when every line
matches.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

# Meridians of the township grid (degrees west): points are drawn on and
# beside them, where the search moves between meridians and nudges.
MERIDIANS = [97.4579, 102.0, 106.0, 110.0, 114.0, 118.0, 122.0]


def points(r, n):
    rows = []
    for _ in range(n):
        k = r.random()
        if k < 0.70:  # over the grid
            lat, lon = r.uniform(49.0, 60.0), -r.uniform(95.0, 122.0)
        elif k < 0.85:  # on or beside a meridian
            lat = r.uniform(49.0, 60.0)
            lon = -(r.choice(MERIDIANS) + r.choice([0.0, 1e-6, -1e-6, 0.0004, -0.0004, 0.002]))
        elif k < 0.90:  # the grid's south and north edges
            lat, lon = r.choice([49.0, 48.9999, 49.00001, 60.0, 70.3]), -r.uniform(95.0, 122.0)
        elif k < 0.95:  # longitudes past 180, which a latitude and longitude may not name
            lat, lon = r.uniform(49.0, 60.0), r.choice([-1, 1]) * r.uniform(180.0, 600.0)
        else:  # anything
            lat, lon = r.uniform(-95.0, 95.0), r.uniform(-200.0, 200.0)
        style = r.random()
        if style < 0.80:
            rows.append(f"{lat:.6f},{lon:.6f}")
        elif style < 0.90:
            rows.append(f"{lat:.9f},{lon:.3f}")
        elif style < 0.95:
            rows.append(f"{lat!r},{lon!r}")
        else:
            rows.append(r.choice(["", "abc,def", "nan,1", "52,", "1e400,-110", "  52.5 , -110.25 "]))
    return rows


def descriptions(r, n):
    rows = []
    for _ in range(n):
        m = r.choice(["W1", "W2", "W3", "W4", "W5", "W6", "E1"])
        t, g, s, l = r.randint(1, 126), r.randint(1, 34), r.randint(1, 36), r.randint(1, 16)
        k = r.random()
        if k < 0.6:
            rows.append(f"{l:02d}-{s:02d}-{t:03d}-{g:02d}{m}")
        elif k < 0.75:
            rows.append(f"{r.choice(['NE', 'NW', 'SE', 'SW'])}-{s:02d}-{t:03d}-{g:02d}{m}")
        elif k < 0.85:
            rows.append(f"{s:02d}-{t:03d}-{g:02d}{m}")
        elif k < 0.9:
            rows.append(f"{t:03d}-{g:02d}{m}")
        elif k < 0.95:
            rows.append(f"100/{l:02d}-{s:02d}-{t:03d}-{g:02d}{m}/00")
        else:
            rows.append(r.choice(["", "x", "17-37-050-09W5", "01-01-000-01W4", "09-24-028A-29W1"]))
    return rows


def utm(r, n):
    rows = []
    for _ in range(n):
        zone = r.randint(10, 15)
        if r.random() < 0.8:
            easting, northing = r.uniform(160000, 840000), r.uniform(5430000, 6700000)
        else:  # far out of the zone: longitudes past 180 and beyond
            easting, northing = r.uniform(-9e6, 9e6), r.uniform(0, 9e6)
        rows.append(f"{zone} {easting:.3f} {northing:.3f}")
    return rows


# (name, input kind, options)
MATRIX = [
    ("latlon-dls", "points", ["--from", "latlon", "--to", "dls"]),
    ("latlon-dls-ne", "points", ["--from", "latlon", "--to", "dls", "--point", "NE"]),
    ("latlon-dls-sw", "points", ["--from", "latlon", "--to", "dls", "--point", "SW"]),
    ("latlon-dls-nearest", "points", ["--from", "latlon", "--to", "dls", "--point", "nearest"]),
    ("latlon-dls-quarter", "points", ["--from", "latlon", "--to", "dls", "--area", "quarter"]),
    ("latlon-dls-section", "points", ["--from", "latlon", "--to", "dls", "--area", "section"]),
    # A section with its road allowances: "R", the letter the tool read
    # before that area was named section-road (and "road" refused) and reads still.
    ("latlon-dls-road", "points", ["--from", "latlon", "--to", "dls", "--area", "R"]),
    ("latlon-dls-uwi", "points", ["--from", "latlon", "--to", "dls", "--notation", "uwi"]),
    ("latlon-dls-nad27", "points", ["--from", "latlon", "--to", "dls", "--datum", "NAD27"]),
    ("latlon-dls-shift", "points",
     ["--from", "latlon", "--to", "dls", "--from-datum", "NAD27", "--to-datum", "NAD83"]),
    ("latlon-latlon", "points", ["--from", "latlon", "--to", "latlon"]),
    ("latlon-dms", "points", ["--from", "latlon", "--to", "latlon", "--dms"]),
    ("latlon-utm", "points", ["--from", "latlon", "--to", "utm"]),
    ("latlon-nts", "points", ["--from", "latlon", "--to", "nts"]),
    ("latlon-frontier", "points", ["--from", "latlon", "--to", "frontier"]),
    ("auto-dls", "points", ["--from", "auto", "--column", "1,2", "--to", "dls"]),
    ("utm-dls", "utm", ["--from", "utm", "--to", "dls"]),
    ("utm-dls-nearest", "utm", ["--from", "utm", "--to", "dls", "--point", "nearest"]),
    ("utm-latlon", "utm", ["--from", "utm", "--to", "latlon"]),
    ("dls-latlon", "descriptions", ["--from", "dls", "--to", "latlon"]),
    ("dls-dls", "descriptions", ["--from", "dls", "--to", "dls"]),
    ("dls-dls-section", "descriptions", ["--from", "dls", "--to", "dls", "--area", "section"]),
    ("dls-utm-nad27", "descriptions", ["--from", "dls", "--to", "utm", "--datum", "NAD27"]),
]


def run(binary, options, path):
    res = subprocess.run([binary, "convert", *options, "--no-header", "--input", path],
                         capture_output=True)
    return res.stdout.decode("utf-8", "replace").split("\n"), res.stderr.decode(
        "utf-8", "replace").strip()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--rows", type=int, default=20000, help="rows per input table")
    ap.add_argument("--seed", type=int, default=23)
    ap.add_argument("--keep", help="keep the input tables in this folder")
    args = ap.parse_args()
    r = random.Random(args.seed)
    work = args.keep or tempfile.mkdtemp(prefix="convert_check_")
    os.makedirs(work, exist_ok=True)
    tables = {"points": points(r, args.rows), "descriptions": descriptions(r, args.rows),
              "utm": utm(r, args.rows)}
    paths = {}
    for kind, rows in tables.items():
        paths[kind] = os.path.join(work, kind + ".csv")
        with open(paths[kind], "w") as f:
            f.write("\n".join(rows) + "\n")
    differing = total = 0
    for name, kind, options in MATRIX:
        old, old_summary = run(args.old, options, paths[kind])
        new, new_summary = run(args.new, options, paths[kind])
        total += len(old)
        bad = [i for i in range(max(len(old), len(new)))
               if (old[i] if i < len(old) else None) != (new[i] if i < len(new) else None)]
        if old_summary != new_summary:
            print(f"{name}: summary differs: {old_summary!r} / {new_summary!r}")
        for i in bad[:5]:
            print(f"{name} line {i + 1}:\n  old {old[i] if i < len(old) else '(none)'}\n"
                  f"  new {new[i] if i < len(new) else '(none)'}")
        differing += len(bad)
        print(f"{name}: {len(bad)} of {len(old)} lines differ ({old_summary})")
    print(f"convert_check: {differing} differing lines in {total}")
    return 1 if differing else 0


if __name__ == "__main__":
    sys.exit(main())
