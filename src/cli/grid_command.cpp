/*
 * Turns the arguments of `ostrel grid` into a gis::GridRequest and writes the cells it plans as
 * labelled polygons. GridCommand runs the steps in a fixed order: ReadGridArguments fills a
 * GridArguments, ChooseSystem sets the grid and its default area, ChooseOutput picks the driver
 * and datum, PlanArea has the GIS code plan the cells and refuses a large area without --force,
 * and WriteGridFile writes them. Each step before the writing returns false with a message, which
 * Usage prints with exit status 2. A --help read before any bad option prints the help text to the
 * output stream instead.
 */
#include "cli/grid_command.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "cli/option_value.h"
#include "tables/output_file.h"
#include "tables/progress_bar.h"
#include "gis/gis_module.h"
#include "gis/grid_layer.h"
#include "gis/layer_writer.h"

namespace ostrel::cli {

// Printed to the output stream, not the error stream, with exit status 0.
const char* const kGridHelp =
    "Usage: ostrel grid --system dls|nts|frontier --area AREA\n"
    "                   (--within NAME | --bbox SOUTH,WEST,NORTH,EAST)\n"
    "                   --output FILE [OPTION...]\n"
    "\n"
    "Writes every cell of a survey grid in an area as a polygon with its label,\n"
    "for GIS programs (QGIS, ArcGIS, Google Earth) to lay over their maps.\n"
    "\n"
    "  --system dls|nts|frontier  the township grid (dls), the BC/NTS grid or\n"
    "                        the Frontier grid\n"
    "  --area AREA           dls: lsd (default), quarter, section, road (the road\n"
    "                        allowances between sections), section-road (a section\n"
    "                        with the road allowances along its south and west\n"
    "                        sides, as convert's --area road), township; nts:\n"
    "                        quarter, unit (default), block, sheet (1:50 000);\n"
    "                        frontier: unit, section (default)\n"
    "  --within NAME         a township (050-09W5), a block of townships\n"
    "                        (046-09W5..050-12W5), or an NTS sheet (094-B-16, 094B),\n"
    "                        read as convert reads them (50-9-W5, T050R09W5 too)\n"
    "  --bbox S,W,N,E        a box of latitude and longitude in degrees (west\n"
    "                        negative): the cells reaching into it\n"
    "  --force               write an area larger than a whole meridian of LSDs\n"
    "  --output FILE         .gpkg, .shp, .geojson, .kml or .csv (WKT geometry)\n"
    "  --output-format NAME  GPKG, \"ESRI Shapefile\", GeoJSON, KML or CSV,\n"
    "                        whatever the extension\n"
    "  --datum NAD83|NAD27   the CRS written (default NAD83, EPSG:4269)\n"
    "\n"
    "Fields: label (the cell as it is written), the parts of the cell (meridian,\n"
    "range, township, section, quarter, lsd; sheet, block, unit, quarter;\n"
    "grid_area, section, unit) and note (cut by the meridian, road allowance,\n"
    "irregular township).\n"
    "\n"
    "Exit status: 0 written; 2 a bad option, an area that names nothing, an\n"
    "area too large without --force, or an output that cannot be written (no\n"
    "file is left behind).\n";

namespace {

// A whole meridian at LSD level holds about 2.2 million cells.
constexpr std::uint64_t kLargestWithoutForce = 2500000;

// Skips leading spaces and one '+', which std::from_chars would refuse, and then requires the
// number to reach the end of the text: " 12.5" and "+12.5" read, but "12.5 " and "12.5x" do not,
// and an empty text fails.
bool ReadNumber(const std::string& text, double& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  while (first < last && *first == ' ') ++first;
  if (first < last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last;
}

// Needs exactly three commas: at each of the first three numbers a comma must follow, and at the
// fourth none may, so "49,-114,50" and "49,-114,50,-113,1" both fail. The four values are not
// checked for order or range. r is changed only once all four have read, so
// "49.0,-115.5,50.0,-114.0" gives south 49, west -115.5, north 50 and east -114.
bool ReadBox(const std::string& text, gis::GridRequest& r) {
  double v[4];
  std::size_t start = 0;
  for (int i = 0; i < 4; ++i) {
    const std::size_t comma = text.find(',', start);
    if ((comma == std::string::npos) != (i == 3)) return false;
    if (!ReadNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start),
                    v[i]))
      return false;
    start = comma + 1;
  }
  r.hasBox = true;
  r.south = v[0];
  r.west = v[1];
  r.north = v[2];
  r.east = v[3];
  return true;
}

// What the options ask for.
struct GridArguments {
  gis::GridRequest request;
  // system starts as dls and datum as NAD83, but area stays empty so that ChooseSystem can give
  // each grid its own default.
  std::string system = "dls", area, output, format, datum = "NAD83";
  bool force = false;
  bool help = false;  // --help came before anything wrong
};

// Every option error ends here, so each one gives exit status 2 and the pointer to --help.
int Usage(std::ostream& err, const std::string& message) {
  err << "ostrel grid: " << message << "\n(see 'ostrel grid --help')\n";
  return 2;
}

// Reads the options, up to --help when it comes. False with the message for
// the first one that is wrong.
bool ReadGridArguments(const std::vector<std::string>& args, GridArguments& g,
                       std::string& problem) {
  // Options are read in order, and a later option overwrites an earlier one of the same name.
  // --force and --help take no value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    if (name == "--help" || name == "-h") {
      g.help = true;
      return true;
    }
    if (name == "--force") {
      g.force = true;
      continue;
    }
    if (name.rfind("--", 0) != 0) {
      problem = "unexpected argument '" + name + "'";
      return false;
    }
    // "--area quarter" uses two arguments and "--area=quarter" uses one, because TakeOptionValue
    // moves i past a value given separately.
    if (!TakeOptionValue(args, i, name, value)) {
      problem = name + " needs a value";
      return false;
    }
    if (name == "--system") g.system = value;
    else if (name == "--area") g.area = value;
    else if (name == "--within") g.request.within = value;
    else if (name == "--bbox") {
      if (!ReadBox(value, g.request)) {
        problem = "--bbox needs four numbers SOUTH,WEST,NORTH,EAST, got '" + value + "'";
        return false;
      }
    } else if (name == "--output" || name == "-o") g.output = value;
    else if (name == "--output-format") g.format = value;
    else if (name == "--datum") g.datum = value;
    else {
      problem = "unknown option '" + name + "'";
      return false;
    }
  }
  return true;
}

// The grid of the request and its area (each grid's default when none is
// given). False with the message for a grid that is none of the three.
bool ChooseSystem(GridArguments& g, std::string& problem) {
  gis::GridRequest& request = g.request;
  // township and ats name the same grid as dls, and bcnts the same grid as nts. The area text is
  // passed on without any check here.
  if (g.system == "dls" || g.system == "township" || g.system == "ats") {
    request.system = gis::GridSystem::kDls;
    request.area = g.area.empty() ? "lsd" : g.area;
  } else if (g.system == "nts" || g.system == "bcnts") {
    request.system = gis::GridSystem::kNts;
    request.area = g.area.empty() ? "unit" : g.area;
  } else if (g.system == "frontier") {
    request.system = gis::GridSystem::kFrontier;
    request.area = g.area.empty() ? "section" : g.area;
  } else {
    problem = "--system is dls, nts or frontier, not '" + g.system + "'";
    return false;
  }
  return true;
}

// The output's GIS driver (by --output-format, else by the file's extension)
// and its datum. False with the message when there is no output file, or
// its format or datum is not known.
bool ChooseOutput(const GridArguments& g, std::string& driver, gis::Datum& datum,
                  std::string& problem) {
  // An empty name or "-" for standard output is refused, because the writer is opened on a path.
  if (g.output.empty() || g.output == "-") {
    problem = "grid needs --output FILE";
    return false;
  }
  // --output-format wins over the extension when both are given. An empty driver name means that
  // neither one was recognised.
  driver = g.format.empty() ? gis::DriverForPath(g.output) : gis::DriverForFormatName(g.format);
  if (driver.empty()) {
    problem = g.format.empty()
                  ? "cannot tell the format of '" + g.output +
                        "': give .gpkg, .shp, .geojson, .kml or .csv, or --output-format"
                  : "unknown --output-format '" + g.format +
                        "' (GPKG, \"ESRI Shapefile\", GeoJSON, KML, CSV)";
    return false;
  }
  // Only these two spellings of each datum are accepted, so "Nad83" is refused.
  if (g.datum == "NAD83" || g.datum == "nad83") datum = gis::Datum::kNad83;
  else if (g.datum == "NAD27" || g.datum == "nad27") datum = gis::Datum::kNad27;
  else {
    problem = "--datum is NAD83 or NAD27, not '" + g.datum + "'";
    return false;
  }
  return true;
}

// The cells of the area, planned. False with the message for an area that
// names nothing, or one too large without --force.
bool PlanArea(const GridArguments& g, gis::GridPlan& plan, std::string& problem) {
  if (!gis::PlanGrid(g.request, plan, problem)) return false;
  // The estimate is what gets compared, not a count of cells written. With the limit at 2 500 000,
  // an estimate of 2 400 000 passes and one of 2 600 000 needs --force.
  if (plan.estimatedCells > kLargestWithoutForce && !g.force) {
    // 160 bytes hold the fixed text of about 90 characters plus the up to 20 digits of a 64-bit
    // count.
    char text[160];
    std::snprintf(text, sizeof text,
                  "the area holds about %llu cells, more than a whole meridian of LSDs; "
                  "give --force to write them",
                  static_cast<unsigned long long>(plan.estimatedCells));
    problem = text;
    return false;
  }
  return true;
}

// Writes the planned cells to the output file, with a bar for a large area.
int WriteGridFile(const GridArguments& g, const gis::GridPlan& plan, const std::string& driver,
                  gis::Datum datum, std::ostream& err, bool progress) {
  // The bar is drawn only on a terminal and only for an estimate of 100 000 cells or more. A
  // smaller area prints only the closing count line.
  tables::ProgressBar bar(err, progress && plan.estimatedCells >= 100000, "ostrel grid");
  // The temporary files removed if the run is stopped (and their guard
  // dropped however it ends).
  tables::GuardGisTemporaries(g.output);
  // Its destructor runs on a normal return and when an exception leaves the function, so the guard
  // set above is released on both paths. It holds a reference to g.output, which outlives it.
  struct Release {
    const std::string& path;
    ~Release() { tables::ReleaseGisTemporaries(path); }
  } release{g.output};
  // Only gis::Error is caught. Its message is printed after the bar is wiped, so the two never
  // share a line.
  try {
    const std::unique_ptr<gis::FeatureWriter> writer = gis::LoadGisModule().openWriter(
        g.output, driver, datum, gis::GeometryKind::kPolygon,
        gis::GridFieldNames(g.request.system), "label");
    gis::WriteGrid(plan, *writer, [&bar](double share) { bar.Show(share); });
    // The success line is written only after Finish returns without throwing. That line gives the
    // writer's own count.
    writer->Finish();
    bar.Clear();
    err << "ostrel grid: " << writer->Count() << " cells written to " << g.output << "\n";
  } catch (const gis::Error& e) {
    bar.Clear();
    err << "ostrel grid: " << e.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

// A missing or unknown --output is reported before any planning, because ChooseOutput runs ahead
// of PlanArea.
int GridCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool progress) {
  GridArguments g;
  std::string problem;
  if (!ReadGridArguments(args, g, problem)) return Usage(err, problem);
  if (g.help) {
    out << kGridHelp;
    return 0;
  }
  if (!ChooseSystem(g, problem)) return Usage(err, problem);
  // Only both options together are refused here. Giving neither is passed on to PlanArea.
  if (!g.request.within.empty() && g.request.hasBox)
    return Usage(err, "give --within or --bbox, not both");
  std::string driver;
  // ChooseOutput sets it on its only path that returns true, so it is read only after it has been
  // set.
  gis::Datum datum;
  if (!ChooseOutput(g, driver, datum, problem)) return Usage(err, problem);
  gis::GridPlan plan;
  if (!PlanArea(g, plan, problem)) return Usage(err, problem);
  return WriteGridFile(g, plan, driver, datum, err, progress);
}

}  // namespace ostrel::cli
