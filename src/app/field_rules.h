// Field rules of the pages and the builders of the texts they keep in the
// ConversionState: pure functions, called by the widget layer's handlers.
#pragma once

#include <string>

#include "app/conversion_state.h"

namespace quorvel {

// Exit rules: what a field's text becomes when the focus leaves it. Each
// returns the normalised text, or the empty text for an entry it rejects.

// Number rule (leaving a number field): trimmed; digits, at most one point,
// a sign only in front; anything else empties the text.
std::string NumberRule(const std::string& text);

// Digit rule: digits only; zeros in front up to first + count - 1
// characters, then the count characters from position first (from 1).
// "5" (1, 3) gives "005", "1234" (1, 3) "123", "100" (2, 2) "00".
std::string DigitRule(const std::string& text, int first, int count);

// Letter rule: the first character upper-cased, kept when it is A to P.
std::string LetterRule(const std::string& text);

// Meridian rule: upper-cased, at most two characters; a lone digit d becomes
// "Wd"; a text that does not start with E or W is emptied.
std::string MeridianRule(const std::string& text);

// Zone rule: trimmed; two digits with an optional capital band letter after
// them, a lone digit getting a zero in front ("9T" gives "09T").
std::string ZoneRule(const std::string& text);

// Military code check: the digits per coordinate (0 to 5) of a reference
// that the military grid parser accepts, or -1 when it rejects it.
int MilitaryPrecision(const std::string& code);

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
