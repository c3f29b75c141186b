#!/bin/sh
# Builds the Debian packages from the build tree, unpacks the module's and
# the plugin's into a scratch root, and has a headless QGIS find the plugin
# there as it finds system plugins, load it and run it on the unpacked
# module. Also checks the zip for "Install from ZIP".
# Usage: check_package.sh BUILD_DIR PYTHON
set -eu
build=$(cd "$1" && pwd)
python=$2
if ! QT_QPA_PLATFORM=offscreen "$python" -c "import qgis.core" 2>/dev/null; then
  echo "skipped: QGIS's Python bindings cannot be imported; install python3-qgis"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$scratch" && cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >/dev/null)
module=$(ls "$scratch"/out/python3-ostrel_*.deb)
plugin=$(ls "$scratch"/out/qgis-plugin-quorvel_*.deb)

depends=$(dpkg-deb -f "$plugin" Depends)
case "$depends" in
  *python3-ostrel*python3-qgis*) ;;
  *) echo "qgis-plugin-quorvel does not depend on the module and QGIS: '$depends'" >&2; exit 1 ;;
esac
test "$(dpkg-deb -f "$plugin" Architecture)" = all
case "$(dpkg-deb -f "$module" Depends)" in
  *python3-pandas*) ;;
  *) echo "python3-ostrel does not depend on pandas" >&2; exit 1 ;;
esac

root="$scratch/root"
dpkg -x "$module" "$root"
dpkg -x "$plugin" "$root"
plugins="$root/usr/share/qgis/python/plugins"
for f in quorvel/metadata.txt quorvel/icon.svg quorvel/__init__.py quorvel/algorithms/grid_layer.py; do
  test -e "$plugins/$f" || { echo "missing in the plugin package: $f" >&2; exit 1; }
done
test -z "$(find "$plugins" -name __pycache__)" || { echo "compiled files in the package" >&2; exit 1; }
test -n "$(find "$root/usr/lib/python3/dist-packages/ostrel" -name '_ostrel*.so')" || {
  echo "the module package lacks the compiled core" >&2; exit 1; }

cd /
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" PYTHONDONTWRITEBYTECODE=1 \
PYTHONPATH="$root/usr/lib/python3/dist-packages" "$python" - "$plugins" "$root" <<'PY'
import os
import sys
import tempfile

from qgis.core import QgsApplication

plugins, root = sys.argv[1], sys.argv[2]
app = QgsApplication([], False, tempfile.mkdtemp(dir=root))
app.initQgis()
sys.path.append(os.path.join(QgsApplication.pkgDataPath(), "python", "plugins"))
from processing.core.Processing import Processing  # noqa: E402
Processing.initialize()

import qgis.utils  # noqa: E402
qgis.utils.plugin_paths = [plugins]
sys.path.insert(0, plugins)
qgis.utils.updateAvailablePlugins()
assert "quorvel" in qgis.utils.available_plugins, qgis.utils.available_plugins
assert qgis.utils.pluginMetadata("quorvel", "hasProcessingProvider") == "yes"
assert qgis.utils.loadPlugin("quorvel") and qgis.utils.startProcessingPlugin("quorvel")

import ostrel  # noqa: E402
import processing  # noqa: E402
import quorvel  # noqa: E402
assert ostrel.__file__.startswith(root) and quorvel.__file__.startswith(root)
layer = processing.run("quorvel:townshipgridlayer",
                       {"WITHIN": "050-09W5", "OUTPUT": "memory:"})["OUTPUT"]
assert layer.featureCount() == 576
print("QGIS loads the installed plugin:", layer.featureCount(), "cells of 050-09W5")
PY

# The zip holds the plugin's folder, as QGIS's Install from ZIP wants it.
cmake --build "$build" --target qgis_plugin_zip >/dev/null
"$python" - "$build/quorvel-qgis-plugin.zip" <<'PY'
import sys
import zipfile
names = zipfile.ZipFile(sys.argv[1]).namelist()
assert "quorvel/metadata.txt" in names and "quorvel/__init__.py" in names, names
assert all(n.startswith("quorvel/") and "__pycache__" not in n for n in names), names
print("the zip holds", len(names), "files of the plugin")
PY
