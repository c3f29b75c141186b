#include "app/run_conversion.h"

#include "app/field_rules.h"
#include "geodesy/angle_text.h"
#include "geodesy/conventions.h"
#include "grids/location_codes.h"
#include "geodesy/lambert.h"
#include "geodesy/military.h"
#include "geodesy/polyconic.h"
#include "geodesy/transverse_mercator.h"
#include "geodesy/utm.h"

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
void SourceStep(ConversionState& s, const WindowValues& v, RunOutcome& outcome) {
  switch (v.sourcePage) {
    case Page::LatLong:
      if (!s.SourceLatitudeText.empty()) {
        s.ResultLatitude = s.SourceLatitudeText;
        s.ResultLongitude = s.SourceLongitudeText;
      }
      break;
    case Page::Military:
      if (!v.EditMilZn.empty() && !v.EditMilCode.empty()) {
        ostrel::MilitaryToGeographic(s.ConversionOptions, v.EditMilCode, v.EditMilZn, "",
                                     s.ResultZone, s.ResultLatitude, s.ResultLongitude,
                                     s.ResultStatus);
      }
      break;
    case Page::TwpRge:
      if (!s.SourceTownshipCode.empty())
        ostrel::SurveyToGeographic(s.ConversionOptions, s.SourceTownshipCode, v.EditYoff,
                                   v.EditXoff, s.ResultCode, s.ResultLatitude, s.ResultLongitude,
                                   s.ResultStatus);
      break;
    case Page::BcNts:
      if (!s.SourceBcNtsCode.empty())
        ostrel::SurveyToGeographic(s.ConversionOptions, s.SourceBcNtsCode, v.EditYOffBC,
                                   v.EditXOffBC, s.ResultCode, s.ResultLatitude, s.ResultLongitude,
                                   s.ResultStatus);
      break;
    case Page::Frontier:
      if (!s.SourceFrontierCode.empty())
        ostrel::SurveyToGeographic(s.ConversionOptions, s.SourceFrontierCode, v.EditYOffCL,
                                   v.EditXOffCL, s.ResultCode, s.ResultLatitude, s.ResultLongitude,
                                   s.ResultStatus);
      break;
    case Page::Utm:
      if (!v.EditUtm.empty() && !v.EditNorth.empty() && !v.EditEast.empty()) {
        ostrel::UtmToGeographic(s.ConversionOptions, v.EditUtm, v.EditNorth, v.EditEast,
                                s.ResultZone, s.ResultLatitude, s.ResultLongitude,
                                s.ResultStatus);
        if (s.ResultStatus < kFailure)
          SetField(outcome, "EditUtm", ostrel::Cut(s.ResultZone, 1, 4));
      }
      break;
    case Page::Mercator:
      if (!s.SourceMercatorParams.empty())
        ostrel::TransverseMercatorToGeographic(
            s.ConversionOptions, CentralMeridianZoneText(v.EditCMer1, v.RGEWM1West),
            s.SourceMercatorParams, v.EditMNorth, v.EditMEast, s.ResultZone, s.ResultLatitude,
            s.ResultLongitude, s.ResultStatus);
      break;
    case Page::Lambert:
      if (!s.SourceLambertParams.empty())
        ostrel::LambertToGeographic(s.ConversionOptions, s.SourceLambertParams, v.EditLamNorth1,
                                    v.EditLamEast1, s.ResultLatitude, s.ResultLongitude,
                                    s.ResultStatus);
      break;
    case Page::PolyConic:
      if (!s.SourcePolyconicParams.empty())
        ostrel::PolyconicToGeographic(s.ConversionOptions, s.SourcePolyconicParams,
                                      v.EditPolyNorth1, v.EditPolyEast1, s.ResultLatitude,
                                      s.ResultLongitude, s.ResultStatus);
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

// A survey destination page: the page's template through GeographicToSurvey,
// then its fields from the result code.
DestResult SurveyDestination(ConversionState& s, const std::string& templateCode, Page page,
                             RunOutcome& outcome) {
  ostrel::GeographicToSurvey(s.ConversionOptions, templateCode, s.ResultLatitude,
                             s.ResultLongitude, s.ResultCode, s.ResultNorth, s.ResultEast,
                             s.ResultStatus);
  if (s.ResultStatus >= kFailure) return DestResult::Failure;
  FillSurveyPage(page, s, outcome);
  return DestResult::Success;
}

DestResult DestinationStep(ConversionState& s, const WindowValues& v, RunOutcome& outcome) {
  switch (v.destPage) {
    case Page::LatLong:
      FillLatLongPage(s, v, outcome);
      return DestResult::Success;
    case Page::Military: {
      // The status passed in is the one the source step left.
      const int precision = ostrel::ReadWhole(v.ComboBoxPrec2);
      std::string code;
      ostrel::GeographicToMilitary(s.ConversionOptions, v.EditMilZn2, s.ResultLatitude,
                                   s.ResultLongitude, precision, s.ResultZone, code,
                                   s.ResultStatus);
      if (s.ResultStatus >= kFailure) return DestResult::Failure;
      SetField(outcome, "EditMilZn2", s.ResultZone);
      SetField(outcome, "EditMilCode2", code);
      return DestResult::Success;
    }
    case Page::TwpRge:
      return SurveyDestination(s, s.DestTownshipTemplate, Page::TwpRge, outcome);
    case Page::BcNts:
      return SurveyDestination(s, s.DestBcNtsTemplate, Page::BcNts, outcome);
    case Page::Frontier:
      return SurveyDestination(s, s.DestFrontierTemplate, Page::Frontier, outcome);
    case Page::Utm:
      ostrel::GeographicToUtm(s.ConversionOptions, v.EditUtm2, s.ResultLatitude,
                              s.ResultLongitude, s.ResultZone, s.ResultNorth, s.ResultEast,
                              s.ResultStatus);
      if (s.ResultStatus >= kFailure) return DestResult::Failure;
      SetField(outcome, "EditUtm2", s.ResultZone);
      SetField(outcome, "EditEast2", Trim(s.ResultEast));
      SetField(outcome, "EditNorth2", Trim(s.ResultNorth));
      return DestResult::Success;
    case Page::Mercator:
      if (s.DestMercatorParams.empty()) return DestResult::Nothing;
      ostrel::GeographicToTransverseMercator(
          s.ConversionOptions, CentralMeridianZoneText(v.EditCMer2, v.RGEWM2West),
          s.DestMercatorParams, s.ResultLatitude, s.ResultLongitude, s.ResultZone, s.ResultNorth,
          s.ResultEast, s.ResultStatus);
      if (s.ResultStatus >= kFailure) return DestResult::Failure;
      SetField(outcome, "EditMEast2", Trim(s.ResultEast));
      SetField(outcome, "EditMNorth2", Trim(s.ResultNorth));
      return DestResult::Success;
    case Page::Lambert:
      if (s.DestLambertParams.empty()) return DestResult::Nothing;
      ostrel::GeographicToLambert(s.ConversionOptions, s.DestLambertParams, s.ResultLatitude,
                                  s.ResultLongitude, s.ResultNorth, s.ResultEast, s.ResultStatus);
      if (s.ResultStatus >= kFailure) return DestResult::Failure;
      SetField(outcome, "EditLamEast2", Trim(s.ResultEast));
      SetField(outcome, "EditLamNorth2", Trim(s.ResultNorth));
      return DestResult::Success;
    case Page::PolyConic:
      if (s.DestPolyconicParams.empty()) return DestResult::Nothing;
      ostrel::GeographicToPolyconic(s.ConversionOptions, s.DestPolyconicParams, s.ResultLatitude,
                                    s.ResultLongitude, s.ResultNorth, s.ResultEast,
                                    s.ResultStatus);
      if (s.ResultStatus >= kFailure) return DestResult::Failure;
      SetField(outcome, "EditPolyEast2", Trim(s.ResultEast));
      SetField(outcome, "EditPolyNorth2", Trim(s.ResultNorth));
      return DestResult::Success;
  }
  return DestResult::Nothing;
}

}  // namespace

void FillSurveyPage(Page page, const ConversionState& state, RunOutcome& outcome) {
  // Field name, first position in the result code (from 1), length.
  struct FieldCut {
    const char* field;
    std::size_t first;
    std::size_t count;
  };
  static constexpr FieldCut kTwpRge[] = {{"EditMer2", 2, 2},
                                         {"EditTwp2", 4, 3},
                                         {"EditRge2", 7, 2},
                                         {"EditSec2", 9, 2},
                                         {"EditLSD2", 11, 2}};
  static constexpr FieldCut kBcNts[] = {{"EditPQ2", 2, 3},  {"EditLQ2", 5, 1},
                                        {"EditSix2", 6, 2}, {"EditBC2", 8, 1},
                                        {"EditUnit2", 9, 3}, {"EditQtr2", 12, 1}};
  static constexpr FieldCut kFrontier[] = {{"EditGLat2", 2, 2}, {"EditGLatM2", 4, 2},
                                           {"EditGLon2", 6, 3}, {"EditGLonM2", 9, 2},
                                           {"EditSc2", 11, 2},  {"EditUnt2", 13, 1}};
  const std::string& code = state.ResultCode;
  auto cutAll = [&](const auto& cuts) {
    for (const FieldCut& c : cuts) SetField(outcome, c.field, ostrel::Cut(code, c.first, c.count));
  };
  const char* group = nullptr;
  std::size_t pointAt = 13;
  const char* eastField = nullptr;
  const char* northField = nullptr;
  switch (page) {
    case Page::TwpRge:
      cutAll(kTwpRge);
      group = "RadioGroupPt2";
      eastField = "EditXOff2";
      northField = "EditYOff2";
      break;
    case Page::BcNts:
      cutAll(kBcNts);
      group = "RadioGroupBCPt2";
      eastField = "EditXOffBC2";
      northField = "EditYOffBC2";
      break;
    case Page::Frontier:
      cutAll(kFrontier);
      group = "RadioGroupCLPt2";
      pointAt = 14;
      eastField = "EditXOffCL2";
      northField = "EditYOffCL2";
      break;
    default:
      return;
  }
  // Each item in turn is compared with the two letters; an equal one is
  // chosen, and none keeps the group's choice as it was.
  const std::string point = ostrel::Cut(code, pointAt, 2);
  for (const char* item : kReferencePointItems)
    if (point == item) outcome.pointChoice = std::make_pair(std::string(group), point);
  if (page == Page::TwpRge) outcome.aTypeTick = state.ResultStatus % 100 >= 50;
  SetField(outcome, eastField, Trim(state.ResultEast));
  SetField(outcome, northField, Trim(state.ResultNorth));
}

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
