// Surveyed answers of the conversion: a township cell's point from the
// surveyed cells (its own, or one divided from the finest coarser surveyed
// cell), and the surveyed cell that holds a point on the way back.
#include <array>
#include <string>
#include <vector>

#include "grids/township_status.h"
#include "notation/converter_steps.h"
#include "notation/grid_notation.h"

namespace ostrel::convert {

namespace {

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

// The grid's cell at the area wanted (LSD, quarter or section) that holds
// a point.
bool GridCellAt(const std::string& options, SurveyedArea wanted, const GeoVertex& g,
                TownshipLocation& l) {
  DestinationTexts in;
  in.templateCode =
      "1" + std::string(11, ' ') + "CC0" + (wanted == SurveyedArea::kSection ? 'S' : 'L');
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
  l.aType = township::NamesATypeTownship(t.status);
  if (wanted == SurveyedArea::kLsd) l.lsd = lsd;
  if (wanted == SurveyedArea::kQuarter) l.quarter = QuarterOfLsd(lsd);
  return true;
}

// The cell at the area wanted of the finest coarser surveyed cell holding
// the point: the grid's cell found where the grid finds the point in the
// grid's outline of the coarser cell (bilinear fractions of the four
// corners), with its corners and centre divided from the surveyed ones.
bool DividedDestinationCell(const SurveyedCells& survey, const std::string& options,
                            SurveyedArea wanted, const SurveyedCell& coarser,
                            const GeoVertex& point, TownshipLocation& l,
                            std::array<GeoVertex, 4>& corner, GeoVertex& centre) {
  TownshipLocation c;
  std::array<GeoVertex, 4> gridCorner;
  double u = 0, v = 0;
  if (!ReadCellLabel(coarser.label, c) || !BilinearFractions(coarser.corners(), point, u, v) ||
      !GridCorners(c, gridCorner, nullptr))
    return false;
  // The grid's cell at the matching place of the grid's outline.
  if (!GridCellAt(options, wanted, BilinearPoint(gridCorner, u, v), l)) return false;
  // It must lie in the coarser cell.
  TownshipLocation up = l;
  while (AreaOf(up) != coarser.area && ParentCell(up)) {
  }
  if (WriteTownship(up) != coarser.label) return false;
  SurveyedPoint sp;
  if (!DividedCorners(survey, options, l, corner) ||
      !SurveyedCellPoint(survey, options, l, "CC", sp))
    return false;
  centre = sp.at;
  return true;
}

// The destination's values of a surveyed cell (its corners and centre):
// the location, the reference point asked (the nearest corner for two
// blanks) and the point's offsets from it.
void SurveyedValues(const std::array<GeoVertex, 4>& corner, const GeoVertex& centre,
                    const std::string& asked, const std::string& notation,
                    const TownshipLocation* well, const GeoPoint& at, TownshipLocation& l,
                    std::vector<std::string>& values) {
  int row = 2, column = 2;
  if (asked == kNearestCorner) {
    double u = 0.5, v = 0.5;
    BilinearFractions(corner, GeoVertex{at.latitude, at.longitude}, u, v);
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
}

}  // namespace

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

// The surveyed cell the point is asked of: the location's own cell, a
// half's point as one of its quarter's, a township's centre as the
// township's own or as the corner of sections 15, 16, 21 and 22.
bool SurveyedSource(const SurveyedCells& survey, const std::string& options, const Reading& r,
                    bool outline, GeoPoint& at, GeoRing& surveyedCell, std::string& note) {
  const TownshipLocation& l = r.township;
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
  bool surveyed = SurveyedCellPoint(survey, options, target, targetPoint, sp);
  if (!surveyed && l.section == 0) {
    target.section = 15;
    surveyed = SurveyedCellPoint(survey, options, target, "NW", sp);
  }
  if (!surveyed) return false;
  at = {sp.at.latitude, sp.at.longitude};
  MoveByOffsets(at, r.north, r.east);
  if (sp.divided) AddNote(note, "divided from the surveyed " + sp.from->label);
  if (outline && l.section != 0 && !l.half) {
    std::array<GeoVertex, 4> corner;
    if (!sp.divided && sp.from->kind != SurveyedKind::kCentre)
      surveyedCell.assign(sp.from->ring().begin(), sp.from->ring().end());
    else if (sp.from->kind != SurveyedKind::kCentre &&
             DividedCorners(survey, options, target, corner))
      surveyedCell.assign(corner.begin(), corner.end());
  }
  return true;
}

// The cell itself when the layer has it, else the cell of the finest
// coarser surveyed cell holding the point, given the outline divided the
// same way.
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
  if (own) {
    if (!ReadCellLabel(own->label, l)) return false;
    corner = own->corners();
    centre = own->centre;
    if (outline) ring.assign(own->ring().begin(), own->ring().end());
  } else if (coarser) {
    if (!DividedDestinationCell(survey, options, wanted, *coarser,
                                GeoVertex{at.latitude, at.longitude}, l, corner, centre))
      return false;
    if (outline) ring.assign(corner.begin(), corner.end());
    AddNote(note, "divided from the surveyed " + coarser->label);
  } else {
    return false;
  }
  SurveyedValues(corner, centre, asked, notation, well, at, l, values);
  return true;
}

bool SurveyedCentreOffsets(const SurveyedCells& survey, const std::string& options,
                           const TownshipLocation& l, const std::string& point, const GeoPoint& at,
                           std::string& north, std::string& east, std::string& note) {
  SurveyedPoint sp;
  if (!SurveyedCellPoint(survey, options, CellOf(l), point, sp) ||
      sp.from->kind != SurveyedKind::kCentre)
    return false;
  double dn = 0, de = 0;
  TownshipOffsets(at, GeoPoint{sp.at.latitude, sp.at.longitude}, dn, de);
  north = WriteMetres(dn);
  east = WriteMetres(de);
  if (sp.divided) AddNote(note, "divided from the surveyed " + sp.from->label);
  return true;
}

}  // namespace ostrel::convert
