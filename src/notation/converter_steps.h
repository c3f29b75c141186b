// What the files of the conversion share: one value's state on its way from
// the source to the destination, the texts a step writes into, the small
// helpers every step uses, and what each file gives the others. Private to
// src/notation.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/cell_outline.h"
#include "grids/township_model.h"
#include "notation/conversion_steps.h"
#include "notation/converter.h"
#include "notation/nts_notation.h"
#include "notation/surveyed_cells.h"
#include "notation/township_notation.h"

namespace ostrel::convert {

inline constexpr const char* kNearestCorner = "  ";

// ConvertResult::method: the surveyed cells answered, or the grid.
inline constexpr const char* kMethodSurvey = "survey";
inline constexpr const char* kMethodGrid = "grid";

// Whether note holds part as one of its "; "-separated parts.
inline bool HasNotePart(std::string_view note, std::string_view part) {
  for (std::size_t at = note.find(part); at != std::string_view::npos;
       at = note.find(part, at + 1)) {
    const std::size_t end = at + part.size();
    if ((at == 0 || note.substr(at - 2, 2) == "; ") &&
        (end == note.size() || note.substr(end, 2) == "; "))
      return true;
  }
  return false;
}

// Adds the parts of words ("a; b") the note does not hold yet: what the
// source and the destination both say (a cut by the meridian, an irregular
// township) is said once.
inline void AddNote(std::string& note, std::string_view words) {
  while (!words.empty()) {
    const std::size_t cut = words.find("; ");
    const std::string_view part = words.substr(0, cut);
    if (!part.empty() && !HasNotePart(note, part)) {
      if (!note.empty()) note += "; ";
      note += part;
    }
    if (cut == std::string_view::npos) break;
    words.remove_prefix(cut + 2);
  }
}

struct GeoPoint {
  double latitude = 0;   // degrees north
  double longitude = 0;  // degrees east
};

// Every text a step may write, owned by one conversion.
struct StepTexts {
  std::string code, zone, latitude, longitude, north, east, reference;
  int status = 0;
  StepOutputs Outputs() {
    return StepOutputs{code, zone, latitude, longitude, north, east, reference, status};
  }
};

inline bool ReadGeoTexts(const StepTexts& t, GeoPoint& p) {
  return ReadFiniteReal(t.latitude, p.latitude) && ReadFiniteReal(t.longitude, p.longitude);
}

// A routine's fixed-point text without its blanks, a negative zero written
// as zero.
inline std::string TrimmedNumber(const std::string& routineText) {
  std::string text = Trim(routineText);
  if (!text.empty() && text[0] == '-' &&
      text.find_first_not_of("0.", 1) == std::string::npos)
    text.erase(0, 1);
  return text;
}

// ---------------------------------------------------------------------------
// What one value carries from step to step
// ---------------------------------------------------------------------------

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

// One conversion on its way: what was read, the place found, and the texts
// and notes the steps hand on.
struct Conversion {
  Reading reading;
  System from = System::LatLon;  // the source's system, given or detected
  GeoPoint at;                   // the place
  bool asRead = false;  // at holds what its degree texts read as (no need to round it so)
  // The place's texts as the source step wrote them, or as written from its
  // degrees; empty while nothing wrote them.
  std::string latitude, longitude;
  int sourceStatus = 0;
  std::string note;              // the notes so far, joined by "; "
  GeoRing surveyedCell;          // the surveyed outline of a dls source, when surveyed
  bool destinationCell = false;  // the destination cell's outline is wanted
  bool destinationSurveyed = false;
};

// The destination reads the texts the source step wrote (the township
// source may have placed the point itself); a point without them has them
// written from its degrees, where a routine reads them.
inline void WriteDegreeTexts(Conversion& c) {
  if (c.latitude.empty()) {
    c.latitude = WriteDegrees(c.at.latitude);
    c.longitude = WriteDegrees(c.at.longitude);
  }
}

// What the search for a survey grid's cell found besides the routine's
// texts: the township search's offsets as numbers (metres set when it gave
// them so), and how far the point was moved to find a cell (0 not at all).
struct CellSearch {
  bool metres = false;
  double north = 0;
  double east = 0;
  double nudgedBy = 0;
};

// A survey grid's answer as written: the location, its reference point and
// the offsets in metres.
struct GridAnswer {
  std::string location, point, north, east;
};

// ---------------------------------------------------------------------------
// Township points and read-back offsets (township_points.cpp)
// ---------------------------------------------------------------------------

// A point of a quarter section (row 1 south to 3 north, column 1 east to 3
// west) as a corner of one of its four LSDs.
inline void QuarterPoint(const std::string& quarter, int row, int column, int& lsd,
                         std::string& point) {
  const int baseRow = quarter[0] == 'N' ? 3 : 1;
  const int baseColumn = quarter[1] == 'E' ? 1 : 3;
  lsd = township::LsdNumber(baseRow + (row == 3 ? 1 : 0), baseColumn + (column == 3 ? 1 : 0));
  point = std::string(1, row == 1 ? 'S' : 'N') + (column == 1 ? 'E' : 'W');
}

inline std::string QuarterOfLsd(int lsd) {
  return std::string(1, township::LsdRow(lsd) >= 3 ? 'N' : 'S') +
         (township::LsdColumn(lsd) <= 2 ? 'E' : 'W');
}

inline bool PointRowColumn(const std::string& point, int& row, int& column) {
  township::ReferencePoint p;
  if (!township::FindReferencePoint(point, p)) return false;
  row = p.row;
  column = p.column;
  return true;
}

// The centre of a half section: a point of one of its quarters.
struct HalfSection {
  char half;
  const char* quarter;
  int row, column;
  const char* name;
};
inline constexpr HalfSection kHalves[] = {{'N', "NE", 2, 3, "north"},
                                          {'S', "SE", 2, 3, "south"},
                                          {'E', "NE", 1, 2, "east"},
                                          {'W', "NW", 1, 2, "west"}};

// Offsets in metres of a point from a reference on the township grid's figure.
inline void TownshipOffsets(const GeoPoint& point, const GeoPoint& reference, double& north,
                            double& east) {
  const township::Scales scales = township::ScalesAt(reference.latitude);  // one sine
  north = (point.latitude - reference.latitude) * scales.fLat / township::kFeetPerMetre;
  east = (point.longitude - reference.longitude) * scales.fLon / township::kFeetPerMetre;
}

// Moves a point by offsets in metres north and east on the grid's figure
// (the inverse of TownshipOffsets).
inline void MoveByOffsets(GeoPoint& at, double north, double east) {
  const double latitude = at.latitude;
  at.latitude += north * township::kFeetPerMetre / township::FLat(latitude);
  at.longitude += east * township::kFeetPerMetre / township::FLon(latitude);
}

// A township cell's reference point to latitude and longitude. When the
// routine finds no point because the reference point lies beyond a line
// that cuts the cell, the point is placed on the part of the cell that
// exists, between the corners of its outline.
// The offsets in metres (north, east) move the point, on the grid's figure.
bool TownshipPoint(const std::string& options, const TownshipLocation& l, int lsd,
                   const std::string& point, char area, GeoPoint& at, int& status,
                   std::string& note, double north = 0, double east = 0,
                   std::string* latitude = nullptr, std::string* longitude = nullptr);

// Offsets in metres of a point from a township cell's reference point, as
// the reading side takes them: (north, east) is the estimate on entry and
// is corrected until reading the offsets back lands on the point.
void ReadableTownshipOffsets(const std::string& options, const TownshipLocation& l, int lsd,
                             const std::string& point, char area, const GeoPoint& at,
                             double& north, double& east);

// ---------------------------------------------------------------------------
// Surveyed answers (surveyed_answers.cpp)
// ---------------------------------------------------------------------------

// A township cell at its own area: an LSD, a quarter section, a section, or
// the township (section 0). Well parts and halves are not part of a cell.
TownshipLocation CellOf(const TownshipLocation& l);

// A township source's point from the surveyed cells, moved by the reading's
// offsets; with outline, the surveyed outline of its cell when there is one.
// False when no cell holding it is surveyed.
bool SurveyedSource(const SurveyedCells& survey, const std::string& options, const Reading& r,
                    bool outline, GeoPoint& at, GeoRing& surveyedCell, std::string& note);

// The surveyed cell at the area asked (L, Q or S) that holds the point, as
// the destination's values (location, reference point, offsets); with
// outline, its outline in ring. False when no surveyed outline holds it.
bool SurveyedDestination(const SurveyedCells& survey, const std::string& options, char area,
                         const std::string& asked, const std::string& notation,
                         const TownshipLocation* well, const GeoPoint& at, bool outline,
                         std::vector<std::string>& values, GeoRing& ring, std::string& note);

// A surveyed centre without outline holding the grid's destination cell:
// the offsets from the cell's point moved with it. False, the offsets left
// as they are, elsewhere.
bool SurveyedCentreOffsets(const SurveyedCells& survey, const std::string& options,
                           const TownshipLocation& l, const std::string& point, const GeoPoint& at,
                           std::string& north, std::string& east, std::string& note);

// ---------------------------------------------------------------------------
// Cell outlines of answers (answer_outlines.cpp)
// ---------------------------------------------------------------------------

// area: 'R' a section with its road allowances; any other letter the
// location's own cell (LSD, quarter, section or township).
GeoRing TownshipOutline(const TownshipLocation& l, char area);

// "2PPPLSSBUUUQ..": primary, lettered, sixteenth, block, unit, quarter.
GeoRing NtsOutlineOfCode(const std::string& code, bool quarter);

// "3DDMMDDDMMSSU..": the grid area's north-east corner, section and unit.
GeoRing FrontierOutlineOfCode(const std::string& code, bool unit);

// The source cell's outline into cell (left as it is for a source without
// one); a surveyed outline of a dls source is taken over.
void SourceOutline(const Reading& r, System from, char area, GeoRing& surveyedCell,
                   GeoRing& cell);

}  // namespace ostrel::convert
