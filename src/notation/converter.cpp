// Setting up a run of conversions, and one conversion as its pipeline:
// read the value, the source step to latitude and longitude, the datum
// shift, the bounds of the globe, the destination step. The steps live in
// the files of converter_steps.h.
#include "notation/converter.h"

#include <cmath>
#include <exception>

#include "datum/datum_shift.h"
#include "geodesy/conventions.h"
#include "notation/converter_steps.h"
#include "notation/grid_notation.h"

namespace ostrel {

using namespace convert;

namespace {

// Degrees of longitude from a zone's central meridian up to which a point is
// projected in a zone asked for: the zone's own half and a neighbouring zone.
constexpr double kFarthestFromZoneCentre = 9.0;

// ---------------------------------------------------------------------------
// Setting up a run
// ---------------------------------------------------------------------------

// The datums of the source and of the destination ("NAD27" or "NAD83"); a
// surveyed layer, on NAD83, wants its dls side there too.
bool ReadDatums(const ConvertOptions& options, std::string& fromDatum, std::string& toDatum,
                std::string& error) {
  auto readDatum = [&error](const std::string& given, std::string& datum) {
    datum = UpperCase(given);
    if (datum == "NAD27" || datum == "NAD83") return true;
    error = "datum '" + given + "' is neither NAD27 nor NAD83";
    return false;
  };
  std::string datum;
  if (!readDatum(options.datum, datum) ||
      !readDatum(options.fromDatum.empty() ? datum : options.fromDatum, fromDatum) ||
      !readDatum(options.toDatum.empty() ? datum : options.toDatum, toDatum))
    return false;
  if (options.survey &&
      (((options.from == System::Township || options.detect) && fromDatum != "NAD83") ||
       (options.to == System::Township && toDatum != "NAD83"))) {
    error = "a surveyed layer is on NAD83: its dls side must be on NAD83 too";
    return false;
  }
  return true;
}

// The destination's area letter in its code and the code the destination
// routine reads (a survey grid's template), from the area asked.
bool DestinationTemplate(System to, char asked, const std::string& point, char& area,
                         std::string& templateCode, std::string& error) {
  const char given = static_cast<char>(asked >= 'a' && asked <= 'z' ? asked - 'a' + 'A' : asked);
  switch (to) {
    case System::Township:
      area = given ? given : 'L';
      if (area != 'L' && area != 'Q' && area != 'S' && area != 'R') {
        error = "area for dls is lsd, quarter, section or section-road";
        return false;
      }
      // A quarter is found through its LSD; its own point comes after.
      templateCode = "1" + std::string(11, ' ') +
                     (area == 'Q' ? std::string(kNearestCorner) : point) + "0" +
                     (area == 'Q' ? 'L' : area);
      return true;
    case System::BcNts:
      area = given ? given : 'Q';
      if (area != 'Q' && area != 'U') {
        error = "area for nts is quarter or unit";
        return false;
      }
      templateCode = "2" + std::string(11, ' ') + point + "0" + area;
      return true;
    case System::Frontier:
      area = given ? given : 'U';
      if (area != 'U' && area != 'S') {
        error = "area for frontier is unit or section";
        return false;
      }
      templateCode = "3" + std::string(12, ' ') + point + area;
      return true;
    default:
      return true;
  }
}

// A well identifier needs an LSD or a quarter unit; the military grid
// takes 0 to 5 digits.
bool CheckNotationAndPrecision(const ConvertOptions& options, char area, std::string& error) {
  if (!options.notation.empty() &&
      !((options.to == System::Township && area == 'L') ||
        (options.to == System::BcNts && area == 'Q'))) {
    error = "notation " + options.notation +
            " is a well identifier: it needs --to dls with the lsd area or --to nts with the "
            "quarter area";
    return false;
  }
  if (options.precision < 0 || options.precision > 5) {
    error = "precision " + std::to_string(options.precision) + " is not 0 to 5";
    return false;
  }
  return true;
}

// What one side of the run reads besides the value itself.
bool SideTexts(System system, const ConvertOptions& options, const std::string& zoneText,
               std::string& zone, std::string& parameters, std::string& error) {
  switch (system) {
    case System::Utm:
    case System::Military:
      zone = zoneText;
      return true;
    case System::TransverseMercator:
      return TransverseMercatorTexts(options.projection, zone, parameters, error);
    case System::Lambert:
      return LambertText(options.projection, parameters, error);
    case System::Polyconic:
      return PolyconicText(options.projection, parameters, error);
    default:
      return true;
  }
}

// ---------------------------------------------------------------------------
// Steps of one conversion
// ---------------------------------------------------------------------------

// The caller's result, emptied; its lists keep their room.
void ClearResult(ConvertResult& result) {
  result.values.clear();
  result.note.clear();
  result.error.clear();
  result.hasPoint = false;
  result.latitude = 0.0;
  result.longitude = 0.0;
  result.cell.clear();
  result.method.clear();
}

// Offsets or projected coordinates far enough out leave the globe; a
// longitude past the antimeridian comes back into -180 to 180.
bool WithinGlobe(Conversion& c, std::string& error) {
  if (!(std::fabs(c.at.latitude) <= 90)) {
    error = "no such place: the value gives latitude " + WriteShortest(c.at.latitude, 6) +
            ", beyond the pole";
    return false;
  }
  if (!(std::fabs(c.at.longitude) <= 180)) {
    c.at.longitude = std::remainder(c.at.longitude, 360.0);
    c.asRead = false;
    if (!(std::fabs(c.at.longitude) <= 180)) {
      error = "no such place: the value gives no longitude";
      return false;
    }
    if (!c.latitude.empty()) c.longitude = WriteDegrees(c.at.longitude);
  }
  return true;
}

}  // namespace

bool Converter::Make(const ConvertOptions& options, Converter& converter, std::string& error) {
  Converter c;
  c.options_ = options;
  std::string fromDatum, toDatum;
  if (!ReadDatums(options, fromDatum, toDatum, error)) return false;
  c.sourceOptionText_ = "NED" + fromDatum;
  c.optionText_ = "NED" + toDatum;
  if (fromDatum != toDatum) {
    auto shift = std::make_shared<DatumShift>();
    if (!DatumShift::Make(fromDatum == "NAD27" ? ShiftDirection::Nad27ToNad83
                                               : ShiftDirection::Nad83ToNad27,
                          *shift, error))
      return false;
    c.shift_ = std::move(shift);
  }
  if (!options.mgrsLettering.empty() && options.mgrsLettering != "standard" &&
      options.mgrsLettering != "old") {
    error = "unknown MGRS lettering '" + options.mgrsLettering + "' (standard, old)";
    return false;
  }
  c.standardRowsFrom_ = options.mgrsLettering.empty() ? fromDatum == "NAD83"
                                                      : options.mgrsLettering == "standard";
  c.standardRowsTo_ = options.mgrsLettering.empty() ? toDatum == "NAD83"
                                                    : options.mgrsLettering == "standard";
  c.options_.point = UpperCase(options.point);
  int row = 0, column = 0;
  if (c.options_.point != kNearestCorner && !PointRowColumn(c.options_.point, row, column)) {
    error = "reference point '" + options.point +
            "' is not one of NW NC NE WC CC EC SW SC SE (or 'nearest')";
    return false;
  }
  if (!DestinationTemplate(options.to, options.area, c.options_.point, c.area_,
                           c.destinationTemplate_, error) ||
      !CheckNotationAndPrecision(options, c.area_, error))
    return false;
  std::string zoneText;
  if (!options.zone.empty()) {
    int zone = 0;
    char band = 0;
    if (!ReadUtmZone(options.zone, zone, band, error)) return false;
    zoneText = UtmZoneText(zone, band);
  }
  if (!SideTexts(options.from, options, zoneText, c.sourceZone_, c.sourceParameters_, error) ||
      !SideTexts(options.to, options, zoneText, c.destinationZone_, c.destinationParameters_,
                 error))
    return false;
  // The UTM source reads its zone from the value.
  if (options.from == System::Utm) c.sourceZone_.clear();
  converter = std::move(c);
  return true;
}

std::vector<std::string> Converter::ResultNames() const {
  std::vector<std::string> names;
  switch (options_.to) {
    case System::Township:
    case System::BcNts:
    case System::Frontier:
      names = {SystemName(options_.to), "ref_point", "north_m", "east_m"};
      break;
    case System::LatLon: names = {"latitude", "longitude"}; break;
    case System::Utm: names = {"utm_zone", "easting", "northing"}; break;
    case System::TransverseMercator:
    case System::Lambert:
    case System::Polyconic: names = {"easting", "northing"}; break;
    case System::Military: names = {"mgrs"}; break;
  }
  if (options_.survey) names.push_back("method");
  names.push_back("note");
  return names;
}

std::size_t Converter::InputFieldCount() const {
  if (options_.detect) return 1;
  switch (options_.from) {
    case System::LatLon:
    case System::TransverseMercator:
    case System::Lambert:
    case System::Polyconic: return 2;
    case System::Utm: return 3;
    default: return 1;
  }
}

ConvertResult Converter::Convert(std::string_view text) const {
  return Convert(std::vector<std::string_view>{text});
}

ConvertResult Converter::Convert(const std::vector<std::string_view>& fields) const {
  ConvertResult result;
  Convert(fields, result);
  return result;
}

// ---------------------------------------------------------------------------
// One conversion
// ---------------------------------------------------------------------------

void Converter::Convert(const std::vector<std::string_view>& fields,
                        ConvertResult& result) const try {
  ClearResult(result);
  Conversion c;
  if (fields.empty()) {
    result.error = "empty input";
    return;
  }
  if (!ReadValue(fields, c, result) || !SourceStep(c, result) || !ShiftDatum(c, result)) return;
  KeepSourcePlace(c, result);
  if (!WithinGlobe(c, result.error) || !ZoneNearPoint(c, result) || !DestinationStep(c, result))
    return;
  FinishValues(c, result);
} catch (const std::exception& e) {
  result = ConvertResult();
  result.error = e.what();
}

// From the source's datum to the destination's: the shifted position is
// what the destination reads, or no answer at all.
bool Converter::ShiftDatum(Conversion& c, ConvertResult& result) const {
  if (!shift_) return true;
  c.asRead = false;
  if (!shift_->Shift(c.at.latitude, c.at.longitude)) {
    result.error = kOutsideShiftGrid;
    return false;
  }
  // The destination reads the shifted position as written, so the answer
  // is the one the same position typed on the destination's datum gets.
  c.latitude = WriteDegrees(c.at.latitude);
  c.longitude = WriteDegrees(c.at.longitude);
  if (!ReadFiniteReal(Trim(c.latitude), c.at.latitude) ||
      !ReadFiniteReal(Trim(c.longitude), c.at.longitude)) {
    result.error = kOutsideShiftGrid;
    return false;
  }
  AddNote(c.note, shift_->note());
  return true;
}

// The place on the destination's datum, and the source cell's outline.
// Every destination but the township search reads the place's texts.
void Converter::KeepSourcePlace(Conversion& c, ConvertResult& result) const {
  result.hasPoint = true;
  result.latitude = c.at.latitude;
  result.longitude = c.at.longitude;
  if (options_.outline)
    SourceOutline(c.reading, c.from, options_.area, c.surveyedCell, result.cell);
  c.destinationCell = options_.outline && !IsSurveyGrid(c.from);
  if (options_.to != System::Township) WriteDegreeTexts(c);
}

// A zone asked for must be the point's own or near it: the projection is
// carried at most to the far edge of a neighbouring zone.
bool Converter::ZoneNearPoint(const Conversion& c, ConvertResult& result) const {
  if ((options_.to != System::Utm && options_.to != System::Military) ||
      destinationZone_.empty())
    return true;
  int zone = 0;
  ReadSmallNumber(CutView(destinationZone_, 1, 2), zone);
  const double centre = zone * 6.0 - 183.0;
  const double away = std::fabs(c.at.longitude - centre);
  if (away <= kFarthestFromZoneCentre) return true;
  StepTexts own;
  StepOutputs ownOut = own.Outputs();
  DestinationTexts ownIn;
  GeographicToSystem(System::Utm, optionText_, ownIn, c.latitude, c.longitude, ownOut);
  result.error = "zone " + std::to_string(zone) + " is too far from the point: its central " +
                 "meridian " + WriteShortest(centre, 0) + " is " + WriteShortest(away, 2) +
                 " degrees away (at most " + WriteShortest(kFarthestFromZoneCentre, 0) + ")";
  if (own.status < kFailure) result.error += "; the point's own zone is " + Trim(own.zone);
  return false;
}

// The method column (surveyed when every dls side answered from the layer)
// and the note, after the destination's values.
void Converter::FinishValues(Conversion& c, ConvertResult& result) const {
  const ConvertOptions& o = options_;
  if (o.survey) {
    if (o.to == System::Township && !c.destinationSurveyed) {
      if (result.method != kMethodGrid)
        AddNote(c.note, area_ == 'R' ? "road allowances are not surveyed cells: the grid's position"
                                     : "no surveyed cell in " + o.survey->Name() +
                                           ": the grid's position");
      result.method = kMethodGrid;
    } else if (o.to == System::Township && result.method.empty()) {
      result.method = kMethodSurvey;
    }
    if (result.method.empty()) result.method = kMethodGrid;
    result.values.push_back(result.method);
  }
  result.note = c.note;
  result.values.push_back(std::move(c.note));
}

}  // namespace ostrel
