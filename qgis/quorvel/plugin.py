"""The plugin object: the Processing provider and the expression functions.

QGIS calls initGui() in the desktop application and initProcessing() alone
when it runs headless (qgis_process, a script that starts Processing), so
everything is added in initProcessing(); unload() removes both.
"""

from qgis.core import QgsApplication


class QuorvelPlugin:
    def __init__(self, iface):
        self.iface = iface
        self.provider = None
        self.functions_registered = False

    def initProcessing(self):  # noqa: N802 (QGIS's name)
        if self.provider is None:
            from .provider import QuorvelProvider
            self.provider = QuorvelProvider()
            QgsApplication.processingRegistry().addProvider(self.provider)
        if not self.functions_registered:
            from . import functions
            functions.register()
            self.functions_registered = True

    def initGui(self):  # noqa: N802 (QGIS's name)
        self.initProcessing()

    def unload(self):
        if self.provider is not None:
            QgsApplication.processingRegistry().removeProvider(self.provider)
            self.provider = None
        if self.functions_registered:
            from . import functions
            functions.unregister()
            self.functions_registered = False
