/*
 * Shared helpers for the cell grids: GRS80 scale factors built from the NAD83 ellipsoid constants,
 * the opening and closing steps of each conversion, reference-point lookup, and nearest-corner
 * selection. A conversion starts by setting failure outputs, then reads the point. It then picks a
 * reference point, and a Finish routine turns the offsets and degrees into texts and sets status
 * 0.
 */
#include "grids/grid_common.h"

#include <cmath>
#include <utility>

#include "geodesy/conventions.h"
#include "grids/township_model.h"

namespace ostrel {

MetresPerDegree Grs80MetresPerDegree(double latitudeDegrees) {
  const double a = kNad83.a;
  const double f = kNad83.f;
  // First eccentricity squared, 2f - f².
  const double e2 = (2.0 - f) * f;
  const double phi = latitudeDegrees * kDegToRad;
  const double s = std::sin(phi);
  const double w = 1.0 - e2 * s * s;
  const double rootW = std::sqrt(w);
  // Meridian radius a(1-e²)/W^1.5 and parallel radius a·cosφ/√W, each in metres per radian, scaled
  // to metres per degree. At the equator these are about 110574 and 111319.
  return {a * (1.0 - e2) / (w * rootW) * kDegToRad, a * std::cos(phi) / rootW * kDegToRad};
}

std::string WriteGridAngle(double degrees, double sign, bool packedDms) {
  // Adding 0.0 turns -0.0 into +0.0, so a zero result has no minus sign.
  return WriteAngle(degrees * sign + 0.0, 1.0, packedDms);
}

double ReadGridOffset(const std::string& text) { return text.empty() ? 0.0 : ReadReal(text); }

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

int DigitsValue(std::string_view text) {
  int value = 0;
  // Each digit shifts the value one decimal place: "042" gives 0, then 4, then 42.
  for (char c : text) value = value * 10 + (c - '0');
  return value;
}

int LetterIndex(char letter) { return letter >= 'A' && letter <= 'Z' ? letter - 'A' + 1 : 0; }

bool StartFromGeographic(const std::string& options, const std::string& templateCode,
                         const std::string& latitude, const std::string& longitude,
                         std::string code, std::string& resultCode, std::string& northOffset,
                         std::string& eastOffset, int& status, double& lat, double& lonWest) {
  // Failure is set first, so every early false return leaves kGridBadInput and the initial texts.
  status = kGridBadInput;
  northOffset = kInitialDistanceText;
  eastOffset = kInitialDistanceText;
  resultCode.clear();
  if (options.size() < 3 || templateCode.empty() || latitude.empty() || longitude.empty())
    return false;
  resultCode = std::move(code);
  AngleSense sense;
  if (!CheckSurveyOptions(options, sense)) return false;
  lat = ReadAngle(latitude, sense.latSign, sense.packedDms);
  // The longitude is negated so that west is positive for the grids.
  lonWest = -ReadAngle(longitude, sense.lonSign, sense.packedDms);
  return true;
}

void FinishToGeographic(const AngleSense& sense, double referenceLatitude,
                        double referenceLongitude, double north, double east,
                        std::string& latitude, std::string& longitude, int& status) {
  const MetresPerDegree scale = Grs80MetresPerDegree(referenceLatitude);
  const double lat = referenceLatitude + north / scale.latitude;
  // Moving east lowers a west-positive longitude.
  const double lonWest = referenceLongitude - east / scale.longitude;
  // Huge offsets leave no finite point.
  if (!std::isfinite(lat) || !std::isfinite(lonWest)) {
    status = kGridBadInput;
    return;
  }
  status = 0;
  latitude = WriteGridAngle(lat, sense.latSign, sense.packedDms);
  longitude = WriteGridAngle(-lonWest, sense.lonSign, sense.packedDms);
}

void FinishFromGeographic(double lat, double lonWest, double referenceLatitude,
                          double referenceLongitude, std::string& northOffset,
                          std::string& eastOffset, int& status) {
  const MetresPerDegree scale = Grs80MetresPerDegree(referenceLatitude);
  northOffset = WriteDistance((lat - referenceLatitude) * scale.latitude);
  // Reference minus point, because longitudes are west-positive; a point east of the reference
  // gets a positive east offset.
  eastOffset = WriteDistance((referenceLongitude - lonWest) * scale.longitude);
  status = 0;
}

bool GridReferencePoint(std::string& code, std::size_t at, bool nearest, bool smallCells,
                        int& status, int& row, int& column) {
  township::ReferencePoint reference;
  // Nearest mode looks up "SE" because MoveToNearestCorner starts from the south-east corner.
  if (!township::FindReferencePoint(nearest ? "SE" : code.substr(at, 2), reference)) {
    status = kBadReferencePoint;
    // In small-cell mode the call continues with "CC", but status stays kBadReferencePoint until a
    // later step resets it.
    if (!smallCells) return false;
    township::FindReferencePoint("CC", reference);
    code.replace(at, 2, "CC");
  }
  row = reference.row;
  column = reference.column;
  return true;
}

void MoveToNearestCorner(double lat, double lonWest, double heightDegrees, double widthDegrees,
                         double& referenceLatitude, double& referenceLongitude,
                         std::string& code, std::size_t at) {
  char corner[2] = {'S', 'E'};
  // Ties keep the south edge. For example, with a reference latitude of 49.0 and height 0.25, a
  // point at 49.15 is 0.1 from 49.25, so the north corner is chosen.
  if (std::fabs(lat - (referenceLatitude + heightDegrees)) < std::fabs(lat - referenceLatitude)) {
    corner[0] = 'N';
    referenceLatitude += heightDegrees;
  }
  if (std::fabs(lonWest - (referenceLongitude + widthDegrees)) <
      std::fabs(lonWest - referenceLongitude)) {
    corner[1] = 'W';
    referenceLongitude += widthDegrees;
  }
  code[at] = corner[0];
  code[at + 1] = corner[1];
}

}  // namespace ostrel
