"""Expression functions in the "Quorvel" group of the expression dialog:
land_point, land_polygon and land_description.

land_point and land_polygon give geometries in the NAD83 geographic CRS
(EPSG:4269), longitude and latitude in degrees, as the Processing
algorithms write them. land_description reads its point in the CRS its
third argument names, else in the layer's CRS, else in EPSG:4269."""

from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsCsException,
                       QgsExpression, QgsExpressionFunction, QgsGeometry, QgsProject,
                       QgsWkbTypes, qgsfunction)

from . import ostrel_module as om

NAD83 = QgsCoordinateReferenceSystem("EPSG:4269")
# Tried in turn on a description when the module cannot guess its notation.
FALLBACK = ["dls", "nts", "frontier"]


def _convert_description(text, geometry):
    """One description (any survey notation) as a WKT point or polygon."""
    if text is None:
        raise ValueError("no description (NULL)")
    ostrel = om.load()
    text = str(text)
    # Each value's own system where the module detects it; where it cannot,
    # the survey grids one by one, so that the error says what is wrong with
    # the description (an LSD of 17) rather than that no system read it.
    systems = (["auto"] if om.accepts_auto() else []) + FALLBACK
    first_error = None
    for system in systems:
        result = ostrel.convert([text], system, "latlon", geometry=geometry)
        error = result["error"][0]
        if error is None:
            return result["geometry"][0]
        if system != "auto":
            first_error = first_error or error
    raise ValueError(first_error)


@qgsfunction(args="auto", group="Quorvel", register=False, usesgeometry=False,
             referenced_columns=[])
def land_point(description, feature, parent):
    """Returns the point of a land description: the centre of a township
    LSD, quarter or section, of a BC/NTS or Frontier cell, or a well's
    location, in NAD83 longitude and latitude (EPSG:4269).
    <h4>Syntax</h4>
    <p><b>land_point</b>(<i>description</i>)</p>
    <h4>Arguments</h4>
    <p><i>description</i>: a well location (100/06-12-034-05W5/00), an LSD
    (06-12-034-05W5), a quarter (NE-11-033-29W1), a section (12-034-05W5),
    a BC/NTS cell (d-096-H/093-P-09) or a Frontier cell (A-05 60-10-120-15)</p>
    <h4>Example</h4>
    <p><b>geom_to_wkt(land_point('06-12-034-05W5'), 6)</b> &rarr;
    'Point (-114.583525 51.902534)'</p>
    <p>A description that cannot be read is an evaluation error that says why.</p>
    """
    return QgsGeometry.fromWkt(_convert_description(description, "point"))


@qgsfunction(args="auto", group="Quorvel", register=False, usesgeometry=False,
             referenced_columns=[])
def land_polygon(description, feature, parent):
    """Returns the outline of the survey cell a land description names, in
    NAD83 longitude and latitude (EPSG:4269): the LSD, quarter, section,
    BC/NTS or Frontier cell, ending where a meridian or correction line cuts
    it.
    <h4>Syntax</h4>
    <p><b>land_polygon</b>(<i>description</i>)</p>
    <h4>Arguments</h4>
    <p><i>description</i>: a township, BC/NTS or Frontier cell
    (NE-11-033-29W1, 06-12-034-05W5, d-096-H/093-P-09)</p>
    <h4>Example</h4>
    <p><b>round(area(transform(land_polygon('NE-11-033-29W1'), 'EPSG:4269',
    'EPSG:3400')) / 10000)</b> &rarr; the quarter's area in hectares, about 65</p>
    """
    return QgsGeometry.fromWkt(_convert_description(description, "polygon"))


def _layer_crs(context):
    """The CRS of the layer an expression is evaluated on, if it has one: the
    layer's own (any CRS QGIS knows, with an authority id or not), else by
    its authority id."""
    if context is None:
        return None
    if context.hasVariable("_layer_crs"):
        crs = context.variable("_layer_crs")
        if isinstance(crs, QgsCoordinateReferenceSystem) and crs.isValid():
            return crs
    if context.hasVariable("layer_crs") and context.variable("layer_crs"):
        crs = QgsCoordinateReferenceSystem(str(context.variable("layer_crs")))
        if crs.isValid():
            return crs
    return None


def _named_crs(text):
    """The CRS a text names: an authority id (EPSG:3400), a PROJ string, WKT
    or anything else QGIS reads as a CRS."""
    crs = QgsCoordinateReferenceSystem()
    if not crs.createFromUserInput(str(text).strip()) or not crs.isValid():
        raise ValueError(f"not a CRS QGIS knows: '{text}' (give EPSG:4269, a PROJ string or "
                         "WKT)")
    return crs


def _point_of(geometry):
    """The one point of a geometry, or ValueError saying what it is instead."""
    if geometry is None or geometry.isNull() or geometry.isEmpty():
        raise ValueError("no point (NULL geometry)")
    if QgsWkbTypes.geometryType(geometry.wkbType()) != QgsWkbTypes.PointGeometry:
        raise ValueError("land_description needs a point, not a "
                         + QgsWkbTypes.displayString(geometry.wkbType()))
    if QgsWkbTypes.isMultiType(geometry.wkbType()):
        points = geometry.asMultiPoint()
        if len(points) != 1:
            raise ValueError(f"a multipoint of {len(points)} points, not one point")
        return points[0]
    return geometry.asPoint()


def _to_nad83(point, crs):
    """A point in crs as NAD83 longitude and latitude."""
    if crs == NAD83:
        return point
    name = crs.authid() or crs.description() or crs.toProj()
    transform = QgsCoordinateTransform(crs, NAD83, QgsProject.instance().transformContext())
    if not transform.isValid():
        raise ValueError(f"no transformation from {name} to EPSG:4269")
    try:
        return transform.transform(point)
    except QgsCsException as e:
        raise ValueError(f"the point cannot be transformed from {name} to EPSG:4269: {e}") \
            from e


def land_description(geometry, system, crs, context):
    """The cell of a point; crs names the point's CRS ('' the layer's)."""
    point = _point_of(geometry)
    system = str(system).lower() if system is not None else ""
    if system not in om.SURVEY_SYSTEMS:
        raise ValueError(f"system is dls, nts or frontier, not '{system}'")
    given = crs is not None and str(crs).strip() != ""
    source = _named_crs(crs) if given else _layer_crs(context)
    if source is not None:
        point = _to_nad83(point, source)
    result = om.load().convert(([point.y()], [point.x()]), "latlon", system)
    if result["error"][0] is not None:
        raise ValueError(result["error"][0])
    return result[system][0]


LAND_DESCRIPTION_HELP = """<h3>land_description function</h3><br>
Returns the survey cell that holds a point: its township LSD (dls), BC/NTS
quarter unit (nts) or Frontier unit (frontier).
<h4>Syntax</h4>
<p><b>land_description</b>(<i>geometry</i>, <i>system</i>[, <i>crs</i>])</p>
<h4>Arguments</h4>
<p><i>geometry</i>: a point</p>
<p><i>system</i>: 'dls', 'nts' or 'frontier'</p>
<p><i>crs</i>: the CRS of the point, any CRS QGIS knows ('EPSG:4269', 'EPSG:3400',
a PROJ string or WKT). Without it the point is in the CRS of the layer the
expression is evaluated on, or in NAD83 longitude and latitude (EPSG:4269)
where there is no layer. The point is transformed to NAD83 first.</p>
<h4>Examples</h4>
<p><b>land_description($geometry, 'dls')</b> &rarr; the LSD of each feature, from
the layer's CRS</p>
<p><b>land_description(make_point(-114.583525, 51.902534), 'dls', 'EPSG:4269')</b>
&rarr; '06-12-034-05W5' (on a layer of any CRS)</p>
<p><b>land_description(land_point('NE-11-033-29W1'), 'dls', 'EPSG:4269')</b>
&rarr; '16-11-033-29W1': land_point's points are in EPSG:4269</p>
<p>A point that cannot be placed is an evaluation error that says why.</p>
"""


class LandDescription(QgsExpressionFunction):
    """land_description(geometry, system[, crs]): the expression function
    (written out rather than by @qgsfunction, for its optional argument)."""

    def __init__(self):
        parameters = [QgsExpressionFunction.Parameter("geometry"),
                      QgsExpressionFunction.Parameter("system"),
                      QgsExpressionFunction.Parameter("crs", True, "")]
        super().__init__("land_description", parameters, "Quorvel", LAND_DESCRIPTION_HELP)

    def func(self, values, context, parent, node):
        try:
            return land_description(*values, context)
        except Exception as e:  # an evaluation error, as QGIS's own functions give
            parent.setEvalErrorString(str(e))
            return None

    def usesGeometry(self, node):  # noqa: N802 (QGIS's name)
        return True

    def referencedColumns(self, node):  # noqa: N802 (QGIS's name)
        return []


FUNCTIONS = [land_point, land_polygon, LandDescription()]


def register():
    for function in FUNCTIONS:
        if QgsExpression.isFunctionName(function.name()):
            QgsExpression.unregisterFunction(function.name())
        QgsExpression.registerFunction(function)


def unregister():
    for function in FUNCTIONS:
        QgsExpression.unregisterFunction(function.name())
