// The property every answer of `convert` keeps: read back through convert
// in the other direction with the same options, it lands where the value
// came from (within print rounding for latitude and longitude and the
// projections, within 0.5 m for a survey cell with its offsets, within its
// square for a military grid reference), and no answer lies off the globe.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "notation/angle_notation.h"
#include "notation/converter.h"

namespace ostrel::fuzz {

// Metres between two points on a sphere of the earth's size: enough to
// judge tolerances of a metre or less.
inline double MetresApart(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kMetresPerDegree = 111320.0;
  constexpr double kRadiansPerDegree = 0.017453292519943295;
  double dLon = std::fabs(lon1 - lon2);
  if (dLon > 180) dLon = 360 - dLon;
  const double across = dLon * std::cos((lat1 + lat2) / 2 * kRadiansPerDegree);
  return kMetresPerDegree * std::hypot(lat1 - lat2, across);
}

// How far the place read back from an answer may lie from the value's own.
inline double ReadBackTolerance(const ConvertOptions& o) {
  switch (o.to) {
    case System::Township:
    case System::BcNts:
    case System::Frontier: return 0.5;
    case System::Military:
      // The reference names a square; reading it back gives its corner.
      return 1.5 * std::pow(10.0, 5 - o.precision) + 0.2;
    case System::LatLon: return o.dms ? 0.5 : 0.2;  // 0.01" or 0.000001 degree
    default: return 0.2;                            // millimetres, then 0.000001 degree
  }
}

// The place of a latitude and longitude answer, read as the tool reads it.
inline bool PlaceOf(const ConvertResult& r, double& lat, double& lon, std::string& error) {
  if (!r.ok()) {
    error = r.error;
    return false;
  }
  if (r.values.size() < 2) {
    error = "no latitude and longitude";
    return false;
  }
  return ReadLatLon(r.values[0], r.values[1], lat, lon, error);
}

// The answer's own columns, without the note.
inline std::vector<std::string_view> AnswerFields(const ConvertResult& r) {
  std::vector<std::string_view> fields(r.values.begin(), r.values.end());
  if (!fields.empty()) fields.pop_back();
  return fields;
}

// Checks the property for one value: `forward` converted it (from -> to)
// into `answer`; `sourcePlace` is the same source to latitude and
// longitude, `answerPlace` the destination to latitude and longitude, all
// with the same options. `what` describes the value for the message.
inline void RequireReadsBack(const Converter& forward, const ConvertResult& answer,
                             const Converter& sourcePlace, const Converter& answerPlace,
                             const std::vector<std::string_view>& value, const std::string& what) {
  if (!answer.ok()) return;
  double lat = 0, lon = 0, backLat = 0, backLon = 0;
  std::string error;
  const ConvertResult place = sourcePlace.Convert(value);
  Require(PlaceOf(place, lat, lon, error),
          what + " converts but has no place of its own: " + error);
  const ConvertResult back = answerPlace.Convert(AnswerFields(answer));
  std::string shown;
  for (std::string_view f : AnswerFields(answer)) shown += std::string(f) + " | ";
  shown += answer.note;
  Require(PlaceOf(back, backLat, backLon, error),
          what + " -> " + shown + ": the answer does not read back: " + error);
  const double apart = MetresApart(lat, lon, backLat, backLon);
  Require(apart <= ReadBackTolerance(forward.options()),
          what + " at " + place.values[0] + " " + place.values[1] + " -> " + shown +
              " reads back at " + back.values[0] + " " + back.values[1] + ", " +
              std::to_string(apart) + " m away");
}

// The option sets a run may use: the defaults, and others that reach the
// coarser areas, other reference points, a zone asked for, fewer military
// digits and degrees-minutes-seconds.
constexpr int kVariants = 4;

// The datums of a run: NAD83, NAD27, or NAD27 shifted to NAD83.
enum DatumMode { kOnNad83 = 0, kOnNad27 = 1, kShiftedToNad83 = 2 };
constexpr int kDatumModes = 3;

inline ConvertOptions OptionsFor(System from, System to, int datums, int variant) {
  ConvertOptions options;
  options.from = from;
  options.to = to;
  options.datum = datums != kOnNad83 ? "NAD27" : "NAD83";
  if (datums == kShiftedToNad83) options.toDatum = "NAD83";
  // The projections need their parameters: a Canadian set for each.
  options.projection.lon_0 = -114;
  options.projection.lat_0 = 49;
  options.projection.lat_1 = 77;
  options.projection.lat_2 = 49;
  // The area is an option of the survey side, whichever it is: a section
  // with its road allowance is read as it is written.
  const System survey = IsSurveyGrid(to) ? to : from;
  switch (variant) {
    case 1:
      options.point = "  ";
      options.area = survey == System::Township ? 'S' : survey == System::BcNts ? 'U' : 'S';
      break;
    case 2:
      options.point = "NE";
      options.area = survey == System::Township ? 'Q' : 0;
      options.zone = "11";
      options.precision = 3;
      break;
    case 3:
      options.point = "SW";
      options.area = survey == System::Township ? 'R' : 0;
      options.dms = true;
      options.precision = 0;
      break;
    default: break;
  }
  return options;
}

// One converter per pair of systems, datum mode and option set, made once.
// (A bool for the datum still means NAD83 or NAD27.)
inline const Converter& ConverterFor(System from, System to, int datums, int variant = 0) {
  // Each made on its first use: a run that made all of them at once (the
  // shifted ones load the shift grid) spent seconds on its first input.
  static Converter made[kSystemCount][kSystemCount][kDatumModes][kVariants];
  static bool ready[kSystemCount][kSystemCount][kDatumModes][kVariants] = {};
  const int f = static_cast<int>(from), t = static_cast<int>(to);
  if (!ready[f][t][datums][variant]) {
    std::string error;
    if (!Converter::Make(OptionsFor(from, to, datums, variant), made[f][t][datums][variant], error))
      Broken("converter: " + error);
    ready[f][t][datums][variant] = true;
  }
  return made[f][t][datums][variant];
}

// The converter that places a value of `system` read with the options of
// `like` (its datum, area, zone and projection): to latitude and longitude
// in decimal degrees. Made once per set of options.
inline const Converter& PlaceConverter(System system, const ConvertOptions& like) {
  static std::map<std::string, Converter> made;
  const std::string key = std::to_string(static_cast<int>(system)) + "|" + like.datum + "|" +
                          std::string(1, like.area) + "|" + like.zone + "|" +
                          std::to_string(like.precision);
  auto found = made.find(key);
  if (found == made.end()) {
    ConvertOptions options = like;
    options.from = system;
    options.to = System::LatLon;
    options.dms = false;
    std::string error;
    found = made.emplace(key, Converter()).first;
    if (!Converter::Make(options, found->second, error)) Broken("place converter: " + error);
  }
  return found->second;
}

}  // namespace ostrel::fuzz
