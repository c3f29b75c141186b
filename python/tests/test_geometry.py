"""Shapes from the module: the WKT geometry column of convert and grid."""

import importlib.util
import re

import pandas as pd
import pytest

import ostrel


def _coordinates(wkt):
    return [tuple(map(float, p.split())) for p in re.findall(r"-?\d+\.\d+ -?\d+\.\d+", wkt)]


def test_polygon_column_holds_the_cell_of_each_row():
    frame = ostrel.convert(["06-12-050-09W5", "no such place", "NE-11-033-29W1"],
                           from_="dls", to="latlon", geometry="polygon")
    assert list(frame.columns) == ["latitude", "longitude", "note", "error", "geometry"]
    assert frame["geometry"][1] is None
    for i in (0, 2):
        wkt = frame["geometry"][i]
        assert wkt.startswith("POLYGON ((")
        points = _coordinates(wkt)
        assert points[0] == points[-1]  # closed
        lons = [p[0] for p in points]
        lats = [p[1] for p in points]
        # The converted point lies inside the cell's box.
        assert min(lons) < frame["longitude"][i] < max(lons)
        assert min(lats) < frame["latitude"][i] < max(lats)
    # An LSD is about 400 m square.
    lats = [p[1] for p in _coordinates(frame["geometry"][0])]
    assert max(lats) - min(lats) == pytest.approx(0.003615, abs=2e-5)


def test_point_geometry_of_one_value():
    r = ostrel.convert("06-12-050-09W5", from_="dls", to="latlon", geometry="point")
    lon, lat = _coordinates(r.values["geometry"])[0]
    assert lon == pytest.approx(r.longitude, abs=1e-6)
    assert lat == pytest.approx(r.latitude, abs=1e-6)


def test_bad_geometry_is_a_value_error():
    with pytest.raises(ValueError, match="geometry"):
        ostrel.convert(["06-12-050-09W5"], from_="dls", to="latlon", geometry="line")


def test_grid_of_a_township():
    frame = ostrel.grid("dls", "lsd", within="050-09W5")
    assert len(frame) == 576
    assert list(frame.columns) == ["label", "meridian", "range", "township", "section",
                                   "quarter", "lsd", "note", "geometry"]
    assert frame["label"][0] == "01-01-050-09W5"
    assert frame["geometry"].str.startswith("POLYGON ((").all()
    roads = ostrel.grid("dls", "road", within="050-09W5")
    assert (roads["note"] == "road allowance").all()
    assert len(ostrel.grid("nts", "block", within="094-B-16")) == 12


def test_grid_bad_area_is_a_value_error():
    with pytest.raises(ValueError, match="names no township"):
        ostrel.grid("dls", "lsd", within="nowhere")
    with pytest.raises(ValueError, match="within or bbox"):
        ostrel.grid("dls", "lsd")


@pytest.mark.skipif(importlib.util.find_spec("geopandas") is not None,
                    reason="geopandas is installed")
def test_geodataframe_without_geopandas_says_what_is_missing():
    with pytest.raises(ImportError, match="geopandas"):
        ostrel.grid("dls", "section", within="050-09W5", as_geodataframe=True)


@pytest.mark.skipif(importlib.util.find_spec("geopandas") is None,
                    reason="geopandas is not installed")
def test_geodataframe_on_the_datums_crs():
    frame = ostrel.grid("dls", "section", within="050-09W5", datum="NAD27",
                        as_geodataframe=True)
    assert frame.crs.to_epsg() == 4267
    assert len(frame) == 36
    assert frame.geometry.is_valid.all()
