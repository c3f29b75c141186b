"""convert_file: a whole file converted as ``ostrel convert --input --output`` does."""

import pytest

import ostrel

osgeo = pytest.importorskip("osgeo")
from osgeo import ogr  # noqa: E402

WELLS = [("100/06-12-034-05W5/00", 1520.5), ("100/17-12-034-05W5/00", None),
         ("NE-11-33-29-W1", 8.25)]


def _workbook(path, driver="XLSX"):
    ds = ogr.GetDriverByName(driver).CreateDataSource(str(path))
    layer = ds.CreateLayer("Wells", None, ogr.wkbNone)
    layer.CreateField(ogr.FieldDefn("uwi", ogr.OFTString))
    layer.CreateField(ogr.FieldDefn("depth_m", ogr.OFTReal))
    for uwi, depth in WELLS:
        feature = ogr.Feature(layer.GetLayerDefn())
        feature.SetField("uwi", uwi)
        if depth is not None:
            feature.SetField("depth_m", depth)
        layer.CreateFeature(feature)
    ds = None


def _read_back(path):
    """The sheet's header, its column types and its rows, as GDAL reads them."""
    ds = ogr.Open(str(path))
    layer = ds.GetLayer(0)
    defn = layer.GetLayerDefn()
    fields = [defn.GetFieldDefn(i) for i in range(defn.GetFieldCount())]
    names = [f.GetName() for f in fields]
    types = [ogr.GetFieldTypeName(f.GetType()) for f in fields]
    rows = [[feature.GetField(i) for i in range(len(fields))] for feature in layer]
    return names, types, rows


def test_a_workbook_gives_a_workbook_with_its_numbers_numbers(tmp_path):
    _workbook(tmp_path / "wells.xlsx")
    summary = ostrel.convert_file(tmp_path / "wells.xlsx", tmp_path / "out.xlsx", "dls", "latlon",
                                  column="uwi")
    assert summary == ostrel.FileSummary(2, 1, "ostrel: 2 rows converted, 1 failed\n")
    names, types, rows = _read_back(tmp_path / "out.xlsx")
    assert names == ["uwi", "depth_m", "latitude", "longitude", "note", "error"]
    assert types == ["String", "Real", "Real", "Real", "String", "String"]
    assert rows[0][:4] == ["100/06-12-034-05W5/00", 1520.5, 51.902534, -114.583525]
    assert "LSD 17 is not 1 to 16" in rows[1][5]
    assert rows[2][2:4] == [51.820639, -101.454993]


def test_the_same_text_as_the_tool(tmp_path, tool):
    _workbook(tmp_path / "wells.ods", "ODS")
    ostrel.convert_file(tmp_path / "wells.ods", tmp_path / "py.csv", "dls", "utm", column="uwi",
                        delimiter=";", zone="11")
    code, out, err = tool("convert", "--from", "dls", "--to", "utm", "--column", "uwi",
                          "--delimiter", ";", "--zone", "11", "--input",
                          str(tmp_path / "wells.ods"))
    assert code == 1, err
    assert (tmp_path / "py.csv").read_text() == out
    assert out.splitlines()[1] == ("100/06-12-034-05W5/00;1520,5;11U;666240,635;5752957,384;;")


def test_a_bad_file_or_option_raises_and_writes_nothing(tmp_path):
    _workbook(tmp_path / "wells.xlsx")
    with pytest.raises(ValueError, match=r"no sheet named 'Wels' in .* \(sheets: 'Wells'\)"):
        ostrel.convert_file(tmp_path / "wells.xlsx", tmp_path / "out.xlsx", "dls", "latlon",
                            sheet="Wels")
    with pytest.raises(ValueError, match="delimiter is"):
        ostrel.convert_file(tmp_path / "wells.xlsx", tmp_path / "out.csv", "dls", "latlon",
                            delimiter=":")
    with pytest.raises(TypeError, match="decimal_comma must be"):
        ostrel.convert_file(tmp_path / "wells.xlsx", tmp_path / "out.csv", "dls", "latlon",
                            decimal_comma="yes")
    assert sorted(p.name for p in tmp_path.iterdir()) == ["wells.xlsx"]
