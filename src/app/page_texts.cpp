/*
 * Builds the pages' location codes and parameter texts from field texts. Each builder checks its
 * needed fields with AllFilled and yields an empty text while any is missing, then joins the
 * fields unpadded in the code's fixed order. Area indexes become letters through small tables read
 * by Item. The source Rebuild functions add a check on the easting and northing, then hand on to
 * the destination ones.
 */
#include "app/page_texts.h"

#include <initializer_list>

#include "app/field_rules.h"
#include "geodesy/conventions.h"

namespace quorvel {

namespace {

using ostrel::PadLeft;
using ostrel::PadRight;

bool AllFilled(std::initializer_list<const std::string*> texts) {
  for (const std::string* t : texts)
    if (t->empty()) return false;
  return true;
}

// One item of a list by index; the first when the index is out of range.
template <std::size_t N>
const char* Item(const char* const (&items)[N], int index) {
  // An index of -1 (nothing chosen) or 3 on a three-item list both give items[0], so a bad choice
  // still yields a letter.
  return index >= 0 && static_cast<std::size_t>(index) < N ? items[index] : items[0];
}

constexpr const char* kTownshipAreas[] = {"L", "S", "R"};
constexpr const char* kBcNtsAreas[] = {"Q", "U"};
constexpr const char* kFrontierAreas[] = {"U", "S"};

// A signed angle field: left-aligned as typed, or negated and written
// "%12.6f" when the page's choice is W or S.
std::string SignedField(const std::string& text, bool negate) {
  const std::string padded = PadRight(text);
  return negate ? NegatedDegrees(padded) : padded;
}

}  // namespace

std::string TownshipCode(const TownshipFields& f) {
  if (!AllFilled({&f.meridian, &f.township, &f.range, &f.section})) return {};
  // The LSD may be empty only when the area is not 0 (LSD): area 1 with no LSD writes "00" for it
  // and ends in "S".
  if (f.lsd.empty() && f.area == 0) return {};
  return "1" + f.meridian + f.township + f.range + f.section + (f.lsd.empty() ? "00" : f.lsd) +
         f.point + (f.aType ? "3" : "0") + Item(kTownshipAreas, f.area);
}

std::string BcNtsCode(const BcNtsFields& f) {
  if (!AllFilled({&f.primary, &f.lettered, &f.sixteenth, &f.zone, &f.unit})) return {};
  if (f.quarter.empty() && f.area == 0) return {};
  // A blank stands in for a missing quarter so the point and area keep their places; the quarter
  // is needed only when the area is 0 (Qtr).
  return "2" + f.primary + f.lettered + f.sixteenth + f.zone + f.unit +
         (f.quarter.empty() ? " " : f.quarter) + f.point + "0" + Item(kBcNtsAreas, f.area);
}

std::string FrontierCode(const FrontierFields& f) {
  if (!AllFilled({&f.latitude, &f.latitudeMinutes, &f.longitude, &f.longitudeMinutes,
                  &f.section}))
    return {};
  if (f.unit.empty() && f.area == 0) return {};
  return "3" + f.latitude + f.latitudeMinutes + f.longitude + f.longitudeMinutes + f.section +
         (f.unit.empty() ? " " : f.unit) + f.point + Item(kFrontierAreas, f.area);
}

std::string TownshipTemplate(const std::string& current, const std::string& point, bool aType,
                             int area) {
  // Keeps the location part of the current code and replaces only what the destination page's
  // choices set; a current text shorter than 12 is kept whole, since substr stops at its end.
  return current.substr(0, 12) + point + (aType ? "3" : "0") + Item(kTownshipAreas, area);
}

std::string BcNtsTemplate(const std::string& current, const std::string& point, int area) {
  return current.substr(0, 12) + point + "0" + Item(kBcNtsAreas, area);
}

std::string FrontierTemplate(const std::string& current, const std::string& point, int area) {
  return current.substr(0, 13) + point + Item(kFrontierAreas, area);
}

void RebuildMercatorParams(std::string& text, const MercatorFields& f) {
  // Clearing first means every early return leaves an empty text, never the previous one.
  text.clear();
  if (!AllFilled({&f.base, &f.oblique, &f.scale, &f.northOrigin, &f.eastOrigin,
                  &f.centralMeridian}))
    return;
  const std::string base = PadLeft(f.base);
  // Only the base latitude is right-aligned (PadLeft); the other four fields are left-aligned by
  // PadRight.
  text = f.south ? NegatedDegrees(base) : base;
  for (const std::string* field : {&f.oblique, &f.scale, &f.northOrigin, &f.eastOrigin})
    text += PadRight(*field);
}

void RebuildLambertParams(std::string& text, const LambertFields& f) {
  text.clear();
  if (!AllFilled({&f.centralMeridian, &f.base, &f.northLatitude, &f.southLatitude,
                  &f.northOrigin, &f.eastOrigin}))
    return;
  // Each hemisphere box negates only its own field, so a west central meridian and a north base
  // latitude can be written together.
  text += SignedField(f.centralMeridian, f.west);
  text += SignedField(f.base, f.south);
  text += SignedField(f.northLatitude, f.northSouth);
  text += SignedField(f.southLatitude, f.southSouth);
  text += PadRight(f.northOrigin);
  text += PadRight(f.eastOrigin);
}

void RebuildPolyconicParams(std::string& text, const PolyconicFields& f) {
  text.clear();
  if (!AllFilled({&f.centralMeridian, &f.base, &f.northOrigin, &f.eastOrigin})) return;
  text += SignedField(f.centralMeridian, f.west);
  text += SignedField(f.base, f.south);
  text += PadRight(f.northOrigin);
  text += PadRight(f.eastOrigin);
}

void RebuildSourceMercatorParams(std::string& text, const MercatorFields& f,
                                 const std::string& east, const std::string& north) {
  // Even with every projection field filled, the source text stays empty until both projected
  // coordinates are typed.
  if (east.empty() || north.empty()) {
    text.clear();
    return;
  }
  RebuildMercatorParams(text, f);
}

void RebuildSourceLambertParams(std::string& text, const LambertFields& f,
                                const std::string& east, const std::string& north) {
  if (east.empty() || north.empty()) {
    text.clear();
    return;
  }
  RebuildLambertParams(text, f);
}

void RebuildSourcePolyconicParams(std::string& text, const PolyconicFields& f,
                                  const std::string& east, const std::string& north) {
  if (east.empty() || north.empty()) {
    text.clear();
    return;
  }
  RebuildPolyconicParams(text, f);
}

}  // namespace quorvel
