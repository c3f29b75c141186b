"""The "Quorvel" Processing provider: its id, quorvel, prefixes every
algorithm's id in processing.run ("quorvel:landdescriptionstofeatures")."""

import os

from qgis.core import QgsProcessingProvider
from qgis.PyQt.QtGui import QIcon

from .algorithms.grid_layer import GridLayer
from .algorithms.of_features import LandDescriptionsOfFeatures
from .algorithms.to_features import LandDescriptionsToFeatures

ICON = os.path.join(os.path.dirname(__file__), "icon.svg")


class QuorvelProvider(QgsProcessingProvider):
    def loadAlgorithms(self):  # noqa: N802 (QGIS's name)
        for algorithm in (LandDescriptionsToFeatures(), LandDescriptionsOfFeatures(), GridLayer()):
            self.addAlgorithm(algorithm)

    def id(self):
        return "quorvel"

    def name(self):
        return "Quorvel"

    def longName(self):  # noqa: N802 (QGIS's name)
        return "Quorvel: Canadian land descriptions"

    def icon(self):
        return QIcon(ICON)

    def svgIconPath(self):  # noqa: N802 (QGIS's name)
        return ICON
