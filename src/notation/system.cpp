/*
 * Maps command-line names to System values and back through one table of name and system pairs.
 * The lookup lower-cases the name and scans the table in order, and the reverse takes the first
 * entry found for a system, so the order of the table decides each system's main name.
 */
#include "notation/system.h"

#include <string>

#include "geodesy/conventions.h"

namespace ostrel {

namespace {

struct Name {
  const char* name;
  System system;
};

// Main names first: SystemName answers with the first name of a system.
constexpr Name kNames[] = {
    {"dls", System::Township},         {"nts", System::BcNts},
    {"frontier", System::Frontier},    {"latlon", System::LatLon},
    {"utm", System::Utm},              {"tm", System::TransverseMercator},
    {"lambert", System::Lambert},      {"polyconic", System::Polyconic},
    {"mgrs", System::Military},        {"township", System::Township},
    {"ats", System::Township},         {"twp", System::Township},
    {"bcnts", System::BcNts},          {"bc", System::BcNts},
    {"geographic", System::LatLon},    {"ll", System::LatLon},
    {"latlong", System::LatLon},       {"mercator", System::TransverseMercator},
    {"tmerc", System::TransverseMercator}, {"lcc", System::Lambert},
    {"poly", System::Polyconic},       {"military", System::Military},
    {"clsr", System::Frontier},
};

}  // namespace

// Only ASCII A to Z are lowered, so other bytes must match exactly; on no match, system is left as
// it was.
bool SystemByName(std::string_view name, System& system) {
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const Name& n : kNames)
    if (lower == n.name) {
      system = n.system;
      return true;
    }
  return false;
}

const char* SystemName(System system) {
  for (const Name& n : kNames)
    if (n.system == system) return n.name;
  // Each of the nine enumerators has a table entry, so this is reached only for a value outside
  // them.
  return "?";
}

}  // namespace ostrel
