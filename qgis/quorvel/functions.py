"""Expression functions in the "Quorvel" group of the expression dialog:
land_point, land_polygon and land_description.

Geometries are in the NAD83 geographic CRS (EPSG:4269), longitude and
latitude in degrees, as the Processing algorithms write them."""

from qgis.core import (QgsCoordinateReferenceSystem, QgsCoordinateTransform, QgsExpression,
                       QgsGeometry, QgsProject, QgsWkbTypes, qgsfunction)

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
    """The CRS of the layer an expression is evaluated on, if it has one."""
    if context is None or not context.hasVariable("layer_crs"):
        return None
    crs = QgsCoordinateReferenceSystem(str(context.variable("layer_crs")))
    return crs if crs.isValid() else None


@qgsfunction(args="auto", group="Quorvel", register=False, usesgeometry=True,
             referenced_columns=[])
def land_description(geometry, system, feature, parent, context):
    """Returns the survey cell that holds a point: its township LSD (dls),
    BC/NTS quarter unit (nts) or Frontier unit (frontier).
    <h4>Syntax</h4>
    <p><b>land_description</b>(<i>geometry</i>, <i>system</i>)</p>
    <h4>Arguments</h4>
    <p><i>geometry</i>: a point, in the CRS of the layer (transformed to
    NAD83), or in NAD83 longitude and latitude where there is no layer</p>
    <p><i>system</i>: 'dls', 'nts' or 'frontier'</p>
    <h4>Examples</h4>
    <p><b>land_description($geometry, 'dls')</b> &rarr; the LSD of each feature</p>
    <p><b>land_description(make_point(-114.583525, 51.902534), 'dls')</b>
    &rarr; '06-12-034-05W5'</p>
    """
    if geometry is None or geometry.isNull() or geometry.isEmpty():
        raise ValueError("no point (NULL geometry)")
    if QgsWkbTypes.geometryType(geometry.wkbType()) != QgsWkbTypes.PointGeometry:
        raise ValueError("land_description needs a point, not a "
                         + QgsWkbTypes.displayString(geometry.wkbType()))
    system = str(system).lower() if system is not None else ""
    if system not in om.SURVEY_SYSTEMS:
        raise ValueError(f"system is dls, nts or frontier, not '{system}'")
    if QgsWkbTypes.isMultiType(geometry.wkbType()):
        points = geometry.asMultiPoint()
        if len(points) != 1:
            raise ValueError(f"a multipoint of {len(points)} points, not one point")
        point = points[0]
    else:
        point = geometry.asPoint()
    crs = _layer_crs(context)
    if crs is not None and crs != NAD83:
        transform = QgsCoordinateTransform(crs, NAD83, QgsProject.instance().transformContext())
        if not transform.isValid():
            raise ValueError(f"no transformation from {crs.authid() or crs.description()} "
                             "to EPSG:4269")
        point = transform.transform(point)
    result = om.load().convert(([point.y()], [point.x()]), "latlon", system)
    if result["error"][0] is not None:
        raise ValueError(result["error"][0])
    return result[system][0]


FUNCTIONS = [land_point, land_polygon, land_description]


def register():
    for function in FUNCTIONS:
        if QgsExpression.isFunctionName(function.name()):
            QgsExpression.unregisterFunction(function.name())
        QgsExpression.registerFunction(function)


def unregister():
    for function in FUNCTIONS:
        QgsExpression.unregisterFunction(function.name())
