/*
 * Converts between thousandth-degree grid codes and geographic coordinates. The forward direction
 * lets the shared start step check the input and build resultCode from the first twelve characters
 * upper-cased plus the fixed label. Characters 1 to 5 and 6 to 11 then give the corner's latitude
 * and west longitude in thousandths, and the shared finish step applies the metre offsets. The
 * reverse direction truncates the point to thousandths to name its cell, writes that cell's code,
 * and lets the finish step derive offsets from the corner.
 */
#include "grids/thousandth_grid.h"

#include <cmath>

#include "geodesy/conventions.h"
#include "grids/grid_common.h"

namespace ostrel {

namespace {

// Four characters that bring every type-4 code to 16: the grid digit, 5 latitude digits, 6
// longitude digits and this label.
constexpr const char* kFixedLabel = "CC  ";

// A count of thousandths in degrees: times the extended value nearest 0.001,
// rounded to a double.
double Thousandths(long long count) {
  // The product is formed in long double and rounded to double only once, so 55123 comes out as
  // close to 55.123 as a double allows.
  return static_cast<double>(static_cast<long double>(count) * 0.001L);
}

}  // namespace

void ThousandthGridToGeographic(const std::string& options, const std::string& code,
                                const std::string& northOffset, const std::string& eastOffset,
                                std::string& resultCode, std::string& latitude,
                                std::string& longitude, int& status) {
  AngleSense sense;
  if (!StartToGeographic(options, code, UpperCase(code.substr(0, 12)) + kFixedLabel, resultCode,
                         latitude, longitude, status, sense))
    return;
  // Unless the rebuilt code starts with '4' and the next eleven characters are all digits,
  // latitude and longitude are not computed here.
  if (resultCode[0] != '4' || !AllDigits(std::string_view(resultCode).substr(1, 11))) return;

  // Example: "455123123456" gives a corner at 55.123 N and 123.456 W.
  const double cornerLatitude = Thousandths(DigitsValue(std::string_view(resultCode).substr(1, 5)));
  const double cornerLongitude =
      Thousandths(DigitsValue(std::string_view(resultCode).substr(6, 6)));
  const double north = ReadGridOffset(northOffset);
  const double east = ReadGridOffset(eastOffset);

  FinishToGeographic(sense, cornerLatitude, cornerLongitude, north, east, latitude, longitude, status);
}

void GeographicToThousandthGrid(const std::string& options, const std::string& templateCode,
                                const std::string& latitude, const std::string& longitude,
                                std::string& resultCode, std::string& northOffset,
                                std::string& eastOffset, int& status) {
  double lat = 0.0;
  double lonWest = 0.0;
  if (!StartFromGeographic(options, templateCode, latitude, longitude,
                           std::string("400000000000") + kFixedLabel, resultCode, northOffset,
                           eastOffset, status, lat, lonWest))
    return;

  // Points outside the grid stop here, with 85 degrees given as the northern limit. The status is
  // passed along for InsideGrid to report.
  if (!InsideGrid(lat, lonWest, 85.0, status)) return;
  const double latTimes1000 = lat * 1000.0;
  const double lonTimes1000 = lonWest * 1000.0;
  // Truncating toward zero picks the cell's south-east corner for positive north and west values.
  // Example: 55.12389 N, 123.4567 W gives d = 55123 and f = 123456, so the code is "455123123456CC
  // ".
  const long long d = static_cast<long long>(std::trunc(latTimes1000));
  const long long f = static_cast<long long>(std::trunc(lonTimes1000));
  const double cornerLatitude = Thousandths(d);
  const double cornerLongitude = Thousandths(f);
  // The code is rebuilt entirely, so the template's content never reaches the output.
  resultCode.assign(1, '4');
  resultCode += WriteZeroPadded(d, 5);
  resultCode += WriteZeroPadded(f, 6);
  resultCode += kFixedLabel;

  FinishFromGeographic(lat, lonWest, cornerLatitude, cornerLongitude, northOffset, eastOffset,
                       status);
}

}  // namespace ostrel
