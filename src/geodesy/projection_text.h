// The text side of the Lambert and polyconic conversions: initial outputs,
// the check for short or empty input, the setup from the texts, the point
// read in the sense and notation of the options, the conversion by the
// projection object and the results written. Each routine supplies its
// setup; nothing outside src/geodesy includes this header.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "geodesy/conventions.h"

namespace ostrel::detail {

// A setup's answer when its checks passed but the numbers give no
// projection; the conversions then fail with kFailure.
inline constexpr int kNoProjectionNumbers = -1;

// The order in which a routine reads its northing and easting texts (the
// first one that is not a number is the one reported).
enum class ReadOrder { kNorthingFirst, kEastingFirst };

// The setup, looked up: a run of calls with the same option and parameter
// texts (a file of points in one projection) builds the projection once per
// thread. Only a setup that succeeded is kept; the setup is a function of
// the two texts alone, so the one kept is the one it would build again.
// Setup: int(const std::string& options, const std::string& parameters,
// std::optional<Projection>&, AngleSense&) answering 0,
// kProjectionSetupFailure or kNoProjectionNumbers. On 0, projection points
// at the thread's kept projection until the thread's next look-up.
template <typename Projection, typename Setup>
int LookUpSetup(Setup setup, const std::string& options, const std::string& parameterText,
                const Projection*& projection, AngleSense& sense) {
  struct Built {
    std::string options;
    std::string parameters;
    Projection projection;
    AngleSense sense;
  };
  thread_local std::optional<Built> last;
  if (!last || last->options != options || last->parameters != parameterText) {
    std::optional<Projection> built;
    const int status = setup(options, parameterText, built, sense);
    if (status != 0) return status;
    last = Built{options, parameterText, *built, sense};
  }
  projection = &last->projection;
  sense = last->sense;
  return 0;
}

// The checks of both directions before the point is read: the option and
// parameter texts long enough, the two point texts present, the projection
// set up. False with the status to report left in status (kFailure, or the
// setup's own).
template <typename Projection, typename Setup>
bool PrepareFromTexts(Setup setup, std::size_t parameterLength, const std::string& options,
                      const std::string& parameterText, const std::string& first,
                      const std::string& second, const Projection*& projection,
                      AngleSense& sense, int& status) {
  if (options.size() < 8 || parameterText.size() < parameterLength || first.empty() ||
      second.empty())
    return false;
  const int setupStatus = LookUpSetup(setup, options, parameterText, projection, sense);
  if (setupStatus != 0) {
    status = setupStatus == kNoProjectionNumbers ? kFailure : setupStatus;
    return false;
  }
  return true;
}

// Leaves the initial text in both outputs when the call ends (by return or
// by a parse error) without writing its results; the usual, successful call
// writes each output once.
class InitialTextsUnlessWritten {
 public:
  InitialTextsUnlessWritten(std::string& first, std::string& second, const char* initial)
      : first_(first), second_(second), initial_(initial) {}
  InitialTextsUnlessWritten(const InitialTextsUnlessWritten&) = delete;
  InitialTextsUnlessWritten& operator=(const InitialTextsUnlessWritten&) = delete;
  ~InitialTextsUnlessWritten() {
    if (written_) return;
    first_ = initial_;
    second_ = initial_;
  }
  void Written() { written_ = true; }

 private:
  std::string& first_;
  std::string& second_;
  const char* initial_;
  bool written_ = false;
};

template <typename Projection, typename Setup>
void ForwardFromTexts(Setup setup, std::size_t parameterLength, const std::string& options,
                      const std::string& parameterText, const std::string& latitude,
                      const std::string& longitude, std::string& northing, std::string& easting,
                      int& status) {
  InitialTextsUnlessWritten outputs(northing, easting, kInitialDistanceText);
  status = kFailure;
  const Projection* projection = nullptr;
  AngleSense sense;
  if (!PrepareFromTexts(setup, parameterLength, options, parameterText, latitude, longitude,
                        projection, sense, status))
    return;
  const double lat = ReadAngle(latitude, sense.latSign, sense.packedDms);
  const double lon = ReadAngle(longitude, sense.lonSign, sense.packedDms);
  double north = 0, east = 0;
  if (!projection->Forward(lat, lon, north, east)) return;
  WriteFixedTo(northing, north, 3);
  WriteFixedTo(easting, east, 3);
  outputs.Written();
  status = 0;
}

// reverse: the projection's inverse the results are printed from.
template <typename Projection, typename Setup>
void ReverseFromTexts(Setup setup, std::size_t parameterLength, ReadOrder order,
                      const std::string& options, const std::string& parameterText,
                      const std::string& northing, const std::string& easting,
                      std::string& latitude, std::string& longitude, int& status,
                      bool (Projection::*reverse)(double, double, double&, double&) const =
                          &Projection::Reverse) {
  InitialTextsUnlessWritten outputs(latitude, longitude, kInitialAngleText);
  status = kFailure;
  const Projection* projection = nullptr;
  AngleSense sense;
  if (!PrepareFromTexts(setup, parameterLength, options, parameterText, northing, easting,
                        projection, sense, status))
    return;
  double north = 0, east = 0;
  if (order == ReadOrder::kNorthingFirst) {
    north = ReadReal(northing);
    east = ReadReal(easting);
  } else {
    east = ReadReal(easting);
    north = ReadReal(northing);
  }
  double lat = 0, lon = 0;
  if (!((*projection).*reverse)(north, east, lat, lon)) return;
  WriteAngleTo(latitude, lat, sense.latSign, sense.packedDms);
  WriteAngleTo(longitude, lon, sense.lonSign, sense.packedDms);
  outputs.Written();
  status = 0;
}

}  // namespace ostrel::detail
