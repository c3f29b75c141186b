/*
 * Runs the ostrel command line. RunCli drops the program name and hands the words to RunCommand,
 * which dispatches on the first word. Help and version are answered here. convert, grid and survey
 * get the remaining words and run elsewhere. list prints each routine's signature. call and batch
 * look up a routine by name and feed it texts from the command line or from TAB-separated lines.
 * Every command writes only to the streams it is given. After the command returns, RunCli checks
 * the output stream once, so a failed write ends the run with status 2.
 */
#include "cli/cli.h"

#include <unistd.h>

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cli/convert_command.h"
#include "cli/grid_command.h"
#include "tables/output_file.h"
#include "cli/survey_command.h"
#include "geodesy/conventions.h"
#include "routines/routine_table.h"

#ifndef OSTREL_VERSION
// Used when the build defines no version; --version prints whatever this holds.
#define OSTREL_VERSION "unknown"
#endif

namespace ostrel::cli {

using routines::AllRoutines;
using routines::FindRoutine;
using routines::Routine;

namespace {

// Goes to out with status 0 when help is asked for, and to err with status 2 after a usage error.
constexpr const char* kUsage =
    "Usage: ostrel convert --from SYSTEM --to SYSTEM [OPTION...] [VALUE...]\n"
    "  or:  ostrel grid --system SYSTEM --area AREA --within NAME --output FILE\n"
    "  or:  ostrel survey import FILE... --output LAYER.gpkg [OPTION...]\n"
    "  or:  ostrel call ROUTINE [TEXT...]\n"
    "  or:  ostrel batch ROUTINE [FILE]\n"
    "  or:  ostrel list\n"
    "  or:  ostrel --help | --version\n"
    "\n"
    "Converts Canadian land descriptions, map grids and coordinates with the\n"
    "Ostrel conversion library.\n"
    "\n"
    "  convert  converts locations between any two systems in the notations\n"
    "           people write (well locations, NTS cells, latitude and\n"
    "           longitude, UTM, MGRS, ...), one value or a whole CSV/TSV\n"
    "           table; see 'ostrel convert --help'.\n"
    "  grid     writes every cell of a survey grid in an area as labelled\n"
    "           polygons to a GeoPackage, Shapefile, GeoJSON, KML or CSV file;\n"
    "           see 'ostrel grid --help'.\n"
    "  survey   survey import: builds one indexed layer of surveyed cells\n"
    "           from a province's surveyed grid layers (polygons, centres or\n"
    "           corner tables); see 'ostrel survey import --help'.\n"
    "  call     calls ROUTINE once with the given input texts (blanks kept as\n"
    "           typed) and prints each output on its own line, exactly as\n"
    "           returned, the status last.\n"
    "  batch    calls ROUTINE once per line of FILE (or standard input when\n"
    "           FILE is absent or '-'), the inputs separated by TAB; prints one\n"
    "           line per input line, the outputs separated by TAB. A line that\n"
    "           cannot be converted gives 'error<TAB>message' and the run goes\n"
    "           on.\n"
    "  list     prints every routine with its inputs and outputs.\n"
    "\n"
    "Exit status: 0 done; 1 parse error in call, or a value or row convert\n"
    "could not convert; 2 usage error or unreadable file.\n";

// Built as name, then each input followed by a blank, then the arrow and each output preceded by a
// blank: routine R with inputs a, b and output c gives "R a b -> c", and with no inputs "R -> c".
std::string Signature(const Routine& r) {
  std::string s = r.name + " ";
  for (const auto& i : r.inputs) s += i + " ";
  s += "->";
  for (const auto& o : r.outputs) s += " " + o;
  return s;
}

// Returns the usage-error status so callers can return its result directly.
int UnknownRoutine(const std::string& name, std::ostream& err) {
  err << "ostrel: unknown routine '" << name << "' (see 'ostrel list')\n";
  return 2;
}

// The number of texts must equal the routine's input count exactly; a mismatch is a usage error
// that shows the signature. Only ParseError is caught and mapped to status 1; any other exception
// from the routine reaches the caller.
int Call(const Routine& r, const std::vector<std::string>& inputs, std::ostream& out,
         std::ostream& err) {
  if (inputs.size() != r.inputs.size()) {
    err << "ostrel: " << r.name << " takes " << r.inputs.size() << " input(s), got "
        << inputs.size() << "\nusage: ostrel call " << Signature(r) << "\n";
    return 2;
  }
  std::vector<std::string> outputs;
  try {
    outputs = r.call(inputs);
  } catch (const ParseError& e) {
    err << e.what() << "\n";
    return 1;
  }
  for (const auto& o : outputs) out << o << "\n";
  return 0;
}

// Always yields at least one field, since blanks and empty fields are kept: "" gives one empty
// field, "a\t\tb" gives "a", "", "b", and a trailing TAB adds a trailing empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    // A length of npos takes the rest of the line, so the last field needs no special case.
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) break;
    start = tab + 1;
  }
  return fields;
}

// Output is buffered; a person typing lines sees each answer at once.
int Batch(const Routine& r, std::istream& in, std::ostream& out, std::ostream& err,
          bool showProgress, bool interactive) {
  std::string line;
  unsigned long long count = 0;
  while (std::getline(in, line)) {
    // Strips the CR of a CRLF line so it does not end up in the last input.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> inputs = SplitTabs(line);
    // A routine with no inputs still takes its (empty) line.
    if (r.inputs.empty() && inputs.size() == 1 && inputs[0].empty()) inputs.clear();
    // A wrong field count is reported on out as that line's answer, so output lines stay paired
    // with input lines and the run goes on.
    if (inputs.size() != r.inputs.size()) {
      out << "error\t" << r.name << " takes " << r.inputs.size() << " input(s), got "
          << inputs.size() << "\n";
    } else {
      try {
        const std::vector<std::string> outputs = r.call(inputs);
        // TABs go between outputs only, never after the last one.
        for (std::size_t i = 0; i < outputs.size(); ++i) out << (i ? "\t" : "") << outputs[i];
        out << "\n";
      } catch (const ParseError& e) {
        out << "error\t" << e.what() << "\n";
      }
    }
    // Only interactive input flushes each line; piped runs stay buffered for speed.
    if (interactive) out.flush();
    // count only advances when progress is shown, because of the short-circuit. The carriage
    // return overwrites the same terminal line every 100000 lines.
    if (showProgress && ++count % 100000 == 0) err << "\rostrel: " << count << " lines" << std::flush;
  }
  // The closing line appears only if a progress line was shown, and its newline ends that
  // overwritten line.
  if (showProgress && count >= 100000) err << "\rostrel: " << count << " lines, done\n";
  out.flush();
  // Always 0: per-line failures are reported in the output, not in the status.
  return 0;
}

// call or batch asked for its usage: "--help" or "-h" where the routine goes.
bool AsksHelp(const std::vector<std::string>& args) {
  // args[0] is the command word, so args[1] is where the routine name would be. This keeps "call
  // --help" from being looked up as a routine.
  return args.size() >= 2 && (args[1] == "--help" || args[1] == "-h");
}

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  // No command at all is a usage error, so the usage goes to err.
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    out << kUsage;
    return 0;
  }
  if (command == "--version") {
    out << "ostrel " << OSTREL_VERSION << "\n";
    return 0;
  }
  // Progress is wanted only when err is std::cerr itself and descriptor 2 is a terminal; string
  // streams in tests and redirected stderr get none.
  if (command == "convert")
    return ConvertCommand(std::vector<std::string>(args.begin() + 1, args.end()), in, out, err,
                          &err == &std::cerr && isatty(STDERR_FILENO));
  if (command == "grid")
    return GridCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err,
                       &err == &std::cerr && isatty(STDERR_FILENO));
  if (command == "survey")
    return SurveyCommand(std::vector<std::string>(args.begin() + 1, args.end()), out, err,
                         &err == &std::cerr && isatty(STDERR_FILENO));
  if (command == "list") {
    for (const Routine& r : AllRoutines()) out << Signature(r) << "\n";
    return 0;
  }
  // Checked before the call and batch branches so that a help word is never taken as a routine
  // name.
  if ((command == "call" || command == "batch") && AsksHelp(args)) {
    out << kUsage;
    return 0;
  }
  if (command == "call") {
    if (args.size() < 2) {
      err << "ostrel: call needs a routine name\n" << kUsage;
      return 2;
    }
    const Routine* r = FindRoutine(args[1]);
    if (!r) return UnknownRoutine(args[1], err);
    // Every word after the routine name is one input, passed unchanged.
    return Call(*r, std::vector<std::string>(args.begin() + 2, args.end()), out, err);
  }
  if (command == "batch") {
    // Accepts exactly "batch ROUTINE" or "batch ROUTINE FILE".
    if (args.size() < 2 || args.size() > 3) {
      err << "ostrel: batch takes a routine name and at most one file\n" << kUsage;
      return 2;
    }
    const Routine* r = FindRoutine(args[1]);
    if (!r) return UnknownRoutine(args[1], err);
    const bool progress = &err == &std::cerr && isatty(STDERR_FILENO);
    if (args.size() == 3 && args[2] != "-") {
      // Opened in binary mode so that line endings reach Batch unchanged, where the CR is
      // stripped.
      std::ifstream file(args[2], std::ios::binary);
      if (!file) {
        err << "ostrel: cannot open '" << args[2] << "'\n";
        return 2;
      }
      // A named file is never treated as interactive, so its output stays buffered.
      return Batch(*r, file, out, err, progress, false);
    }
    // Standard input counts as interactive only when in is std::cin and descriptor 0 is a
    // terminal.
    return Batch(*r, in, out, err, progress, &in == &std::cin && isatty(STDIN_FILENO));
  }
  err << "ostrel: unknown command '" << command << "'\n" << kUsage;
  return 2;
}

}  // namespace

// argv[0] is skipped, so argc must be at least 1.
int RunCli(int argc, const char* const* argv, std::istream& in, std::ostream& out,
           std::ostream& err) {
  const int status = RunCommand(std::vector<std::string>(argv + 1, argv + argc), in, out, err);
  // What went to standard output is checked once at the end: a full disk
  // or a closed pipe is an error, not a finished run. A command that
  // failed already said why.
  const std::string why = tables::StreamFailure(out);
  if (why.empty()) return status;
  // A write failure turns status 0 or 1 into 2.
  if (status != 2) err << "ostrel: cannot write to standard output: " << why << "\n";
  return 2;
}

}  // namespace ostrel::cli
