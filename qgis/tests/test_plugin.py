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
