#include "app/field_rules.h"

#include "geodesy/angle_text.h"
#include "geodesy/conventions.h"

namespace quorvel {

std::string NumberRule(const std::string& text) {
  std::string t = ostrel::Trim(text);
  int points = 0;
  for (std::size_t i = t.size(); i-- > 0;) {
    const char c = t[i];
    if (c >= '0' && c <= '9') continue;
    if (c == '.') {
      ++points;
      continue;
    }
    if ((c == '+' || c == '-') && i == 0) continue;
    return {};
  }
  return points >= 2 ? std::string() : t;
}

std::string NegatedDegrees(const std::string& text) {
  return ostrel::WriteDegrees(-ostrel::ReadReal(text));
}

void RebuildSourceLatLong(ConversionState& state, const std::string& latitudeField,
                          const std::string& longitudeField, const LatLongChoice& choice) {
  if (latitudeField.empty() || longitudeField.empty()) {
    state.SourceLatitudeText.clear();
    state.SourceLongitudeText.clear();
    return;
  }
  // Each text is stored as soon as it is built, so a parse error part way
  // leaves what was written so far.
  state.SourceLatitudeText = ostrel::PadLeft(latitudeField);
  state.SourceLongitudeText = ostrel::PadLeft(longitudeField);
  if (choice.packedDms) {
    state.SourceLatitudeText = ostrel::DmsToDegrees(state.SourceLatitudeText);
    state.SourceLongitudeText = ostrel::DmsToDegrees(state.SourceLongitudeText);
  }
  if (choice.south) state.SourceLatitudeText = NegatedDegrees(state.SourceLatitudeText);
  if (choice.west) state.SourceLongitudeText = NegatedDegrees(state.SourceLongitudeText);
}

void ApplyDatumChoice(ConversionState& state, int itemIndex) {
  state.ConversionOptions = itemIndex == 1 ? "NEDNAD83" : "NEDNAD27";
}

}  // namespace quorvel
