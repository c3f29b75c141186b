"""Township grid layer: every cell of a township, NTS or Frontier area as a
labelled polygon, as `ostrel grid` writes it."""

from qgis.core import (QgsCoordinateReferenceSystem, QgsFeature, QgsFeatureSink, QgsField,
                       QgsFields, QgsGeometry, QgsProcessingException,
                       QgsProcessingParameterEnum, QgsProcessingParameterExtent,
                       QgsProcessingParameterFeatureSink, QgsProcessingParameterString,
                       QgsWkbTypes)
from qgis.PyQt.QtCore import QVariant

from .. import ostrel_module as om
from .common import QuorvelAlgorithm

import math

# Past about a whole meridian of LSDs a layer is more than a map can show:
# an extent that would hold more cells is refused before they are laid out.
MAX_CELLS = 2_500_000

# The smallest cell of each area, in square kilometres, to estimate how many
# cells an extent holds (the grid's cells are never smaller than these).
CELL_KM2 = {
    ("dls", "lsd"): 0.16, ("dls", "quarter"): 0.64, ("dls", "section"): 2.5,
    ("dls", "road"): 2.5, ("dls", "section-road"): 2.5, ("dls", "township"): 90.0,
    ("nts", "quarter"): 0.15, ("nts", "unit"): 0.6, ("nts", "block"): 60.0,
    ("nts", "sheet"): 700.0,
    ("frontier", "unit"): 0.15, ("frontier", "section"): 2.4,
}
DEFAULT_AREA = {"dls": "lsd", "nts": "unit", "frontier": "section"}


def estimated_cells(system, area, south, west, north, east):
    """At most about how many cells of an area reach into a box of degrees."""
    km2 = CELL_KM2.get((system, area or DEFAULT_AREA.get(system)))
    if km2 is None:
        return 0  # an unknown area: the module names the ones it knows
    # Area of the box on a sphere of the Earth's mean radius.
    band = abs(math.sin(math.radians(north)) - math.sin(math.radians(south)))
    box = 6371.0 ** 2 * math.radians(abs(east - west)) * band
    return int(box / km2)


class GridLayer(QuorvelAlgorithm):
    SYSTEM = "SYSTEM"
    AREA = "AREA"
    WITHIN = "WITHIN"
    EXTENT = "EXTENT"
    DATUM = "DATUM"
    OUTPUT = "OUTPUT"

    def name(self):
        return "townshipgridlayer"

    def displayName(self):  # noqa: N802 (QGIS's name)
        return self.tr("Township grid layer")

    def shortHelpString(self):  # noqa: N802 (QGIS's name)
        return self.tr(
            "Every cell of a survey grid in an area, as a labelled polygon: township (DLS) "
            "LSDs, quarters, sections, road allowances (road: the strips alone), sections "
            "with their road allowances (section-road) or townships; BC/NTS quarter units, "
            "units, blocks or sheets; Frontier units or sections.\n\n"
            "The area is named (a township 050-09W5, a block of townships "
            "046-09W5..050-12W5, an NTS sheet 094-B-16 or 094B) or is an extent (the map "
            "canvas, a layer's extent, or drawn; in any CRS): the cells reaching into it.\n\n"
            "Output (Grid): a polygon layer in the datum's geographic CRS, EPSG:4269 (NAD83) "
            "or EPSG:4267 (NAD27), with the fields label, the parts of the cell (dls: "
            "meridian, range, township, section, quarter, lsd; nts: sheet, block, unit, "
            "quarter; frontier: grid_area, section, unit) and note, as 'ostrel grid' writes "
            "them. Neighbouring cells share their edges; road allowances are the gaps "
            "between sections.\n\n"
            "Choices may be given by name or by number (SYSTEM 'nts' or 1).")

    def initAlgorithm(self, config=None):  # noqa: N802 (QGIS's name)
        self.addParameter(QgsProcessingParameterEnum(
            self.SYSTEM, self.tr("Survey system"), options=om.SURVEY_SYSTEMS,
            defaultValue="dls", usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.AREA, self.tr("Cells (dls: lsd, quarter, section, road, section-road, "
                               "township; nts: quarter, unit, block, sheet; frontier: unit, "
                               "section)"),
            options=om.GRID_AREAS, optional=True, usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterString(
            self.WITHIN, self.tr("Named area (050-09W5, 046-09W5..050-12W5, 094-B-16)"),
            optional=True))
        self.addParameter(QgsProcessingParameterExtent(
            self.EXTENT, self.tr("Or the cells reaching into an extent"), optional=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.DATUM, self.tr("Datum"), options=om.DATUMS, defaultValue="NAD83",
            usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterFeatureSink(
            self.OUTPUT, self.tr("Grid (EPSG:4269 or EPSG:4267, the datum's)")))

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802 (QGIS's name)
        ostrel = self.module()
        system = self.choice(parameters, self.SYSTEM, context)
        area = self.choice(parameters, self.AREA, context) or None
        within = self.parameterAsString(parameters, self.WITHIN, context).strip()
        datum = self.choice(parameters, self.DATUM, context)
        crs = QgsCoordinateReferenceSystem(om.epsg(datum))
        has_extent = parameters.get(self.EXTENT) not in (None, "")
        if bool(within) == has_extent:
            raise QgsProcessingException(self.tr(
                "Give either a named area or an extent (one of them, not both)"))
        bbox = None
        if has_extent:
            extent = self.parameterAsExtent(parameters, self.EXTENT, context, crs)
            if extent.isNull() or extent.isEmpty():
                raise QgsProcessingException(self.tr("The extent is empty"))
            bbox = (extent.yMinimum(), extent.xMinimum(), extent.yMaximum(), extent.xMaximum())
            cells = estimated_cells(system, area, *bbox)
            if cells > MAX_CELLS:
                raise QgsProcessingException(self.tr(
                    f"The extent holds about {cells} cells, more than {MAX_CELLS}: choose a "
                    "smaller extent or larger cells"))
        try:
            frame = ostrel.grid(system, area, within=within or None, bbox=bbox, datum=datum)
        except (ValueError, TypeError) as e:
            raise QgsProcessingException(str(e)) from e

        fields = QgsFields()
        names = [c for c in frame.columns if c != "geometry"]
        for name in names:
            fields.append(QgsField(name, QVariant.String))
        sink, dest_id = self.parameterAsSink(parameters, self.OUTPUT, context, fields,
                                             QgsWkbTypes.Polygon, crs)
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, self.OUTPUT))
        # Every field a text, as the tool writes it: a part that is a whole
        # number (an integer column of the module, NA where a cell has none)
        # back to its digits.
        columns = [frame[n].astype("string").fillna("").tolist() for n in names]
        shapes = frame["geometry"].tolist()
        total = len(shapes)
        for row, shape in enumerate(shapes):
            if feedback.isCanceled():
                break
            feature = QgsFeature(fields)
            feature.setAttributes([c[row] for c in columns])
            feature.setGeometry(QgsGeometry.fromWkt(shape))
            sink.addFeature(feature, QgsFeatureSink.FastInsert)
            if row % 1000 == 0:
                feedback.setProgress(100.0 * row / total)
        feedback.pushInfo(self.tr(f"{total} cells"))
        return {self.OUTPUT: dest_id}
