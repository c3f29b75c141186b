// The destination step of the conversion: latitude and longitude to the
// destination's values, a survey grid's cell written as its location, and
// a projection's or the military grid's answer checked by converting it
// back.
#include <cmath>
#include <string>
#include <vector>

#include "geodesy/utm.h"
#include "notation/angle_notation.h"
#include "notation/converter_steps.h"
#include "notation/grid_notation.h"
#include "notation/frontier_notation.h"
#include "notation/status_words.h"

namespace ostrel {

using namespace convert;

namespace {

// How far in metres a projected answer, converted back by its inverse, may
// land from the point: what writing it to the millimetre and the point to
// a millionth of a degree leave.
constexpr double kProjectionReadBack = 0.15;

// A UTM answer between -80 and 84 degrees and within the series' half width
// of its zone's meridian always converts back: it needs no check by the
// inverse. Next to the edges of what the inverse accepts (80 S, 84 N and
// 180 degrees of longitude) the printed answer may read back just past
// them, so there the check stays.
bool UtmSeriesHold(const std::string& zone, const GeoPoint& at) {
  constexpr double kEdge = 1e-3;  // degrees, far above the printing's rounding
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (zone.size() < 3 || !digit(zone[0]) || !digit(zone[1]) || zone[2] < 'A' || zone[2] > 'Z')
    return false;
  const int number = (zone[0] - '0') * 10 + (zone[1] - '0');
  return number >= 1 && number <= 60 && at.latitude > -80.0 + kEdge &&
         at.latitude < 84.0 - kEdge && std::fabs(at.longitude) < 180.0 - kEdge &&
         std::fabs(at.longitude - (6.0 * number - 183.0)) <= kUtmSeriesHalfWidth;
}

// Metres between two nearby points, on a sphere of the earth's size.
double MetresApart(const GeoPoint& a, const GeoPoint& b) {
  constexpr double kMetresPerDegree = 111320.0;
  double dLon = std::fabs(a.longitude - b.longitude);
  if (dLon > 180) dLon = 360 - dLon;
  const double across = dLon * std::cos((a.latitude + b.latitude) / 2 * kDegToRad);
  return kMetresPerDegree * std::hypot(a.latitude - b.latitude, across);
}

// Where an answer of the system lands when its inverse converts it back;
// false when the inverse refuses it.
bool ConvertedBack(System system, const std::string& options, const SourceTexts& back,
                   GeoPoint& there) {
  StepTexts b;
  StepOutputs backOut = b.Outputs();
  SystemToGeographic(system, options, back, backOut);
  return b.status < kFailure && ReadGeoTexts(b, there);
}

// A BC/NTS code "2PPPLSSBUUUQ.." as its location, the source's well parts
// riding along.
std::string NtsLocationOfCode(const std::string& code, char area, const Reading& r,
                              const std::string& notation) {
  NtsLocation l;
  ReadSmallNumber(CutView(code, 2, 3), l.primary);
  l.lettered = code[4];
  ReadSmallNumber(CutView(code, 6, 2), l.sixteenth);
  l.block = code[7];
  ReadSmallNumber(CutView(code, 9, 3), l.unit);
  if (area == 'Q') l.quarter = code[11];
  if (r.isNts) {
    l.wellPrefix = r.nts.wellPrefix;
    l.wellEvent = r.nts.wellEvent;
  }
  return notation.empty() ? WriteNts(l) : WriteNtsWell(l, notation == "uwi16");
}

// A Frontier code "3DDMMDDDMMSSU.." as its location.
std::string FrontierLocationOfCode(const std::string& code, char area) {
  FrontierLocation l;
  ReadSmallNumber(CutView(code, 2, 2), l.latitude);
  ReadSmallNumber(CutView(code, 4, 2), l.latitudeMinutes);
  ReadSmallNumber(CutView(code, 6, 3), l.longitude);
  ReadSmallNumber(CutView(code, 9, 2), l.longitudeMinutes);
  ReadSmallNumber(CutView(code, 11, 2), l.section);
  if (l.section == 0) l.section = 100;
  if (area == 'U') l.unit = code[12];
  return WriteFrontier(l);
}

}  // namespace

bool Converter::DestinationStep(Conversion& c, ConvertResult& result) const {
  const ConvertOptions& o = options_;
  DestinationTexts in;
  // The township search reads the template where it is; the other
  // routines, and the township's retries, from here.
  if (o.to != System::Township) in.templateCode = destinationTemplate_;
  in.zone = destinationZone_;
  in.parameters = destinationParameters_;
  in.precision = o.precision;
  StepTexts t;
  t.status = c.sourceStatus < kFailure ? 0 : c.sourceStatus;
  std::vector<std::string>& v = result.values;
  v.reserve(5);  // the widest result and its note, in one allocation
  switch (o.to) {
    case System::LatLon:
      if (o.dms)
        v = {WriteDms(c.at.latitude, AngleKind::Latitude),
             WriteDms(c.at.longitude, AngleKind::Longitude)};
      else
        v = {TrimmedNumber(c.latitude), TrimmedNumber(c.longitude)};
      return true;
    case System::Township:
    case System::BcNts:
    case System::Frontier:
      return SurveyGridValues(c, in, t, result);
    case System::Utm:
    case System::TransverseMercator:
    case System::Lambert:
    case System::Polyconic:
      return ProjectedValues(c, in, t, result);
    case System::Military:
      return MilitaryValues(c, in, t, result);
  }
  return true;
}

// The surveyed cells first where they answer, then the grid's search and
// (for the township grid) its retries; the cell found written as its
// location with the reference point and offsets.
bool Converter::SurveyGridValues(Conversion& c, DestinationTexts& in, StepTexts& t,
                                 ConvertResult& result) const {
  const ConvertOptions& o = options_;
  const bool township = o.to == System::Township;
  if (township && o.survey && area_ != 'R') {
    std::vector<std::string> surveyedValues;
    if (SurveyedDestination(*o.survey, optionText_, area_, o.point, o.notation,
                            c.reading.isTownship ? &c.reading.township : nullptr, c.at,
                            c.destinationCell, surveyedValues, result.cell, c.note)) {
      result.values = std::move(surveyedValues);
      c.destinationSurveyed = true;
      return true;
    }
  }
  CellSearch search;
  if (township) {
    SearchTownship(c, t, search);
    if (t.status >= kFailure && o.point != kNearestCorner) RetryFromNearestCorner(c, in, t);
    if (t.status >= kFailure) NudgeToNearestCell(c, in, t, search);
  } else {
    WriteDegreeTexts(c);
    StepOutputs out = t.Outputs();
    GeographicToSystem(o.to, optionText_, in, c.latitude, c.longitude, out);
  }
  if (t.status >= kFailure) {
    result.error = FailureWords(o.to, false, t.status);
    return false;
  }
  if (search.metres && area_ == 'Q') {
    t.north = WriteDistance(search.north);
    t.east = WriteDistance(search.east);
    search.metres = false;
  }
  GridAnswer a;
  if (!search.metres) {
    a.north = TrimmedNumber(t.north);
    a.east = TrimmedNumber(t.east);
  }
  a.point = Cut(t.code, o.to == System::Frontier ? 14 : 13, 2);
  if (township) {
    if (!TownshipValues(c, t, search, a, result)) return false;
  } else if (o.to == System::BcNts) {
    a.location = NtsLocationOfCode(t.code, area_, c.reading, o.notation);
    if (c.destinationCell) result.cell = NtsOutlineOfCode(t.code, area_ == 'Q');
  } else {
    a.location = FrontierLocationOfCode(t.code, area_);
    if (c.destinationCell) result.cell = FrontierOutlineOfCode(t.code, area_ == 'U');
  }
  std::vector<std::string>& v = result.values;
  v.push_back(std::move(a.location));
  v.push_back(std::move(a.point));
  v.push_back(std::move(a.north));
  v.push_back(std::move(a.east));
  return true;
}

// Far from its centre a projection's series no longer hold: an answer that
// its own inverse refuses or places elsewhere is no answer.
bool Converter::ProjectedValues(const Conversion& c, const DestinationTexts& in, StepTexts& t,
                                ConvertResult& result) const {
  const System to = options_.to;
  StepOutputs out = t.Outputs();
  GeographicToSystem(to, optionText_, in, c.latitude, c.longitude, out);
  if (t.status >= kFailure) {
    result.error = FailureWords(to, false, t.status);
    return false;
  }
  if (to != System::Utm || !UtmSeriesHold(t.zone, c.at)) {
    SourceTexts back;
    back.zone = to == System::Utm ? t.zone : destinationZone_;
    back.parameters = destinationParameters_;
    back.north = t.north;
    back.east = t.east;
    GeoPoint there;
    if (!ConvertedBack(to, optionText_, back, there) ||
        MetresApart(c.at, there) > kProjectionReadBack) {
      result.error = std::string("the point is too far from the projection's centre: ") +
                     SystemName(to) + " coordinates would not convert back to it";
      return false;
    }
  }
  if (to == System::Utm)
    result.values = {Trim(t.zone), TrimmedNumber(t.east), TrimmedNumber(t.north)};
  else
    result.values = {TrimmedNumber(t.east), TrimmedNumber(t.north)};
  return true;
}

// The routine gives the zone apart from the square and digits. A reference
// stands for its square's south-west corner; at a zone's edge that corner
// may lie beyond what the zone reaches.
bool Converter::MilitaryValues(const Conversion& c, const DestinationTexts& in, StepTexts& t,
                               ConvertResult& result) const {
  const System to = options_.to;
  StepOutputs out = t.Outputs();
  GeographicToSystem(to, optionText_, in, c.latitude, c.longitude, out);
  if (t.status >= kFailure || t.reference.empty()) {
    result.error = FailureWords(to, false, t.status);
    return false;
  }
  std::vector<std::string>& v = result.values;
  v = {Trim(t.zone) + t.reference};
  SourceTexts back;
  back.reference = v[0];
  back.zone = destinationZone_;
  GeoPoint there;
  const double square = std::pow(10.0, 5 - options_.precision);
  if (!ConvertedBack(to, optionText_, back, there) ||
      MetresApart(c.at, there) > 1.5 * square + kProjectionReadBack) {
    result.error = "the grid square of " +
                   (standardRowsTo_ ? OtherMilitaryLettering(v[0]) : v[0]) +
                   " has its corner beyond the zone's edge, where the reference does not "
                   "convert back; more digits (--precision) name a square that does";
    return false;
  }
  // The routine writes the old row lettering.
  if (standardRowsTo_) v[0] = OtherMilitaryLettering(v[0]);
  return true;
}

}  // namespace ostrel
