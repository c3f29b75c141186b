// The texts the pages keep in the ConversionState as the user types: the
// location codes of the three source survey pages, the templates of the
// three destination survey pages, and the parameter texts of the projection
// pages. Pure functions of the page's field texts and choices.
#pragma once

#include <string>

namespace quorvel {

// Source Twp/Rge page. area: 0 "LSD", 1 "Sec", 2 "Sec plus road".
struct TownshipFields {
  std::string lsd{}, section{}, township{}, range{}, meridian{};
  int area = 0;
  std::string point = "CC";  // chosen reference point item
  bool aType = false;
};
// "1" + meridian + township + range + section + (LSD or "00") + point +
// ("3" A-type or "0") + area letter L/S/R; empty while a field is missing
// (the LSD is needed only when the area is "LSD").
std::string TownshipCode(const TownshipFields& f);

// Source BC/NTS page. area: 0 "Qtr", 1 "Unit".
struct BcNtsFields {
  std::string quarter{}, unit{}, zone{}, primary{}, lettered{}, sixteenth{};
  int area = 0;
  std::string point = "CC";
};
// "2" + PQ + LQ + Six + Zn + Unit + (Qtr or a blank) + point + "0" + Q/U.
std::string BcNtsCode(const BcNtsFields& f);

// Source Frontier page. area: 0 "Unit", 1 "Section".
struct FrontierFields {
  std::string unit{}, section{}, latitude{}, latitudeMinutes{}, longitude{}, longitudeMinutes{};
  int area = 0;
  std::string point = "CC";
};
// "3" + Lat + Min + Long + Min + Sec + (Unit or a blank) + point + U/S.
std::string FrontierCode(const FrontierFields& f);

// Destination templates: the first 12 (Frontier 13) characters kept, the
// reference point and area of the destination page's groups after them.
// The township system digit is "3" when the source page's A-type box is
// ticked.
std::string TownshipTemplate(const std::string& current, const std::string& point, bool aType,
                             int area);
std::string BcNtsTemplate(const std::string& current, const std::string& point, int area);
std::string FrontierTemplate(const std::string& current, const std::string& point, int area);

// Transverse Mercator page: base latitude (right-aligned, or negated when
// south), oblique angle, scale factor, northing and easting origins (each
// left-aligned in 12). The central meridian is not in the text but the page
// is incomplete without it.
struct MercatorFields {
  std::string base{}, oblique{}, scale{}, northOrigin{}, eastOrigin{}, centralMeridian{};
  bool south = false;
};
// Lambert page: central meridian, base latitude, north and south standard
// latitudes (each left-aligned, or negated when W or S), northing and
// easting origins.
struct LambertFields {
  std::string centralMeridian{}, base{}, northLatitude{}, southLatitude{}, northOrigin{},
      eastOrigin{};
  bool west = true, south = false, northSouth = false, southSouth = false;
};
// PolyConic page: central meridian, base latitude, northing and easting origins.
struct PolyconicFields {
  std::string centralMeridian{}, base{}, northOrigin{}, eastOrigin{};
  bool west = true, south = false;
};

// Rebuild a destination parameter text in place: emptied, then each
// 12-character field appended as it is made, so a field that is not a number
// (ostrel::ParseError) leaves only the fields before it, which the library
// rejects. Empty while a field is empty.
void RebuildMercatorParams(std::string& text, const MercatorFields& f);
void RebuildLambertParams(std::string& text, const LambertFields& f);
void RebuildPolyconicParams(std::string& text, const PolyconicFields& f);

// The source twins: the same texts, but empty until the projected easting
// and northing are given too.
void RebuildSourceMercatorParams(std::string& text, const MercatorFields& f,
                                 const std::string& east, const std::string& north);
void RebuildSourceLambertParams(std::string& text, const LambertFields& f,
                                const std::string& east, const std::string& north);
void RebuildSourcePolyconicParams(std::string& text, const PolyconicFields& f,
                                  const std::string& east, const std::string& north);

}  // namespace quorvel
