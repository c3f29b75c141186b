"""Land descriptions of features: the township, NTS or Frontier cell of every
point of a layer, its reference point and offsets, as new fields."""

from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsCsException,
                       QgsFeature, QgsFeatureSink, QgsFields, QgsProcessing,
                       QgsProcessingException, QgsProcessingParameterEnum,
                       QgsProcessingParameterFeatureSink, QgsProcessingParameterFeatureSource,
                       QgsProcessingParameterFile,
                       QgsWkbTypes)

from .. import ostrel_module as om
from .common import QuorvelAlgorithm, attribute_of, result_fields


class LandDescriptionsOfFeatures(QuorvelAlgorithm):
    INPUT = "INPUT"
    SYSTEM = "SYSTEM"
    DATUM = "DATUM"
    POINT = "POINT"
    AREA = "AREA"
    SURVEY = "SURVEY"
    OUTPUT = "OUTPUT"

    def name(self):
        return "landdescriptionsoffeatures"

    def displayName(self):  # noqa: N802 (QGIS's name)
        return self.tr("Land descriptions of features")

    def shortHelpString(self):  # noqa: N802 (QGIS's name)
        return self.tr(
            "Adds to every point of a layer, in any CRS, its township (DLS), BC/NTS or "
            "Frontier cell, the cell's reference point (the centre unless another is "
            "chosen) and the north and east offsets in metres of the point from it.\n\n"
            "Output (With land descriptions): the input's features, in order, with their "
            "fields and geometry, in the input's CRS, and the fields dls (or nts, "
            "frontier), ref_point, north_m, east_m, note and error (NULL where the point was "
            "placed) added. A feature without a point keeps its place with the reason in "
            "'error'.\n\n"
            "CRS: the points are transformed by QGIS from the layer's CRS to the datum's "
            "geographic CRS (EPSG:4269 for NAD83, EPSG:4267 for NAD27) before they are "
            "placed; a layer without a CRS is refused.\n\n"
            "Cell: lsd, quarter, section or section-road (a section with its road "
            "allowances) for dls; quarter or unit for nts; unit or section for frontier. "
            "Choices may be given by name or by number (SYSTEM 'nts' or 1).\n\n"
            "Given a surveyed layer (imported with 'ostrel survey import'; datum NAD83), a "
            "point in one of its cells gets that surveyed cell, and a 'method' field says "
            "'survey' or 'grid'.")

    def initAlgorithm(self, config=None):  # noqa: N802 (QGIS's name)
        self.addParameter(QgsProcessingParameterFeatureSource(
            self.INPUT, self.tr("Point layer"), [QgsProcessing.TypeVectorPoint]))
        self.addParameter(QgsProcessingParameterEnum(
            self.SYSTEM, self.tr("Survey system"), options=om.SURVEY_SYSTEMS,
            defaultValue="dls", usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.DATUM, self.tr("Datum"), options=om.DATUMS, defaultValue="NAD83",
            usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterFile(
            self.SURVEY, self.tr("Surveyed layer to answer township cells from (made by "
                                 "'ostrel survey import'; on NAD83)"),
            extension="gpkg", optional=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.POINT, self.tr("Reference point"), options=om.POINTS, optional=True,
            usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.AREA, self.tr("Cell (section-road: a section with its road allowances)"),
            options=om.AREAS, optional=True, usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterFeatureSink(
            self.OUTPUT, self.tr("With land descriptions (in the input's CRS)")))

    def refused_choice(self, name, value):
        if name == self.AREA:
            return om.area_refusal(value)
        return None

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802 (QGIS's name)
        ostrel = self.module()
        source = self.parameterAsSource(parameters, self.INPUT, context)
        if source is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, self.INPUT))
        system = self.choice(parameters, self.SYSTEM, context)
        datum = self.choice(parameters, self.DATUM, context)
        options = {"datum": datum}
        survey = self.parameterAsFile(parameters, self.SURVEY, context)
        if survey:
            options["survey"] = survey
        for key, name in ((self.POINT, "point"), (self.AREA, "area")):
            text = self.choice(parameters, key, context)
            if text:
                options[name] = text

        geographic = QgsCoordinateReferenceSystem(om.epsg(datum))
        if not source.sourceCrs().isValid():
            raise QgsProcessingException(self.tr(
                "The layer has no CRS: set it (Layer Properties, Source) so that its points "
                f"can be transformed to {geographic.authid()}"))
        transform = QgsCoordinateTransform(source.sourceCrs(), geographic,
                                           context.transformContext())
        if not transform.isValid():
            raise QgsProcessingException(self.tr(
                f"No transformation from {source.sourceCrs().authid()} to "
                f"{geographic.authid()}"))

        def convert(latitudes, longitudes):
            try:
                return ostrel.convert((latitudes, longitudes), "latlon", system, **options)
            except (ValueError, TypeError) as e:
                raise QgsProcessingException(str(e)) from e

        empty = convert([], [])
        fields = QgsFields(source.fields())
        added, columns = result_fields(empty, source.fields().names())
        for field in added:
            fields.append(field)
        sink, dest_id = self.parameterAsSink(parameters, self.OUTPUT, context, fields,
                                             source.wkbType(), source.sourceCrs())
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, self.OUTPUT))

        def place(feature):
            """The point of a feature in the datum's degrees, or why there is none."""
            geometry = feature.geometry()
            if geometry.isNull() or geometry.isEmpty():
                return None, "no point"
            if QgsWkbTypes.isMultiType(geometry.wkbType()):
                points = geometry.asMultiPoint()
                if len(points) != 1:
                    return None, f"a multipoint of {len(points)} points, not one point"
                point = points[0]
            else:
                point = geometry.asPoint()
            try:
                point = transform.transform(point)
            except QgsCsException as e:
                return None, f"cannot be transformed to {geographic.authid()}: {e}"
            return (point.y(), point.x()), None

        def convert_batch(batch):
            places = [place(f) for f in batch]
            nan = float("nan")
            frame = convert([p[0][0] if p[0] else nan for p in places],
                            [p[0][1] if p[0] else nan for p in places])
            results = [frame[c].tolist() for c in columns]
            failed = 0
            for row, feature in enumerate(batch):
                attributes = [attribute_of(r[row]) for r in results]
                if places[row][1]:
                    attributes[columns.index("error")] = places[row][1]
                if attributes[columns.index("error")] is not None:
                    failed += 1
                out = QgsFeature(fields)
                out.setGeometry(feature.geometry())
                out.setAttributes(list(feature.attributes()) + attributes)
                sink.addFeature(out, QgsFeatureSink.FastInsert)
            return failed

        self.in_batches(source, feedback, convert_batch, "points placed",
                        "The layer has no features.")
        return {self.OUTPUT: dest_id}
