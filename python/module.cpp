// The compiled part of the Python module: the one conversion path of the
// notation layer over whole columns, and the routine table of the tool.
//
// A column conversion reads the cells while it holds the interpreter lock,
// converts them with the lock released on one thread per core, each thread
// taking the next block of contiguous rows as soon as it is done with one,
// and fills the result columns in place, so nothing needs reordering.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <sstream>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "routines/routine_table.h"
#include "gis/grid_layer.h"
#include "gis/layer_writer.h"
#include "gis/sheet_formats.h"
#include "gis/survey_layer.h"
#include "geodesy/conventions.h"
#include "notation/convert_options.h"
#include "notation/converter.h"
#include "notation/system.h"
#include "tables/convert_file.h"

#ifndef OSTREL_VERSION
#define OSTREL_VERSION "unknown"
#endif

namespace py = pybind11;

namespace ostrel::python {

namespace {

// Rows are converted in blocks: each worker takes the next block when it has
// done one, and the calling thread turns the done blocks into Python objects
// in order meanwhile. At most kBlocksAhead blocks a worker are done or under
// way ahead of the calling thread, so memory stays that of a few blocks.
constexpr std::size_t kBlockRows = 4096;
constexpr std::size_t kBlocksAhead = 16;

// One input field: a float64 array (written as text by the workers) or the
// texts of its cells. Cells given as str point into the str objects' own
// UTF-8, alive while the caller's column is; other cells are owned text.
struct Field {
  const double* reals = nullptr;
  std::vector<std::string_view> cells;
  std::vector<std::string> owned;  // reserved up front: views into it stay valid
  std::size_t size() const { return reals ? realCount : cells.size(); }
  std::size_t realCount = 0;
};

// A finite real in plain decimals, as short as reads back to the same value
// ("51.037898", "500000"); the empty text for NaN, which stands for a missing
// cell as in a table read by pandas.
using RealBuffer = std::array<char, 400>;  // the longest double in plain decimals fits

// A value with few decimals (as read from a table: 51.037898) is written
// without the general algorithm: with the fewest decimals k whose nearest
// whole number of 10^-k parts (below 10^15: exact, and the product's error
// far below a half) divides back to the value exactly (the
// division of two whole doubles rounds as the reading of the text does),
// when no neighbour of that number does too. Anything else, or in doubt:
// std::to_chars, whose text this always is.
bool ShortDecimals(double value, RealBuffer& buffer, std::size_t& size) {
  static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const double magnitude = std::fabs(value);
  if (!(magnitude > 0.0) || magnitude >= 1e6) return false;
  for (int k = 0; k < 10; ++k) {
    const auto parts = static_cast<double>(static_cast<std::int64_t>(magnitude * kPowers[k] + 0.5));
    if (parts / kPowers[k] != magnitude) continue;
    if ((parts - 1) / kPowers[k] == magnitude || (parts + 1) / kPowers[k] == magnitude) return false;
    char digits[24];
    auto r = std::to_chars(digits, digits + sizeof digits, static_cast<std::uint64_t>(parts));
    std::size_t n = static_cast<std::size_t>(r.ptr - digits), at = 0;
    if (std::signbit(value)) buffer[at++] = '-';
    const std::size_t whole = n > static_cast<std::size_t>(k) ? n - k : 0;
    if (whole == 0) buffer[at++] = '0';
    for (std::size_t i = 0; i < whole; ++i) buffer[at++] = digits[i];
    if (k > 0) {
      buffer[at++] = '.';
      for (std::size_t z = n; z < static_cast<std::size_t>(k); ++z) buffer[at++] = '0';
      for (std::size_t i = whole; i < n; ++i) buffer[at++] = digits[i];
    }
    size = at;
    return true;
  }
  return false;
}

std::string_view RealText(double value, RealBuffer& buffer) {
  if (std::isnan(value)) return {};
  std::size_t size = 0;
  if (ShortDecimals(value, buffer, size)) return std::string_view(buffer.data(), size);
  const auto r =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
  return std::string_view(buffer.data(), static_cast<std::size_t>(r.ptr - buffer.data()));
}

[[noreturn]] void NotAText(std::size_t field, std::size_t fields, std::size_t row,
                           py::handle cell) {
  std::string where = "values";
  if (fields > 1) where += "[" + std::to_string(field) + "]";
  throw py::type_error(where + "[" + std::to_string(row) +
                       "]: expected a string or a number, got " +
                       std::string(py::str(py::type::handle_of(cell).attr("__name__"))));
}

// pandas' markers compare as neither equal nor unequal, so they are found by
// identity.
bool IsMissingMarker(PyObject* cell, const py::tuple& missing) {
  for (const py::handle marker : missing)
    if (marker.ptr() == cell) return true;
  return false;
}

// Reads one column: a float64 array, or a list of str, numbers, None or
// one of the missing markers (pandas' NA and NaT). keep holds what the
// field points into.
Field ReadField(py::handle column, std::size_t field, std::size_t fields,
                const py::tuple& missing, std::vector<py::object>& keep) {
  Field f;
  if (py::isinstance<py::array>(column) &&
      py::array::ensure(column).dtype().is(py::dtype::of<double>())) {
    const auto values = py::array_t<double, py::array::c_style>::ensure(column);
    if (!values || values.ndim() != 1)
      throw py::value_error("a column of numbers must be one-dimensional");
    f.reals = values.data();
    f.realCount = static_cast<std::size_t>(values.shape(0));
    keep.push_back(values);
    return f;
  }
  if (!py::isinstance<py::list>(column)) throw py::type_error("a column must be given as a list");
  const py::list list = py::reinterpret_borrow<py::list>(column);
  keep.push_back(list);
  const std::size_t n = list.size();
  f.cells.reserve(n);
  f.owned.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    PyObject* cell = PyList_GET_ITEM(list.ptr(), static_cast<Py_ssize_t>(i));
    if (PyUnicode_Check(cell)) {
      Py_ssize_t size = 0;
      const char* text = PyUnicode_AsUTF8AndSize(cell, &size);
      if (!text) throw py::error_already_set();
      f.cells.emplace_back(text, static_cast<std::size_t>(size));
      continue;
    }
    std::string text;
    if (cell == Py_None || IsMissingMarker(cell, missing)) {
      // a missing cell reads as an empty one
    } else if (PyBool_Check(cell)) {
      NotAText(field, fields, i, cell);
    } else if (PyLong_Check(cell) || PyIndex_Check(cell)) {
      text = py::str(py::handle(cell));
    } else if (PyFloat_Check(cell) || PyObject_HasAttrString(cell, "__float__")) {
      const double v = PyFloat_AsDouble(cell);
      if (v == -1.0 && PyErr_Occurred()) throw py::error_already_set();
      RealBuffer buffer;
      text = RealText(v, buffer);
    } else {
      NotAText(field, fields, i, cell);
    }
    f.owned.push_back(std::move(text));
    f.cells.push_back(f.owned.back());
  }
  return f;
}

bool IsNumberColumn(const std::string& name, const ConvertOptions& options) {
  if (name == "latitude" || name == "longitude") return !options.dms;
  return name == "easting" || name == "northing" || name == "north_m" || name == "east_m";
}

double ReadNumber(std::string_view text) {
  double v = 0;
  return ReadFiniteReal(text, v) ? v : std::numeric_limits<double>::quiet_NaN();
}

// The result columns. A number column is a float64 array the workers write
// into directly (NaN where a row failed); a text column is an array of
// objects the calling thread fills block by block.
struct Columns {
  std::vector<bool> isNumber;
  std::vector<double*> numbers;  // per column, null for a text column
  std::vector<py::array> texts;  // per column, empty for a number column
  py::array errors;
  py::array shapes;              // WKT, when a geometry is asked for
};

// One block's texts, kept between its conversion and its collection.
struct Block {
  std::size_t begin = 0, end = 0;
  std::vector<std::vector<std::string>> texts;  // per column, per row of the block
  std::vector<std::string> errors;
  std::vector<char> ok;
  std::vector<std::string> shapes;  // WKT per row when a geometry is asked for
};

enum class Shape { kNone, kPoint, kPolygon };

void AppendCoordinate(std::string& wkt, double longitude, double latitude) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.9f %.9f", longitude, latitude);
  wkt.append(text, static_cast<std::size_t>(n));
}

// The WKT of the converted point or of the cell's outline (closed); empty
// when there is none.
std::string ShapeText(const ConvertResult& r, Shape shape) {
  std::string wkt;
  if (shape == Shape::kPoint && r.hasPoint) {
    wkt = "POINT (";
    AppendCoordinate(wkt, r.longitude, r.latitude);
    wkt += ")";
  } else if (shape == Shape::kPolygon && r.cell.size() >= 3) {
    wkt = "POLYGON ((";
    for (const GeoVertex& v : r.cell) {
      AppendCoordinate(wkt, v.longitude, v.latitude);
      wkt += ",";
    }
    AppendCoordinate(wkt, r.cell[0].longitude, r.cell[0].latitude);
    wkt += "))";
  }
  return wkt;
}

std::string RingText(const GeoRing& ring) {
  ConvertResult r;
  r.cell = ring;
  return ShapeText(r, Shape::kPolygon);
}

void ConvertBlock(const Converter& converter, const std::vector<Field>& fields,
                  const Columns& columns, Shape shape, Block& block) {
  const std::size_t count = block.end - block.begin;
  for (auto& t : block.texts) t.resize(count);
  block.errors.assign(count, std::string());
  block.ok.assign(count, 0);
  block.shapes.assign(shape == Shape::kNone ? 0 : count, std::string());
  std::vector<std::string_view> inputs(fields.size());
  std::vector<RealBuffer> buffers(fields.size());
  ConvertResult r;  // its room kept from row to row
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t row = block.begin + i;
    for (std::size_t f = 0; f < fields.size(); ++f)
      inputs[f] = fields[f].reals ? RealText(fields[f].reals[row], buffers[f])
                                  : fields[f].cells[row];
    converter.Convert(inputs, r);
    if (!r.ok()) {
      block.errors[i] = std::move(r.error);
      continue;
    }
    block.ok[i] = 1;
    if (shape != Shape::kNone) block.shapes[i] = ShapeText(r, shape);
    for (std::size_t c = 0; c < columns.isNumber.size() && c < r.values.size(); ++c) {
      if (columns.isNumber[c])
        columns.numbers[c][row] = ReadNumber(r.values[c]);
      else
        block.texts[c][i] = std::move(r.values[c]);
    }
  }
}

// Puts a block's texts into its rows of the arrays: None where a row has
// none, and the previous row's object again when the text repeats (zones,
// reference points, empty notes).
void CollectBlock(const Block& block, Columns& columns) {
  // ofConverted: the texts of the converted rows (results), or of the
  // failed ones (errors).
  auto put = [&](py::array& array, const std::vector<std::string>& texts, bool ofConverted) {
    PyObject** items = static_cast<PyObject**>(array.mutable_data()) + block.begin;
    PyObject* last = nullptr;
    std::string_view lastText;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      PyObject* item;
      if ((block.ok[i] != 0) != ofConverted) {
        item = Py_None;
        Py_INCREF(item);
      } else if (last && texts[i] == lastText) {
        item = last;
        Py_INCREF(item);
      } else {
        item = PyUnicode_FromStringAndSize(texts[i].data(), static_cast<Py_ssize_t>(texts[i].size()));
        if (!item) throw py::error_already_set();
        last = item;
        lastText = texts[i];
      }
      std::swap(items[i], item);
      Py_XDECREF(item);  // what the new array held (None or nothing)
    }
  };
  for (std::size_t c = 0; c < columns.isNumber.size(); ++c)
    if (!columns.isNumber[c]) put(columns.texts[c], block.texts[c], true);
  put(columns.errors, block.errors, false);
  if (!block.shapes.empty()) put(columns.shapes, block.shapes, true);
}

// Converts rows 0..rows in blocks of kBlockRows on `threads` workers that
// stay for the whole column, each taking the next block as soon as it is
// done with one; the calling thread collects the done blocks in order,
// without the interpreter lock while it waits for one. When collect throws
// (a Python error), the workers stop after their block and the error goes on.
template <class Convert, class Collect>
void ConvertInBlocks(std::size_t rows, unsigned threads, std::size_t columns, Convert convert,
                     Collect collect) {
  const std::size_t blocks = (rows + kBlockRows - 1) / kBlockRows;
  threads = static_cast<unsigned>(std::clamp<std::size_t>(blocks, 1, threads));
  const std::size_t slots = std::min(blocks, kBlocksAhead * threads);
  std::vector<Block> ring(slots);
  std::vector<char> done(slots, 0);
  for (Block& b : ring) b.texts.resize(columns);
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t next = 0, collected = 0;
  bool stop = false;
  auto work = [&] {
    for (;;) {
      std::size_t b;
      {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return stop || next >= blocks || next < collected + slots; });
        if (stop || next >= blocks) return;
        b = next++;
      }
      Block& block = ring[b % slots];
      block.begin = b * kBlockRows;
      block.end = std::min(rows, block.begin + kBlockRows);
      convert(block);
      {
        std::lock_guard lock(mutex);
        done[b % slots] = 1;
      }
      changed.notify_all();
    }
  };
  struct Workers {
    std::vector<std::thread> threads;
    std::mutex& mutex;
    std::condition_variable& changed;
    bool& stop;
    ~Workers() {
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      changed.notify_all();
      py::gil_scoped_release release;
      for (std::thread& t : threads) t.join();
    }
  } workers{{}, mutex, changed, stop};
  for (unsigned t = 0; t < threads; ++t) workers.threads.emplace_back(work);
  for (std::size_t b = 0; b < blocks; ++b) {
    {
      py::gil_scoped_release release;
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return done[b % slots] != 0; });
    }
    collect(ring[b % slots]);
    {
      std::lock_guard lock(mutex);
      done[b % slots] = 0;
      collected = b + 1;
    }
    changed.notify_all();
  }
}

// A surveyed layer, loaded once and kept while the file stays the same, so
// that converting one column after another does not read it again.
std::shared_ptr<const SurveyedCells> SurveyLayer(const std::string& path) {
  static std::mutex mutex;
  static std::string lastPath;
  static std::filesystem::file_time_type lastTime;
  static std::uintmax_t lastSize = 0;
  static std::shared_ptr<const SurveyedCells> last;
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  const auto size = ec ? 0 : std::filesystem::file_size(path, ec);
  std::lock_guard<std::mutex> lock(mutex);
  if (last && !ec && path == lastPath && time == lastTime && size == lastSize) return last;
  try {
    last = gis::LoadSurveyLayer(path);
  } catch (const gis::Error& e) {
    last.reset();
    throw py::value_error(e.what());
  }
  lastPath = path;
  lastTime = time;
  lastSize = size;
  return last;
}

Converter MakeConverter(const py::dict& options, bool dms, bool outline = false) {
  ConvertOptions o;
  o.dms = dms;
  o.outline = outline;
  std::string error;
  for (const auto& [key, value] : options) {
    const std::string name = py::str(key);
    if (!py::isinstance<py::str>(value))
      throw py::type_error("option " + name + " must be given as text");
    if (name == "survey") {
      o.survey = SurveyLayer(value.cast<std::string>());
      continue;
    }
    switch (ReadConvertOption(name, value.cast<std::string>(), "", o, error)) {
      case OptionRead::kSet: break;
      case OptionRead::kUnknown: throw py::type_error("unknown option '" + name + "'");
      case OptionRead::kBad: throw py::value_error(error);
    }
  }
  Converter converter;
  if (!Converter::Make(o, converter, error)) throw py::value_error(error);
  return converter;
}

// An array of n Python objects, for CollectBlock to fill.
py::array ObjectArray(std::size_t n) {
  return py::array(py::dtype("O"), std::vector<py::ssize_t>{static_cast<py::ssize_t>(n)},
                   std::vector<py::ssize_t>{});
}

// The datum the shapes of a run lie on, "NAD83" or "NAD27": a converted
// point on the destination's; a cell's outline on the datum of the side the
// cell comes from, the source's for a dls, nts or frontier source, else the
// destination's. Empty when the shapes of one run may lie on both: outlines
// read from "auto" across a datum shift (a survey cell on the source's
// datum, any other on the destination's); refused (ValueError) when the
// shapes are to carry one CRS.
std::string ShapeDatum(const ConvertOptions& o, Shape shape, bool oneCrs) {
  const std::string from = UpperCase(o.fromDatum.empty() ? o.datum : o.fromDatum);
  const std::string to = UpperCase(o.toDatum.empty() ? o.datum : o.toDatum);
  if (shape != Shape::kPolygon || from == to) return to;
  if (!o.detect) return IsSurveyGrid(o.from) ? from : to;
  if (oneCrs)
    throw py::value_error(
        "outlines read with from_=\"auto\" across a datum shift lie on two datums (a dls, "
        "nts or frontier cell on the source's, any other on the destination's), so no one "
        "CRS fits them: name the source system, or ask for points");
  return {};
}

// convert_columns(fields, options, dms, numbers, threads, missing, geometry, one_crs)
//   -> (names, result columns, errors, WKT column or None, datum of the shapes or None)
// one_crs: the shapes must lie on one datum (they are to carry one CRS);
// outlines that may lie on two are refused before anything is converted.
py::tuple ConvertColumns(const py::list& inputColumns, const py::dict& options, bool dms,
                         bool numbers, unsigned threads, const py::tuple& missing,
                         const std::string& geometry, bool oneCrs) {
  Shape shape = Shape::kNone;
  if (geometry == "point") shape = Shape::kPoint;
  else if (geometry == "polygon") shape = Shape::kPolygon;
  else if (!geometry.empty())
    throw py::value_error("geometry is \"point\" or \"polygon\", not '" + geometry + "'");
  const Converter converter = MakeConverter(options, dms, shape == Shape::kPolygon);
  const std::string shapeDatum = ShapeDatum(converter.options(), shape, oneCrs);
  if (inputColumns.empty()) throw py::value_error("no column to convert");
  std::vector<py::object> keep;
  std::vector<Field> fields;
  for (std::size_t f = 0; f < inputColumns.size(); ++f)
    fields.push_back(ReadField(inputColumns[f], f, inputColumns.size(), missing, keep));
  const std::size_t rows = fields[0].size();
  for (const Field& f : fields)
    if (f.size() != rows) throw py::value_error("the columns differ in length");

  const std::vector<std::string> names = converter.ResultNames();
  Columns columns;
  py::list out;
  for (const std::string& name : names) {
    const bool number = numbers && IsNumberColumn(name, converter.options());
    columns.isNumber.push_back(number);
    if (number) {
      py::array_t<double> column(static_cast<py::ssize_t>(rows));
      std::fill_n(column.mutable_data(), rows, std::numeric_limits<double>::quiet_NaN());
      columns.numbers.push_back(column.mutable_data());
      columns.texts.push_back(ObjectArray(0));
      out.append(column);
    } else {
      columns.numbers.push_back(nullptr);
      columns.texts.push_back(ObjectArray(rows));
      out.append(columns.texts.back());
    }
  }
  columns.errors = ObjectArray(rows);
  columns.shapes = ObjectArray(shape == Shape::kNone ? 0 : rows);

  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  ConvertInBlocks(rows, threads, names.size(), [&](Block& block) {
    ConvertBlock(converter, fields, columns, shape, block);
  }, [&](const Block& block) { CollectBlock(block, columns); });
  const auto noneOr = [](bool none, py::object value) {
    return none ? py::object(py::none()) : value;
  };
  return py::make_tuple(names, out, columns.errors,
                        noneOr(shape == Shape::kNone, columns.shapes),
                        noneOr(shapeDatum.empty(), py::str(shapeDatum)));
}

// grid(system, area, within, bbox) -> (names, columns, WKT column): every
// cell of the area, as ostrel grid writes it.
py::tuple Grid(const std::string& system, const std::string& area, const std::string& within,
               const py::object& bbox) {
  gis::GridRequest request;
  if (system == "dls") request.system = gis::GridSystem::kDls;
  else if (system == "nts") request.system = gis::GridSystem::kNts;
  else if (system == "frontier") request.system = gis::GridSystem::kFrontier;
  else throw py::value_error("system is dls, nts or frontier, not '" + system + "'");
  request.area = area;
  request.within = within;
  if (!bbox.is_none()) {
    const auto box = bbox.cast<std::vector<double>>();
    if (box.size() != 4) throw py::value_error("bbox is (south, west, north, east)");
    request.hasBox = true;
    request.south = box[0];
    request.west = box[1];
    request.north = box[2];
    request.east = box[3];
  }
  gis::GridPlan plan;
  std::string error;
  if (!gis::PlanGrid(request, plan, error)) throw py::value_error(error);
  const std::vector<std::string> names = gis::GridFieldNames(request.system);
  std::vector<std::vector<std::string>> columns(names.size());
  std::vector<std::string> shapes;
  {
    py::gil_scoped_release release;
    gis::EmitGrid(plan, [&](const gis::GridCell& c) {
      for (std::size_t i = 0; i < names.size(); ++i) columns[i].push_back(c.values[i]);
      shapes.push_back(RingText(c.ring));
    });
  }
  return py::make_tuple(names, columns, shapes);
}

// The file options of convert_file, as ostrel convert takes them.
struct FileOptions {
  std::vector<std::string> columns;
  std::string layer, delimiter, geometry, outputFormat;
  int decimalComma = -1, header = -1;  // -1: detected, 0: no, 1: yes
  unsigned threads = 0;
};

// The job of convert_file: its input and output, how the table is read and
// written. Throws ValueError for a delimiter or output format not known.
tables::FileJob MakeFileJob(const std::string& input, const std::string& output,
                            const FileOptions& f) {
  tables::FileJob job;
  job.who = "convert_file";
  job.input = input;
  job.output = output;
  job.layer = f.layer;
  job.geometry = f.geometry;
  job.table.columns = f.columns;
  job.table.threads = f.threads;
  if (!f.delimiter.empty()) {
    const std::string& d = f.delimiter;
    job.table.delimiter = d == "tab" || d == "\t" ? '\t' : d.size() == 1 ? d[0] : 0;
    if (d.size() == 1 && std::string_view(",;\t|").find(d[0]) == std::string_view::npos)
      job.table.delimiter = 0;
    if (job.table.delimiter == 0)
      throw py::value_error("delimiter is ',', ';', '|' or 'tab', not '" + d + "'");
  }
  if (f.decimalComma >= 0)
    job.table.decimalComma = f.decimalComma ? tables::DecimalComma::Yes : tables::DecimalComma::No;
  if (f.header >= 0) job.table.header = f.header ? tables::HeaderMode::Yes : tables::HeaderMode::No;
  if (!f.outputFormat.empty()) {
    job.outputFormat = gis::WorkbookDriverForFormatName(f.outputFormat);
    if (job.outputFormat.empty()) job.outputFormat = gis::DriverForFormatName(f.outputFormat);
    if (job.outputFormat.empty())
      throw py::value_error("unknown output_format '" + f.outputFormat + "'");
  }
  return job;
}

// convert_file(input, output, options, dms, file options) -> (status,
// rows converted, rows failed, messages): a whole file converted as
// ostrel convert --input --output does, the interpreter released.
py::tuple ConvertFile(const std::string& input, const std::string& output, py::dict options,
                      bool dms, const FileOptions& f) {
  if (output.empty() || output == "-") throw py::value_error("convert_file needs an output file");
  tables::FileJob job = MakeFileJob(input, output, f);
  if (options.contains("from") && py::str(options["from"]).cast<std::string>() == "geometry") {
    job.fromGeometry = true;
    options["from"] = "latlon";
  }
  if (options.contains("survey")) job.otherInputs.push_back(options["survey"].cast<std::string>());
  const Converter converter = MakeConverter(options, dms, f.geometry == "polygon");
  std::istringstream in;
  std::ostringstream out, err;
  int status = 0;
  {
    py::gil_scoped_release release;
    status = tables::ConvertFile(job, converter, in, out, err, false);
  }
  return py::make_tuple(status, job.summary.converted, job.summary.failed, err.str());
}

py::list RoutineTable() {
  py::list table;
  for (const routines::Routine& r : routines::AllRoutines())
    table.append(py::make_tuple(r.name, r.inputs, r.outputs));
  return table;
}

py::tuple CallRoutine(std::size_t index, const py::tuple& args) {
  const std::vector<routines::Routine>& all = routines::AllRoutines();
  if (index >= all.size()) throw py::index_error("no such routine");
  const routines::Routine& r = all[index];
  std::vector<std::string> inputs;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!py::isinstance<py::str>(args[i]))
      throw py::type_error(r.name + "(): " + r.inputs.at(i) + " must be a str, got " +
                           std::string(py::str(py::type::handle_of(args[i]).attr("__name__"))));
    inputs.push_back(args[i].cast<std::string>());
  }
  std::vector<std::string> outputs;
  try {
    outputs = r.call(inputs);
  } catch (const ParseError& e) {
    throw py::value_error(e.what());
  }
  return py::cast(outputs);
}

}  // namespace

}  // namespace ostrel::python

PYBIND11_MODULE(_ostrel, m) {
  using namespace ostrel::python;
  m.doc() = "The compiled core of the ostrel module; use the functions of ostrel itself.";
  m.def("grid", &Grid, py::arg("system"), py::arg("area"), py::arg("within"), py::arg("bbox"),
        "Every cell of an area: (field names, field columns, WKT column).");
  m.def("convert_columns", &ConvertColumns, py::arg("columns"), py::arg("options"),
        py::arg("dms"), py::arg("numbers"), py::arg("threads"), py::arg("missing"),
        py::arg("geometry") = "", py::arg("one_crs") = false,
        "Converts columns of input fields; returns (names, result columns, errors, WKT column "
        "or None, datum of the shapes or None).");
  py::class_<FileOptions>(m, "FileOptions")
      .def(py::init<>())
      .def_readwrite("columns", &FileOptions::columns)
      .def_readwrite("layer", &FileOptions::layer)
      .def_readwrite("delimiter", &FileOptions::delimiter)
      .def_readwrite("geometry", &FileOptions::geometry)
      .def_readwrite("output_format", &FileOptions::outputFormat)
      .def_readwrite("decimal_comma", &FileOptions::decimalComma)
      .def_readwrite("header", &FileOptions::header)
      .def_readwrite("threads", &FileOptions::threads);
  m.def("convert_file", &ConvertFile, py::arg("input"), py::arg("output"), py::arg("options"),
        py::arg("dms"), py::arg("file_options"),
        "Converts a whole file; returns (status, rows converted, rows failed, messages).");
  m.attr("__version__") = OSTREL_VERSION;
  m.def("routine_table", &RoutineTable,
        "Every library routine as (name, input names, output names).");
  m.def("call_routine", &CallRoutine, py::arg("index"), py::arg("args"),
        "Calls the routine at this place of the table with its input texts.");
}
