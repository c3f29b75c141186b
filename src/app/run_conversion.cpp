#include "app/run_conversion.h"

#include "app/field_rules.h"
#include "geodesy/angle_text.h"
#include "geodesy/conventions.h"

namespace quorvel {

namespace {

using ostrel::Trim;

constexpr int kFailure = 9000;

void SetField(RunOutcome& outcome, const std::string& name, const std::string& text) {
  outcome.fields.emplace_back(name, text);
}

// Source step: fills ResultLatitude, ResultLongitude and ResultStatus (and
// what else the page's routine returns). Leaves ResultLatitude empty when
// the page is incomplete.
void SourceStep(ConversionState& s, const WindowValues& v, RunOutcome& /*outcome*/) {
  switch (v.sourcePage) {
    case Page::LatLong:
      if (!s.SourceLatitudeText.empty()) {
        s.ResultLatitude = s.SourceLatitudeText;
        s.ResultLongitude = s.SourceLongitudeText;
      }
      break;
    // The pages below get their steps with their systems.
    case Page::TwpRge:
    case Page::BcNts:
    case Page::Frontier:
    case Page::Utm:
    case Page::Mercator:
    case Page::Lambert:
    case Page::PolyConic:
    case Page::Military:
      break;
  }
}

void FillLatLongPage(const ConversionState& s, const WindowValues& v, RunOutcome& outcome) {
  std::string lat = s.ResultLatitude;
  std::string lon = s.ResultLongitude;
  if (v.RGNS2South) lat = NegatedDegrees(lat);
  if (v.RGEW2West) lon = NegatedDegrees(lon);
  if (v.RadioDMS2) {
    lat = ostrel::DegreesToDms(lat);
    lon = ostrel::DegreesToDms(lon);
  }
  SetField(outcome, "EditALatD2", Trim(lat));
  SetField(outcome, "EditALonD2", Trim(lon));
}

enum class DestResult { Success, Failure, Nothing };

DestResult DestinationStep(ConversionState& s, const WindowValues& v, RunOutcome& outcome) {
  switch (v.destPage) {
    case Page::LatLong:
      FillLatLongPage(s, v, outcome);
      return DestResult::Success;
    // The pages below get their steps with their systems.
    case Page::TwpRge:
    case Page::BcNts:
    case Page::Frontier:
    case Page::Utm:
    case Page::Mercator:
    case Page::Lambert:
    case Page::PolyConic:
    case Page::Military:
      return DestResult::Nothing;
  }
  return DestResult::Nothing;
}

}  // namespace

const std::string* RunOutcome::Field(const std::string& name) const {
  for (const auto& [field, text] : fields)
    if (field == name) return &text;
  return nullptr;
}

std::string CentralMeridianZoneText(const std::string& meridianField, bool west) {
  std::string m = ostrel::PadRight(Trim(meridianField));
  if (west) m = NegatedDegrees(m);
  return "00  " + m;
}

void RunConversion(ConversionState& state, const WindowValues& values, RunOutcome& outcome) {
  state.ResultLatitude.clear();
  state.ResultLongitude.clear();
  state.ResultStatus = 0;

  SourceStep(state, values, outcome);
  if (state.ResultStatus >= kFailure) {
    outcome.message = kSourceError;
    outcome.statusLine = kStatusAborted;
    return;
  }
  if (state.ResultLatitude.empty()) {
    outcome.statusLine = kStatusNoSource;
    return;
  }
  switch (DestinationStep(state, values, outcome)) {
    case DestResult::Success:
      outcome.statusLine = kStatusOk;
      break;
    case DestResult::Failure:
      outcome.message = kDestinationError;
      outcome.statusLine = kStatusAborted;
      break;
    case DestResult::Nothing:
      break;
  }
}

}  // namespace quorvel
