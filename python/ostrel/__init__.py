"""Canadian land descriptions and map grids, converted.

``convert`` takes locations in the notations people write (well locations,
quarter sections, NTS cells, latitude and longitude, UTM, military grid
references) and converts them to any other system, one value or a whole
column, the same way as ``ostrel convert``::

    >>> import ostrel
    >>> ostrel.convert("NE-11-33-29-W1", from_="dls", to="latlon")
    Result(latitude=51.820639, longitude=-101.454993, note='')

``grid`` gives every cell of a survey grid in an area, as ``ostrel grid``;
``convert_frame`` appends a conversion to a DataFrame (a Dask partition);
``convert_file`` converts a whole file (CSV, a workbook, a GIS layer) into
another, as ``ostrel convert --input --output``;
``routines`` holds every routine of the Ostrel library by its own name,
texts in, a named tuple of texts and the status out, as ``ostrel call``.
"""

from __future__ import annotations

import collections
import inspect
import keyword
import os
import types
from typing import Any, Callable, Iterator, NamedTuple, Optional, Sequence, Union

import numpy as np
import pandas as pd

from . import _ostrel

__all__ = ["convert", "convert_file", "convert_frame", "grid", "FileSummary", "Result",
           "routines", "__version__"]

__version__: str = _ostrel.__version__
"""The version of the library, the same as ``ostrel --version``."""

_MISSING = (pd.NA, pd.NaT)
_COLUMN_TYPES = (list, tuple, np.ndarray, pd.Series, pd.Index)


class Result:
    """The conversion of one value, as ``convert`` returns it for one string.

    Parameters
    ----------
    values : dict
        The results by name (``latitude``, ``dls``, ``easting``, ...), in
        the order of the tool's columns; empty when the value failed.
    note : str or None
        What the grid says about the place ("" when nothing); None when the
        value failed.
    error : str or None
        Why the value could not be converted; None when it was.

    Attributes
    ----------
    ok : bool
        True when the value was converted (``error`` is None).

    Notes
    -----
    The results are attributes (``r.latitude``) and items, by name
    (``r["latitude"]``) or by place (``r[0]``), and a result unpacks as its
    values in order: ``lat, lon = ostrel.convert(text, "dls", "latlon")``.
    On a failed result these raise an error that carries the reason
    (AttributeError, KeyError or ValueError, as Python expects of each).

    Examples
    --------
    >>> r = ostrel.convert("06-12-034-05W5", "dls", "utm")
    >>> zone, easting, northing = r
    >>> r.utm_zone, r["easting"], r[2]
    ('11U', 666240.635, 5752957.384)
    >>> ostrel.convert("17-12-034-05W5", "dls", "latlon").latitude
    AttributeError: no latitude: the value was not converted: not a township location: ...
    """

    __slots__ = ("values", "note", "error")

    def __init__(self, values: dict[str, Any], note: Optional[str], error: Optional[str]):
        self.values = values
        self.note = note
        self.error = error

    @property
    def ok(self) -> bool:
        """True when the value was converted."""
        return self.error is None

    def _not_converted(self) -> str:
        return f"the value was not converted: {self.error}"

    def __getattr__(self, name: str) -> Any:
        # Only called when no slot or method has the name.
        if name.startswith("__"):
            raise AttributeError(name)
        try:
            values = object.__getattribute__(self, "values")
            error = object.__getattribute__(self, "error")
        except AttributeError:  # not yet initialised (copy, pickle)
            raise AttributeError(name) from None
        if name in values:
            return values[name]
        if error is not None:
            raise AttributeError(f"no {name}: the value was not converted: {error}")
        raise AttributeError(f"a Result of this conversion has no {name!r}; its values: "
                             + ", ".join(values))

    def __getitem__(self, key: Union[str, int]) -> Any:
        if not self.ok:
            raise KeyError(f"no {key}: {self._not_converted()}")
        if isinstance(key, (int, np.integer)) and not isinstance(key, bool):
            return list(self.values.values())[key]
        return self.values[key]

    def __iter__(self) -> Iterator[Any]:
        if not self.ok:
            raise ValueError(self._not_converted())
        return iter(list(self.values.values()))

    def __eq__(self, other: object) -> bool:
        return (isinstance(other, Result) and self.values == other.values
                and self.note == other.note and self.error == other.error)

    __hash__ = None  # type: ignore[assignment]

    def __repr__(self) -> str:
        if not self.ok:
            return f"Result(error={self.error!r})"
        fields = [f"{k}={v!r}" for k, v in self.values.items()]
        fields.append(f"note={self.note!r}")
        return "Result(" + ", ".join(fields) + ")"


def _option_text(name: str, value: Any) -> str:
    if isinstance(value, str):
        return value
    if isinstance(value, (int, float, np.integer, np.floating)) and not isinstance(value, bool):
        return repr(float(value)) if isinstance(value, (float, np.floating)) else str(int(value))
    raise TypeError(f"option {name} must be a str or a number, got {type(value).__name__}")


def _column(values: Any) -> Any:
    """One input column as the compiled core reads it: a float64 array or a list."""
    if isinstance(values, (pd.Series, pd.Index)):
        if values.dtype == np.float64:
            return values.to_numpy()
        return values.tolist()
    if isinstance(values, np.ndarray):
        if values.ndim != 1:
            raise ValueError("a column must be one-dimensional")
        if values.dtype == np.float64:
            return np.ascontiguousarray(values)
        return values.tolist()
    if isinstance(values, (list, tuple)):
        return list(values)
    raise TypeError(f"a column must be a list, an array or a Series, got {type(values).__name__}")


def _columns(values: Any) -> tuple[list, Optional[pd.Index]]:
    """The input fields of many values, and the index of the result."""
    if isinstance(values, pd.DataFrame):
        return [_column(values[c]) for c in values.columns], values.index
    if isinstance(values, pd.Series):
        return [_column(values)], values.index
    if isinstance(values, np.ndarray) and values.ndim == 2:
        return [_column(values[:, i]) for i in range(values.shape[1])], None
    # A tuple or list of columns; a tuple inside is not a column, so rows
    # given as tuples are refused rather than read across.
    if isinstance(values, (list, tuple)) and values and all(
            isinstance(v, _COLUMN_TYPES) and not isinstance(v, tuple) for v in values):
        index = next((v.index for v in values if isinstance(v, pd.Series)), None)
        return [_column(v) for v in values], index
    if isinstance(values, (str, bytes, dict)) or not hasattr(values, "__iter__"):
        raise TypeError("values must be a string or a column of strings, got "
                        + type(values).__name__)
    return [_column(values if isinstance(values, _COLUMN_TYPES) else list(values))], None


def convert(values: Any, from_: str, to: str, *, datum: str = "NAD83",
            from_datum: Optional[str] = None, to_datum: Optional[str] = None,
            point: Optional[str] = None, area: Optional[str] = None,
            zone: Optional[str] = None, precision: Optional[int] = None,
            mgrs_lettering: Optional[str] = None,
            dms: bool = False, lat_0: Optional[float] = None,
            lon_0: Optional[float] = None, lat_1: Optional[float] = None,
            lat_2: Optional[float] = None, k: Optional[float] = None,
            x_0: Optional[float] = None, y_0: Optional[float] = None,
            alpha: Optional[float] = None, notation: Optional[str] = None,
            numbers: bool = True,
            threads: int = 0, geometry: Optional[str] = None,
            as_geodataframe: bool = False,
            survey: Optional[Union[str, os.PathLike]] = None) -> Any:
    """Convert locations from one system to another, as ``ostrel convert``.

    Parameters
    ----------
    values : str, list, numpy.ndarray, pandas.Series, pandas.DataFrame or tuple of columns
        One text, or many: a list, a NumPy array or a pandas Series of
        texts. A latitude and longitude, projection or UTM source may also
        be two or three columns: a tuple of columns, a 2-D array or a
        DataFrame. Every form the tool reads is read here: well identifiers
        (``100140503006W400``), keywords and words (``LSD 7 Sec 22 Twp 50
        Rge 9 W5M``), quarters, halves, townships, NTS areas. None, NaN and
        ``pd.NA`` are values that fail with "empty input".
    from_ : str
        The source system: dls, nts, frontier, latlon, utm, tm, lambert,
        polyconic, mgrs or one of the tool's aliases (any case); "auto"
        reads each value's own system (dls, nts, frontier, latlon, utm or
        mgrs) and names it in the note ("from dls").
    to : str
        The destination system, as ``from_`` (not "auto").
    datum : {"NAD83", "NAD27"}, default "NAD83"
        The datum of both sides.
    from_datum, to_datum : {"NAD83", "NAD27"}, optional
        The datum of the source or of the destination alone. When they
        differ every position is shifted between them through the national
        NAD27/NAD83 grid (NTv1, 2 m); the note says "shifted NAD27 -> NAD83
        (NTv1 grid)" and a point outside the grid fails ("outside the
        NAD27/NAD83 shift grid").
    point : str, optional
        The reference point of a dls, nts or frontier result: CC (the
        centre, default), NW, NC, NE, WC, EC, SW, SC, SE, or "nearest"
        (the nearest corner).
    area : str, optional
        The cell of a dls, nts or frontier result: lsd (default for dls),
        quarter, section or section-road (a section with the road
        allowances along its south and west sides) for dls; quarter
        (default) or unit for nts; unit (default) or section for frontier.
        "road", the road allowance strip alone, is no cell a point is
        given in: it is refused with a message naming section-road
        (``grid`` draws the strips).
    zone : str, optional
        The UTM or military zone wanted ("11", "11U"); default the point's.
    precision : int, optional
        Military grid digits per half, 0 to 5 (default 5).
    mgrs_lettering : {"standard", "old"}, optional
        The 100 km row letters of military references: by default the
        standard lettering on NAD83 (as today's maps and GPS receivers print
        them) and the old one on NAD27. A reference that reads only in the
        other lettering is an error that says so.
    dms : bool, default False
        Latitude and longitude written in degrees, minutes and seconds.
    lat_0, lon_0, lat_1, lat_2, k, x_0, y_0, alpha : float, optional
        The parameters of a tm, lambert or polyconic side, as PROJ names
        them.
    notation : {"uwi", "uwi16", "plain"}, optional
        A dls or nts result as a well identifier: ``100/07-22-050-09W5/00``
        or ``100072205009W500``.
    numbers : bool, default True
        Latitudes, longitudes, eastings, northings and offsets as floats;
        False: every result as the text the tool writes.
    threads : int, default 0
        Workers for a column; 0 is one per core.
    geometry : {"point", "polygon"}, optional
        Add a ``geometry`` column of WKT: "point" the converted place;
        "polygon" the outline of the survey cell (the source cell from a
        dls, nts or frontier source, else the destination cell at
        ``area``). A failed row has None. The outline of a source cell lies
        on the source's datum, every other shape on the destination's.
    as_geodataframe : bool, default False
        Return a ``geopandas.GeoDataFrame`` (geometry "point" unless
        ``geometry`` says otherwise) whose CRS is the datum its shapes lie
        on: EPSG:4269 (NAD83) or EPSG:4267 (NAD27). Outlines read with
        ``from_="auto"`` across a datum shift would lie on both and are
        refused (ValueError). Needs geopandas.
    survey : str or os.PathLike, optional
        A surveyed layer (``LAYER.gpkg``, made by ``ostrel survey
        import``) to answer dls from, as ``ostrel convert --survey``: a
        ``method`` column ("survey" or "grid") comes before ``note``. The
        layer is read once and kept while the file stays the same.

    Returns
    -------
    Result, pandas.DataFrame or geopandas.GeoDataFrame
        For one text a ``Result``. For many values a DataFrame with one row
        per value, in order, with the index of the input Series or
        DataFrame: the result columns (as the tool names them), ``note``,
        ``error`` (None where the row was converted) and ``geometry`` when
        asked for. A value that cannot be converted keeps its row, with
        its reason in ``error`` and its results empty (None, or NaN in a
        number column).

    Raises
    ------
    ValueError
        A bad option (the tool's message), such as an unknown system or
        area, or outlines that no one CRS fits.
    TypeError
        Values or options of the wrong type.
    ImportError
        ``as_geodataframe=True`` without geopandas.

    See Also
    --------
    convert_frame : the conversion of a DataFrame's columns appended to it.
    grid : every cell of an area.

    Examples
    --------
    >>> ostrel.convert("NE-11-33-29-W1", from_="dls", to="latlon")
    Result(latitude=51.820639, longitude=-101.454993, note='')
    >>> lat, lon = ostrel.convert("06-12-034-05W5", "dls", "latlon")
    >>> frame = ostrel.convert(pd.Series(["06-12-034-05W5", "17-12-034-05W5"]), "dls", "latlon")
    >>> frame["latitude"].tolist()
    [51.902534, nan]
    >>> frame["error"][1]
    "not a township location: '17-12-034-05W5' (LSD 17 is not 1 to 16)"
    """
    options = {"from": from_, "to": to, "datum": datum}
    if survey is not None:
        options["survey"] = os.fspath(survey)
    given = {"from_datum": from_datum, "to_datum": to_datum, "point": point, "area": area,
             "zone": zone, "precision": precision,
             "mgrs_lettering": mgrs_lettering, "lat_0": lat_0, "lon_0": lon_0,
             "lat_1": lat_1, "lat_2": lat_2, "k": k, "x_0": x_0, "y_0": y_0, "alpha": alpha,
             "notation": notation}
    options.update({n: v for n, v in given.items() if v is not None})
    options = {n: _option_text(n, v) for n, v in options.items()}
    if not isinstance(dms, (bool, np.bool_)):
        raise TypeError(f"dms must be True or False, got {type(dms).__name__}")
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)) or threads < 0:
        raise ValueError("threads must be a whole number, 0 for one per core")

    if geometry not in (None, "point", "polygon"):
        raise ValueError(f'geometry is "point" or "polygon", not {geometry!r}')
    if as_geodataframe and geometry is None:
        geometry = "point"

    single = isinstance(values, str)
    columns, index = _columns([values] if single else values)
    names, results, errors, shapes, shape_datum = _ostrel.convert_columns(
        columns, options, bool(dms), bool(numbers), int(threads), _MISSING, geometry or "",
        bool(as_geodataframe))
    if single and not as_geodataframe:
        if errors[0] is not None:
            return Result({}, None, errors[0])
        row = {n: c[0] for n, c in zip(names, results)}
        if numbers:
            row = {n: float(v) if isinstance(v, np.floating) else v for n, v in row.items()}
        note = row.pop("note")
        if shapes is not None:
            row["geometry"] = shapes[0]
        return Result(row, note, None)
    names = list(names) + ["error"]
    results = list(results) + [errors]
    if shapes is not None:
        names.append("geometry")
        results.append(shapes)
    frame = pd.DataFrame(dict(zip(names, results)), copy=False)
    if index is not None:
        frame.index = index
    if as_geodataframe:
        return _geodataframe(frame, shape_datum)
    return frame


def _epsg(datum: str) -> int:
    """The EPSG code of a datum's geographic CRS; ValueError for another datum."""
    text = str(datum).upper()
    if text not in ("NAD83", "NAD27"):
        raise ValueError(f"datum '{datum}' is neither NAD27 nor NAD83")
    return 4267 if text == "NAD27" else 4269


def _geodataframe(frame: pd.DataFrame, datum: str) -> Any:
    """A frame with a WKT ``geometry`` column as a GeoDataFrame on the datum's CRS."""
    try:
        import geopandas
    except ImportError as e:
        raise ImportError("as_geodataframe=True needs geopandas "
                          "(apt install python3-geopandas)") from e
    crs = f"EPSG:{_epsg(datum)}"
    shapes = geopandas.GeoSeries.from_wkt(frame["geometry"], crs=crs)
    return geopandas.GeoDataFrame(frame.drop(columns="geometry"), geometry=shapes.values,
                                  crs=crs)


# The parts of a grid's cells that are whole numbers: integer columns (an
# empty part, NA).
_INTEGER_PARTS = {"dls": ("range", "township", "section", "lsd"), "nts": ("unit",),
                  "frontier": ("section",)}


def _integers(texts: list) -> pd.arrays.IntegerArray:
    """Texts of whole numbers, "" for none, as a nullable integer array."""
    array = np.array(texts, dtype=str)
    missing = array == ""
    array[missing] = "0"
    return pd.arrays.IntegerArray(array.astype(np.int64), missing)


def _bbox(bbox: Optional[Sequence[float]], bounds: Optional[Sequence[float]]) -> Optional[list]:
    """The box of degrees (south, west, north, east) of bbox or of bounds."""
    if bounds is not None:
        box = [float(v) for v in bounds]
        if len(box) != 4:
            raise ValueError("bounds is (minx, miny, maxx, maxy): west, south, east, north "
                             f"in degrees; got {len(box)} numbers")
        west, south, east, north = box
        return [south, west, north, east]
    if bbox is not None:
        box = [float(v) for v in bbox]
        if len(box) != 4:
            raise ValueError("bbox is (south, west, north, east) in degrees; "
                             f"got {len(box)} numbers")
        return box
    return None


def grid(system: str = "dls", area: Optional[str] = None, *, within: Optional[str] = None,
         bbox: Optional[Sequence[float]] = None, bounds: Optional[Sequence[float]] = None,
         datum: str = "NAD83", as_geodataframe: bool = False) -> Any:
    """Every cell of a survey grid in an area, as ``ostrel grid`` writes it.

    Parameters
    ----------
    system : {"dls", "nts", "frontier"}, default "dls"
        The survey grid.
    area : str, optional
        The cells: for dls lsd (default), quarter, section, road (the road
        allowance strips alone), section-road (a section with the road
        allowances along its south and west sides) or township; for nts
        quarter, unit (default), block or sheet; for frontier unit or
        section (default).
    within : str, optional
        A township ("050-09W5"), a block of townships
        ("046-09W5..050-12W5") or an NTS sheet ("094-B-16", "094B").
    bbox : sequence of 4 floats, optional
        The cells reaching into the box (south, west, north, east) in
        degrees, as ``ostrel grid --bbox``.
    bounds : sequence of 4 floats, optional
        The same box in geopandas' order (minx, miny, maxx, maxy): west,
        south, east, north, as ``GeoDataFrame.total_bounds`` gives it.
    datum : {"NAD83", "NAD27"}, default "NAD83"
        The datum the cells are read on: the CRS of a GeoDataFrame.
    as_geodataframe : bool, default False
        Return a ``geopandas.GeoDataFrame`` on the datum's CRS (EPSG:4269
        or EPSG:4267). Needs geopandas.

    Returns
    -------
    pandas.DataFrame or geopandas.GeoDataFrame
        One row per cell: ``label``, the parts of the cell (dls meridian,
        range, township, section, quarter, lsd; nts sheet, block, unit,
        quarter; frontier grid_area, section, unit), ``note`` and a
        ``geometry`` column of WKT polygons (a GeoSeries in a
        GeoDataFrame). The parts that are whole numbers (range, township,
        section, lsd, unit of nts, section of frontier) are integer
        columns (pandas' nullable ``Int64``, NA where a cell has no such
        part); the others are texts.

    Raises
    ------
    ValueError
        None or more than one of ``within``, ``bbox`` and ``bounds``;
        an unknown system, area or datum; a name that names no area.
    ImportError
        ``as_geodataframe=True`` without geopandas.

    Examples
    --------
    >>> ostrel.grid("dls", "section", within="050-09W5").loc[0, ["label", "section"]]
    label      01-050-09W5
    section              1
    >>> wells = geopandas.read_file("wells.gpkg")
    >>> cells = ostrel.grid("dls", "lsd", bounds=wells.total_bounds, as_geodataframe=True)
    """
    if area is None:
        area = {"dls": "lsd", "nts": "unit", "frontier": "section"}.get(system, "")
    if sum(v is not None for v in (within, bbox, bounds)) != 1:
        raise ValueError("give within or bbox (or bounds, the box in geopandas' order): "
                         "one of them")
    if as_geodataframe:
        _epsg(datum)
    names, columns, shapes = _ostrel.grid(system, area, within or "", _bbox(bbox, bounds))
    integers = _INTEGER_PARTS.get(system, ())
    data = {n: _integers(c) if n in integers else c for n, c in zip(names, columns)}
    data["geometry"] = shapes
    frame = pd.DataFrame(data)
    if as_geodataframe:
        return _geodataframe(frame, datum)
    return frame


def convert_frame(frame: pd.DataFrame, columns: Union[str, Sequence[str]], from_: str,
                  to: str, **options: Any) -> pd.DataFrame:
    """The frame with the conversion of some of its columns appended.

    An added column named as one of the frame's takes ``_2`` (then ``_3``,
    ...): the frame's own column keeps its name.

    Parameters
    ----------
    frame : pandas.DataFrame
        The table; its rows keep their order and index.
    columns : str or sequence of str
        The column of the values, or the two or three columns of a
        coordinate source (latitude and longitude, easting and northing,
        UTM zone, easting and northing).
    from_, to : str
        The source and destination systems, as in ``convert``.
    **options
        Any keyword argument of ``convert`` (``datum``, ``area``,
        ``geometry``, ``as_geodataframe``, ...).

    Returns
    -------
    pandas.DataFrame or geopandas.GeoDataFrame
        ``frame``'s columns followed by those ``convert`` gives (the
        results, ``note``, ``error`` and ``geometry`` when asked for). With
        ``as_geodataframe=True`` a GeoDataFrame whose geometry is the
        conversion's, on its CRS.

    Raises
    ------
    KeyError
        A column the frame does not have.
    ValueError
        As ``convert``; also ``as_geodataframe=True`` on a frame that has a
        column named ``geometry`` already.
    TypeError, ImportError
        As ``convert``.

    See Also
    --------
    convert

    Examples
    --------
    The function for a Dask DataFrame's ``map_partitions``:

    >>> meta = ostrel.convert_frame(ddf._meta, "well", "dls", "latlon")
    >>> ddf.map_partitions(ostrel.convert_frame, "well", "dls", "latlon", meta=meta)
    """
    picked = frame[[columns] if isinstance(columns, str) else list(columns)]
    result = convert(picked, from_, to, **options)
    taken = [str(c) for c in frame.columns]
    if not options.get("as_geodataframe"):
        result.columns = _names_beside(taken, list(result.columns))
        return pd.concat([frame, result], axis=1)
    import geopandas
    if "geometry" in frame.columns:
        raise ValueError("the frame has a column named 'geometry' already: rename or drop it "
                         "(GeoDataFrame.rename_geometry) to append the conversion's geometry")
    plain = pd.DataFrame(result.drop(columns="geometry"))
    plain.columns = _names_beside(taken, list(plain.columns))
    joined = pd.concat([pd.DataFrame(frame), plain], axis=1)
    return geopandas.GeoDataFrame(joined, geometry=result.geometry.values, crs=result.crs)


class FileSummary(NamedTuple):
    """What ``convert_file`` did: the rows converted and failed, and the
    messages the tool would print on standard error (the summary line
    last)."""

    converted: int
    failed: int
    messages: str


_FILE_OPTIONS = ("column", "sheet", "layer", "delimiter", "decimal_comma", "header",
                 "geometry", "output_format", "threads")


def _file_options(options: dict) -> Any:
    """The file options of ``convert_file`` taken out of ``options``."""
    f = _ostrel.FileOptions()
    column = options.pop("column", None)
    if column is not None:
        f.columns = [column] if isinstance(column, str) else [str(c) for c in column]
    sheet, layer = options.pop("sheet", None), options.pop("layer", None)
    if sheet is not None and layer is not None and sheet != layer:
        raise ValueError("give sheet or layer, not both")
    f.layer = str(sheet if sheet is not None else layer or "")
    f.delimiter = str(options.pop("delimiter", None) or "")
    f.geometry = str(options.pop("geometry", None) or "")
    f.output_format = str(options.pop("output_format", None) or "")
    for name in ("decimal_comma", "header"):
        value = options.pop(name, None)
        if value is not None and not isinstance(value, (bool, np.bool_)):
            raise TypeError(f"{name} must be True, False or None, got {type(value).__name__}")
        setattr(f, name, -1 if value is None else int(bool(value)))
    threads = options.pop("threads", 0)
    if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)) or threads < 0:
        raise ValueError("threads must be a whole number, 0 for one per core")
    f.threads = int(threads)
    return f


def convert_file(input: Union[str, os.PathLike], output: Union[str, os.PathLike], from_: str,
                 to: str, **options: Any) -> FileSummary:
    """Convert a whole file into another, as ``ostrel convert --input --output``.

    Every input column is kept and the results, ``note`` and ``error`` are
    appended; a row that cannot be converted keeps its place with its
    reason. The output is written whole under a temporary name and renamed
    when complete, or not at all.

    Parameters
    ----------
    input : str or os.PathLike
        A CSV or TSV table (its separator detected; UTF-8, UTF-16 or
        Windows-1252; gzip-compressed or not), a workbook (.xlsx, .xlsm,
        .xls, .ods) or a GIS file (.gpkg, .shp, .dbf, .fgb, .geojson,
        .json, .kml).
    output : str or os.PathLike
        A CSV or TSV table (.gz: gzip-compressed), a workbook (.xlsx,
        .ods: numbers as numeric cells) or a GIS file (.gpkg, .shp,
        .geojson, .kml).
    from_, to : str
        The systems, as in ``convert``; ``from_="geometry"`` reads each
        point of a GIS layer (in any CRS) as latitude and longitude.
    **options
        The conversion options of ``convert`` (``datum``, ``area``,
        ``notation``, ``dms``, ``survey``, ...) and the file's:
        ``column`` (a name or number, or a list of them), ``sheet`` or
        ``layer``, ``delimiter`` (",", ";", "|" or "tab"),
        ``decimal_comma`` and ``header`` (True, False, or None: detected),
        ``geometry`` ("point" or "polygon", a GIS output's shapes),
        ``output_format`` (GPKG, "ESRI Shapefile", GeoJSON, KML, CSV,
        XLSX, ODS) and ``threads``.

    Returns
    -------
    FileSummary
        The rows converted and failed, and the messages.

    Raises
    ------
    ValueError
        A bad option, or a file that cannot be read or written (the
        tool's message); nothing is written then.

    Examples
    --------
    >>> ostrel.convert_file("wells.xlsx", "wells_ll.xlsx", "dls", "latlon", column="uwi")
    FileSummary(converted=2, failed=1, messages="ostrel: 2 rows converted, 1 failed\\n")
    """
    options = dict(options)
    file_options = _file_options(options)
    dms = options.pop("dms", False)
    if not isinstance(dms, (bool, np.bool_)):
        raise TypeError(f"dms must be True or False, got {type(dms).__name__}")
    conversion = {"from": from_, "to": to, "datum": options.pop("datum", "NAD83")}
    if options.get("survey") is not None:
        conversion["survey"] = os.fspath(options.pop("survey"))
    for name, value in options.items():
        if value is not None:
            conversion[name] = value
    conversion = {n: _option_text(n, v) for n, v in conversion.items()}
    status, converted, failed, messages = _ostrel.convert_file(
        os.fspath(input), os.fspath(output), conversion, bool(dms), file_options)
    if status == 2:
        raise ValueError(messages.strip())
    return FileSummary(converted, failed, messages)


def _names_beside(taken: Sequence[str], added: Sequence[str]) -> list:
    """``added`` with each name an input column already has (in any case)
    given ``_2``, ``_3``, ...: the input keeps its column, as in the tool and
    the QGIS plugin."""
    used = {name.lower() for name in taken}
    out = []
    for name in added:
        candidate, n = name, 1
        while candidate.lower() in used:
            n += 1
            candidate = f"{name}_{n}"
        used.add(candidate.lower())
        out.append(candidate)
    return out


# ---------------------------------------------------------------------------
# The routine table
# ---------------------------------------------------------------------------

def _identifier(name: str) -> str:
    return name + "_" if keyword.iskeyword(name) else name


def _routine_doc(name: str, inputs: list, outputs: list, fields: list) -> str:
    """A routine's docstring, in the form of the module's functions."""
    parameters = "".join(f"{_identifier(i)} : str\n" for i in inputs)
    named = ", ".join(f for f, o in zip(fields, outputs) if o != "status")
    status = " and ``status`` (an int, 0 when the routine succeeded)" if "status" in outputs \
        else ""
    return (f"{name}({', '.join(inputs)}) -> ({', '.join(outputs)})\n\n"
            f"Call the library routine {name}, as ``ostrel call {name}``: the inputs are "
            "texts, passed as given (blanks kept).\n\n"
            + (f"Parameters\n----------\n{parameters}\n" if inputs else "")
            + "Returns\n-------\n"
            f"{name}Result\n"
            f"    A named tuple of the outputs: {named or 'none'} (texts, as the routine "
            f"writes them){status}.\n\n"
            "Raises\n------\n"
            "ValueError\n    An input that is not a number where one is read, with the "
            "library's message.\n"
            "TypeError\n    An input that is not a str, or a missing or extra input.\n")


def _make_routine(index: int, name: str, inputs: list,
                  outputs: list) -> Callable[..., NamedTuple]:
    fields = [_identifier(o) for o in outputs]
    outcome = collections.namedtuple(name + "Result", fields, rename=True)
    status = [i for i, o in enumerate(outputs) if o == "status"]
    parameters = [inspect.Parameter(_identifier(i), inspect.Parameter.POSITIONAL_OR_KEYWORD,
                                    annotation=str)
                  for i in inputs]
    signature = inspect.Signature(parameters, return_annotation=outcome)

    def routine(*args: str, **kwargs: str) -> NamedTuple:
        try:
            bound = signature.bind(*args, **kwargs)
        except TypeError as e:
            raise TypeError(f"{name}(): {e}") from None
        texts = list(_ostrel.call_routine(index, tuple(bound.args)))
        for i in status:
            texts[i] = int(texts[i])
        return outcome(*texts)

    routine.__name__ = routine.__qualname__ = name
    routine.__signature__ = signature  # type: ignore[attr-defined]
    routine.__doc__ = _routine_doc(name, inputs, outputs, list(outcome._fields))
    return routine


def _routines() -> types.SimpleNamespace:
    table = _ostrel.routine_table()
    space = types.SimpleNamespace(**{
        name: _make_routine(i, name, inputs, outputs)
        for i, (name, inputs, outputs) in enumerate(table)})
    return space


routines = _routines()
"""Every routine of the Ostrel library by its own name (as ``ostrel list``)."""
