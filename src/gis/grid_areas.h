// What the planning (grid_plan.cpp) and the making (grid_layer.cpp) of a
// grid layer share: the --area names read into the grids' own areas, and
// whether a cell reaches into the request's box.
#pragma once

#include <algorithm>
#include <string>

#include "gis/grid_layer.h"
#include "grids/cell_outline.h"

namespace ostrel::gis {

// dls: lsd, quarter, section, road, section-road, township.
inline bool ReadTownshipArea(const std::string& area, TownshipArea& out) {
  if (area == "lsd") out = TownshipArea::kLsd;
  else if (area == "quarter") out = TownshipArea::kQuarter;
  else if (area == "section") out = TownshipArea::kSection;
  else if (area == "road") out = TownshipArea::kRoad;
  else if (area == "section-road") out = TownshipArea::kSectionWithRoad;
  else if (area == "township") out = TownshipArea::kTownship;
  else return false;
  return true;
}

// nts: quarter, unit, block, sheet.
inline bool ReadNtsArea(const std::string& area, NtsArea& out) {
  if (area == "quarter") out = NtsArea::kQuarterUnit;
  else if (area == "unit") out = NtsArea::kUnit;
  else if (area == "block") out = NtsArea::kBlock;
  else if (area == "sheet") out = NtsArea::kSheet50k;
  else return false;
  return true;
}

// Whether the ring's extent overlaps the request's box.
inline bool RingTouchesBox(const GeoRing& ring, const GridRequest& r) {
  double s = 90, n = -90, w = 180, e = -180;
  for (const GeoVertex& v : ring) {
    s = std::min(s, v.latitude);
    n = std::max(n, v.latitude);
    w = std::min(w, v.longitude);
    e = std::max(e, v.longitude);
  }
  return s < r.north && n > r.south && w < r.east && e > r.west;
}

}  // namespace ostrel::gis
