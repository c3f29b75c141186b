#include "grids/bc_nts.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "geodesy/conventions.h"
#include "grids/grid_common.h"
#include "grids/township_model.h"

namespace ostrel {

namespace {

// Type-2 codes: the reference point at position 12, units 'U' and quarter
// units 'Q', north to 84 N.
constexpr CellGrid kBcNtsGrid{'2', 12, 'U', 'Q', 84.0};

// Hundredths of a second of arc in one degree.
constexpr long long kDegreeHundredths = 360000;

// Degrees from a whole-degree count, whole minutes and hundredths of a
// second: (H x 1/60 x 0.01 + M) x 1/60 + D, multiplying only.
double Angle(long long degrees, long long minutes, long long hundredths) {
  return (static_cast<double>(hundredths) * kSixtieth * 0.01 + static_cast<double>(minutes)) *
             kSixtieth +
         static_cast<double>(degrees);
}

// Longitude scale of a primary quadrangle whose south edge is at this
// latitude: 1 below 68 N, 2 from 68 N, 4 from 80 N.
int LongitudeScale(long long southEdge) {
  if (southEdge >= 80) return 4;
  if (southEdge >= 68) return 2;
  return 1;
}

bool IsPrimaryNumber(int n) {
  return (n >= 0 && n <= 120) || n == 340 || n == 560 || n == 780 || n == 910;
}

// The fields of a type-2 code as numbers (letters counted from A = 1).
struct BcNtsFields {
  int primary = 0;
  int lettered = 0;
  int sixteenth = 0;
  int block = 0;
  int unit = 0;
  int quarter = 0;
};

// The field checks in their order: 0, or the status of the first bad field.
int CheckBcNtsFields(const BcNtsFields& f, bool quarterMode) {
  if (quarterMode && (f.quarter < 1 || f.quarter > 4)) return kBadQuarter;
  if (f.unit < 1 || f.unit > 100) return kBadUnit;
  if (f.block < 1 || f.block > 12) return kBadBlock;
  if (!IsPrimaryNumber(f.primary)) return kBadPrimary;
  if (f.lettered < 1 || f.lettered > 16) return kBadLettered;
  if (f.sixteenth < 1 || f.sixteenth > 16) return kBadSixteenth;
  return 0;
}

// The reference point (row R, column C of the unit or quarter unit) of a
// checked code, degrees north and west. 0, or kLetteredBeyondH for a
// lettered quadrangle past H where a primary quadrangle has only eight.
int BcNtsReference(const BcNtsFields& f, bool quarterMode, int R, int C, double& latitude,
                   double& longitude) {
  // Primary quadrangle: south and east edges in degrees (east counted west).
  long long south = 0;
  long long eastEdge = 0;
  if (f.primary >= 120) {
    south = 80;
    eastEdge = 48 + 8 * (f.primary / 100);
  } else {
    south = 40 + 4 * (f.primary % 10);
    eastEdge = 48 + 8 * (f.primary / 10);
  }
  const int k = LongitudeScale(south);
  const int columns = south >= 68 ? 2 : 4;
  if (columns == 2 && f.lettered > 8) return kLetteredBeyondH;

  // Lettered quadrangle: rows alternate in direction from the south-east.
  int r = (f.lettered - 1) / columns;
  int q = (f.lettered - 1) % columns;
  if (r == 1 || r == 3) q = columns - 1 - q;
  south += r;
  eastEdge += 2LL * k * q;

  // Sixteenth.
  r = (f.sixteenth - 1) / 4;
  q = (f.sixteenth - 1) % 4;
  if (r == 1 || r == 3) q = 3 - q;
  long long latMinutes = 15LL * r;
  const long long lonMinutes = 30LL * k * q;

  // Block.
  r = (f.block - 1) / 4;
  q = (f.block - 1) % 4;
  if (r == 1) q = 3 - q;
  latMinutes += 5LL * r;
  long long lonHundredths = 45000LL * k * q;

  // Unit: every row east to west.
  r = (f.unit - 1) / 10;
  q = (f.unit - 1) % 10;
  long long latHundredths = 3000LL * r;
  lonHundredths += 4500LL * k * q;

  // Reference point in the quarter unit or the unit.
  if (quarterMode) {
    r = (f.quarter - 1) / 2;
    q = (f.quarter - 1) % 2;
    if (r == 1) q = 1 - q;
    latHundredths += 1500LL * r + 750LL * (R - 1);
    lonHundredths += 1125LL * k * (C - 1) + 2250LL * k * q;
  } else {
    latHundredths += 1500LL * (R - 1);
    lonHundredths += 2250LL * k * (C - 1);
  }
  latitude = Angle(south, latMinutes, latHundredths);
  longitude = Angle(eastEdge, lonMinutes, lonHundredths);
  return 0;
}

// Where a point lies in the grid: its cell indices, rows counted from the
// north and columns from the west, as the search finds them.
struct BcNtsCell {
  long long band = 0;  // band of primary quadrangles, counted south from 84 N
  long long letteredRow = 0, sixteenthRow = 0, blockRow = 0, unitRow = 0, quarterRow = 0;
  long long primaryColumn = 0;
  long long letteredColumn = 0, sixteenthColumn = 0, blockColumn = 0, unitColumn = 0,
            quarterColumn = 0;
  long long columns = 0;  // lettered quadrangles per row
};

// The cell of a point dPhi degrees south of 84 N and dLambda degrees east of
// the west edge, each quotient capped.
BcNtsCell FindBcNtsCell(double dPhi, double dLambda) {
  BcNtsCell c;
  c.band = std::min<long long>(static_cast<long long>(dPhi) / 4, 10);
  auto take = [](long long& rest, long long divisor, long long cap) {
    const long long quotient = std::min(rest / divisor, cap);
    rest -= quotient * divisor;
    return quotient;
  };
  long long h = static_cast<long long>((dPhi - 4.0 * static_cast<double>(c.band)) *
                                       static_cast<double>(kDegreeHundredths));
  c.letteredRow = take(h, 360000, 3);
  c.sixteenthRow = take(h, 90000, 3);
  c.blockRow = take(h, 30000, 2);
  c.unitRow = take(h, 3000, 9);
  c.quarterRow = take(h, 1500, 1);

  const long long primaryWidth = c.band == 0 ? 16 : 8;
  c.primaryColumn = std::min<long long>(static_cast<long long>(dLambda) / primaryWidth,
                                        c.band == 0 ? 4 : 11);
  long long g = static_cast<long long>(
      (dLambda - static_cast<double>(primaryWidth * c.primaryColumn)) *
      static_cast<double>(kDegreeHundredths));
  c.columns = c.band < 4 ? 2 : 4;
  long long width = primaryWidth * kDegreeHundredths / c.columns;
  c.letteredColumn = take(g, width, c.band < 4 ? 1 : 3);
  width /= 4;
  c.sixteenthColumn = take(g, width, 3);
  width /= 4;
  c.blockColumn = take(g, width, 3);
  width /= 10;
  c.unitColumn = take(g, width, 9);
  width /= 2;
  c.quarterColumn = take(g, width, 1);
  return c;
}

// The code of a cell (written into positions 2-12 of the result code) and
// the reference point R, C of its unit or quarter unit, degrees north and
// west; the cell's height and width in hundredths of a second.
void WriteBcNtsCell(const BcNtsCell& c, bool quarterMode, int R, int C, std::string& resultCode,
                    double& referenceLatitude, double& referenceLongitude,
                    long long& cellHeight, long long& cellWidth) {
  // Primary quadrangle number and east edge.
  int primary = 0;
  long long eastEdge = 0;
  long long south = 80 - 4 * c.band;
  if (c.band == 0) {
    static constexpr int kPolarSheets[5] = {910, 780, 560, 340, 120};
    primary = kPolarSheets[c.primaryColumn];
    eastEdge = 120 - 16 * c.primaryColumn;
  } else {
    primary = static_cast<int>(120 - (10 * c.primaryColumn + c.band));
    eastEdge = 136 - 8 * c.primaryColumn;
  }
  const long long k = LongitudeScale(south);

  // Rows from the south, columns from the east.
  const long long columns = c.columns;
  const long long lRow = 3 - c.letteredRow, lCol = columns - 1 - c.letteredColumn;
  const long long sRow = 3 - c.sixteenthRow, sCol = 3 - c.sixteenthColumn;
  const long long bRow = 2 - c.blockRow, bCol = 3 - c.blockColumn;
  const long long uRow = 9 - c.unitRow, uCol = 9 - c.unitColumn;
  const long long qRow = 1 - c.quarterRow, qCol = 1 - c.quarterColumn;

  south += lRow;
  eastEdge += 2 * k * lCol;
  long long column = (lRow == 1 || lRow == 3) ? columns - 1 - lCol : lCol;
  const int letteredIndex = static_cast<int>(column + 1 + lRow * columns);

  long long latMinutes = 15 * sRow;
  const long long lonMinutes = 30 * k * sCol;
  column = (sRow == 1 || sRow == 3) ? 3 - sCol : sCol;
  const long long sixteenth = column + 1 + 4 * sRow;

  latMinutes += 5 * bRow;
  long long lonHundredths = 45000 * k * bCol;
  column = bRow == 1 ? 3 - bCol : bCol;
  const int blockIndex = static_cast<int>(column + 1 + 4 * bRow);

  long long latHundredths = 3000 * uRow;
  lonHundredths += 4500 * k * uCol;
  const long long unit = uCol + 1 + 10 * uRow;

  if (quarterMode) {
    latHundredths += 1500 * qRow;
    lonHundredths += 2250 * k * qCol;
  }
  column = qRow == 1 ? 1 - qCol : qCol;
  const int quarterIndex = static_cast<int>(column + 1 + 2 * qRow);

  resultCode = resultCode.substr(0, 1) + WriteZeroPadded(primary, 3) + LetterAt(letteredIndex) +
               WriteZeroPadded(sixteenth, 2) + LetterAt(blockIndex) + WriteZeroPadded(unit, 3) +
               LetterAt(quarterIndex) + resultCode.substr(12, 4);

  if (quarterMode) {
    latHundredths += 750 * (R - 1);
    lonHundredths += 1125 * k * (C - 1);
    cellHeight = 1500;
    cellWidth = 2250 * k;
  } else {
    latHundredths += 1500 * (R - 1);
    lonHundredths += 2250 * k * (C - 1);
    cellHeight = 3000;
    cellWidth = 4500 * k;
  }
  referenceLatitude = Angle(south, latMinutes, latHundredths);
  referenceLongitude = Angle(eastEdge, lonMinutes, lonHundredths);
}

}  // namespace

void BcNtsToGeographic(const std::string& options, const std::string& code,
                       const std::string& northOffset, const std::string& eastOffset,
                       std::string& resultCode, std::string& latitude, std::string& longitude,
                       int& status) {
  AngleSense sense;
  if (!StartToGeographic(options, code, UpperCase(code), resultCode, latitude, longitude, status,
                         sense))
    return;
  const std::string_view rc(resultCode);
  if (rc[0] != '2' || !AllDigits(rc.substr(1, 3)) || !AllDigits(rc.substr(5, 2)) ||
      !AllDigits(rc.substr(8, 3)))
    return;

  BcNtsFields f;
  f.primary = DigitsValue(rc.substr(1, 3));
  f.lettered = LetterIndex(rc[4]);
  f.sixteenth = DigitsValue(rc.substr(5, 2));
  f.block = LetterIndex(rc[7]);
  f.unit = DigitsValue(rc.substr(8, 3));
  f.quarter = LetterIndex(rc[11]);
  const bool quarterMode = ReadCellArea(resultCode, kBcNtsGrid, f.quarter >= 1 && f.quarter <= 4);

  const double north = ReadGridOffset(northOffset);
  const double east = ReadGridOffset(eastOffset);

  int R = 0, C = 0;
  if (!GridReferencePoint(resultCode, 12, false, quarterMode, status, R, C)) return;
  const int fieldStatus = CheckBcNtsFields(f, quarterMode);
  if (fieldStatus != 0) {
    status = fieldStatus;
    return;
  }
  double referenceLatitude = 0.0;
  double referenceLongitude = 0.0;
  const int cellStatus =
      BcNtsReference(f, quarterMode, R, C, referenceLatitude, referenceLongitude);
  if (cellStatus != 0) {
    status = cellStatus;
    return;
  }
  FinishToGeographic(sense, referenceLatitude, referenceLongitude, north, east, latitude, longitude,
                     status);
}

void GeographicToBcNts(const std::string& options, const std::string& templateCode,
                       const std::string& latitude, const std::string& longitude,
                       std::string& resultCode, std::string& northOffset, std::string& eastOffset,
                       int& status) {
  CellPoint point;
  if (!StartCellFromGeographic(kBcNtsGrid, options, templateCode, latitude, longitude, resultCode,
                               northOffset, eastOffset, status, point))
    return;
  const double lat = point.lat;
  const double lonWest = point.lonWest;
  const bool nearestCorner = point.nearestCorner;
  const bool quarterMode = point.smallCells;
  const double dPhi = 84.0 - lat;  // degrees south of 84 N
  double dLambda = 0.0;            // degrees east of the west edge
  if (lat > 80.0) {
    if (lonWest < 56.0 || lonWest > 136.0) {
      status = kOutsidePolarSheets;
      return;
    }
    dLambda = 136.0 - lonWest;
  } else {
    dLambda = 144.0 - lonWest;
  }
  status = 0;

  int R = 0, C = 0;
  if (!GridReferencePoint(resultCode, 12, nearestCorner, quarterMode, status, R, C)) return;
  double referenceLatitude = 0.0;
  double referenceLongitude = 0.0;
  long long cellHeight = 0;
  long long cellWidth = 0;
  WriteBcNtsCell(FindBcNtsCell(dPhi, dLambda), quarterMode, R, C, resultCode, referenceLatitude,
                 referenceLongitude, cellHeight, cellWidth);
  if (nearestCorner) {
    // The reference is the south-east corner of the cell; move to a nearer one.
    const double perHundredth = kSixtieth * kSixtieth * 0.01;
    MoveToNearestCorner(lat, lonWest, static_cast<double>(cellHeight) * perHundredth,
                        static_cast<double>(cellWidth) * perHundredth, referenceLatitude,
                        referenceLongitude, resultCode, 12);
  }
  FinishFromGeographic(lat, lonWest, referenceLatitude, referenceLongitude, northOffset,
                       eastOffset, status);
}

}  // namespace ostrel
