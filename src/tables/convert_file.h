// A whole table converted: read from a file or a stream, each row through a
// converter, written whole as text (CSV or TSV, gzip-compressed for a .gz)
// or as the features of a GIS file. What `ostrel convert --input` runs, and what the window's and the
// Python module's file conversions run.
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
  std::string input;         // a file, or empty or "-" for the input stream
  std::string output;        // a file, or empty or "-" for the output stream
  std::string geometry;      // "point", "polygon", or empty (not given)
  std::string outputFormat;  // a GIS driver name, or empty (by the output's name)
  // Rows given as values instead of an input, one column each (a GIS output
  // of values named on a command line).
  std::vector<std::string> values;
  // Other files the run reads (a surveyed layer): the output may be none of them.
  std::vector<std::string> otherInputs;
  std::string who = "ostrel convert";  // the messages' first words
  // The counts of the run once it has run (and the first failed rows, as
  // many as table.keepFailures).
  TableSummary summary;
};

// The GIS driver of the output: by outputFormat, or by an extension only
// GIS files have (.csv only with a geometry). Empty for a plain table.
// False with a message when a geometry asks for a GIS file and the output
// is none.
bool GisDriver(const FileJob& job, std::string& driver, std::string& error);

// Converts the job's rows through converter and writes the output whole:
// a file is replaced only when the run did not stop (status 0 or 1), never
// by a part. Returns 0 when every row converted, 1 when any row failed, 2
// when the run could not start, was cancelled (job.table.cancel: up to the
// moment the output takes its name) or the output could not be written;
// the messages and the summary line go to err.
int ConvertFile(FileJob& job, const Converter& converter, std::istream& in, std::ostream& out,
                std::ostream& err, bool progress);

}  // namespace ostrel::tables
