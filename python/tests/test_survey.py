"""convert(..., survey=LAYER.gpkg): answers from a surveyed layer, as the tool gives them."""

import pytest

import ostrel

osgeo = pytest.importorskip("osgeo")
from osgeo import ogr, osr  # noqa: E402

# The grid's quarters of 050-09W5 moved by this many degrees north and east.
SHIFT = (0.0009, 0.00075)


def _write_layer(path, info=True):
    cells = ostrel.grid("dls", "quarter", within="050-09W5")
    driver = ogr.GetDriverByName("GPKG")
    ds = driver.CreateDataSource(str(path))
    srs = osr.SpatialReference()
    srs.ImportFromEPSG(4269)
    srs.SetAxisMappingStrategy(osr.OAMS_TRADITIONAL_GIS_ORDER)
    layer = ds.CreateLayer("survey_cells", srs, ogr.wkbPolygon)
    for name in ("label", "area", "kind", "source"):
        layer.CreateField(ogr.FieldDefn(name, ogr.OFTString))
    for label, wkt in zip(cells["label"], cells["geometry"]):
        geometry = ogr.CreateGeometryFromWkt(wkt)
        ring = geometry.GetGeometryRef(0)
        for i in range(ring.GetPointCount()):
            x, y = ring.GetX(i), ring.GetY(i)
            ring.SetPoint_2D(i, x + SHIFT[1], y + SHIFT[0])
        feature = ogr.Feature(layer.GetLayerDefn())
        feature.SetField("label", label)
        feature.SetField("area", "quarter")
        feature.SetField("kind", "outline")
        feature.SetField("source", "test")
        feature.SetGeometry(geometry)
        layer.CreateFeature(feature)
    if info:
        table = ds.CreateLayer("survey_info", None, ogr.wkbNone)
        table.CreateField(ogr.FieldDefn("key", ogr.OFTString))
        table.CreateField(ogr.FieldDefn("value", ogr.OFTString))
        feature = ogr.Feature(table.GetLayerDefn())
        feature.SetField("key", "format")
        feature.SetField("value", "quorvel-survey-1")
        table.CreateFeature(feature)
    ds = None
    return str(path)


def test_survey_answers_match_the_tool(tmp_path, tool):
    layer = _write_layer(tmp_path / "layer.gpkg")
    values = ["SW-22-050-09W5", "07-22-050-09W5", "07-22-050-10W5"]
    frame = ostrel.convert(values, from_="dls", to="latlon", survey=layer, numbers=False)
    assert list(frame.columns) == ["latitude", "longitude", "method", "note", "error"]
    assert list(frame["method"]) == ["survey", "survey", "grid"]
    code, out, _ = tool("convert", "--from", "dls", "--to", "latlon", "--survey", layer, *values)
    assert code == 0
    for row, line in zip(frame.itertuples(), out.splitlines()):
        assert line.split("\t")[:3] == [row.latitude, row.longitude, row.method]
    # An LSD inside a moved quarter moves with it.
    grid = ostrel.convert("07-22-050-09W5", from_="dls", to="latlon")
    one = ostrel.convert("07-22-050-09W5", from_="dls", to="latlon", survey=layer)
    assert one.values["method"] == "survey"
    assert one.latitude - grid.latitude == pytest.approx(SHIFT[0], abs=2e-6)
    assert one.longitude - grid.longitude == pytest.approx(SHIFT[1], abs=2e-6)
    # And back: the moved point finds its LSD, at its surveyed centre.
    back = ostrel.convert([f"{one.latitude} {one.longitude}"], from_="latlon", to="dls",
                          survey=layer)
    assert list(back.iloc[0][["dls", "ref_point", "method"]]) == ["07-22-050-09W5", "CC", "survey"]
    assert abs(back["north_m"][0]) < 0.1 and abs(back["east_m"][0]) < 0.1


def test_a_file_that_is_no_layer_is_a_value_error(tmp_path):
    plain = _write_layer(tmp_path / "plain.gpkg", info=False)
    with pytest.raises(ValueError, match="is not a surveyed layer"):
        ostrel.convert("07-22-050-09W5", from_="dls", to="latlon", survey=plain)
    with pytest.raises(ValueError, match="is not a file"):
        ostrel.convert("07-22-050-09W5", from_="dls", to="latlon", survey=tmp_path / "none.gpkg")
