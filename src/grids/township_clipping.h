// Trimming a laid-out section, its LSD and the reference point at the lines
// that break the regular township fabric: the next meridian, the west line
// of a first-system range (its sixth section column), a correction line
// moved by the correction tables, and the irregular boundary of a special
// township. Both township conversions lay out a section and call these
// steps at the same lines; the flags and kinds they leave feed the status
// (township_status.h). The special townships' lines are in
// special_township.h.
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

}  // namespace ostrel::township
