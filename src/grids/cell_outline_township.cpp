// The cells of a township: each cut from the lattice of its fabric, trimmed
// at the irregular line of a special township, kept when it has area left;
// the road allowances of a special township's sections shaped around its
// cut line.
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "grids/cell_outline.h"
#include "grids/cell_outline_fabric.h"
#include "grids/cell_outline_ring.h"
#include "grids/township_model.h"

namespace ostrel {

namespace outline {

namespace {

using township::Side;

// The lines of a special township of this kind, with the notch corner.
struct SpecialLines {
  HalfPlane lat;
  HalfPlane lon;
  bool hasLat = false;
  bool hasLon = false;
  bool notch = false;
};

// A cut line on the south or west side carries a road allowance of 99 feet:
// the sections proper end that far inside the line (atLine false), their
// road allowances at the line itself (atLine true).
SpecialLines LinesOfKind(const Fabric& f, bool atLine = false) {
  SpecialLines s;
  const double south = f.cornerLatitude + (atLine ? 0.0 : f.rowRa99);
  const double north = f.cornerLatitude;
  const double west = f.cornerLongitude - (atLine ? 0.0 : f.ra99);
  const double east = f.cornerLongitude;
  auto latLine = [&](Side side) {
    s.hasLat = true;
    s.lat = {side, side == Side::kSouth ? south : north};
  };
  auto lonLine = [&](Side side) {
    s.hasLon = true;
    s.lon = {side, side == Side::kWest ? west : east};
  };
  switch (f.kind) {
    case 1: latLine(Side::kSouth); break;
    case 2: latLine(Side::kNorth); break;
    case 3: lonLine(Side::kWest); break;
    case 4: lonLine(Side::kEast); break;
    case 5: case 12: latLine(Side::kNorth); lonLine(Side::kEast); break;
    case 6: case 11: latLine(Side::kNorth); lonLine(Side::kWest); break;
    case 7: case 10: latLine(Side::kSouth); lonLine(Side::kEast); break;
    case 8: case 9: latLine(Side::kSouth); lonLine(Side::kWest); break;
    default: break;
  }
  s.notch = f.kind >= 5 && f.kind <= 8;
  return s;
}

Ring ClipSpecial(const Ring& ring, const SpecialLines& s, bool& cut) {
  Ring out = ring;
  if (s.notch) {
    out = ClipNotch(ring, s.lat, s.lon, Point{s.lat.line, s.lon.line});
  } else {
    if (s.hasLat) out = ClipHalfPlane(out, s.lat);
    if (s.hasLon && out.size() >= 3) out = ClipHalfPlane(out, s.lon);
  }
  cut = out.size() != ring.size();
  if (!cut)
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i].lat != ring[i].lat || out[i].lon != ring[i].lon) cut = true;
  return out;
}

// A cell kept when it has area left; its ring in degrees east. Cells that
// take in a road allowance end at a special township's cut line itself.
bool Finish(const Ring& ring, const Fabric& f, TownshipCell& cell, bool atLine = false) {
  Ring r = ring;
  if (f.kind > 0) {
    bool cut = false;
    r = ClipSpecial(ring, LinesOfKind(f, atLine), cut);
    if (cut) cell.specialKind = f.kind;
  }
  if (r.size() < 3) return false;
  // A cell squeezed to nothing (wholly past a cut) has no area left; a
  // millionth of a square second is far below any real cell.
  if (SignedArea(r) <= 1e-14) return false;
  ToGeoRing(r, cell.ring);
  return true;
}

// Whether a cut moved a vertex of the rectangle's corners.
bool AnyCut(const Lattice& l, bool meridian, int iEast, int iWest, int jSouth, int jNorth) {
  for (int j : {jSouth, jNorth})
    for (int i : {iEast, iWest})
      if (meridian ? l.MeridianCut(i, j) : l.CorrectionCut(i, j)) return true;
  return false;
}

// A township's cells in the making: its fabric, its lattice and the cells
// given so far.
struct CellMaker {
  const Fabric& f;
  const Lattice& l;
  std::vector<TownshipCell>& cells;
};

// Gives the cell with this ring when it has area left, flagged with the cuts
// that moved the corners of its lattice rectangle.
void AddCell(const CellMaker& m, TownshipCell cell, const Ring& ring, int iEast, int iWest,
             int jSouth, int jNorth, bool atLine = false) {
  cell.meridianCut = AnyCut(m.l, true, iEast, iWest, jSouth, jNorth);
  cell.correctionCut = AnyCut(m.l, false, iEast, iWest, jSouth, jNorth);
  if (Finish(ring, m.f, cell, atLine)) m.cells.push_back(std::move(cell));
}

// The half-plane across the line: the part the line cuts away.
HalfPlane Beyond(const HalfPlane& h) {
  HalfPlane b = h;
  switch (h.side) {
    case Side::kSouth: b.side = Side::kNorth; break;
    case Side::kNorth: b.side = Side::kSouth; break;
    case Side::kEast: b.side = Side::kWest; break;
    case Side::kWest: b.side = Side::kEast; break;
  }
  return b;
}

// Around a notch, the strip of 99 feet along the cut line between the
// notch and a section whose road allowance ends where the section does:
// a second piece of the section's road allowance.
void AddNotchStrip(const CellMaker& m, const TownshipCell& cell, int c, int r) {
  const Fabric& f = m.f;
  if (!LinesOfKind(f).notch) return;
  const SpecialLines in = LinesOfKind(f);
  const SpecialLines at = LinesOfKind(f, true);
  // The notch widened by the allowance, less the notch itself: the band
  // along the latitude line, and the band along the longitude line below
  // it (empty where that line carries no allowance).
  Ring widened = RectangleRing(m.l, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
  widened = ClipHalfPlane(widened, Beyond(in.lat));
  if (widened.size() >= 3) widened = ClipHalfPlane(widened, Beyond(in.lon));
  if (widened.size() < 3) return;
  Ring alongLon = ClipHalfPlane(widened, Beyond(at.lat));
  if (alongLon.size() >= 3) alongLon = ClipHalfPlane(alongLon, at.lon);
  for (const Ring& strip : {ClipHalfPlane(widened, at.lat), alongLon}) {
    if (strip.size() < 3 || SignedArea(strip) <= 1e-14) continue;
    TownshipCell piece = cell;
    piece.specialKind = f.kind;
    piece.piece = 2;
    ToGeoRing(strip, piece.ring);
    m.cells.push_back(std::move(piece));
  }
}

// The road allowance of a section of a special township as the section
// with its road allowances cut at the line (outer) less the section proper
// (inner). Around a notch the strip along the cut line can lie apart from
// the section's own road allowance, which one ring cannot hold: the road
// allowance then ends where the section does (apart true). False when
// neither gives the simple shape of a strip along the section.
bool RoadLessSection(const CellMaker& m, const Ring& outer, const Ring& inner, int c, int r,
                     Ring& road, bool& apart) {
  bool cut = false;
  const Ring atSection = ClipSpecial(RectangleRing(m.l, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5),
                                     LinesOfKind(m.f), cut);
  for (const Ring* o : {&outer, &atSection}) {
    Ring less;
    if (o->size() < 3 || !RingLess(*o, inner, less) || RunsOverItself(less)) continue;
    const double expected = SignedArea(*o) - SignedArea(inner);
    if (std::abs(SignedArea(less) - expected) > 1e-6 * SignedArea(*o)) continue;
    road = std::move(less);
    apart = o == &atSection;
    return true;
  }
  return false;
}

// The road allowance of a section of a special township: the section
// with its road allowances cut at the line, less the section proper
// (which ends 99 feet inside a south or west line), so that the road
// allowance along the cut line is the gap between.
void AddSpecialRoad(const CellMaker& m, TownshipCell cell, int c, int r) {
  const Fabric& f = m.f;
  const Lattice& l = m.l;
  cell.meridianCut = AnyCut(l, true, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
  cell.correctionCut = AnyCut(l, false, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
  bool outerCut = false;
  bool innerCut = false;
  const Ring outer = ClipSpecial(RectangleRing(l, 5 * c, 5 * c + 5, 5 * r, 5 * r + 5),
                                 LinesOfKind(f, true), outerCut);
  const Ring inner = ClipSpecial(RectangleRing(l, 5 * c, 5 * c + 4, 5 * r + 1, 5 * r + 5),
                                 LinesOfKind(f), innerCut);
  if (outer.size() < 3 || SignedArea(outer) <= 1e-14) return;
  Ring road;
  bool shaped = false;
  bool apart = false;
  if (inner.size() < 3 || SignedArea(inner) <= 1e-14) {
    road = outer;
    shaped = true;
  } else {
    shaped = RoadLessSection(m, outer, inner, c, r, road, apart);
  }
  if (!shaped) {
    // Not the simple shape of a strip along the section: the road
    // allowance as the lattice has it, cut where the section ends.
    AddCell(m, cell, RoadRing(l, c, r, 5 * c + 5), 5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
    AddNotchStrip(m, cell, c, r);
    return;
  }
  if (road.size() < 3 || SignedArea(road) <= 1e-14) return;
  if (outerCut || innerCut) cell.specialKind = f.kind;
  ToGeoRing(road, cell.ring);
  m.cells.push_back(cell);
  if (apart) AddNotchStrip(m, cell, c, r);
}

// The township itself. Column lines cut onto the meridian double back
// along the boundary (the meridian line, the end of the sections proper,
// the line again): those spikes of no area are no part of the outline.
void AddTownship(const CellMaker& m) {
  TownshipCell cell;
  Ring ring = RectangleRing(m.l, 0, kLines - 1, 0, kLines - 1);
  DropSpikes(ring);
  AddCell(m, cell, ring, 0, kLines - 1, 0, kLines - 1, true);
}

// The section (c, r) with the road allowances along its south and west
// sides, up to the meridian where the next column lies wholly past it.
void AddSectionWithRoad(const CellMaker& m, const TownshipCell& cell, int c, int r) {
  const int iWest = m.f.kind > 0 ? 5 * c + 5 : RoadWestLine(m.l, c, r);
  AddCell(m, cell,
          RectangleRing(m.l, 5 * c, iWest, 5 * r, 5 * r + 5, iWest > 5 * c + 5 ? 5 * c + 5 : 0),
          5 * c, iWest, 5 * r, 5 * r + 5, true);
}

// The road allowance of the section (c, r).
void AddRoad(const CellMaker& m, TownshipCell cell, int c, int r) {
  const Fabric& f = m.f;
  const Lattice& l = m.l;
  if (!f.roads) return;
  cell.road = true;
  // A section wholly past the next meridian leaves no road allowance:
  // the strip up to the meridian line is the road allowance of the
  // last section before it.
  if (SignedArea(RectangleRing(l, 5 * c, 5 * c + 4, 5 * r + 1, 5 * r + 5)) <= 1e-14) return;
  if (f.kind > 0) {
    AddSpecialRoad(m, std::move(cell), c, r);
    return;
  }
  // A row with no road allowance along its south side keeps only the
  // strip along the west side of the section.
  const int iWest = RoadWestLine(l, c, r);
  AddCell(m, std::move(cell),
          f.rowRoad[5 * r] > 0.0
              ? RoadRing(l, c, r, iWest)
              : RectangleRing(l, 5 * c + 4, iWest, 5 * r, 5 * r + 5,
                              iWest > 5 * c + 5 ? 5 * c + 5 : 0),
          5 * c, 5 * c + 5, 5 * r, 5 * r + 5);
}

struct QuarterName {
  const char* name;
  int lsdColumn;  // 0-based first LSD column from the east
  int lsdRow;     // 0-based first LSD row from the south
};
constexpr QuarterName kQuarters[4] = {{"SE", 0, 0}, {"SW", 2, 0}, {"NW", 2, 2}, {"NE", 0, 2}};

// The quarters of the section (c, r), or the one named by only.
void AddQuarters(const CellMaker& m, const TownshipCell& cell, int c, int r,
                 const std::string& only) {
  for (const QuarterName& q : kQuarters) {
    if (!only.empty() && only != q.name) continue;
    TownshipCell qc = cell;
    qc.quarter = q.name;
    const int iEast = 5 * c + q.lsdColumn;
    const int jSouth = 5 * r + 1 + q.lsdRow;
    AddCell(m, std::move(qc), RectangleRing(m.l, iEast, iEast + 2, jSouth, jSouth + 2), iEast, iEast + 2,
            jSouth, jSouth + 2);
  }
}

// The halves of a section: LSD columns and rows from the east and south.
struct HalfName {
  const char* name;
  int lsdColumn, lsdColumns;
  int lsdRow, lsdRows;
};
constexpr HalfName kHalves[4] = {
    {"N", 0, 4, 2, 2}, {"S", 0, 4, 0, 2}, {"E", 0, 2, 0, 4}, {"W", 2, 2, 0, 4}};

// The halves of the section (c, r), or the one named by only.
void AddHalves(const CellMaker& m, const TownshipCell& cell, int c, int r,
               const std::string& only) {
  for (const HalfName& h : kHalves) {
    if (!only.empty() && only != h.name) continue;
    TownshipCell hc = cell;
    hc.quarter = h.name;
    const int iEast = 5 * c + h.lsdColumn;
    const int iWest = iEast + h.lsdColumns;
    const int jSouth = 5 * r + 1 + h.lsdRow;
    const int jNorth = jSouth + h.lsdRows;
    AddCell(m, std::move(hc), RectangleRing(m.l, iEast, iWest, jSouth, jNorth), iEast, iWest, jSouth, jNorth);
  }
}

// The LSDs of the section (c, r), or the one numbered only.
void AddLsds(const CellMaker& m, const TownshipCell& cell, int c, int r, int only) {
  for (int lsd = 1; lsd <= 16; ++lsd) {
    if (only != 0 && lsd != only) continue;
    TownshipCell lc = cell;
    lc.lsd = lsd;
    const int iEast = 5 * c + township::LsdColumn(lsd) - 1;
    const int jSouth = 5 * r + township::LsdRow(lsd);
    AddCell(m, std::move(lc), RectangleRing(m.l, iEast, iEast + 1, jSouth, jSouth + 1), iEast, iEast + 1,
            jSouth, jSouth + 1);
  }
}

// Which cells to give: all (0 and empty) or one section, LSD or quarter.
struct CellFilter {
  int section = 0;
  int lsd = 0;
  std::string quarter;
};

// The cells of one section at the area, those the filter lets pass.
void AddCellsOfSection(const CellMaker& m, TownshipArea area, const CellFilter& only,
                       int section) {
  const int c = township::SectionColumn(section) - 1;
  const int r = township::SectionRow(section) - 1;
  TownshipCell cell;
  cell.section = section;
  switch (area) {
    case TownshipArea::kSection:
      AddCell(m, std::move(cell), RectangleRing(m.l, 5 * c, 5 * c + 4, 5 * r + 1, 5 * r + 5),
              5 * c, 5 * c + 4, 5 * r + 1, 5 * r + 5);
      break;
    case TownshipArea::kSectionWithRoad: AddSectionWithRoad(m, cell, c, r); break;
    case TownshipArea::kRoad: AddRoad(m, std::move(cell), c, r); break;
    case TownshipArea::kQuarter: AddQuarters(m, cell, c, r, only.quarter); break;
    case TownshipArea::kHalf: AddHalves(m, cell, c, r, only.quarter); break;
    case TownshipArea::kLsd: AddLsds(m, cell, c, r, only.lsd); break;
    case TownshipArea::kTownship: break;
  }
}

// The cells of a laid-out township at the area, those the filter lets pass.
void CellsOfFabric(const Fabric& f, TownshipArea area, const CellFilter& only,
                   std::vector<TownshipCell>& cells) {
  const Lattice l(f);
  const CellMaker m{f, l, cells};
  if (area == TownshipArea::kTownship) {
    AddTownship(m);
    return;
  }
  for (int section = 1; section <= 36; ++section) {
    if (only.section != 0 && section != only.section) continue;
    AddCellsOfSection(m, area, only, section);
  }
}

}  // namespace

}  // namespace outline

using outline::CellFilter;
using outline::CellsOfFabric;
using outline::Fabric;
using outline::LayOutFabric;

bool TownshipCells(const std::string& label, int townshipNumber, int range, TownshipArea area,
                   std::vector<TownshipCell>& cells, TownshipFabricInfo* info, char systemDigit) {
  cells.clear();
  Fabric f;
  TownshipFabricInfo own;
  if (!LayOutFabric(label, townshipNumber, range, systemDigit, f, own)) return false;
  if (info != nullptr) *info = own;
  CellsOfFabric(f, area, CellFilter{}, cells);
  return true;
}

bool TownshipCellOutline(const std::string& label, int townshipNumber, int range, int section,
                         int lsd, const std::string& quarter, bool road, TownshipCell& cell,
                         char systemDigit, CorrectionLine line) {
  TownshipArea area = TownshipArea::kSection;
  if (section == 0) area = TownshipArea::kTownship;
  else if (road) area = TownshipArea::kRoad;
  else if (lsd > 0) area = TownshipArea::kLsd;
  else if (!quarter.empty()) area = TownshipArea::kQuarter;
  return TownshipCellOutline(label, townshipNumber, range, area, section, lsd, quarter, cell,
                             systemDigit, line);
}

bool TownshipCellOutline(const std::string& label, int townshipNumber, int range,
                         TownshipArea area, int section, int lsd, const std::string& quarter,
                         TownshipCell& cell, char systemDigit, CorrectionLine line) {
  if (area == TownshipArea::kTownship) {
    section = 0;
  } else if (section < 1 || section > 36) {
    return false;
  }
  if (area != TownshipArea::kLsd) lsd = 0;
  else if (lsd < 1 || lsd > 16) return false;
  const std::string noQuarter;
  const bool quartered = area == TownshipArea::kQuarter || area == TownshipArea::kHalf;
  const std::string& q = quartered ? quarter : noQuarter;
  if (area == TownshipArea::kQuarter && q != "NE" && q != "NW" && q != "SE" && q != "SW")
    return false;
  if (area == TownshipArea::kHalf && q != "N" && q != "S" && q != "E" && q != "W") return false;
  Fabric f;
  TownshipFabricInfo info;
  if (!LayOutFabric(label, townshipNumber, range, systemDigit, f, info)) return false;
  f.ownCorrectionLine = line == CorrectionLine::kOwn;
  std::vector<TownshipCell> cells;
  CellsOfFabric(f, area, CellFilter{section, lsd, q}, cells);
  // (A road allowance's second piece, along a notch, is not the cell.)
  if (cells.empty() || cells[0].piece != 1) return false;
  cell = std::move(cells[0]);
  return true;
}

}  // namespace ostrel
