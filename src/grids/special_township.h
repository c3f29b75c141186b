// The special townships: the townships whose boundary is broken by an
// irregular line fixed at a corner of a neighbouring township (kinds 1 to 12:
// one line for 1 to 4, a notch for 5 to 8, inside both lines for 9 to 12).
// Their reference point, the clipping at their line and the corner pass that
// finds the corner.
//
// Conventions as in township_model.h: degrees north and degrees WEST.
#pragma once

#include <string_view>

#include "grids/township_clipping.h"
#include "grids/township_model.h"

namespace ostrel::township {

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

}  // namespace ostrel::township
