/*
 * Sends a location code to the conversion routine of its grid, chosen by the code's first
 * character, in both directions: a survey code with offsets to latitude and longitude, and a point
 * with a template code to a survey code with offsets. Each dispatcher passes its arguments through
 * unchanged and returns as soon as the grid routine returns, so the outputs and the status come
 * from that routine. Only an empty code or an unrecognised leading character is answered here, and
 * then only the status is written.
 */
#include "grids/location_codes.h"

#include "geodesy/conventions.h"
#include "grids/bc_nts.h"
#include "grids/frontier.h"
#include "grids/geographic_to_township.h"
#include "grids/thousandth_grid.h"
#include "grids/township_to_geographic.h"

namespace ostrel {

namespace {

// The failure status both dispatchers report themselves. It is the shared failure code, so a
// caller sees one failure value whether the dispatcher or a grid routine rejected the code.
constexpr int kDispatchFailure = kFailure;

}  // namespace

void SurveyToGeographic(const std::string& options, const std::string& code,
                        const std::string& northOffset, const std::string& eastOffset,
                        std::string& resultCode, std::string& latitude, std::string& longitude,
                        int& status) {
  // Checked before code[0] is read, because indexing an empty string that way is not allowed. On
  // this path resultCode, latitude and longitude keep whatever the caller passed in.
  if (code.empty()) {
    status = kDispatchFailure;
    return;
  }
  // Only the first character picks the grid; checking the rest of the code is left to the grid
  // routine. So "1ABC" still reaches the township conversion.
  switch (code[0]) {
    case '1':
      TownshipToGeographic(options, code, northOffset, eastOffset, resultCode, latitude, longitude,
                           status);
      return;
    case '2':
      BcNtsToGeographic(options, code, northOffset, eastOffset, resultCode, latitude, longitude,
                        status);
      return;
    case '3':
      FrontierToGeographic(options, code, northOffset, eastOffset, resultCode, latitude, longitude,
                           status);
      return;
    case '4':
      ThousandthGridToGeographic(options, code, northOffset, eastOffset, resultCode, latitude,
                                 longitude, status);
      return;
    default:
      status = kDispatchFailure;
      return;
  }
}

void GeographicToSurvey(const std::string& options, const std::string& templateCode,
                        const std::string& latitude, const std::string& longitude,
                        std::string& resultCode, std::string& northOffset, std::string& eastOffset,
                        int& status) {
  if (templateCode.empty()) {
    status = kDispatchFailure;
    return;
  }
  // Each digit maps to the same grid as in SurveyToGeographic; only the order of the cases
  // differs.
  switch (templateCode[0]) {
    case '2':
      GeographicToBcNts(options, templateCode, latitude, longitude, resultCode, northOffset,
                        eastOffset, status);
      return;
    case '3':
      GeographicToFrontier(options, templateCode, latitude, longitude, resultCode, northOffset,
                           eastOffset, status);
      return;
    case '4':
      GeographicToThousandthGrid(options, templateCode, latitude, longitude, resultCode,
                                 northOffset, eastOffset, status);
      return;
    case '1':
      GeographicToTownship(options, templateCode, latitude, longitude, resultCode, northOffset,
                           eastOffset, status);
      return;
    default:
      status = kDispatchFailure;
      return;
  }
}

}  // namespace ostrel
