/*
 * Runs the convert command. It sorts the arguments into one Arguments: conversion options through
 * ReadConvertOption, the command's own options (columns, files, layer, GIS output, threads)
 * through ReadCommandOption, and bare words as values. It then checks the GIS output driver, loads
 * a --survey layer if one is given, and builds the Converter from the finished options. Values
 * with no GIS output are converted one per line into out or into a --output file. Everything else
 * goes to ConvertFile as a table job. Bad options and files exit with 2, and failed values with 1.
 */
#include "cli/convert_command.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <istream>
#include <ostream>

#include "geodesy/conventions.h"
#include "gis/layer_formats.h"
#include "gis/sheet_formats.h"
#include "gis/survey_layer.h"
#include "notation/convert_options.h"
#include "notation/converter.h"
#include "notation/text_tokens.h"
#include "tables/convert_file.h"
#include "tables/output_file.h"

namespace ostrel::cli {

// Printed to out, status 0, when any argument is --help or -h; this is checked before any parsing.
const char* const kConvertHelp =
    "Usage: ostrel convert --from SYSTEM --to SYSTEM [OPTION...] [VALUE...]\n"
    "\n"
    "Converts locations from one system to another, through latitude and\n"
    "longitude. With VALUEs, converts each and prints one line per value (the\n"
    "result fields separated by TAB, a note last when there is one; a value\n"
    "that cannot be converted prints 'error<TAB>why'). Without VALUEs, converts\n"
    "a table from --input FILE or standard input: every input column is\n"
    "passed through and the result columns, a note column and an error\n"
    "column are appended; one summary line goes to standard error.\n"
    "\n"
    "Tables read: CSV and TSV text, its separator (comma, semicolon, TAB or\n"
    "pipe) found from the first line; UTF-8 (with or without a byte order\n"
    "mark), UTF-16 with a byte order mark, or Windows-1252 (written back as\n"
    "UTF-8, with a note); gzip-compressed (.gz) or not. Workbooks: .xlsx,\n"
    ".xlsm, .xls, .ods (the first sheet, or --sheet). GIS files: .gpkg, .shp,\n"
    ".dbf, .fgb, .geojson, .json, .kml (a layer's fields, --layer where there\n"
    "are several). Tables written: CSV or TSV text (.gz: gzip-compressed), a\n"
    "workbook (.xlsx, .ods: numbers as numeric cells), or a GIS file.\n"
    "\n"
    "Systems and the notations read (R) and written (W):\n"
    "  dls        Dominion Land Survey (township/range). R: 06-12-034-05W5,\n"
    "             6-12-34-5-W5, 06-12-034-05-W5M, 06-12-034-05 W5M, a section\n"
    "             12-034-05W5, a quarter NE-11-033-29W1, NE 11-33-29 W1M, NW1/4,\n"
    "             NW 1/4 or NW-1/4 22-50-9W5 (its centre), a half N, S, E, W,\n"
    "             N1/2 or N 1/2 22-50-9W5 (its centre), a whole township\n"
    "             050-09W5 (its centre, the corner of sections 15, 16, 21, 22),\n"
    "             E1 for ranges east of the first meridian, an A after the\n"
    "             township for an A-type township (09-24-028A-29W1).\n"
    "             Well identifiers (the exception and event ride along):\n"
    "             100/06-12-034-05W5/00, 00/... or AA/... (two-character\n"
    "             prefix), 1S0/... (exception letters A-D, S, W), compact\n"
    "             100061203405W500, Manitoba's 100.06-12-034-05W1.00.\n"
    "             Meridians: W5, W5M, W 5, W.5M, W5th, W of 5, O5 (ouest), WPM\n"
    "             or PM (W1), E1, EPM; W1 to W7 and E1.\n"
    "             Keywords, any case, periods and commas optional:\n"
    "             LSD 7 Sec 22 Twp 50 Rge 9 W5M, Lsd. 7, Sec. 22, Tp. 50, R. 9,\n"
    "             W.5M., Sec 22 Twp 50 Rge 9 W5, T050R09W5, Twp 50 Rg 9 W of 5.\n"
    "             Words: North West Quarter of Section 22, Township 50, Range 9,\n"
    "             West of the Fifth Meridian; Northwest, North-West, NW; Legal\n"
    "             Subdivision 7; ordinals in words or digits (Fifth, 5th).\n"
    "             Pasted text: Unicode dashes and minus, no-break spaces, curly\n"
    "             quotes, commas or periods between parts (4-23-95-13,W.6M),\n"
    "             brackets and words around (LSD 7-22-50-9 W5M (SOUTH BATTERY));\n"
    "             two different descriptions in one value are an error.\n"
    "             W: 06-12-034-05W5, NE-11-033-29W1 or 12-034-05W5 by --area,\n"
    "             then the reference point and the north and east offsets in\n"
    "             metres of the point from it; with --notation uwi the well\n"
    "             identifier 100/06-12-034-05W5/00, uwi16 100061203405W500.\n"
    "  nts        BC grid on NTS map sheets. R: a-012-B/092-P-03, A-12-B/92-P-3,\n"
    "             012-B/092-P-03 (no quarter unit), b-45-C,94-B-16 or\n"
    "             b 45 C 94 B 16; wells 200/b-045-C/094-B-16/00, 00/..., compact\n"
    "             200B045C094B1600; areas at their centre (the note names the\n"
    "             area): a block C/094-B-16, a 1:50 000 map sheet 094B16,\n"
    "             094-B-16 or 94B/16, a 1:250 000 sheet 094B. W: d-096-H/093-P-09\n"
    "             (the quarter unit in lower case), reference point and offsets;\n"
    "             --notation uwi 200/d-096-H/093-P-09/00, uwi16 200D096H093P0900.\n"
    "  frontier   Frontier grid: unit letter and section, then the grid area's\n"
    "             north-east corner as latitude degrees-minutes and west\n"
    "             longitude degrees-minutes. R and W: A-05 60-10-120-15 (unit A,\n"
    "             section 5, corner 60 10'N 120 15'W), 05 60-10-120-15 (the\n"
    "             section); then reference point and offsets.\n"
    "  latlon     R: 51.037898 -114.070597 (blank or comma), 51.0379N 114.0706W,\n"
    "             51\xC2\xB0" "02'16.4\"N 114\xC2\xB0" "04'14.1\"W, packed DDDMMSS.SS (510216.4\n"
    "             -1140414.1; a number above 360 is read as packed). W: signed\n"
    "             decimal degrees, or degrees-minutes-seconds with --dms.\n"
    "  utm        R: 11U 590662.444 6183612.264 (zone with or without band,\n"
    "             easting, northing). W: zone, easting, northing.\n"
    "  tm         transverse Mercator (--lon_0, optional --lat_0, --k, --x_0,\n"
    "             --y_0, --alpha for an oblique grid); R and W: easting northing.\n"
    "  lambert    Lambert conformal conic (--lon_0, --lat_1, --lat_2, optional\n"
    "             --lat_0, --x_0, --y_0); easting northing.\n"
    "  polyconic  polyconic (--lon_0, optional --lat_0, --x_0, --y_0); easting\n"
    "             northing.\n"
    "  mgrs       military grid reference. R: 11UNR1234567890, 11U NR 12345 67890\n"
    "             (11UNF1234567890 in the old row lettering: --mgrs-lettering).\n"
    "             W: at --precision digits per half.\n"
    "\n"
    "Options:\n"
    "  --from, --to SYSTEM   the systems (aliases: township, ats, bcnts, ll,\n"
    "                        geographic, mercator, lcc, poly, military)\n"
    "  --from auto           each value's own system, detected from its text:\n"
    "                        dls (every form above), nts, frontier, latlon, utm,\n"
    "                        mgrs; the note starts with it ('from dls'). A value\n"
    "                        two systems read is an error that names both.\n"
    "  --notation uwi|uwi16  a dls (lsd area) or nts (quarter area) result as a\n"
    "                        well identifier, slash or compact (default: plain)\n"
    "  --datum NAD83|NAD27   the datum of both sides, for latitude, longitude,\n"
    "                        the projections and the survey grids' layout\n"
    "                        (default NAD83, that of modern data; no shift)\n"
    "  --from-datum D, --to-datum D   the datum of the source or of the\n"
    "                        destination alone (default: --datum); when they\n"
    "                        differ the position is shifted between them\n"
    "                        (see Datum shift below)\n"
    "  --point P             reference point of a dls, nts or frontier result:\n"
    "                        NW NC NE WC CC EC SW SC SE, or 'nearest' for the\n"
    "                        nearest corner (default CC, the centre)\n"
    "  --area A              dls: lsd (default), quarter, section, section-road\n"
    "                        (a section with its road allowances); nts: quarter\n"
    "                        (default), unit; frontier: unit (default), section\n"
    "  --zone Z              the UTM or military zone wanted (11 or 11U)\n"
    "  --precision N         military grid digits per half, 0 to 5 (default 5)\n"
    "  --mgrs-lettering standard|old  the 100 km row letters of mgrs read and\n"
    "                        written: standard (rows from A in odd zones, as\n"
    "                        today's maps and GPS receivers print them) or old\n"
    "                        (rows from L, the window's and the routines');\n"
    "                        default: standard on NAD83, old on NAD27. A\n"
    "                        reference that reads only in the other lettering\n"
    "                        is an error that says so\n"
    "  --dms                 latitude and longitude in degrees, minutes, seconds\n"
    "  --lat_0 --lon_0 --lat_1 --lat_2 --k --x_0 --y_0 --alpha  projection\n"
    "                        parameters (degrees east and north, metres)\n"
    "  --column NAME|N       input column by header name or number (from 1);\n"
    "                        give it twice or comma-separated for a value that\n"
    "                        spans columns (default: the first column, the first\n"
    "                        two for latlon and the projections, three for utm).\n"
    "                        A dls, nts or frontier location may come with its\n"
    "                        north and east offsets, or with its reference point\n"
    "                        and offsets, as the results are written:\n"
    "                        --column dls,ref_point,north_m,east_m. A value\n"
    "                        that spans columns found whole in the first one\n"
    "                        ('52.1 -110.2', '11U 590662 6183612') is read as\n"
    "                        one text: blank-separated files need no --column.\n"
    "  --input FILE, --output FILE   the table (default standard input and output)\n"
    "  --sheet NAME, --layer NAME   the workbook's sheet (default the first) or\n"
    "                        the GIS file's layer (needed where there are several)\n"
    "  --from geometry       with a GIS layer of points: each feature's point (in\n"
    "                        any CRS, placed by GDAL on the source's datum) as\n"
    "                        latitude and longitude, added as two columns\n"
    "  --csv, --tsv          the table's format (default: detected)\n"
    "  --delimiter D         comma, semicolon, tab or pipe (default: detected)\n"
    "  --decimal-comma, --no-decimal-comma   numbers written 51,902534: read in\n"
    "                        the input columns, written in the results (default:\n"
    "                        with a semicolon delimiter)\n"
    "  --header, --no-header whether the first line names the columns (default:\n"
    "                        detected)\n"
    "  --threads N           workers (default one per core)\n"
    "  --survey LAYER.gpkg   answer dls from a surveyed layer (made by 'ostrel\n"
    "                        survey import'): a dls source at its surveyed cell's\n"
    "                        point, a latlon point in the surveyed cell that holds\n"
    "                        it, a cell finer than the layer's by dividing the\n"
    "                        surveyed outline as the grid divides its cells; the\n"
    "                        grid answers where the layer has no cell. A 'method'\n"
    "                        column (survey or grid) comes before the note; see\n"
    "                        Surveyed layers below. The dls side on NAD83.\n"
    "  --geometry point|polygon  with a GIS output, the shape of every feature:\n"
    "                        the converted point (default), or the outline of the\n"
    "                        survey cell (the source cell from dls, nts or\n"
    "                        frontier, else the destination cell at --area)\n"
    "  --output-format NAME  GPKG, \"ESRI Shapefile\", GeoJSON, KML or CSV (WKT\n"
    "                        geometry column); an output ending in .gpkg, .shp,\n"
    "                        .geojson or .kml (or .csv with --geometry) is one by\n"
    "                        its extension. Every row becomes a feature with all\n"
    "                        its input and result columns as fields; a failed row\n"
    "                        has no geometry and its error field set. XLSX or\n"
    "                        ODS (or an output ending in .xlsx or .ods): a\n"
    "                        workbook of one sheet, each column's numbers as\n"
    "                        numeric cells, the error column last\n"
    "\n"
    "Every result carries a note, empty when there is nothing to say: road\n"
    "allowance, cut by a meridian, A-type or irregular township, a cell cut by\n"
    "a line (the point is then placed on the part of the cell that exists, or\n"
    "measured from the nearest corner that exists).\n"
    "\n"
    "Surveyed layers: the township grid is where the survey rules put it; a\n"
    "province's surveyed layer has its cells where the surveyors' monuments\n"
    "are. With --survey a dls location converts to the reference point of its\n"
    "surveyed cell: the centre is the outline's centroid (or the surveyed\n"
    "centre point, or the mean of four surveyed corners); the other points and\n"
    "every cell finer than the layer's (an LSD in a surveyed quarter) come from\n"
    "the four corners of the surveyed outline (its vertices furthest south-west,\n"
    "south-east, north-east and north-west), divided where the grid places the\n"
    "point in its own outline; a layer of centres alone moves the grid's point\n"
    "by as much as it moves the cell's centre. The offsets move the point as\n"
    "on the grid. To dls, a point takes the surveyed cell at --area that holds\n"
    "it, or the cell of a coarser surveyed one, and its offsets from that\n"
    "cell's surveyed point. The layer is loaded into memory once per run (one\n"
    "line on standard error says how many cells, and how long it took).\n"
    "\n"
    "Datum shift: with --from-datum NAD27 --to-datum NAD83 (or the reverse) the\n"
    "source is read on its datum, carried to latitude and longitude, shifted\n"
    "through Canada's national NAD27/NAD83 shift grid (NTv1, EPSG operation\n"
    "1312, stated accuracy 2 m; ca_nrc_ntv1_can.tif, shipped in the data folder,\n"
    "read by PROJ) and written on the destination's datum; a dls, nts or\n"
    "frontier grid is laid out on the datum of its side. The note of every\n"
    "shifted row says 'shifted NAD27 -> NAD83 (NTv1 grid)'; a point the grid\n"
    "does not cover is an error row ('outside the NAD27/NAD83 shift grid'),\n"
    "never an unshifted answer. The grid is looked for beside the program, in\n"
    "../share/quorvel and the installed data folder, or only in OSTREL_DATA_DIR\n"
    "when that is set. Finer grids, the national NTv2 grid (EPSG operation\n"
    "1313) and the provinces' own NTv2 grids, are published by the federal and\n"
    "provincial geodetic agencies and collected in PROJ's data (its ca_*\n"
    "folders); they are not used here.\n"
    "\n"
    "How close it is: the township grid is laid out from the survey rules and\n"
    "correction tables, not from surveyed monuments. Against published surveyed\n"
    "positions its results differ typically by 100 to 300 m and up to about\n"
    "740 m; a dls result is a grid position, not a surveyed one. BC/NTS cells\n"
    "agree to under a metre.\n"
    "\n"
    "Exit status: 0 every value converted; 1 a value or row failed; 2 a bad\n"
    "option or an unreadable file.\n";

namespace {

// Filled by ParseArguments. The have flags record which options were given at all, since the
// option values alone cannot tell a given option from its default. haveFrom and haveTo are
// required by CheckArguments; haveZone and havePrecision only drive WarnIgnored.
struct Arguments {
  ConvertOptions convert;
  tables::FileJob file;      // the table, the input and output, the GIS output
  std::vector<std::string> values;
  std::string survey;        // a surveyed layer to answer dls from, or empty
  // haveFrom is also set by "--from geometry", which is rewritten to latlon.
  bool haveFrom = false, haveTo = false;
  bool haveZone = false, havePrecision = false;
};

// An argument that is a value, not an option: a word, "-", or a negative
// number.
bool IsValue(const std::string& arg) {
  // Traced: "" and "x" are short or dash-free, so they are values. "-" is a value. "-5" and "-.5"
  // have a digit or dot after the dash, so they are values. "-h" and "--from" are options.
  return arg.size() < 2 || arg[0] != '-' || arg == "-" ||
         (arg.size() > 1 && (IsDigit(arg[1]) || arg[1] == '.'));
}

// The name of an option without its dashes, '_' for every '-', and a value
// given in it after '='. True when there was one.
bool SplitOption(const std::string& arg, std::string& name, std::string& value) {
  // One or two leading dashes are dropped. "--output-format=xlsx" gives name "output_format",
  // value "xlsx" and true; "-o" gives "o" and false. arg[1] exists because IsValue already sent
  // shorter words to the values.
  name = arg.substr(arg[1] == '-' ? 2 : 1);
  bool inlineValue = false;
  if (const std::size_t eq = name.find('='); eq != std::string::npos) {
    value = name.substr(eq + 1);
    name.resize(eq);
    inlineValue = true;
  }
  // Dashes are replaced only after the value is split off, so a value such as "NE-11" keeps its
  // dashes.
  for (char& c : name)
    if (c == '-') c = '_';
  return inlineValue;
}

// The options without a value; false when name is none of them.
bool ReadFlag(const std::string& name, Arguments& a) {
  // Flags are tried before a value is taken from the next argument, so they never consume one. An
  // inline value on a flag ("--dms=x") is not checked.
  if (name == "dms") { a.convert.dms = true; return true; }
  if (name == "csv") { a.file.table.format = tables::TableFormat::Csv; return true; }
  if (name == "tsv") { a.file.table.format = tables::TableFormat::Tsv; return true; }
  if (name == "header") { a.file.table.header = tables::HeaderMode::Yes; return true; }
  if (name == "no_header") { a.file.table.header = tables::HeaderMode::No; return true; }
  if (name == "decimal_comma") { a.file.table.decimalComma = tables::DecimalComma::Yes; return true; }
  if (name == "no_decimal_comma") { a.file.table.decimalComma = tables::DecimalComma::No; return true; }
  return false;
}

// The delimiter a --delimiter names: by its name or as itself; 0 for none.
char DelimiterByName(const std::string& value) {
  // Upper-casing makes "tab", "Tab" and "TAB" equal. "\\T" matches a backslash-t typed literally,
  // which upper-cases to backslash-T.
  const std::string name = UpperCase(value);
  if (name == "," || name == "COMMA") return ',';
  if (name == ";" || name == "SEMICOLON") return ';';
  if (name == "\t" || name == "\\T" || name == "TAB") return '\t';
  if (name == "|" || name == "PIPE") return '|';
  // 0 means the name was not recognised; the caller turns it into an error.
  return 0;
}

// The options of the command itself, beside those of the conversion: the
// columns, the files, the layer and the GIS output, the workers. False with
// the message for a bad value or an option that is not one of them (arg:
// the option as given).
bool ReadCommandOption(const std::string& arg, const std::string& name, const std::string& value,
                       Arguments& a, std::string& error) {
  // Each --column adds to the list, and one value may hold several names separated by commas, each
  // trimmed: "dls, north_m" adds "dls" and "north_m".
  if (name == "column") {
    for (const std::string& c : SplitParts(value, ","))
      a.file.table.columns.push_back(Trim(c));
  } else if (name == "input" || name == "i") {
    a.file.input = value;
  } else if (name == "output" || name == "o") {
    a.file.output = value;
  } else if (name == "survey") {
    a.survey = value;
  } else if (name == "sheet" || name == "layer") {
    // --sheet and --layer fill the same field; repeating the same name is accepted, but two
    // different names are an error.
    if (!a.file.layer.empty() && a.file.layer != value) {
      error = "give one --sheet or --layer";
      return false;
    }
    a.file.layer = value;
  } else if (name == "geometry") {
    if (value != "point" && value != "polygon") {
      error = "--geometry is point or polygon, not '" + value + "'";
      return false;
    }
    a.file.geometry = value;
  } else if (name == "output_format") {
    // Workbook format names are tried first, then GIS driver names; an empty result from both
    // means the name is unknown.
    a.file.outputFormat = gis::WorkbookDriverForFormatName(value);
    if (a.file.outputFormat.empty()) a.file.outputFormat = gis::DriverForFormatName(value);
    if (a.file.outputFormat.empty()) {
      error = "unknown --output-format '" + value +
              "' (GPKG, \"ESRI Shapefile\", GeoJSON, KML, CSV, XLSX, ODS)";
      return false;
    }
  } else if (name == "delimiter") {
    a.file.table.delimiter = DelimiterByName(value);
    if (a.file.table.delimiter == 0) {
      error = "--delimiter is comma, semicolon, tab or pipe (or , ; |), not '" + value + "'";
      return false;
    }
  } else if (name == "threads") {
    int n = 0;
    // Accepts only a whole number from 0 to 256; "4x" or "-1" is an error.
    if (!TryReadWhole(value, n) || n < 0 || n > 256) {
      error = "--threads needs a number from 0 to 256, got '" + value + "'";
      return false;
    }
    a.file.table.threads = static_cast<unsigned>(n);
  } else {
    error = "unknown option '" + arg + "'";
    return false;
  }
  return true;
}

// What the options ask for as a whole: both systems, and values or an
// input file, not both.
bool CheckArguments(const Arguments& a, std::string& error) {
  // Both systems must be given explicitly; neither has a default.
  if (!a.haveFrom || !a.haveTo) {
    error = "convert needs --from and --to";
    return false;
  }
  // Values and --input are two different sources, so giving both is refused. Giving neither reads
  // the table from standard input.
  if (!a.values.empty() && !a.file.input.empty()) {
    error = "give values or --input, not both";
    return false;
  }
  return true;
}

// Each argument is classified in turn: a value; "--", which ends option parsing; a flag; or an
// option whose value is inline after '=' or is the next argument. The whole set is checked at the
// end.
bool ParseArguments(const std::vector<std::string>& args, Arguments& a, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (IsValue(arg)) {
      a.values.push_back(arg);  // a value (negative numbers included)
      continue;
    }
    if (arg == "--") {
      // Every argument after "--" is a value, even one that looks like an option.
      a.values.insert(a.values.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    std::string name, value;
    const bool inlineValue = SplitOption(arg, name, value);
    if (ReadFlag(name, a)) continue;
    if (!inlineValue) {
      // An option that is the last argument has nothing to consume.
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like, so "--to --dms" names "--dms" as the
      // system.
      value = args[++i];
    }
    // Rewritten before ReadConvertOption so the converter reads latitude and longitude, while the
    // file job knows to take them from each feature's geometry.
    if (name == "from" && gis::Lower(Trim(value)) == "geometry") {
      // Each feature's point, read as latitude and longitude.
      a.file.fromGeometry = true;
      a.haveFrom = true;
      value = "latlon";
    }
    // Conversion options are tried first. kUnknown passes the option on to the command's own
    // options; kBad stops parsing with the message ReadConvertOption left in error.
    if (const OptionRead read = ReadConvertOption(name, value, "--", a.convert, error);
        read != OptionRead::kUnknown) {
      if (read == OptionRead::kBad) return false;
      if (name == "from") a.haveFrom = true;
      if (name == "to") a.haveTo = true;
      if (name == "zone") a.haveZone = true;
      if (name == "precision") a.havePrecision = true;
    } else if (!ReadCommandOption(arg, name, value, a, error)) {
      return false;
    }
  }
  return CheckArguments(a, error);
}

// Options given that the conversion asked for has no use for, named on err
// as ignored (the run goes on).
void WarnIgnored(const Arguments& a, std::ostream& err) {
  // Warnings depend only on the destination system; the options still take effect, and the run
  // goes on.
  const System to = a.convert.to;
  const auto warn = [&err](const char* option, const char* where) {
    err << "ostrel convert: " << option << " is ignored: it applies to " << where << " only\n";
  };
  if (a.haveZone && to != System::Utm && to != System::Military) warn("--zone", "--to utm or mgrs");
  if (a.havePrecision && to != System::Military) warn("--precision", "--to mgrs");
  if (a.convert.dms && to != System::LatLon) warn("--dms", "--to latlon");
}

// Converts each value independently. A failure prints one error line and sets status 1, but the
// remaining values are still converted.
int ConvertValues(const Converter& converter, const std::vector<std::string>& values,
                  std::ostream& out) {
  int status = 0;
  for (const std::string& value : values) {
    const ConvertResult r = converter.Convert(value);
    if (!r.ok()) {
      // A value naming an existing file was almost always meant as the input.
      std::error_code ec;
      // The error_code overload makes a missing or unreadable path give false instead of throwing.
      const bool file = std::filesystem::is_regular_file(value, ec);
      out << "error\t" << r.error;
      if (file) out << "; did you mean --input " << value << "?";
      out << "\n";
      status = 1;
      continue;
    }
    // The note is the last value; it is printed only when there is one.
    const std::size_t count = r.values.size() - (r.note.empty() ? 1 : 0);
    for (std::size_t i = 0; i < count; ++i) out << (i ? "\t" : "") << r.values[i];
    out << "\n";
  }
  // Flushed here so that a write failure is visible on the stream before it is checked.
  out.flush();
  return status;
}

// Loads the --survey layer, with one line on how many cells and how long it
// took. False, with the message written, when it cannot be loaded.
bool LoadSurvey(Arguments& a, std::ostream& err) {
  // Any std::exception from loading or from reporting becomes one message and false;
  // ConvertCommand then exits with 2.
  try {
    const auto started = std::chrono::steady_clock::now();
    gis::SurveyLayerSummary loaded;
    // The layer is stored in the conversion options, which is why it must be loaded before the
    // Converter is made.
    a.convert.survey = gis::LoadSurveyLayer(a.survey, &loaded);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[200];
    // The load time is wall-clock time from steady_clock, shown to two decimals, e.g. "1200 cells
    // loaded in 0.35 s".
    std::snprintf(line, sizeof line, "%zu cells loaded in %.2f s", loaded.cells, seconds);
    err << "ostrel convert: survey layer " << a.survey << ": " << line;
    if (loaded.skipped > 0)
      err << "; " << loaded.skipped << " features skipped (first: " << loaded.firstSkip << ")";
    err << "\n";
  } catch (const std::exception& e) {
    err << "ostrel convert: " << e.what() << "\n";
    return false;
  }
  return true;
}

// The values given on the command line converted into the --output file,
// written whole, or into out.
int WriteValues(const Arguments& a, const Converter& converter, std::ostream& out,
                std::ostream& err) {
  // No --output, or "-", means standard output, with no temporary file.
  if (a.file.output.empty() || a.file.output == "-") return ConvertValues(converter, a.values, out);
  // The survey layer is given as an input so that an --output naming it is refused; a non-empty
  // answer is the message to show.
  if (const std::string same = tables::OutputIsInput({a.survey}, a.file.output); !same.empty()) {
    err << "ostrel convert: " << same << "\n";
    return 2;
  }
  // The conversion status stands only if both Open and Commit succeed; either failing gives 2
  // instead.
  tables::TextOutput output;
  std::string error;
  if (!output.Open(a.file.output, error)) {
    err << "ostrel convert: " << error << "\n";
    return 2;
  }
  const int status = ConvertValues(converter, a.values, output.stream());
  if (!output.Commit(error)) {
    err << "ostrel convert: " << error << "\n";
    return 2;
  }
  return status;
}

}  // namespace

// progress is only passed on to the table path; the value path shows none.
int ConvertCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, bool progress) {
  // Any --help or -h wins, even one standing where an option's value would go.
  for (const std::string& arg : args)
    if (arg == "--help" || arg == "-h") {
      out << kConvertHelp;
      return 0;
    }
  Arguments a;
  std::string error;
  Converter converter;
  std::string driver;
  // The short-circuit runs GisDriver only after a clean parse. Either step may leave its message
  // in error, which is reported below.
  const bool gisOutput = ParseArguments(args, a, error) && tables::GisDriver(a.file, driver, error);
  if (gisOutput) a.convert.outline = a.file.geometry == "polygon";
  // Loaded only when the arguments are good, and before Converter::Make, so the converter is built
  // with the layer.
  if (error.empty() && !a.survey.empty() && !LoadSurvey(a, err)) return 2;
  // Make runs only when there is no earlier error, so one message covers a parse failure, a driver
  // failure or a failure to build the converter.
  if (!error.empty() || !Converter::Make(a.convert, converter, error)) {
    err << "ostrel convert: " << error << "\n(see 'ostrel convert --help')\n";
    return 2;
  }
  WarnIgnored(a, err);
  // With a GIS driver, the command-line values go through ConvertFile as a table instead of being
  // printed line by line.
  if (driver.empty() && !a.values.empty()) return WriteValues(a, converter, out, err);
  a.file.values = a.values;
  // The survey layer is listed with the file job's other inputs, as WriteValues also passes it to
  // OutputIsInput.
  if (!a.survey.empty()) a.file.otherInputs.push_back(a.survey);
  return tables::ConvertFile(a.file, converter, in, out, err, progress);
}

}  // namespace ostrel::cli
