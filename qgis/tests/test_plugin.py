"""The Quorvel plugin in a headless QGIS: the provider, the three
algorithms through processing.run, and the expression functions."""

import pytest

WELLS_CSV = (
    "well,operator\n"
    "100/06-12-034-05W5/00,North Ridge\n"
    "100/17-12-034-05W5/00,Typo Energy\n"
    "NE-11-33-29-W1,Prairie Farm\n"
)
ALGORITHMS = ["landdescriptionstofeatures", "landdescriptionsoffeatures", "townshipgridlayer"]
FUNCTIONS = ["land_point", "land_polygon", "land_description"]


@pytest.fixture
def wells(qgis_app, tmp_path):
    from qgis.core import QgsVectorLayer
    path = tmp_path / "wells.csv"
    path.write_text(WELLS_CSV)
    layer = QgsVectorLayer(f"file://{path}?delimiter=,", "wells", "delimitedtext")
    assert layer.isValid() and layer.featureCount() == 3
    return layer


def memory_layer(definition, rows, geometries=None):
    """A memory layer of the given fields and attribute rows."""
    from qgis.core import QgsFeature, QgsGeometry, QgsVectorLayer
    layer = QgsVectorLayer(definition, "input", "memory")
    assert layer.isValid()
    features = []
    for i, row in enumerate(rows):
        feature = QgsFeature(layer.fields())
        feature.setAttributes(list(row))
        if geometries and geometries[i] is not None:
            feature.setGeometry(QgsGeometry.fromWkt(geometries[i]))
        features.append(feature)
    assert layer.dataProvider().addFeatures(features)[0]
    return layer


def rows_of(layer, *names):
    from qgis.core import NULL
    rows = []
    for feature in layer.getFeatures():
        rows.append(tuple(None if feature[n] == NULL else feature[n] for n in names))
    return rows


def rounded(rows, digits=6):
    return [tuple(round(v, digits) if isinstance(v, float) else v for v in r) for r in rows]


# --- The provider ------------------------------------------------------------

def test_provider_algorithms_and_functions_are_registered(qgis_app):
    from qgis.core import QgsApplication, QgsExpression
    provider = QgsApplication.processingRegistry().providerById("quorvel")
    assert provider is not None and provider.name() == "Quorvel"
    assert sorted(a.name() for a in provider.algorithms()) == sorted(ALGORITHMS)
    for name in FUNCTIONS:
        assert QgsExpression.isFunctionName(name), name
        function = QgsExpression.Functions()[QgsExpression.functionIndex(name)]
        assert function.groups() == ["Quorvel"], name
        assert f"<h3>{name} function</h3>" in function.helpText(), name
        assert "<h4>Syntax</h4>" in function.helpText(), name


def test_unload_removes_provider_and_functions(qgis_app):
    import quorvel
    from qgis.core import QgsApplication, QgsExpression
    other = quorvel.classFactory(None)
    qgis_app.unload()
    assert QgsApplication.processingRegistry().providerById("quorvel") is None
    assert not any(QgsExpression.isFunctionName(n) for n in FUNCTIONS)
    qgis_app.initProcessing()
    assert QgsApplication.processingRegistry().providerById("quorvel") is not None
    assert all(QgsExpression.isFunctionName(n) for n in FUNCTIONS)
    other.unload()  # never initialised: nothing to remove
    assert QgsApplication.processingRegistry().providerById("quorvel") is not None


# --- Land descriptions to features ---------------------------------------------

def test_wells_to_points_keep_order_and_failed_row(run, wells):
    from qgis.core import QgsWkbTypes
    layer, log = run("landdescriptionstofeatures",
                     {"INPUT": wells, "FIELD": "well", "SOURCE": "dls", "OUTPUT": "memory:"})
    assert layer.fields().names() == ["well", "operator", "latitude", "longitude", "note",
                                      "error"]
    assert layer.crs().authid() == "EPSG:4269"
    assert layer.wkbType() == QgsWkbTypes.Point
    assert rows_of(layer, "well", "operator", "latitude", "longitude", "error") == [
        ("100/06-12-034-05W5/00", "North Ridge", 51.902534, -114.583525, None),
        ("100/17-12-034-05W5/00", "Typo Energy", None, None,
         "not a township location: '100/17-12-034-05W5/00' (LSD 17 is not 1 to 16)"),
        ("NE-11-33-29-W1", "Prairie Farm", 51.820639, -101.454993, None),
    ]
    shapes = [f.geometry() for f in layer.getFeatures()]
    assert [g.asWkt(6) for g in shapes] == [
        "Point (-114.583525 51.902534)", "", "Point (-101.454993 51.820639)"]
    assert shapes[1].isNull()
    assert "2 features converted, 1 failed (see their 'error' field)" in log


def test_nad27_wells_shifted_to_nad83_points(run, wells):
    import ostrel
    layer, _ = run("landdescriptionstofeatures",
                   {"INPUT": wells, "FIELD": "well", "SOURCE": "dls", "DATUM": "NAD27",
                    "SHIFT_TO": "NAD83", "OUTPUT": "memory:"})
    assert layer.crs().authid() == "EPSG:4269"
    want = ostrel.convert(["100/06-12-034-05W5/00"], "dls", "latlon", from_datum="NAD27",
                          to_datum="NAD83")
    rows = rows_of(layer, "latitude", "longitude", "note", "error")
    assert rows[0] == (want["latitude"][0], want["longitude"][0],
                       "shifted NAD27 -> NAD83 (NTv1 grid)", None)
    assert rows[1][3].startswith("not a township location")
    # Polygons of a survey source stay on the source's datum; auto cannot say.
    layer, _ = run("landdescriptionstofeatures",
                   {"INPUT": wells, "FIELD": "well", "SOURCE": "dls", "DATUM": "NAD27",
                    "SHIFT_TO": "NAD83", "GEOMETRY": "polygon", "OUTPUT": "memory:"})
    assert layer.crs().authid() == "EPSG:4267"


def test_wells_to_polygons_hold_their_points(run, wells):
    from qgis.core import QgsWkbTypes
    points, _ = run("landdescriptionstofeatures",
                    {"INPUT": wells, "FIELD": "well", "OUTPUT": "memory:"})
    cells, _ = run("landdescriptionstofeatures",
                   {"INPUT": wells, "FIELD": "well", "GEOMETRY": "polygon", "OUTPUT": "memory:"})
    assert cells.wkbType() == QgsWkbTypes.Polygon
    pairs = list(zip(points.getFeatures(), cells.getFeatures()))
    assert len(pairs) == 3
    for point, cell in pairs:
        if point["error"]:
            assert cell.geometry().isNull()
            continue
        assert cell.geometry().isGeosValid()
        assert cell.geometry().contains(point.geometry())
    # An LSD is about 16 hectares, a quarter about 65 (here measured on the
    # Alberta 10-degree projection, which stretches Manitoba a little).
    from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform,
                           QgsProject)
    to_3400 = QgsCoordinateTransform(cells.crs(), QgsCoordinateReferenceSystem("EPSG:3400"),
                                     QgsProject.instance())
    hectares = []
    for cell in cells.getFeatures():
        shape = cell.geometry()
        if not shape.isNull():
            shape.transform(to_3400)
            hectares.append(round(shape.area() / 1e4, 1))
    assert 15 < hectares[0] < 17 and 60 < hectares[1] < 70


def test_coordinates_from_two_fields_with_nulls_and_bad_values(run):
    layer = memory_layer("None?field=id:integer&field=lat:string&field=lon:double",
                         [(1, "51.902534", -114.583525), (2, None, -114.0), (3, "north", 1.0),
                          (4, "51.820639N", -101.454993)])
    out, _ = run("landdescriptionstofeatures",
                 {"INPUT": layer, "FIELD": "lat", "FIELD2": "lon", "SOURCE": "latlon",
                  "DESTINATION": "dls", "AREA": "quarter", "OUTPUT": "memory:"})
    assert rows_of(out, "id", "dls", "ref_point", "error") == [
        (1, "SW-12-034-05W5", "CC", None),
        (2, None, None, "empty input"),
        (3, None, None, "not a latitude: 'north'"),
        (4, "NE-11-033-29W1", "CC", None),
    ]
    assert [f.geometry().asWkt(6) for f in out.getFeatures()] == [
        "Point (-114.583525 51.902534)", "", "", "Point (-101.454993 51.820639)"]


def test_description_field_of_numbers_fails_per_feature(run):
    layer = memory_layer("None?field=n:integer", [(12,), (None,)])
    out, _ = run("landdescriptionstofeatures",
                 {"INPUT": layer, "FIELD": "n", "OUTPUT": "memory:"})
    errors = rows_of(out, "n", "error")
    assert [e[0] for e in errors] == [12, None]
    assert errors[0][1].startswith("not a township location: '12'")
    assert errors[1][1] == "empty input"


def test_result_names_taken_by_input_fields_get_a_suffix(run):
    layer = memory_layer("None?field=latitude:string&field=error:string",
                         [("06-12-034-05W5", "old")])
    out, _ = run("landdescriptionstofeatures",
                 {"INPUT": layer, "FIELD": "latitude", "OUTPUT": "memory:"})
    assert out.fields().names() == ["latitude", "error", "latitude_2", "longitude", "note",
                                    "error_2"]
    assert rounded(rows_of(out, "latitude", "error", "latitude_2", "error_2")) == [
        ("06-12-034-05W5", "old", 51.902534, None)]
    # The same rule as the tool's and the Python module's: any case is the
    # same name, and a name taken by the suffix goes on to _3.
    layer = memory_layer("None?field=dls:string&field=Note:string&field=note_2:string",
                         [("06-12-034-05W5", "a", "b")])
    out, _ = run("landdescriptionstofeatures",
                 {"INPUT": layer, "FIELD": "dls", "OUTPUT": "memory:"})
    assert out.fields().names() == ["dls", "Note", "note_2", "latitude", "longitude", "note_3",
                                    "error"]


def test_empty_layer_gives_empty_output(run):
    layer = memory_layer("None?field=well:string", [])
    out, log = run("landdescriptionstofeatures",
                   {"INPUT": layer, "FIELD": "well", "OUTPUT": "memory:"})
    assert out.featureCount() == 0
    assert "error" in out.fields().names()
    assert "The input has no features." in log


@pytest.mark.parametrize("parameters, message", [
    ({"FIELD": "uwi"}, "The input has no field named 'uwi'; its fields: well, operator"),
    ({"FIELD": "well", "FIELD2": "nowhere"}, "The input has no field named 'nowhere'"),
    ({"FIELD": "well", "ZONE": "99"}, "zone"),
    ({"FIELD": "well", "SOURCE": "dls", "DESTINATION": "tm"}, "lon_0"),
])
def test_bad_parameters_are_processing_errors(run, wells, parameters, message):
    from qgis.core import QgsProcessingException
    with pytest.raises(QgsProcessingException) as e:
        run("landdescriptionstofeatures", {"INPUT": wells, "OUTPUT": "memory:", **parameters})
    assert message in str(e.value)


def test_auto_source_is_passed_to_the_module(run, wells):
    from quorvel import ostrel_module
    if not ostrel_module.accepts_auto():
        pytest.skip("the ostrel module does not read the source system 'auto' yet")
    out, _ = run("landdescriptionstofeatures",
                 {"INPUT": wells, "FIELD": "well", "SOURCE": "auto", "OUTPUT": "memory:"})
    assert rounded(rows_of(out, "latitude", "longitude")) == [
        (51.902534, -114.583525), (None, None), (51.820639, -101.454993)]


def test_auto_is_offered_as_a_source(qgis_app):
    from qgis.core import QgsApplication
    algorithm = QgsApplication.processingRegistry().algorithmById(
        "quorvel:landdescriptionstofeatures")
    assert algorithm.parameterDefinition("SOURCE").options()[0] == "auto"


# --- Land descriptions of features ----------------------------------------------

# Places as latitude and longitude on NAD83, put into a layer in another CRS.
PLACES = [("well", -114.583525, 51.902534), ("nothing", None, None),
          ("quarter", -101.454993, 51.820639)]


def points_in(crs, places=PLACES):
    from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsPointXY,
                           QgsProject)
    to_crs = QgsCoordinateTransform(QgsCoordinateReferenceSystem("EPSG:4269"),
                                    QgsCoordinateReferenceSystem(crs), QgsProject.instance())
    shapes = []
    for _, lon, lat in places:
        if lon is None:
            shapes.append(None)
        else:
            shapes.append(to_crs.transform(QgsPointXY(lon, lat)).asWkt())
    return memory_layer(f"Point?crs={crs}&field=name:string", [(p[0],) for p in places], shapes)


@pytest.mark.parametrize("crs", ["EPSG:3400", "EPSG:26911", "EPSG:4269"])
def test_points_in_any_crs_get_their_township_cells(run, crs):
    layer = points_in(crs)
    out, log = run("landdescriptionsoffeatures", {"INPUT": layer, "OUTPUT": "memory:"})
    assert out.crs().authid() == crs
    assert out.fields().names() == ["name", "dls", "ref_point", "north_m", "east_m", "note",
                                    "error"]
    rows = rows_of(out, "name", "dls", "ref_point", "north_m", "east_m", "error")
    # The transform there and back moves a point by far less than a millimetre,
    # the offsets' unit: the LSD's centre is 5 cm south and 2 cm east of the well.
    assert rows == [
        ("well", "06-12-034-05W5", "CC", -0.047, 0.02, None),
        ("nothing", None, None, None, None, "no point"),
        ("quarter", "16-11-033-29W1", "CC", -201.166, -201.025, None),
    ]
    assert [f.geometry().asWkt() for f in out.getFeatures()] == \
        [f.geometry().asWkt() for f in layer.getFeatures()]
    assert "2 points placed, 1 failed (see their 'error' field)" in log


def test_points_to_nts_quarter_and_corner(run):
    out, _ = run("landdescriptionsoffeatures",
                 {"INPUT": points_in("EPSG:3400"), "SYSTEM": "dls", "AREA": "quarter",
                  "POINT": "SW", "OUTPUT": "memory:"})
    assert rows_of(out, "dls", "ref_point")[0] == ("SW-12-034-05W5", "SW")
    out, _ = run("landdescriptionsoffeatures",
                 {"INPUT": points_in("EPSG:3400"), "SYSTEM": "nts", "OUTPUT": "memory:"})
    assert rows_of(out, "nts")[0] == ("b-087-H/082-O-15",)


def test_point_outside_the_grid_fails_per_feature(run):
    out, _ = run("landdescriptionsoffeatures",
                 {"INPUT": points_in("EPSG:4326", [("null island", 0.0, 0.0)]),
                  "OUTPUT": "memory:"})
    assert rows_of(out, "dls", "error") == [(None, "outside the township grid (status 9000)")]


@pytest.fixture
def surveyed_layer(tmp_path):
    """The quarters of 034-05W5 as a surveyed layer, made by the tool."""
    import os
    import subprocess
    tool = os.environ["OSTREL_EXE"]
    grid, layer = tmp_path / "quarters.gpkg", tmp_path / "surveyed.gpkg"
    subprocess.run([tool, "grid", "--system", "dls", "--area", "quarter", "--within", "034-05W5",
                    "--output", str(grid)], check=True, capture_output=True)
    subprocess.run([tool, "survey", "import", str(grid), "--label-field", "label",
                    "--output", str(layer)], check=True, capture_output=True)
    return str(layer)


def test_surveyed_layer_answers_where_it_holds_the_place(run, wells, surveyed_layer):
    out, _ = run("landdescriptionsoffeatures",
                 {"INPUT": points_in("EPSG:3400"), "AREA": "quarter", "SURVEY": surveyed_layer,
                  "OUTPUT": "memory:"})
    assert "method" in out.fields().names()
    rows = rows_of(out, "name", "dls", "method", "error")
    assert rows[0] == ("well", "SW-12-034-05W5", "survey", None)
    assert rows[2][2] == "grid" and rows[2][1] == "NE-11-033-29W1"

    out, _ = run("landdescriptionstofeatures",
                 {"INPUT": wells, "FIELD": "well", "SURVEY": surveyed_layer, "OUTPUT": "memory:"})
    # The second well names no LSD: it fails, with no method.
    assert rows_of(out, "method") == [("survey",), (None,), ("grid",)]


@pytest.mark.parametrize("crs, message", [
    ("IAU_2015:49900", "No transformation from IAU_2015:49900 to EPSG:4269"),
    ("", "The layer has no CRS"),
])
def test_layer_without_transform_to_nad83_is_a_processing_error(run, crs, message):
    from qgis.core import QgsProcessingException, QgsVectorLayer
    layer = QgsVectorLayer(f"Point?crs={crs}", "p", "memory")
    assert layer.isValid() and layer.crs().isValid() == bool(crs)
    with pytest.raises(QgsProcessingException) as e:
        run("landdescriptionsoffeatures", {"INPUT": layer, "OUTPUT": "memory:"})
    assert message in str(e.value)


def test_line_layer_is_refused(run):
    from qgis.core import QgsProcessingException
    layer = memory_layer("LineString?crs=EPSG:4269", [()],
                         ["LineString (-114 51, -114.1 51.1)"])
    with pytest.raises(QgsProcessingException):
        run("landdescriptionsoffeatures", {"INPUT": layer, "OUTPUT": "memory:"})


# --- Township grid layer ------------------------------------------------------

def test_township_grid_has_576_valid_labelled_lsds(run):
    from qgis.core import QgsWkbTypes
    out, log = run("townshipgridlayer", {"WITHIN": "050-09W5", "OUTPUT": "memory:"})
    assert out.featureCount() == 576
    assert out.wkbType() == QgsWkbTypes.Polygon and out.crs().authid() == "EPSG:4269"
    assert out.fields().names() == ["label", "meridian", "range", "township", "section",
                                    "quarter", "lsd", "note"]
    features = list(out.getFeatures())
    assert features[0].attributes() == ["01-01-050-09W5", "W5", "9", "50", "1", "", "1", ""]
    assert len({f["label"] for f in features}) == 576
    assert all(f.geometry().isGeosValid() for f in features)
    assert "576 cells" in log


def test_grid_of_an_extent_in_another_crs(run):
    # A box in the Alberta 10-degree projection around the south-west corner
    # of township 050-09W5: the sections of four townships reach into it.
    from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsPointXY,
                           QgsProject)
    to_3400 = QgsCoordinateTransform(QgsCoordinateReferenceSystem("EPSG:4269"),
                                     QgsCoordinateReferenceSystem("EPSG:3400"),
                                     QgsProject.instance())
    sw = to_3400.transform(QgsPointXY(-115.2, 53.28))
    ne = to_3400.transform(QgsPointXY(-115.15, 53.30))
    extent = f"{sw.x()},{ne.x()},{sw.y()},{ne.y()} [EPSG:3400]"
    out, _ = run("townshipgridlayer", {"EXTENT": extent, "AREA": "section", "OUTPUT": "memory:"})
    assert sorted(f["label"] for f in out.getFeatures()) == [
        "01-050-09W5", "02-050-09W5", "06-050-08W5", "07-050-08W5", "11-050-09W5",
        "12-050-09W5"]


@pytest.mark.parametrize("parameters, message", [
    ({}, "Give either a named area or an extent"),
    ({"WITHIN": "050-09W5", "EXTENT": "-115.2,-115.15,53.28,53.3 [EPSG:4269]"},
     "Give either a named area or an extent"),
    ({"EXTENT": "-120,-110,49,60 [EPSG:4269]"}, "choose a smaller extent or larger cells"),
    ({"WITHIN": "050-09W5", "AREA": "sheet"}, "sheet"),
    ({"WITHIN": "999-99W9"}, "999-99W9"),
])
def test_bad_grid_requests_are_processing_errors(run, parameters, message):
    from qgis.core import QgsProcessingException
    with pytest.raises(QgsProcessingException) as e:
        run("townshipgridlayer", {"OUTPUT": "memory:", **parameters})
    assert message in str(e.value)


# --- Expression functions ---------------------------------------------------------

def evaluate(text, context=None):
    from qgis.core import QgsExpression, QgsExpressionContext
    expression = QgsExpression(text)
    assert not expression.hasParserError(), expression.parserErrorString()
    value = expression.evaluate(context or QgsExpressionContext())
    return value, expression.evalErrorString()


@pytest.mark.parametrize("text, value", [
    ("geom_to_wkt(land_point('06-12-034-05W5'), 6)", "Point (-114.583525 51.902534)"),
    ("geom_to_wkt(land_point('100/06-12-034-05W5/00'), 6)", "Point (-114.583525 51.902534)"),
    ("geom_to_wkt(land_point('NE-11-33-29-W1'), 6)", "Point (-101.454993 51.820639)"),
    ("geom_to_wkt(land_point('d-096-H/093-P-09'), 6)", "Point (-120.065625 55.664583)"),
    ("within(land_point('06-12-034-05W5'), land_polygon('06-12-034-05W5'))", True),
    ("within(land_point('NE-11-033-29W1'), land_polygon('NE-11-033-29W1'))", True),
    ("num_points(land_polygon('NE-11-033-29W1')) > 4", True),
    ("land_description(make_point(-114.583525, 51.902534), 'dls')", "06-12-034-05W5"),
    ("land_description(make_point(-114.583525, 51.902534), 'NTS')", "b-087-H/082-O-15"),
    ("land_description(land_point('NE-11-033-29W1'), 'dls')", "16-11-033-29W1"),
])
def test_expression_functions(qgis_app, text, value):
    assert evaluate(text) == (value, "")


@pytest.mark.parametrize("text, error", [
    ("land_point('17-12-034-05W5')",
     "not a township location: '17-12-034-05W5' (LSD 17 is not 1 to 16)"),
    ("land_polygon('')", "empty input"),
    ("land_description(make_point(-114.58, 51.9), 'mgrs')",
     "system is dls, nts or frontier, not 'mgrs'"),
    ("land_description(make_line(make_point(1, 2), make_point(3, 4)), 'dls')",
     "land_description needs a point, not a LineString"),
    ("land_description(make_point(0, 0), 'dls')", "outside the township grid (status 9000)"),
])
def test_expression_errors_say_why(qgis_app, text, error):
    assert evaluate(text) == (None, error)


@pytest.mark.parametrize("text", ["land_point(NULL)", "land_polygon(NULL)",
                                  "land_description(NULL, 'dls')"])
def test_expression_null_gives_null(qgis_app, text):
    from qgis.core import NULL
    value, error = evaluate(text)
    assert value in (None, NULL) and error == ""


def test_land_description_reads_the_layer_crs(qgis_app):
    from qgis.core import QgsExpressionContext, QgsExpressionContextUtils
    layer = points_in("EPSG:3400")
    values = []
    for feature in layer.getFeatures():
        context = QgsExpressionContext()
        context.appendScope(QgsExpressionContextUtils.layerScope(layer))
        context.setFeature(feature)
        values.append(evaluate("land_description($geometry, 'dls')", context))
    assert values == [("06-12-034-05W5", ""), (None, ""), ("16-11-033-29W1", "")]


def test_readme_wells_csv_by_its_path(run, tmp_path):
    path = tmp_path / "wells.csv"
    path.write_text(WELLS_CSV)
    out, _ = run("landdescriptionstofeatures",
                 {"INPUT": str(path), "FIELD": "well", "SOURCE": "dls", "OUTPUT": "memory:"})
    assert rows_of(out, "operator", "latitude", "longitude") == [
        ("North Ridge", 51.902534, -114.583525), ("Typo Energy", None, None),
        ("Prairie Farm", 51.820639, -101.454993)]
    assert "LSD 17 is not 1 to 16" in list(out.getFeatures())[1]["error"]


def test_metadata_is_complete_and_versioned_with_the_tool():
    import configparser
    import os
    import subprocess
    metadata = configparser.ConfigParser()
    metadata.read(os.path.join(os.path.dirname(os.path.dirname(__file__)), "quorvel",
                               "metadata.txt"))
    general = metadata["general"]
    for key in ("name", "qgisMinimumVersion", "description", "about", "version", "author",
                "email", "icon"):
        assert general.get(key), key
    assert general["hasProcessingProvider"] == "yes"
    assert general["qgisMinimumVersion"] == "3.22"
    tool = os.environ.get("OSTREL_EXE")
    if not tool:
        pytest.skip("OSTREL_EXE (the ostrel tool of the build) is not set")
    version = subprocess.run([tool, "--version"], capture_output=True, text=True,
                             check=True).stdout.split()[1]
    assert general["version"] == version


# --- Choices by number or name ----------------------------------------------------

def test_choices_are_taken_by_number_and_by_name(run, wells):
    by_name, _ = run("landdescriptionstofeatures",
                     {"INPUT": wells, "FIELD": "well", "SOURCE": "dls", "DESTINATION": "utm",
                      "GEOMETRY": "polygon", "DATUM": "NAD27", "OUTPUT": "memory:"})
    by_number, _ = run("landdescriptionstofeatures",
                       {"INPUT": wells, "FIELD": "well", "SOURCE": 1, "DESTINATION": "4",
                        "GEOMETRY": 1, "DATUM": 1, "OUTPUT": "memory:"})
    by_case, _ = run("landdescriptionstofeatures",
                     {"INPUT": wells, "FIELD": "well", "SOURCE": "DLS", "DESTINATION": "UTM",
                      "GEOMETRY": "Polygon", "DATUM": "nad27", "OUTPUT": "memory:"})
    for layer in (by_number, by_case):
        assert layer.crs().authid() == "EPSG:4267"
        assert layer.fields().names() == by_name.fields().names()
        assert rows_of(layer, "utm_zone", "easting", "error") == \
            rows_of(by_name, "utm_zone", "easting", "error")
        assert [f.geometry().asWkt() for f in layer.getFeatures()] == \
            [f.geometry().asWkt() for f in by_name.getFeatures()]
    cells, _ = run("townshipgridlayer", {"SYSTEM": "1", "AREA": 8, "WITHIN": "094B",
                                         "DATUM": 0, "OUTPUT": "memory:"})
    assert cells.featureCount() == 16 and cells.crs().authid() == "EPSG:4269"
    placed, _ = run("landdescriptionsoffeatures",
                    {"INPUT": points_in("EPSG:3400"), "SYSTEM": 1, "POINT": 8,
                     "OUTPUT": "memory:"})
    assert rows_of(placed, "nts", "ref_point")[0] == ("b-087-H/082-O-15", "SE")


@pytest.mark.parametrize("algorithm, parameters, message", [
    ("townshipgridlayer", {"SYSTEM": 3, "WITHIN": "050-09W5"},
     "SYSTEM: 3 is none of the options (0: dls, 1: nts, 2: frontier)"),
    ("townshipgridlayer", {"SYSTEM": "ats", "WITHIN": "050-09W5"},
     "SYSTEM: 'ats' is none of the options"),
    ("landdescriptionsoffeatures", {"DATUM": "-1"}, "DATUM: '-1' is none of the options"),
])
def test_a_choice_that_is_no_option_lists_them(run, algorithm, parameters, message):
    from qgis.core import QgsProcessingException
    if algorithm == "landdescriptionsoffeatures":
        parameters = {"INPUT": points_in("EPSG:4269"), **parameters}
    with pytest.raises(QgsProcessingException) as e:
        run(algorithm, {"OUTPUT": "memory:", **parameters})
    assert message in str(e.value)


# --- One area vocabulary: section-road, road -------------------------------------

def test_section_road_in_conversions_and_grids(run):
    layer = memory_layer("None?field=lat:double&field=lon:double", [(53.3, -115.19)])
    out, _ = run("landdescriptionstofeatures",
                 {"INPUT": layer, "FIELD": "lat", "FIELD2": "lon", "SOURCE": "latlon",
                  "DESTINATION": "dls", "AREA": "section-road", "POINT": "SW",
                  "GEOMETRY": "polygon", "OUTPUT": "memory:"})
    assert rows_of(out, "dls", "ref_point", "north_m", "east_m") == [
        ("12-050-09W5", "SW", 651.87, 442.44)]
    grid, _ = run("townshipgridlayer", {"WITHIN": "050-09W5", "AREA": "section-road",
                                        "OUTPUT": "memory:"})
    assert grid.featureCount() == 36
    cell = [f for f in grid.getFeatures() if f["label"] == "12-050-09W5"][0]
    assert cell["note"] == "with its road allowances"
    assert cell.geometry().equals(list(out.getFeatures())[0].geometry())
    roads, _ = run("townshipgridlayer", {"WITHIN": "050-09W5", "AREA": "road",
                                         "OUTPUT": "memory:"})
    strip = [f for f in roads.getFeatures() if f["label"] == "12-050-09W5"][0]
    assert strip["note"] == "road allowance"
    assert strip.geometry().area() < cell.geometry().area() / 50


@pytest.mark.parametrize("algorithm", ["landdescriptionstofeatures",
                                       "landdescriptionsoffeatures"])
def test_road_in_a_conversion_is_refused_naming_section_road(run, algorithm):
    from qgis.core import QgsApplication, QgsProcessingException
    definition = QgsApplication.processingRegistry().algorithmById(
        f"quorvel:{algorithm}").parameterDefinition("AREA")
    assert "section-road" in definition.options() and "road" not in definition.options()
    layer = points_in("EPSG:4269")
    parameters = {"INPUT": layer, "AREA": "road", "OUTPUT": "memory:"}
    if algorithm == "landdescriptionstofeatures":
        parameters.update(FIELD="name")
    with pytest.raises(QgsProcessingException) as e:
        run(algorithm, parameters)
    assert "AREA: area 'road' is a road allowance alone" in str(e.value)
    assert "section-road is a section with its road allowances" in str(e.value)


def test_grid_offers_road_and_section_road(qgis_app):
    from qgis.core import QgsApplication
    algorithm = QgsApplication.processingRegistry().algorithmById("quorvel:townshipgridlayer")
    options = algorithm.parameterDefinition("AREA").options()
    assert "road" in options and "section-road" in options


# --- The CRS of shifted outlines ---------------------------------------------------

def test_shifted_polygons_from_auto_are_refused(run, wells):
    from qgis.core import QgsProcessingException
    with pytest.raises(QgsProcessingException) as e:
        run("landdescriptionstofeatures",
            {"INPUT": wells, "FIELD": "well", "SOURCE": "auto", "DATUM": "NAD27",
             "SHIFT_TO": "NAD83", "GEOMETRY": "polygon", "OUTPUT": "memory:"})
    assert "Shifted polygons need the source system named (not auto)" in str(e.value)
    points, _ = run("landdescriptionstofeatures",
                    {"INPUT": wells, "FIELD": "well", "SOURCE": "auto", "DATUM": "NAD27",
                     "SHIFT_TO": "NAD83", "OUTPUT": "memory:"})
    assert points.crs().authid() == "EPSG:4269"


# --- land_description in any CRS -------------------------------------------------------

def in_layer_scope(layer, text):
    """The values of an expression on every feature of a layer, as the field
    calculator evaluates it."""
    from qgis.core import QgsExpressionContext, QgsExpressionContextUtils
    values = []
    for feature in layer.getFeatures():
        context = QgsExpressionContext()
        context.appendScope(QgsExpressionContextUtils.layerScope(layer))
        context.setFeature(feature)
        values.append(evaluate(text, context))
    return values


# A transverse Mercator of no authority: a PROJ string only.
LOCAL_TM = ("+proj=tmerc +lat_0=0 +lon_0=-114.5 +k=0.9992 +x_0=500000 +y_0=0 +ellps=GRS80 "
            "+units=m +no_defs")
WELL = (-114.583525, 51.902534)  # 06-12-034-05W5, NAD83 longitude and latitude


def local_tm():
    from qgis.core import QgsCoordinateReferenceSystem
    crs = QgsCoordinateReferenceSystem.fromProj(LOCAL_TM)
    assert crs.isValid() and crs.authid() == ""
    return crs


def projected(crs, lon, lat):
    """A NAD83 point in crs."""
    from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsPointXY,
                           QgsProject)
    to_crs = QgsCoordinateTransform(QgsCoordinateReferenceSystem("EPSG:4269"), crs,
                                    QgsProject.instance())
    return to_crs.transform(QgsPointXY(lon, lat))


def make_point(point):
    return f"make_point({point.x()!r}, {point.y()!r})"


def test_land_description_reads_a_crs_without_an_authority_id(qgis_app):
    from qgis.core import QgsFeature, QgsGeometry, QgsVectorLayer
    crs = local_tm()
    layer = QgsVectorLayer("Point", "local", "memory")
    layer.setCrs(crs)
    features = []
    for lon, lat in (WELL, (-101.454993, 51.820639)):
        feature = QgsFeature(layer.fields())
        feature.setGeometry(QgsGeometry.fromPointXY(projected(crs, lon, lat)))
        features.append(feature)
    assert layer.dataProvider().addFeatures(features)[0]
    assert layer.crs().authid() == "" and layer.crs().isValid()
    assert in_layer_scope(layer, "land_description($geometry, 'dls')") == [
        ("06-12-034-05W5", ""), ("16-11-033-29W1", "")]


def test_land_description_takes_the_points_crs_as_its_third_argument(qgis_app):
    from qgis.core import QgsCoordinateReferenceSystem
    layer = points_in("EPSG:3400")
    # On a layer, a point is read in the layer's CRS unless the third
    # argument names the point's.
    degrees = "make_point(-114.583525, 51.902534)"
    assert in_layer_scope(layer, f"land_description({degrees}, 'dls', 'EPSG:4269')")[0] == \
        ("06-12-034-05W5", "")
    assert in_layer_scope(layer, f"land_description({degrees}, 'dls')")[0] == \
        (None, "outside the township grid (status 9000)")
    assert in_layer_scope(
        layer, "land_description(land_point('100/06-12-034-05W5/00'), 'dls', 'EPSG:4269')")[0] \
        == ("06-12-034-05W5", "")
    # The CRS as a PROJ string and as WKT, on the layer and without one.
    local = make_point(projected(local_tm(), *WELL))
    assert in_layer_scope(layer, f"land_description({local}, 'dls', '{LOCAL_TM}')")[0] == \
        ("06-12-034-05W5", "")
    utm = QgsCoordinateReferenceSystem("EPSG:26911")
    wkt = utm.toWkt().replace("'", "''")
    assert evaluate(f"land_description({make_point(projected(utm, *WELL))}, 'dls', '{wkt}')") == \
        ("06-12-034-05W5", "")
    assert evaluate(f"land_description({degrees}, 'dls', '')") == ("06-12-034-05W5", "")
    assert evaluate("land_description(geometry:=make_point(-114.583525, 51.902534), "
                    "system:='nts', crs:='EPSG:4269')") == ("b-087-H/082-O-15", "")


@pytest.mark.parametrize("text, error", [
    ("land_description(make_point(-114.58, 51.9), 'dls', 'EPSG:999999')",
     "not a CRS QGIS knows: 'EPSG:999999'"),
    ("land_description(make_point(-114.58, 51.9), 'dls', 'somewhere')",
     "not a CRS QGIS knows: 'somewhere'"),
    ("land_description(make_point(-114.58, 51.9), 'dls', 'EPSG:4269', 4)",
     "parser"),
])
def test_land_description_bad_crs_says_why(qgis_app, text, error):
    from qgis.core import QgsExpression
    if error == "parser":
        assert QgsExpression(text).hasParserError()
        return
    value, message = evaluate(text)
    assert value is None and message.startswith(error)


def test_land_description_help_names_the_crs_argument(qgis_app):
    from qgis.core import QgsExpression
    function = QgsExpression.Functions()[QgsExpression.functionIndex("land_description")]
    assert function.parameters()[2].name() == "crs" and function.parameters()[2].optional()
    assert "[, <i>crs</i>]" in function.helpText()
    assert "'EPSG:4269')</b>" in function.helpText()


# --- The module's package, help texts ------------------------------------------------

def test_a_missing_module_names_the_python3_ostrel_package(qgis_app, monkeypatch, run, wells):
    import sys
    from qgis.core import QgsProcessingException
    from quorvel import ostrel_module
    monkeypatch.setitem(sys.modules, "ostrel", None)  # import ostrel now fails
    with pytest.raises(ImportError) as e:
        ostrel_module.load()
    assert "install the python3-ostrel package" in str(e.value)
    assert "quorvel package" not in str(e.value)
    with pytest.raises(QgsProcessingException, match="python3-ostrel"):
        run("townshipgridlayer", {"WITHIN": "050-09W5", "OUTPUT": "memory:"})


def test_metadata_names_the_module_package():
    import configparser
    import os
    metadata = configparser.ConfigParser()
    metadata.read(os.path.join(os.path.dirname(os.path.dirname(__file__)), "quorvel",
                               "metadata.txt"))
    about = metadata["general"]["about"]
    assert "python3-ostrel package" in about and "quorvel package" not in about


@pytest.mark.parametrize("name", ALGORITHMS)
def test_help_names_the_outputs_and_their_crs(qgis_app, name):
    from qgis.core import QgsApplication
    algorithm = QgsApplication.processingRegistry().algorithmById(f"quorvel:{name}")
    text = algorithm.shortHelpString()
    output = algorithm.parameterDefinition("OUTPUT")
    assert f"Output ({output.description().split(' (')[0]})" in text
    assert "CRS" in text and "EPSG:4269" in text
    assert "by name or by number" in text
