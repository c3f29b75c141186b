/*
 * Registers the military grid reference routines. Most go through Adapt. The two band checks and
 * GeographicToMilitary get hand-built entries because they need a status read from the caller.
 * Adapt treats an int& as an output only and starts it at 0.
 */
#include <string>
#include <vector>

#include "routines/routine_table.h"
#include "geodesy/military.h"

namespace ostrel::routines {

namespace {

// The band checks take the status in and leave it alone when the square fits.
Routine BandCheck(std::string name, void (*check)(int, int, int&), std::string index) {
  // The status is both the third input and the only output. The check receives the caller's value
  // and may leave it unchanged.
  Routine routine{std::move(name), {"band", std::move(index), "status"}, {"status"}, {}};
  routine.call = [check](const std::vector<std::string>& in) {
    // Positions follow the inputs list built above: band at 0, the named index at 1, and the
    // incoming status at 2.
    const int band = ReadWhole(in.at(0));
    const int value = ReadWhole(in.at(1));
    int status = ReadWhole(in.at(2));
    check(band, value, status);
    // The status prints as a plain decimal whole number, for example "0".
    return std::vector<std::string>{std::to_string(status)};
  };
  return routine;
}

// GeographicToMilitary works only while the status passed in is below 9000.
Routine GeographicToMilitaryEntry() {
  // There are six inputs and three outputs. Only precision and status are parsed here.
  Routine routine{"GeographicToMilitary",
                  {"options", "zone", "latitude", "longitude", "precision", "status"},
                  {"zone", "reference", "status"},
                  {}};
  routine.call = [](const std::vector<std::string>& in) {
    const int precision = ReadWhole(in.at(4));
    // The caller's status goes in as given, not reset to 0, so the condition noted above is the
    // caller's to keep.
    int status = ReadWhole(in.at(5));
    std::string zone;
    std::string reference;
    // The first four inputs go through unparsed, as texts. Zone and reference start empty and are
    // filled through their references.
    GeographicToMilitary(in.at(0), in.at(1), in.at(2), in.at(3), precision, zone, reference,
                         status);
    return std::vector<std::string>{zone, reference, std::to_string(status)};
  };
  return routine;
}

}  // namespace

// Each entry's outputs follow its function's parameter order. So some routines print the status
// first: MilitaryZonePrefix prints status and then prefix.
std::vector<Routine> MilitaryRoutines() {
  return {
      Adapt("ParseMilitaryCode", ParseMilitaryCode, {"reference"},
            {"band_position", "square_position", "first_digit", "first_northing_digit",
             "status"}),
      Adapt("MilitaryZonePrefix", MilitaryZonePrefix, {"reference"}, {"status", "prefix"}),
      Adapt("MilitaryZoneFromMapSheet", MilitaryZoneFromMapSheet, {"reference", "sheet"},
            {"status", "zone"}),
      Adapt("ResolveMilitaryZone", ResolveMilitaryZone,
            {"options", "reference", "zone", "sheet"}, {"status", "zone"}),
      BandCheck("CheckMilitaryEastingIndex", CheckMilitaryEastingIndex, "easting_digit"),
      BandCheck("CheckMilitaryNorthingIndex", CheckMilitaryNorthingIndex, "northing_index"),
      Adapt("MilitarySquareToGridIndices", MilitarySquareToGridIndices, {"zone", "reference"},
            {"easting_digit", "northing_index", "status"}),
      Adapt("GridToMilitarySquare", GridToMilitarySquare, {"zone", "northing", "easting"},
            {"square", "status"}),
      Adapt("MilitaryToGeographic", MilitaryToGeographic,
            {"options", "reference", "zone", "sheet"}, {"zone", "latitude", "longitude", "status"}),
      GeographicToMilitaryEntry(),
  };
}

}  // namespace ostrel::routines
