// Every routine of the tool's table, fed arbitrary texts: the first byte picks
// the routine, TABs separate its inputs. Each call ends in its outputs or the
// parse error; no number output reads nan or inf; a conversion's status is
// 0, a township note (below 9000, made of its flags) or a failure (9000 to
// 9999).
#include <cstdint>
#include <string>
#include <vector>

#include "routines/routine_table.h"
#include "fuzz/fuzz_check.h"

using namespace ostrel;
using namespace ostrel::fuzz;

namespace {

bool Has(const std::vector<std::string>& names, const std::string& name) {
  for (const auto& n : names)
    if (n == name) return true;
  return false;
}

bool IsNumberOutput(const std::string& name) {
  for (const char* n : {"latitude", "longitude", "northing", "easting", "north_offset",
                        "east_offset", "degrees", "dms", "arc", "latitudeRadians"}) {
    if (name == n) return true;
  }
  return false;
}

// Township statuses below 9000: the kind (0 to 12), plus 50 for an A-type
// township, plus 900 for a meridian cut, plus one of 1000, 2000, 3000, 4000
// or 7000.
bool IsTownshipNote(int status) {
  const int thousands = status / 1000;
  if (thousands != 0 && thousands != 1 && thousands != 2 && thousands != 3 && thousands != 4 &&
      thousands != 7) {
    return false;
  }
  int rest = status % 1000;
  if (rest >= 900) rest -= 900;
  if (rest >= 50) rest -= 50;
  return rest <= 12;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto& routines = routines::AllRoutines();
  const routines::Routine& r = routines[data[0] % routines.size()];
  std::vector<std::string> inputs =
      SplitAt(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), '\t');
  inputs.resize(r.inputs.size());
  std::vector<std::string> outputs;
  try {
    outputs = r.call(inputs);
  } catch (const ParseError& e) {
    bool nul = false;
    for (const auto& in : inputs) nul = nul || in.find('\0') != std::string::npos;
    RequireParseMessage(e.what(), nul);
    return 0;
  }
  Require(outputs.size() == r.outputs.size(), r.name + ": output count");
  std::string echoed;
  for (const auto& in : inputs) echoed += "|" + UpperCase(Trim(in)) + "|";
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    if (!IsNumberOutput(r.outputs[i])) continue;
    if (echoed.find("|" + UpperCase(Trim(outputs[i])) + "|") != std::string::npos) continue;
    Require(!IsWrittenNonNumber(outputs[i]), r.name + ": " + r.outputs[i] + " = " + outputs[i]);
  }
  // The status of a conversion that takes no status in.
  if (Has(r.outputs, "status") && !Has(r.inputs, "status") && r.name.find("To") != std::string::npos) {
    int status = 0;
    const std::string& text = outputs[outputs.size() - 1];
    Require(r.outputs.back() == "status" ? TryReadWhole(text, status) : true, r.name + ": status text");
    if (r.outputs.back() == "status") {
      const bool township = r.name.find("Township") != std::string::npos ||
                            r.name.find("Survey") != std::string::npos;
      const bool ok = (status >= 9000 && status <= 9999) ||
                      (township ? status >= 0 && IsTownshipNote(status) : status == 0);
      Require(ok, r.name + ": status " + text);
    }
  }
  return 0;
}
