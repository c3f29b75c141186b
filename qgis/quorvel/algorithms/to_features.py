"""Land descriptions to features: a table's descriptions or coordinates,
converted, as points or as the outlines of their survey cells."""

from qgis.core import (QgsCoordinateReferenceSystem, QgsFeature, QgsFeatureSink, QgsFields,
                       QgsGeometry, QgsProcessing, QgsProcessingException,
                       QgsProcessingParameterDefinition, QgsProcessingParameterEnum,
                       QgsProcessingParameterFeatureSink, QgsProcessingParameterFeatureSource,
                       QgsProcessingParameterFile,
                       QgsProcessingParameterField, QgsProcessingParameterNumber,
                       QgsProcessingParameterString, QgsWkbTypes)

from .. import ostrel_module as om
from .common import QuorvelAlgorithm, attribute_of, result_fields, text_of

# Features converted at a time: the progress bar and Cancel follow each batch.

PROJECTION_OPTIONS = ["lat_0", "lon_0", "lat_1", "lat_2", "k", "x_0", "y_0", "alpha"]


class LandDescriptionsToFeatures(QuorvelAlgorithm):
    INPUT = "INPUT"
    FIELD = "FIELD"
    MORE_FIELDS = ["FIELD2", "FIELD3", "FIELD4"]
    SOURCE = "SOURCE"
    DESTINATION = "DESTINATION"
    GEOMETRY = "GEOMETRY"
    DATUM = "DATUM"
    SHIFT_TO = "SHIFT_TO"
    POINT = "POINT"
    AREA = "AREA"
    ZONE = "ZONE"
    PRECISION = "PRECISION"
    SURVEY = "SURVEY"
    OUTPUT = "OUTPUT"

    def name(self):
        return "landdescriptionstofeatures"

    def displayName(self):  # noqa: N802 (QGIS's name)
        return self.tr("Land descriptions to features")

    def shortHelpString(self):  # noqa: N802 (QGIS's name)
        return self.tr(
            "Converts the land descriptions of a table or layer (well locations such as "
            "100/06-12-034-05W5/00, LSDs, sections and quarters such as NE-11-033-29W1, "
            "BC/NTS and Frontier cells) or its coordinates (latitude and longitude, UTM, "
            "military grid, projections: two or three fields) into features.\n\n"
            "Output (Converted): one feature per input row, in order. Every input field is "
            "kept and the results of the conversion to the destination system are added "
            "(latitude and longitude; utm_zone, easting, northing; dls, ref_point, north_m, "
            "east_m; ...), with 'note' (what the grid says about the place: road allowance, "
            "cut by a meridian, ...) and 'error' (NULL where the row was converted). A row "
            "that cannot be converted keeps its place, without geometry, its reason in "
            "'error'.\n\n"
            "Geometry: Point, the converted place; Polygon, the outline of the survey cell "
            "(the source cell from a township, NTS or Frontier description, else the "
            "destination cell at the chosen cell: lsd, quarter, section, section-road for a "
            "section with its road allowances, unit).\n\n"
            "CRS: the geographic CRS of the datum the shapes lie on, EPSG:4269 (NAD83) or "
            "EPSG:4267 (NAD27). Without a shift that is the datum's. Shifted to another "
            "datum, a point lies on the datum shifted to, and a cell's outline on the datum "
            "of the side the cell comes from (the source's for a township, NTS or Frontier "
            "source): polygons from 'auto' across a shift are refused, as they would lie on "
            "both.\n\n"
            "Choices may be given by name or by number (SOURCE 'dls' or 1).\n\n"
            "Township positions are laid out from the survey rules, not from surveyed "
            "monuments: typically 100 to 300 m from surveyed positions. Given a surveyed "
            "layer (a province's surveyed grid imported with 'ostrel survey import'), township "
            "cells are answered from it where it holds them, and a 'method' field says "
            "'survey' or 'grid' for every feature.")

    def initAlgorithm(self, config=None):  # noqa: N802 (QGIS's name)
        self.addParameter(QgsProcessingParameterFeatureSource(
            self.INPUT, self.tr("Input table or layer"), [QgsProcessing.TypeVector]))
        self.addParameter(QgsProcessingParameterField(
            self.FIELD, self.tr("Field with the descriptions (or the first coordinate)"),
            parentLayerParameterName=self.INPUT))
        for i, name in enumerate(self.MORE_FIELDS, start=2):
            self.addParameter(QgsProcessingParameterField(
                name, self.tr(f"Coordinate field {i} (latitude and longitude, UTM, ...)"),
                parentLayerParameterName=self.INPUT, optional=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.SOURCE, self.tr("Source system ('auto' reads each value's notation)"),
            options=om.SOURCES, defaultValue="dls", usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.DESTINATION, self.tr("Result fields in"), options=om.DESTINATIONS,
            defaultValue="latlon", usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.GEOMETRY, self.tr("Geometry"), options=["point", "polygon"],
            defaultValue="point", usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.DATUM, self.tr("Datum"), options=om.DATUMS, defaultValue="NAD83",
            usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.SHIFT_TO, self.tr("Shift the result to datum (NTv1 grid; empty: no shift)"),
            options=om.DATUMS, optional=True, usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterFile(
            self.SURVEY, self.tr("Surveyed layer to answer township cells from (made by "
                                 "'ostrel survey import'; on NAD83)"),
            extension="gpkg", optional=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.POINT, self.tr("Reference point of a township, NTS or Frontier result"),
            options=om.POINTS, optional=True, usesStaticStrings=True))
        self.addParameter(QgsProcessingParameterEnum(
            self.AREA, self.tr("Cell of a township, NTS or Frontier result (section-road: a "
                               "section with its road allowances)"),
            options=om.AREAS, optional=True, usesStaticStrings=True))
        advanced = [
            QgsProcessingParameterString(self.ZONE, self.tr("UTM or military zone wanted"),
                                         optional=True),
            QgsProcessingParameterNumber(self.PRECISION,
                                         self.tr("Military grid digits per half"),
                                         minValue=0, maxValue=5, optional=True),
        ]
        for option in PROJECTION_OPTIONS:
            advanced.append(QgsProcessingParameterNumber(
                option.upper(), self.tr(f"Projection parameter {option}"),
                QgsProcessingParameterNumber.Double, optional=True))
        for parameter in advanced:
            parameter.setFlags(parameter.flags()
                               | QgsProcessingParameterDefinition.FlagAdvanced)
            self.addParameter(parameter)
        self.addParameter(QgsProcessingParameterFeatureSink(
            self.OUTPUT, self.tr("Converted (EPSG:4269 or EPSG:4267, the datum's)")))

    def refused_choice(self, name, value):
        if name == self.AREA:
            return om.area_refusal(value)
        return None

    def options(self, parameters, context):
        """The keyword arguments of ostrel.convert other than the systems."""
        options = {"datum": self.choice(parameters, self.DATUM, context)}
        shift_to = self.choice(parameters, self.SHIFT_TO, context)
        if shift_to and shift_to != options["datum"]:
            # The source read on its datum, the result written on the other.
            options = {"from_datum": options["datum"], "to_datum": shift_to}
        survey = self.parameterAsFile(parameters, self.SURVEY, context)
        if survey:
            options["survey"] = survey
        for key, name in ((self.POINT, "point"), (self.AREA, "area")):
            text = self.choice(parameters, key, context)
            if text:
                options[name] = text
        zone = self.parameterAsString(parameters, self.ZONE, context)
        if zone:
            options["zone"] = zone
        for name in ["precision"] + PROJECTION_OPTIONS:
            if parameters.get(name.upper()) is not None:
                options[name] = self.parameterAsDouble(parameters, name.upper(), context)
        if "precision" in options:
            options["precision"] = int(options["precision"])
        return options

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802 (QGIS's name)
        ostrel = self.module()
        source = self.parameterAsSource(parameters, self.INPUT, context)
        if source is None:
            raise QgsProcessingException(self.invalidSourceError(parameters, self.INPUT))
        names = [self.parameterAsString(parameters, self.FIELD, context)]
        names += [n for n in (self.parameterAsString(parameters, key, context)
                              for key in self.MORE_FIELDS) if n]
        indices = []
        for name in names:
            index = source.fields().lookupField(name)
            if index < 0:
                raise QgsProcessingException(self.tr(
                    f"The input has no field named '{name}'; its fields: "
                    + ", ".join(source.fields().names())))
            indices.append(index)

        from_ = self.choice(parameters, self.SOURCE, context)
        to = self.choice(parameters, self.DESTINATION, context)
        geometry = self.choice(parameters, self.GEOMETRY, context)
        options = self.options(parameters, context)

        def convert(columns):
            try:
                return ostrel.convert(tuple(columns) if len(columns) > 1 else columns[0],
                                      from_, to, geometry=geometry, **options)
            except (ValueError, TypeError) as e:
                raise QgsProcessingException(str(e)) from e

        # The result fields are known from a conversion of nothing.
        empty = convert([[] for _ in indices])
        fields = QgsFields(source.fields())
        added, columns = result_fields(empty, source.fields().names())
        for field in added:
            fields.append(field)
        wkb = QgsWkbTypes.Point if geometry == "point" else QgsWkbTypes.Polygon
        datum = options.get("datum")
        if datum is None:
            # Shifted: a point lies on the result's datum; a cell's outline on
            # the datum of the side the cell comes from (the source's, for a
            # survey grid source).
            if geometry == "polygon" and from_ == "auto":
                raise QgsProcessingException(self.tr(
                    "Shifted polygons need the source system named (not auto): the outline "
                    "lies on the datum of the side its cell comes from"))
            survey_source = from_ in ("dls", "nts", "frontier")
            datum = options["from_datum"] if geometry == "polygon" and survey_source \
                else options["to_datum"]
        crs = QgsCoordinateReferenceSystem(om.epsg(datum))
        sink, dest_id = self.parameterAsSink(parameters, self.OUTPUT, context, fields, wkb, crs)
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, self.OUTPUT))

        def convert_batch(batch):
            values = [[text_of(f.attributes()[i]) for f in batch] for i in indices]
            frame = convert(values)
            shapes = frame["geometry"].tolist()
            results = [frame[c].tolist() for c in columns]
            errors = frame["error"].tolist()
            failed = 0
            for row, feature in enumerate(batch):
                out = QgsFeature(fields)
                out.setAttributes(list(feature.attributes())
                                  + [attribute_of(r[row]) for r in results])
                if shapes[row]:
                    out.setGeometry(QgsGeometry.fromWkt(shapes[row]))
                if errors[row] is not None:
                    failed += 1
                sink.addFeature(out, QgsFeatureSink.FastInsert)
            return failed

        self.in_batches(source, feedback, convert_batch, "features converted",
                        "The input has no features.")
        return {self.OUTPUT: dest_id}
