// A grid layer: every cell of a survey grid in an area, as labelled
// polygons. The area is a township ("050-09W5"), a block of townships
// ("046-09W5..050-12W5"), an NTS map sheet ("094-B-16", "094B") or a box of
// latitude and longitude.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "grids/cell_outline.h"

namespace ostrel::gis {

enum class GridSystem { kDls, kNts, kFrontier };

struct GridRequest {
  GridSystem system = GridSystem::kDls;
  // dls: lsd, quarter, section, road, township; nts: quarter, unit, block,
  // sheet; frontier: unit, section.
  std::string area = "lsd";
  std::string within;       // a township, townships, or an NTS sheet
  bool hasBox = false;      // --bbox
  double south = 0.0, west = 0.0, north = 0.0, east = 0.0;  // degrees, east positive
};

// The fields of every cell, in order: label, the parts of the system, note.
std::vector<std::string> GridFieldNames(GridSystem system);

// One cell: values in the order of GridFieldNames, and its outline.
struct GridCell {
  std::vector<std::string> values;
  GeoRing ring;
};

// The plan of a layer: what the request names, checked, and how many cells
// it holds at most (for the size check and the progress bar).
struct GridPlan {
  GridRequest request;
  std::uint64_t estimatedCells = 0;
  // dls: the townships, as label, township, range.
  struct Township {
    std::string label;
    int township;
    int range;
  };
  std::vector<Township> townships;
  // nts and frontier: the parent cells to walk.
  std::vector<NtsCell> ntsParents;
  NtsArea ntsParentArea = NtsArea::kSheet250k;
  std::vector<FrontierCell> gridAreas;  // section 0: a whole grid area
};

// Reads and checks the request. False with a message for the user: an
// unknown area, a --within that names no area, a box with south above
// north or outside the grid.
bool PlanGrid(const GridRequest& request, GridPlan& plan, std::string& error);

// Calls emit for every cell of the plan, in order; within a box only the
// cells that reach into the box. emit may take the cell's contents (swap
// them for others): the next cell replaces them all. done is called after
// each township or parent cell with the share of the work done (0..1).
void EmitGrid(const GridPlan& plan, const std::function<void(GridCell&)>& emit,
              const std::function<void(double)>& done = {});

class FeatureWriter;

// Writes every cell of the plan as a polygon, in EmitGrid's order, to the
// writer: the cells are made on a second thread in batches while the
// writer writes those before them, a few batches at most in memory.
// progress is called on the calling thread, as EmitGrid's done. What the
// writer throws is thrown here, once the second thread has stopped.
void WriteGrid(const GridPlan& plan, FeatureWriter& writer,
               const std::function<void(double)>& progress = {});

}  // namespace ostrel::gis
