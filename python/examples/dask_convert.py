#!/usr/bin/env python3
"""Converts a column of every CSV file in a directory on a Dask cluster.

    dask_convert.py INPUT_DIR OUTPUT_DIR --column well --from dls --to latlon

Each INPUT_DIR/*.csv file is one partition; the workers convert its column
with ostrel.convert (every input column passes through, the result columns,
note and error are appended) and OUTPUT_DIR gets one file of the same name,
its rows in their original order. A row that cannot be converted keeps its
place with the reason in the error column. Results are the texts
`ostrel convert` writes.

Without --scheduler the script starts a distributed.LocalCluster of
--workers processes on this machine; with --scheduler tcp://HOST:8786 it runs
unchanged on that cluster (every worker needs the ostrel module importable,
and INPUT_DIR and OUTPUT_DIR on a file system they all see).
"""

import argparse
import contextlib
import glob
import os
import sys

import dask.dataframe as dd
from distributed import Client, LocalCluster

import ostrel


def convert_directory(input_dir, output_dir, columns, from_, to, **options):
    """Converts every INPUT_DIR/*.csv into OUTPUT_DIR on the current Dask
    client; returns the files written."""
    files = sorted(glob.glob(os.path.join(input_dir, "*.csv")))
    if not files:
        raise SystemExit(f"dask_convert: no .csv file in {input_dir}")
    # Every cell as text, as read (no NA guessing), one partition per file.
    frame = dd.read_csv(files, dtype=str, keep_default_na=False, blocksize=None)
    meta = ostrel.convert_frame(frame._meta, columns, from_, to, numbers=False, **options)
    converted = frame.map_partitions(ostrel.convert_frame, columns, from_, to, meta=meta,
                                     numbers=False, **options)
    names = [os.path.basename(f) for f in files]
    os.makedirs(output_dir, exist_ok=True)
    return converted.to_csv(os.path.join(output_dir, "*"), name_function=lambda i: names[i],
                            index=False)


def main(argv=None):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("input_dir")
    p.add_argument("output_dir")
    p.add_argument("--column", required=True,
                   help="the column(s) to convert, comma-separated for a value in several")
    p.add_argument("--from", dest="from_", required=True, help="source system (dls, latlon, ...)")
    p.add_argument("--to", required=True, help="destination system")
    for name in ("datum", "point", "area", "zone", "precision"):
        p.add_argument("--" + name)
    p.add_argument("--dms", action="store_true")
    p.add_argument("--option", action="append", default=[], metavar="NAME=VALUE",
                   help="any other option of ostrel.convert (lat_0=49, k=0.9996, ...)")
    p.add_argument("--scheduler", help="address of a running scheduler (default: a LocalCluster)")
    p.add_argument("--workers", type=int, default=2, help="LocalCluster worker processes")
    args = p.parse_args(argv)

    options = {n: getattr(args, n) for n in ("datum", "point", "area", "zone", "precision")
               if getattr(args, n) is not None}
    if args.dms:
        options["dms"] = True
    for item in args.option:
        name, _, value = item.partition("=")
        options[name] = value
    columns = args.column.split(",")

    if args.scheduler:
        cluster = contextlib.nullcontext(args.scheduler)
    else:
        # One thread per worker process; each conversion uses the process's
        # share of the cores.
        options.setdefault("threads", max(1, (os.cpu_count() or 1) // args.workers))
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
    with cluster as address, Client(address):
        written = convert_directory(args.input_dir, args.output_dir, columns, args.from_,
                                    args.to, **options)
    for path in written:
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
