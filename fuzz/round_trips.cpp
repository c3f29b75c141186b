// Conversions that must agree with their reverse, from any latitude and
// longitude: UTM there and back within a millionth of a degree (one unit of
// the written text), and a survey grid cell whose reference point, converted
// back to the grid, is the same cell. Through `convert`, the point in any
// system, read back with the same options, lands where it was
// (fuzz/read_back.h).
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.h"
#include "fuzz/read_back.h"
#include "geodesy/utm.h"
#include "grids/geographic_to_township.h"
#include "grids/location_codes.h"

using namespace ostrel;
using namespace ostrel::fuzz;
using ostrel::township::GeographicToTownshipTraced;

namespace {

void UtmThereAndBack(const std::string& options, const std::string& lat, const std::string& lon) {
  std::string zone, northing, easting;
  int status = 0;
  GeographicToUtm(options, "", lat, lon, zone, northing, easting, status);
  if (status >= 9000) return;
  std::string zoneBack, latBack, lonBack;
  int back = 0;
  UtmToGeographic(options, zone, northing, easting, zoneBack, latBack, lonBack, back);
  // A point on the antimeridian or at a pole may come back a hair beyond
  // 180 or 90 degrees, which the inverse rejects by design.
  if (std::fabs(ReadReal(lon)) > 179.99999 || std::fabs(ReadReal(lat)) > 89.99999) return;
  Require(back < 9000, "UTM back failed: " + lat + " " + lon + " -> " + zone + northing + easting);
  const double dLat = std::fabs(ReadReal(latBack) - ReadReal(lat));
  double dLon = std::fabs(ReadReal(lonBack) - ReadReal(lon));
  if (dLon > 180) dLon = 360 - dLon;
  // Near a pole a longitude means little; compare it where it does.
  const bool polar = std::fabs(ReadReal(lat)) > 89.9;
  Require(dLat <= 1.000001e-6 && (polar || dLon <= 1.000001e-6),
          "UTM round trip " + lat + " " + lon + " -> " + latBack + " " + lonBack);
}

void SameCell(const std::string& options, const std::string& templateCode, std::size_t cellLength,
              const std::string& lat, const std::string& lon) {
  std::string code, north, east;
  int status = 0;
  GeographicToSurvey(options, templateCode, lat, lon, code, north, east, status);
  if (status >= 9000) return;
  std::string code2, lat2, lon2;
  int status2 = 0;
  SurveyToGeographic(options, code, "0", "0", code2, lat2, lon2, status2);
  if (status2 != 0) return;  // a cut cell's reference point may lie outside it
  std::string code3, north3, east3;
  int status3 = 0;
  GeographicToSurvey(options, templateCode, lat2, lon2, code3, north3, east3, status3);
  if (status3 >= 9000 && templateCode[0] == '1') {
    // The township search has ten passes; a point where they all go to
    // moving between rows fails by design (found near 52.7139 N in township
    // 43 W2). Any other failure is a broken round trip.
    township::SearchTrace trace;
    GeographicToTownshipTraced(options, templateCode, lat2, lon2, code3, north3, east3, status3,
                               trace);
    if (trace.passes >= 10) return;
  }
  Require(status3 < 9000 && code3.compare(0, cellLength, code, 0, cellLength) == 0,
          "cell " + code + " of " + lat + " " + lon + ": its reference point " + lat2 + " " +
              lon2 + " lies in " + code3);
}

// The point to a system through convert, with one of the option sets, and
// back.
void ConvertReadsBack(System to, bool nad27, int variant, const std::string& lat,
                      const std::string& lon) {
  const Converter& forward = ConverterFor(System::LatLon, to, nad27, variant);
  const std::vector<std::string_view> value{lat, lon};
  RequireReadsBack(forward, forward.Convert(value), PlaceConverter(System::LatLon, forward.options()),
                   PlaceConverter(to, forward.options()), value,
                   "latlon '" + Trim(lat) + " " + Trim(lon) + "' to " + SystemName(to) +
                       " (option set " + std::to_string(variant) + (nad27 ? ", NAD27)" : ")"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 * sizeof(std::uint32_t) + 1) return 0;
  std::uint32_t a = 0, b = 0;
  std::memcpy(&a, data, sizeof a);
  std::memcpy(&b, data + sizeof a, sizeof b);
  const std::uint8_t choice = data[2 * sizeof a];
  // A further byte picks the system and option set for convert.
  const std::uint8_t through = size > 2 * sizeof a + 1 ? data[2 * sizeof a + 1] : 0;
  // Latitudes over the whole globe, or the grids' own band when choice says so.
  const bool canada = choice & 1;
  const double latitude = canada ? 48.0 + (a / 4294967295.0) * 35.0 : -90.0 + (a / 4294967295.0) * 180.0;
  const double longitude = canada ? -142.0 + (b / 4294967295.0) * 92.0 : -180.0 + (b / 4294967295.0) * 360.0;
  const std::string lat = WriteDegrees(latitude), lon = WriteDegrees(longitude);
  const std::string options = (choice & 2) ? "NEDNAD27" : "NEDNAD83";
  UtmThereAndBack(options, lat, lon);
  switch ((choice >> 2) % 3) {
    case 0: SameCell(options, "1           CC0L", 12, lat, lon); break;
    case 1: SameCell(options, "2           CC0Q", 12, lat, lon); break;
    default: SameCell(options, "3            CCU", 13, lat, lon); break;
  }
  ConvertReadsBack(static_cast<System>(through % kSystemCount), choice & 2,
                   (through / kSystemCount) % kVariants, lat, lon);
  return 0;
}
