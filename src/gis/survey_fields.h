// The names of surveyed cells as provincial layers carry them: the parts
// of a cell in separate fields (meridian, range, township, section,
// quarter, LSD) or one legal description, read into the cell's canonical
// label (the text `ostrel grid` writes in its label field); the field
// options of `ostrel survey import`; and whether a cell lies in the grid.
// Plain text work: nothing here opens a file.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "notation/township_notation.h"

namespace ostrel {
struct GeoVertex;  // grids/cell_outline.h
}

namespace ostrel::gis::survey {

enum class CellArea { kLsd, kQuarter, kSection, kTownship };

// "lsd", "quarter", "section", "township".
const char* AreaName(CellArea area);

struct SurveyCell {
  TownshipLocation location;  // no half section, no well parts
  CellArea area = CellArea::kTownship;
  std::string label;          // 07-22-050-09W5, SW-22-050-09W5, 22-050-09W5, 050-09W5
  std::uint64_t key = 0;      // one number per label
};

// The texts of a cell's parts as a layer holds them. Meridian "4", "W4",
// "W4M", "4M" (west unless "E"); range and township whole numbers (a
// township may end in A for the A-type township; "9.0" is 9); section
// 1..36; quarter NE/NW/SE/SW in any case ("N.E." too); LSD 1..16. An empty
// section, quarter or LSD (or 0) makes the cell coarser: no LSD and no
// quarter, a section; no section either, the township.
struct CellParts {
  std::string meridian, range, township, section, quarter, lsd;
};

// The cell the parts name. False with the reason when they name none (a
// part that is not a number, out of range, an LSD outside its quarter).
bool CellFromParts(const CellParts& parts, SurveyCell& cell, std::string& reason);

// The cell a legal description names ("NW-22-050-09W5", "LSD 7 Sec 22 Twp
// 50 Rge 9 W5M", a well identifier stands for its LSD), read with the
// township notation reader. A half section is no cell.
bool CellFromText(std::string_view text, SurveyCell& cell, std::string& reason);

// The field names of the parts; empty: the layer has no such field.
struct FieldNames {
  std::string meridian, range, township, section, quarter, lsd;
};

// --fields meridian=M,range=RGE,township=TWP,section=SEC,quarter=QS,lsd=LS:
// each part at most once, meridian, range and township required. False
// with a message for the user.
bool ParseFieldNames(std::string_view text, FieldNames& names, std::string& error);

// The field names of the Alberta township system polygons, and the other
// spellings the preset accepts for each part (looked up without regard to
// case, the first one the layer has wins).
struct PresetNames {
  std::array<const char*, 5> meridian, range, township, section, quarter, lsd;
};
const PresetNames& AtsPreset();

// --corners NE_E,NE_N,NW_E,NW_N,SW_E,SW_N,SE_E,SE_N: eight field names, the
// easting (or longitude) and northing (or latitude) of the north-east,
// north-west, south-west and south-east corners, in that order.
using CornerFields = std::array<std::string, 8>;
bool ParseCornerFields(std::string_view text, CornerFields& fields, std::string& error);

// A number of a coordinate field: a real number, blanks around it allowed.
bool ReadCoordinate(std::string_view text, double& value);

// Whether a cell lies in the grid: its township exists and, below the
// township, its section is not wholly cut away (by the next meridian, a
// correction line or an irregular township); and how far a point lies from
// the grid's cell. What it needs of a township is worked out once and kept
// (about a kilobyte a township).
class GridCheck {
 public:
  bool Exists(const SurveyCell& cell);

  // The distance in kilometres from a point (degrees north and east) to the
  // grid's cell of that label, zero inside it; for a cell that Exists. The
  // cell is taken as the box in latitude and longitude of its outline: a
  // section's or township's own, a quarter's or LSD's its share of its
  // section's box (of a section cut by a meridian, a correction line or an
  // irregular township, the whole section's box). Out of a cut section, the
  // distance is within a few metres of the one to the cell's outline.
  double DistanceKm(const SurveyCell& cell, double latitude, double longitude);

 private:
  struct Box {
    double south, north, west, east;
  };
  struct Township {
    std::bitset<37> present;  // bit 0: the township
    std::bitset<37> whole;    // the sections no line cuts
    bool outlined = false;    // boxes[0] made, when first asked for
    std::array<Box, 37> boxes;  // of the sections; 0: the township
  };
  Township& Find(const TownshipLocation& l);
  // The box of a ring; of no ring, one that holds nothing.
  static Box BoxOf(const std::vector<GeoVertex>& ring);

  std::unordered_map<std::uint32_t, Township> townships_;
  std::uint32_t lastKey_ = 0;
  Township* last_ = nullptr;  // the last one found (the map's nodes stay put)
};

}  // namespace ostrel::gis::survey
