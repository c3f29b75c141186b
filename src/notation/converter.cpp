#include "notation/converter.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <span>

#include "datum/datum_shift.h"
#include "geodesy/conventions.h"
#include "geodesy/utm.h"
#include "grids/geographic_to_township.h"
#include "grids/township_model.h"
#include "grids/township_to_geographic.h"
#include "notation/angle_notation.h"
#include "notation/conversion_steps.h"
#include "notation/frontier_notation.h"
#include "notation/grid_notation.h"
#include "notation/nts_notation.h"
#include "notation/status_words.h"
#include "notation/surveyed_cells.h"
#include "notation/text_parts.h"
#include "notation/text_tokens.h"
#include "notation/township_notation.h"

namespace ostrel {

namespace {

constexpr const char* kNearestCorner = "  ";

// How far in metres a projected answer, converted back by its inverse, may
// land from the point: what writing it to the millimetre and the point to
// a millionth of a degree leave.
constexpr double kProjectionReadBack = 0.15;

// Degrees of longitude from a zone's central meridian up to which a point is
// projected in a zone asked for: the zone's own half and a neighbouring zone.
constexpr double kFarthestFromZoneCentre = 9.0;

void AddNote(std::string& note, const std::string& words) {
  if (words.empty()) return;
  if (!note.empty()) note += "; ";
  note += words;
}

// ---------------------------------------------------------------------------
// Cell outlines, from a location or from a location code
// ---------------------------------------------------------------------------

// area: 'R' a section with its road allowances; any other letter the
// location's own cell (LSD, quarter, section or township).
GeoRing TownshipOutline(const TownshipLocation& l, char area) {
  TownshipArea cellArea = TownshipArea::kSection;
  std::string quarter = l.quarter;
  if (l.section == 0) cellArea = TownshipArea::kTownship;
  else if (l.lsd > 0) cellArea = TownshipArea::kLsd;
  else if (!l.quarter.empty()) cellArea = TownshipArea::kQuarter;
  else if (l.half != 0) {
    cellArea = TownshipArea::kHalf;
    quarter = std::string(1, l.half);
  } else if (area == 'R' || area == 'r') cellArea = TownshipArea::kSectionWithRoad;
  TownshipCell cell;
  if (!TownshipCellOutline(MeridianLabelOf(l), l.township, l.range, cellArea, l.section, l.lsd,
                           quarter, cell))
    return {};
  return std::move(cell.ring);
}

// The outline of a block or a whole map sheet read as a BC/NTS location.
GeoRing NtsOutlineOfExtent(const NtsLocation& l) {
  NtsCell cell;
  cell.primary = l.primary;
  cell.lettered = l.lettered;
  cell.sixteenth = l.sixteenth;
  cell.block = l.block;
  NtsArea area = NtsArea::kBlock;
  if (l.extent == 2) area = NtsArea::kSheet50k;
  else if (l.extent == 3) area = NtsArea::kSheet250k;
  if (!NtsCellOutline(cell, area)) return {};
  return std::move(cell.ring);
}

// "2PPPLSSBUUUQ..": primary, lettered, sixteenth, block, unit, quarter.
GeoRing NtsOutlineOfCode(const std::string& code, bool quarter) {
  if (code.size() != 16) return {};
  NtsCell cell;
  int sixteenth = 0, unit = 0;
  if (!ReadSmallNumber(CutView(code, 2, 3), cell.primary) ||
      !ReadSmallNumber(CutView(code, 6, 2), sixteenth) ||
      !ReadSmallNumber(CutView(code, 9, 3), unit))
    return {};
  cell.lettered = code[4];
  cell.sixteenth = sixteenth;
  cell.block = code[7];
  cell.unit = unit;
  cell.quarter = code[11];
  if (!NtsCellOutline(cell, quarter ? NtsArea::kQuarterUnit : NtsArea::kUnit)) return {};
  return std::move(cell.ring);
}

// "3DDMMDDDMMSSU..": the grid area's north-east corner, section and unit.
GeoRing FrontierOutlineOfCode(const std::string& code, bool unit) {
  if (code.size() != 16) return {};
  FrontierCell cell;
  if (!ReadSmallNumber(CutView(code, 2, 2), cell.latitude) ||
      !ReadSmallNumber(CutView(code, 4, 2), cell.latitudeMinutes) ||
      !ReadSmallNumber(CutView(code, 6, 3), cell.longitude) ||
      !ReadSmallNumber(CutView(code, 9, 2), cell.longitudeMinutes) ||
      !ReadSmallNumber(CutView(code, 11, 2), cell.section))
    return {};
  if (cell.section == 0) cell.section = 100;
  cell.unit = unit ? code[12] : 0;
  if (!FrontierCellOutline(cell)) return {};
  return std::move(cell.ring);
}

// Every text a step may write, owned by one conversion.
struct StepTexts {
  std::string code, zone, latitude, longitude, north, east, reference;
  int status = 0;
  StepOutputs Outputs() { return StepOutputs{code, zone, latitude, longitude, north, east, reference, status}; }
};

// ---------------------------------------------------------------------------
// Township cells: codes, quarters, and the cells cut by a line
// ---------------------------------------------------------------------------

// A point of a quarter section (row 1 south to 3 north, column 1 east to 3
// west) as a corner of one of its four LSDs.
void QuarterPoint(const std::string& quarter, int row, int column, int& lsd, std::string& point) {
  const int baseRow = quarter[0] == 'N' ? 3 : 1;
  const int baseColumn = quarter[1] == 'E' ? 1 : 3;
  lsd = township::LsdNumber(baseRow + (row == 3 ? 1 : 0), baseColumn + (column == 3 ? 1 : 0));
  point = std::string(1, row == 1 ? 'S' : 'N') + (column == 1 ? 'E' : 'W');
}

std::string QuarterOfLsd(int lsd) {
  return std::string(1, township::LsdRow(lsd) >= 3 ? 'N' : 'S') +
         (township::LsdColumn(lsd) <= 2 ? 'E' : 'W');
}

bool PointRowColumn(const std::string& point, int& row, int& column) {
  township::ReferencePoint p;
  if (!township::FindReferencePoint(point, p)) return false;
  row = p.row;
  column = p.column;
  return true;
}

struct GeoPoint {
  double latitude = 0;   // degrees north
  double longitude = 0;  // degrees east
};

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

bool ReadGeoTexts(const StepTexts& t, GeoPoint& p) {
  return ReadFiniteReal(t.latitude, p.latitude) && ReadFiniteReal(t.longitude, p.longitude);
}

// The four corners of the part of a cell that exists, from its outline:
// the vertices furthest south-east, south-west, north-east and north-west
// (with a degree of longitude counted at its length on the ground).
bool OutlineCorners(const GeoRing& ring, GeoPoint corner[4]) {
  if (ring.size() < 3) return false;
  std::array<GeoVertex, 4> c;  // SW SE NE NW
  RingCorners(ring, c);
  static constexpr int kOrder[4] = {1, 0, 2, 3};
  for (int i = 0; i < 4; ++i) corner[i] = {c[kOrder[i]].latitude, c[kOrder[i]].longitude};
  return true;
}

// A township cell's reference point to latitude and longitude. When the
// routine finds no point because the reference point lies beyond a line
// that cuts the cell, the point is placed on the part of the cell that
// exists, between the corners of its outline.
// The offsets in metres (north, east) move the point, on the grid's figure.
bool TownshipPoint(const std::string& options, const TownshipLocation& l, int lsd,
                   const std::string& point, char area, GeoPoint& at, int& status,
                   std::string& note, double north = 0, double east = 0,
                   std::string* latitude = nullptr, std::string* longitude = nullptr) {
  SourceTexts in;
  in.code = TownshipCode(l, lsd, point, area);
  if (north != 0 || east != 0) {
    in.north = WriteDistance(north);
    in.east = WriteDistance(east);
  }
  StepTexts t;
  StepOutputs out = t.Outputs();
  SystemToGeographic(System::Township, options, in, out);
  if (t.status < kFailure && ReadGeoTexts(t, at)) {
    status = t.status;
    AddNote(note, TownshipNotes(t.status));
    if (latitude) *latitude = std::move(t.latitude);
    if (longitude) *longitude = std::move(t.longitude);
    return true;
  }
  status = t.status;
  int row = 2, column = 2;
  if (!PointRowColumn(point, row, column)) return false;
  // The status of the part that exists: that of its first corner the
  // routine finds (a corner of an area cut off altogether, 7000, is none).
  int cornerStatus = -1;
  for (const char* c : {"SE", "SW", "NE", "NW"}) {
    StepTexts s;
    StepOutputs sout = s.Outputs();
    in.code = TownshipCode(l, lsd, c, area);
    SystemToGeographic(System::Township, options, in, sout);
    if (s.status < kFailure && s.status / 1000 != 7) {
      cornerStatus = s.status;
      break;
    }
  }
  TownshipCell cell;
  GeoPoint corner[4];
  if (cornerStatus < 0 ||
      !TownshipCellOutline(MeridianLabelOf(l), l.township, l.range, l.section,
                           area == 'L' ? lsd : 0, "", false, cell, '0',
                           CorrectionLine::kOwn) ||
      !OutlineCorners(cell.ring, corner))
    return false;
  const double fy = (row - 1) / 2.0;     // 0 south, 1 north
  const double fx = (column - 1) / 2.0;  // 0 east, 1 west
  auto blend = [&](double GeoPoint::*m) {
    return (1 - fy) * ((1 - fx) * corner[0].*m + fx * corner[1].*m) +
           fy * ((1 - fx) * corner[2].*m + fx * corner[3].*m);
  };
  at.latitude = blend(&GeoPoint::latitude);
  at.longitude = blend(&GeoPoint::longitude);
  at.longitude += east * township::kFeetPerMetre / township::FLon(at.latitude);
  at.latitude += north * township::kFeetPerMetre / township::FLat(at.latitude);
  status = cornerStatus;
  AddNote(note, "cell cut by a line: " + point + " of the part that exists, from its corners");
  AddNote(note, TownshipNotes(cornerStatus));
  return true;
}

// Offsets in metres of a point from a reference on the township grid's figure.
void TownshipOffsets(const GeoPoint& point, const GeoPoint& reference, double& north,
                     double& east) {
  const township::Scales scales = township::ScalesAt(reference.latitude);  // one sine
  north = (point.latitude - reference.latitude) * scales.fLat / township::kFeetPerMetre;
  east = (point.longitude - reference.longitude) * scales.fLon / township::kFeetPerMetre;
}

// Offsets in metres of a point from a township cell's reference point, as
// the reading side takes them: the routine moves a point by its offsets on
// the figure of the place it lands (its width ratio, its own scales), so an
// estimate (north, east) is corrected until reading the offsets back lands
// on the point. The cell is laid out once for all the passes; each pass
// moves its point by the offsets as written (to the millimetre) and reads
// it back as written (to the millionth of a degree), which is what the
// texts would give. A pass whose point the routine does not find (a cell
// cut by a line) takes the texts and the outline's corners.
void ReadableTownshipOffsets(const std::string& options, const TownshipLocation& l, int lsd,
                             const std::string& point, char area, const GeoPoint& at,
                             double& north, double& east) {
  thread_local TownshipPointLayout layout;
  thread_local std::string code;
  code.clear();
  AppendTownshipCode(code, l, lsd, point, area);
  const int prepared = layout.Prepare(options, code);
  const bool numeric = prepared < kFailure && !layout.PackedDms();
  double lastNorth = 0, lastEast = 0;  // the offsets as written in the last pass
  GeoPoint back;
  bool haveBack = false;
  for (int pass = 0; pass < 4; ++pass) {
    double writtenNorth = 0, writtenEast = 0;
    if (north != 0 || east != 0) {
      writtenNorth = RoundedAsWritten(north, 3);
      writtenEast = RoundedAsWritten(east, 3);
    }
    // The same offsets as written land on the same point.
    const bool same = haveBack && writtenNorth == lastNorth && writtenEast == lastEast &&
                      std::signbit(writtenNorth) == std::signbit(lastNorth) &&
                      std::signbit(writtenEast) == std::signbit(lastEast);
    if (!same) {
      double latitude = 0, longitude = 0;
      if (numeric && layout.Locate(writtenNorth, writtenEast, latitude, longitude) < kFailure) {
        back.latitude = RoundedAsWritten(latitude, 6);
        back.longitude = RoundedAsWritten(longitude, 6);
        if (!std::isfinite(back.latitude) || !std::isfinite(back.longitude)) return;
      } else {
        int status = 0;
        std::string scratch;
        if (!TownshipPoint(options, l, lsd, point, area, back, status, scratch, north, east))
          return;
      }
      lastNorth = writtenNorth;
      lastEast = writtenEast;
      haveBack = true;
    }
    double dn = 0, de = 0;
    TownshipOffsets(at, back, dn, de);
    if (std::abs(dn) < 2e-4 && std::abs(de) < 2e-4) return;
    north += dn;
    east += de;
  }
}

// A routine's fixed-point text without its blanks, a negative zero written
// as zero.
std::string TrimmedNumber(const std::string& routineText) {
  std::string text = Trim(routineText);
  if (!text.empty() && text[0] == '-' &&
      text.find_first_not_of("0.", 1) == std::string::npos)
    text.erase(0, 1);
  return text;
}

// ---------------------------------------------------------------------------
// Surveyed cells
// ---------------------------------------------------------------------------

// A township cell at its own area: an LSD, a quarter section, a section, or
// the township (section 0). Well parts and halves are not part of a cell.
TownshipLocation CellOf(const TownshipLocation& l) {
  TownshipLocation cell;
  cell.lsd = l.lsd;
  cell.quarter = l.lsd ? "" : l.quarter;
  cell.section = l.section;
  cell.township = l.township;
  cell.range = l.range;
  cell.meridianSide = l.meridianSide;
  cell.meridian = l.meridian;
  cell.aType = l.aType;
  return cell;
}

SurveyedArea AreaOf(const TownshipLocation& cell) {
  if (cell.section == 0) return SurveyedArea::kTownship;
  if (cell.lsd > 0) return SurveyedArea::kLsd;
  if (!cell.quarter.empty()) return SurveyedArea::kQuarter;
  return SurveyedArea::kSection;
}

// The cell one area up: an LSD's quarter, a quarter's section, a section's
// township. False for a township.
bool ParentCell(TownshipLocation& cell) {
  if (cell.lsd > 0) {
    cell.quarter = QuarterOfLsd(cell.lsd);
    cell.lsd = 0;
  } else if (!cell.quarter.empty()) {
    cell.quarter.clear();
  } else if (cell.section > 0) {
    cell.section = 0;
  } else {
    return false;
  }
  return true;
}

// A surveyed cell's label as a location (the reader takes the canonical
// form every layer's cells carry first, and quickly).
bool ReadCellLabel(std::string_view label, TownshipLocation& cell) {
  std::string error;
  return ReadTownship(label, cell, error);
}

// A reference point's fractions of its cell: u east (0 the west side), v north.
void PointFractions(int row, int column, double& u, double& v) {
  u = (3 - column) / 2.0;
  v = (row - 1) / 2.0;
}

// The grid's outline of a cell, and its four corners.
bool GridCorners(const TownshipLocation& cell, std::array<GeoVertex, 4>& corner, GeoRing* ring) {
  TownshipCell outline;
  if (!TownshipCellOutline(MeridianLabelOf(cell), cell.township, cell.range, cell.section,
                           cell.lsd, cell.quarter, false, outline, cell.aType ? '3' : '0') ||
      outline.ring.size() < 3)
    return false;
  RingCorners(outline.ring, corner);
  if (ring) *ring = std::move(outline.ring);
  return true;
}

// A reference point of a cell on the grid, without offsets.
bool GridCellPoint(const std::string& options, const TownshipLocation& cell,
                   const std::string& point, GeoVertex& at) {
  GeoPoint p;
  int status = 0;
  std::string note;
  bool found = false;
  if (cell.section == 0) {
    if (point == "CC") {
      // The corner of sections 15, 16, 21 and 22.
      TownshipLocation section = cell;
      section.section = 15;
      found = TownshipPoint(options, section, 0, "NW", 'S', p, status, note);
    } else {
      std::array<GeoVertex, 4> corner;
      int row = 2, column = 2;
      if (!PointRowColumn(point, row, column) || !GridCorners(cell, corner, nullptr)) return false;
      double u = 0, v = 0;
      PointFractions(row, column, u, v);
      at = BilinearPoint(corner, u, v);
      return true;
    }
  } else if (cell.lsd > 0) {
    found = TownshipPoint(options, cell, cell.lsd, point, 'L', p, status, note);
  } else if (!cell.quarter.empty()) {
    int row = 2, column = 2, lsd = 0;
    std::string lsdPoint;
    if (!PointRowColumn(point, row, column)) return false;
    QuarterPoint(cell.quarter, row, column, lsd, lsdPoint);
    found = TownshipPoint(options, cell, lsd, lsdPoint, 'L', p, status, note);
  } else {
    found = TownshipPoint(options, cell, 0, point, 'S', p, status, note);
  }
  if (!found) return false;
  at = {p.latitude, p.longitude};
  return true;
}

// A surveyed answer for a cell's reference point.
struct SurveyedPoint {
  GeoVertex at;
  const SurveyedCell* from = nullptr;  // the surveyed cell it comes from
  bool divided = false;                // from a coarser cell than the one asked
  bool hasCorners = false;             // the cell's own corners (SW, SE, NE, NW) are known
  std::array<GeoVertex, 4> corner{};
};

// The reference point of a township cell from the surveyed cells: the cell's
// own (its centre, or a point between its corners), else one of the cell
// found in the finest surveyed cell holding it, placed in that cell's
// surveyed outline where the grid places it in the grid's outline (bilinear
// fractions of the four corners); a surveyed centre without outline moves
// the grid's point as far as it moves the grid's centre. False when no
// cell of the chain is surveyed.
bool SurveyedCellPoint(const SurveyedCells& survey, const std::string& options,
                       const TownshipLocation& cell, const std::string& point, SurveyedPoint& out) {
  int row = 2, column = 2;
  if (!PointRowColumn(point, row, column)) return false;
  TownshipLocation a = cell;
  for (int step = 0;; ++step) {
    if (const SurveyedCell* s = survey.Find(WriteTownship(a))) {
      out.from = s;
      out.divided = step > 0;
      if (step == 0 && s->kind != SurveyedKind::kCentre) {
        out.hasCorners = true;
        out.corner = s->corners();
        double u = 0, v = 0;
        PointFractions(row, column, u, v);
        out.at = point == "CC" ? s->centre : BilinearPoint(s->corners(), u, v);
        return true;
      }
      if (step == 0 && point == "CC") {
        out.at = s->centre;
        return true;
      }
      GeoVertex grid;
      if (!GridCellPoint(options, cell, point, grid)) return false;
      if (s->kind == SurveyedKind::kCentre) {
        GeoVertex gridCentre;
        if (!GridCellPoint(options, a, "CC", gridCentre)) return false;
        out.at = {grid.latitude + s->centre.latitude - gridCentre.latitude,
                  grid.longitude + s->centre.longitude - gridCentre.longitude};
        return true;
      }
      std::array<GeoVertex, 4> gridCorner;
      double u = 0, v = 0;
      if (!GridCorners(a, gridCorner, nullptr) || !BilinearFractions(gridCorner, grid, u, v))
        return false;
      out.at = BilinearPoint(s->corners(), u, v);
      return true;
    }
    if (!ParentCell(a)) return false;
  }
}

// The surveyed corners of a cell found inside a coarser surveyed one.
bool DividedCorners(const SurveyedCells& survey, const std::string& options,
                    const TownshipLocation& cell, std::array<GeoVertex, 4>& corner) {
  static constexpr const char* kCorners[4] = {"SW", "SE", "NE", "NW"};
  for (int c = 0; c < 4; ++c) {
    SurveyedPoint p;
    if (!SurveyedCellPoint(survey, options, cell, kCorners[c], p) ||
        p.from->kind == SurveyedKind::kCentre)
      return false;
    corner[c] = p.at;
  }
  return true;
}

// Moves a point by offsets in metres north and east on the grid's figure
// (the inverse of TownshipOffsets).
void MoveByOffsets(GeoPoint& at, double north, double east) {
  const double latitude = at.latitude;
  at.latitude += north * township::kFeetPerMetre / township::FLat(latitude);
  at.longitude += east * township::kFeetPerMetre / township::FLon(latitude);
}

}  // namespace

// ---------------------------------------------------------------------------
// Setting up a run
// ---------------------------------------------------------------------------

bool Converter::Make(const ConvertOptions& options, Converter& converter, std::string& error) {
  Converter c;
  c.options_ = options;
  auto readDatum = [&error](const std::string& given, std::string& datum) {
    datum = UpperCase(given);
    if (datum == "NAD27" || datum == "NAD83") return true;
    error = "datum '" + given + "' is neither NAD27 nor NAD83";
    return false;
  };
  std::string datum, fromDatum, toDatum;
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
  c.options_.point = UpperCase(options.point);
  int row = 0, column = 0;
  if (c.options_.point != kNearestCorner && !PointRowColumn(c.options_.point, row, column)) {
    error = "reference point '" + options.point +
            "' is not one of NW NC NE WC CC EC SW SC SE (or 'nearest')";
    return false;
  }
  const char area = static_cast<char>(options.area >= 'a' && options.area <= 'z'
                                          ? options.area - 'a' + 'A'
                                          : options.area);
  switch (options.to) {
    case System::Township:
      c.area_ = area ? area : 'L';
      if (c.area_ != 'L' && c.area_ != 'Q' && c.area_ != 'S' && c.area_ != 'R') {
        error = "area for dls is lsd, quarter, section or road";
        return false;
      }
      // A quarter is found through its LSD; its own point comes after.
      c.destinationTemplate_ = "1" + std::string(11, ' ') +
                               (c.area_ == 'Q' ? std::string(kNearestCorner) : c.options_.point) +
                               "0" + (c.area_ == 'Q' ? 'L' : c.area_);
      break;
    case System::BcNts:
      c.area_ = area ? area : 'Q';
      if (c.area_ != 'Q' && c.area_ != 'U') {
        error = "area for nts is quarter or unit";
        return false;
      }
      c.destinationTemplate_ = "2" + std::string(11, ' ') + c.options_.point + "0" + c.area_;
      break;
    case System::Frontier:
      c.area_ = area ? area : 'U';
      if (c.area_ != 'U' && c.area_ != 'S') {
        error = "area for frontier is unit or section";
        return false;
      }
      c.destinationTemplate_ = "3" + std::string(12, ' ') + c.options_.point + c.area_;
      break;
    default:
      break;
  }
  if (!options.notation.empty() &&
      !((options.to == System::Township && c.area_ == 'L') ||
        (options.to == System::BcNts && c.area_ == 'Q'))) {
    error = "notation " + options.notation +
            " is a well identifier: it needs --to dls with the lsd area or --to nts with the "
            "quarter area";
    return false;
  }
  if (options.precision < 0 || options.precision > 5) {
    error = "precision " + std::to_string(options.precision) + " is not 0 to 5";
    return false;
  }
  std::string zoneText;
  if (!options.zone.empty()) {
    int zone = 0;
    char band = 0;
    if (!ReadUtmZone(options.zone, zone, band, error)) return false;
    zoneText = UtmZoneText(zone, band);
  }
  // What each side of the run reads besides the value itself.
  auto prepare = [&](System system, std::string& zone, std::string& parameters) {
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
  };
  if (!prepare(options.from, c.sourceZone_, c.sourceParameters_)) return false;
  if (!prepare(options.to, c.destinationZone_, c.destinationParameters_)) return false;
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

// ---------------------------------------------------------------------------
// One conversion
// ---------------------------------------------------------------------------

namespace {

// What the source side read, kept for the destination side.
struct Reading {
  SourceTexts texts;
  TownshipLocation township;
  bool isTownship = false;
  NtsLocation nts;
  bool isNts = false;
  // A survey location's reference point and offsets, when given as fields.
  std::string point = "CC";
  double north = 0;
  double east = 0;
  // Lat/Long: the numbers its texts read back as.
  bool hasDegrees = false;
  GeoPoint degrees;
};

// The optional fields after a survey location: north and east offsets in
// metres, or the reference point and the two offsets (the columns the
// conversion to a survey grid writes).
bool ReadSurveyFields(const std::vector<std::string_view>& f, Reading& r, std::string& error) {
  if (f.size() == 1) return true;
  if (f.size() != 3 && f.size() != 4) {
    error = "expected a location, optionally with its reference point and north and east "
            "offsets; got " + std::to_string(f.size()) + " fields";
    return false;
  }
  std::size_t at = 1;
  if (f.size() == 4) {
    r.point = UpperCase(Trim(f[at++]));
    int row = 0, column = 0;
    if (!PointRowColumn(r.point, row, column)) {
      error = "reference point '" + Shown(f[1]) + "' is not one of NW NC NE WC CC EC SW SC SE";
      return false;
    }
  }
  if (!ReadFiniteReal(f[at], r.north) || !ReadFiniteReal(f[at + 1], r.east)) {
    error = "offsets '" + Shown(f[at]) + "' and '" + Shown(f[at + 1]) + "' are not numbers of metres";
    return false;
  }
  r.texts.north = WriteDistance(r.north);
  r.texts.east = WriteDistance(r.east);
  return true;
}

bool ReadSourceFields(System from, const std::vector<std::string_view>& f, std::size_t count,
                      const std::string& zone, const std::string& parameters, Reading& r,
                      std::string& error);

// Reads the source's fields. Pasted numbers of the other systems may hold
// Unicode minus signs, dashes, spaces and primes: those are made ASCII
// first (the survey grids' readers do it themselves).
bool ReadSource(System from, const std::vector<std::string_view>& f, std::size_t count,
                const std::string& zone, const std::string& parameters, Reading& r,
                std::string& error) {
  bool ascii = true;
  if (!IsSurveyGrid(from))
    for (std::string_view field : f) {
      unsigned char bits = 0;  // every byte's high bit, gathered
      for (char c : field) bits |= static_cast<unsigned char>(c);
      ascii = ascii && bits < 0x80;
    }
  if (ascii) return ReadSourceFields(from, f, count, zone, parameters, r, error);
  std::vector<std::string> folded;
  folded.reserve(f.size());
  for (std::string_view field : f) folded.push_back(FoldText(field));
  return ReadSourceFields(from, std::vector<std::string_view>(folded.begin(), folded.end()), count,
                          zone, parameters, r, error);
}

bool ReadSourceFields(System from, const std::vector<std::string_view>& f, std::size_t count,
                      const std::string& zone, const std::string& parameters, Reading& r,
                      std::string& error) {
  SourceTexts& in = r.texts;
  const bool whole = f.size() == 1;
  if (!whole && !IsSurveyGrid(from) && f.size() != count) {
    error = "expected " + std::to_string(count) + " input fields, got " + std::to_string(f.size());
    return false;
  }
  for (std::string_view field : f)
    if (field.find_first_not_of(' ') == std::string_view::npos) {  // blanks alone
      error = "empty input";
      return false;
    }
  switch (from) {
    case System::Township: {
      if (!ReadTownship(f[0], r.township, error) || !ReadSurveyFields(f, r, error)) return false;
      r.isTownship = true;
      return true;
    }
    case System::BcNts: {
      NtsLocation& l = r.nts;
      if (!ReadNts(f[0], l, error) || !ReadSurveyFields(f, r, error)) return false;
      r.isNts = true;
      if (l.extent > 0) return true;
      in.code = "2" + WriteZeroPadded(l.primary, 3) + l.lettered + WriteZeroPadded(l.sixteenth, 2) +
                l.block + WriteZeroPadded(l.unit, 3) + (l.quarter ? l.quarter : ' ') + r.point +
                "0" + (l.quarter ? 'Q' : 'U');
      return true;
    }
    case System::Frontier: {
      FrontierLocation l;
      if (!ReadFrontier(f[0], l, error) || !ReadSurveyFields(f, r, error)) return false;
      in.code = "3" + WriteZeroPadded(l.latitude, 2) + WriteZeroPadded(l.latitudeMinutes, 2) +
                WriteZeroPadded(l.longitude, 3) + WriteZeroPadded(l.longitudeMinutes, 2) +
                WriteZeroPadded(l.section % 100, 2) + (l.unit ? l.unit : ' ') + r.point +
                (l.unit ? 'U' : 'S');
      return true;
    }
    case System::LatLon: {
      double lat = 0, lon = 0;
      if (!(whole ? ReadLatLon(f[0], lat, lon, error) : ReadLatLon(f[0], f[1], lat, lon, error)))
        return false;
      // The texts are written where a routine reads them (from degrees).
      r.hasDegrees = true;
      r.degrees = {RoundedAsWritten(lat, 6), RoundedAsWritten(lon, 6)};
      return true;
    }
    case System::Utm: {
      UtmPosition p;
      if (!(whole ? ReadUtm(f[0], p, error) : ReadUtm(f[0], f[1], f[2], p, error))) return false;
      in.zone = UtmZoneText(p.zone, p.band);
      in.north = WriteDistance(p.northing);
      in.east = WriteDistance(p.easting);
      return true;
    }
    case System::TransverseMercator:
    case System::Lambert:
    case System::Polyconic: {
      double e = 0, n = 0;
      if (!(whole ? ReadEastingNorthing(f[0], e, n, error)
                  : ReadEastingNorthing(f[0], f[1], e, n, error)))
        return false;
      in.zone = zone;
      in.parameters = parameters;
      in.north = WriteDistance(n);
      in.east = WriteDistance(e);
      return true;
    }
    case System::Military: {
      if (!whole) {
        error = "a military grid reference is one field";
        return false;
      }
      if (!ReadMilitary(f[0], in.reference, error)) return false;
      in.zone = zone;
      return true;
    }
  }
  return false;
}

// The centre of an NTS area larger than a unit (a block, a map sheet): the
// middle of the box of the corners of its corner units. The cells follow
// meridians and parallels, so the box is the area.
bool NtsAreaCentre(const std::string& options, const NtsLocation& l, GeoPoint& at, int& status) {
  static constexpr char kCornerBlocks[] = {'A', 'D', 'I', 'L'};
  static constexpr int kCornerSheets[] = {1, 4, 13, 16};
  static constexpr int kCornerUnits[] = {1, 10, 91, 100};
  static constexpr const char* kCorners[] = {"NE", "NW", "SE", "SW"};
  const std::span<const char> blocks =
      l.extent == 1 ? std::span<const char>(&l.block, 1) : std::span<const char>(kCornerBlocks);
  const std::span<const int> sheets = l.extent == 3 ? std::span<const int>(kCornerSheets)
                                                    : std::span<const int>(&l.sixteenth, 1);
  double south = 90, north = -90, west = 180, east = -180;
  bool any = false;
  status = kFailure;
  for (int sheet : sheets)
    for (char block : blocks)
      for (int unit : kCornerUnits)
        for (const char* corner : kCorners) {
          SourceTexts in;
          in.code = "2" + WriteZeroPadded(l.primary, 3) + l.lettered + WriteZeroPadded(sheet, 2) +
                    block + WriteZeroPadded(unit, 3) + " " + corner + "0U";
          StepTexts t;
          StepOutputs out = t.Outputs();
          SystemToGeographic(System::BcNts, options, in, out);
          GeoPoint p;
          if (t.status >= kFailure || !ReadGeoTexts(t, p)) {
            status = t.status;
            continue;
          }
          any = true;
          south = std::min(south, p.latitude);
          north = std::max(north, p.latitude);
          west = std::min(west, p.longitude);
          east = std::max(east, p.longitude);
        }
  if (!any) return false;
  status = 0;
  at.latitude = (south + north) / 2;
  at.longitude = (west + east) / 2;
  return true;
}

// The centre of a half section: a point of one of its quarters.
constexpr struct {
  char half;
  const char* quarter;
  int row, column;
  const char* name;
} kHalves[] = {{'N', "NE", 2, 3, "north"},
               {'S', "SE", 2, 3, "south"},
               {'E', "NE", 1, 2, "east"},
               {'W', "NW", 1, 2, "west"}};

constexpr const char* kMethodSurvey = "survey";
constexpr const char* kMethodGrid = "grid";

// The surveyed cell at the area asked (L, Q or S) that holds the point, with
// the offsets of the point from its reference point: the cell itself when
// the layer has it, else the cell of the finest coarser surveyed cell holding
// the point, found where the grid finds it in the grid's outline of that
// cell (bilinear fractions of the four corners) and given the outline
// divided the same way. False when no surveyed outline holds the point.
bool SurveyedDestination(const SurveyedCells& survey, const std::string& options, char area,
                         const std::string& asked, const std::string& notation,
                         const TownshipLocation* well, const GeoPoint& at, bool outline,
                         std::vector<std::string>& values, GeoRing& ring, std::string& note) {
  const SurveyedArea wanted = area == 'L'   ? SurveyedArea::kLsd
                              : area == 'Q' ? SurveyedArea::kQuarter
                                            : SurveyedArea::kSection;
  const SurveyedCell* own = nullptr;
  const SurveyedCell* coarser = nullptr;
  const SurveyedHits hits = survey.Containing(at.latitude, at.longitude);
  own = hits[static_cast<int>(wanted)];
  for (int a = static_cast<int>(wanted) + 1; a < kSurveyedAreaCount && !coarser; ++a)
    coarser = hits[a];
  TownshipLocation l;
  std::array<GeoVertex, 4> corner;
  GeoVertex centre;
  const GeoVertex point{at.latitude, at.longitude};
  if (own) {
    if (!ReadCellLabel(own->label, l)) return false;
    corner = own->corners();
    centre = own->centre;
    if (outline) ring.assign(own->ring().begin(), own->ring().end());
  } else if (coarser) {
    TownshipLocation c;
    std::array<GeoVertex, 4> gridCorner;
    double u = 0, v = 0;
    if (!ReadCellLabel(coarser->label, c) ||
        !BilinearFractions(coarser->corners(), point, u, v) || !GridCorners(c, gridCorner, nullptr))
      return false;
    const GeoVertex g = BilinearPoint(gridCorner, u, v);
    // The grid's cell at the matching place of the grid's outline.
    DestinationTexts in;
    in.templateCode = "1" + std::string(11, ' ') + "CC0" + (wanted == SurveyedArea::kSection ? 'S' : 'L');
    StepTexts t;
    StepOutputs out = t.Outputs();
    GeographicToSystem(System::Township, options, in, WriteDegrees(g.latitude),
                       WriteDegrees(g.longitude), out);
    if (t.status >= kFailure) return false;
    l.meridianSide = t.code[1];
    l.meridian = township::MeridianNumber(t.code[2]);
    int lsd = 0;
    if (!ReadSmallNumber(CutView(t.code, 4, 3), l.township) ||
        !ReadSmallNumber(CutView(t.code, 7, 2), l.range) ||
        !ReadSmallNumber(CutView(t.code, 9, 2), l.section) ||
        !ReadSmallNumber(CutView(t.code, 11, 2), lsd))
      return false;
    l.aType = t.status % 100 >= 50;
    if (wanted == SurveyedArea::kLsd) l.lsd = lsd;
    if (wanted == SurveyedArea::kQuarter) l.quarter = QuarterOfLsd(lsd);
    // It must lie in the coarser cell.
    TownshipLocation up = l;
    while (AreaOf(up) != coarser->area && ParentCell(up)) {
    }
    if (WriteTownship(up) != coarser->label) return false;
    SurveyedPoint sp;
    if (!DividedCorners(survey, options, l, corner) ||
        !SurveyedCellPoint(survey, options, l, "CC", sp))
      return false;
    centre = sp.at;
    if (outline) ring.assign(corner.begin(), corner.end());
    AddNote(note, "divided from the surveyed " + coarser->label);
  } else {
    return false;
  }
  int row = 2, column = 2;
  if (asked == kNearestCorner) {
    double u = 0.5, v = 0.5;
    BilinearFractions(corner, point, u, v);
    row = v >= 0.5 ? 3 : 1;
    column = u >= 0.5 ? 1 : 3;
  } else {
    PointRowColumn(asked, row, column);
  }
  double u = 0, v = 0;
  PointFractions(row, column, u, v);
  const GeoVertex reference = row == 2 && column == 2 ? centre : BilinearPoint(corner, u, v);
  double north = 0, east = 0;
  TownshipOffsets(at, GeoPoint{reference.latitude, reference.longitude}, north, east);
  if (well) {
    l.wellPrefix = well->wellPrefix;
    l.wellEvent = well->wellEvent;
  }
  values = {notation.empty() ? WriteTownship(l) : WriteTownshipWell(l, notation == "uwi16"),
            township::ReferencePointCode(row, column), WriteMetres(north), WriteMetres(east)};
  return true;
}

// The systems a value of unknown system may be written in, in the order
// they are tried.
constexpr System kDetectable[] = {System::Township, System::BcNts,  System::Frontier,
                                  System::LatLon,   System::Utm,    System::Military};

}  // namespace

ConvertResult Converter::Convert(const std::vector<std::string_view>& fields) const {
  ConvertResult result;
  Convert(fields, result);
  return result;
}

void Converter::Convert(const std::vector<std::string_view>& fields,
                        ConvertResult& result) const try {
  // The caller's result, emptied; its lists keep their room.
  result.values.clear();
  result.note.clear();
  result.error.clear();
  result.hasPoint = false;
  result.latitude = 0.0;
  result.longitude = 0.0;
  result.cell.clear();
  result.method.clear();
  const ConvertOptions& o = options_;
  Reading r;
  if (fields.empty()) {
    result.error = "empty input";
    return;
  }
  System from = o.from;
  std::string detectedNote;
  if (o.detect) {
    // The plain township forms are read by no other system: no need to
    // ask the others (the common case of a column of descriptions).
    TownshipLocation plain;
    std::string plainError;
    if (fields.size() == 1 && ReadPlainTownship(fields[0], plain, plainError)) {
      r.township = std::move(plain);
      r.isTownship = true;
      from = System::Township;
    } else {
      // Every system that reads the text; exactly one must.
      std::string joined;
      for (std::string_view f : fields) joined += (joined.empty() ? "" : " ") + std::string(f);
      const std::vector<std::string_view> whole{joined};
      System readers[std::size(kDetectable)];
      std::size_t count = 0;
      for (System s : kDetectable) {
        Reading candidate;
        std::string error;
        if (ReadSource(s, whole, 1, sourceZone_, sourceParameters_, candidate, error) &&
            (s != System::Military || HasMilitaryShape(candidate.texts.reference))) {
          if (count == 0) r = std::move(candidate);
          readers[count++] = s;
        }
      }
      if (count == 0) {
        result.error = "no system reads '" + Shown(Trim(joined)) +
                       "' (tried dls, nts, frontier, latlon, utm, mgrs)";
        return;
      }
      if (count > 1) {
        result.error = "'" + Shown(Trim(joined)) + "' reads as " + SystemName(readers[0]);
        for (std::size_t k = 1; k < count; ++k)
          result.error += (k + 1 == count ? " and " : ", ") + std::string(SystemName(readers[k]));
        result.error += ": give --from";
        return;
      }
      from = readers[0];
    }
    detectedNote = std::string("from ") + SystemName(from);
  } else if (!ReadSource(o.from, fields, InputFieldCount(), sourceZone_, sourceParameters_, r,
                         result.error)) {
    return;
  }

  // Source step.
  GeoPoint at;
  bool asRead = false;  // at holds what its degree texts read as (no need to round it so)
  GeoRing surveyedCell;  // the surveyed outline of a dls source, when surveyed
  bool destinationSurveyed = false;
  std::string latitude, longitude;
  int sourceStatus = 0;
  std::string note = detectedNote;
  if (r.isNts && r.nts.extent > 0) {
    if (!NtsAreaCentre(sourceOptionText_, r.nts, at, sourceStatus)) {
      result.error = FailureWords(System::BcNts, true, sourceStatus);
      return;
    }
    AddNote(note, "centre of " + NtsAreaName(r.nts));
  } else if (r.isTownship) {
    const TownshipLocation& l = r.township;
    int lsd = l.lsd;
    std::string point = r.point;
    char area = lsd ? 'L' : (o.area == 'R' || o.area == 'r' ? 'R' : 'S');
    if (!l.quarter.empty()) {
      int row = 2, column = 2;
      PointRowColumn(r.point, row, column);
      QuarterPoint(l.quarter, row, column, lsd, point);
      area = 'L';
    } else if (l.half) {
      // The centre of a half: a point of one of its quarters.
      for (const auto& h : kHalves)
        if (h.half == l.half) {
          QuarterPoint(h.quarter, h.row, h.column, lsd, point);
          AddNote(note, std::string("centre of the ") + h.name + " half of the section");
        }
      area = 'L';
    } else if (l.section == 0) {
      // The centre of a township: the corner of sections 15, 16, 21 and 22.
      lsd = 0;
      point = "NW";
      area = 'S';
      AddNote(note, "centre of the township");
    }
    TownshipLocation cell = l;
    if (l.section == 0) cell.section = 15;
    if (l.aType) {
      std::string normalized;
      int status = 0;
      NormalizeTownshipCode(TownshipCode(cell, lsd, point, area), normalized, status);
      if (status % 100 < 50) {
        result.error = "township " + WriteZeroPadded(l.township, 3) + " range " +
                       WriteZeroPadded(l.range, 2) + " " + MeridianLabelOf(l) +
                       " has no A-type township";
        return;
      }
    }
    // The surveyed cell the point is asked of: the location's own cell, a
    // half's point as one of its quarter's, a township's centre as the
    // township's own or as the corner of sections 15, 16, 21 and 22.
    bool surveyed = false;
    if (o.survey && area != 'R') {
      TownshipLocation target = CellOf(l);
      std::string targetPoint = r.point;
      if (l.half) {
        for (const auto& h : kHalves)
          if (h.half == l.half) {
            target.quarter = h.quarter;
            targetPoint = township::ReferencePointCode(h.row, h.column);
          }
      } else if (l.section == 0) {
        targetPoint = "CC";
      }
      SurveyedPoint sp;
      surveyed = SurveyedCellPoint(*o.survey, sourceOptionText_, target, targetPoint, sp);
      if (!surveyed && l.section == 0) {
        target.section = 15;
        surveyed = SurveyedCellPoint(*o.survey, sourceOptionText_, target, "NW", sp);
      }
      if (surveyed) {
        at = {sp.at.latitude, sp.at.longitude};
        MoveByOffsets(at, r.north, r.east);
        if (sp.divided) AddNote(note, "divided from the surveyed " + sp.from->label);
        if (o.outline && l.section != 0 && !l.half) {
          std::array<GeoVertex, 4> corner;
          if (!sp.divided && sp.from->kind != SurveyedKind::kCentre)
            surveyedCell.assign(sp.from->ring().begin(), sp.from->ring().end());
          else if (sp.from->kind != SurveyedKind::kCentre &&
                   DividedCorners(*o.survey, sourceOptionText_, target, corner))
            surveyedCell.assign(corner.begin(), corner.end());
        }
      }
    }
    if (o.survey) result.method = surveyed ? kMethodSurvey : kMethodGrid;
    if (o.survey && !surveyed)
      AddNote(note, area == 'R' ? "road allowances are not surveyed cells: the grid's position"
                                : "no surveyed cell in " + o.survey->Name() + ": the grid's position");
    if (!surveyed &&
        !TownshipPoint(sourceOptionText_, cell, lsd, point, area, at, sourceStatus, note, r.north,
                       r.east, &latitude, &longitude)) {
      result.error = FailureWords(System::Township, true, sourceStatus);
      return;
    }
  } else if (from == System::LatLon && r.hasDegrees) {
    // The point as its texts read: no routine to call.
    if (!std::isfinite(r.degrees.latitude) || !std::isfinite(r.degrees.longitude)) {
      result.error = "no latitude and longitude for this value";
      return;
    }
    at = r.degrees;
    asRead = true;
  } else {
    StepTexts t;
    StepOutputs out = t.Outputs();
    SystemToGeographic(from, sourceOptionText_, r.texts, out);
    if (t.status >= kFailure) {
      result.error = FailureWords(from, true, t.status);
      return;
    }
    if (!ReadGeoTexts(t, at)) {
      result.error = "no latitude and longitude for this value";
      return;
    }
    sourceStatus = t.status;
    latitude = std::move(t.latitude);
    longitude = std::move(t.longitude);
  }
  // From the source's datum to the destination's: the shifted position is
  // what the destination reads, or no answer at all.
  if (shift_) {
    asRead = false;
    if (!shift_->Shift(at.latitude, at.longitude)) {
      result.error = kOutsideShiftGrid;
      return;
    }
    // The destination reads the shifted position as written, so the answer
    // is the one the same position typed on the destination's datum gets.
    latitude = WriteDegrees(at.latitude);
    longitude = WriteDegrees(at.longitude);
    if (!ReadFiniteReal(Trim(latitude), at.latitude) ||
        !ReadFiniteReal(Trim(longitude), at.longitude)) {
      result.error = kOutsideShiftGrid;
      return;
    }
    AddNote(note, shift_->note());
  }
  // The place on the destination's datum.
  result.hasPoint = true;
  result.latitude = at.latitude;
  result.longitude = at.longitude;
  // The source cell's outline: an NTS block or map sheet read as a whole
  // is the whole block or sheet.
  if (o.outline) {
    if (r.isTownship)
      result.cell = surveyedCell.empty() ? TownshipOutline(r.township, o.area)
                                         : std::move(surveyedCell);
    else if (r.isNts && r.nts.extent > 0)
      result.cell = NtsOutlineOfExtent(r.nts);
    else if (from == System::BcNts)
      result.cell = NtsOutlineOfCode(r.texts.code, r.texts.code[15] == 'Q');
    else if (from == System::Frontier)
      result.cell = FrontierOutlineOfCode(r.texts.code, r.texts.code[15] == 'U');
  }
  const bool destinationCell = o.outline && !IsSurveyGrid(from);

  // The destination reads the texts the source step wrote (the township
  // source may have placed the point itself); a point without them has
  // them written from its degrees, where a routine reads them (the township
  // search takes the numbers they read as).
  const auto writeTexts = [&] {
    if (latitude.empty()) {
      latitude = WriteDegrees(at.latitude);
      longitude = WriteDegrees(at.longitude);
    }
  };
  if (o.to != System::Township) writeTexts();
  // Offsets or projected coordinates far enough out leave the globe; a
  // longitude past the antimeridian comes back into -180 to 180.
  if (!(std::fabs(at.latitude) <= 90)) {
    result.error = "no such place: the value gives latitude " + WriteShortest(at.latitude, 6) +
                   ", beyond the pole";
    return;
  }
  if (!(std::fabs(at.longitude) <= 180)) {
    at.longitude = std::remainder(at.longitude, 360.0);
    asRead = false;
    if (!(std::fabs(at.longitude) <= 180)) {
      result.error = "no such place: the value gives no longitude";
      return;
    }
    if (!latitude.empty()) longitude = WriteDegrees(at.longitude);
  }

  // A zone asked for must be the point's own or near it: the projection is
  // carried at most to the far edge of a neighbouring zone.
  if ((o.to == System::Utm || o.to == System::Military) && !destinationZone_.empty()) {
    int zone = 0;
    ReadSmallNumber(CutView(destinationZone_, 1, 2), zone);
    const double centre = zone * 6.0 - 183.0;
    const double away = std::fabs(at.longitude - centre);
    if (away > kFarthestFromZoneCentre) {
      StepTexts own;
      StepOutputs ownOut = own.Outputs();
      DestinationTexts ownIn;
      GeographicToSystem(System::Utm, optionText_, ownIn, latitude, longitude, ownOut);
      result.error = "zone " + std::to_string(zone) + " is too far from the point: its central " +
                     "meridian " + WriteShortest(centre, 0) + " is " + WriteShortest(away, 2) +
                     " degrees away (at most " + WriteShortest(kFarthestFromZoneCentre, 0) + ")";
      if (own.status < kFailure) result.error += "; the point's own zone is " + Trim(own.zone);
      return;
    }
  }

  // Destination step.
  DestinationTexts in;
  // The township search reads the template where it is; the other
  // routines, and the township's retries, from here.
  if (o.to != System::Township) in.templateCode = destinationTemplate_;
  in.zone = destinationZone_;
  in.parameters = destinationParameters_;
  in.precision = o.precision;
  StepTexts t;
  t.status = sourceStatus < kFailure ? 0 : sourceStatus;
  StepOutputs out = t.Outputs();
  std::vector<std::string>& v = result.values;
  v.reserve(5);  // the widest result and its note, in one allocation
  switch (o.to) {
    case System::LatLon:
      if (o.dms)
        v = {WriteDms(at.latitude, AngleKind::Latitude), WriteDms(at.longitude, AngleKind::Longitude)};
      else
        v = {TrimmedNumber(latitude), TrimmedNumber(longitude)};
      break;
    case System::Township:
    case System::BcNts:
    case System::Frontier: {
      if (o.to == System::Township && o.survey && area_ != 'R') {
        std::vector<std::string> surveyedValues;
        if (SurveyedDestination(*o.survey, optionText_, area_, o.point, o.notation,
                                r.isTownship ? &r.township : nullptr, at, destinationCell,
                                surveyedValues, result.cell, note)) {
          v = std::move(surveyedValues);
          destinationSurveyed = true;
          break;
        }
      }
      // The township search gives its offsets as numbers: the texts it
      // would write are needed only where they are printed as they stand.
      bool searchMetres = false;
      double searchNorth = 0, searchEast = 0;
      if (o.to == System::Township) {
        township::SearchTrace trace;
        if (latitude.empty())
          township::GeographicToTownshipMetres(
              optionText_, destinationTemplate_,
              asRead ? at.latitude : RoundedAsWritten(at.latitude, 6),
              asRead ? at.longitude : RoundedAsWritten(at.longitude, 6), t.code, searchNorth,
              searchEast, t.status, trace);
        else
          township::GeographicToTownshipMetres(optionText_, destinationTemplate_, latitude,
                                               longitude, t.code, searchNorth, searchEast,
                                               t.status, trace);
        searchMetres = t.status < kFailure;
      } else {
        writeTexts();
        GeographicToSystem(o.to, optionText_, in, latitude, longitude, out);
      }
      const std::string asked = o.point;
      if (t.status >= kFailure && o.to == System::Township && asked != kNearestCorner) {
        // The point's own cell, measured from the nearest corner that exists.
        writeTexts();
        StepTexts nearest;
        StepOutputs nearestOut = nearest.Outputs();
        in.templateCode = destinationTemplate_;
        in.templateCode.replace(12, 2, kNearestCorner);
        GeographicToSystem(o.to, optionText_, in, latitude, longitude, nearestOut);
        if (nearest.status < kFailure) {
          t = nearest;
          AddNote(note, "reference point " + asked + " lies beyond the cut: offsets from the nearest corner " +
                            Cut(t.code, 13, 2));
        }
      }
      // A point the search places in no cell: in the strip a meridian leaves
      // between cells (its road allowance), the cell found up to 160 m away;
      // elsewhere the cell found 1 m away, for the rare point inside a cell
      // where the search itself fails. A point off the grid stays a failure.
      double nudgedBy = 0;
      if (t.status >= kFailure && o.to == System::Township) {
        const bool meridianStrip = (t.status / 100) % 10 == 9;
        in.templateCode = destinationTemplate_;
        if (meridianStrip) in.templateCode.replace(12, 2, kNearestCorner);
        static constexpr double kStripSteps[] = {5, 10, 20, 40, 80, 160};
        static constexpr double kNearSteps[] = {1};
        static constexpr double kDirections[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
        for (double metres : meridianStrip ? std::span<const double>(kStripSteps)
                                           : std::span<const double>(kNearSteps)) {
          for (const auto& d : kDirections) {
            const double feet = metres * township::kFeetPerMetre;
            const double lat = at.latitude + d[0] * feet / township::FLat(at.latitude);
            const double lon = at.longitude + d[1] * feet / township::FLon(at.latitude);
            StepTexts near;
            StepOutputs nearOut = near.Outputs();
            GeographicToSystem(o.to, optionText_, in, WriteDegrees(lat), WriteDegrees(lon), nearOut);
            // Off the strip, only a cell that holds the nudged point counts.
            if (near.status < kFailure && (meridianStrip || near.status / 1000 == 0)) {
              t = near;
              nudgedBy = metres;
              break;
            }
          }
          if (nudgedBy > 0) break;
        }
      }
      if (t.status >= kFailure) {
        result.error = FailureWords(o.to, false, t.status);
        return;
      }
      const std::string& code = t.code;
      if (searchMetres && area_ == 'Q') {
        t.north = WriteDistance(searchNorth);
        t.east = WriteDistance(searchEast);
        searchMetres = false;
      }
      std::string north, east;
      if (!searchMetres) {
        north = TrimmedNumber(t.north);
        east = TrimmedNumber(t.east);
      }
      std::string point = Cut(code, o.to == System::Frontier ? 14 : 13, 2);
      std::string location;
      if (o.to == System::Township) {
        AddNote(note, TownshipNotes(t.status));
        TownshipLocation l;
        l.meridianSide = code[1];
        l.meridian = township::MeridianNumber(code[2]);
        // The grid runs on past the surveyed meridians; a description there
        // would name a meridian no survey uses, and read back as nothing.
        if (!IsSurveyedMeridian(l.meridianSide, l.meridian)) {
          result.error = std::string("outside the surveyed township grid: the point lies ") +
                         (l.meridianSide == 'E' ? "east" : "west") + " of meridian " +
                         l.meridianSide + std::to_string(l.meridian) +
                         ", which no township description names (W1 to W7, E1)";
          return;
        }
        ReadSmallNumber(CutView(code, 4, 3), l.township);
        ReadSmallNumber(CutView(code, 7, 2), l.range);
        ReadSmallNumber(CutView(code, 9, 2), l.section);
        int lsd = 0;
        ReadSmallNumber(CutView(code, 11, 2), lsd);
        if (r.isTownship) {
          l.wellPrefix = r.township.wellPrefix;
          l.wellEvent = r.township.wellEvent;
        }
        if (area_ == 'L') l.lsd = lsd;
        l.aType = t.status % 100 >= 50;
        if (nudgedBy == 0 && area_ != 'Q') {
          // The search measures offsets on the scales of the reference point;
          // the way back lays the cell out again on those of the offset point
          // (in the first system even the section width follows it). Offsets
          // corrected until they read back onto the point.
          double dn = 0, de = 0;
          if (searchMetres) {
            // As the written offsets read (a negative zero written as zero).
            dn = RoundedAsWritten(searchNorth, 3) + 0.0;
            de = RoundedAsWritten(searchEast, 3) + 0.0;
            if (!std::isfinite(dn) || !std::isfinite(de)) {
              north = TrimmedNumber(WriteDistance(searchNorth));
              east = TrimmedNumber(WriteDistance(searchEast));
              searchMetres = false;
            }
          }
          if (searchMetres || (ReadFiniteReal(north, dn) && ReadFiniteReal(east, de))) {
            ReadableTownshipOffsets(optionText_, l, l.lsd, point, code[15], at, dn, de);
            north = WriteMetres(dn);
            east = WriteMetres(de);
          }
        }
        if (nudgedBy > 0 && area_ != 'Q') {
          GeoPoint reference;
          int status = 0;
          std::string cellNote;
          if (!TownshipPoint(optionText_, l, l.lsd, point, code[15], reference, status, cellNote)) {
            result.error = FailureWords(System::Township, false, status);
            return;
          }
          double dn = 0, de = 0;
          TownshipOffsets(at, reference, dn, de);
          ReadableTownshipOffsets(optionText_, l, l.lsd, point, code[15], at, dn, de);
          north = WriteMetres(dn);
          east = WriteMetres(de);
          AddNote(note, nudgedBy > 1 ? "the point lies between cells beside a meridian: the "
                                       "nearest cell, offsets from its " + point + " point"
                                     : "the cell found 1 m from the point, where the search finds "
                                       "none; offsets from its " + point + " point");
        }
        if (area_ == 'Q') {
          l.quarter = QuarterOfLsd(lsd);
          // Offsets from the quarter's own point.
          int row = 2, column = 2;
          if (asked != kNearestCorner) PointRowColumn(asked, row, column);
          int cornerLsd = 0;
          std::string cornerPoint;
          QuarterPoint(l.quarter, row, column, cornerLsd, cornerPoint);
          GeoPoint reference;
          int status = 0;
          std::string quarterNote;
          if (!TownshipPoint(optionText_, l, cornerLsd, cornerPoint, 'L', reference, status,
                             quarterNote)) {
            result.error = FailureWords(System::Township, false, status);
            return;
          }
          if (asked == kNearestCorner) {
            double dn = 0, de = 0;
            TownshipOffsets(at, reference, dn, de);
            row = dn >= 0 ? 3 : 1;
            column = de >= 0 ? 1 : 3;
            QuarterPoint(l.quarter, row, column, cornerLsd, cornerPoint);
            if (!TownshipPoint(optionText_, l, cornerLsd, cornerPoint, 'L', reference, status,
                               quarterNote)) {
              result.error = FailureWords(System::Township, false, status);
              return;
            }
          }
          point = township::ReferencePointCode(row, column);
          double dn = 0, de = 0;
          TownshipOffsets(at, reference, dn, de);
          ReadableTownshipOffsets(optionText_, l, cornerLsd, cornerPoint, 'L', at, dn, de);
          north = WriteMetres(dn);
          east = WriteMetres(de);
        }
        // A surveyed centre without outline holding the grid's cell: the
        // offsets from the cell's point moved with it.
        if (o.survey && area_ != 'R') {
          SurveyedPoint sp;
          if (SurveyedCellPoint(*o.survey, optionText_, CellOf(l), point, sp) &&
              sp.from->kind == SurveyedKind::kCentre) {
            double dn = 0, de = 0;
            TownshipOffsets(at, GeoPoint{sp.at.latitude, sp.at.longitude}, dn, de);
            north = WriteMetres(dn);
            east = WriteMetres(de);
            destinationSurveyed = true;
            if (sp.divided) AddNote(note, "divided from the surveyed " + sp.from->label);
          }
        }
        location = o.notation.empty() ? WriteTownship(l) : WriteTownshipWell(l, o.notation == "uwi16");
        if (destinationCell) result.cell = TownshipOutline(l, code[15]);
      } else if (o.to == System::BcNts) {
        NtsLocation l;
        ReadSmallNumber(CutView(code, 2, 3), l.primary);
        l.lettered = code[4];
        ReadSmallNumber(CutView(code, 6, 2), l.sixteenth);
        l.block = code[7];
        ReadSmallNumber(CutView(code, 9, 3), l.unit);
        if (area_ == 'Q') l.quarter = code[11];
        if (r.isNts) {
          l.wellPrefix = r.nts.wellPrefix;
          l.wellEvent = r.nts.wellEvent;
        }
        location = o.notation.empty() ? WriteNts(l) : WriteNtsWell(l, o.notation == "uwi16");
        if (destinationCell) result.cell = NtsOutlineOfCode(code, area_ == 'Q');
      } else {
        FrontierLocation l;
        ReadSmallNumber(CutView(code, 2, 2), l.latitude);
        ReadSmallNumber(CutView(code, 4, 2), l.latitudeMinutes);
        ReadSmallNumber(CutView(code, 6, 3), l.longitude);
        ReadSmallNumber(CutView(code, 9, 2), l.longitudeMinutes);
        ReadSmallNumber(CutView(code, 11, 2), l.section);
        if (l.section == 0) l.section = 100;
        if (area_ == 'U') l.unit = code[12];
        location = WriteFrontier(l);
        if (destinationCell) result.cell = FrontierOutlineOfCode(code, area_ == 'U');
      }
      v.push_back(std::move(location));
      v.push_back(std::move(point));
      v.push_back(std::move(north));
      v.push_back(std::move(east));
      break;
    }
    case System::Utm:
    case System::TransverseMercator:
    case System::Lambert:
    case System::Polyconic: {
      GeographicToSystem(o.to, optionText_, in, latitude, longitude, out);
      if (t.status >= kFailure) {
        result.error = FailureWords(o.to, false, t.status);
        return;
      }
      // Far from its centre a projection's series no longer hold: an answer
      // that its own inverse refuses or places elsewhere is no answer.
      if (o.to != System::Utm || !UtmSeriesHold(t.zone, at)) {
        SourceTexts back;
        back.zone = o.to == System::Utm ? t.zone : destinationZone_;
        back.parameters = destinationParameters_;
        back.north = t.north;
        back.east = t.east;
        StepTexts b;
        StepOutputs backOut = b.Outputs();
        SystemToGeographic(o.to, optionText_, back, backOut);
        GeoPoint there;
        if (b.status >= kFailure || !ReadGeoTexts(b, there) ||
            MetresApart(at, there) > kProjectionReadBack) {
          result.error = std::string("the point is too far from the projection's centre: ") +
                         SystemName(o.to) + " coordinates would not convert back to it";
          return;
        }
      }
      if (o.to == System::Utm)
        v = {Trim(t.zone), TrimmedNumber(t.east), TrimmedNumber(t.north)};
      else
        v = {TrimmedNumber(t.east), TrimmedNumber(t.north)};
      break;
    }
    case System::Military:
      GeographicToSystem(o.to, optionText_, in, latitude, longitude, out);
      if (t.status >= kFailure || t.reference.empty()) {
        result.error = FailureWords(o.to, false, t.status);
        return;
      }
      // The routine gives the zone apart from the square and digits.
      v = {Trim(t.zone) + t.reference};
      {
        // A reference stands for its square's south-west corner; at a zone's
        // edge that corner may lie beyond what the zone reaches.
        SourceTexts back;
        back.reference = v[0];
        back.zone = destinationZone_;
        StepTexts b;
        StepOutputs backOut = b.Outputs();
        SystemToGeographic(o.to, optionText_, back, backOut);
        GeoPoint there;
        const double square = std::pow(10.0, 5 - o.precision);
        if (b.status >= kFailure || !ReadGeoTexts(b, there) ||
            MetresApart(at, there) > 1.5 * square + kProjectionReadBack) {
          result.error = "the grid square of " + v[0] +
                         " has its corner beyond the zone's edge, where the reference does not "
                         "convert back; more digits (--precision) name a square that does";
          return;
        }
      }
      break;
  }
  if (o.survey) {
    // Surveyed when every dls side answered from the layer.
    if (o.to == System::Township && !destinationSurveyed) {
      if (result.method != kMethodGrid)
        AddNote(note, area_ == 'R' ? "road allowances are not surveyed cells: the grid's position"
                                   : "no surveyed cell in " + o.survey->Name() +
                                         ": the grid's position");
      result.method = kMethodGrid;
    } else if (o.to == System::Township && result.method.empty()) {
      result.method = kMethodSurvey;
    }
    if (result.method.empty()) result.method = kMethodGrid;
    result.values.push_back(result.method);
  }
  result.note = note;
  result.values.push_back(std::move(note));
  return;
} catch (const std::exception& e) {
  result = ConvertResult();
  result.error = e.what();
}

}  // namespace ostrel
