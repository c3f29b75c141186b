// Tables kept in workbooks and GIS files, without what reads and writes
// them: which files are read through the GIS module rather than as text,
// what a reader of their rows and a writer of a workbook take, and how a
// workbook column's cells are typed. No GDAL here: the tool checks its
// arguments with these before it loads the module.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gis/layer_formats.h"

namespace ostrel::gis {

// What an input file is by its extension (any case): a workbook (.xlsx,
// .xlsm, .xls, .ods), a GIS layer (.gpkg, .shp, .dbf, .fgb, .geojson,
// .json, .kml), or neither (a text table, read as such).
enum class SheetKind { kText, kWorkbook, kLayer };
SheetKind SheetKindForPath(const std::string& path);

// The workbook driver of an output path by its extension (.xlsx, .ods) or
// of an --output-format name (XLSX, ODS); empty when it is none.
std::string WorkbookDriverForPath(const std::string& path);
std::string WorkbookDriverForFormatName(const std::string& name);

// The rows of one sheet of a workbook or one layer of a GIS file.
struct SheetRequest {
  std::string path;
  SheetKind kind = SheetKind::kWorkbook;
  std::string layer;    // by name; empty: a workbook's first sheet, a file's only layer
  bool points = false;  // each feature's point, in the geographic CRS of datum
  Datum datum = Datum::kNad83;
};

// A feature's point as latitude and longitude, when it has one.
struct SheetPoint {
  bool present = false;
  double latitude = 0, longitude = 0;
};

class SheetReader {
 public:
  virtual ~SheetReader() = default;
  // The sheet's or layer's name, and the names of all there are.
  virtual const std::string& Name() const = 0;
  virtual const std::vector<std::string>& AllNames() const = 0;
  // A layer's field names; empty for a workbook, whose header is one of
  // its rows (every row of a sheet is read as cells, the first included).
  virtual const std::vector<std::string>& FieldNames() const = 0;
  // The next row's cells as text (a number as the shortest text that
  // reads back to it, an empty cell empty) and, when points were asked
  // for, its point. False at the end. Throws Error.
  virtual bool Next(std::vector<std::string>& cells, SheetPoint& point) = 0;
};

// The type a workbook column is written in, from the texts of its cells:
// whole numbers (up to 15 digits, no leading zero), numbers (a point, or a
// comma with decimalComma, and an exponent allowed), or text. Empty cells
// do not count; a column of empty cells is text.
enum class CellKind { kEmpty, kInteger, kReal, kText };
CellKind KindOfCell(std::string_view text, bool decimalComma);
// The kind of a column that holds a cell of kind a and one of kind b.
CellKind JoinKinds(CellKind a, CellKind b);

// A workbook written whole: one sheet, the given columns, each typed by
// its cells (every row is held until Finish).
struct WorkbookRequest {
  std::string path;
  std::string driver;  // XLSX or ODS
  std::string sheet;   // the sheet's name
  std::vector<std::string> fieldNames;
  bool decimalComma = false;  // numbers in the cells written with one
};

}  // namespace ostrel::gis
