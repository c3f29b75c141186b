# Type hints of the ostrel module.
import os
from typing import Any, Iterator, Literal, NamedTuple, Optional, Sequence, Union, overload

import numpy as np
import pandas as pd

__version__: str

class Result:
    values: dict[str, Union[str, float]]
    note: Optional[str]
    error: Optional[str]
    def __init__(self, values: dict[str, Union[str, float]], note: Optional[str],
                 error: Optional[str]) -> None: ...
    @property
    def ok(self) -> bool: ...
    def __getattr__(self, name: str) -> Union[str, float]: ...
    def __getitem__(self, key: Union[str, int]) -> Union[str, float]: ...
    def __iter__(self) -> Iterator[Union[str, float]]: ...

_Column = Union[Sequence[Any], np.ndarray, pd.Series]
_Values = Union[_Column, pd.DataFrame, Sequence[_Column]]
_Number = Union[int, float]

# One text gives a Result, many values a DataFrame; as_geodataframe=True a
# geopandas.GeoDataFrame (Any: geopandas is optional).
@overload
def convert(values: str, from_: str, to: str, *, datum: str = ...,
            from_datum: Optional[str] = ..., to_datum: Optional[str] = ...,
            point: Optional[str] = ..., area: Optional[str] = ..., zone: Optional[str] = ...,
            precision: Optional[int] = ..., mgrs_lettering: Optional[str] = ...,
            dms: bool = ..., lat_0: Optional[_Number] = ...,
            lon_0: Optional[_Number] = ..., lat_1: Optional[_Number] = ...,
            lat_2: Optional[_Number] = ..., k: Optional[_Number] = ...,
            x_0: Optional[_Number] = ..., y_0: Optional[_Number] = ...,
            alpha: Optional[_Number] = ..., notation: Optional[str] = ...,
            numbers: bool = ..., threads: int = ...,
            geometry: Optional[Literal["point", "polygon"]] = ...,
            as_geodataframe: Literal[False] = ...,
            survey: Optional[Union[str, os.PathLike]] = ...) -> Result: ...
@overload
def convert(values: _Values, from_: str, to: str, *, datum: str = ...,
            from_datum: Optional[str] = ..., to_datum: Optional[str] = ...,
            point: Optional[str] = ..., area: Optional[str] = ..., zone: Optional[str] = ...,
            precision: Optional[int] = ..., mgrs_lettering: Optional[str] = ...,
            dms: bool = ..., lat_0: Optional[_Number] = ...,
            lon_0: Optional[_Number] = ..., lat_1: Optional[_Number] = ...,
            lat_2: Optional[_Number] = ..., k: Optional[_Number] = ...,
            x_0: Optional[_Number] = ..., y_0: Optional[_Number] = ...,
            alpha: Optional[_Number] = ..., notation: Optional[str] = ...,
            numbers: bool = ..., threads: int = ...,
            geometry: Optional[Literal["point", "polygon"]] = ...,
            as_geodataframe: Literal[False] = ...,
            survey: Optional[Union[str, os.PathLike]] = ...) -> pd.DataFrame: ...
@overload
def convert(values: Union[str, _Values], from_: str, to: str, *, datum: str = ...,
            from_datum: Optional[str] = ..., to_datum: Optional[str] = ...,
            point: Optional[str] = ..., area: Optional[str] = ..., zone: Optional[str] = ...,
            precision: Optional[int] = ..., mgrs_lettering: Optional[str] = ...,
            dms: bool = ..., lat_0: Optional[_Number] = ...,
            lon_0: Optional[_Number] = ..., lat_1: Optional[_Number] = ...,
            lat_2: Optional[_Number] = ..., k: Optional[_Number] = ...,
            x_0: Optional[_Number] = ..., y_0: Optional[_Number] = ...,
            alpha: Optional[_Number] = ..., notation: Optional[str] = ...,
            numbers: bool = ..., threads: int = ...,
            geometry: Optional[Literal["point", "polygon"]] = ...,
            as_geodataframe: bool = ...,
            survey: Optional[Union[str, os.PathLike]] = ...) -> Any: ...
def convert_frame(frame: pd.DataFrame, columns: Union[str, Sequence[str]], from_: str, to: str,
                  **options: Any) -> pd.DataFrame: ...

class FileSummary(NamedTuple):
    converted: int
    failed: int
    messages: str

def convert_file(input: Union[str, os.PathLike], output: Union[str, os.PathLike], from_: str,
                 to: str, **options: Any) -> FileSummary: ...
@overload
def grid(system: str = ..., area: Optional[str] = ..., *, within: Optional[str] = ...,
         bbox: Optional[Sequence[float]] = ..., bounds: Optional[Sequence[float]] = ...,
         datum: str = ..., as_geodataframe: Literal[False] = ...) -> pd.DataFrame: ...
@overload
def grid(system: str = ..., area: Optional[str] = ..., *, within: Optional[str] = ...,
         bbox: Optional[Sequence[float]] = ..., bounds: Optional[Sequence[float]] = ...,
         datum: str = ..., as_geodataframe: bool = ...) -> Any: ...

# Every routine of the library, texts in; its outputs as texts and the status
# as an int.
class _DegreesToDmsResult(NamedTuple):
    dms: str
class _DmsToDegreesResult(NamedTuple):
    degrees: str
class _ParseMilitaryCodeResult(NamedTuple):
    band_position: str
    square_position: str
    first_digit: str
    first_northing_digit: str
    status: int
class _MilitaryZonePrefixResult(NamedTuple):
    status: int
    prefix: str
class _MilitaryZoneFromMapSheetResult(NamedTuple):
    status: int
    zone: str
class _ResolveMilitaryZoneResult(NamedTuple):
    status: int
    zone: str
class _CheckMilitaryEastingIndexResult(NamedTuple):
    status: int
class _CheckMilitaryNorthingIndexResult(NamedTuple):
    status: int
class _MilitarySquareToGridIndicesResult(NamedTuple):
    easting_digit: str
    northing_index: str
    status: int
class _GridToMilitarySquareResult(NamedTuple):
    square: str
    status: int
class _MilitaryToGeographicResult(NamedTuple):
    zone: str
    latitude: str
    longitude: str
    status: int
class _GeographicToMilitaryResult(NamedTuple):
    zone: str
    reference: str
    status: int
class _TransverseMercatorSetupResult(NamedTuple):
    zone: str
    radiansFactor: str
    centralMeridian: str
    scaleFactor: str
    rectifyingRadius: str
    baseArc: str
    semiMajorAxis: str
    e2: str
    falseNorthing: str
    falseEasting: str
    K0: str
    K1: str
    K2: str
    K3: str
    J0: str
    J1: str
    J2: str
    J3: str
    sinOblique: str
    cosOblique: str
    oblique: str
    HemisphereCode: str
    status: int
class _GeographicToTransverseMercatorResult(NamedTuple):
    zone: str
    northing: str
    easting: str
    status: int
class _TransverseMercatorToGeographicResult(NamedTuple):
    zone: str
    latitude: str
    longitude: str
    status: int
class _UtmZoneFromGeographicResult(NamedTuple):
    status: int
    zone: str
class _GeographicToUtmResult(NamedTuple):
    zone: str
    northing: str
    easting: str
    status: int
class _UtmToGeographicResult(NamedTuple):
    zone: str
    latitude: str
    longitude: str
    status: int
class _LambertSetupResult(NamedTuple):
    radiansFactor: str
    centralMeridian: str
    n: str
    aF: str
    rho0: str
    e: str
    falseNorthing: str
    falseEasting: str
    L0: str
    L1: str
    L2: str
    L3: str
    HemisphereCode: str
    status: int
class _GeographicToLambertResult(NamedTuple):
    northing: str
    easting: str
    status: int
class _LambertToGeographicResult(NamedTuple):
    latitude: str
    longitude: str
    status: int
class _PolyconicSetupResult(NamedTuple):
    radiansFactor: str
    centralMeridian: str
    baseLatitude: str
    rectifyingRadius: str
    baseArc: str
    semiMajorAxis: str
    e2: str
    falseNorthing: str
    falseEasting: str
    K0: str
    K1: str
    K2: str
    K3: str
    HemisphereCode: str
    status: int
class _PolyconicArcFromBaseResult(NamedTuple):
    arc: str
    status: int
class _PolyconicFootpointLatitudeResult(NamedTuple):
    latitudeRadians: str
    status: int
class _GeographicToPolyconicResult(NamedTuple):
    northing: str
    easting: str
    status: int
class _PolyconicToGeographicResult(NamedTuple):
    latitude: str
    longitude: str
    status: int
class _SurveyToGeographicResult(NamedTuple):
    result_code: str
    latitude: str
    longitude: str
    status: int
class _GeographicToSurveyResult(NamedTuple):
    result_code: str
    north_offset: str
    east_offset: str
    status: int
class _BcNtsToGeographicResult(NamedTuple):
    result_code: str
    latitude: str
    longitude: str
    status: int
class _GeographicToBcNtsResult(NamedTuple):
    result_code: str
    north_offset: str
    east_offset: str
    status: int
class _FrontierToGeographicResult(NamedTuple):
    result_code: str
    latitude: str
    longitude: str
    status: int
class _GeographicToFrontierResult(NamedTuple):
    result_code: str
    north_offset: str
    east_offset: str
    status: int
class _ThousandthGridToGeographicResult(NamedTuple):
    result_code: str
    latitude: str
    longitude: str
    status: int
class _GeographicToThousandthGridResult(NamedTuple):
    result_code: str
    north_offset: str
    east_offset: str
    status: int
class _NormalizeTownshipCodeResult(NamedTuple):
    normalized_code: str
    status: int
class _TownshipLatitudeCorrectionsResult(NamedTuple):
    own_line: str
    other_line: str
    status: int
class _TownshipLongitudeCorrectionsResult(NamedTuple):
    line: str
    status: int
class _TownshipToGeographicResult(NamedTuple):
    result_code: str
    latitude: str
    longitude: str
    status: int
class _GeographicToTownshipResult(NamedTuple):
    result_code: str
    north_offset: str
    east_offset: str
    status: int

class _Routines:
    @staticmethod
    def DegreesToDms(degrees: str) -> _DegreesToDmsResult: ...
    @staticmethod
    def DmsToDegrees(dms: str) -> _DmsToDegreesResult: ...
    @staticmethod
    def ParseMilitaryCode(reference: str) -> _ParseMilitaryCodeResult: ...
    @staticmethod
    def MilitaryZonePrefix(reference: str) -> _MilitaryZonePrefixResult: ...
    @staticmethod
    def MilitaryZoneFromMapSheet(reference: str, sheet: str) -> _MilitaryZoneFromMapSheetResult: ...
    @staticmethod
    def ResolveMilitaryZone(options: str, reference: str, zone: str, sheet: str) -> _ResolveMilitaryZoneResult: ...
    @staticmethod
    def CheckMilitaryEastingIndex(band: str, easting_digit: str, status: str) -> _CheckMilitaryEastingIndexResult: ...
    @staticmethod
    def CheckMilitaryNorthingIndex(band: str, northing_index: str, status: str) -> _CheckMilitaryNorthingIndexResult: ...
    @staticmethod
    def MilitarySquareToGridIndices(zone: str, reference: str) -> _MilitarySquareToGridIndicesResult: ...
    @staticmethod
    def GridToMilitarySquare(zone: str, northing: str, easting: str) -> _GridToMilitarySquareResult: ...
    @staticmethod
    def MilitaryToGeographic(options: str, reference: str, zone: str, sheet: str) -> _MilitaryToGeographicResult: ...
    @staticmethod
    def GeographicToMilitary(options: str, zone: str, latitude: str, longitude: str, precision: str, status: str) -> _GeographicToMilitaryResult: ...
    @staticmethod
    def TransverseMercatorSetup(options: str, zone: str, parameters: str) -> _TransverseMercatorSetupResult: ...
    @staticmethod
    def GeographicToTransverseMercator(options: str, zone: str, parameters: str, latitude: str, longitude: str) -> _GeographicToTransverseMercatorResult: ...
    @staticmethod
    def TransverseMercatorToGeographic(options: str, zone: str, parameters: str, northing: str, easting: str) -> _TransverseMercatorToGeographicResult: ...
    @staticmethod
    def UtmZoneFromGeographic(options: str, latitude: str, longitude: str) -> _UtmZoneFromGeographicResult: ...
    @staticmethod
    def GeographicToUtm(options: str, zone: str, latitude: str, longitude: str) -> _GeographicToUtmResult: ...
    @staticmethod
    def UtmToGeographic(options: str, zone: str, northing: str, easting: str) -> _UtmToGeographicResult: ...
    @staticmethod
    def LambertSetup(options: str, parameters: str) -> _LambertSetupResult: ...
    @staticmethod
    def GeographicToLambert(options: str, parameters: str, latitude: str, longitude: str) -> _GeographicToLambertResult: ...
    @staticmethod
    def LambertToGeographic(options: str, parameters: str, northing: str, easting: str) -> _LambertToGeographicResult: ...
    @staticmethod
    def PolyconicSetup(options: str, parameters: str) -> _PolyconicSetupResult: ...
    @staticmethod
    def PolyconicArcFromBase(options: str, parameters: str, latitudeRadians: str) -> _PolyconicArcFromBaseResult: ...
    @staticmethod
    def PolyconicFootpointLatitude(options: str, parameters: str, arc: str) -> _PolyconicFootpointLatitudeResult: ...
    @staticmethod
    def GeographicToPolyconic(options: str, parameters: str, latitude: str, longitude: str) -> _GeographicToPolyconicResult: ...
    @staticmethod
    def PolyconicToGeographic(options: str, parameters: str, northing: str, easting: str) -> _PolyconicToGeographicResult: ...
    @staticmethod
    def SurveyToGeographic(options: str, code: str, north_offset: str, east_offset: str) -> _SurveyToGeographicResult: ...
    @staticmethod
    def GeographicToSurvey(options: str, template: str, latitude: str, longitude: str) -> _GeographicToSurveyResult: ...
    @staticmethod
    def BcNtsToGeographic(options: str, code: str, north_offset: str, east_offset: str) -> _BcNtsToGeographicResult: ...
    @staticmethod
    def GeographicToBcNts(options: str, template: str, latitude: str, longitude: str) -> _GeographicToBcNtsResult: ...
    @staticmethod
    def FrontierToGeographic(options: str, code: str, north_offset: str, east_offset: str) -> _FrontierToGeographicResult: ...
    @staticmethod
    def GeographicToFrontier(options: str, template: str, latitude: str, longitude: str) -> _GeographicToFrontierResult: ...
    @staticmethod
    def ThousandthGridToGeographic(options: str, code: str, north_offset: str, east_offset: str) -> _ThousandthGridToGeographicResult: ...
    @staticmethod
    def GeographicToThousandthGrid(options: str, template: str, latitude: str, longitude: str) -> _GeographicToThousandthGridResult: ...
    @staticmethod
    def NormalizeTownshipCode(code: str) -> _NormalizeTownshipCodeResult: ...
    @staticmethod
    def TownshipLatitudeCorrections(options: str, code: str) -> _TownshipLatitudeCorrectionsResult: ...
    @staticmethod
    def TownshipLongitudeCorrections(options: str, code: str) -> _TownshipLongitudeCorrectionsResult: ...
    @staticmethod
    def TownshipToGeographic(options: str, code: str, north_offset: str, east_offset: str) -> _TownshipToGeographicResult: ...
    @staticmethod
    def GeographicToTownship(options: str, template: str, latitude: str, longitude: str) -> _GeographicToTownshipResult: ...

routines: _Routines
