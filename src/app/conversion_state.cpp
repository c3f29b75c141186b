/*
 * Resets the window's state record to its start values and gives each page its tab caption. The
 * reset takes the options and the three destination templates from a default-built
 * ConversionState, so those start values live only in the header's member initialisers.
 */
#include "app/conversion_state.h"

namespace quorvel {

void ResetConversionState(ConversionState& state) {
  // A fresh record holds the start values: "NEDNAD27" and the three templates.
  const ConversionState start;
  state.ConversionOptions = start.ConversionOptions;
  state.SourceTownshipCode.clear();
  state.SourceBcNtsCode.clear();
  state.SourceFrontierCode.clear();
  state.SourceLatitudeText.clear();
  state.SourceLongitudeText.clear();
  state.DestTownshipTemplate = start.DestTownshipTemplate;
  state.DestBcNtsTemplate = start.DestBcNtsTemplate;
  state.DestFrontierTemplate = start.DestFrontierTemplate;
  // ResultZone is the only result cleared; ResultCode, the other result texts and ResultStatus
  // keep their values.
  state.ResultZone.clear();
  state.SourceMercatorParams.clear();
  state.SourceLambertParams.clear();
  state.SourcePolyconicParams.clear();
  state.DestMercatorParams.clear();
  state.DestLambertParams.clear();
  state.DestPolyconicParams.clear();
}

const char* PageCaption(Page page) {
  switch (page) {
    case Page::TwpRge: return "Twp/Rge";
    case Page::BcNts: return "BC/NTS";
    case Page::Frontier: return "Frontier";
    case Page::LatLong: return "Lat/Long";
    case Page::Utm: return "UTM";
    case Page::Mercator: return "Mercator";
    case Page::Lambert: return "Lambert";
    case Page::PolyConic: return "PolyConic";
    case Page::Military: return "Military";
  }
  // Reached only for a value outside the nine named pages, such as an integer cast to Page.
  return "";
}

}  // namespace quorvel
