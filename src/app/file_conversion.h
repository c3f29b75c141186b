// A whole file converted from the window: the choices of its dialog made
// into the tool's convert job (src/tables), run on a worker thread,
// followed, cancelled, and summed up in words. The window reads and writes
// what `ostrel convert --input` does, through the same code.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorvel {

// The outputs the dialog offers: the table as text (the input's lines with
// the results appended, CSV or TSV as the input is), or a GIS file.
enum class OutputFormat { Table, GeoPackage, GeoJson, Kml, Shapefile };
inline constexpr OutputFormat kOutputFormats[] = {OutputFormat::Table, OutputFormat::GeoPackage,
                                                  OutputFormat::GeoJson, OutputFormat::Kml,
                                                  OutputFormat::Shapefile};
// Its name in the dialog ("GeoPackage") and the extension of its files
// (".gpkg"; ".csv" for a table, whose own is the input's).
const char* OutputFormatName(OutputFormat format);
const char* OutputExtension(OutputFormat format);

struct FileConversionChoices {
  std::string input;
  bool header = true;                // the first line names the columns
  std::vector<std::size_t> columns;  // 1-based, in the order they are read; empty: the first
  std::string from = "auto";         // a system as the tool names it (dls, latlon, ...), or auto
  std::string to = "latlon";
  std::string area;                  // a survey result's area (lsd, quarter ...); empty: finest
  std::string point = "CC";          // a survey result's reference point, or "nearest"
  std::string fromDatum = "NAD83";
  std::string toDatum = "NAD83";     // another datum than the source's: shifted through the grid
  std::string survey;                // a surveyed layer for the dls side, or empty
  std::string output;
  OutputFormat format = OutputFormat::Table;
  bool outlines = false;             // a GIS output's shapes: the cells' outlines, else points
};

// The first line of a table, for the choice of its columns: its fields, and
// whether it looks like a header (some field has text and none a digit:
// every notation read has digits). error says why the file cannot be read
// as a table (then nothing else is set). A pipe is read once, by the run:
// it is not looked at ahead (stream, and nothing else set).
struct TableLook {
  std::vector<std::string> fields;
  bool header = false;
  std::string error;
  bool stream = false;
};
TableLook LookAtTable(const std::string& path);

// The columns a system is most likely read from, by the header's names
// (uwi, well, location ...; latitude and longitude; zone, easting and
// northing), 1-based; without a header or a likely name, the first columns
// the system spans.
std::vector<std::size_t> GuessColumns(const TableLook& look, const std::string& from);

// Where the output goes unless the user says otherwise: beside the input,
// named after it and the destination ("wells.csv" to latlon as a table:
// "wells-latlon.csv"). A table keeps the input's extension where it is
// .csv, .tsv or .txt.
std::string DefaultOutput(const std::string& input, const std::string& to, OutputFormat format);

// The output named for another format: its extension replaced (a table's
// by the input's where it is one of the table extensions, else .csv).
std::string OutputForFormat(const std::string& output, const std::string& input,
                            OutputFormat format);

// A failed row: its number among the data rows and why it failed.
struct FailedRow {
  std::uint64_t row = 0;
  std::string reason;
};

struct FileConversionReport {
  enum class End { kDone, kStopped, kCancelled };
  End end = End::kStopped;
  std::uint64_t rows = 0, converted = 0, failed = 0;
  std::vector<FailedRow> failures;  // the first few, in input order
  bool header = false;              // the rows are numbered from the one after the header
  std::string message;              // why the run stopped (kStopped)
  std::string output;               // the file written (kDone)
  double seconds = 0;
};

// The report in words, a line each: the counts with the time (and the rows
// per second, after half a second), the first failures, where the file
// went; or why nothing was written.
std::vector<std::string> ReportLines(const FileConversionReport& report);

// The rows so far in words, with the rate once half a second has gone by:
// "12 288 rows, 61 440 rows/s".
std::string ProgressText(std::uint64_t rows, double seconds);

// A whole number with its thousands apart: "1 234 567".
std::string GroupedNumber(std::uint64_t n);

// One run of the conversion. Run on a worker thread; Cancel and progress()
// from any thread.
class FileConversion {
 public:
  // The failed rows a report names.
  static constexpr std::size_t kFailuresShown = 5;

  // Whether the choices make a run, before anything is read: false with
  // the reason for the user (no input or output, an output not named for
  // its format, outlines across a datum shift from auto, ...).
  static bool Check(const FileConversionChoices& choices, std::string& error);

  // Converts the file to its end: the surveyed layer loaded, the converter
  // made, the rows converted on every core and the output written whole,
  // or not at all when the run stops or is cancelled. Blocking.
  FileConversionReport Run(const FileConversionChoices& choices);

  // Stops the run as soon as it can: no more rows are read and nothing is
  // written (a file of the output's name is left as it was). Up to the
  // moment the output takes its name; once it has, the run is done.
  void Cancel() { cancel_ = true; }
  bool cancelled() const { return cancel_; }

  // The lines written so far (rows and blank lines), the input's bytes read
  // and its size (0 when it is not known: a pipe).
  std::uint64_t lines() const { return lines_; }
  std::uint64_t bytesRead() const { return bytes_; }
  std::uint64_t totalBytes() const { return total_; }

  // Called on the run's reading thread with the lines written so far, each
  // time a batch of rows is handed on.
  std::function<void(std::uint64_t lines)> onProgress;

 private:
  std::atomic<bool> cancel_{false};
  std::atomic<std::uint64_t> lines_{0}, bytes_{0}, total_{0};
};

}  // namespace quorvel
