// The outline of a survey cell as a polygon in latitude and longitude: the
// LSDs, quarter sections, sections, road allowances and townships of the
// township grid, the quarter units, units, blocks and map sheets of the
// BC/NTS grid, and the units and sections of the Frontier grid.
//
// A township is laid out once with the same fabric the conversions use (the
// march from the 49th parallel, the correction tables, the bow of the
// boundaries between range lines) and every cell of it is cut from one
// lattice of vertices, so neighbouring cells share their edges exactly.
// Edges carry a vertex at every LSD line they cross, which keeps them within
// a centimetre of the bowed grid line. Cells cut by the next meridian, a
// correction line or the irregular line of a special township end at the
// cut; cells wholly past it are not given.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace ostrel {

// A vertex: degrees north, degrees east (west negative).
struct GeoVertex {
  double latitude = 0.0;
  double longitude = 0.0;
};

// An outer ring, counter-clockwise, not closed (the last vertex is not the
// first repeated).
using GeoRing = std::vector<GeoVertex>;

// The planar signed area of a ring in square degrees, positive when the
// ring runs counter-clockwise (east to the right, north up).
double RingSignedArea(std::span<const GeoVertex> ring);

// True when the point lies inside the ring (or on its boundary).
bool RingContains(std::span<const GeoVertex> ring, double latitude, double longitude);

// ---------------------------------------------------------------------------
// Township grid
// ---------------------------------------------------------------------------

// kSectionWithRoad: a section together with the road allowances along its
// south and west sides. kHalf: the north, south, east or west half of a
// section (quarter "N", "S", "E" or "W"), for one cell's outline.
enum class TownshipArea { kLsd, kQuarter, kSection, kRoad, kTownship, kSectionWithRoad, kHalf };

// One cell of a township: its parts and outline. A road allowance carries
// the number of the section whose south and west sides it runs along.
struct TownshipCell {
  int section = 0;       // 1..36; 0 for the township
  int lsd = 0;           // 1..16 for an LSD
  std::string quarter;   // "NE", "NW", "SE", "SW" for a quarter section
  bool road = false;     // a road allowance
  bool meridianCut = false;  // cut by the next meridian
  bool correctionCut = false;  // trimmed at a correction line
  int specialKind = 0;   // kind 1..12 of an irregular township the cell is cut by
  // 1; 2 for the second piece of a road allowance: the strip along the cut
  // line of a notched irregular township, apart from the section's own
  // road allowance (the cells hold one ring each).
  int piece = 1;
  GeoRing ring;
};

// A township's description and how it was laid out.
struct TownshipFabricInfo {
  int system = 0;        // survey system 1..5 used
  int specialKind = 0;   // 0, or the irregular township's kind 1..12
  bool aType = false;    // an A-type township
};

// Every cell of one township at the area asked for, in section order (and
// LSD or quarter order within a section). label is a meridian label ("W5",
// "E1", "WA"); systemDigit is the survey system digit of a location code
// ('0' the location's own system, '3' an A-type township where one exists,
// '4' and '5' the systems without road allowances). False when the
// township names no place (bad numbers, a system that does not suit the
// label, a range wholly past the next meridian); cells is then empty.
bool TownshipCells(const std::string& label, int township, int range, TownshipArea area,
                   std::vector<TownshipCell>& cells, TownshipFabricInfo* info = nullptr,
                   char systemDigit = '0');

// Where a township on a correction line ends: on the line shared with the
// townships across it (kShared, the outlines that tile), or on its own
// boundary as its own base lays it out (kOwn, the corners the reference
// points of a cut cell are placed between).
enum class CorrectionLine { kShared, kOwn };

// The outline of one cell: an LSD (lsd 1..16), a quarter section (quarter
// "NE".."SW"), a section (both empty), its road allowance (road true) or the
// township (section 0). False when the cell does not exist or is wholly cut
// away.
bool TownshipCellOutline(const std::string& label, int township, int range, int section,
                         int lsd, const std::string& quarter, bool road, TownshipCell& cell,
                         char systemDigit = '0', CorrectionLine line = CorrectionLine::kShared);
// The same by area: the LSD, quarter, half, section, road allowance or
// section with its road allowances of the section (lsd and quarter as the
// area needs them), or the township.
bool TownshipCellOutline(const std::string& label, int township, int range, TownshipArea area,
                         int section, int lsd, const std::string& quarter, TownshipCell& cell,
                         char systemDigit = '0', CorrectionLine line = CorrectionLine::kShared);

// ---------------------------------------------------------------------------
// BC/NTS grid
// ---------------------------------------------------------------------------

enum class NtsArea { kQuarterUnit, kUnit, kBlock, kSheet50k, kSheet250k };

// A cell of the BC/NTS grid: the sheet parts down to the area's level.
struct NtsCell {
  int primary = 0;       // 0..120, 340, 560, 780, 910
  char lettered = 'A';
  int sixteenth = 0;     // 0 for a 1:250 000 sheet
  char block = 0;        // 0 above the block level
  int unit = 0;          // 0 above the unit level
  char quarter = 0;      // 0 above the quarter unit level
  GeoRing ring;
};

// The outline of a cell: the parts above the area's level must be set; those
// below are ignored. False when a part is out of range.
bool NtsCellOutline(NtsCell& cell, NtsArea area);

// Every cell at the area inside one cell of a coarser level (a 1:250 000
// sheet: sixteenth 0; a 1:50 000 sheet; a block; a unit). False when the
// parent is no cell or the area is not below the parent's level.
bool NtsCellsWithin(const NtsCell& parent, NtsArea parentArea, NtsArea area,
                    std::vector<NtsCell>& cells);

// ---------------------------------------------------------------------------
// Frontier grid
// ---------------------------------------------------------------------------

enum class FrontierArea { kUnit, kSection };

// A cell of the Frontier grid: a grid area named by its north-east corner
// (degrees and minutes north, degrees and minutes west), a section 1..100
// and a unit 'A'..'P' (0 for the section).
struct FrontierCell {
  int latitude = 0;
  int latitudeMinutes = 0;
  int longitude = 0;
  int longitudeMinutes = 0;
  int section = 0;
  char unit = 0;
  GeoRing ring;
};

// The outline of a section (unit 0) or unit. False when the grid area,
// section or unit is no cell.
bool FrontierCellOutline(FrontierCell& cell);

// Every section, or every unit, of a grid area. False when it is no grid area.
bool FrontierCellsOfGridArea(int latitude, int latitudeMinutes, int longitude,
                             int longitudeMinutes, FrontierArea area,
                             std::vector<FrontierCell>& cells);

}  // namespace ostrel
