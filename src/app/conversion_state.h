// The window's state record: every code, parameter text and result that the
// conversion works on, kept apart from the widgets.
#pragma once

#include <string>

namespace quorvel {

struct ConversionState {
  std::string ConversionOptions = "NEDNAD27";
  std::string SourceTownshipCode;
  std::string SourceBcNtsCode;
  std::string SourceFrontierCode;
  std::string SourceLatitudeText;
  std::string SourceLongitudeText;
  std::string SourceMercatorParams;
  std::string SourceLambertParams;
  std::string SourcePolyconicParams;
  std::string DestTownshipTemplate = "1           CC0L";
  std::string DestBcNtsTemplate = "2           CC0Q";
  std::string DestFrontierTemplate = "3            CCU";
  std::string DestMercatorParams;
  std::string DestLambertParams;
  std::string DestPolyconicParams;
  std::string ResultCode;
  std::string ResultLatitude;
  std::string ResultLongitude;
  std::string ResultZone;
  std::string ResultNorth;
  std::string ResultEast;
  int ResultStatus = 0;
};

// Puts the options, source codes and texts, templates, parameter texts and
// the zone back to their start values; the other results stay.
void ResetConversionState(ConversionState& state);

// The nine pages of each side, in tab order.
enum class Page { TwpRge, BcNts, Frontier, LatLong, Utm, Mercator, Lambert, PolyConic, Military };
inline constexpr int kPageCount = 9;
// The tab captions: "Twp/Rge", "BC/NTS", ...
const char* PageCaption(Page page);

}  // namespace quorvel
