/*
 * Runs a file conversion for the window and reports on it. LookAtTable reads the input's first
 * non-blank line so that GuessColumns can pick the columns and the header choice; DefaultOutput
 * and OutputForFormat name the output. Run calls Check, then MakeConverter (options read by the
 * tool's reader, the survey layer loaded), then ConvertFile with the job's cancel flag and
 * progress callback tied to the object's counters. The job's summary becomes a
 * FileConversionReport, which ReportLines turns into text. kFormats ties each OutputFormat to its
 * name, extension and GIS driver.
 */
#include "app/file_conversion.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gis/layer_formats.h"
#include "gis/survey_layer.h"
#include "notation/convert_options.h"
#include "notation/converter.h"
#include "tables/convert_file.h"
#include "tables/table_header.h"
#include "tables/table_lines.h"

namespace quorvel {

namespace fs = std::filesystem;
namespace tables = ostrel::tables;

namespace {

// A rate of rows per second is shown once a run has taken this long (in
// seconds): before, it says more of starting than of converting.
constexpr double kRateAfter = 0.5;

// One row per output format; Check compares driver with the driver the output path implies, and
// MakeJob hands it to the job.
struct FormatEntry {
  OutputFormat format;
  const char* name;
  const char* extension;
  const char* driver;  // the GIS driver; empty for a table
};
constexpr FormatEntry kFormats[] = {
    {OutputFormat::Table, "Table (CSV or TSV, as the input)", ".csv", ""},
    {OutputFormat::GeoPackage, "GeoPackage", ".gpkg", "GPKG"},
    {OutputFormat::GeoJson, "GeoJSON", ".geojson", "GeoJSON"},
    {OutputFormat::Kml, "KML", ".kml", "KML"},
    {OutputFormat::Shapefile, "Shapefile", ".shp", "ESRI Shapefile"},
};

// A format not in the table falls back to the first row, the table.
const FormatEntry& Entry(OutputFormat format) {
  for (const FormatEntry& e : kFormats)
    if (e.format == format) return e;
  return kFormats[0];
}

// Only ASCII A to Z are lowered; other bytes pass unchanged.
std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool IsTableExtension(const std::string& extension) {
  const std::string e = Lower(extension);
  return e == ".csv" || e == ".tsv" || e == ".txt";
}

// The input's name without its extensions of a table ("wells.csv.gz":
// "wells").
fs::path Stem(const fs::path& input) {
  // ".gz" is taken off first, then a table extension; a non-table extension stays: "roads.shp"
  // keeps ".shp".
  fs::path stem = input.filename();
  if (Lower(stem.extension().string()) == ".gz") stem = stem.stem();
  if (IsTableExtension(stem.extension().string())) stem = stem.stem();
  return stem;
}

// The extension a table written from input takes: the input's own where it
// is a table's, else .csv.
std::string TableExtension(const std::string& input) {
  fs::path name = fs::path(input).filename();
  // The input's own extension is returned with its case as written: "wells.TSV.gz" gives ".TSV",
  // "wells.gpkg" gives ".csv".
  if (Lower(name.extension().string()) == ".gz") name = name.stem();
  const std::string extension = name.extension().string();
  return IsTableExtension(extension) ? extension : ".csv";
}

bool HasDigit(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The first column whose name (any case) holds one of words; 0 for none.
std::size_t ColumnNamed(const std::vector<std::string>& names,
                        std::initializer_list<const char*> words) {
  // Words are tried in the order given, each against every column, so an earlier word wins over an
  // earlier column; matching is by substring, and the result is 1-based so that 0 can mean none.
  for (const char* word : words)
    for (std::size_t i = 0; i < names.size(); ++i)
      if (Lower(names[i]).find(word) != std::string::npos) return i + 1;
  return 0;
}

// The columns a survey cell or a one-column notation is read from: a
// location's name, else the first.
std::size_t LocationColumn(const std::vector<std::string>& names) {
  const std::size_t found = ColumnNamed(
      names, {"uwi", "well", "location", "lsd", "legal", "dls", "nts", "frontier", "mgrs",
              "military", "land", "where", "place"});
  // With no name found, the first column is used.
  return found ? found : 1;
}

// The columns of the options a run is given, by the tool's own reader of
// them (so their values and messages are the tool's).
bool ReadOptions(const FileConversionChoices& c, ostrel::ConvertOptions& o, std::string& error) {
  // Each option name is paired with its choice; empty choices leave the option at its default.
  const std::pair<const char*, const std::string*> named[] = {
      {"from", &c.from},        {"to", &c.to},       {"from_datum", &c.fromDatum},
      {"to_datum", &c.toDatum}, {"point", &c.point}, {"area", &c.area}};
  for (const auto& [name, value] : named) {
    if (value->empty()) continue;
    // Any result but kSet stops the run; when the reader gave no message, one naming the option is
    // supplied.
    if (ostrel::ReadConvertOption(name, *value, "", o, error) != ostrel::OptionRead::kSet) {
      if (error.empty()) error = std::string("no option ") + name;
      return false;
    }
  }
  // Outlines are asked for only when a GIS format is written; a table always gets points.
  o.outline = c.format != OutputFormat::Table && c.outlines;
  return true;
}

// The messages of a run that stopped, without the tool's words around them:
// every line but the closing counts, its "quorvel: " or "ostrel: " taken off.
std::string Messages(const std::string& err) {
  std::istringstream lines(err);
  std::string line, joined;
  while (std::getline(lines, line)) {
    for (const char* prefix : {"quorvel: ", "ostrel: "})
      if (line.rfind(prefix, 0) == 0) line.erase(0, std::string(prefix).size());
    // Blank lines and the closing count line (the one holding " converted, ") are dropped; the
    // rest are joined with "; ".
    if (line.empty() || line.find(" converted, ") != std::string::npos) continue;
    joined += (joined.empty() ? "" : "; ") + line;
  }
  return joined.empty() ? "the conversion could not be run" : joined;
}

// The job the tool would run for the choices.
tables::FileJob MakeJob(const FileConversionChoices& c) {
  tables::FileJob job;
  job.input = c.input;
  job.output = c.output;
  // The table row's driver is empty, so a table job gets no GIS output format.
  job.outputFormat = Entry(c.format).driver;
  if (c.format != OutputFormat::Table) job.geometry = c.outlines ? "polygon" : "point";
  job.table.header = c.header ? tables::HeaderMode::Yes : tables::HeaderMode::No;
  for (std::size_t column : c.columns) job.table.columns.push_back(std::to_string(column));
  job.table.keepFailures = FileConversion::kFailuresShown;
  // The survey file is named to the job as well as loaded into the converter in MakeConverter.
  if (!c.survey.empty()) job.otherInputs.push_back(c.survey);
  job.who = "quorvel";
  return job;
}

// The converter of the run, the surveyed layer loaded first: false with the
// reason when either cannot be had.
bool MakeConverter(const FileConversionChoices& c, ostrel::Converter& converter,
                   std::string& error) {
  ostrel::ConvertOptions options;
  if (!ReadOptions(c, options, error)) return false;
  if (!c.survey.empty()) {
    try {
      // A failure to load the layer becomes the error text rather than leaving Run by an
      // exception.
      options.survey = ostrel::gis::LoadSurveyLayer(c.survey);
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  }
  return ostrel::Converter::Make(options, converter, error);
}

}  // namespace

const char* OutputFormatName(OutputFormat format) { return Entry(format).name; }
const char* OutputExtension(OutputFormat format) { return Entry(format).extension; }

TableLook LookAtTable(const std::string& path) {
  TableLook look;
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    look.error = "'" + path + "' is a folder, not a table";
    return look;
  }
  // Something that exists but is not a regular file, such as a pipe, is marked as a stream and not
  // read, so no fields or header are guessed; a missing path falls through to the open below and
  // fails there.
  if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
    look.stream = true;
    return look;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    look.error = "cannot open '" + path + "'";
    return look;
  }
  tables::LineReader reader(in, /*windows1252=*/true);  // as the job reads it
  const std::string_view head = reader.Head();
  // The reader's own error comes first; otherwise the head is checked for input that is not a
  // readable table.
  look.error = reader.error().empty() ? tables::UnreadableInput(head) : reader.error();
  if (!look.error.empty()) return look;
  // Leading blank lines are skipped so the sample is the first line with content.
  reader.SkipBlankLines();
  const std::optional<std::string_view> line = reader.Next();
  if (!line) {
    look.error = "'" + path + "' holds no rows";
    return look;
  }
  look.fields = tables::ReadFirstLine(*line, tables::TableOptions{}).fields;
  // A header is guessed when no field holds a digit and at least one is not empty: "Well,Lat,Lon"
  // is a header, "A1,53.5,-113.5" is not.
  look.header = std::none_of(look.fields.begin(), look.fields.end(), HasDigit) &&
                std::any_of(look.fields.begin(), look.fields.end(),
                            [](const std::string& f) { return !f.empty(); });
  return look;
}

std::vector<std::size_t> GuessColumns(const TableLook& look, const std::string& from) {
  const std::string system = Lower(from);
  // The system is compared lower-cased: UTM spans zone, easting and northing, latlon two columns,
  // every other system one.
  const std::size_t spans = system == "utm" ? 3 : system == "latlon" ? 2 : 1;
  if (!look.header) {
    std::vector<std::size_t> first;
    // The span is capped by the fields there are: utm with two fields gives {1, 2}.
    for (std::size_t i = 1; i <= std::min(spans, look.fields.size()); ++i) first.push_back(i);
    return first;
  }
  const std::vector<std::string>& names = look.fields;
  const std::size_t latitude = ColumnNamed(names, {"latitude", "lat"});
  const std::size_t longitude = ColumnNamed(names, {"longitude", "long", "lon"});
  // For "auto" a latitude and longitude pair is taken only when no well or location column is
  // named; for "latlon" it is taken whenever both are found.
  if ((system == "latlon" || system == "auto") && latitude && longitude &&
      (system == "latlon" || ColumnNamed(names, {"uwi", "well", "location", "lsd"}) == 0))
    return {latitude, longitude};
  if (system == "utm") {
    const std::size_t zone = ColumnNamed(names, {"zone"});
    const std::size_t east = ColumnNamed(names, {"easting", "east"});
    const std::size_t north = ColumnNamed(names, {"northing", "north"});
    // All three UTM columns must be found, else the guess falls back below.
    if (zone && east && north) return {zone, east, north};
  }
  if (system == "mgrs" && ColumnNamed(names, {"mgrs", "military"}))
    return {ColumnNamed(names, {"mgrs", "military"})};
  // A multi-column system whose named columns were not all found is guessed again as headerless,
  // giving its first columns; single-column systems take the location column.
  if (spans > 1) return GuessColumns(TableLook{names, false, {}}, from);
  return {LocationColumn(names)};
}

std::string DefaultOutput(const std::string& input, const std::string& to, OutputFormat format) {
  const fs::path in(input);
  const std::string extension =
      format == OutputFormat::Table ? TableExtension(input) : OutputExtension(format);
  // Worked: input "/data/wells.csv.gz", to "latlon", Table gives "/data/wells-latlon.csv".
  return (in.parent_path() / (Stem(in).string() + "-" + to + extension)).string();
}

std::string OutputForFormat(const std::string& output, const std::string& input,
                            OutputFormat format) {
  fs::path out(output);
  // The extension is replaced, not added: "out.csv" with GeoPackage becomes "out.gpkg".
  out.replace_extension(format == OutputFormat::Table ? TableExtension(input)
                                                      : OutputExtension(format));
  return out.string();
}

std::string GroupedNumber(std::uint64_t n) {
  std::string digits = std::to_string(n);
  // Spaces are inserted from the right so earlier positions stay valid: "1234567" becomes "1234
  // 567", then "1 234 567".
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), " ");
  return digits;
}

std::string ProgressText(std::uint64_t rows, double seconds) {
  std::string text = GroupedNumber(rows) + (rows == 1 ? " row" : " rows");
  // The rate waits for kRateAfter seconds, so a tiny elapsed time never yields a huge rate: 2500
  // rows in 2 s gives "2 500 rows, 1 250 rows/s".
  if (seconds >= kRateAfter)
    text += ", " + GroupedNumber(std::uint64_t(double(rows) / seconds)) + " rows/s";
  return text;
}

std::vector<std::string> ReportLines(const FileConversionReport& r) {
  std::vector<std::string> lines;
  // A cancelled or stopped run reports nothing written and no counts.
  if (r.end == FileConversionReport::End::kCancelled) {
    lines.push_back("Cancelled: nothing was written.");
    return lines;
  }
  if (r.end == FileConversionReport::End::kStopped) {
    lines.push_back("Not converted: " + r.message);
    lines.push_back("Nothing was written.");
    return lines;
  }
  char time[64];
  // Two decimals under ten seconds, one from then on: 3.456 gives "3.46 s", 12.34 gives "12.3 s".
  std::snprintf(time, sizeof time, r.seconds < 10 ? "%.2f s" : "%.1f s", r.seconds);
  std::string counts = GroupedNumber(r.converted) + (r.converted == 1 ? " row" : " rows") +
                       " converted, " + GroupedNumber(r.failed) + " failed in " + time;
  if (r.seconds >= kRateAfter)
    counts += " (" + GroupedNumber(std::uint64_t(double(r.rows) / r.seconds)) + " rows/s)";
  lines.push_back(counts);
  if (!r.failures.empty()) {
    // The listed failures can be fewer than the failed count; the title then says they are the
    // first ones.
    const std::string title =
        r.failed > r.failures.size() ? "The first failed rows" : "The failed rows";
    lines.push_back(title + (r.header ? " (row 1 is the one after the header):" : ":"));
  }
  for (const FailedRow& f : r.failures)
    lines.push_back("row " + std::to_string(f.row) + ": " + f.reason);
  lines.push_back("Written to " + r.output);
  return lines;
}

// The first rule that fails sets the message, in the order written: input, output, the output's
// extension for the format, then the outline and datum check.
bool FileConversion::Check(const FileConversionChoices& c, std::string& error) {
  const FormatEntry& format = Entry(c.format);
  const std::string extension = fs::path(c.output).extension().string();
  if (c.input.empty()) {
    error = "Choose the file to convert.";
  } else if (c.output.empty()) {
    error = "Choose the output file.";
  } else if (c.format == OutputFormat::Table && !IsTableExtension(extension)) {
    error = "Name the output table .csv, .tsv or .txt, or choose a GIS format for '" +
            fs::path(c.output).filename().string() + "'.";
  } else if (c.format != OutputFormat::Table &&
             ostrel::gis::DriverForPath(c.output) != format.driver) {
    error = std::string("Name the output ") + format.extension + " for a " + format.name + " file.";
  } else if (c.format != OutputFormat::Table && c.outlines && Lower(c.from) == "auto" &&
             Lower(c.fromDatum) != Lower(c.toDatum)) {
    error = "Cell outlines across a datum shift need the source system: with auto they would "
            "lie on two datums. Choose the source system, or write points.";
  } else {
    return true;
  }
  return false;
}

FileConversionReport FileConversion::Run(const FileConversionChoices& choices) {
  const auto started = std::chrono::steady_clock::now();
  FileConversionReport report;
  report.header = choices.header;
  // finish stamps how the run ended and the time since started, and returns the report as it
  // stands.
  const auto finish = [&](FileConversionReport::End end) {
    report.end = end;
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
  };
  // The counters start at zero for each run; total_ takes the input's size only for a regular
  // file, and stays 0 for a stream.
  lines_ = bytes_ = total_ = 0;
  std::error_code ec;
  if (fs::is_regular_file(choices.input, ec)) total_ = fs::file_size(choices.input, ec);
  ostrel::Converter converter;
  // Check runs first, so a wrong choice is reported before any option or survey error; both write
  // into report.message.
  if (!Check(choices, report.message) || !MakeConverter(choices, converter, report.message))
    return finish(FileConversionReport::End::kStopped);
  // A cancel that came while the converter was being made ends the run before the job starts.
  if (cancel_) return finish(FileConversionReport::End::kCancelled);
  tables::FileJob job = MakeJob(choices);
  job.table.cancel = &cancel_;
  // The job reports lines and bytes read; they are kept for the window and the line count is
  // passed on to onProgress when one is set.
  job.table.onProgress = [this](std::uint64_t lines, std::uint64_t bytes) {
    lines_ = lines;
    bytes_ = bytes;
    if (onProgress) onProgress(lines);
  };
  std::istringstream noInput;
  std::ostringstream noOutput, err;
  const int status = ConvertFile(job, converter, noInput, noOutput, err, false);
  // The summary is copied whatever the status, so a stopped run still carries its counts.
  report.rows = job.summary.rows;
  report.converted = job.summary.converted;
  report.failed = job.summary.failed;
  for (const tables::RowFailure& f : job.summary.failures)
    report.failures.push_back({f.row, f.error});
  // A status of 2 is handled as a stopped run, or as cancelled when cancel_ is set; any other
  // status counts as done.
  if (status == 2) {
    if (cancel_) return finish(FileConversionReport::End::kCancelled);
    report.message = Messages(err.str());
    return finish(FileConversionReport::End::kStopped);
  }
  // The output is named in the report only for a finished run.
  report.output = choices.output;
  return finish(FileConversionReport::End::kDone);
}

}  // namespace quorvel
