"""The ostrel Python module, which does every conversion.

The python3-ostrel package installs it where Debian's python3 (and so QGIS)
finds it; a plugin installed from a zip needs it installed the same way.
"""

PACKAGE = "python3-ostrel"
MISSING = (f"the ostrel Python module is not installed: install the {PACKAGE} package "
           "(built by 'make package'), or put the module's directory (build/default/python "
           "of a build tree) on PYTHONPATH")

SOURCES = ["auto", "dls", "nts", "frontier", "latlon", "utm", "tm", "lambert", "polyconic",
           "mgrs"]
DESTINATIONS = SOURCES[1:]
SURVEY_SYSTEMS = ["dls", "nts", "frontier"]
DATUMS = ["NAD83", "NAD27"]
POINTS = ["CC", "NW", "NC", "NE", "WC", "EC", "SW", "SC", "SE", "nearest"]
# The cell of a conversion's result: a section-road is a section with the
# road allowances along its south and west sides.
AREAS = ["lsd", "quarter", "section", "section-road", "unit"]
# The cells of a grid layer: a road is the road allowance strips alone.
GRID_AREAS = ["lsd", "quarter", "section", "road", "section-road", "township", "unit", "block",
              "sheet"]


def load():
    """The module, or ImportError with what to install."""
    try:
        import ostrel
    except ImportError as e:
        raise ImportError(f"{MISSING} ({e})") from e
    return ostrel


def epsg(datum):
    """The geographic CRS of a datum, the CRS of every shape the module writes."""
    return "EPSG:4267" if str(datum).upper() == "NAD27" else "EPSG:4269"


_auto = None


def accepts_auto():
    """Whether the module reads the source system "auto" (it guesses the
    notation of every value)."""
    global _auto
    if _auto is None:
        try:
            load().convert(["06-12-034-05W5"], "auto", "latlon")
            _auto = True
        except (ValueError, ImportError):
            _auto = False
    return _auto


def area_refusal(area):
    """The module's reason a conversion refuses an area ("road", the road
    allowance alone, names section-road), or None where it has none."""
    try:
        load().convert([], "dls", "dls", area=str(area))
    except ValueError as e:
        return str(e)
    except ImportError:
        return None
    return None
