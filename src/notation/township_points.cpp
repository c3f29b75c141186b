// Township points of the conversion: a cell's reference point to latitude
// and longitude (on the part that exists of a cell cut by a line), and the
// offsets of a point from a reference point as the reading side takes them.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "grids/geographic_to_township.h"
#include "grids/township_status.h"
#include "grids/township_to_geographic.h"
#include "notation/converter_steps.h"
#include "notation/status_words.h"

namespace ostrel::convert {

namespace {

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

// The status of the part of a cut cell that exists: that of its first
// corner the routine finds (a corner of an area cut off altogether, 7000,
// is none); -1 when there is none. in holds the offsets and gets each
// corner's code.
int ExistingPartStatus(const std::string& options, const TownshipLocation& l, int lsd, char area,
                       SourceTexts& in) {
  for (const char* c : {"SE", "SW", "NE", "NW"}) {
    StepTexts s;
    StepOutputs sout = s.Outputs();
    in.code = TownshipCode(l, lsd, c, area);
    SystemToGeographic(System::Township, options, in, sout);
    if (s.status < kFailure && !township::AreaCutOff(s.status)) return s.status;
  }
  return -1;
}

// A point inside the ring on the parallel (or else the meridian) through
// the point: the middle of the longest stretch of that line inside it. For
// a point between a cut cell's corners that falls in a notch cut out of it.
bool PointInsideRing(const GeoRing& ring, GeoPoint& at) {
  for (const bool alongParallel : {true, false}) {
    std::vector<double> crossings;
    const double fixed = alongParallel ? at.latitude : at.longitude;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
      const double a = alongParallel ? ring[i].latitude : ring[i].longitude;
      const double b = alongParallel ? ring[i + 1].latitude : ring[i + 1].longitude;
      if ((a <= fixed) == (b <= fixed)) continue;
      const double t = (fixed - a) / (b - a);
      const double u0 = alongParallel ? ring[i].longitude : ring[i].latitude;
      const double u1 = alongParallel ? ring[i + 1].longitude : ring[i + 1].latitude;
      crossings.push_back(u0 + t * (u1 - u0));
    }
    std::sort(crossings.begin(), crossings.end());
    double best = 0, middle = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
      if (crossings[i + 1] - crossings[i] > best) {
        best = crossings[i + 1] - crossings[i];
        middle = (crossings[i] + crossings[i + 1]) / 2;
      }
    if (best <= 0) continue;
    (alongParallel ? at.longitude : at.latitude) = middle;
    return true;
  }
  return false;
}

// The point at row and column (1..3 from the south and the east) of the
// part of a cell that exists, between the corners of its outline (inside
// the outline: where that point falls in a notch, on the parallel through
// it), moved by the offsets.
bool PlaceBetweenCorners(const GeoRing& ring, int row, int column, double north, double east,
                         GeoPoint& at) {
  GeoPoint corner[4];
  if (!OutlineCorners(ring, corner)) return false;
  const double fy = (row - 1) / 2.0;     // 0 south, 1 north
  const double fx = (column - 1) / 2.0;  // 0 east, 1 west
  auto blend = [&](double GeoPoint::*m) {
    return (1 - fy) * ((1 - fx) * corner[0].*m + fx * corner[1].*m) +
           fy * ((1 - fx) * corner[2].*m + fx * corner[3].*m);
  };
  at.latitude = blend(&GeoPoint::latitude);
  at.longitude = blend(&GeoPoint::longitude);
  if (!RingContains(ring, at.latitude, at.longitude) && !PointInsideRing(ring, at)) return false;
  at.longitude += east * township::kFeetPerMetre / township::FLon(at.latitude);
  at.latitude += north * township::kFeetPerMetre / township::FLat(at.latitude);
  return true;
}

// The reference point of a cell cut by a line, placed on the part that
// exists between the corners of its outline and moved by the offsets.
bool PointOfExistingPart(const std::string& options, const TownshipLocation& l, int lsd,
                         const std::string& point, char area, double north, double east,
                         SourceTexts& in, GeoPoint& at, int& status, std::string& note) {
  int row = 2, column = 2;
  if (!PointRowColumn(point, row, column)) return false;
  const int cornerStatus = ExistingPartStatus(options, l, lsd, area, in);
  TownshipCell cell;
  if (cornerStatus < 0 ||
      !TownshipCellOutline(MeridianLabelOf(l), l.township, l.range, l.section,
                           area == 'L' ? lsd : 0, "", false, cell, '0',
                           CorrectionLine::kOwn) ||
      !PlaceBetweenCorners(cell.ring, row, column, north, east, at))
    return false;
  status = cornerStatus;
  AddNote(note, "cell cut by a line: " + point + " of the part that exists, from its corners");
  AddNote(note, TownshipNotes(cornerStatus));
  return true;
}

// Whether the grid's search finds the point in the quarter section l names
// (the outline and the routines' layout agree there), from the nearest
// corner of its LSD as the search finds a cell cut by a line.
bool FoundInQuarter(const std::string& options, const TownshipLocation& l, const GeoPoint& at) {
  std::string code, north, east;
  int status = 0;
  GeographicToTownship(options, "1             0L", WriteDegrees(at.latitude),
                       WriteDegrees(at.longitude), code, north, east, status);
  if (status >= kFailure || code.size() != 16) return false;
  const std::string asked = TownshipCode(l, 1, "CC", 'L');
  int lsd = 0;
  return code.compare(0, 10, asked, 0, 10) == 0 && ReadSmallNumber(code.substr(10, 2), lsd) &&
         lsd >= 1 && lsd <= 16 && QuarterOfLsd(lsd) == l.quarter;
}

// A quarter section's point asked as a corner of one of its LSDs
// (QuarterPoint) where that LSD is cut away altogether while other LSDs of
// the quarter exist (a quarter cut by a line through its south or north
// row): the point of the quarter's own part that exists, from the corners
// of its outline, as the grid draws the quarter; none where the grid's
// search does not find the outline's centre in the quarter (where the
// outline and the routines' layout disagree).
bool QuarterPointOfExistingPart(const std::string& options, const TownshipLocation& l, int lsd,
                                const std::string& point, double north, double east,
                                SourceTexts& in, GeoPoint& at, int& status, std::string& note) {
  if (l.quarter.size() != 2 || l.lsd != 0 || lsd == 0 || point.size() != 2 ||
      QuarterOfLsd(lsd) != l.quarter)
    return false;
  const int baseRow = l.quarter[0] == 'N' ? 3 : 1;
  const int baseColumn = l.quarter[1] == 'E' ? 1 : 3;
  const int row = township::LsdRow(lsd) - baseRow + (point[0] == 'N' ? 2 : 1);
  const int column = township::LsdColumn(lsd) - baseColumn + (point[1] == 'W' ? 2 : 1);
  int cornerStatus = -1;
  for (int r = baseRow; r <= baseRow + 1 && cornerStatus < 0; ++r)
    for (int c = baseColumn; c <= baseColumn + 1 && cornerStatus < 0; ++c)
      cornerStatus = ExistingPartStatus(options, l, township::LsdNumber(r, c), 'L', in);
  TownshipCell cell;
  if (cornerStatus < 0 ||
      !TownshipCellOutline(MeridianLabelOf(l), l.township, l.range, l.section, 0, l.quarter,
                           false, cell, '0', CorrectionLine::kOwn) ||
      !PlaceBetweenCorners(cell.ring, 2, 2, 0, 0, at) || !FoundInQuarter(options, l, at) ||
      !PlaceBetweenCorners(cell.ring, row, column, north, east, at))
    return false;
  status = cornerStatus;
  AddNote(note, "quarter cut by a line: " + township::ReferencePointCode(row, column) +
                    " of the part that exists, from its corners");
  AddNote(note, TownshipNotes(cornerStatus));
  return true;
}

}  // namespace

bool TownshipPoint(const std::string& options, const TownshipLocation& l, int lsd,
                   const std::string& point, char area, GeoPoint& at, int& status,
                   std::string& note, double north, double east, std::string* latitude,
                   std::string* longitude) {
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
  if (PointOfExistingPart(options, l, lsd, point, area, north, east, in, at, status, note))
    return true;
  return area == 'L' &&
         QuarterPointOfExistingPart(options, l, lsd, point, north, east, in, at, status, note);
}

// The routine moves a point by its offsets on the figure of the place it
// lands (its width ratio, its own scales), so an estimate is corrected
// until reading the offsets back lands on the point. The cell is laid out
// once for all the passes; each pass moves its point by the offsets as
// written (to the millimetre) and reads it back as written (to the
// millionth of a degree), which is what the texts would give. A pass whose
// point the routine does not find (a cell cut by a line) takes the texts
// and the outline's corners.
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

}  // namespace ostrel::convert
