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


@pytest.mark.skipif(importlib.util.find_spec("geopandas") is None,
                    reason="geopandas is not installed")
def test_convert_to_a_geodataframe_of_cells():
    values = ["06-12-050-09W5", "no such place", "NE-11-033-29W1"]
    frame = ostrel.convert(values, from_="dls", to="latlon", geometry="polygon",
                           as_geodataframe=True)
    assert type(frame).__name__ == "GeoDataFrame"
    assert frame.crs.to_epsg() == 4269
    assert len(frame) == 3  # N rows in, N rows out
    assert list(frame.columns) == ["latitude", "longitude", "note", "error", "geometry"]
    # The failed row keeps its place, with its error and no geometry.
    assert frame.geometry[1] is None
    assert frame["error"][1]
    assert frame["error"][0] is None and frame["error"][2] is None
    for i in (0, 2):
        shape = frame.geometry[i]
        assert shape.geom_type == "Polygon"
        assert shape.is_valid
        # The converted point lies inside its cell.
        assert shape.contains(_point(frame["longitude"][i], frame["latitude"][i]))
    # An LSD 400 m square: its bounds span about 0.0036 degrees north.
    west, south, east, north = frame.geometry[0].bounds
    assert north - south == pytest.approx(0.003615, abs=2e-5)
    # Source cells from NAD27 are on NAD27's CRS.
    nad27 = ostrel.convert(values, from_="dls", to="latlon", datum="NAD27",
                           geometry="polygon", as_geodataframe=True)
    assert nad27.crs.to_epsg() == 4267
    assert len(nad27) == 3


@pytest.mark.skipif(importlib.util.find_spec("geopandas") is None,
                    reason="geopandas is not installed")
def test_convert_to_dls_gives_the_destination_cell_and_points_by_default():
    frame = ostrel.convert(["52.1,-114.2", "95,0"], from_="latlon", to="dls",
                           area="section", geometry="polygon", as_geodataframe=True)
    assert frame.crs.to_epsg() == 4269
    assert len(frame) == 2
    assert frame["dls"][0] == "15-036-02W5"
    assert frame.geometry[0].is_valid
    assert frame.geometry[0].contains(_point(-114.2, 52.1))
    assert frame.geometry[1] is None and frame["error"][1]
    # Without a geometry asked for, a GeoDataFrame holds the converted points.
    points = ostrel.convert(["06-12-050-09W5"], from_="dls", to="latlon",
                            as_geodataframe=True)
    assert points.geometry[0].geom_type == "Point"
    assert points.geometry[0].x == pytest.approx(points["longitude"][0], abs=1e-6)


@pytest.mark.skipif(importlib.util.find_spec("geopandas") is None,
                    reason="geopandas is not installed")
def test_grid_to_a_geodataframe():
    lsds = ostrel.grid("dls", "lsd", within="050-09W5", as_geodataframe=True)
    assert type(lsds).__name__ == "GeoDataFrame"
    assert lsds.crs.to_epsg() == 4269
    assert len(lsds) == 576
    assert lsds.geometry.is_valid.all()
    assert (lsds.geom_type == "Polygon").all()
    assert lsds["label"][0] == "01-01-050-09W5"
    # The 16 LSDs of section 12 cover the section, without overlap.
    sections = ostrel.grid("dls", "section", within="050-09W5", as_geodataframe=True)
    section = sections[sections["section"] == 12].geometry.iloc[0]
    mine = lsds[lsds["section"] == 12].geometry
    assert len(mine) == 16
    # (Plane areas in square degrees: exact for a tiling.)
    assert sum(shape.area for shape in mine) == pytest.approx(section.area, rel=1e-9)
    assert mine.unary_union.symmetric_difference(section).area < 1e-12
    blocks = ostrel.grid("nts", "block", within="094-B-16", datum="NAD27",
                         as_geodataframe=True)
    assert blocks.crs.to_epsg() == 4267
    assert len(blocks) == 12
    assert blocks.geometry.is_valid.all()


def _point(lon, lat):
    from shapely.geometry import Point
    return Point(lon, lat)
