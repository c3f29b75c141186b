"""Dask: map_partitions over ostrel.convert, and the example script on a
LocalCluster of two worker processes, started by the script or given by its
scheduler's address."""

import contextlib
import io
import pathlib
import random
import subprocess
import sys

import dask.dataframe as dd
import pandas as pd
import pytest
from distributed import LocalCluster

import ostrel

EXAMPLE = pathlib.Path(__file__).resolve().parent.parent / "examples" / "dask_convert.py"


def random_wells(rng, n):
    """Well locations, about one in ten not a location at all."""
    wells = []
    for _ in range(n):
        if rng.random() < 0.1:
            wells.append(rng.choice(["", "100/17-12-034-05W5/00", "not a well", "NE-11-33-49-W1"]))
        else:
            wells.append(f"1{rng.randint(0, 9)}0/{rng.randint(1, 16):02d}-{rng.randint(1, 36):02d}-"
                         f"{rng.randint(1, 126):03d}-{rng.randint(1, 30):02d}W{rng.randint(1, 6)}/0"
                         f"{rng.randint(0, 9)}")
    return wells


def test_map_partitions_is_convert_frame_on_the_whole_frame():
    rng = random.Random(3)
    frame = pd.DataFrame({"id": range(300), "well": random_wells(rng, 300)})
    expected = ostrel.convert_frame(frame, "well", "dls", "utm")
    ddf = dd.from_pandas(frame, npartitions=4)
    meta = ostrel.convert_frame(ddf._meta, "well", "dls", "utm")
    got = ddf.map_partitions(ostrel.convert_frame, "well", "dls", "utm", meta=meta)
    pd.testing.assert_frame_equal(got.compute(scheduler="sync"), expected)


@pytest.mark.parametrize("scheduler", [False, True])
@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
def test_the_example_on_a_local_cluster_writes_what_the_tool_writes(tool, tmp_path, scheduler):
    """Once with the cluster the script starts, once given a running
    scheduler's address as for a real cluster."""
    rng = random.Random(5)
    source, target = tmp_path / "in", tmp_path / "out"
    source.mkdir()
    for f in range(3):
        n = rng.randint(40, 120)
        pd.DataFrame({"row": range(n), "well": random_wells(rng, n), "owner": ["NA, Ltd"] * n}) \
            .to_csv(source / f"wells-{f}.csv", index=False)
    command = [sys.executable, str(EXAMPLE), str(source), str(target), "--column", "well",
               "--from", "dls", "--to", "latlon"]
    with contextlib.ExitStack() as stack:
        if scheduler:
            cluster = stack.enter_context(LocalCluster(n_workers=2, threads_per_worker=1,
                                                       processes=True, dashboard_address=None))
            command += ["--scheduler", cluster.scheduler_address]
        else:
            command += ["--workers", "2"]
        done = subprocess.run(command, capture_output=True, text=True, timeout=300)
    assert done.returncode == 0, done.stderr
    assert sorted(p.name for p in target.iterdir()) == ["wells-0.csv", "wells-1.csv", "wells-2.csv"]
    for path in sorted(source.iterdir()):
        _, out, _ = tool("convert", "--from", "dls", "--to", "latlon", "--column", "well",
                         "--input", str(path))
        expected = pd.read_csv(io.StringIO(out), dtype=str, keep_default_na=False)
        got = pd.read_csv(target / path.name, dtype=str, keep_default_na=False)
        pd.testing.assert_frame_equal(got, expected)
        assert got["row"].tolist() == [str(i) for i in range(len(got))]
