// The township destination of the conversion: the search for the cell that
// holds the point, its retries (from the nearest corner, or nudged off a
// strip between cells), and the cell written as its location with offsets
// that read back onto the point.
#include <cmath>
#include <span>
#include <string>

#include "grids/geographic_to_township.h"
#include "grids/township_status.h"
#include "notation/converter_steps.h"
#include "notation/grid_notation.h"
#include "notation/status_words.h"

namespace ostrel {

using namespace convert;

namespace {

// The township location of a result code ("1W5034051206CC0L") at its
// section, with the code's LSD apart. False with the error for a meridian
// no survey uses.
bool TownshipOfCode(const std::string& code, TownshipLocation& l, int& lsd, std::string& error) {
  l.meridianSide = code[1];
  l.meridian = township::MeridianNumber(code[2]);
  // The grid runs on past the surveyed meridians; a description there
  // would name a meridian no survey uses, and read back as nothing.
  if (!IsSurveyedMeridian(l.meridianSide, l.meridian)) {
    error = std::string("outside the surveyed township grid: the point lies ") +
            (l.meridianSide == 'E' ? "east" : "west") + " of meridian " + l.meridianSide +
            std::to_string(l.meridian) + ", which no township description names (W1 to W7, E1)";
    return false;
  }
  ReadSmallNumber(CutView(code, 4, 3), l.township);
  ReadSmallNumber(CutView(code, 7, 2), l.range);
  ReadSmallNumber(CutView(code, 9, 2), l.section);
  ReadSmallNumber(CutView(code, 11, 2), lsd);
  return true;
}

// The search measures offsets on the scales of the reference point; the
// way back lays the cell out again on those of the offset point (in the
// first system even the section width follows it). Offsets corrected until
// they read back onto the point.
void ReadBackOffsets(const std::string& options, const TownshipLocation& l, char area,
                     const GeoPoint& at, CellSearch& search, GridAnswer& a) {
  double dn = 0, de = 0;
  if (search.metres) {
    // As the written offsets read (a negative zero written as zero).
    dn = RoundedAsWritten(search.north, 3) + 0.0;
    de = RoundedAsWritten(search.east, 3) + 0.0;
    if (!std::isfinite(dn) || !std::isfinite(de)) {
      a.north = TrimmedNumber(WriteDistance(search.north));
      a.east = TrimmedNumber(WriteDistance(search.east));
      search.metres = false;
    }
  }
  if (search.metres || (ReadFiniteReal(a.north, dn) && ReadFiniteReal(a.east, de))) {
    ReadableTownshipOffsets(options, l, l.lsd, a.point, area, at, dn, de);
    a.north = WriteMetres(dn);
    a.east = WriteMetres(de);
  }
}

// The offsets of a point found in a cell nudged from it, from that cell's
// reference point.
bool NudgedOffsets(const std::string& options, const TownshipLocation& l, char area,
                   const GeoPoint& at, double nudgedBy, GridAnswer& a, std::string& note,
                   std::string& error) {
  GeoPoint reference;
  int status = 0;
  std::string cellNote;
  if (!TownshipPoint(options, l, l.lsd, a.point, area, reference, status, cellNote)) {
    error = FailureWords(System::Township, false, status);
    return false;
  }
  double dn = 0, de = 0;
  TownshipOffsets(at, reference, dn, de);
  ReadableTownshipOffsets(options, l, l.lsd, a.point, area, at, dn, de);
  a.north = WriteMetres(dn);
  a.east = WriteMetres(de);
  AddNote(note, nudgedBy > 1 ? "the point lies between cells beside a meridian: the "
                               "nearest cell, offsets from its " + a.point + " point"
                             : "the cell found 1 m from the point, where the search finds "
                               "none; offsets from its " + a.point + " point");
  return true;
}

// The point of a quarter section (l.quarter) at row and column, as a
// corner of one of its LSDs.
bool QuarterReference(const std::string& options, const TownshipLocation& l, int row, int column,
                      int& cornerLsd, std::string& cornerPoint, GeoPoint& reference,
                      std::string& error) {
  QuarterPoint(l.quarter, row, column, cornerLsd, cornerPoint);
  int status = 0;
  std::string quarterNote;
  if (!TownshipPoint(options, l, cornerLsd, cornerPoint, 'L', reference, status, quarterNote)) {
    error = FailureWords(System::Township, false, status);
    return false;
  }
  return true;
}

// A quarter section found through its LSD: offsets from the quarter's own
// point (the one asked, or the corner nearest the point).
bool QuarterOffsets(const std::string& options, const std::string& asked, const GeoPoint& at,
                    const TownshipLocation& l, GridAnswer& a, std::string& error) {
  int row = 2, column = 2;
  if (asked != kNearestCorner) PointRowColumn(asked, row, column);
  int cornerLsd = 0;
  std::string cornerPoint;
  GeoPoint reference;
  if (!QuarterReference(options, l, row, column, cornerLsd, cornerPoint, reference, error))
    return false;
  if (asked == kNearestCorner) {
    double dn = 0, de = 0;
    TownshipOffsets(at, reference, dn, de);
    row = dn >= 0 ? 3 : 1;
    column = de >= 0 ? 1 : 3;
    if (!QuarterReference(options, l, row, column, cornerLsd, cornerPoint, reference, error))
      return false;
  }
  a.point = township::ReferencePointCode(row, column);
  double dn = 0, de = 0;
  TownshipOffsets(at, reference, dn, de);
  ReadableTownshipOffsets(options, l, cornerLsd, cornerPoint, 'L', at, dn, de);
  a.north = WriteMetres(dn);
  a.east = WriteMetres(de);
  return true;
}

}  // namespace

// The township search gives its offsets as numbers: the texts it would
// write are needed only where they are printed as they stand.
void Converter::SearchTownship(const Conversion& c, StepTexts& t, CellSearch& search) const {
  township::SearchTrace trace;
  if (c.latitude.empty())
    township::GeographicToTownshipMetres(
        optionText_, destinationTemplate_,
        c.asRead ? c.at.latitude : RoundedAsWritten(c.at.latitude, 6),
        c.asRead ? c.at.longitude : RoundedAsWritten(c.at.longitude, 6), t.code, search.north,
        search.east, t.status, trace);
  else
    township::GeographicToTownshipMetres(optionText_, destinationTemplate_, c.latitude,
                                         c.longitude, t.code, search.north, search.east,
                                         t.status, trace);
  search.metres = t.status < kFailure;
}

// The point's own cell, measured from the nearest corner that exists.
void Converter::RetryFromNearestCorner(Conversion& c, DestinationTexts& in, StepTexts& t) const {
  WriteDegreeTexts(c);
  StepTexts nearest;
  StepOutputs nearestOut = nearest.Outputs();
  in.templateCode = destinationTemplate_;
  in.templateCode.replace(12, 2, kNearestCorner);
  GeographicToSystem(System::Township, optionText_, in, c.latitude, c.longitude, nearestOut);
  if (nearest.status < kFailure) {
    t = nearest;
    AddNote(c.note, "reference point " + options_.point +
                        " lies beyond the cut: offsets from the nearest corner " +
                        Cut(t.code, 13, 2));
  }
}

// A point the search places in no cell: in the strip a meridian leaves
// between cells (its road allowance), the cell found up to 160 m away;
// elsewhere the cell found 1 m away, for the rare point inside a cell where
// the search itself fails. A point off the grid stays a failure.
void Converter::NudgeToNearestCell(const Conversion& c, DestinationTexts& in, StepTexts& t,
                                   CellSearch& search) const {
  const bool meridianStrip = township::CutByMeridian(t.status);
  in.templateCode = destinationTemplate_;
  if (meridianStrip) in.templateCode.replace(12, 2, kNearestCorner);
  static constexpr double kStripSteps[] = {5, 10, 20, 40, 80, 160};
  static constexpr double kNearSteps[] = {1};
  static constexpr double kDirections[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
  const GeoPoint& at = c.at;
  for (double metres : meridianStrip ? std::span<const double>(kStripSteps)
                                     : std::span<const double>(kNearSteps)) {
    for (const auto& d : kDirections) {
      const double feet = metres * township::kFeetPerMetre;
      const double lat = at.latitude + d[0] * feet / township::FLat(at.latitude);
      const double lon = at.longitude + d[1] * feet / township::FLon(at.latitude);
      StepTexts near;
      StepOutputs nearOut = near.Outputs();
      GeographicToSystem(System::Township, optionText_, in, WriteDegrees(lat), WriteDegrees(lon),
                         nearOut);
      // Off the strip, only a cell that holds the nudged point counts.
      if (near.status < kFailure && (meridianStrip || township::InsideArea(near.status))) {
        t = near;
        search.nudgedBy = metres;
        return;
      }
    }
  }
}

// The cell found, as its location (the source's well parts riding along)
// with its reference point and the offsets of the point from it.
bool Converter::TownshipValues(Conversion& c, const StepTexts& t, CellSearch& search,
                               GridAnswer& a, ConvertResult& result) const {
  const ConvertOptions& o = options_;
  const std::string& code = t.code;
  AddNote(c.note, TownshipNotes(t.status));
  TownshipLocation l;
  int lsd = 0;
  if (!TownshipOfCode(code, l, lsd, result.error)) return false;
  if (c.reading.isTownship) {
    l.wellPrefix = c.reading.township.wellPrefix;
    l.wellEvent = c.reading.township.wellEvent;
  }
  if (area_ == 'L') l.lsd = lsd;
  l.aType = township::NamesATypeTownship(t.status);
  if (search.nudgedBy == 0 && area_ != 'Q')
    ReadBackOffsets(optionText_, l, code[15], c.at, search, a);
  if (search.nudgedBy > 0 && area_ != 'Q' &&
      !NudgedOffsets(optionText_, l, code[15], c.at, search.nudgedBy, a, c.note, result.error))
    return false;
  if (area_ == 'Q') {
    l.quarter = QuarterOfLsd(lsd);
    if (!QuarterOffsets(optionText_, o.point, c.at, l, a, result.error)) return false;
  }
  if (o.survey && area_ != 'R' &&
      SurveyedCentreOffsets(*o.survey, optionText_, l, a.point, c.at, a.north, a.east, c.note))
    c.destinationSurveyed = true;
  a.location = o.notation.empty() ? WriteTownship(l) : WriteTownshipWell(l, o.notation == "uwi16");
  if (c.destinationCell) result.cell = TownshipOutline(l, code[15]);
  return true;
}

}  // namespace ostrel
