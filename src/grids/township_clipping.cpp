/*
 * Trims a laid-out section, its LSD and the reference point at the regular lines that cut the
 * township fabric: the next meridian, the west line of a first-system range and a correction line.
 * Each step fills in a Line (the line, its test line and its targets) and hands it to
 * ClipReferenceAndLsd. For areas S and R, that routine places or checks the section-level
 * reference. For area L, it decides by its LsdTest mode whether the LSD is involved, and then
 * MoveLsdReference moves the reference and the LSD's near edge onto the target. A false answer
 * means the conversion fails; the meridian flags left in ClipState record how the cut went.
 */
#include "grids/township_clipping.h"

#include <cmath>
#include <cstdlib>

#include "grids/township_clip_line.h"

namespace ostrel::township {

namespace clip {

bool ClipReferenceAndLsd(ClipState& s, const Line& ln, LsdTest test, int flag) {
  const Side side = ln.side;
  // Areas S and R: a point in the outer row or column on the cut side (1 for S and E, 3 for N and
  // W) moves onto the target, or targetR for R. Any other point fails if it is at or beyond the
  // target.
  if (s.area != 'L') {
    const int index = IsLatitudeSide(side) ? s.pointRow : s.pointColumn;
    double& ref = Reference(s, side);
    if (OnSide(side, index, 3)) {
      ref = s.area == 'R' ? ln.targetR : ln.target;
      return true;
    }
    return !AtOrBeyond(side, ref, ln.target);
  }
  const int lsdIndex = IsLatitudeSide(side) ? s.lsdRow : s.lsdColumn;
  const bool lsdOnSide = OnSide(side, lsdIndex, 4);
  const bool nearBeyond = AtOrBeyond(side, LsdEdge(s, side), ln.target);
  const bool farBeyond = AtOrBeyond(side, LsdEdge(s, Opposite(side)), ln.target);
  // kMeridian records the flag (negative when the LSD is wholly past) and fails on a cut-off
  // section. kFailWhenPast fails on a wholly past LSD. kKind marks lsdKind negative and clears it
  // when the LSD is untouched.
  switch (test) {
    case LsdTest::kMeridian:
      if (!nearBeyond && !lsdOnSide) return true;
      s.lsdFlag = farBeyond ? -flag : flag;
      if (s.sectionFlag < 0) return false;
      break;
    case LsdTest::kFailWhenPast:
      if (farBeyond) return false;
      if (!nearBeyond && !lsdOnSide) return true;
      break;
    case LsdTest::kKind:
      if (farBeyond) s.lsdKind = -std::abs(s.lsdKind);
      if (s.sectionKind < 0) return false;
      if (!nearBeyond && !lsdOnSide) {
        s.lsdKind = 0;
        return true;
      }
      break;
  }
  return MoveLsdReference(s, ln);
}

// Example on a west line with target 114.0 and a reference at 114.001: with lattice column 5 the
// reference moves to 114.0; with column 3 it fails. A lattice point in the outer column moves onto
// the target even when it lies short of the line.
bool MoveLsdReference(ClipState& s, const Line& ln) {
  const Side side = ln.side;
  const int latticeIndex = IsLatitudeSide(side) ? s.latticeRow : s.latticeColumn;
  const bool latticeOnSide = OnSide(side, latticeIndex, 5);
  double& ref = Reference(s, side);
  const bool refBeyond = AtOrBeyond(side, ref, ln.target);
  if (refBeyond && !latticeOnSide) return false;
  if (refBeyond || latticeOnSide) ref = ln.target;
  LsdEdge(s, side) = ln.target;
  return true;
}

}  // namespace clip

using namespace clip;

// ---------------------------------------------------------------------------
// The next meridian
// ---------------------------------------------------------------------------

double MeridianTestLine(char labelLetter, double line, double columnAllowance) {
  return labelLetter == 'E' ? line + columnAllowance : line - columnAllowance;
}

bool ClipRangeAtMeridian(char labelLetter, double line, double columnAllowance,
                         double& rangeEast, double& rangeWest) {
  const double test = MeridianTestLine(labelLetter, line, columnAllowance);
  if (labelLetter == 'E') {
    if (rangeWest <= test) return false;
    if (rangeEast <= test) rangeEast = line;
  } else {
    if (rangeEast >= test) return false;
    if (rangeWest >= test) rangeWest = line;
  }
  return true;
}

double MeridianLinePosition(char labelLetter, double line, double columnAllowance,
                            double position) {
  const double test = MeridianTestLine(labelLetter, line, columnAllowance);
  const bool beyond = labelLetter == 'E' ? position <= test : position >= test;
  return beyond ? line : position;
}

bool ClipAtMeridian(ClipState& s, char labelLetter, double line) {
  const bool east = labelLetter == 'E';
  Line ln;
  ln.side = east ? Side::kEast : Side::kWest;
  ln.line = line;
  ln.test = MeridianTestLine(labelLetter, line, s.columnAllowance);
  ln.touchLine = ln.test;
  // The reference target for a 'W' label stops at the allowance test line, while for an 'E' label
  // it is the meridian line itself.
  ln.target = east ? line : ln.test;
  ln.targetR = line;
  // A section whose edge on the cut side stays short of the test line is untouched, and its flags
  // are not set.
  if (!AtOrBeyond(ln.side, SectionEdge(s, ln.side), ln.test)) return true;
  const int flag = east ? 4 : 3;
  s.sectionFlag = AtOrBeyond(ln.side, SectionEdge(s, Opposite(ln.side)), ln.test) ? -flag : flag;
  SectionEdge(s, ln.side) = line;
  return ClipReferenceAndLsd(s, ln, LsdTest::kMeridian, flag);
}

// ---------------------------------------------------------------------------
// The sixth column of a first-system range and the correction lines
// ---------------------------------------------------------------------------

bool ClipSixthColumn(ClipState& s) {
  Line ln;
  ln.side = Side::kWest;
  ln.line = s.columnWest;
  ln.test = s.columnWest - s.columnAllowance;
  ln.touchLine = ln.test;
  // The reference goes to the range's west edge less the road allowance for every area, including
  // R.
  ln.target = ln.test;
  ln.targetR = ln.test;
  return ClipReferenceAndLsd(s, ln, LsdTest::kFailWhenPast);
}

bool ClipCorrectionLine(ClipState& s, Side side, double boundary) {
  Line ln;
  ln.side = side;
  ln.line = boundary;
  // A north correction line tests and targets the boundary itself. A south one lies one row
  // allowance north of the boundary. The row edge moves to the boundary only after the reference
  // trim succeeds.
  if (side == Side::kNorth) {
    ln.test = boundary;
    ln.target = boundary;
  } else {
    ln.test = boundary + s.rowAllowance;
    ln.target = ln.test;
  }
  ln.touchLine = ln.test;
  ln.targetR = boundary;
  if (!ClipReferenceAndLsd(s, ln, LsdTest::kFailWhenPast)) return false;
  SectionEdge(s, side) = boundary;
  return true;
}

}  // namespace ostrel::township
