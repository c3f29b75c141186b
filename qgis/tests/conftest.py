"""A headless QGIS for the plugin's tests: no display, a throwaway profile,
Processing with its native algorithms, and the Quorvel plugin loaded as QGIS
loads it (classFactory, then initProcessing).

The tests are skipped, saying so, only when QGIS's Python bindings cannot be
imported (scripts/install-deps installs them)."""

import os
import sys
import tempfile

import pytest

HERE = os.path.dirname(os.path.abspath(__file__))
PLUGINS = os.path.dirname(HERE)  # qgis/, which holds the package quorvel

os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
os.environ.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp(prefix="quorvel-qgis-run-"))

try:
    import qgis.core  # noqa: F401
    QGIS_MISSING = None
except ImportError as e:
    QGIS_MISSING = f"QGIS's Python bindings cannot be imported ({e}); install python3-qgis"


def pytest_collection_modifyitems(config, items):
    if QGIS_MISSING:
        skip = pytest.mark.skip(reason=QGIS_MISSING)
        for item in items:
            item.add_marker(skip)


@pytest.fixture(scope="session")
def qgis_app():
    from qgis.core import QgsApplication
    profile = tempfile.mkdtemp(prefix="quorvel-qgis-profile-")
    app = QgsApplication([], False, profile)
    app.initQgis()
    sys.path.insert(0, PLUGINS)
    # Processing itself is a plugin of QGIS's own.
    sys.path.append(os.path.join(QgsApplication.pkgDataPath(), "python", "plugins"))
    from processing.core.Processing import Processing
    Processing.initialize()
    import quorvel
    plugin = quorvel.classFactory(None)
    plugin.initProcessing()
    yield plugin
    plugin.unload()
    Processing.deinitialize()
    app.exitQgis()


@pytest.fixture(scope="session")
def run(qgis_app):
    """processing.run with a throwaway context; the result and its log."""
    import processing
    from qgis.core import QgsProcessingContext, QgsProcessingFeedback

    class Feedback(QgsProcessingFeedback):
        def __init__(self):
            super().__init__()
            self.lines = []

        def pushInfo(self, text):  # noqa: N802
            self.lines.append(text)

        def pushWarning(self, text):  # noqa: N802
            self.lines.append(text)

        def reportError(self, text, fatalError=False):  # noqa: N802, N803
            self.lines.append(text)

    def run_algorithm(name, parameters):
        feedback = Feedback()
        context = QgsProcessingContext()
        result = processing.run(f"quorvel:{name}", parameters, context=context,
                                feedback=feedback)
        layer = result.get("OUTPUT")
        if isinstance(layer, str):
            layer = context.takeResultLayer(layer)
        return layer, feedback.lines

    return run_algorithm
