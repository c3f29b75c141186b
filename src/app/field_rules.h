// Field rules of the pages and the builders of the texts they keep in the
// ConversionState: pure functions, called by the widget layer's handlers.
#pragma once

#include <string>

#include "app/conversion_state.h"

namespace quorvel {

// Number rule (leaving a number field): trimmed; digits, at most one point,
// a sign only in front; anything else empties the text.
std::string NumberRule(const std::string& text);

// The choices of a Lat/Long page.
struct LatLongChoice {
  bool packedDms = false;  // "DDDMMSS.SS" chosen
  bool south = false;      // RGNS is "S"
  bool west = true;        // RGEW is "W"
};

// Rebuilds SourceLatitudeText and SourceLongitudeText from the two fields:
// north- and east-positive decimal degrees, or both empty while a field is.
void RebuildSourceLatLong(ConversionState& state, const std::string& latitudeField,
                          const std::string& longitudeField, const LatLongChoice& choice);

// Datum choice: index of ComboBox1's item (0 NAD27, 1 NAD83, -1 none).
void ApplyDatumChoice(ConversionState& state, int itemIndex);

// The value of an angle text negated and written "%12.6f".
std::string NegatedDegrees(const std::string& text);

}  // namespace quorvel
