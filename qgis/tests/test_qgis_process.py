"""Every algorithm of the plugin run headless by qgis_process, as the README
says: the plugin found through QGIS_PLUGINPATH, enabled once with
`qgis_process plugins enable quorvel`, then `qgis_process run quorvel:...`
with choices given by number and by name.

Skipped, saying why, where qgis_process is not installed (Debian's package
qgis has it). Debian 12's /usr/bin/qgis_process is a wrapper that passes
the program an option it does not know (--noversioncheck, from
/etc/default/qgis), so the program itself, qgis_process.bin, is run where it
is there."""

import os
import shutil
import subprocess
import tempfile

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
PLUGINS = os.path.dirname(HERE)  # qgis/, which holds the package quorvel


def _qgis_process():
    wrapper = shutil.which("qgis_process")
    if wrapper and os.access(wrapper + ".bin", os.X_OK):
        return wrapper + ".bin"
    return wrapper or shutil.which("qgis_process.bin")


QGIS_PROCESS = _qgis_process()
pytestmark = pytest.mark.skipif(
    QGIS_PROCESS is None, reason="qgis_process is not installed (apt install qgis)")


@pytest.fixture(scope="module")
def qgis_process():
    """Runs qgis_process with a throwaway profile and the plugin of this
    tree; returns (exit status, output)."""
    home = tempfile.mkdtemp(prefix="quorvel-qgis-process-")
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=home, QT_QPA_PLATFORM="offscreen",
               QGIS_PLUGINPATH=PLUGINS, PYTHONDONTWRITEBYTECODE="1")

    def run(*args):
        done = subprocess.run([QGIS_PROCESS, *args], env=env, capture_output=True, text=True,
                              timeout=300)
        return done.returncode, done.stdout + done.stderr

    status, out = run("plugins", "enable", "quorvel")
    assert status == 0, out
    status, out = run("plugins")
    assert "* quorvel" in out, out
    yield run
    shutil.rmtree(home, ignore_errors=True)


def read(path):
    from qgis.core import QgsVectorLayer
    layer = QgsVectorLayer(str(path), "out", "ogr")
    assert layer.isValid(), path
    return layer


def test_township_grid_layer(qgis_app, qgis_process, tmp_path):
    out = tmp_path / "grid.gpkg"
    # SYSTEM 0 is dls, AREA 4 section-road, DATUM 1 NAD27.
    status, log = qgis_process("run", "quorvel:townshipgridlayer", "--SYSTEM=0", "--AREA=4",
                               "--WITHIN=050-09W5", "--DATUM=1", f"--OUTPUT={out}")
    assert status == 0, log
    assert "36 cells" in log
    layer = read(out)
    assert layer.featureCount() == 36 and layer.crs().authid() == "EPSG:4267"
    assert {f["note"] for f in layer.getFeatures()} == {"with its road allowances"}


def test_land_descriptions_to_features(qgis_app, qgis_process, tmp_path):
    wells = tmp_path / "wells.csv"
    wells.write_text("well,operator\n100/06-12-034-05W5/00,North Ridge\n"
                     "100/17-12-034-05W5/00,Typo Energy\nNE-11-33-29-W1,Prairie Farm\n")
    out = tmp_path / "wells.gpkg"
    # SOURCE 1 is dls, GEOMETRY by name.
    status, log = qgis_process("run", "quorvel:landdescriptionstofeatures", f"--INPUT={wells}",
                               "--FIELD=well", "--SOURCE=1", "--GEOMETRY=polygon",
                               f"--OUTPUT={out}")
    assert status == 0, log
    layer = read(out)
    assert layer.crs().authid() == "EPSG:4269"
    from qgis.core import NULL
    rows = [(f["operator"], f["error"], f.geometry().isEmpty()) for f in layer.getFeatures()]
    assert [r[0] for r in rows] == ["North Ridge", "Typo Energy", "Prairie Farm"]
    assert rows[0][1] == NULL and rows[2][1] == NULL and "LSD 17" in rows[1][1]
    # The failed row has no shape (QGIS's GeoPackage writer makes it an empty one).
    assert [r[2] for r in rows] == [False, True, False]


def test_land_descriptions_of_features(qgis_app, qgis_process, tmp_path):
    from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsFeature,
                           QgsGeometry, QgsPointXY, QgsProject, QgsVectorFileWriter,
                           QgsVectorLayer)
    crs = QgsCoordinateReferenceSystem("EPSG:3400")
    layer = QgsVectorLayer("Point?crs=EPSG:3400&field=name:string", "points", "memory")
    to_3400 = QgsCoordinateTransform(QgsCoordinateReferenceSystem("EPSG:4269"), crs,
                                     QgsProject.instance())
    feature = QgsFeature(layer.fields())
    feature.setAttributes(["well"])
    feature.setGeometry(QgsGeometry.fromPointXY(
        to_3400.transform(QgsPointXY(-114.583525, 51.902534))))
    assert layer.dataProvider().addFeatures([feature])[0]
    points = tmp_path / "points.gpkg"
    options = QgsVectorFileWriter.SaveVectorOptions()
    options.driverName = "GPKG"
    error = QgsVectorFileWriter.writeAsVectorFormatV3(
        layer, str(points), QgsProject.instance().transformContext(), options)
    assert error[0] == QgsVectorFileWriter.NoError, error
    out = tmp_path / "placed.gpkg"
    status, log = qgis_process("run", "quorvel:landdescriptionsoffeatures", f"--INPUT={points}",
                               "--SYSTEM=nts", "--POINT=8", f"--OUTPUT={out}")
    assert status == 0, log
    placed = read(out)
    assert placed.crs().authid() == "EPSG:3400"
    assert [(f["name"], f["nts"], f["ref_point"]) for f in placed.getFeatures()] == [
        ("well", "b-087-H/082-O-15", "SE")]


def test_a_choice_that_is_no_option_fails_saying_so(qgis_process, tmp_path):
    status, log = qgis_process("run", "quorvel:townshipgridlayer", "--SYSTEM=9",
                               "--WITHIN=050-09W5", f"--OUTPUT={tmp_path / 'x.gpkg'}")
    assert status != 0
    assert "SYSTEM: '9' is none of the options (0: dls, 1: nts, 2: frontier)" in log
