#include "cli/convert_command.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>

#include "cli/table_stream.h"
#include "geodesy/conventions.h"
#include "notation/convert_options.h"
#include "notation/converter.h"
#include "notation/text_parts.h"

namespace ostrel::cli {

const char* const kConvertHelp =
    "Usage: ostrel convert --from SYSTEM --to SYSTEM [OPTION...] [VALUE...]\n"
    "\n"
    "Converts locations from one system to another, through latitude and\n"
    "longitude. With VALUEs, converts each and prints one line per value (the\n"
    "result fields separated by TAB, a note last when there is one; a value\n"
    "that cannot be converted prints 'error<TAB>why'). Without VALUEs, converts\n"
    "a CSV or TSV table from --input FILE or standard input: every input\n"
    "column is passed through and the result columns, a note column and an\n"
    "error column are appended; one summary line goes to standard error.\n"
    "\n"
    "Systems and the notations read (R) and written (W):\n"
    "  dls        Dominion Land Survey (township/range). R: 06-12-034-05W5,\n"
    "             6-12-34-5-W5, 06-12-034-05-W5M, 06-12-034-05 W5M, a section\n"
    "             12-034-05W5, a quarter NE-11-033-29W1 or NE 11-33-29 W1M (its\n"
    "             centre), a well 100/06-12-034-05W5/00 (the exception code and\n"
    "             event sequence ride along), E1 for ranges east of the first\n"
    "             meridian, an A after the township for an A-type township\n"
    "             (09-24-028A-29W1). W: 06-12-034-05W5, NE-11-033-29W1 or\n"
    "             12-034-05W5 by --area, then the reference point and the north\n"
    "             and east offsets in metres of the point from it.\n"
    "  nts        BC grid on NTS map sheets. R: a-012-B/092-P-03, A-12-B/92-P-3,\n"
    "             012-B/092-P-03 (no quarter unit). W: d-096-H/093-P-09 (the\n"
    "             quarter unit in lower case), reference point and offsets.\n"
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
    "  mgrs       military grid reference. R: 11UNF1234567890, 11U NF 12345 67890.\n"
    "             W: at --precision digits per half.\n"
    "\n"
    "Options:\n"
    "  --from, --to SYSTEM   the systems (aliases: township, ats, bcnts, ll,\n"
    "                        geographic, mercator, lcc, poly, military)\n"
    "  --datum NAD83|NAD27   the datum of latitude, longitude and the projections\n"
    "                        (default NAD83, that of modern data; there is no\n"
    "                        datum shift: both sides use the same one)\n"
    "  --point P             reference point of a dls, nts or frontier result:\n"
    "                        NW NC NE WC CC EC SW SC SE, or 'nearest' for the\n"
    "                        nearest corner (default CC, the centre)\n"
    "  --area A              dls: lsd (default), quarter, section, road (section\n"
    "                        with its road allowance); nts: quarter (default),\n"
    "                        unit; frontier: unit (default), section\n"
    "  --zone Z              the UTM or military zone wanted (11 or 11U)\n"
    "  --precision N         military grid digits per half, 0 to 5 (default 5)\n"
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
    "                        --column dls,ref_point,north_m,east_m\n"
    "  --input FILE, --output FILE   the table (default standard input and output)\n"
    "  --csv, --tsv          the table's format (default: detected)\n"
    "  --header, --no-header whether the first line names the columns (default:\n"
    "                        detected)\n"
    "  --threads N           workers (default one per core)\n"
    "\n"
    "Every result carries a note, empty when there is nothing to say: road\n"
    "allowance, cut by a meridian, A-type or irregular township, a cell cut by\n"
    "a line (the point is then placed on the part of the cell that exists, or\n"
    "measured from the nearest corner that exists).\n"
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

struct Arguments {
  ConvertOptions convert;
  TableOptions table;
  std::vector<std::string> values;
  std::string input, output;
  bool haveFrom = false, haveTo = false;
};

bool ParseArguments(const std::vector<std::string>& args, Arguments& a, std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg.size() < 2 || arg[0] != '-' || arg == "-" ||
        (arg.size() > 1 && (IsDigit(arg[1]) || arg[1] == '.'))) {
      a.values.push_back(arg);  // a value (negative numbers included)
      continue;
    }
    if (arg == "--") {
      a.values.insert(a.values.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    std::string name = arg.substr(arg[1] == '-' ? 2 : 1);
    std::string value;
    bool inlineValue = false;
    if (const std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      inlineValue = true;
    }
    for (char& c : name)
      if (c == '-') c = '_';
    // Flags without a value.
    if (name == "dms") { a.convert.dms = true; continue; }
    if (name == "csv") { a.table.format = TableFormat::Csv; continue; }
    if (name == "tsv") { a.table.format = TableFormat::Tsv; continue; }
    if (name == "header") { a.table.header = HeaderMode::Yes; continue; }
    if (name == "no_header") { a.table.header = HeaderMode::No; continue; }
    if (!inlineValue) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      value = args[++i];
    }
    if (const OptionRead read = ReadConvertOption(name, value, "--", a.convert, error);
        read != OptionRead::kUnknown) {
      if (read == OptionRead::kBad) return false;
      if (name == "from") a.haveFrom = true;
      if (name == "to") a.haveTo = true;
    } else if (name == "column") {
      for (const std::string& c : SplitParts(value, ","))
        a.table.columns.push_back(Trim(c));
    } else if (name == "input" || name == "i") {
      a.input = value;
    } else if (name == "output" || name == "o") {
      a.output = value;
    } else if (name == "threads") {
      int n = 0;
      if (!TryReadWhole(value, n) || n < 0 || n > 256) {
        error = "--threads needs a number from 0 to 256, got '" + value + "'";
        return false;
      }
      a.table.threads = static_cast<unsigned>(n);
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  if (!a.haveFrom || !a.haveTo) {
    error = "convert needs --from and --to";
    return false;
  }
  if (!a.values.empty() && !a.input.empty()) {
    error = "give values or --input, not both";
    return false;
  }
  return true;
}

int ConvertValues(const Converter& converter, const std::vector<std::string>& values,
                  std::ostream& out) {
  int status = 0;
  for (const std::string& value : values) {
    const ConvertResult r = converter.Convert(value);
    if (!r.ok()) {
      // A value naming an existing file was almost always meant as the input.
      std::error_code ec;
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
  out.flush();
  return status;
}

}  // namespace

int ConvertCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                   std::ostream& err, bool progress) {
  for (const std::string& arg : args)
    if (arg == "--help" || arg == "-h") {
      out << kConvertHelp;
      return 0;
    }
  Arguments a;
  std::string error;
  Converter converter;
  if (!ParseArguments(args, a, error) || !Converter::Make(a.convert, converter, error)) {
    err << "ostrel convert: " << error << "\n(see 'ostrel convert --help')\n";
    return 2;
  }
  std::ofstream outputFile;
  std::ostream* output = &out;
  if (!a.output.empty() && a.output != "-") {
    outputFile.open(a.output, std::ios::binary);
    if (!outputFile) {
      err << "ostrel convert: cannot write '" << a.output << "'\n";
      return 2;
    }
    output = &outputFile;
  }
  if (!a.values.empty()) return ConvertValues(converter, a.values, *output);

  std::ifstream inputFile;
  std::istream* input = &in;
  if (!a.input.empty() && a.input != "-") {
    inputFile.open(a.input, std::ios::binary);
    if (!inputFile) {
      err << "ostrel convert: cannot open '" << a.input << "'\n";
      return 2;
    }
    input = &inputFile;
    inputFile.seekg(0, std::ios::end);
    const std::streamoff size = inputFile.tellg();
    inputFile.seekg(0, std::ios::beg);
    if (size > 0) a.table.totalBytes = static_cast<std::uint64_t>(size);
  }
  a.table.defaultColumnCount = converter.InputFieldCount();
  a.table.resultNames = converter.ResultNames();
  a.table.progress = progress;
  const RowConverter convert = [&converter](const std::vector<std::string_view>& inputs,
                                            RowResult& result) {
    ConvertResult r = converter.Convert(inputs);
    if (r.ok())
      result.values = std::move(r.values);
    else
      result.error = std::move(r.error);
  };
  TableSummary summary;
  const int status = ConvertTable(*input, *output, err, a.table, convert, summary);
  output->flush();
  if (!*output) {
    err << "ostrel convert: writing the output failed\n";
    return 2;
  }
  return status;
}

}  // namespace ostrel::cli
