/*
 * Reads the arguments of `ostrel survey`, accepts only its import subcommand, and builds a
 * gis::survey::ImportOptions from the options. SurveyCommand checks the options against one
 * another: files and a .gpkg output are needed, at most one way of naming the cell's parts is
 * allowed, and --corner-crs comes only with --corners. RunImport then guards the output's
 * temporary files, refuses an output that is also an input, runs the GIS module's import behind a
 * progress bar, and has PrintSummary report the counts. An option error and an import that brought
 * in no cell both give exit status 2.
 */
#include "cli/survey_command.h"

#include <ostream>

#include "cli/option_value.h"
#include "tables/output_file.h"
#include "tables/progress_bar.h"
#include "gis/gis_module.h"
#include "gis/survey_import.h"

namespace ostrel::cli {

// Printed to the output stream with status 0 when --help or -h follows "import".
const char* const kSurveyImportHelp =
    "Usage: ostrel survey import FILE... --output LAYER.gpkg [OPTION...]\n"
    "\n"
    "Imports a province's layer of surveyed cells (quarter sections, LSDs,\n"
    "sections, townships as the surveyors laid them out) into one indexed\n"
    "GeoPackage, in NAD83 (EPSG:4269), keyed by each cell's label as\n"
    "'ostrel grid' writes it (07-22-050-09W5, SW-22-050-09W5, 22-050-09W5,\n"
    "050-09W5). FILE is anything GDAL reads: GeoPackage, Shapefile, File\n"
    "Geodatabase, GeoJSON, or CSV with X and Y (or lon and lat) columns, in\n"
    "any CRS. Polygons are the cells' outlines, points their centres, and\n"
    "corner tables their four corners. Several files merge into one layer.\n"
    "\n"
    "  --output LAYER.gpkg   the layer written (replaced when it exists)\n"
    "  --preset ats          the cell's parts in the fields of the Alberta\n"
    "                        township system polygons (the default): MER, RGE,\n"
    "                        TWP, SEC, QS, LS, in any case (also MERIDIAN, RANGE,\n"
    "                        TOWNSHIP, SECTION, QUARTER or QTR, LSD)\n"
    "  --fields meridian=M,range=RGE,township=TWP,section=SEC,quarter=QS,lsd=LS\n"
    "                        the fields holding the parts; meridian, range and\n"
    "                        township are needed, the others may be left out.\n"
    "                        Meridian 4, W4 or W4M; quarter NE, NW, SE, SW in\n"
    "                        any case; an empty LSD and quarter make the cell a\n"
    "                        section, an empty section too the township\n"
    "  --label-field FIELD   the cell as one legal description instead\n"
    "                        (NW-22-050-09W5, LSD 7 Sec 22 Twp 50 Rge 9 W5M, a\n"
    "                        well identifier for its LSD)\n"
    "  --corners NE_E,NE_N,NW_E,NW_N,SW_E,SW_N,SE_E,SE_N\n"
    "                        a table of corners, one row per cell: the fields\n"
    "                        of the easting and northing (or longitude and\n"
    "                        latitude) of the north-east, north-west,\n"
    "                        south-west and south-east corners\n"
    "  --corner-crs CRS      the CRS of the corner coordinates (EPSG:26914)\n"
    "  --crs CRS             the CRS of the inputs' geometries (EPSG:3400), for\n"
    "                        a layer that declares none or declares it wrongly\n"
    "  --layer NAME          the layer of each file to read (default: the first)\n"
    "  --no-check            keep every cell wherever it lies (see below)\n"
    "\n"
    "A feature that cannot be used is skipped and counted: no name, a part\n"
    "that is not a number, a cell outside the grid, an empty geometry, an\n"
    "invalid polygon that cannot be repaired (invalid ones are repaired when\n"
    "they can be). Of several polygons in one feature the largest is kept. A\n"
    "cell given twice keeps the first and counts the others as duplicates.\n"
    "\n"
    "A cell whose centre (the middle of its outline's bounding box, or its\n"
    "point) lies more than 3 km from the grid's cell of its label is skipped\n"
    "as mislabelled: surveyed cells lie within tens to hundreds of metres of\n"
    "the grid's, a cell under another township's label a township or more\n"
    "away. The distance is to the nearest side of the grid's cell, zero\n"
    "inside it. --no-check keeps such cells, as surveyed.\n"
    "\n"
    "The summary on standard error gives the cells imported by area, the\n"
    "features skipped with the first reasons, the duplicates, and the cells\n"
    "skipped as mislabelled with the first of them.\n"
    "\n"
    "Exit status: 0 imported; 2 a bad option, a file GDAL cannot open, a layer\n"
    "without the named fields or without a CRS, or no cell imported. A failed\n"
    "import leaves no file behind.\n";

namespace {

// Goes to the error stream with status 2 when nothing follows "survey" or the word is unknown, and
// to the output stream with status 0 for a first --help.
constexpr const char* kSurveyHelp =
    "Usage: ostrel survey import FILE... --output LAYER.gpkg [OPTION...]\n"
    "\n"
    "  import   builds a layer of surveyed cells from a province's layer;\n"
    "           see 'ostrel survey import --help'.\n";

// Writes one line of counts, then one indented line for each reason kept, the number of skips
// beyond those reasons, and the mislabelled cells. The loop reads imported[0] to imported[3] cast
// to CellArea, so the order of the counts follows that enum.
void PrintSummary(const gis::survey::ImportSummary& s, const std::string& output, bool written,
                  std::ostream& err) {
  err << "ostrel survey import: ";
  if (written) {
    err << s.Imported() << " cells imported to " << output << " (";
    for (int a = 0; a < 4; ++a)
      err << (a ? ", " : "") << s.imported[a] << " "
          << gis::survey::AreaName(static_cast<gis::survey::CellArea>(a));
    err << ")";
  } else {
    err << "no cell imported, nothing written";
  }
  err << "; " << s.features << " features read, " << s.skipped << " skipped, " << s.duplicates
      << " duplicates";
  if (s.repaired != 0) err << ", " << s.repaired << " repaired";
  if (s.multipart != 0) err << ", " << s.multipart << " of several parts (the largest kept)";
  err << "\n";
  for (const std::string& r : s.reasons) err << "  skipped " << r << "\n";
  // reasons holds only the first skips: with 12 skipped and 5 reasons kept, this prints "... and 7
  // more".
  if (s.skipped > s.reasons.size()) err << "  ... and " << s.skipped - s.reasons.size() << " more\n";
  if (s.mislabelled == 0) return;
  // The wording follows the count: one cell gets "cell", "its", "it" and ": ", and several get the
  // plural forms and ", first: ".
  const bool one = s.mislabelled == 1;
  err << "  " << s.mislabelled << (one ? " cell" : " cells") << " skipped as mislabelled (more than "
      << gis::survey::kMislabelledKm << " km from the grid's cell of " << (one ? "its" : "their")
      << " label; --no-check keeps " << (one ? "it" : "them") << ")" << (one ? ": " : ", first: ");
  for (std::size_t i = 0; i < s.mislabels.size(); ++i) err << (i ? ", " : "") << s.mislabels[i];
  // The trailing ", ..." appears only when mislabels holds fewer names than cells were skipped,
  // for example 4 names out of 9.
  err << (s.mislabelled > s.mislabels.size() ? ", ...\n" : "\n");
}

// Imports the layer, its temporary files removed if the run is stopped.
int RunImport(const gis::survey::ImportOptions& options, std::ostream& err, bool progress) {
  // Unlike in grid, the bar is on for any import when the stream is a terminal, whatever its size.
  tables::ProgressBar bar(err, progress, "ostrel survey import");
  tables::GuardGisTemporaries(options.output);
  // Releases the guard on a normal return and when an exception leaves the function. It holds a
  // reference to options.output, which outlives it.
  struct Release {
    const std::string& path;
    ~Release() { tables::ReleaseGisTemporaries(path); }
  } release{options.output};
  try {
    const gis::GisModule& module = gis::LoadGisModule();
    // Checked before any file is opened.
    if (const std::string same = tables::OutputIsInput(options.inputs, options.output); !same.empty()) {
      bar.Clear();
      err << "ostrel survey import: " << same << "\n";
      return 2;
    }
    const gis::survey::ImportSummary summary =
        module.importSurvey(options, [&bar](double share) { bar.Show(share); });
    bar.Clear();
    // An import of no cell counts as a failure. PrintSummary still runs to show the skips, and the
    // exit status is 2.
    const bool written = summary.Imported() != 0;
    PrintSummary(summary, options.output, written, err);
    return written ? 0 : 2;
  } catch (const gis::Error& e) {
    bar.Clear();
    err << "ostrel survey import: " << e.what() << "\n";
    return 2;
  }
}

}  // namespace

int SurveyCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                  bool progress) {
  auto usage = [&err](const std::string& message) {
    err << "ostrel survey import: " << message << "\n(see 'ostrel survey import --help')\n";
    return 2;
  };
  // With nothing after "survey", the short help goes to the error stream with status 2. With
  // --help or -h, it goes to the output stream with status 0.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? err : out) << kSurveyHelp;
    return args.empty() ? 2 : 0;
  }
  if (args[0] != "import") {
    err << "ostrel survey: unknown command '" << args[0] << "'\n" << kSurveyHelp;
    return 2;
  }
  gis::survey::ImportOptions options;
  std::string preset, fields, corners;
  // Reading starts after "import". A word that does not begin with '-', or a lone "-", is an input
  // file, so files and options may be mixed in any order.
  for (std::size_t i = 1; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    // --help wins only if no earlier option failed, and the arguments after it are not read.
    if (name == "--help" || name == "-h") {
      out << kSurveyImportHelp;
      return 0;
    }
    if (name.rfind("-", 0) != 0 || name == "-") {
      options.inputs.push_back(name);
      continue;
    }
    if (name == "--no-check") {
      options.checkPlace = false;
      continue;
    }
    // Every other word that begins with '-' needs a value. -o is the one short name that takes
    // one.
    if (!TakeOptionValue(args, i, name, value)) return usage(name + " needs a value");
    if (name == "--output" || name == "-o") options.output = value;
    else if (name == "--preset") preset = value;
    else if (name == "--fields") fields = value;
    else if (name == "--label-field") options.labelField = value;
    else if (name == "--corners") corners = value;
    else if (name == "--corner-crs") options.cornerCrs = value;
    else if (name == "--crs") options.crs = value;
    else if (name == "--layer") options.layer = value;
    else return usage("unknown option '" + name + "'");
  }
  // These checks run in order, so missing files are reported before a missing or wrongly named
  // output.
  if (options.inputs.empty()) return usage("give the files to import");
  if (options.output.empty() || options.output == "-") return usage("import needs --output LAYER.gpkg");
  // Only the extension is checked, since this command has no --output-format.
  if (gis::DriverForPath(options.output) != "GPKG")
    return usage("the output is a GeoPackage: name it LAYER.gpkg, not '" + options.output + "'");
  // Each non-empty text counts one, so --preset with --fields is refused. With none of them,
  // options.usePreset stays as ImportOptions sets it.
  const int namings = !preset.empty() + !fields.empty() + !options.labelField.empty();
  if (namings > 1) return usage("give one of --preset, --fields and --label-field");
  // Only "ats" or "ATS" passes. A valid --preset is checked but sets nothing in options.
  if (!preset.empty() && preset != "ats" && preset != "ATS")
    return usage("--preset is ats, not '" + preset + "'");
  std::string error;
  if (!fields.empty()) {
    // usePreset is cleared before parsing, and a failed parse returns at once with the parser's
    // message.
    options.usePreset = false;
    if (!gis::survey::ParseFieldNames(fields, options.fields, error)) return usage(error);
  }
  if (!options.labelField.empty()) options.usePreset = false;
  if (!corners.empty()) {
    options.corners = true;
    if (!gis::survey::ParseCornerFields(corners, options.cornerFields, error)) return usage(error);
  } else if (!options.cornerCrs.empty()) {
    return usage("--corner-crs goes with --corners");
  }

  return RunImport(options, err, progress);
}

}  // namespace ostrel::cli
