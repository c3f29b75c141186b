#!/usr/bin/env python3
"""Converts a column of every CSV file in a directory on a Dask cluster.

    dask_convert.py INPUT_DIR OUTPUT_DIR --column well --from dls --to latlon

Each INPUT_DIR/*.csv file goes to one worker, which converts it whole with
the library's own file conversion (ostrel.convert_file: the table read,
converted and written by the same code as `ostrel convert --input
--output`, without pandas and in constant memory); OUTPUT_DIR gets one file
of the same name with the bytes the tool writes: every input column, then
the result columns, note and error, the rows in their original order. A row
that cannot be converted keeps its place with the reason in the error
column.

Without --scheduler the script starts a distributed.LocalCluster of
--workers processes on this machine. With --scheduler tcp://HOST:8786 the
same script runs on a cluster of any number of machines: the scheduler's
address is the only change. Every worker needs the ostrel module
importable, and INPUT_DIR and OUTPUT_DIR must be paths that every worker
and this script see alike (a shared file system).
"""

import argparse
import contextlib
import glob
import os
import sys

from distributed import Client, LocalCluster


def convert_one(input_path, output_path, options):
    """One file converted on a worker: (converted, failed, messages). The
    module is imported there, so this script itself starts without it (nor
    pandas)."""
    import ostrel  # pylint: disable=import-outside-toplevel
    return tuple(ostrel.convert_file(input_path, output_path, **options))


def convert_directory(client, input_dir, output_dir, columns, from_, to, **options):
    """Converts every INPUT_DIR/*.csv into OUTPUT_DIR on the client's
    cluster, a file a task; returns [(file written, (converted, failed,
    messages))]."""
    files = sorted(glob.glob(os.path.join(os.path.abspath(input_dir), "*.csv")))
    if not files:
        raise SystemExit(f"dask_convert: no .csv file in {input_dir}")
    output_dir = os.path.abspath(output_dir)
    os.makedirs(output_dir, exist_ok=True)
    outputs = [os.path.join(output_dir, os.path.basename(f)) for f in files]
    # The worker runs the conversion; nothing but the summaries comes back.
    options = dict(options, from_=from_, to=to, column=columns)
    tasks = client.map(convert_one, files, outputs, options=options, pure=False)
    return list(zip(outputs, client.gather(tasks)))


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
                   help="any other option of ostrel.convert_file (lat_0=49, notation=uwi, ...)")
    p.add_argument("--scheduler", help="address of a running scheduler (default: a LocalCluster)")
    p.add_argument("--workers", type=int, default=2, help="LocalCluster worker processes")
    p.add_argument("--threads", type=int,
                   help="conversion threads of each task (default: with a LocalCluster the "
                        "machine's cores shared among its workers, on a cluster one per core "
                        "of the worker's machine)")
    args = p.parse_args(argv)

    options = {n: getattr(args, n) for n in ("datum", "point", "area", "zone", "precision")
               if getattr(args, n) is not None}
    if args.dms:
        options["dms"] = True
    for item in args.option:
        name, _, value = item.partition("=")
        options[name] = value
    if args.threads is not None:
        options["threads"] = args.threads
    columns = args.column.split(",")

    if args.scheduler:
        cluster = contextlib.nullcontext(args.scheduler)
    else:
        # One task at a time per worker process; each conversion uses the
        # process's share of the cores.
        options.setdefault("threads", max(1, (os.cpu_count() or 1) // args.workers))
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
    with cluster as address, Client(address) as client:
        written = convert_directory(client, args.input_dir, args.output_dir, columns, args.from_,
                                    args.to, **options)
    # A row that failed is in its file with its reason, as the tool writes it.
    for path, (converted, failed, _) in written:
        print(f"{path}: {converted} rows converted, {failed} failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
