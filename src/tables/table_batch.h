// A batch of table lines and its conversion: the rows of a batch converted
// one by one into the batch's output text (or its rows, for a row sink), and
// the converted batch written out.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "tables/table_fields.h"
#include "tables/table_stream.h"

namespace ostrel::tables {

// Lines travel in batches: one worker converts a whole batch, so the queues
// see a few hundred hand-overs per million rows.
constexpr std::size_t kBatchLines = 2048;

struct Batch {
  // Empties the batch for the next lines, keeping the room its texts and
  // lists have (a batch is used again rather than freed and made anew).
  void Reset() {
    sequence = 0;
    firstRow = 0;
    text.clear();
    ends.clear();
    outputSize = 0;
    rows.clear();
    failed = 0;
    skipped = 0;
    failures.clear();
  }

  std::uint64_t sequence = 0;
  std::uint64_t firstRow = 0;  // row number (1-based, header not counted) of the first line
  // The lines, each with a '\n' after it (a '\r' before it is the line's),
  // and the end of every line in text, the '\n' excluded: a line starts one
  // past the end of the line before.
  std::string text;
  std::vector<std::size_t> ends;
  // The converted lines are output's first outputSize bytes; the rest is
  // room kept for the next lines (made once, not cleared and made anew).
  std::string output;
  std::size_t outputSize = 0;
  std::vector<TableRow> rows;  // instead of output, for a row sink
  std::uint64_t failed = 0;
  std::uint64_t skipped = 0;  // blank lines, passed over
  // The first failed rows (RowLayout::keepFailures at most), each numbered
  // from 0 among the batch's rows (blank lines not counted).
  std::vector<RowFailure> failures;
};

// How every row of a table is read and written.
struct RowLayout {
  char delimiter = ',';
  Quoting quoting{','};  // for delimiter
  std::vector<std::size_t> columns;  // 0-based input columns
  std::size_t resultCount = 0;
  bool toSink = false;               // rows become TableRows
  std::size_t fieldCount = 0;        // input fields a TableRow carries
  // A header's width, which every row must have (0: no header, any width).
  std::size_t headerWidth = 0;
  std::size_t keepFailures = 0;  // failed rows a batch names
  // Numbers with a decimal comma: read in the input fields, written in the
  // result fields (by the converter WithDecimalCommas gives).
  bool decimalComma = false;
};

// The converter of a table with decimal commas: each input that is a
// number written with one ("51,902534", "-114,583525W") read with a point,
// and each result that is a plain decimal number written with a comma.
// Kept out of the rows' own path, which most tables take without it.
RowConverter WithDecimalCommas(const RowConverter& convert);

// Converts every line of the batch into its output (or its rows), counting
// the rows that failed.
void ConvertBatch(Batch& batch, const RowLayout& layout, const RowConverter& convert);

// Writes a converted batch: its text, or its rows to the sink. False when
// the output failed; message then says why when the sink said.
bool WriteBatch(const Batch& batch, std::ostream& out, const RowSink& sink, std::string& message);

}  // namespace ostrel::tables
