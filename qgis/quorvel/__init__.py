"""Quorvel: Canadian land descriptions in QGIS.

QGIS calls classFactory when it loads the plugin; the plugin itself is
imported only then, so that listing plugins costs nothing.
"""


def classFactory(iface):  # noqa: N802 (the name QGIS looks for)
    from .plugin import QuorvelPlugin
    return QuorvelPlugin(iface)
