#include "cli/grid_command.h"

#include <charconv>
#include <cstdio>
#include <ostream>

#include "cli/option_value.h"
#include "cli/progress_bar.h"
#include "gis/gis_module.h"
#include "gis/grid_layer.h"
#include "gis/layer_writer.h"

namespace ostrel::cli {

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
    "                        (046-09W5..050-12W5), or an NTS sheet (094-B-16, 094B)\n"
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

bool ReadNumber(const std::string& text, double& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  while (first < last && *first == ' ') ++first;
  if (first < last && *first == '+') ++first;
  const auto [ptr, ec] = std::from_chars(first, last, value);
  return ec == std::errc() && ptr == last;
}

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

}  // namespace

int GridCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool progress) {
  gis::GridRequest request;
  std::string system = "dls", area, output, format, datum = "NAD83";
  bool force = false;
  auto usage = [&err](const std::string& message) {
    err << "ostrel grid: " << message << "\n(see 'ostrel grid --help')\n";
    return 2;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    if (name == "--help" || name == "-h") {
      out << kGridHelp;
      return 0;
    }
    if (name == "--force") {
      force = true;
      continue;
    }
    if (name.rfind("--", 0) != 0) return usage("unexpected argument '" + name + "'");
    if (!TakeOptionValue(args, i, name, value)) return usage(name + " needs a value");
    if (name == "--system") system = value;
    else if (name == "--area") area = value;
    else if (name == "--within") request.within = value;
    else if (name == "--bbox") {
      if (!ReadBox(value, request))
        return usage("--bbox needs four numbers SOUTH,WEST,NORTH,EAST, got '" + value + "'");
    } else if (name == "--output" || name == "-o") output = value;
    else if (name == "--output-format") format = value;
    else if (name == "--datum") datum = value;
    else return usage("unknown option '" + name + "'");
  }
  if (system == "dls" || system == "township" || system == "ats") {
    request.system = gis::GridSystem::kDls;
    request.area = area.empty() ? "lsd" : area;
  } else if (system == "nts" || system == "bcnts") {
    request.system = gis::GridSystem::kNts;
    request.area = area.empty() ? "unit" : area;
  } else if (system == "frontier") {
    request.system = gis::GridSystem::kFrontier;
    request.area = area.empty() ? "section" : area;
  } else {
    return usage("--system is dls, nts or frontier, not '" + system + "'");
  }
  if (!request.within.empty() && request.hasBox) return usage("give --within or --bbox, not both");
  if (output.empty() || output == "-") return usage("grid needs --output FILE");
  std::string driver = format.empty() ? gis::DriverForPath(output) : gis::DriverForFormatName(format);
  if (driver.empty())
    return usage(format.empty()
                     ? "cannot tell the format of '" + output +
                           "': give .gpkg, .shp, .geojson, .kml or .csv, or --output-format"
                     : "unknown --output-format '" + format +
                           "' (GPKG, \"ESRI Shapefile\", GeoJSON, KML, CSV)");
  gis::Datum gisDatum;
  if (datum == "NAD83" || datum == "nad83") gisDatum = gis::Datum::kNad83;
  else if (datum == "NAD27" || datum == "nad27") gisDatum = gis::Datum::kNad27;
  else return usage("--datum is NAD83 or NAD27, not '" + datum + "'");

  gis::GridPlan plan;
  std::string error;
  if (!gis::PlanGrid(request, plan, error)) return usage(error);
  if (plan.estimatedCells > kLargestWithoutForce && !force) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "the area holds about %llu cells, more than a whole meridian of LSDs; "
                  "give --force to write them",
                  static_cast<unsigned long long>(plan.estimatedCells));
    return usage(text);
  }

  ProgressBar bar(err, progress && plan.estimatedCells >= 100000, "ostrel grid");
  try {
    const std::unique_ptr<gis::FeatureWriter> writer = gis::LoadGisModule().openWriter(
        output, driver, gisDatum, gis::GeometryKind::kPolygon,
        gis::GridFieldNames(request.system), "label");
    gis::WriteGrid(plan, *writer, [&bar](double share) { bar.Show(share); });
    writer->Finish();
    bar.Clear();
    err << "ostrel grid: " << writer->Count() << " cells written to " << output << "\n";
  } catch (const gis::Error& e) {
    bar.Clear();
    err << "ostrel grid: " << e.what() << "\n";
    return 2;
  }
  return 0;
}

}  // namespace ostrel::cli
