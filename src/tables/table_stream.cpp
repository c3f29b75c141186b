#include "tables/table_stream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <istream>
#include <optional>
#include <ostream>
#include <thread>

#include "tables/progress_bar.h"
#include "tables/table_batch.h"
#include "tables/table_fields.h"
#include "tables/table_header.h"
#include "tables/table_lines.h"
#include "tables/table_pipeline.h"

namespace ostrel::tables {

namespace {

// The closing summary line, once the progress is wiped; returns code.
int Summarise(int code, const TableSummary& summary, TableProgress& progress, std::ostream& err) {
  progress.Clear();
  err << "ostrel: " << summary.converted << " row" << (summary.converted == 1 ? "" : "s")
      << " converted, " << summary.failed << " failed\n";
  return code;
}

// A run that stops short: the progress wiped and the message written;
// returns 2.
int Stop(const std::string& message, TableProgress& progress, std::ostream& err) {
  progress.Clear();
  err << "ostrel: " << message << "\n";
  return 2;
}

// How every row is read and written, as far as the first line tells (the
// input columns are resolved apart).
RowLayout LayOutRows(const FirstLine& first, const TableOptions& options) {
  RowLayout layout;
  layout.resultCount = options.resultNames.size();
  layout.toSink = static_cast<bool>(options.rowSink);
  layout.delimiter = first.delimiter;
  layout.quoting = Quoting(first.delimiter);
  layout.decimalComma = UsesDecimalComma(options, first.delimiter);
  layout.fieldCount = first.fields.size();
  layout.headerWidth = first.header ? first.fields.size() : 0;
  layout.keepFailures = options.keepFailures;
  return layout;
}

unsigned WorkerCount(const TableOptions& options) {
  return options.threads ? options.threads : std::max(1u, std::thread::hardware_concurrency());
}

// Hands the column names to the column sink, if there is one. False, with
// the message written, when it throws.
bool SendColumnNames(const FirstLine& first, const TableOptions& options,
                     TableProgress& progress, std::ostream& err) {
  const std::vector<std::string> names = ColumnNames(first, options);
  try {
    if (options.columnSink) options.columnSink(names);
  } catch (const std::exception& e) {
    Stop(e.what(), progress, err);
    return false;
  }
  return true;
}

// The end of a run whose every batch is written: the counts in the summary,
// and the status with its closing line (or the message of a failed write).
int CloseRun(const Pipeline& pipeline, const LineReader& reader, std::ostream& out,
             std::ostream& err, TableProgress& progress, TableSummary& summary) {
  if (!reader.error().empty()) return Stop(reader.error(), progress, err);
  if (pipeline.writeFailed()) {
    const std::string& message = pipeline.writeMessage();
    return Stop(message.empty() ? "cannot write the output" : message, progress, err);
  }
  errno = 0;
  out.flush();
  const int flushError = errno;
  summary.windows1252 = reader.windows1252();
  if (summary.windows1252) {
    progress.Clear();
    err << "ostrel: the input is not UTF-8: read as Windows-1252 and written as UTF-8\n";
  }
  summary.failed = pipeline.failed();
  summary.failures = pipeline.failures();
  summary.rows -= pipeline.skipped();
  summary.converted = summary.rows - summary.failed;
  if (!out)
    return Stop(flushError != 0
                    ? std::string("cannot write the output: ") + std::strerror(flushError)
                    : std::string("cannot write the output"),
                progress, err);
  return Summarise(summary.failed ? 1 : 0, summary, progress, err);
}

}  // namespace

int ConvertTable(std::istream& in, std::ostream& out, std::ostream& err,
                 const TableOptions& options, const RowConverter& convert,
                 TableSummary& summary) {
  summary = {};
  LineReader reader(in, options.windows1252);
  TableProgress progress(err, options.progress, options.totalBytes);
  const std::string_view start = reader.Head();
  const std::string unreadable = reader.error().empty() ? UnreadableInput(start) : reader.error();
  if (!unreadable.empty()) return Stop(unreadable, progress, err);
  // The first line's delimiter tells where a quoted field may hold a line
  // end; blank lines are no rows.
  reader.SkipBlankLines();
  const std::string_view head = reader.Head();
  reader.SetDelimiter(TableDelimiter(options, head.substr(0, head.find('\n'))));
  const std::optional<std::string_view> line = reader.Next();
  if (!line) return Summarise(0, summary, progress, err);

  const FirstLine first = ReadFirstLine(*line, options);
  RowLayout layout = LayOutRows(first, options);
  // Told before the column sink is called, for a writer it opens.
  summary.delimiter = layout.delimiter;
  summary.decimalComma = layout.decimalComma;
  std::string problem = ResolveColumns(options, first.fields, first.header, layout.columns);
  if (problem.empty()) problem = CheckColumns(options, first, layout.columns);
  if (!problem.empty()) return Stop(problem, progress, err);
  reader.SetDelimiter(first.delimiter);
  // A GIS output has no text head to carry it.
  if (first.byteOrderMark && !layout.toSink) out << kByteOrderMark;

  const RowConverter commas = layout.decimalComma ? WithDecimalCommas(convert) : RowConverter();
  // One worker converts in this thread; more run beside a reader and a writer.
  Pipeline pipeline(layout, layout.decimalComma ? commas : convert, out, options.rowSink,
                    WorkerCount(options));
  BatchFeed feed(pipeline, reader, progress, options);
  if (layout.toSink) {
    if (!SendColumnNames(first, options, progress, err)) return 2;
    if (!first.header) feed.Add(first.line);
  } else if (first.header) {
    out << HeaderLine(first, options);
  } else {
    feed.Add(first.line);
  }
  feed.AddRest();
  pipeline.Finish();
  if (Cancelled(options)) return Stop("cancelled", progress, err);
  if (options.onProgress) options.onProgress(pipeline.rowsWritten(), reader.bytesRead());
  summary.rows = feed.rows();
  return CloseRun(pipeline, reader, out, err, progress, summary);
}

}  // namespace ostrel::tables
