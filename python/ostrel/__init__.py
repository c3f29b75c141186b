"""Canadian land descriptions and map grids, converted.

``convert`` takes locations in the notations people write (well locations,
quarter sections, NTS cells, latitude and longitude, UTM, military grid
references) and converts them to any other system, one value or a whole
column, the same way as ``ostrel convert``::

    >>> import ostrel
    >>> ostrel.convert("NE-11-33-29-W1", from_="dls", to="latlon")
    Result(latitude=51.820639, longitude=-101.454993, note='')

``routines`` holds every routine of the Ostrel library by its own name,
texts in, a named tuple of texts and the status out, as ``ostrel call``.
"""

from __future__ import annotations

import collections
import inspect
import keyword
import os
import types
from typing import Any, Optional, Sequence, Union

import numpy as np
import pandas as pd

from . import _ostrel

__all__ = ["convert", "convert_frame", "grid", "Result", "routines"]

_MISSING = (pd.NA, pd.NaT)
_COLUMN_TYPES = (list, tuple, np.ndarray, pd.Series, pd.Index)


class Result:
    """The conversion of one value.

    ``values`` maps the result names (``latitude``, ``dls``, ``easting``, ...)
    to the results, which are also attributes; ``note`` says what the grid
    says about the place; ``error`` says why the value could not be converted
    (``ok`` is then False and ``values`` is empty).
    """

    __slots__ = ("values", "note", "error")

    def __init__(self, values: dict, note: Optional[str], error: Optional[str]):
        self.values = values
        self.note = note
        self.error = error

    @property
    def ok(self) -> bool:
        return self.error is None

    def __getattr__(self, name: str) -> Any:
        try:
            return self.__getattribute__("values")[name]
        except KeyError:
            raise AttributeError(name) from None

    def __getitem__(self, name: str) -> Any:
        return self.values[name]

    def __eq__(self, other: object) -> bool:
        return (isinstance(other, Result) and self.values == other.values
                and self.note == other.note and self.error == other.error)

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
            dms: bool = False, lat_0: Optional[float] = None,
            lon_0: Optional[float] = None, lat_1: Optional[float] = None,
            lat_2: Optional[float] = None, k: Optional[float] = None,
            x_0: Optional[float] = None, y_0: Optional[float] = None,
            alpha: Optional[float] = None, notation: Optional[str] = None,
            numbers: bool = True,
            threads: int = 0, geometry: Optional[str] = None,
            as_geodataframe: bool = False,
            survey: Optional[Union[str, os.PathLike]] = None) -> Any:
    """Converts locations from one system to another, as ``ostrel convert``.

    ``values`` is one string (the result is a ``Result``) or many: a list, a
    NumPy array or a pandas Series of strings; a latitude and longitude,
    projection or UTM source may also be given as two or three columns (a
    tuple of columns, a 2-D array or a DataFrame). Many values give a
    DataFrame with one row per value, in order, and the index of the input
    Series or DataFrame: the result columns, ``note`` and ``error``. A value
    that cannot be converted keeps its row, with its reason in ``error`` and
    the result columns empty (None, or NaN in a number column); None and NaN
    in the input are such values.

    Systems (``from_``, ``to``): dls, nts, frontier, latlon, utm, tm,
    lambert, polyconic, mgrs, and the tool's aliases; ``from_="auto"`` reads
    each value's own system (dls, nts, frontier, latlon, utm or mgrs) and
    names it in the note ("from dls"). Every form the tool reads is read
    here: well identifiers (``100140503006W400``), keywords and words
    (``LSD 7 Sec 22 Twp 50 Rge 9 W5M``), quarters, halves, townships, NTS
    areas. ``notation`` "uwi" or "uwi16" writes a dls or nts result as a
    well identifier. The options are those
    of the tool: ``datum`` NAD83 or NAD27, of both sides; ``from_datum`` and
    ``to_datum`` the datum of the source or of the destination alone: when
    they differ, each position is shifted between them through the national
    NAD27/NAD83 grid (NTv1, 2 m), its note says "shifted NAD27 -> NAD83
    (NTv1 grid)", and a point outside the grid is an error ("outside the
    NAD27/NAD83 shift grid"); ``point`` the reference point of a
    survey result (CC, NE, ..., or "nearest"); ``area`` lsd, quarter,
    section, road or unit; ``zone`` the UTM or military zone wanted;
    ``precision`` military grid digits per half; ``dms`` latitude and
    longitude in degrees, minutes and seconds; ``lat_0`` ... ``alpha`` the
    projection parameters. A bad option raises ValueError with the tool's
    message.

    ``numbers``: latitudes, longitudes, eastings, northings and offsets as
    floats (default) or, when False, every result as the text the tool
    writes. ``threads``: workers for a column (0, the default: one per core).

    ``geometry``: "point" adds a ``geometry`` column of WKT points (the
    converted place), "polygon" one of WKT polygons (the outline of the
    survey cell: the source cell from dls, nts or frontier, else the
    destination cell at ``area``); a failed row has None. A single value then
    carries it in ``values["geometry"]``. ``as_geodataframe=True`` returns a
    GeoDataFrame on the datum's CRS instead (geopandas must be installed).

    ``survey``: a surveyed layer (LAYER.gpkg, made by ``ostrel survey
    import``) to answer dls from, as ``ostrel convert --survey``: a
    ``method`` column ("survey" or "grid") comes before ``note``, and the
    note says when the layer had no cell for the place. The layer is read
    once and kept while the file stays the same. A file that is no surveyed
    layer raises ValueError.
    """
    options = {"from": from_, "to": to, "datum": datum}
    if survey is not None:
        options["survey"] = os.fspath(survey)
    given = {"from_datum": from_datum, "to_datum": to_datum, "point": point, "area": area, "zone": zone, "precision": precision,
             "lat_0": lat_0, "lon_0": lon_0, "lat_1": lat_1, "lat_2": lat_2, "k": k,
             "x_0": x_0, "y_0": y_0, "alpha": alpha, "notation": notation}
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
    names, results, errors, shapes = _ostrel.convert_columns(
        columns, options, bool(dms), bool(numbers), int(threads), _MISSING, geometry or "")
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
        # The datum of the side the shapes come from.
        survey = ("dls", "township", "ats", "twp", "nts", "bcnts", "bc", "frontier", "clsr")
        side = from_datum if geometry == "polygon" and from_ in survey else to_datum
        return _geodataframe(frame, side or datum)
    return frame


def _geodataframe(frame: pd.DataFrame, datum: str) -> Any:
    """A frame with a WKT ``geometry`` column as a GeoDataFrame on the datum's CRS."""
    try:
        import geopandas
    except ImportError as e:
        raise ImportError("as_geodataframe=True needs geopandas "
                          "(apt install python3-geopandas)") from e
    epsg = 4267 if str(datum).upper() == "NAD27" else 4269
    shapes = geopandas.GeoSeries.from_wkt(frame["geometry"], crs=f"EPSG:{epsg}")
    return geopandas.GeoDataFrame(frame.drop(columns="geometry"), geometry=shapes.values,
                                  crs=f"EPSG:{epsg}")


def grid(system: str = "dls", area: Optional[str] = None, *, within: Optional[str] = None,
         bbox: Optional[Sequence[float]] = None, datum: str = "NAD83",
         as_geodataframe: bool = False) -> Any:
    """Every cell of a survey grid in an area, as ``ostrel grid`` writes it.

    ``system`` dls, nts or frontier; ``area`` lsd (default), quarter,
    section, road, section-road (a section with its road allowances) or
    township for dls, quarter, unit (default), block or sheet for nts,
    unit or section (default) for frontier. The area is
    ``within`` a township ("050-09W5"), a block of townships
    ("046-09W5..050-12W5") or an NTS sheet ("094-B-16", "094B"), or the
    cells reaching into ``bbox`` = (south, west, north, east) in degrees.
    Returns a DataFrame of the fields (label, the parts, note) and a
    ``geometry`` column of WKT polygons; with ``as_geodataframe=True`` a
    GeoDataFrame on the datum's CRS. A bad area raises ValueError.
    """
    if area is None:
        area = {"dls": "lsd", "nts": "unit", "frontier": "section"}.get(system, "")
    if (within is None) == (bbox is None):
        raise ValueError("give within or bbox")
    names, columns, shapes = _ostrel.grid(system, area, within or "",
                                          None if bbox is None else [float(v) for v in bbox])
    frame = pd.DataFrame(dict(zip(list(names) + ["geometry"], list(columns) + [shapes])))
    if as_geodataframe:
        return _geodataframe(frame, datum)
    return frame


def convert_frame(frame: pd.DataFrame, columns: Union[str, Sequence[str]], from_: str,
                  to: str, **options: Any) -> pd.DataFrame:
    """``frame`` with the conversion of its ``columns`` appended (``convert``'s
    result columns, ``note`` and ``error``), rows in their order.

    The function for a Dask DataFrame's ``map_partitions``::

        meta = ostrel.convert_frame(ddf._meta, "well", "dls", "latlon")
        ddf.map_partitions(ostrel.convert_frame, "well", "dls", "latlon", meta=meta)
    """
    picked = frame[[columns] if isinstance(columns, str) else list(columns)]
    result = convert(picked, from_, to, **options)
    return pd.concat([frame, result], axis=1)


# ---------------------------------------------------------------------------
# The routine table
# ---------------------------------------------------------------------------

def _identifier(name: str) -> str:
    return name + "_" if keyword.iskeyword(name) else name


def _make_routine(index: int, name: str, inputs: list, outputs: list):
    fields = [_identifier(o) for o in outputs]
    outcome = collections.namedtuple(name + "Result", fields, rename=True)
    status = [i for i, o in enumerate(outputs) if o == "status"]
    parameters = [inspect.Parameter(_identifier(i), inspect.Parameter.POSITIONAL_OR_KEYWORD)
                  for i in inputs]
    signature = inspect.Signature(parameters)

    def routine(*args: str, **kwargs: str):
        try:
            bound = signature.bind(*args, **kwargs)
        except TypeError as e:
            raise TypeError(f"{name}(): {e}") from None
        texts = list(_ostrel.call_routine(index, tuple(bound.args)))
        for i in status:
            texts[i] = int(texts[i])
        return outcome(*texts)

    routine.__name__ = routine.__qualname__ = name
    routine.__signature__ = signature
    routine.__doc__ = (f"{name}({', '.join(inputs)}) -> ({', '.join(outputs)})\n\n"
                       "Inputs are texts, passed as given; outputs are the texts the routine "
                       "returns, the status as an int. A text that is not a number raises "
                       "ValueError with the library's message.")
    return routine


def _routines() -> types.SimpleNamespace:
    table = _ostrel.routine_table()
    space = types.SimpleNamespace(**{
        name: _make_routine(i, name, inputs, outputs)
        for i, (name, inputs, outputs) in enumerate(table)})
    return space


routines = _routines()
"""Every routine of the Ostrel library by its own name (as ``ostrel list``)."""
