#include "tables/convert_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include <sys/stat.h>

#include "geodesy/conventions.h"
#include "gis/gis_module.h"
#include "gis/layer_writer.h"
#include "gis/sheet_formats.h"
#include "notation/converter.h"
#include "notation/text_tokens.h"
#include "tables/output_file.h"
#include "tables/sheet_input.h"
#include "tables/table_header.h"

namespace ostrel::tables {

namespace {

// The input of a run: a text file or stream, the values given as rows, or
// a sheet or layer read through the GIS module.
struct TableInput {
  std::ifstream file;
  std::istringstream values;
  std::unique_ptr<SheetStream> sheet;
  std::istream* stream = nullptr;
  std::string sheetName;  // the sheet's or layer's, for a workbook written from it
};

// Whether the --input file can be read: false, with the message written,
// when it is missing or a directory. The size of a regular file is noted
// for the progress bar.
bool CheckInputFile(FileJob& a, std::ostream& err) {
  struct stat info {};
  if (::stat(a.input.c_str(), &info) != 0) {
    err << a.who << ": cannot open '" << a.input << "'\n";
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    err << a.who << ": '" << a.input << "' is a directory, not a table\n";
    return false;
  }
  if (S_ISREG(info.st_mode) && info.st_size > 0)
    a.table.totalBytes = static_cast<std::uint64_t>(info.st_size);
  return true;
}

// The --input file, when one is named (not "-"), as the table's input. A
// pipe, a FIFO or /dev/stdin is read as it comes (never sought: a seek on
// a pipe fails and leaves the stream unreadable). False, with the message
// written, when it cannot be opened or is a directory.
bool OpenInput(FileJob& a, std::ifstream& file, std::istream*& input, std::ostream& err) {
  if (a.input.empty() || a.input == "-") return true;
  if (!CheckInputFile(a, err)) return false;
  file.open(a.input, std::ios::binary);
  if (!file) {
    err << a.who << ": cannot open '" << a.input << "'\n";
    return false;
  }
  input = &file;
  return true;
}

// The GIS module, loaded on first use; null, with the message written, when
// it cannot be.
const gis::GisModule* LoadModule(const std::string& who, std::ostream& err) {
  try {
    return &gis::LoadGisModule();
  } catch (const gis::Error& e) {
    err << who << ": " << e.what() << "\n";
    return nullptr;
  }
}

// The values given on the command line as rows of one column.
void OpenValues(FileJob& a, TableInput& t) {
  std::string text;
  for (const std::string& v : a.values) text += v + "\n";
  t.values.str(text);
  t.stream = &t.values;
  a.table.format = TableFormat::Tsv;
  a.table.header = HeaderMode::No;
  a.table.columns = {"1"};
}

// The datum the source is read on.
gis::Datum SourceDatum(const ConvertOptions& o) {
  const std::string from = UpperCase(o.fromDatum.empty() ? o.datum : o.fromDatum);
  return from == "NAD27" ? gis::Datum::kNad27 : gis::Datum::kNad83;
}

// A workbook's sheet or a GIS file's layer as the table's text: a layer's
// field names its header, the features' points two columns more with
// --from geometry (which then reads them). The sheet is read whole here,
// before any output is made. False, with the message written, when it
// cannot be.
bool OpenSheetInput(FileJob& a, gis::SheetKind kind, const Converter& converter, TableInput& t,
                    std::ostream& err) {
  if (!CheckInputFile(a, err)) return false;
  a.table.totalBytes = 0;  // the bytes read are the sheet's text, not the file's
  const gis::GisModule* gisModule = LoadModule(a.who, err);
  if (gisModule == nullptr) return false;
  gis::SheetRequest request{a.input, kind, a.layer, a.fromGeometry, SourceDatum(converter.options())};
  std::unique_ptr<gis::SheetReader> reader = gisModule->openSheet(request);
  std::vector<std::string> pointNames;
  if (a.fromGeometry) {
    pointNames = gis::NamesBeside(reader->FieldNames(), {"latitude", "longitude"});
    a.table.columns = pointNames;
  }
  if (kind == gis::SheetKind::kLayer) a.table.header = HeaderMode::Yes;
  // The text is written with the delimiter the table is then read with.
  a.table.delimiter = TableDelimiter(a.table, "");
  t.sheetName = reader->Name();
  t.sheet = std::make_unique<SheetStream>(std::make_unique<SheetText>(
      std::move(reader), kind, a.table, std::move(pointNames), err, a.who));
  t.stream = t.sheet.get();
  return true;
}

// The table's input: the values given, the --input file (a text, a
// workbook or a GIS file) or the input stream. False, with the message
// written, when it cannot be opened.
bool OpenTableInput(FileJob& a, const Converter& converter, std::istream& in, TableInput& t,
                    std::ostream& err) {
  t.stream = &in;
  const gis::SheetKind kind = a.values.empty() && !a.input.empty() && a.input != "-"
                                  ? gis::SheetKindForPath(a.input)
                                  : gis::SheetKind::kText;
  if (a.fromGeometry && kind != gis::SheetKind::kLayer) {
    err << a.who << ": --from geometry reads the points of a GIS layer (--input FILE.gpkg, "
                    ".shp, .fgb, .geojson or .kml)\n";
    return false;
  }
  if (a.fromGeometry && !a.table.columns.empty()) {
    err << a.who << ": --from geometry reads each feature's point: give no --column\n";
    return false;
  }
  if (!a.layer.empty() && kind == gis::SheetKind::kText)
    err << a.who << ": --sheet or --layer is ignored: the input is read as a text table\n";
  if (!a.values.empty()) {
    OpenValues(a, t);
    return true;
  }
  if (kind != gis::SheetKind::kText) return OpenSheetInput(a, kind, converter, t, err);
  return OpenInput(a, t.file, t.stream, err);
}

// The datum of the shapes, the CRS of the layer: the side they come from,
// the source's for the source cell, the destination's for the converted
// point and the destination cell. Read with --from auto, a survey cell's
// outline lies on the source's datum and any other on the destination's:
// across a shift no one CRS fits them, and they are refused (false, with
// the message).
bool ShapesDatum(const FileJob& a, const ConvertOptions& o, bool polygon, gis::Datum& datum,
                 std::ostream& err) {
  const std::string fromDatum = UpperCase(o.fromDatum.empty() ? o.datum : o.fromDatum);
  const std::string toDatum = UpperCase(o.toDatum.empty() ? o.datum : o.toDatum);
  if (polygon && o.detect && fromDatum != toDatum) {
    err << a.who << ": --geometry polygon with --from auto across a datum shift: the "
           "outlines would lie on two datums (a dls, nts or frontier cell on the source's, any "
           "other on the destination's) and no one CRS fits them; name the source system, or "
           "write points\n";
    return false;
  }
  const std::string& side = polygon && IsSurveyGrid(o.from) ? fromDatum : toDatum;
  datum = side == "NAD27" ? gis::Datum::kNad27 : gis::Datum::kNad83;
  return true;
}

// A run cancelled after its last row, before its output took its name: the
// output is not written (returns 2).
int StopCancelled(const FileJob& a, std::ostream& err) {
  err << a.who << ": cancelled\n";
  return 2;
}

// A converted row as a feature of writer: its point or its cell's outline,
// or no geometry for a failed row (or one without a shape).
RowSink FeatureSink(const std::unique_ptr<gis::FeatureWriter>& writer, bool polygon) {
  return [&writer, polygon](const TableRow& row) {
    if (row.failed || row.shape.size() < 2) {
      writer->AddEmpty(row.fields);
    } else if (!polygon) {
      writer->AddPoint(row.fields, row.shape[0], row.shape[1]);
    } else {
      GeoRing ring(row.shape.size() / 2);
      for (std::size_t i = 0; i < ring.size(); ++i) ring[i] = {row.shape[2 * i], row.shape[2 * i + 1]};
      writer->AddPolygon(row.fields, ring);
    }
  };
}

// The row's error when it has no point to read: a feature without one.
bool LacksPoint(const std::vector<std::string_view>& inputs, std::string& error) {
  if (inputs.size() != 2 || !inputs[0].empty() || !inputs[1].empty()) return false;
  error = "the feature has no point (no geometry, or not a point)";
  return true;
}

// Converts a row, with its shape when one is wanted: the point, or the
// cell's outline as latitude, longitude pairs.
RowConverter RowsConverter(const Converter& converter, const std::string& geometry,
                           bool fromGeometry) {
  if (geometry.empty() && !fromGeometry) {
    // The text table's: its closure as small as std::function keeps in place.
    return [&converter](const std::vector<std::string_view>& inputs, RowResult& result) {
      // One result per worker, kept from row to row with the room of its lists.
      thread_local ConvertResult r;
      converter.Convert(inputs, r);
      if (r.ok())
        result.values.swap(r.values);
      else
        result.error.swap(r.error);
    };
  }
  const bool point = geometry == "point", polygon = geometry == "polygon";
  return [&converter, point, polygon, fromGeometry](const std::vector<std::string_view>& inputs,
                                                    RowResult& result) {
    if (fromGeometry && LacksPoint(inputs, result.error)) return;
    // One result per worker, kept from row to row with the room of its lists.
    thread_local ConvertResult r;
    converter.Convert(inputs, r);
    if (!r.ok()) {
      result.error.swap(r.error);
      return;
    }
    result.values.swap(r.values);
    if (point && r.hasPoint) result.shape = {r.latitude, r.longitude};
    if (!polygon) return;
    result.shape.reserve(r.cell.size() * 2);
    for (const GeoVertex& v : r.cell) {
      result.shape.push_back(v.latitude);
      result.shape.push_back(v.longitude);
    }
  };
}

// The table's columns and rows told to the converter's shape.
void SetUpTable(FileJob& a, const Converter& converter, bool progress) {
  a.table.defaultColumnCount = converter.InputFieldCount();
  a.table.resultNames = converter.ResultNames();
  a.table.progress = progress;
}

// Opens a writer for the column names it is given.
using OpenWriter = std::function<std::unique_ptr<gis::FeatureWriter>(
    const std::vector<std::string>& names, const TableSummary& summary)>;

// The rows converted into a writer opened on the column names (an empty
// table's writer on the result columns alone) and finished when every row
// is in: a failed row keeps its place.
int ConvertToWriter(FileJob& a, std::istream& input, const RowConverter& convert, bool polygon,
                    const OpenWriter& open, std::ostream& err) {
  std::unique_ptr<gis::FeatureWriter> writer;
  a.table.columnSink = [&](const std::vector<std::string>& names) {
    writer = open(names, a.summary);
  };
  a.table.rowSink = FeatureSink(writer, polygon);
  std::ostringstream unused;
  int status = 0;
  try {
    status = ConvertTable(input, unused, err, a.table, convert, a.summary);
    if (status != 2 && Cancelled(a.table)) status = StopCancelled(a, err);
    if (status != 2) {
      if (!writer) {
        std::vector<std::string> names = a.table.resultNames;
        names.push_back(a.table.errorName);
        writer = open(names, a.summary);
      }
      writer->Finish();
    }
  } catch (const std::exception& e) {
    err << a.who << ": " << e.what() << "\n";
    return 2;
  }
  return status;
}

// Rows to features of a GIS file: every input and result column a field,
// the point or the cell's outline the geometry; a failed row keeps its place
// without geometry.
int ConvertToGis(FileJob& a, const Converter& converter, const std::string& driver,
                 std::istream& input, std::ostream& err, bool progress) {
  const gis::GisModule* gisModule = LoadModule(a.who, err);
  if (gisModule == nullptr) return 2;
  const bool polygon = a.geometry == "polygon";
  gis::Datum datum = gis::Datum::kNad83;
  if (!ShapesDatum(a, converter.options(), polygon, datum, err)) return 2;
  SetUpTable(a, converter, progress);
  const OpenWriter open = [&](const std::vector<std::string>& names, const TableSummary&) {
    return gisModule->openWriter(
        a.output, driver, datum, polygon ? gis::GeometryKind::kPolygon : gis::GeometryKind::kPoint,
        names, gis::LaunderFieldNames(names, driver)[0]);
  };
  return ConvertToWriter(a, input, RowsConverter(converter, polygon ? "polygon" : "point", a.fromGeometry),
                         polygon, open, err);
}

// Rows to a workbook of one sheet (named after the input's sheet or
// layer, else after the output), numbers kept numbers.
int ConvertToWorkbook(FileJob& a, const Converter& converter, const std::string& driver,
                      const TableInput& input, std::ostream& err, bool progress) {
  const gis::GisModule* gisModule = LoadModule(a.who, err);
  if (gisModule == nullptr) return 2;
  SetUpTable(a, converter, progress);
  const std::string sheet =
      input.sheetName.empty() ? std::filesystem::path(a.output).stem().string() : input.sheetName;
  const OpenWriter open = [&](const std::vector<std::string>& names, const TableSummary& summary) {
    return gisModule->openWorkbook(gis::WorkbookRequest{
        a.output, driver, sheet, gis::LaunderFieldNames(names, driver), summary.decimalComma});
  };
  return ConvertToWriter(a, *input.stream, RowsConverter(converter, "", a.fromGeometry), false, open,
                         err);
}

// A GIS or workbook output, its temporary files removed if the run is
// stopped.
int WriteGis(FileJob& a, const Converter& converter, const std::string& driver,
             const TableInput& input, std::ostream& err, bool progress) {
  GuardGisTemporaries(a.output);
  const int status = IsWorkbookDriver(driver)
                         ? ConvertToWorkbook(a, converter, driver, input, err, progress)
                         : ConvertToGis(a, converter, driver, *input.stream, err, progress);
  ReleaseGisTemporaries(a.output);
  return status;
}

// The table converted into the --output file as text (gzip-compressed for
// a .gz), written whole, or into out: the input lines with the result,
// note and error columns appended.
int WriteText(FileJob& a, const Converter& converter, std::istream& input, std::ostream& out,
              std::ostream& err, bool progress) {
  SetUpTable(a, converter, progress);
  const RowConverter convert = RowsConverter(converter, "", a.fromGeometry);
  if (a.output.empty() || a.output == "-")
    return ConvertTable(input, out, err, a.table, convert, a.summary);
  TextOutput output;
  std::string error;
  if (!output.Open(a.output, error)) {
    err << a.who << ": " << error << "\n";
    return 2;
  }
  const int status = ConvertTable(input, output.stream(), err, a.table, convert, a.summary);
  if (status == 2) return 2;  // the old file left as it was
  if (Cancelled(a.table)) return StopCancelled(a, err);
  if (!output.Commit(error)) {
    err << a.who << ": " << error << "\n";
    return 2;
  }
  return status;
}

}  // namespace

bool IsWorkbookDriver(const std::string& driver) { return driver == "XLSX" || driver == "ODS"; }

bool GisDriver(const FileJob& a, std::string& driver, std::string& error) {
  driver.clear();
  if (!a.outputFormat.empty()) {
    driver = a.outputFormat;
  } else if (!a.output.empty() && a.output != "-") {
    driver = gis::WorkbookDriverForPath(a.output);
    if (driver.empty() && gis::SheetKindForPath(a.output) == gis::SheetKind::kWorkbook) {
      // Text in a file so named would open as a damaged workbook.
      error = "'" + a.output + "': workbooks are written as .xlsx or .ods";
      return false;
    }
    if (driver.empty()) driver = gis::DriverForPath(a.output);
    if (driver == "CSV" && a.geometry.empty()) driver.clear();
  }
  if (!a.geometry.empty() && IsWorkbookDriver(driver)) {
    error = "a workbook holds no geometry: --geometry needs a GIS output (.gpkg, .shp, "
            ".geojson, .kml or .csv)";
    return false;
  }
  if (!a.geometry.empty() && driver.empty()) {
    error = a.output.empty() || a.output == "-"
                ? "--geometry needs a GIS --output file"
                : "cannot tell the GIS format of '" + a.output +
                      "': give .gpkg, .shp, .geojson, .kml or .csv, or --output-format";
    return false;
  }
  if (!driver.empty() && (a.output.empty() || a.output == "-")) {
    error = IsWorkbookDriver(driver) ? "a workbook output needs --output FILE"
                                     : "a GIS output needs --output FILE";
    return false;
  }
  return true;
}


int ConvertFile(FileJob& job, const Converter& converter, std::istream& in, std::ostream& out,
                std::ostream& err, bool progress) {
  std::string driver, error;
  if (!GisDriver(job, driver, error)) {
    err << job.who << ": " << error << "\n";
    return 2;
  }
  std::vector<std::string> inputs = job.otherInputs;
  inputs.push_back(job.input);
  if (const std::string same = OutputIsInput(inputs, job.output); !same.empty()) {
    err << job.who << ": " << same << "\n";
    return 2;
  }
  try {
    TableInput input;
    if (!OpenTableInput(job, converter, in, input, err)) return 2;
    if (!driver.empty()) return WriteGis(job, converter, driver, input, err, progress);
    return WriteText(job, converter, *input.stream, out, err, progress);
  } catch (const std::exception& e) {
    // A sheet that cannot be opened or read to its end.
    err << job.who << ": " << e.what() << "\n";
    return 2;
  }
}

}  // namespace ostrel::tables
