// UTM coordinates, military grid references and the easting-northing pairs
// of the other projections, as people write them.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

// A UTM position: zone number 1-60, band letter C-X (0 when not given; the
// northern hemisphere is then meant), easting and northing in metres.
struct UtmPosition {
  int zone = 0;
  char band = 0;
  double easting = 0;
  double northing = 0;
};

// "11U 590662.444 6183612.264", "11 590662 6183612" (zone, easting,
// northing; blanks or commas between). False with a message.
bool ReadUtm(std::string_view text, UtmPosition& position, std::string& error);
// The same from a zone text and the two numbers.
bool ReadUtm(std::string_view zone, std::string_view easting, std::string_view northing,
             UtmPosition& position, std::string& error);
// A zone wanted: "11" or "11U". False with a message.
bool ReadUtmZone(std::string_view text, int& zone, char& band, std::string& error);
// The zone text the UTM routines read: "%2.2d", the band letter or a blank,
// a blank ("11U ").
std::string UtmZoneText(int zone, char band);

// An easting and a northing in metres ("500000 5600000", comma or blank).
bool ReadEastingNorthing(std::string_view text, double& easting, double& northing,
                         std::string& error);
bool ReadEastingNorthing(std::string_view easting, std::string_view northing, double& e,
                         double& n, std::string& error);

// A military grid reference: blanks removed, upper-cased ("11U NF 12345
// 67890" gives "11UNF1234567890"). False when nothing is left or a
// character is neither a digit nor a letter; the routine checks the rest.
bool ReadMilitary(std::string_view text, std::string& reference, std::string& error);

// True when a reference as ReadMilitary gives it has the shape of one: zone
// and band (or a polar band A, B, Y, Z), two square letters and an even
// count of up to ten digits ("11UNF1234567890").
bool HasMilitaryShape(std::string_view reference);

// The same reference in the other 100 km row lettering: the row letter ten
// letters on among the twenty (A to V without I and O) that the rows run
// through, which turns the old lettering (rows from L in odd zones, from R
// in even ones) into the standard one (from A and F) and back. A polar
// reference (band A, B, Y or Z) or a text without the shape of one is
// unchanged.
std::string OtherMilitaryLettering(std::string_view reference);

// Metres with three decimals ("590662.444").
std::string WriteMetres(double metres);

}  // namespace ostrel
