"""ostrel.convert against `ostrel convert`: the same path, so the same texts."""

import io

import numpy as np
import pandas as pd
import pytest

import ostrel

TM = ["--lon_0", "-115", "--k", "0.9992", "--x_0", "500000"]
LCC = ["--lon_0", "-95", "--lat_1", "49", "--lat_2", "77", "--lat_0", "63.390675",
       "--x_0", "6200000", "--y_0", "3000000"]
POLY = ["--lon_0", "-110", "--lat_0", "50"]

# from, to, value, tool options: every system on both sides, every option.
CASES = [
    ("dls", "latlon", "NE-11-33-29-W1", []),
    ("dls", "latlon", "100/06-12-034-05W5/00", ["--datum", "NAD27"]),
    ("township", "nts", "06-12-034-05W5", []),
    ("dls", "mgrs", "6-12-34-5-W5", ["--precision", "3"]),
    ("latlon", "dls", "51.037898 -114.070597", ["--area", "quarter", "--point", "nearest"]),
    ("latlon", "dls", "51°02'16.4\"N 114°04'14.1\"W", ["--area", "section"]),
    ("latlon", "nts", "50.1 -120.2", ["--area", "unit", "--point", "NE"]),
    ("latlon", "frontier", "60.05 -120.2", []),
    ("latlon", "utm", "51.04 -114.07", ["--zone", "12"]),
    ("latlon", "tm", "51.04 -114.07", TM),
    ("latlon", "lambert", "51.04 -114.07", LCC),
    ("latlon", "polyconic", "51.04 -114.07", POLY),
    ("nts", "utm", "d-096-H/093-P-09", []),
    ("frontier", "latlon", "A-05 60-10-120-15", ["--dms"]),
    ("utm", "mgrs", "11U 590662.444 6183612.264", []),
    ("mgrs", "frontier", "10VEG8880558310", []),
    ("mgrs", "latlon", "11UNF1234567890", []),
    # The row lettering: standard on NAD83, old on NAD27, or as asked.
    ("mgrs", "latlon", "11UNF1234567890", ["--mgrs-lettering", "old"]),
    ("mgrs", "latlon", "11UNR1234567890", []),
    ("latlon", "mgrs", "51.037898 -114.070597", ["--datum", "NAD27"]),
    ("latlon", "mgrs", "51.037898 -114.070597", ["--mgrs-lettering", "old"]),
    ("tm", "dls", "565174.913 5652421.757", TM),
    ("lambert", "latlon", "4892186.791 1852569.080", LCC),
    ("polyconic", "dls", "-285313.689 123570.379", POLY + ["--area", "quarter"]),
    # The field's forms and each value's own system, through the same reader.
    ("dls", "latlon", "100140503006W400", []),
    ("dls", "latlon", "Lsd. 7, Sec. 22, Tp. 50, R. 9, W.5M.", []),
    ("dls", "latlon", "T050R09W5", []),
    ("dls", "dls", "1S0/07-22-050-09W5/02", ["--notation", "uwi16"]),
    ("nts", "nts", "b-45-C,94-B-16", ["--notation", "uwi"]),
    ("nts", "latlon", "094B", []),
    ("auto", "latlon", "200B045C094B1600", []),
    ("auto", "latlon", "52.1 -110.2", []),
    ("auto", "latlon", "12N 34 56", []),
    # Values that do not convert: the error is the tool's.
    ("dls", "latlon", "NE-11-33-49-W1", []),
    ("mgrs", "frontier", "10VEK1234567890", []),
    ("nts", "latlon", "", []),
    # Across datums, both ways, and a point the shift grid does not cover.
    ("latlon", "dls", "51.0 -114.0", ["--from-datum", "NAD27", "--to-datum", "NAD83"]),
    ("dls", "latlon", "06-12-034-05W5", ["--from-datum", "NAD83", "--to-datum", "NAD27"]),
    ("utm", "utm", "11U 590662.444 6183612.264", ["--datum", "NAD27", "--to-datum", "NAD83"]),
    ("latlon", "utm", "30 -100", ["--from-datum", "NAD27", "--to-datum", "NAD83"]),
]


def keywords(options):
    """The tool's options as keyword arguments."""
    kw, i = {}, 0
    while i < len(options):
        name = options[i][2:].replace("-", "_")
        if name == "dms":
            kw["dms"] = True
            i += 1
        else:
            kw[name] = options[i + 1]
            i += 2
    return kw


@pytest.mark.parametrize("from_,to,value,options", CASES)
def test_one_value_is_the_tools_line(tool, from_, to, value, options):
    status, out, _ = tool("convert", "--from", from_, "--to", to, *options, "--", value)
    line = out.rstrip("\n").split("\t")
    result = ostrel.convert(value, from_=from_, to=to, numbers=False, **keywords(options))
    if status:
        assert line[0] == "error"
        assert not result.ok and result.error == line[1]
        return
    assert result.ok and result.error is None
    texts = list(result.values.values())
    assert texts == line[:len(texts)]
    assert result.note == (line[len(texts)] if len(line) > len(texts) else "")


def test_numbers_are_the_texts_read():
    text = ostrel.convert("11U 590662.444 6183612.264", "utm", "latlon", numbers=False)
    real = ostrel.convert("11U 590662.444 6183612.264", "utm", "latlon")
    assert real.latitude == float(text.latitude) and real["longitude"] == float(text.longitude)
    assert isinstance(real.latitude, float)
    utm = ostrel.convert("51.04 -114.07", "latlon", "utm")
    assert utm.utm_zone == "11U" and isinstance(utm.easting, float)
    assert repr(ostrel.convert("NE-11-33-29-W1", from_="dls", to="latlon")) == \
        "Result(latitude=51.820639, longitude=-101.454993, note='')"


WELLS = ["100/06-12-034-05W5/00", "100/17-12-034-05W5/00", "NE-11-33-29-W1",
         "d-096-H/093-P-09", "06-12-034-05W5", "A-05 60-10-120-15"]


@pytest.mark.parametrize("to,options", [("latlon", []), ("utm", []), ("nts", ["--point", "SW"]),
                                        ("mgrs", ["--precision", "4"])])
def test_a_frame_with_a_bad_row_is_the_tools_table(tool, to, options):
    csv = "well,operator\n" + "".join(f"{w},op{i}\n" for i, w in enumerate(WELLS))
    _, out, _ = tool("convert", "--from", "dls", "--to", to, "--column", "well", *options,
                     input=csv)
    expected = pd.read_csv(io.StringIO(out), dtype=str, keep_default_na=False)
    wells = pd.Series(WELLS, index=[10 * i for i in range(len(WELLS))], name="well")
    got = ostrel.convert(wells, "dls", to, numbers=False, **keywords(options))
    assert list(got.index) == list(wells.index)
    assert list(got.columns) == list(expected.columns[2:])
    for name in got.columns:
        assert got[name].fillna("").tolist() == expected[name].tolist(), name
    assert got["error"].notna().tolist() == [False, True, False, True, False, True]


def test_numbers_frame_has_nan_where_a_row_failed():
    got = ostrel.convert(np.array(WELLS[:3]), "dls", "latlon")
    assert got["latitude"].dtype == np.float64 and got["note"].dtype == object
    assert np.isnan(got["latitude"][1]) and got["note"][1] is None
    assert got["latitude"][2] == 51.820639 and got["error"][2] is None


def test_a_source_in_two_or_three_columns_is_the_same_as_one_text():
    lat = np.array([51.037898, 49.5, np.nan, 60.05])
    lon = pd.Series([-114.070597, -120.25, -115.0, -120.2])
    texts = [f"{a} {b}" for a, b in zip(lat, lon)]
    one = ostrel.convert(texts, "latlon", "dls")
    for columns in [(lat, lon), [lat.tolist(), lon], np.column_stack([lat, lon]),
                    pd.DataFrame({"lat": lat, "lon": lon})]:
        got = ostrel.convert(columns, "latlon", "dls")
        pd.testing.assert_frame_equal(got.iloc[[0, 1, 3]].reset_index(drop=True),
                                      one.iloc[[0, 1, 3]].reset_index(drop=True))
        assert got["error"][2] == "empty input"
    utm = ostrel.convert((["11U", 11, "11"], [590662.444, 590662.444, "590662.444"],
                          np.array([6183612.264] * 3)), "utm", "latlon")
    assert utm["error"].isna().all() and utm["latitude"].nunique() == 1


def test_a_column_of_floats_reads_as_its_shortest_text():
    # The text a float stands for is the shortest that reads back to it, as
    # a table's cell was written: a latitude out of range is named by it.
    rng = np.random.default_rng(3)
    values = np.array([round(v, int(d)) for v, d in
                       zip(rng.uniform(90.5, 359.0, 400), rng.integers(0, 10, 400))])
    values = np.concatenate([values, -values[:50], rng.uniform(91, 359, 50),
                             [100.0, 90.000000001, 123.456789012345, 0.1 + 90, 300.5]])
    got = ostrel.convert((values, np.zeros(len(values))), "latlon", "dls")
    for value, error in zip(values, got["error"]):
        text = np.format_float_positional(value, unique=True, trim="-")
        assert error == f"latitude {text} is outside -90 to 90", (value, error)


def test_missing_values_are_rows_with_an_error_in_place():
    values = pd.Series(["NE-11-33-29-W1", None, np.nan, pd.NA, "", "06-12-034-05W5"],
                       index=list("abcdef"), dtype=object)
    got = ostrel.convert(values, "dls", "latlon")
    assert list(got.index) == list("abcdef")
    assert got["error"].tolist()[1:5] == ["empty input"] * 4
    assert got["error"].isna().tolist() == [True, False, False, False, False, True]


@pytest.mark.parametrize("values,kind", [
    ([b"NE-11-33-29-W1"], TypeError), (["NE-11-33-29-W1", {}], TypeError),
    ([True], TypeError), ([["a"], "b"], TypeError), (42, TypeError), (None, TypeError),
    (b"NE-11-33-29-W1", TypeError), ({"a": 1}, TypeError),
    ((["a", "b"], ["c"]), ValueError), (np.zeros((2, 2, 2)), ValueError),
    (["NE-11-33-29-W1", "\ud800"], ValueError),
    ([("51.0", "-114.0"), ("52.0", "-115.0")], TypeError),
])
def test_objects_that_are_not_texts_raise(values, kind):
    with pytest.raises(kind):
        ostrel.convert(values, "dls", "latlon")


@pytest.mark.parametrize("args", [
    ["--from", "gps", "--to", "dls"], ["--from", "dls", "--to", "latlon", "--precision", "x"],
    ["--from", "dls", "--to", "latlon", "--area", "acre"],
    ["--from", "dls", "--to", "latlon", "--datum", "WGS84"],
    ["--from", "dls", "--to", "latlon", "--to-datum", "WGS84"],
    ["--from", "latlon", "--to", "tm", "--lat_1", "north"],
])
def test_bad_options_give_the_tools_message(tool, args):
    status, _, err = tool("convert", *args, "x")
    assert status == 2
    message = err.splitlines()[0].removeprefix("ostrel convert: ")
    kw = keywords(args[4:])
    with pytest.raises(ValueError) as raised:
        ostrel.convert("x", from_=args[1], to=args[3], **kw)
    assert str(raised.value) == message.replace("--", "")


def test_from_datum_and_to_datum_shift_every_row():
    one = ostrel.convert("51.0 -114.0", from_="latlon", to="dls", from_datum="NAD27",
                         to_datum="NAD83")
    assert one.ok and one.dls == "08-36-023-01W5"
    assert one.note == "shifted NAD27 -> NAD83 (NTv1 grid)"
    frame = ostrel.convert(["51.0 -114.0", "30 -100", "60 -100"], "latlon", "latlon",
                           from_datum="NAD27", to_datum="NAD83")
    assert frame["latitude"].tolist()[0] == 51.000058
    assert np.isnan(frame["latitude"][1])
    assert frame["error"].tolist() == [None, "outside the NAD27/NAD83 shift grid", None]
    assert frame["note"][2] == "shifted NAD27 -> NAD83 (NTv1 grid)"
    back = ostrel.convert("51.000058 -114.000987", "latlon", "latlon", from_datum="NAD83",
                          to_datum="NAD27")
    assert (back.latitude, back.longitude) == (51.0, -114.0)


def test_bad_option_types_raise_type_error():
    with pytest.raises(TypeError):
        ostrel.convert("x", "dls", "latlon", colour="red")
    with pytest.raises(TypeError):
        ostrel.convert("x", "dls", "latlon", precision=[3])
    with pytest.raises(TypeError):
        ostrel.convert("x", "dls", "latlon", dms="yes")


def test_threads_split_the_rows_without_reordering():
    rng = np.random.default_rng(7)
    n = 30000
    lat, lon = rng.uniform(49, 60, n), rng.uniform(-120, -110, n)
    lat[::97] = np.nan
    one = ostrel.convert((lat, lon), "latlon", "dls", threads=1)
    many = ostrel.convert((lat, lon), "latlon", "dls", threads=5)
    pd.testing.assert_frame_equal(one, many)
    row = 1234
    assert one.iloc[row]["dls"] == ostrel.convert(f"{lat[row]!r} {lon[row]!r}", "latlon", "dls").dls


def test_convert_frame_appends_the_results():
    frame = pd.DataFrame({"well": WELLS[:3], "operator": ["a", "b", "c"]}, index=[5, 6, 7])
    got = ostrel.convert_frame(frame, "well", "dls", "latlon")
    assert list(got.columns) == ["well", "operator", "latitude", "longitude", "note", "error"]
    assert list(got.index) == [5, 6, 7] and got["operator"].tolist() == ["a", "b", "c"]
    empty = ostrel.convert_frame(frame.iloc[:0], "well", "dls", "latlon")
    assert list(empty.columns) == list(got.columns) and len(empty) == 0
    assert (empty.dtypes == got.dtypes).all()


def test_convert_frame_keeps_input_columns_of_the_added_names():
    # The input keeps its column; the added one takes _2, _3, ... as in the
    # tool and the QGIS plugin (any case counts as the same name).
    frame = pd.DataFrame({"well": WELLS[:2], "note": ["x", "y"], "Latitude": [1, 2],
                          "error_2": ["p", "q"], "error": ["e", "f"]})
    got = ostrel.convert_frame(frame, "well", "dls", "latlon")
    assert list(got.columns) == ["well", "note", "Latitude", "error_2", "error",
                                 "latitude_2", "longitude", "note_2", "error_3"]
    assert got["note"].tolist() == ["x", "y"] and got["Latitude"].tolist() == [1, 2]
    assert got["latitude_2"].notna().tolist() == [True, False]
    assert got["error"].tolist() == ["e", "f"] and got["error_3"].notna().tolist() == [False, True]
