"""The module as pandas and geopandas users expect it: results that unpack,
errors that say why, integer columns, boxes in geopandas' order, one area
vocabulary with the tool, CRSs that tell the truth, a version, docstrings
and type hints."""

import ast
import importlib.util
import inspect
import pathlib
import re

import numpy as np
import pandas as pd
import pytest

import ostrel

needs_geopandas = pytest.mark.skipif(importlib.util.find_spec("geopandas") is None,
                                     reason="geopandas is not installed")

LSD_POINT = (51.902534, -114.583525)  # 06-12-034-05W5 on NAD83
BAD = "17-12-034-05W5"
BAD_ERROR = "not a township location: '17-12-034-05W5' (LSD 17 is not 1 to 16)"


# --- Result ---------------------------------------------------------------------

def test_a_result_unpacks_as_its_values_in_order():
    lat, lon = ostrel.convert("06-12-034-05W5", "dls", "latlon")
    assert (lat, lon) == LSD_POINT
    r = ostrel.convert("06-12-034-05W5", "dls", "utm")
    zone, easting, northing = r
    assert (zone, easting, northing) == (r.utm_zone, r.easting, r.northing)
    assert list(r) == list(r.values.values())
    assert (r[0], r[1], r[-1]) == (zone, easting, northing)
    assert r["easting"] == easting
    point = ostrel.convert("06-12-034-05W5", "dls", "latlon", geometry="point")
    assert list(point)[2] == point.values["geometry"]


def test_a_failed_result_raises_errors_that_carry_the_reason():
    r = ostrel.convert(BAD, "dls", "latlon")
    assert not r.ok and r.error == BAD_ERROR
    with pytest.raises(AttributeError) as e:
        r.latitude
    assert str(e.value) == f"no latitude: the value was not converted: {BAD_ERROR}"
    with pytest.raises(KeyError, match="LSD 17 is not 1 to 16"):
        r["latitude"]
    with pytest.raises(ValueError, match="the value was not converted: .*LSD 17"):
        lat, lon = r
    # getattr's default and hasattr still work as Python's protocol says.
    assert getattr(r, "latitude", None) is None and not hasattr(r, "latitude")


def test_a_name_no_result_has_is_an_attribute_error_naming_the_values():
    r = ostrel.convert("06-12-034-05W5", "dls", "latlon")
    with pytest.raises(AttributeError, match="no 'easting'; its values: latitude, longitude"):
        r.easting
    with pytest.raises(KeyError):
        r["easting"]
    with pytest.raises(IndexError):
        r[2]


# --- grid: integer parts, bounds ------------------------------------------------

def test_grid_parts_that_are_numbers_are_integer_columns():
    lsds = ostrel.grid("dls", "lsd", within="050-09W5")
    for name in ("range", "township", "section", "lsd"):
        assert str(lsds[name].dtype) == "Int64", name
    assert lsds.loc[0, ["range", "township", "section", "lsd"]].tolist() == [9, 50, 1, 1]
    assert lsds["meridian"][0] == "W5" and lsds["quarter"][0] == ""
    townships = ostrel.grid("dls", "township", within="050-09W5")
    assert townships["township"][0] == 50
    assert townships["section"].isna().all() and townships["lsd"].isna().all()
    units = ostrel.grid("nts", "unit", within="094-B-16")
    assert str(units["unit"].dtype) == "Int64" and units["unit"].between(1, 100).all()
    assert units["block"][0] == "A"
    sheets = ostrel.grid("nts", "sheet", within="094B")
    assert sheets["unit"].isna().all()
    frontier = ostrel.grid("frontier", "unit", bbox=(60.0, -120.3, 60.02, -120.2))
    assert str(frontier["section"].dtype) == "Int64" and frontier["section"][0] == 61


def test_bounds_are_the_box_in_geopandas_order():
    south, west, north, east = 53.28, -115.2, 53.30, -115.15
    by_bbox = ostrel.grid("dls", "section", bbox=(south, west, north, east))
    by_bounds = ostrel.grid("dls", "section", bounds=np.array([west, south, east, north]))
    pd.testing.assert_frame_equal(by_bbox, by_bounds)
    assert sorted(by_bounds["label"]) == ["01-050-09W5", "02-050-09W5", "06-050-08W5",
                                          "07-050-08W5", "11-050-09W5", "12-050-09W5"]


@pytest.mark.parametrize("kw, message", [
    ({"bounds": (1, 2, 3)}, r"bounds is \(minx, miny, maxx, maxy\)"),
    ({"bbox": (1, 2, 3, 4, 5)}, r"bbox is \(south, west, north, east\)"),
    ({"within": "050-09W5", "bounds": (-115.2, 53.28, -115.15, 53.3)}, "one of them"),
    ({"bbox": (53.28, -115.2, 53.3, -115.15), "bounds": (-115.2, 53.28, -115.15, 53.3)},
     "one of them"),
    ({"within": "050-09W5", "datum": "WGS84", "as_geodataframe": True}, "WGS84"),
])
def test_bad_boxes_and_datums_are_value_errors(kw, message):
    with pytest.raises(ValueError, match=message):
        ostrel.grid("dls", "section", **kw)


@needs_geopandas
def test_the_cells_under_a_geodataframe_by_its_total_bounds(tmp_path):
    wells = ostrel.convert(["06-12-050-09W5", "16-36-050-09W5"], "dls", "latlon",
                           as_geodataframe=True)
    cells = ostrel.grid("dls", "section", bounds=wells.total_bounds, as_geodataframe=True)
    assert {"12-050-09W5", "36-050-09W5"} <= set(cells["label"])
    # Integer parts with NA go to a file and back.
    townships = ostrel.grid("dls", "township", within="050-09W5", as_geodataframe=True)
    townships.to_file(tmp_path / "t.gpkg")
    import geopandas
    back = geopandas.read_file(tmp_path / "t.gpkg")
    assert back["township"][0] == 50 and back["section"].isna().all()


# --- One area vocabulary with the tool ---------------------------------------

def test_road_is_refused_by_convert_with_a_message_naming_section_road(tool):
    with pytest.raises(ValueError) as e:
        ostrel.convert("22-050-09W5", "dls", "latlon", area="road", geometry="polygon")
    assert "section-road is a section with its road allowances" in str(e.value)
    status, _, err = tool("convert", "--from", "dls", "--to", "latlon", "--area", "road",
                          "22-050-09W5")
    assert status == 2 and str(e.value) in err
    with pytest.raises(ValueError, match="section-road"):
        ostrel.convert(["53.3 -115.19"], "latlon", "dls", area="ROAD")


def test_section_road_is_the_same_cell_in_convert_and_grid():
    converted = ostrel.convert("53.3 -115.19", "latlon", "dls", area="section-road",
                               geometry="polygon", numbers=False)
    assert converted.dls == "12-050-09W5"
    cells = ostrel.grid("dls", "section-road", within="050-09W5")
    row = cells[cells["label"] == "12-050-09W5"]
    assert row["note"].iloc[0] == "with its road allowances"
    from_section = ostrel.convert("12-050-09W5", "dls", "latlon", area="section-road",
                                  geometry="polygon")
    assert from_section.values["geometry"] == row["geometry"].iloc[0]
    assert converted.values["geometry"] == row["geometry"].iloc[0]


@needs_geopandas
def test_road_in_a_grid_is_the_strip_and_section_road_the_section_with_it():
    areas = {}
    for area in ("road", "section", "section-road"):
        cells = ostrel.grid("dls", area, within="050-09W5", as_geodataframe=True)
        cell = cells[cells["label"] == "22-050-09W5"].to_crs(3400)
        areas[area] = cell.area.sum() / 1e4  # hectares
    assert areas["section-road"] == pytest.approx(260.95, abs=0.5)
    assert areas["road"] == pytest.approx(3.22, abs=0.1)
    assert areas["section"] + areas["road"] == pytest.approx(areas["section-road"], rel=1e-6)


# --- The CRS of shapes across a datum shift ------------------------------------

@needs_geopandas
@pytest.mark.parametrize("from_", ["dls", "DLS", "township", "Ats"])
def test_shifted_outlines_of_a_named_survey_source_are_on_its_datum(from_):
    frame = ostrel.convert(["06-12-034-05W5"], from_, "latlon", from_datum="NAD27",
                           to_datum="NAD83", geometry="polygon", as_geodataframe=True)
    assert frame.crs.to_epsg() == 4267
    alone = ostrel.convert(["06-12-034-05W5"], "dls", "latlon", datum="NAD27",
                           geometry="polygon", as_geodataframe=True)
    assert frame.geometry[0].equals_exact(alone.geometry[0], 1e-12)


@needs_geopandas
def test_shifted_outlines_read_with_auto_are_refused_points_are_not():
    with pytest.raises(ValueError, match="no one CRS fits them: name the source system"):
        ostrel.convert(["06-12-034-05W5"], "auto", "latlon", from_datum="NAD27",
                       to_datum="NAD83", geometry="polygon", as_geodataframe=True)
    points = ostrel.convert(["06-12-034-05W5"], "auto", "latlon", from_datum="NAD27",
                            to_datum="NAD83", as_geodataframe=True)
    assert points.crs.to_epsg() == 4269
    assert points.geometry[0].y == points["latitude"][0]
    # The destination cell of a point source lies on the destination's datum.
    cells = ostrel.convert(["51.9 -114.58"], "latlon", "dls", from_datum="NAD27",
                           to_datum="NAD83", geometry="polygon", as_geodataframe=True)
    assert cells.crs.to_epsg() == 4269
    # Without a CRS to carry, WKT from auto is given as it is.
    wkt = ostrel.convert(["06-12-034-05W5"], "auto", "latlon", from_datum="NAD27",
                         to_datum="NAD83", geometry="polygon")
    assert wkt["geometry"][0].startswith("POLYGON")


# --- convert_frame -------------------------------------------------------------

@needs_geopandas
def test_convert_frame_to_a_geodataframe_keeps_the_crs(tmp_path):
    import geopandas
    wells = pd.DataFrame({"well": ["06-12-034-05W5", BAD, "NE-11-33-29-W1"],
                          "operator": ["a", "b", "c"]}, index=[7, 7, 9])
    out = ostrel.convert_frame(wells, "well", "dls", "latlon", datum="NAD27",
                               geometry="polygon", as_geodataframe=True)
    assert isinstance(out, geopandas.GeoDataFrame)
    assert out.crs.to_epsg() == 4267
    assert list(out.columns) == ["well", "operator", "latitude", "longitude", "note", "error",
                                 "geometry"]
    assert list(out.index) == [7, 7, 9]
    assert out.geometry[9].geom_type == "Polygon" and out["error"].isna().tolist() == [
        True, False, True]
    out.to_file(tmp_path / "wells.gpkg")
    back = geopandas.read_file(tmp_path / "wells.gpkg")
    assert back.crs.to_epsg() == 4267 and len(back) == 3
    # A plain frame stays a plain frame.
    assert type(ostrel.convert_frame(wells, "well", "dls", "latlon")) is pd.DataFrame


@needs_geopandas
def test_convert_frame_refuses_to_hide_a_frames_own_geometry():
    import geopandas
    wells = geopandas.GeoDataFrame({"well": ["06-12-034-05W5"]},
                                   geometry=geopandas.points_from_xy([0], [0]), crs=4326)
    with pytest.raises(ValueError, match="column named 'geometry' already"):
        ostrel.convert_frame(wells, "well", "dls", "latlon", as_geodataframe=True)
    renamed = ostrel.convert_frame(wells.rename_geometry("site"), "well", "dls", "latlon",
                                   as_geodataframe=True)
    assert renamed.geometry.name == "geometry" and renamed.crs.to_epsg() == 4269
    assert renamed["site"][0].x == 0


# --- The version, docstrings and type hints ---------------------------------------

def test_version_is_the_tools(tool):
    _, out, _ = tool("--version")
    assert ostrel.__version__ == out.split()[1]
    assert re.fullmatch(r"\d+\.\d+(\.\d+)?", ostrel.__version__)


PUBLIC = [ostrel.convert, ostrel.convert_file, ostrel.convert_frame, ostrel.grid]


def _section(doc, title):
    """The lines of a NumPy-style section of a docstring."""
    doc = inspect.cleandoc(doc)
    match = re.search(rf"^{title}\n-{{{len(title)}}}\n(.*?)(?=^\w[\w ]*\n-+\n|\Z)", doc,
                      re.M | re.S)
    assert match, f"no {title} section"
    return match.group(1)


@pytest.mark.parametrize("function", PUBLIC, ids=lambda f: f.__name__)
def test_public_functions_have_numpy_docstrings_naming_every_parameter(function):
    doc = function.__doc__
    parameters = _section(doc, "Parameters")
    documented = set()
    for line in parameters.splitlines():
        if line and not line.startswith(" "):
            names = line.split(" : ")[0]
            documented.update(n.strip().lstrip("*") for n in names.split(","))
    wanted = {n for n in inspect.signature(function).parameters}
    assert wanted <= documented, wanted - documented
    assert _section(doc, "Returns").strip()
    assert _section(doc, "Raises").strip()
    assert _section(doc, "Examples").strip()
    # The summary is one line in the imperative or a noun phrase.
    assert "\n" not in inspect.cleandoc(doc).split("\n\n")[0]


def test_result_and_routines_have_numpy_docstrings():
    assert _section(ostrel.Result.__doc__, "Parameters")
    assert _section(ostrel.Result.__doc__, "Examples")
    for name in ("GeographicToUtm", "DegreesToDms", "NormalizeTownshipCode"):
        routine = getattr(ostrel.routines, name)
        doc = routine.__doc__
        parameters = _section(doc, "Parameters")
        for parameter in inspect.signature(routine).parameters:
            assert f"{parameter} : str" in parameters, (name, parameter)
        assert f"{name}Result" in _section(doc, "Returns")
        assert "ValueError" in _section(doc, "Raises")


def test_typing_marker_and_stub_match_the_functions():
    package = pathlib.Path(ostrel.__file__).parent
    assert (package / "py.typed").exists()
    stub = ast.parse((package / "__init__.pyi").read_text())
    signatures = {}
    for node in stub.body:
        if isinstance(node, ast.FunctionDef):
            arguments = node.args
            names = [a.arg for a in arguments.posonlyargs + arguments.args + arguments.kwonlyargs]
            if arguments.kwarg:
                names.append("**" + arguments.kwarg.arg)
            signatures.setdefault(node.name, []).append(names)
    for function in PUBLIC:
        runtime = [("**" if p.kind == p.VAR_KEYWORD else "") + n
                   for n, p in inspect.signature(function).parameters.items()]
        assert signatures[function.__name__], function.__name__
        for names in signatures[function.__name__]:
            assert names == runtime, function.__name__
    assert any(isinstance(n, ast.AnnAssign) and n.target.id == "__version__"
               for n in stub.body if isinstance(n, ast.AnnAssign))
