#!/usr/bin/env python3
"""Whether two GeoPackages hold the same bytes, but for the times of
writing GDAL and the tool stamp into them (gpkg_contents.last_change, as
2026-12-18T03:55:56.541Z): those are masked in both before comparing.

    bench/same_layer.py A.gpkg B.gpkg

Exit status 0 when they are the same, 1 with the first differing offset.
"""
import re
import sys

STAMP = re.compile(rb"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(\.\d+)?Z")


def masked(path):
    with open(path, "rb") as f:
        return STAMP.sub(lambda m: b"T" * len(m.group(0)), f.read())


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    a, b = masked(sys.argv[1]), masked(sys.argv[2])
    if a == b:
        print(f"same bytes: {sys.argv[1]} and {sys.argv[2]} ({len(a)} bytes, times masked)")
        return
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    print(f"differ: {sys.argv[1]} ({len(a)} bytes) and {sys.argv[2]} ({len(b)} bytes) "
          f"from byte {at}")
    sys.exit(1)


if __name__ == "__main__":
    main()
