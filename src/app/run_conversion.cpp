#include "app/run_conversion.h"

#include "app/field_rules.h"
#include "app/surveyed_pages.h"
#include "geodesy/angle_text.h"
#include "datum/datum_shift.h"
#include "geodesy/conventions.h"
#include "grids/township_status.h"
#include "notation/conversion_steps.h"

namespace quorvel {

namespace {

using ostrel::Trim;

using ostrel::kFailure;

void SetField(RunOutcome& outcome, const std::string& name, const std::string& text) {
  outcome.fields.emplace_back(name, text);
}

// The texts of the state a conversion step writes into; the military
// reference goes to a text of the caller's.
ostrel::StepOutputs StateOutputs(ConversionState& s, std::string& militaryCode) {
  return ostrel::StepOutputs{s.ResultCode,  s.ResultZone, s.ResultLatitude, s.ResultLongitude,
                             s.ResultNorth, s.ResultEast, militaryCode,     s.ResultStatus};
}

// The library system behind a page (the pages are in the same order).
ostrel::System PageSystem(Page page) {
  switch (page) {
    case Page::TwpRge: return ostrel::System::Township;
    case Page::BcNts: return ostrel::System::BcNts;
    case Page::Frontier: return ostrel::System::Frontier;
    case Page::LatLong: return ostrel::System::LatLon;
    case Page::Utm: return ostrel::System::Utm;
    case Page::Mercator: return ostrel::System::TransverseMercator;
    case Page::Lambert: return ostrel::System::Lambert;
    case Page::PolyConic: return ostrel::System::Polyconic;
    case Page::Military: return ostrel::System::Military;
  }
  return ostrel::System::LatLon;
}

// The source page's texts, or false when the page is incomplete (nothing is
// called then).
bool SourceTexts(const ConversionState& s, const WindowValues& v, ostrel::SourceTexts& in) {
  switch (v.sourcePage) {
    case Page::LatLong:
      in.latitude = s.SourceLatitudeText;
      in.longitude = s.SourceLongitudeText;
      return !s.SourceLatitudeText.empty();
    case Page::Military:
      in.reference = v.EditMilCode;
      in.zone = v.EditMilZn;
      return !v.EditMilZn.empty() && !v.EditMilCode.empty();
    case Page::TwpRge:
      in.code = s.SourceTownshipCode;
      in.north = v.EditYoff;
      in.east = v.EditXoff;
      return !in.code.empty();
    case Page::BcNts:
      in.code = s.SourceBcNtsCode;
      in.north = v.EditYOffBC;
      in.east = v.EditXOffBC;
      return !in.code.empty();
    case Page::Frontier:
      in.code = s.SourceFrontierCode;
      in.north = v.EditYOffCL;
      in.east = v.EditXOffCL;
      return !in.code.empty();
    case Page::Utm:
      in.zone = v.EditUtm;
      in.north = v.EditNorth;
      in.east = v.EditEast;
      return !v.EditUtm.empty() && !v.EditNorth.empty() && !v.EditEast.empty();
    case Page::Mercator:
      if (s.SourceMercatorParams.empty()) return false;
      in.zone = CentralMeridianZoneText(v.EditCMer1, v.RGEWM1West);
      in.parameters = s.SourceMercatorParams;
      in.north = v.EditMNorth;
      in.east = v.EditMEast;
      return true;
    case Page::Lambert:
      in.parameters = s.SourceLambertParams;
      in.north = v.EditLamNorth1;
      in.east = v.EditLamEast1;
      return !in.parameters.empty();
    case Page::PolyConic:
      in.parameters = s.SourcePolyconicParams;
      in.north = v.EditPolyNorth1;
      in.east = v.EditPolyEast1;
      return !in.parameters.empty();
  }
  return false;
}

// Source step: fills ResultLatitude, ResultLongitude and ResultStatus (and
// what else the page's routine returns). Leaves ResultLatitude empty when
// the page is incomplete.
void SourceStep(ConversionState& s, const WindowValues& v, RunOutcome& outcome) {
  ostrel::SourceTexts in;
  if (!SourceTexts(s, v, in)) return;
  std::string militaryCode;
  ostrel::StepOutputs out = StateOutputs(s, militaryCode);
  ostrel::SystemToGeographic(PageSystem(v.sourcePage), s.ConversionOptions, in, out);
  if (v.sourcePage == Page::Utm && s.ResultStatus < kFailure)
    SetField(outcome, "EditUtm", ostrel::Cut(s.ResultZone, 1, 4));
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

// The destination page's texts, or false when its parameter text is empty
// (nothing is called then). Reads the Military precision, which may raise
// the integer parse error.
bool DestinationTexts(const ConversionState& s, const WindowValues& v,
                      ostrel::DestinationTexts& in) {
  switch (v.destPage) {
    case Page::TwpRge: in.templateCode = s.DestTownshipTemplate; return true;
    case Page::BcNts: in.templateCode = s.DestBcNtsTemplate; return true;
    case Page::Frontier: in.templateCode = s.DestFrontierTemplate; return true;
    case Page::LatLong: return true;
    case Page::Utm: in.zone = v.EditUtm2; return true;
    case Page::Mercator:
      if (s.DestMercatorParams.empty()) return false;
      in.zone = CentralMeridianZoneText(v.EditCMer2, v.RGEWM2West);
      in.parameters = s.DestMercatorParams;
      return true;
    case Page::Lambert: in.parameters = s.DestLambertParams; return !in.parameters.empty();
    case Page::PolyConic: in.parameters = s.DestPolyconicParams; return !in.parameters.empty();
    case Page::Military:
      in.precision = ostrel::ReadWhole(v.ComboBoxPrec2);
      in.zone = v.EditMilZn2;
      return true;
  }
  return false;
}

// Whether the Twp/Rge pages of a run answered from the surveyed layer.
struct SurveyUse {
  bool asked = false;  // a layer is set and a Twp/Rge page takes part
  bool used = true;    // every Twp/Rge side answered from it
  std::string why;     // why one did not
  void Grid(std::string reason) {
    used = false;
    if (why.empty()) why = std::move(reason);
  }
};

std::string DatumOf(const std::string& options) { return options.substr(3); }
std::string DatumOf(const ConversionState& s) { return DatumOf(s.ConversionOptions); }

// The point of the result texts, when they read as numbers.
std::optional<Place> ResultPlace(const ConversionState& s) {
  Place p;
  if (!ostrel::ReadFiniteReal(Trim(s.ResultLatitude), p.latitude) ||
      !ostrel::ReadFiniteReal(Trim(s.ResultLongitude), p.longitude))
    return std::nullopt;
  return p;
}

// The source's point carried to the destination's datum: the result texts
// rewritten as the shifted position, which the destination step reads as it
// reads a typed one. False with the message when there is no shift or the
// point lies outside its grid.
bool ShiftToDestination(ConversionState& s, const WindowValues& v, RunOutcome& outcome) {
  std::optional<Place> p = ResultPlace(s);
  std::string why;
  if (!v.shift) why = "no shift between " + DatumOf(s) + " and " + v.destinationDatum;
  else if (!p || !v.shift->Shift(p->latitude, p->longitude)) why = ostrel::kOutsideShiftGrid;
  if (!why.empty()) {
    outcome.message = kShiftError + why;
    outcome.statusLine = kStatusAborted;
    return false;
  }
  s.ResultLatitude = ostrel::WriteDegrees(p->latitude);
  s.ResultLongitude = ostrel::WriteDegrees(p->longitude);
  return true;
}

DestResult DestinationStep(ConversionState& s, const WindowValues& v, RunOutcome& outcome,
                           SurveyUse& survey, const std::string& options) {
  ostrel::DestinationTexts in;
  if (!DestinationTexts(s, v, in)) return DestResult::Nothing;
  std::string militaryCode;
  ostrel::StepOutputs out = StateOutputs(s, militaryCode);
  const std::string latitude = s.ResultLatitude;
  const std::string longitude = s.ResultLongitude;
  // The military step reads the status the source step left.
  ostrel::GeographicToSystem(PageSystem(v.destPage), options, in, s.ResultLatitude,
                             s.ResultLongitude, out);
  if (s.ResultStatus >= kFailure) return DestResult::Failure;
  if (v.survey && v.destPage == Page::TwpRge) {
    survey.asked = true;
    std::string code, north, east, why;
    bool aType = false;
    if (SurveyedDestinationCode(*v.survey, s.DestTownshipTemplate, latitude, longitude,
                                DatumOf(options), code, north, east, aType, why)) {
      s.ResultCode = code;
      s.ResultNorth = north;
      s.ResultEast = east;
      FillSurveyPage(v.destPage, s, outcome);
      // The tick follows the surveyed township, not the grid's.
      outcome.aTypeTick = aType;
      return DestResult::Success;
    }
    survey.Grid(why);
  }
  switch (v.destPage) {
    case Page::TwpRge:
    case Page::BcNts:
    case Page::Frontier:
      FillSurveyPage(v.destPage, s, outcome);
      break;
    case Page::LatLong:
      FillLatLongPage(s, v, outcome);
      break;
    case Page::Utm:
      SetField(outcome, "EditUtm2", s.ResultZone);
      SetField(outcome, "EditEast2", Trim(s.ResultEast));
      SetField(outcome, "EditNorth2", Trim(s.ResultNorth));
      break;
    case Page::Mercator:
      SetField(outcome, "EditMEast2", Trim(s.ResultEast));
      SetField(outcome, "EditMNorth2", Trim(s.ResultNorth));
      break;
    case Page::Lambert:
      SetField(outcome, "EditLamEast2", Trim(s.ResultEast));
      SetField(outcome, "EditLamNorth2", Trim(s.ResultNorth));
      break;
    case Page::PolyConic:
      SetField(outcome, "EditPolyEast2", Trim(s.ResultEast));
      SetField(outcome, "EditPolyNorth2", Trim(s.ResultNorth));
      break;
    case Page::Military:
      SetField(outcome, "EditMilZn2", s.ResultZone);
      SetField(outcome, "EditMilCode2", militaryCode);
      break;
  }
  return DestResult::Success;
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
  if (page == Page::TwpRge)
    outcome.aTypeTick = ostrel::township::NamesATypeTownship(state.ResultStatus);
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

namespace {

// The status line of a run that answered: what the shift and the surveyed
// layer did, in brackets.
std::string StatusOk(const ConversionState& state, const WindowValues& values,
                     const SurveyUse& survey, bool shifted) {
  std::string parts;
  auto add = [&parts](const std::string& words) { parts += (parts.empty() ? "" : "; ") + words; };
  if (shifted) add("shifted " + DatumOf(state) + " -> " + values.destinationDatum);
  if (survey.asked && survey.used) add("surveyed: " + values.survey->Name());
  else if (survey.asked) add("grid: " + survey.why);
  return parts.empty() ? std::string(kStatusOk) : std::string(kStatusOk) + " (" + parts + ")";
}

// The source step, and the source's point from the surveyed layer where it
// holds the township location.
void SourceSide(ConversionState& state, const WindowValues& values, RunOutcome& outcome,
                SurveyUse& survey) {
  SourceStep(state, values, outcome);
  if (values.survey && values.sourcePage == Page::TwpRge && state.ResultStatus < kFailure &&
      !state.ResultLatitude.empty()) {
    survey.asked = true;
    std::string latitude, longitude, why;
    if (SurveyedSourcePoint(*values.survey, state.SourceTownshipCode, values.EditYoff,
                            values.EditXoff, DatumOf(state), latitude, longitude, why)) {
      state.ResultLatitude = latitude;
      state.ResultLongitude = longitude;
    } else {
      survey.Grid(why);
    }
  }
}

}  // namespace

void RunConversion(ConversionState& state, const WindowValues& values, RunOutcome& outcome) {
  state.ResultLatitude.clear();
  state.ResultLongitude.clear();
  state.ResultStatus = 0;

  SurveyUse survey;
  SourceSide(state, values, outcome, survey);
  if (state.ResultStatus >= kFailure) {
    outcome.message = kSourceError;
    outcome.statusLine = kStatusAborted;
    return;
  }
  if (state.ResultLatitude.empty()) {
    outcome.statusLine = kStatusNoSource;
    return;
  }
  outcome.sourcePlace = ResultPlace(state);
  std::string options = state.ConversionOptions;
  const bool shifted = !values.destinationDatum.empty() && values.destinationDatum != DatumOf(state);
  if (shifted) {
    if (!ShiftToDestination(state, values, outcome)) return;
    options = state.ConversionOptions.substr(0, 3) + values.destinationDatum;
  }
  outcome.destinationPlace = ResultPlace(state);
  switch (DestinationStep(state, values, outcome, survey, options)) {
    case DestResult::Success:
      outcome.statusLine = StatusOk(state, values, survey, shifted);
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
