// What the BC/NTS, Frontier and thousandth-degree grids share: metres per
// degree on GRS80 (their fixed figure, whatever the datum), the reading of
// offsets and code fields, and the check on their results.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "geodesy/conventions.h"

namespace ostrel {

struct MetresPerDegree {
  double latitude;   // along a meridian
  double longitude;  // along a parallel
};

// Both scales at a latitude in degrees (the reference point's latitude).
MetresPerDegree Grs80MetresPerDegree(double latitudeDegrees);

// The double nearest 1/60: minutes and seconds become degrees by
// multiplying by it, never by dividing.
inline constexpr double kSixtieth = 1.0 / 60.0;

// An offset text in metres; the empty text is 0. Raises ParseError on a
// text that is not a number.
double ReadGridOffset(const std::string& text);

// An angle result, north- and east-positive degrees, written in the sense
// and notation of the options; a zero is written without a minus sign.
std::string WriteGridAngle(double degrees, double sign, bool packedDms);

// The failure statuses of the BC/NTS, Frontier and thousandth-degree grids,
// one number per meaning across the three (success is 0).
enum GridStatus : int {
  kLatitudeOutside = 9001,      // the point's latitude lies outside the grid
  kLongitudeOutside = 9002,     // the point's longitude lies outside the grid
  kOutsidePolarSheets = 9003,   // BC/NTS: north of 80 degrees outside the 16-degree sheets
  kGridBadInput = 9004,         // the entry checks: options, code shape, template
  kBadReferencePoint = 9007,    // BC/NTS, Frontier: a reference point of another cell size
  kBadQuarter = 9009,           // BC/NTS: the quarter-unit letter
  kBadUnit = 9010,              // BC/NTS: the unit number
  kBadBlock = 9011,             // BC/NTS: the block letter
  kBadPrimary = 9012,           // BC/NTS: the primary quadrangle
  kBadLettered = 9013,          // BC/NTS: the lettered quadrangle
  kLetteredBeyondH = 9014,      // BC/NTS: a letter past H where only A to H exist
  kBadSixteenth = 9015,         // BC/NTS: the sixteenth
  kBadNorthEdge = 9016,         // Frontier: the north edge degrees
  kBadNorthMinutes = 9017,      // Frontier: the north edge minutes
  kBadEastEdge = 9018,          // Frontier: the east edge degrees
  kBadEastMinutes = 9019,       // Frontier: the east edge minutes
  kBadNorthernEastMinutes = 9020,  // Frontier: east edge minutes north of 70 degrees
  kSectionBeyond80 = 9022,      // Frontier: a section number too large north of 80 degrees
  kSectionBeyond60 = 9023,      // Frontier: a section number too large below 80 degrees
  kBadFrontierUnit = 9024,      // Frontier: the unit letter
};

// The start of a conversion from geographic to a grid: the initial outputs;
// then, when the options, template, latitude and longitude are present, the
// result code := code and the options are checked, and the point is read as
// latitude and longitude west positive. False: the call has failed with
// kGridBadInput.
bool StartFromGeographic(const std::string& options, const std::string& templateCode,
                         const std::string& latitude, const std::string& longitude,
                         std::string code, std::string& resultCode, std::string& northOffset,
                         std::string& eastOffset, int& status, double& lat, double& lonWest);

// The start of a conversion from a grid to geographic: the initial outputs;
// then, when the options are present and the code has 16 characters, the
// result code := used (the code as the grid reads it) and the options are
// checked into sense. False: the call has failed with kGridBadInput.
inline bool StartToGeographic(const std::string& options, const std::string& code,
                              std::string used, std::string& resultCode, std::string& latitude,
                              std::string& longitude, int& status, AngleSense& sense) {
  status = kGridBadInput;
  latitude = kInitialAngleText;
  longitude = kInitialAngleText;
  resultCode.clear();
  if (options.size() < 3 || code.size() != 16) return false;
  resultCode = std::move(used);
  return CheckSurveyOptions(options, sense);
}

// The checks of a point (latitude, longitude west positive) against a grid
// from 40 N to northEdge and from 48 to 144 W: false with kLatitudeOutside
// or kLongitudeOutside when it lies outside.
inline bool InsideGrid(double lat, double lonWest, double northEdge, int& status) {
  if (lat < 40.0 || lat > northEdge) {
    status = kLatitudeOutside;
    return false;
  }
  if (lonWest < 48.0 || lonWest > 144.0) {
    status = kLongitudeOutside;
    return false;
  }
  return true;
}

// A grid of cells named by a type-2 (BC/NTS) or type-3 (Frontier) code: the
// code's type digit, where the reference point's two letters stand, the
// area letters (position 15) of its large and its small cells, and its
// north edge in degrees.
struct CellGrid {
  char type;
  std::size_t referenceAt;
  char largeArea;
  char smallArea;
  double northEdge;
};

// The area of a cell grid's code: a letter that is neither of the grid's is
// replaced in the code by the small cells' letter when small, the large
// cells' otherwise. True for the small cells.
inline bool ReadCellArea(std::string& code, const CellGrid& grid, bool small) {
  char area = code[15];
  if (area != grid.largeArea && area != grid.smallArea) {
    area = small ? grid.smallArea : grid.largeArea;
    code[15] = area;
  }
  return area == grid.smallArea;
}

// A point read for a cell grid, and what the template asks of it.
struct CellPoint {
  double lat = 0.0;            // degrees north
  double lonWest = 0.0;        // degrees west
  bool nearestCorner = false;  // two blanks as reference point
  bool smallCells = false;     // the area of the small cells
};

// The start of a conversion from geographic to a cell grid: as
// StartFromGeographic with the template upper-cased and padded to 16
// characters; then the code's type, the nearest corner, the area (the small
// cells when the template names none) and the point inside the grid. False:
// the call has failed.
inline bool StartCellFromGeographic(const CellGrid& grid, const std::string& options,
                                    const std::string& templateCode, const std::string& latitude,
                                    const std::string& longitude, std::string& resultCode,
                                    std::string& northOffset, std::string& eastOffset,
                                    int& status, CellPoint& point) {
  if (!StartFromGeographic(options, templateCode, latitude, longitude,
                           PadRight(UpperCase(templateCode), 16), resultCode, northOffset,
                           eastOffset, status, point.lat, point.lonWest))
    return false;
  if (resultCode[0] != grid.type) return false;
  point.nearestCorner = resultCode.compare(grid.referenceAt, 2, "  ") == 0;
  point.smallCells = ReadCellArea(resultCode, grid, true);
  return InsideGrid(point.lat, point.lonWest, grid.northEdge, status);
}

// The end of a conversion to geographic: the point at the offsets (metres,
// GRS80 at the reference latitude) from the reference point, latitude and
// longitude west positive, written in the sense and notation of the options
// with status 0. A point that is not finite fails with kGridBadInput.
void FinishToGeographic(const AngleSense& sense, double referenceLatitude,
                        double referenceLongitude, double north, double east,
                        std::string& latitude, std::string& longitude, int& status);

// The end of a conversion from geographic: the point's offsets from the
// reference point in metres (GRS80 at the reference latitude), status 0.
void FinishFromGeographic(double lat, double lonWest, double referenceLatitude,
                          double referenceLongitude, std::string& northOffset,
                          std::string& eastOffset, int& status);

// Nearest-corner mode: the reference starts at the cell's south-east corner
// and moves to the nearer of its north and west corners; the corner's two
// letters ("SE", "NE", "SW" or "NW") are written into code at position at.
void MoveToNearestCorner(double lat, double lonWest, double heightDegrees, double widthDegrees,
                         double& referenceLatitude, double& referenceLongitude,
                         std::string& code, std::size_t at);

// The reference point whose two letters stand at position at (from 0) of
// the code, "SE" instead when nearest: its row and column 1..3. A point that
// is none of the nine sets kBadReferencePoint; in the small-cell mode
// (quarter units, units) the centre "CC" is then taken and written into the
// code, otherwise the call fails (false).
bool GridReferencePoint(std::string& code, std::size_t at, bool nearest, bool smallCells,
                        int& status, int& row, int& column);

// True when every character of the text is a decimal digit (and it is not
// empty); its value, which then fits an int for up to nine digits.
bool AllDigits(std::string_view text);
int DigitsValue(std::string_view text);

// Index of an upper-case letter in "ABCDEFGHIJKLMNOP..." (A = 1), or 0 for
// anything that is not a letter A to Z.
int LetterIndex(char letter);
inline char LetterAt(int index) { return static_cast<char>('A' + index - 1); }

}  // namespace ostrel
