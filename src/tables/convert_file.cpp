#include "tables/convert_file.h"

#include <fstream>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include <sys/stat.h>

#include "geodesy/conventions.h"
#include "gis/gis_module.h"
#include "gis/layer_writer.h"
#include "notation/converter.h"
#include "notation/text_tokens.h"
#include "tables/output_file.h"

namespace ostrel::tables {

namespace {

// The --input file, when one is named (not "-"), as the table's input; the
// size of a regular file noted for the progress bar. A pipe, a FIFO or
// /dev/stdin is read as it comes (never sought: a seek on a pipe fails and
// leaves the stream unreadable). False, with the message written, when it
// cannot be opened or is a directory.
bool OpenInput(FileJob& a, std::ifstream& file, std::istream*& input, std::ostream& err) {
  if (a.input.empty() || a.input == "-") return true;
  struct stat info {};
  if (::stat(a.input.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    err << a.who << ": '" << a.input << "' is a directory, not a table\n";
    return false;
  }
  file.open(a.input, std::ios::binary);
  if (!file) {
    err << a.who << ": cannot open '" << a.input << "'\n";
    return false;
  }
  input = &file;
  if (S_ISREG(info.st_mode) && info.st_size > 0)
    a.table.totalBytes = static_cast<std::uint64_t>(info.st_size);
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

// The input of the features: the values given on the command line as rows
// of one column, else the --input file or standard input. False, with the
// message written, when the file cannot be opened.
bool OpenFeatureInput(FileJob& a, std::istringstream& valuesInput, std::ifstream& inputFile,
                      std::istream*& input, std::ostream& err) {
  if (a.values.empty()) return OpenInput(a, inputFile, input, err);
  std::string text;
  for (const std::string& v : a.values) text += v + "\n";
  valuesInput.str(text);
  input = &valuesInput;
  a.table.format = TableFormat::Tsv;
  a.table.header = HeaderMode::No;
  a.table.columns = {"1"};
  return true;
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

// Converts a row with its shape: the point, or the cell's outline as
// latitude, longitude pairs.
RowConverter ShapeConverter(const Converter& converter, bool polygon) {
  return [&converter, polygon](const std::vector<std::string_view>& inputs, RowResult& result) {
    // One result per worker, kept from row to row with the room of its lists.
    thread_local ConvertResult r;
    converter.Convert(inputs, r);
    if (!r.ok()) {
      result.error.swap(r.error);
      return;
    }
    result.values.swap(r.values);
    if (!polygon) {
      if (r.hasPoint) result.shape = {r.latitude, r.longitude};
      return;
    }
    result.shape.reserve(r.cell.size() * 2);
    for (const GeoVertex& v : r.cell) {
      result.shape.push_back(v.latitude);
      result.shape.push_back(v.longitude);
    }
  };
}

// Rows to features of a GIS file: every input and result column a field,
// the point or the cell's outline the geometry; a failed row keeps its place
// without geometry.
int ConvertToGis(FileJob& a, const Converter& converter, const std::string& driver,
                 std::istream& in, std::ostream& err, bool progress) {
  const gis::GisModule* gisModule = LoadModule(a.who, err);
  if (gisModule == nullptr) return 2;
  std::ifstream inputFile;
  std::istringstream valuesInput;
  std::istream* input = &in;
  if (!OpenFeatureInput(a, valuesInput, inputFile, input, err)) return 2;
  const bool polygon = a.geometry == "polygon";
  gis::Datum datum = gis::Datum::kNad83;
  if (!ShapesDatum(a, converter.options(), polygon, datum, err)) return 2;
  a.table.defaultColumnCount = converter.InputFieldCount();
  a.table.resultNames = converter.ResultNames();
  a.table.progress = progress;
  std::unique_ptr<gis::FeatureWriter> writer;
  const auto open = [&](const std::vector<std::string>& names) {
    writer = gisModule->openWriter(
        a.output, driver, datum, polygon ? gis::GeometryKind::kPolygon : gis::GeometryKind::kPoint,
        names, gis::LaunderFieldNames(names, driver)[0]);
  };
  a.table.columnSink = open;
  a.table.rowSink = FeatureSink(writer, polygon);
  const RowConverter convert = ShapeConverter(converter, polygon);
  std::ostringstream unused;
  int status = 0;
  try {
    status = ConvertTable(*input, unused, err, a.table, convert, a.summary);
    if (status != 2 && Cancelled(a.table)) status = StopCancelled(a, err);
    if (status != 2) {
      if (!writer) {
        // No line at all: an empty layer with the result columns.
        std::vector<std::string> names = a.table.resultNames;
        names.push_back(a.table.errorName);
        open(names);
      }
      writer->Finish();
    }
  } catch (const std::exception& e) {
    err << a.who << ": " << e.what() << "\n";
    return 2;
  }
  return status;
}

// Converts the table into output as text: the input lines with the result,
// note and error columns appended.
int ConvertTextTable(FileJob& a, const Converter& converter, std::istream& in,
                     std::ostream& output, std::ostream& err, bool progress) {
  std::ifstream inputFile;
  std::istream* input = &in;
  if (!OpenInput(a, inputFile, input, err)) return 2;
  a.table.defaultColumnCount = converter.InputFieldCount();
  a.table.resultNames = converter.ResultNames();
  a.table.progress = progress;
  const RowConverter convert = [&converter](const std::vector<std::string_view>& inputs,
                                            RowResult& result) {
    // One result per worker, kept from row to row with the room of its lists.
    thread_local ConvertResult r;
    converter.Convert(inputs, r);
    if (r.ok())
      result.values.swap(r.values);
    else
      result.error.swap(r.error);
  };
  return ConvertTable(*input, output, err, a.table, convert, a.summary);
}

// A GIS output, its temporary files removed if the run is stopped.
int WriteGis(FileJob& a, const Converter& converter, const std::string& driver,
             std::istream& in, std::ostream& err, bool progress) {
  GuardGisTemporaries(a.output);
  const int status = ConvertToGis(a, converter, driver, in, err, progress);
  ReleaseGisTemporaries(a.output);
  return status;
}


// The table converted into the --output file as text, written whole, or
// into out.
int WriteText(FileJob& a, const Converter& converter, std::istream& in, std::ostream& out,
              std::ostream& err, bool progress) {
  if (a.output.empty() || a.output == "-") return ConvertTextTable(a, converter, in, out, err, progress);
  TextOutput output;
  std::string error;
  if (!output.Open(a.output, error)) {
    err << a.who << ": " << error << "\n";
    return 2;
  }
  const int status = ConvertTextTable(a, converter, in, output.stream(), err, progress);
  if (status == 2) return 2;  // the old file left as it was
  if (Cancelled(a.table)) return StopCancelled(a, err);
  if (!output.Commit(error)) {
    err << a.who << ": " << error << "\n";
    return 2;
  }
  return status;
}

}  // namespace

// The GIS driver of the output: by --output-format, or by an extension only
// GIS files have (.csv only with --geometry). Empty for a plain table.
// False with a message when a geometry asks for a GIS file and the output
// is none.
bool GisDriver(const FileJob& a, std::string& driver, std::string& error) {
  driver.clear();
  if (!a.outputFormat.empty()) {
    driver = a.outputFormat;
  } else if (!a.output.empty() && a.output != "-") {
    driver = gis::DriverForPath(a.output);
    if (driver == "CSV" && a.geometry.empty()) driver.clear();
  }
  if (!a.geometry.empty() && driver.empty()) {
    error = a.output.empty() || a.output == "-"
                ? "--geometry needs a GIS --output file"
                : "cannot tell the GIS format of '" + a.output +
                      "': give .gpkg, .shp, .geojson, .kml or .csv, or --output-format";
    return false;
  }
  if (!driver.empty() && (a.output.empty() || a.output == "-")) {
    error = "a GIS output needs --output FILE";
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
  if (!driver.empty()) return WriteGis(job, converter, driver, in, err, progress);
  return WriteText(job, converter, in, out, err, progress);
}

}  // namespace ostrel::tables
