// The projection family: transverse Mercator, UTM, Lambert and polyconic,
// with their setups and the polyconic arc routines (those take a constants
// record; their entries run the setup first and print the record's fields).
#include <charconv>
#include <cmath>

#include "routines/routine_table.h"
#include "geodesy/lambert.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"

namespace ostrel::routines {

namespace {

// The shortest text that reads back as the same double.
std::string WriteNumber(double value) {
  // Sixty-four bytes holds the longest general-format double, so the shortest round-trip text
  // always fits.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
  // to_chars writes no terminator, so result.ptr marks the end of the text. For example, 1.5 gives
  // "1.5" and 1.0 gives "1".
  return std::string(buffer, result.ptr);
}

// A record's fields as texts, or empty texts when the setup failed.
std::vector<std::string> Fields(int status, std::initializer_list<double> values) {
  std::vector<std::string> out;
  // Every field becomes an empty text when the status is nonzero, so the number of outputs stays
  // fixed whatever the setup did. For example, status 3 with 13 values gives 13 empty texts.
  for (double v : values) out.push_back(status == 0 ? WriteNumber(v) : std::string());
  return out;
}

// These are the 21 names printed for the transverse Mercator record. They are in the same order as
// the 21 values listed in TransverseMercatorSetupEntry, so the two lists must change together.
const std::vector<std::string> kTransverseMercatorFields = {
    "radiansFactor", "centralMeridian", "scaleFactor", "rectifyingRadius", "baseArc",
    "semiMajorAxis", "e2", "falseNorthing", "falseEasting", "K0", "K1", "K2", "K3", "J0", "J1",
    "J2", "J3", "sinOblique", "cosOblique", "oblique", "HemisphereCode"};
// These are the 13 Lambert names, matching the 13 values in LambertSetupEntry position for
// position.
const std::vector<std::string> kLambertFields = {
    "radiansFactor", "centralMeridian", "n", "aF", "rho0", "e", "falseNorthing", "falseEasting",
    "L0", "L1", "L2", "L3", "HemisphereCode"};
// These are the 14 polyconic names, matching the 14 values in PolyconicFields position for
// position.
const std::vector<std::string> kPolyconicFields = {
    "radiansFactor", "centralMeridian", "baseLatitude", "rectifyingRadius", "baseArc",
    "semiMajorAxis", "e2", "falseNorthing", "falseEasting", "K0", "K1", "K2", "K3",
    "HemisphereCode"};

// Builds an outputs list from head, then tail, then last. For example, Join({"zone"}, the 21
// transverse Mercator names, "status") gives 23 names.
std::vector<std::string> Join(std::vector<std::string> head, const std::vector<std::string>& tail,
                              const std::string& last) {
  head.insert(head.end(), tail.begin(), tail.end());
  head.push_back(last);
  return head;
}

Routine TransverseMercatorSetupEntry() {
  // The outputs are the zone, the 21 record fields and the status: 23 texts.
  Routine r{"TransverseMercatorSetup",
            {"options", "zone", "parameters"},
            Join({"zone"}, kTransverseMercatorFields, "status"),
            {}};
  r.call = [](const std::vector<std::string>& in) {
    std::string zone;
    TransverseMercatorConstants c;
    // The status starts at 0 and is passed by reference. Whatever the setup leaves there decides
    // whether Fields prints the record or blanks it.
    int status = 0;
    TransverseMercatorSetup(in.at(0), in.at(1), in.at(2), zone, c, status);
    // The zone is printed even when the setup failed; only the record's fields are blanked.
    std::vector<std::string> out{zone};
    // The values are in kTransverseMercatorFields order. The flag oblique and HemisphereCode are
    // cast to double so they fit the one list of doubles, and they print through WriteNumber: 1
    // prints as "1".
    for (std::string& f :
         Fields(status, {c.radiansFactor, c.centralMeridian, c.scaleFactor, c.rectifyingRadius,
                         c.baseArc, c.semiMajorAxis, c.e2, c.falseNorthing, c.falseEasting, c.K0,
                         c.K1, c.K2, c.K3, c.J0, c.J1, c.J2, c.J3, c.sinOblique, c.cosOblique,
                         static_cast<double>(c.oblique), static_cast<double>(c.HemisphereCode)}))
      out.push_back(std::move(f));
    // The status comes last, matching the "status" name that Join appended.
    out.push_back(std::to_string(status));
    return out;
  };
  return r;
}

Routine LambertSetupEntry() {
  // This entry has no zone. The outputs are the 13 record fields and the status: 14 texts.
  Routine r{"LambertSetup", {"options", "parameters"}, Join({}, kLambertFields, "status"), {}};
  r.call = [](const std::vector<std::string>& in) {
    LambertConstants c;
    int status = 0;
    // The status is set as in the transverse Mercator entry. A nonzero value blanks all 13 fields
    // but still prints.
    LambertSetup(in.at(0), in.at(1), c, status);
    std::vector<std::string> out =
        Fields(status, {c.radiansFactor, c.centralMeridian, c.n, c.aF, c.rho0, c.e,
                        c.falseNorthing, c.falseEasting, c.L0, c.L1, c.L2, c.L3,
                        static_cast<double>(c.HemisphereCode)});
    out.push_back(std::to_string(status));
    return out;
  };
  return r;
}

// Gives the record's 14 values in kPolyconicFields order, blanked when the status is nonzero.
std::vector<std::string> PolyconicFields(int status, const PolyconicConstants& c) {
  return Fields(status, {c.radiansFactor, c.centralMeridian, c.baseLatitude, c.rectifyingRadius,
                         c.baseArc, c.semiMajorAxis, c.e2, c.falseNorthing, c.falseEasting, c.K0,
                         c.K1, c.K2, c.K3, static_cast<double>(c.HemisphereCode)});
}

Routine PolyconicSetupEntry() {
  // The outputs are the 14 polyconic fields and the status: 15 texts.
  Routine r{"PolyconicSetup", {"options", "parameters"}, Join({}, kPolyconicFields, "status"), {}};
  r.call = [](const std::vector<std::string>& in) {
    PolyconicConstants c;
    int status = 0;
    PolyconicSetup(in.at(0), in.at(1), c, status);
    std::vector<std::string> out = PolyconicFields(status, c);
    out.push_back(std::to_string(status));
    return out;
  };
  return r;
}

// Runs the polyconic setup, then fn on the constants and a number. Prints the
// result (empty when the setup failed or the result is not a number) and the
// status: the setup's, or 9000 for a result that is not a number.
Routine PolyconicNumberEntry(std::string name, std::string input, std::string output,
                             double (*fn)(const PolyconicConstants&, double)) {
  // The first two inputs feed the setup, and the third is the number fn takes. The outputs are
  // fn's result and the status.
  Routine r{std::move(name), {"options", "parameters", std::move(input)},
            {std::move(output), "status"}, {}};
  r.call = [fn](const std::vector<std::string>& in) {
    PolyconicConstants c;
    int status = 0;
    // The setup runs anew on every call; no constants are kept between calls.
    PolyconicSetup(in.at(0), in.at(1), c, status);
    // A failed setup returns before the third input is read, so a bad number there is not parsed
    // in that case.
    if (status != 0) return std::vector<std::string>{"", std::to_string(status)};
    // ReadReal parses the third text, and fn gets the freshly set-up constants with it.
    const double value = fn(c, ReadReal(in.at(2)));
    // A NaN or infinite result is never printed. It gives an empty result and the status 9000.
    if (!std::isfinite(value)) return std::vector<std::string>{"", "9000"};
    // On success the status is the literal "0", since the setup has already returned 0.
    return std::vector<std::string>{WriteNumber(value), "0"};
  };
  return r;
}

}  // namespace

// The two polyconic arc routines go through PolyconicNumberEntry because they take a constants
// record, and Adapt's static_assert accepts only texts and numbers. Each setup entry comes just
// before the routines that use its parameters.
std::vector<Routine> ProjectionRoutines() {
  return {
      TransverseMercatorSetupEntry(),
      Adapt("GeographicToTransverseMercator", GeographicToTransverseMercator,
            {"options", "zone", "parameters", "latitude", "longitude"},
            {"zone", "northing", "easting", "status"}),
      Adapt("TransverseMercatorToGeographic", TransverseMercatorToGeographic,
            {"options", "zone", "parameters", "northing", "easting"},
            {"zone", "latitude", "longitude", "status"}),
      Adapt("UtmZoneFromGeographic", UtmZoneFromGeographic,
            {"options", "latitude", "longitude"}, {"status", "zone"}),
      Adapt("GeographicToUtm", GeographicToUtm, {"options", "zone", "latitude", "longitude"},
            {"zone", "northing", "easting", "status"}),
      Adapt("UtmToGeographic", UtmToGeographic, {"options", "zone", "northing", "easting"},
            {"zone", "latitude", "longitude", "status"}),
      LambertSetupEntry(),
      Adapt("GeographicToLambert", GeographicToLambert,
            {"options", "parameters", "latitude", "longitude"}, {"northing", "easting", "status"}),
      Adapt("LambertToGeographic", LambertToGeographic,
            {"options", "parameters", "northing", "easting"}, {"latitude", "longitude", "status"}),
      PolyconicSetupEntry(),
      PolyconicNumberEntry("PolyconicArcFromBase", "latitudeRadians", "arc", PolyconicArcFromBase),
      PolyconicNumberEntry("PolyconicFootpointLatitude", "arc", "latitudeRadians",
                           PolyconicFootpointLatitude),
      Adapt("GeographicToPolyconic", GeographicToPolyconic,
            {"options", "parameters", "latitude", "longitude"}, {"northing", "easting", "status"}),
      Adapt("PolyconicToGeographic", PolyconicToGeographic,
            {"options", "parameters", "northing", "easting"}, {"latitude", "longitude", "status"}),
  };
}

}  // namespace ostrel::routines
