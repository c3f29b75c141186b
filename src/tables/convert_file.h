// A whole table converted: read from a file or a stream (a text table, a
// workbook's sheet or a GIS file's layer), each row through a converter,
// written whole as text (CSV or TSV, gzip-compressed for a .gz), as a
// workbook or as the features of a GIS file. What `ostrel convert --input`
// runs, and what the window's and the Python module's file conversions
// run: a front end fills one job.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "tables/table_stream.h"

namespace ostrel {
class Converter;
}

namespace ostrel::tables {

struct FileJob {
  // How the table is read and written: its delimiter, decimal commas,
  // header, columns and workers; text that is not UTF-8 read as
  // Windows-1252.
  TableOptions table = [] {
    TableOptions t;
    t.windows1252 = true;
    return t;
  }();
  // A file, or empty or "-" for the input stream. A workbook (.xlsx, .xlsm,
  // .xls, .ods) or a GIS file (.gpkg, .shp, .dbf, .fgb, .geojson, .json,
  // .kml) is read through the GIS module, any other file as text (plain,
  // gzip-compressed or UTF-16).
  std::string input;
  // A workbook's sheet or a GIS file's layer, by name: empty takes a
  // workbook's first sheet, a GIS file's only layer.
  std::string layer;
  // The source is each feature's point of a GIS layer, placed by GDAL on
  // the source's datum: the table gains latitude and longitude columns,
  // which the converter (from latlon) reads.
  bool fromGeometry = false;
  std::string output;        // a file, or empty or "-" for the output stream
  std::string geometry;      // "point", "polygon", or empty (not given)
  // A GIS driver name or a workbook's (XLSX, ODS), or empty (by the
  // output's name: .xlsx and .ods are workbooks).
  std::string outputFormat;
  // Rows given as values instead of an input, one column each (a GIS output
  // of values named on a command line).
  std::vector<std::string> values;
  // Other files the run reads (a surveyed layer): the output may be none of them.
  std::vector<std::string> otherInputs;
  std::string who = "ostrel convert";  // the messages' first words
  // What the run did, once it has run: the rows converted and failed (and
  // the first failed rows, as many as table.keepFailures), the delimiter,
  // decimal commas and encoding found.
  TableSummary summary;
};

// The GIS or workbook driver of the output: by outputFormat, or by an
// extension only GIS files and workbooks have (.csv only with a geometry).
// Empty for a plain table. False with a message when a geometry asks for
// a GIS file and the output is none (a workbook holds no geometry).
bool GisDriver(const FileJob& job, std::string& driver, std::string& error);

// Whether a driver GisDriver gives is a workbook's.
bool IsWorkbookDriver(const std::string& driver);

// Converts the job's rows through converter and writes the output whole:
// a file is replaced only when the run did not stop (status 0 or 1), never
// by a part. Returns 0 when every row converted, 1 when any row failed, 2
// when the run could not start, was cancelled (job.table.cancel: up to the
// moment the output takes its name) or the output could not be written;
// the messages and the summary line go to err.
int ConvertFile(FileJob& job, const Converter& converter, std::istream& in, std::ostream& out,
                std::ostream& err, bool progress);

}  // namespace ostrel::tables
