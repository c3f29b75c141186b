/*
 * Reads one named option of a conversion from its text into ConvertOptions, reporting whether it
 * was set, has no such name, or has a bad value with a message in error. Names are matched
 * exactly, while most accepted values are compared upper-cased, so "Quarter" and "QTR" both work.
 * Two helpers turn an area word into its letter and a projection parameter's name into the field
 * it fills.
 */
#include "notation/convert_options.h"

#include <optional>

#include "geodesy/conventions.h"

namespace ostrel {

namespace {

// Accepts each full word and its short forms: "sec" gives 'S', "section+road" gives 'R'. On an
// unknown word area is left as it was and false is returned.
bool ReadArea(const std::string& text, char& area) {
  const std::string a = UpperCase(text);
  if (a == "LSD" || a == "L") area = 'L';
  else if (a == "QUARTER" || a == "Q" || a == "QTR") area = 'Q';
  else if (a == "SECTION" || a == "S" || a == "SEC") area = 'S';
  else if (a == "SECTION-ROAD" || a == "R" || a == "SECTION+ROAD") area = 'R';
  else if (a == "UNIT" || a == "U") area = 'U';
  else return false;
  return true;
}

// Returns a pointer into p, so one parse below fills whichever parameter is named; "k" and "k_0"
// share one field, and nullptr means the name is no projection parameter.
std::optional<double>* ProjectionParameter(std::string_view name, ProjectionParameters& p) {
  if (name == "lat_0") return &p.lat_0;
  if (name == "lon_0") return &p.lon_0;
  if (name == "lat_1") return &p.lat_1;
  if (name == "lat_2") return &p.lat_2;
  if (name == "k" || name == "k_0") return &p.k;
  if (name == "x_0") return &p.x_0;
  if (name == "y_0") return &p.y_0;
  if (name == "alpha") return &p.alpha;
  return nullptr;
}

}  // namespace

OptionRead ReadConvertOption(std::string_view name, const std::string& value,
                             std::string_view prefix, ConvertOptions& options,
                             std::string& error) {
  const std::string shown = std::string(prefix) + std::string(name);
  // "from auto" is tested before the general from/to branch, so "auto" never reaches SystemByName;
  // a later from naming a system clears detect again.
  if (name == "from" && UpperCase(value) == "AUTO") {
    options.detect = true;
  } else if (name == "notation") {
    const std::string n = UpperCase(value);
    if (n != "UWI" && n != "UWI16" && n != "PLAIN") {
      error = "unknown notation '" + value + "' (uwi, uwi16, plain)";
      return OptionRead::kBad;
    }
    // Stored lower-cased, with plain as an empty string.
    options.notation = n == "PLAIN" ? "" : n == "UWI" ? "uwi" : "uwi16";
  } else if (name == "from" || name == "to") {
    System s;
    if (!SystemByName(value, s)) {
      error = "unknown system '" + value +
              "' (dls, nts, frontier, latlon, utm, tm, lambert, polyconic, mgrs)";
      return OptionRead::kBad;
    }
    (name == "from" ? options.from : options.to) = s;
    if (name == "from") options.detect = false;
  } else if (name == "datum") {
    options.datum = value;
  } else if (name == "from_datum") {
    options.fromDatum = value;
  } else if (name == "to_datum") {
    options.toDatum = value;
  } else if (name == "point") {
    // "nearest" in any case becomes the two-blank text; any other point is kept exactly as given.
    options.point = UpperCase(value) == "NEAREST" ? std::string("  ") : value;
  } else if (name == "area") {
    if (UpperCase(value) == "ROAD") {
      // A grid's road is the strip alone: no cell a result's point is given in.
      error = "area 'road' is a road allowance alone, no cell a result is given in: "
              "section-road is a section with its road allowances (a grid draws road "
              "allowances alone)";
      return OptionRead::kBad;
    }
    if (!ReadArea(value, options.area)) {
      error = "unknown area '" + value + "' (lsd, quarter, section, section-road, unit)";
      return OptionRead::kBad;
    }
  } else if (name == "mgrs_lettering") {
    const std::string l = UpperCase(value);
    if (l != "STANDARD" && l != "OLD") {
      error = "unknown MGRS lettering '" + value + "' (standard, old)";
      return OptionRead::kBad;
    }
    options.mgrsLettering = l == "STANDARD" ? "standard" : "old";
  } else if (name == "zone") {
    options.zone = value;
  } else if (name == "precision") {
    if (!TryReadWhole(value, options.precision)) {
      error = shown + " needs a whole number, got '" + value + "'";
      return OptionRead::kBad;
    }
  } else if (std::optional<double>* parameter = ProjectionParameter(name, options.projection)) {
    double v = 0;
    if (!ReadFiniteReal(value, v)) {
      error = shown + " needs a number, got '" + value + "'";
      return OptionRead::kBad;
    }
    *parameter = v;
  } else {
    // Options and error are left untouched, so a front end can go on to its own flags.
    return OptionRead::kUnknown;
  }
  return OptionRead::kSet;
}

}  // namespace ostrel
