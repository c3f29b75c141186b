#include "grids/frontier.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "geodesy/conventions.h"
#include "grids/grid_common.h"
#include "grids/township_model.h"

namespace ostrel {

namespace {

// Type-3 codes: the reference point at position 13, sections 'S' and units
// 'U', north to 85 N.
constexpr CellGrid kFrontierGrid{'3', 13, 'S', 'U', 85.0};

// Ten-thousandths of a second of arc in one minute and in one degree.
constexpr long long kMinute = 600000;
constexpr long long kDegree = 36000000;
// Height of a unit row and of a section row.
constexpr long long kUnitHeight = 150000;
constexpr long long kSectionHeight = kMinute;

// Degrees from whole degrees, whole minutes and ten-thousandths of a second:
// ((H x 1/60) x 0.0001 + M) x 1/60 + D, the 0.0001 the extended value, each
// bracket rounded to a double.
double Angle(long long degrees, long long minutes, long long tenThousandths) {
  const double seconds = static_cast<double>(tenThousandths) * kSixtieth;
  const double minutesTotal =
      static_cast<double>(static_cast<long double>(seconds) * 0.0001L + minutes);
  return minutesTotal * kSixtieth + static_cast<double>(degrees);
}

// Section columns in a grid area whose south edge is in this whole degree.
int SectionColumns(long long degree) {
  if (degree < 60) return 10;
  if (degree <= 67) return 8;
  if (degree <= 69) return 6;
  if (degree <= 74) return 10;
  if (degree <= 77) return 8;
  return 6;
}

// The fields of a type-3 code as numbers.
struct FrontierFields {
  int northCode = 0;  // north edge of the grid area, DDMM
  int eastCode = 0;   // east edge of the grid area, DDDMM
  int section = 0;
  int unit = 0;       // letter counted from A = 1
};

// The checks of a code's edges, section and unit, in their order, and the
// reference point R, C of its section or unit in degrees north and west.
// 0, or the status of the first failing check.
int FrontierReference(FrontierFields f, bool unitMode, int R, int C, double& latitude,
                      double& longitude) {
  if (!(f.northCode > 4000 && f.northCode <= 8500)) return kBadNorthEdge;
  long long degree = f.northCode / 100;
  long long minutes = f.northCode % 100;
  if (!(minutes / 10 <= 5 && minutes % 10 == 0)) return kBadNorthMinutes;
  if (degree == 85 && minutes > 0) return kBadNorthMinutes;
  if (!(f.eastCode >= 4800 && f.eastCode < 14400)) return kBadEastEdge;
  const long long lonDegree = f.eastCode / 100;
  long long lonMinutes = f.eastCode % 100;
  if (!(lonMinutes / 15 < 4 && lonMinutes % 15 == 0)) return kBadEastMinutes;
  if (f.section == 0) f.section = 100;
  if (unitMode && (f.unit < 1 || f.unit > 16)) return kBadFrontierUnit;

  // South edge of the grid area.
  minutes -= 10;
  if (minutes < 0) {
    degree -= 1;
    minutes += 60;
  }
  long long perDegree = 4;  // grid areas per degree of longitude
  if (degree >= 70) {
    perDegree = 2;
    if (lonMinutes != 0 && lonMinutes != 30) return kBadNorthernEastMinutes;
  }
  const long long sectionColumns = SectionColumns(degree);
  if (sectionColumns == 8 && f.section > 80) return kSectionBeyond80;
  if (sectionColumns == 6 && f.section > 60) return kSectionBeyond60;

  const long long row = (f.section - 1) % 10;
  const long long column = (f.section - 1) / 10;
  minutes += row;
  const long long width = kDegree / (sectionColumns * perDegree);
  long long latOffset = 0;
  long long lonOffset = 0;
  if (unitMode) {
    const long long unitRow = (f.unit - 1) / 4;
    long long unitColumn = (f.unit - 1) % 4;
    if (unitRow == 1 || unitRow == 3) unitColumn = 3 - unitColumn;
    latOffset = kUnitHeight * unitRow + (kUnitHeight / 2) * (R - 1);
    lonOffset = width * column + (width / 4) * unitColumn + (width / 8) * (C - 1);
  } else {
    latOffset = (kSectionHeight / 2) * (R - 1);
    lonOffset = width * column + (width / 2) * (C - 1);
  }
  minutes += latOffset / kMinute;
  lonMinutes += lonOffset / kMinute;
  latitude = Angle(degree, minutes, latOffset % kMinute);
  longitude = Angle(lonDegree, lonMinutes, lonOffset % kMinute);
  return 0;
}

// The cell of a point (degrees north and west) written into positions 2-13
// of the result code, the reference point R, C of its section or unit in
// degrees north and west, and the cell's height and width in
// ten-thousandths of a second.
void WriteFrontierCell(double lat, double lonWest, bool unitMode, int R, int C,
                       std::string& resultCode, double& referenceLatitude,
                       double& referenceLongitude, long long& cellHeight, long long& cellWidth) {
  const long long degree = std::clamp<long long>(static_cast<long long>(lat), 40, 84);
  const long long lonDegree = std::clamp<long long>(static_cast<long long>(lonWest), 48, 143);
  long long h = static_cast<long long>((lat - static_cast<double>(degree)) *
                                       static_cast<double>(kDegree));
  long long k = static_cast<long long>((lonWest - static_cast<double>(lonDegree)) *
                                       static_cast<double>(kDegree));

  // Grid area row and column.
  const long long areaRow = std::min<long long>(h / (10 * kMinute), 5);
  h -= 10 * kMinute * areaRow;
  long long minutes = 10 * areaRow;
  const long long perDegree = degree >= 70 ? 2 : 4;
  const long long areaMinutes = 60 / perDegree;
  const long long areaWidth = areaMinutes * kMinute;
  const long long areaColumn = std::min<long long>(k / areaWidth, perDegree - 1);
  k -= areaColumn * areaWidth;
  const long long lonMinutes = areaColumn * areaMinutes;

  // Section row and column.
  const long long sectionRow = std::min<long long>(h / kMinute, 9);
  h -= kMinute * sectionRow;
  minutes += sectionRow;
  const long long sectionColumns = SectionColumns(degree);
  const long long width = areaWidth / sectionColumns;
  const long long sectionColumn = std::min<long long>(k / width, sectionColumns - 1);
  k -= sectionColumn * width;
  long long lonOffset = sectionColumn * width;

  // Unit row and column.
  const long long unitRow = std::min<long long>(h / kUnitHeight, 3);
  long long unitColumn = std::min<long long>(k / (width / 4), 3);
  long long latOffset = 0;
  if (unitMode) {
    cellHeight = kUnitHeight;
    cellWidth = width / 4;
    latOffset = kUnitHeight * unitRow;
    lonOffset += unitColumn * (width / 4);
  } else {
    cellHeight = kSectionHeight;
    cellWidth = width;
  }
  latOffset += (R - 1) * (cellHeight / 2);
  lonOffset += (C - 1) * (cellWidth / 2);

  // Labels.
  const long long northCode =
      areaRow == 5 ? (degree + 1) * 100 : degree * 100 + 10 * (areaRow + 1);
  const long long eastCode = lonDegree * 100 + areaColumn * areaMinutes;
  long long section = sectionRow + 1 + 10 * sectionColumn;
  if (section == 100) section = 0;
  if (unitRow == 1 || unitRow == 3) unitColumn = 3 - unitColumn;
  const int unitIndex = static_cast<int>(unitColumn + 1 + 4 * unitRow);
  resultCode = resultCode.substr(0, 1) + WriteZeroPadded(northCode, 4) +
               WriteZeroPadded(eastCode, 5) + WriteZeroPadded(section, 2) + LetterAt(unitIndex) +
               resultCode.substr(13, 3);
  referenceLatitude = Angle(degree, minutes + latOffset / kMinute, latOffset % kMinute);
  referenceLongitude = Angle(lonDegree, lonMinutes + lonOffset / kMinute, lonOffset % kMinute);
}

}  // namespace

void FrontierToGeographic(const std::string& options, const std::string& code,
                          const std::string& northOffset, const std::string& eastOffset,
                          std::string& resultCode, std::string& latitude, std::string& longitude,
                          int& status) {
  AngleSense sense;
  if (!StartToGeographic(options, code, UpperCase(code), resultCode, latitude, longitude, status,
                         sense))
    return;
  const std::string_view rc(resultCode);
  if (rc[0] != '3' || !AllDigits(rc.substr(1, 11))) return;

  FrontierFields f;
  f.northCode = DigitsValue(rc.substr(1, 4));
  f.eastCode = DigitsValue(rc.substr(5, 5));
  f.section = DigitsValue(rc.substr(10, 2));
  f.unit = LetterIndex(rc[12]);
  const bool unitMode = ReadCellArea(resultCode, kFrontierGrid, f.unit >= 1 && f.unit <= 16);

  const double north = ReadGridOffset(northOffset);
  const double east = ReadGridOffset(eastOffset);
  status = 0;

  int R = 0, C = 0;
  if (!GridReferencePoint(resultCode, 13, false, unitMode, status, R, C)) return;
  double referenceLatitude = 0.0;
  double referenceLongitude = 0.0;
  const int cellStatus =
      FrontierReference(f, unitMode, R, C, referenceLatitude, referenceLongitude);
  if (cellStatus != 0) {
    status = cellStatus;
    return;
  }
  FinishToGeographic(sense, referenceLatitude, referenceLongitude, north, east, latitude, longitude,
                     status);
}

void GeographicToFrontier(const std::string& options, const std::string& templateCode,
                          const std::string& latitude, const std::string& longitude,
                          std::string& resultCode, std::string& northOffset,
                          std::string& eastOffset, int& status) {
  CellPoint point;
  if (!StartCellFromGeographic(kFrontierGrid, options, templateCode, latitude, longitude,
                               resultCode, northOffset, eastOffset, status, point))
    return;
  const double lat = point.lat;
  const double lonWest = point.lonWest;
  const bool nearestCorner = point.nearestCorner;
  const bool unitMode = point.smallCells;
  status = 0;

  int R = 0, C = 0;
  if (!GridReferencePoint(resultCode, 13, nearestCorner, unitMode, status, R, C)) return;
  double referenceLatitude = 0.0;
  double referenceLongitude = 0.0;
  long long cellHeight = 0;
  long long cellWidth = 0;
  WriteFrontierCell(lat, lonWest, unitMode, R, C, resultCode, referenceLatitude,
                    referenceLongitude, cellHeight, cellWidth);
  if (nearestCorner) {
    // The reference is the south-east corner of the cell; move to a nearer one.
    const double perUnit =
        static_cast<double>(static_cast<long double>(kSixtieth * kSixtieth) * 0.0001L);
    MoveToNearestCorner(lat, lonWest, static_cast<double>(cellHeight) * perUnit,
                        static_cast<double>(cellWidth) * perUnit, referenceLatitude,
                        referenceLongitude, resultCode, 13);
  }
  FinishFromGeographic(lat, lonWest, referenceLatitude, referenceLongitude, northOffset,
                       eastOffset, status);
}

}  // namespace ostrel
