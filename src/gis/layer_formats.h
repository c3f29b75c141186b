// What a GIS output is, without what writes it: the error the GIS code
// throws, the datums and geometry kinds of a layer, the formats known by
// extension or by name, and the field names as a format takes them. No
// GDAL and no writer here: the tool checks its arguments with these
// before it loads the GIS module, and GDAL code includes this for Error.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace ostrel::gis {

// Whatever GDAL refused, in its words.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Datum { kNad83, kNad27 };

// The EPSG code of the datum's geographic CRS: 4269 or 4267.
int GeographicEpsg(Datum datum);

// The one rule for the names an output adds beside the input's columns
// (the results, note, error, a layer's fid and geometry columns): a name an
// input column already has, in any case, stays the input's and the added
// column takes name_2 (then _3, ...). Returns name or the first of those
// not in taken.
std::string FreeName(const std::string& name, const std::vector<std::string>& taken);
// added, each made free of inputs and of the added names before it.
std::vector<std::string> NamesBeside(const std::vector<std::string>& inputs,
                                     const std::vector<std::string>& added);

// Why a file cannot be created at path: its folder missing or not a
// folder, with the system's reason ("cannot write 'x/y.csv': no such folder
// 'x' (...)"). Empty when the folder is there.
std::string MissingFolder(const std::string& path);

// The name a layer is written under before it is renamed to path:
// DIR/STEM.tmp-PID.EXT, beside it so the rename stays on one file system.
std::string TemporaryPath(const std::string& path);

// The driver of an output path by its extension (.gpkg, .shp, .geojson,
// .json, .kml, .csv; any case), or of a --output-format name (GPKG,
// "ESRI Shapefile", GeoJSON, KML, CSV; any case). Empty when none fits.
std::string DriverForPath(const std::string& path);
std::string DriverForFormatName(const std::string& name);

// The lower-case form of a name (ASCII letters), as extensions and format
// names are compared.
std::string Lower(std::string s);

enum class GeometryKind { kPoint, kPolygon };

// Field names as they are written: at most 10 characters for a Shapefile
// (cut, and made unique with a number), unchanged elsewhere; empty names
// become field_N.
std::vector<std::string> LaunderFieldNames(const std::vector<std::string>& names,
                                           const std::string& driver);

}  // namespace ostrel::gis
