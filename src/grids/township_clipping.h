// Trimming a laid-out section, its LSD and the reference point at the lines
// that break the regular township fabric: the next meridian, the west line
// of a first-system range (its sixth section column), a correction line
// moved by the correction tables, and the irregular boundary of a special
// township. Both township conversions lay out a section and call these
// steps at the same lines; the flags and kinds they leave feed the status.
//
// Conventions as in township_model.h: latitudes in degrees north, longitudes
// in degrees WEST (so "further west" is larger), indices from the south and
// the east. Every routine here answers false when the conversion must fail;
// the caller then reports FailureStatus().
#pragma once

#include <string>
#include <string_view>

#include "grids/township_model.h"

namespace ostrel::township {

// The side of a cutting line on which the cut-away part lies. A value lies
// beyond a line on side S when smaller, N when larger, E when smaller, W when
// larger; "at or beyond" includes equality.
enum class Side { kSouth, kNorth, kEast, kWest };

// The working state of one section, its LSD and the reference point, as a
// pass has laid them out (and as the clipping leaves them).
struct ClipState {
  char area = 'L';  // 'L' the LSD, 'S' the section, 'R' the section with its road allowances

  // Section row: south side of its road allowance and north edge; the road
  // allowance height of the row and of the other row type (system 3; equal
  // to rowAllowance otherwise) and the 99-foot cut-line allowance, degrees.
  double rowSouth = 0.0;
  double rowNorth = 0.0;
  double rowAllowance = 0.0;       // RA
  double otherRowAllowance = 0.0;  // RA'
  double rowAllowance99 = 0.0;     // RA99

  // Section column: east edge and west edge (west side of its road
  // allowance), the allowance width and the 99-foot one, degrees.
  double columnEast = 0.0;
  double columnWest = 0.0;
  double columnAllowance = 0.0;    // ra
  double columnAllowance99 = 0.0;  // ra99

  // The LSD: edges and row and column 1..4.
  double lsdSouth = 0.0;
  double lsdNorth = 0.0;
  double lsdEast = 0.0;
  double lsdWest = 0.0;
  int lsdRow = 1;
  int lsdColumn = 1;

  // The reference point of the area: for areas S and R the section-level
  // point (row and column 1..3), for area L the LSD lattice point (1..5).
  int pointRow = 1;
  int pointColumn = 1;
  int latticeRow = 1;
  int latticeColumn = 1;
  double referenceLatitude = 0.0;
  double referenceLongitude = 0.0;

  // Meridian flags (0, 3, -3, 4, -4) and special-township kinds (0..12,
  // negative when cut off) of the section and of the LSD.
  int sectionFlag = 0;
  int lsdFlag = 0;
  int sectionKind = 0;
  int lsdKind = 0;

  // The corner of the neighbouring township that fixes a special line.
  double cornerLatitude = 0.0;
  double cornerLongitude = 0.0;

  // Flag and kind of the reference area (the LSD's for area L).
  int AreaFlag() const { return area == 'L' ? lsdFlag : sectionFlag; }
  int AreaKind() const { return area == 'L' ? lsdKind : sectionKind; }
};

// ---------------------------------------------------------------------------
// The next meridian
// ---------------------------------------------------------------------------

// The road allowance test line of the next meridian: line - ra for a 'W'
// label, line + ra for an 'E' label.
double MeridianTestLine(char labelLetter, double line, double columnAllowance);

// A range against the next meridian line of its label: false when the range
// lies wholly past the test line; otherwise its edge on that side is moved
// onto the line when at or beyond the test line.
bool ClipRangeAtMeridian(char labelLetter, double line, double columnAllowance,
                         double& rangeEast, double& rangeWest);

// A range line position of the adjacent base line, moved onto the meridian
// line when at or beyond the test line.
double MeridianLinePosition(char labelLetter, double line, double columnAllowance,
                            double position);

// The corrections of a township's boundaries at longitude lambda, before
// the bow. own[1..4] and other[1..4] are the correction fields of range lines
// r-1 .. r+2 on the township's own and on the adjacent base line.
struct BoundaryCorrections {
  double own = 0.0;    // interpolated between the range's own lines
  double other = 0.0;  // the adjacent base line's, with the own one's mean above township 1
};
struct RangeFrame {
  bool east = false;          // an 'E' meridian: ranges counted eastward
  int range = 1;
  int township = 1;
  AdjacentSide adjacent = AdjacentSide::kNone;
  double rangeEast = 0.0;     // the range's lines, degrees west positive
  double rangeWest = 0.0;
  double w6 = 0.0;            // six sections of the own base line, degrees
  double w6Adjacent = 0.0;    // the same on the adjacent base line
  char labelLetter = 'W';
  double meridianLine = 0.0;  // the next meridian line
  double columnAllowance = 0.0;
};
BoundaryCorrections BoundaryCorrectionsAt(const RangeFrame& f, double lambda, const double own[5],
                                          const double other[5]);

// The section, LSD and reference against the next meridian line: sets the
// meridian flags (3 or -3 for 'W', 4 or -4 for 'E').
bool ClipAtMeridian(ClipState& s, char labelLetter, double line);

// ---------------------------------------------------------------------------
// The sixth column of a first-system range and the correction lines
// ---------------------------------------------------------------------------

// System 1, section column 6: its west edge is the range's west edge
// (the caller has put it into columnWest); the reference and the LSD are
// trimmed at that edge less the road allowance.
bool ClipSixthColumn(ClipState& s);

// Row 6 (north) or row 1 (south) of a township whose boundary lies on a
// correction line: trims the reference and the LSD at the corrected
// boundary and sets the row's edge to it.
bool ClipCorrectionLine(ClipState& s, Side side, double boundary);

// ---------------------------------------------------------------------------
// Special townships
// ---------------------------------------------------------------------------

// The section-level reference point a special township of this kind starts
// from when the reference is blank or the area is L ("NE", "SW", ...).
std::string_view SpecialTownshipReference(int kind, char labelLetter);

// The clipping of a special township of kind |sectionKind| (1..12) at the
// saved corner; kinds 5 to 8 are notches, 9 to 12 lie inside both lines.
bool ClipSpecialTownship(ClipState& s);

// The corner pass of a special township: lays out the township and range of
// the normalised code in the second system's geometry with their
// corrections, and gives the corner ("SE", "NW", ...) that fixes the
// irregular line: its corrected south (or north) boundary and its range's
// east (or west) edge. False when a correction call fails or the range lies
// wholly past the next meridian line.
bool SpecialTownshipCornerPass(const MeridianLabel& label, const MeridianPair& meridians,
                               int township, int range, std::string_view corner,
                               double& cornerLatitude, double& cornerLongitude);

// A blank reference point whose nearest corner is the corner of a notch
// (kind 5 NE, 6 NW, 7 SE, 8 SW) moves onto the saved corner.
void MoveToNotchCorner(ClipState& s);

// ---------------------------------------------------------------------------
// Status
// ---------------------------------------------------------------------------

// The parts a township status adds up from. A success is the sum of the
// meridian cut, the A-type mark, then either kCutOff or the area grade, and
// the special township kind (1..12); a failure is kFailure plus the meridian
// cut and the kind.
enum TownshipStatusPart : int {
  kInsideArea = 0,
  kATypeTownship = 50,  // the code names an A-type township
  kMeridianCut = 900,   // the area is cut by the next meridian's line
  kSouthRoad = 1000,    // on the area's south road allowance
  kWestRoad = 2000,     // on the area's west road allowance
  kRoadCorner = 3000,   // in the corner of the two road allowances
  kOutside = 4000,      // outside the area and its road allowances
  kCutOff = 7000,       // the area is cut off wholly
};

// Where the point lies against the reference area: 4000 outside it with its
// road allowances, 3000 in the corner of two road allowances, 1000 on the
// south one, 2000 on the west one, 0 inside; with the refinements of the
// notch kinds 5 to 8.
int AreaGrade(const ClipState& s, double latitude, double longitude);

// The status of a conversion that succeeded: 900 for a meridian cut, 50 for
// an A-type township, then 7000 and the kind's magnitude for an area cut
// off, or the kind and the area grade.
int SuccessStatus(const ClipState& s, bool aType, double latitude, double longitude);

// The status of a conversion that failed: 9000, 900 for a meridian cut and
// the magnitude of the kind.
int FailureStatus(const ClipState& s);

}  // namespace ostrel::township
