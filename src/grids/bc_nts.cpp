#include "grids/bc_nts.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "geodesy/conventions.h"
#include "grids/grid_common.h"
#include "grids/township_model.h"

namespace ostrel {

namespace {

constexpr int kBadInput = kGridBadInput;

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

}  // namespace

void BcNtsToGeographic(const std::string& options, const std::string& code,
                       const std::string& northOffset, const std::string& eastOffset,
                       std::string& resultCode, std::string& latitude, std::string& longitude,
                       int& status) {
  status = kBadInput;
  latitude = kInitialAngleText;
  longitude = kInitialAngleText;
  resultCode.clear();
  if (options.size() < 3 || code.size() != 16) return;
  resultCode = UpperCase(code);
  const std::string_view rc(resultCode);

  AngleSense sense;
  if (!CheckSurveyOptions(options, sense)) return;
  if (rc[0] != '2' || !AllDigits(rc.substr(1, 3)) || !AllDigits(rc.substr(5, 2)) ||
      !AllDigits(rc.substr(8, 3)))
    return;

  const int primary = DigitsValue(rc.substr(1, 3));
  const int lettered = LetterIndex(rc[4]);
  const int sixteenth = DigitsValue(rc.substr(5, 2));
  const int block = LetterIndex(rc[7]);
  const int unit = DigitsValue(rc.substr(8, 3));
  const int quarter = LetterIndex(rc[11]);
  const std::string point(rc.substr(12, 2));
  char area = rc[15];

  if (area != 'U' && area != 'Q') {
    area = (quarter >= 1 && quarter <= 4) ? 'Q' : 'U';
    resultCode[15] = area;
  }
  const bool quarterMode = area == 'Q';

  const double north = ReadGridOffset(northOffset);
  const double east = ReadGridOffset(eastOffset);

  township::ReferencePoint reference;
  if (!township::FindReferencePoint(point, reference)) {
    status = kBadReferencePoint;
    if (!quarterMode) return;
    township::FindReferencePoint("CC", reference);
    resultCode.replace(12, 2, "CC");
  }
  const int R = reference.row;
  const int C = reference.column;

  if (quarterMode && (quarter < 1 || quarter > 4)) {
    status = kBadQuarter;
    return;
  }
  if (unit < 1 || unit > 100) {
    status = kBadUnit;
    return;
  }
  if (block < 1 || block > 12) {
    status = kBadBlock;
    return;
  }
  if (!IsPrimaryNumber(primary)) {
    status = kBadPrimary;
    return;
  }
  if (lettered < 1 || lettered > 16) {
    status = kBadLettered;
    return;
  }
  if (sixteenth < 1 || sixteenth > 16) {
    status = kBadSixteenth;
    return;
  }

  // Primary quadrangle: south and east edges in degrees (east counted west).
  long long south = 0;
  long long eastEdge = 0;
  if (primary >= 120) {
    south = 80;
    eastEdge = 48 + 8 * (primary / 100);
  } else {
    south = 40 + 4 * (primary % 10);
    eastEdge = 48 + 8 * (primary / 10);
  }
  const int k = LongitudeScale(south);
  const int columns = south >= 68 ? 2 : 4;
  if (columns == 2 && lettered > 8) {
    status = kLetteredBeyondH;
    return;
  }

  // Lettered quadrangle: rows alternate in direction from the south-east.
  int r = (lettered - 1) / columns;
  int q = (lettered - 1) % columns;
  if (r == 1 || r == 3) q = columns - 1 - q;
  south += r;
  eastEdge += 2LL * k * q;

  // Sixteenth.
  r = (sixteenth - 1) / 4;
  q = (sixteenth - 1) % 4;
  if (r == 1 || r == 3) q = 3 - q;
  long long latMinutes = 15LL * r;
  const long long lonMinutes = 30LL * k * q;

  // Block.
  r = (block - 1) / 4;
  q = (block - 1) % 4;
  if (r == 1) q = 3 - q;
  latMinutes += 5LL * r;
  long long lonHundredths = 45000LL * k * q;

  // Unit: every row east to west.
  r = (unit - 1) / 10;
  q = (unit - 1) % 10;
  long long latHundredths = 3000LL * r;
  lonHundredths += 4500LL * k * q;

  // Reference point in the quarter unit or the unit.
  if (quarterMode) {
    r = (quarter - 1) / 2;
    q = (quarter - 1) % 2;
    if (r == 1) q = 1 - q;
    latHundredths += 1500LL * r + 750LL * (R - 1);
    lonHundredths += 1125LL * k * (C - 1) + 2250LL * k * q;
  } else {
    latHundredths += 1500LL * (R - 1);
    lonHundredths += 2250LL * k * (C - 1);
  }

  const double referenceLatitude = Angle(south, latMinutes, latHundredths);
  const double referenceLongitude = Angle(eastEdge, lonMinutes, lonHundredths);
  FinishToGeographic(sense, referenceLatitude, referenceLongitude, north, east, latitude, longitude,
                     status);
}

void GeographicToBcNts(const std::string& options, const std::string& templateCode,
                       const std::string& latitude, const std::string& longitude,
                       std::string& resultCode, std::string& northOffset, std::string& eastOffset,
                       int& status) {
  double lat = 0.0;
  double lonWest = 0.0;
  if (!StartFromGeographic(options, templateCode, latitude, longitude,
                           PadRight(UpperCase(templateCode), 16), resultCode,
                           northOffset, eastOffset, status, lat, lonWest))
    return;

  if (resultCode[0] != '2') return;
  const std::string rawPoint = resultCode.substr(12, 2);
  char area = resultCode[15];
  if (area != 'U' && area != 'Q') {
    area = 'Q';
    resultCode[15] = area;
  }
  const bool quarterMode = area == 'Q';

  if (lat < 40.0 || lat > 84.0) {
    status = kLatitudeOutside;
    return;
  }
  if (lonWest < 48.0 || lonWest > 144.0) {
    status = kLongitudeOutside;
    return;
  }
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

  const bool nearestCorner = rawPoint == "  ";
  township::ReferencePoint reference;
  if (!township::FindReferencePoint(nearestCorner ? "SE" : rawPoint, reference)) {
    status = kBadReferencePoint;
    if (!quarterMode) return;
    township::FindReferencePoint("CC", reference);
    resultCode.replace(12, 2, "CC");
  }
  const int R = reference.row;
  const int C = reference.column;

  // Band of primary quadrangles, counted south from 84 N.
  const long long band = std::min<long long>(static_cast<long long>(dPhi) / 4, 10);
  long long south = 80 - 4 * band;

  // Rows, counted from the north, each quotient capped.
  long long h = static_cast<long long>((dPhi - 4.0 * static_cast<double>(band)) *
                                       static_cast<double>(kDegreeHundredths));
  auto take = [](long long& rest, long long divisor, long long cap) {
    const long long quotient = std::min(rest / divisor, cap);
    rest -= quotient * divisor;
    return quotient;
  };
  const long long letteredRow = take(h, 360000, 3);
  const long long sixteenthRow = take(h, 90000, 3);
  const long long blockRow = take(h, 30000, 2);
  const long long unitRow = take(h, 3000, 9);
  const long long quarterRow = take(h, 1500, 1);

  // Columns, counted from the west, each quotient capped.
  const long long primaryWidth = band == 0 ? 16 : 8;
  const long long primaryColumn = std::min<long long>(
      static_cast<long long>(dLambda) / primaryWidth, band == 0 ? 4 : 11);
  long long g = static_cast<long long>(
      (dLambda - static_cast<double>(primaryWidth * primaryColumn)) *
      static_cast<double>(kDegreeHundredths));
  const long long columns = band < 4 ? 2 : 4;
  long long width = primaryWidth * kDegreeHundredths / columns;
  const long long letteredColumn = take(g, width, band < 4 ? 1 : 3);
  width /= 4;
  const long long sixteenthColumn = take(g, width, 3);
  width /= 4;
  const long long blockColumn = take(g, width, 3);
  width /= 10;
  const long long unitColumn = take(g, width, 9);
  width /= 2;
  const long long quarterColumn = take(g, width, 1);

  // Primary quadrangle number and east edge.
  int primary = 0;
  long long eastEdge = 0;
  if (band == 0) {
    static constexpr int kPolarSheets[5] = {910, 780, 560, 340, 120};
    primary = kPolarSheets[primaryColumn];
    eastEdge = 120 - 16 * primaryColumn;
  } else {
    primary = static_cast<int>(120 - (10 * primaryColumn + band));
    eastEdge = 136 - 8 * primaryColumn;
  }
  const long long k = LongitudeScale(south);

  // Rows from the south, columns from the east.
  const long long lRow = 3 - letteredRow, lCol = columns - 1 - letteredColumn;
  const long long sRow = 3 - sixteenthRow, sCol = 3 - sixteenthColumn;
  const long long bRow = 2 - blockRow, bCol = 3 - blockColumn;
  const long long uRow = 9 - unitRow, uCol = 9 - unitColumn;
  const long long qRow = 1 - quarterRow, qCol = 1 - quarterColumn;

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

  long long cellHeight = 0;
  long long cellWidth = 0;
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
  double referenceLatitude = Angle(south, latMinutes, latHundredths);
  double referenceLongitude = Angle(eastEdge, lonMinutes, lonHundredths);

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
