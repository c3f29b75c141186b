// The military grid reference: a UTM zone designation, two 100 km square
// letters and an even number of digits (half the easting, half the northing
// inside the square, truncated). The parser, the zone and square arithmetic,
// and the two conversions built on the UTM routines.
//
// Row letters follow one lettering for both datums: the 100 km northing index
// nn has the row letter (nn + 10) mod 20 in odd zones and (nn + 15) mod 20 in
// even zones, counted in A to V without I and O, so the equator is row L in
// odd zones and R in even ones. This is the lettering long used with Clarke
// 1866; the one usual with GRS80 elsewhere puts A and F there instead.
#pragma once

#include <string>

namespace ostrel {

// The statuses of the military routines. The numbers are part of the
// contract (the window and the tool show them); each family names them with
// the meaning they have there, so one number has several names.

// ParseMilitaryCode (and MilitaryZonePrefix, MilitaryZoneFromMapSheet).
enum MilitaryParseStatus : int {
  kParseOk = 0,
  kNonDigitBeforeLetters = 9000,  // a character other than a digit before the letters
  kOddDigitCount = 9001,
  kTooManyLetters = 9002,         // four or more letters
  kBadColumnLetter = 9003,        // I or O
  kBadRowLetter = 9004,           // I, O or W to Z
  kZoneNumberOutside = 9005,      // not 1 to 60
  kBadBandLetter = 9006,          // A, B, I, O, Y or Z
};

// ResolveMilitaryZone and MilitaryZoneFromMapSheet, beyond the parser's.
enum MilitaryZoneStatus : int {
  kNoZoneFound = 9000,          // options too short, no zone or band, sheet not fitting
  kZoneBadSense = 9002,         // option letter 1 or 2
  kZoneBadNotation = 9003,      // option letter 3
  kZoneNumbersDisagree = 9004,  // two sources name different zones
  kBandLettersDisagree = 9005,  // two sources name different bands
  kResolvedZoneOutside = 9006,  // the zone found is not 1 to 60
};

// The square letters and the zone text: MilitarySquareToGridIndices,
// GridToMilitarySquare, the band checks and the two conversions.
enum MilitarySquareStatus : int {
  kBadPrecision = 9000,         // GeographicToMilitary: precision not 0 to 5
  kNoZoneNumber = 9001,         // zone text without a zone number 1 to 60
  kNoBandLetter = 9002,         // zone text without a band letter C to X
  kNoSquare = 9003,             // no square letters, or the reference does not parse
  kColumnNotOfZone = 9004,      // a column letter of another zone's set
  kEastingNotInBand = 9005,
  kNorthingNotInBand = 9006,
  kTooManyDigits = 9007,        // more than five digits per half
};

// Index of a letter in the 24-letter alphabet A to Z without I and O
// (A = 0, H = 7, J = 8, N = 12, P = 13, Z = 23; I falls on J, O on P).
int MilitaryLetterIndex(char letter);

// Splits a reference (read upper-cased) into its parts. Positions count from
// 1, 0 meaning none: the band letter (or, without one, the last digit of the
// zone number), the column letter of the square, the first digit and the
// first northing digit. Status 0, or the last failing check: 9000 a character
// other than a digit before the letters, 9001 an odd number of digits, 9002
// four or more letters, 9003 column letter I or O, 9004 row letter I, O or W
// to Z, 9005 zone number outside 1 to 60, 9006 band letter A, B, I, O, Y, Z.
void ParseMilitaryCode(const std::string& reference, int& bandPosition, int& squarePosition,
                       int& firstDigitPosition, int& firstNorthingDigitPosition, int& status);

// The zone designation at the front of a reference (characters 1 to the band
// position), empty when there is none or the reference does not parse.
void MilitaryZonePrefix(const std::string& reference, int& status, std::string& prefix);

// The zone and band implied by an NTS primary quadrangle number and the
// column letter of the reference: "%2.2d" zone and band letter, or empty
// when the reference has no square letters or the sheet text is empty.
// Status: the parser's, or 9000 when no zone of the sheet has that column set.
void MilitaryZoneFromMapSheet(const std::string& reference, const std::string& sheet,
                              int& status, std::string& zone);

// Settles the UTM zone text ("%2.2d" zone, band letter, blank) of a reference
// from its own prefix, the zone text and the map sheet, in that order. Status
// 9000 options too short or no zone or band found or sheet not fitting, 9002
// and 9003 option letters, 9004 sources disagree on the zone number, 9005 on
// the band letter, 9006 zone outside 1 to 60, or the parser's status. The
// zone text is "00  " after a failure.
void ResolveMilitaryZone(const std::string& options, const std::string& reference,
                         const std::string& zoneText, const std::string& sheet, int& status,
                         std::string& zone);

// Whether the 100 km easting digit (1 to 8) or northing index can occur in the
// band of this index (C = 2 to X = 21). Set the status to 9005 (easting) or
// 9006 (northing) when not, and leave it alone otherwise.
void CheckMilitaryEastingIndex(int band, int eastingDigit, int& status);
void CheckMilitaryNorthingIndex(int band, int northingIndex, int& status);

// The square letters of a reference to the 100 km easting digit and northing
// index, in the zone and band of the zone text. Status 9001 or 9002 (zone
// text without zone number or band letter, turned into 9003 here), 9003 no
// square letters or a reference that does not parse, 9004 column letter not
// of the zone's set, 9005 easting digit or 9006 northing index not in the band.
void MilitarySquareToGridIndices(const std::string& zoneText, const std::string& reference,
                                 int& eastingDigit, int& northingIndex, int& status);

// The two square letters of a UTM northing and easting in the zone and band
// of the zone text. Status 9001 zone number missing or outside 1 to 60, 9002
// no band letter, 9005 or 9006 a square outside the band. Empty on failure.
void GridToMilitarySquare(const std::string& zoneText, const std::string& northing,
                          const std::string& easting, std::string& square, int& status);

// A reference to latitude and longitude of the south-west corner of the
// square it names. The zone, latitude and longitude outputs are written only
// by the UTM conversion, so an earlier failure leaves them untouched. Status:
// those of ResolveMilitaryZone, MilitarySquareToGridIndices and
// UtmToGeographic, and 9007 for more than five digits per half.
void MilitaryToGeographic(const std::string& options, const std::string& reference,
                          const std::string& zoneText, const std::string& sheet,
                          std::string& zone, std::string& latitude, std::string& longitude,
                          int& status);

// Latitude and longitude to the square letters and precision digits per half
// (0 to 5, truncated). Works only while the status passed in is below 9000;
// 9000 for a precision outside 0 to 5; otherwise the statuses of
// GeographicToUtm and GridToMilitarySquare. The reference is empty on entry
// and after any failure; the zone is written only by the UTM conversion.
void GeographicToMilitary(const std::string& options, const std::string& wantedZone,
                          const std::string& latitude, const std::string& longitude,
                          int precision, std::string& zone, std::string& reference,
                          int& status);

}  // namespace ostrel
