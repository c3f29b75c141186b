// The readers of the notations people write, each fed any text: a text
// that reads is written in its canonical form, and that form reads again
// to the same place and writes the same text (the reader and the writer
// agree); a text that does not read gives a message.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "notation/angle_notation.h"
#include "notation/frontier_notation.h"
#include "notation/grid_notation.h"
#include "notation/nts_notation.h"
#include "notation/township_notation.h"

using namespace ostrel;
using namespace ostrel::fuzz;

namespace {

template <typename Location, typename Read, typename Write>
void Canonical(std::string_view text, Read read, Write write) {
  Location first;
  std::string error;
  if (!read(text, first, error)) {
    Require(!error.empty(), "rejected without a message: " + std::string(text));
    return;
  }
  const std::string canonical = write(first);
  Location second;
  Require(read(canonical, second, error), "canonical '" + canonical + "' does not read: " + error);
  Require(write(second) == canonical, "'" + canonical + "' reads back as '" + write(second) + "'");
}

void LatLon(std::string_view text) {
  double lat = 0, lon = 0;
  std::string error;
  if (!ReadLatLon(text, lat, lon, error)) {
    Require(!error.empty(), "rejected without a message");
    return;
  }
  Require(std::isfinite(lat) && std::isfinite(lon) && std::fabs(lat) <= 90 && std::fabs(lon) <= 180,
          "latitude/longitude out of range from " + std::string(text));
  // Decimal degrees come back to the written digit, degrees-minutes-seconds
  // to the hundredth of a second.
  const std::string decimal = WriteDecimalDegrees(lat) + " " + WriteDecimalDegrees(lon);
  const std::string dms = WriteDms(lat, AngleKind::Latitude) + " " + WriteDms(lon, AngleKind::Longitude);
  for (const auto& [written, tolerance] : {std::pair{decimal, 0.5000001e-6}, std::pair{dms, 0.0050001 / 3600}}) {
    double lat2 = 0, lon2 = 0;
    Require(ReadLatLon(written, lat2, lon2, error), "'" + written + "' does not read: " + error);
    Require(std::fabs(lat2 - lat) <= tolerance && std::fabs(lon2 - lon) <= tolerance,
            "'" + written + "' is not " + std::string(text));
  }
}

void Utm(std::string_view text) {
  UtmPosition first;
  std::string error;
  if (!ReadUtm(text, first, error)) {
    Require(!error.empty(), "rejected without a message");
    return;
  }
  Require(std::isfinite(first.easting) && std::isfinite(first.northing), "UTM not finite");
  const std::string written =
      UtmZoneText(first.zone, first.band) + WriteMetres(first.easting) + " " + WriteMetres(first.northing);
  UtmPosition second;
  Require(ReadUtm(written, second, error), "'" + written + "' does not read: " + error);
  // Metres come back to the written millimetre.
  const auto near = [](double a, double b) { return std::fabs(a - b) <= 0.0005000001 + std::fabs(a) * 1e-15; };
  Require(second.zone == first.zone && second.band == first.band &&
              near(second.easting, first.easting) && near(second.northing, first.northing),
          "'" + written + "' is not " + std::string(text));
}

void Military(std::string_view text) {
  std::string first, second, error;
  if (!ReadMilitary(text, first, error)) {
    Require(!error.empty(), "rejected without a message");
    return;
  }
  Require(ReadMilitary(first, second, error) && second == first, "'" + first + "' reads as '" + second + "'");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0: Canonical<TownshipLocation>(text, ReadTownship, WriteTownship); break;
    case 1: Canonical<NtsLocation>(text, ReadNts, WriteNts); break;
    case 2: Canonical<FrontierLocation>(text, ReadFrontier, WriteFrontier); break;
    case 3: LatLon(text); break;
    case 4: Utm(text); break;
    default: Military(text); break;
  }
  return 0;
}
