// The compiled part of the Python module: the one conversion path of the
// notation layer over whole columns, and the routine table of the tool.
//
// A column conversion reads every cell into text while it holds the
// interpreter lock, converts with the lock released on one thread per core
// (each thread a contiguous run of rows, so nothing needs reordering), and
// builds the result columns with the lock held again.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/routine_table.h"
#include "geodesy/conventions.h"
#include "notation/convert_options.h"
#include "notation/converter.h"
#include "notation/text_parts.h"

namespace py = pybind11;

namespace ostrel::python {

namespace {

// Below this many rows one thread does the work.
constexpr std::size_t kRowsPerThreadAtLeast = 2048;

// The texts of one input field, one per row. Cells given as str point into
// the str objects' own UTF-8 (alive while the caller's column is); numbers
// are written into owned text.
struct FieldTexts {
  std::vector<std::string_view> cells;
  std::vector<std::string> owned;  // reserved up front: views into it stay valid
};

// A finite real in plain decimals, as short as reads back to the same value
// ("51.037898", "500000"); the empty text for NaN, which stands for a missing
// cell as in a table read by pandas.
std::string RealText(double value) {
  if (std::isnan(value)) return {};
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, r.ptr);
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
// one of the missing markers (pandas' NA and NaT).
FieldTexts ReadField(py::handle column, std::size_t field, std::size_t fields,
                     const py::tuple& missing) {
  FieldTexts f;
  if (py::isinstance<py::array_t<double>>(column) &&
      py::array::ensure(column).dtype().is(py::dtype::of<double>())) {
    const auto values = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(column);
    if (values.ndim() != 1) throw py::value_error("a column of numbers must be one-dimensional");
    const std::size_t n = static_cast<std::size_t>(values.shape(0));
    f.owned.reserve(n);
    f.cells.reserve(n);
    const double* data = values.data();
    for (std::size_t i = 0; i < n; ++i) {
      f.owned.push_back(RealText(data[i]));
      f.cells.push_back(f.owned.back());
    }
    return f;
  }
  if (!py::isinstance<py::list>(column)) throw py::type_error("a column must be given as a list");
  const py::list list = py::reinterpret_borrow<py::list>(column);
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
      text = RealText(v);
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

// Column results, filled by the workers: a number column holds doubles,
// every other column texts; a failed row has its error and nothing else.
struct Results {
  std::vector<bool> isNumber;
  std::vector<std::vector<double>> numbers;
  std::vector<std::vector<std::string>> texts;
  std::vector<std::string> errors;
  std::vector<char> ok;
};

void ConvertRows(const Converter& converter, const std::vector<FieldTexts>& fields,
                 std::size_t begin, std::size_t end, Results& out) {
  std::vector<std::string_view> inputs(fields.size());
  for (std::size_t row = begin; row < end; ++row) {
    for (std::size_t f = 0; f < fields.size(); ++f) inputs[f] = fields[f].cells[row];
    ConvertResult r = converter.Convert(inputs);
    if (!r.ok()) {
      out.errors[row] = std::move(r.error);
      continue;
    }
    out.ok[row] = 1;
    for (std::size_t c = 0; c < out.isNumber.size() && c < r.values.size(); ++c) {
      if (out.isNumber[c])
        out.numbers[c][row] = ReadNumber(r.values[c]);
      else
        out.texts[c][row] = std::move(r.values[c]);
    }
  }
}

Converter MakeConverter(const py::dict& options, bool dms) {
  ConvertOptions o;
  o.dms = dms;
  std::string error;
  for (const auto& [key, value] : options) {
    const std::string name = py::str(key);
    if (!py::isinstance<py::str>(value))
      throw py::type_error("option " + name + " must be given as text");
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

// A list of str, None in the failed rows; each text is released once copied.
py::list TextColumn(std::vector<std::string>& texts, const std::vector<char>& ok) {
  py::list column(texts.size());
  const py::str empty("");
  for (std::size_t i = 0; i < texts.size(); ++i) {
    py::object item = !ok[i] ? py::object(py::none())
                      : texts[i].empty() ? py::object(empty)
                                         : py::object(py::str(texts[i]));
    PyList_SET_ITEM(column.ptr(), static_cast<Py_ssize_t>(i), item.release().ptr());
    std::string().swap(texts[i]);
  }
  return column;
}

// convert(fields, options, dms, numbers, threads) -> (names, columns, errors)
py::tuple ConvertColumns(const py::list& columns, const py::dict& options, bool dms,
                         bool numbers, unsigned threads, const py::tuple& missing) {
  const Converter converter = MakeConverter(options, dms);
  if (columns.empty()) throw py::value_error("no column to convert");
  std::vector<FieldTexts> fields;
  for (std::size_t f = 0; f < columns.size(); ++f)
    fields.push_back(ReadField(columns[f], f, columns.size(), missing));
  const std::size_t rows = fields[0].cells.size();
  for (const FieldTexts& f : fields)
    if (f.cells.size() != rows) throw py::value_error("the columns differ in length");

  const std::vector<std::string> names = converter.ResultNames();
  Results results;
  results.errors.resize(rows);
  results.ok.assign(rows, 0);
  for (const std::string& name : names) {
    const bool number = numbers && IsNumberColumn(name, converter.options());
    results.isNumber.push_back(number);
    results.numbers.emplace_back(number ? rows : 0, std::numeric_limits<double>::quiet_NaN());
    results.texts.emplace_back(number ? 0 : rows);
  }

  if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
  threads = static_cast<unsigned>(
      std::clamp<std::size_t>(rows / kRowsPerThreadAtLeast, 1, threads));
  {
    py::gil_scoped_release release;
    if (threads == 1) {
      ConvertRows(converter, fields, 0, rows, results);
    } else {
      std::vector<std::thread> workers;
      for (unsigned t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
          ConvertRows(converter, fields, rows * t / threads, rows * (t + 1) / threads, results);
        });
      for (std::thread& w : workers) w.join();
    }
  }

  py::list out;
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (results.isNumber[c]) {
      py::array_t<double> column(static_cast<py::ssize_t>(rows));
      std::copy(results.numbers[c].begin(), results.numbers[c].end(), column.mutable_data());
      out.append(column);
    } else {
      out.append(TextColumn(results.texts[c], results.ok));
    }
  }
  // The errors are the texts of the failed rows.
  std::vector<char> failed(rows);
  for (std::size_t i = 0; i < rows; ++i) failed[i] = !results.ok[i];
  py::list errors = TextColumn(results.errors, failed);
  return py::make_tuple(names, out, errors);
}

py::list RoutineTable() {
  py::list table;
  for (const cli::Routine& r : cli::AllRoutines())
    table.append(py::make_tuple(r.name, r.inputs, r.outputs));
  return table;
}

py::tuple CallRoutine(std::size_t index, const py::tuple& args) {
  const std::vector<cli::Routine>& all = cli::AllRoutines();
  if (index >= all.size()) throw py::index_error("no such routine");
  const cli::Routine& r = all[index];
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
  m.def("convert_columns", &ConvertColumns, py::arg("columns"), py::arg("options"),
        py::arg("dms"), py::arg("numbers"), py::arg("threads"), py::arg("missing"),
        "Converts columns of input fields; returns (names, result columns, errors).");
  m.def("routine_table", &RoutineTable,
        "Every library routine as (name, input names, output names).");
  m.def("call_routine", &CallRoutine, py::arg("index"), py::arg("args"),
        "Calls the routine at this place of the table with its input texts.");
}
