// What the window's cell map draws, without Qt: the township (or the BC/NTS
// block, or the Frontier grid area) around a conversion's survey cell, laid
// out from the cell outlines alone on a plane in metres, north up: its lines
// by level, road allowances, numbers, the cell highlighted, the other
// side's cell, the place, the labels at the edges; and the scale bar for a
// zoom.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/conversion_state.h"
#include "app/run_conversion.h"

namespace quorvel {

// A point on the map's plane: metres east and north of its origin.
struct MapXY {
  double x = 0.0;
  double y = 0.0;
};
using MapRing = std::vector<MapXY>;

// The lines of a frame, from the finest to the boundary.
enum class MapLine {
  kCell,      // LSDs, quarter units, Frontier units
  kQuarter,   // quarter sections
  kMajor,     // sections, units, Frontier sections
  kBoundary,  // the township, block or grid area
};

struct MapOutline {
  MapRing ring;
  MapLine line = MapLine::kCell;
};

// A cell's number or letter at its centre. size is the cell's side in
// metres: the drawing shows the label where the cell is large enough on
// screen to hold it.
struct MapLabel {
  std::string text;
  MapXY at;
  double size = 0.0;
  bool major = false;  // a section's or unit's number (larger type)
};

// A box on the plane, grown by the points added to it.
struct MapBox {
  double west = 0.0, south = 0.0, east = 0.0, north = 0.0;
  bool set = false;  // a point has been added
  void add(const MapXY& p);
  void add(const MapRing& ring);
  double width() const { return east - west; }
  double height() const { return north - south; }
};

struct CellMapScene {
  // The plane's origin, in degrees, and its scales: metres per degree of
  // latitude and of longitude there (the ellipsoid's radii of curvature).
  double originLatitude = 0.0, originLongitude = 0.0;
  double metresPerDegreeLatitude = 0.0, metresPerDegreeLongitude = 0.0;

  std::vector<MapRing> roads;         // road allowances, filled
  std::vector<MapOutline> outlines;   // in drawing order: finest first
  std::vector<MapLabel> labels;
  MapRing cell;                       // the highlighted cell
  std::string cellLabel;              // its label as the tool writes it
  MapRing otherCell;                  // the other side's cell, outlined
  std::string otherLabel;
  std::optional<MapXY> point;         // the place
  // Labels outside the frame: the meridian above, the township at the left
  // and the range below (a block's or grid area's name above).
  std::string top, left, bottom;
  MapBox frame;                       // the township, block or grid area
  MapBox fit;                         // what a fit shows: the frame, the other cell, the point

  bool empty() const { return outlines.empty(); }
  MapXY Project(double latitude, double longitude) const;
};

// A survey cell as the routines write it: its page and 16-character code.
struct MapCell {
  Page page = Page::TwpRge;
  std::string code;
};

// The cell the map frames and highlights, the other side's cell, and the
// place on the datum of the highlighted cell's side.
struct MapRequest {
  std::optional<MapCell> cell;
  std::optional<MapCell> other;
  std::optional<Place> point;
};

// The map of a run that answered: the source's survey cell where the
// source page is a survey page, else the destination's; the other side's
// survey cell outlined; where neither side is a survey grid, the cell of
// the township, BC/NTS or Frontier grid that holds the place. The window
// state's codes are read after the run.
MapRequest MapOfRun(const ConversionState& state, const WindowValues& values,
                    const RunOutcome& outcome);

// Lays out the scene. False with why when the request names no cell of a
// grid (the scene is then empty).
bool BuildCellMap(const MapRequest& request, CellMapScene& scene, std::string& why);

// The scale bar for a zoom: the longest length of 1, 2 or 5 times a power
// of ten metres that is at most maxPixels long, its length in pixels and
// its caption ("500 m", "2 km").
struct ScaleBar {
  double metres = 0.0;
  double pixels = 0.0;
  std::string caption;
};
ScaleBar ScaleBarFor(double metresPerPixel, double maxPixels);

}  // namespace quorvel
