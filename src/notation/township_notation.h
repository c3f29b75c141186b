// Legal land descriptions of the western township grid as people write them:
// "06-12-034-05W5" (LSD, section, township, range, meridian), a section
// "12-034-05W5", a quarter section "NE-11-033-29W1", a half "N1/2-22-050-09W5",
// a whole township "050-09W5", and the well identifier "100/06-12-034-05W5/00"
// around an LSD (also "00/...", compact "100061203405W500" and Manitoba's
// "100.06-12-034-05W5.00"). Blanks or hyphens separate the parts, "W5M" and
// "W5" are the same meridian, leading zeros are optional.
//
// Beyond the plain forms the reader is a small grammar over the text's
// tokens: keywords ("LSD 7 Sec 22 Twp 50 Rge 9 W5M", "T050R09W5"), words
// ("North West Quarter of Section 22, Township 50, Range 9, West of the
// Fifth Meridian"), fractions ("NW1/4", "N 1/2"), the meridian spellings
// (W5, W5M, W 5, W.5M, W5th, W of 5, O5, WPM or PM for W1, EPM), Unicode
// dashes and spaces. Every other token is accounted for: a few noise words
// ("well", "UWI", "abandoned", "pad", a name in brackets) are passed over
// and named in the location's ignored words; a number, a quarter or half,
// a keyword or a meridian outside the description, or a word the reader
// does not know, is an error naming it. Two different descriptions in one
// text are an error.
// An A after the township number ("09-24-028A-29W1") names the A-type
// township: the irregular third-system township that shares its number
// with a regular first- or second-system township and lies beside it.
#pragma once

#include <string>
#include <string_view>

namespace ostrel {

struct TownshipLocation {
  int lsd = 0;          // legal subdivision 1-16, 0 when not given
  std::string quarter;  // "NE", "NW", "SE" or "SW", empty when not given
  char half = 0;        // 'N', 'S', 'E' or 'W' for a half section, 0 when not given
  int section = 0;      // 1-36; 0 for a whole township
  int township = 0;     // 1-244
  int range = 0;        // 1-34
  char meridianSide = 'W';  // 'W' ranges counted west, 'E' east of the first meridian
  int meridian = 0;     // 1-12
  bool aType = false;   // the A-type township of that number, not the regular one
  // A well identifier's survey digit and location exception ("100", "1S0")
  // and event sequence ("00"); they ride along and do not move the point.
  std::string wellPrefix;
  std::string wellEvent;
  // The words around the description passed over as noise ("WELL",
  // "SOUTH BATTERY" in brackets), for the note; empty when none.
  std::string ignored;
};

// Reads a description. False with a message for the user ("not a township
// location: ...") when the text is none.
bool ReadTownship(std::string_view text, TownshipLocation& location, std::string& error);

// The plain forms alone ("06-12-034-05W5", "NE 11-33-29 W1M", "100/.../00"):
// numbers joined by hyphens or blanks and a meridian at the end, a text no
// other system's notation reads. ReadTownship tries them after the
// canonical form below.
bool ReadPlainTownship(std::string_view text, TownshipLocation& location, std::string& error);

// A label exactly as WriteTownship writes a cell ("06-12-034-05W5",
// "NE-11-033-29W1", "12-034-05W5", "028A-29W1"), read quickly and checked as
// the readers above check it; false for any other text (which they may
// still read).
bool ReadCanonicalTownship(std::string_view text, TownshipLocation& location);

// The meridians of the grid as surveyed, the ones a description may name:
// W1 to W7 (the seventh is the Coast meridian) and ranges east of the first.
bool IsSurveyedMeridian(char side, int number);

// The canonical form at the location's own area: "06-12-034-05W5",
// "NE-11-033-29W1" or "12-034-05W5", inside "100/.../00" for a well.
std::string WriteTownship(const TownshipLocation& location);

// The well identifier of an LSD: "100/07-22-050-09W5/00" or, compact,
// "100072205009W500"; the location's own exception and event when it has
// them, else 100 and 00.
std::string WriteTownshipWell(const TownshipLocation& location, bool compact);

// The meridian label of a location code ("W5", "E1", "WA" for 10).
std::string MeridianLabelOf(const TownshipLocation& location);

// The township routines' 16-character location code of a cell: "1", the
// meridian label, township, range, section and LSD as digits, the reference
// point, the survey system (3 the A-type township, 0 the grid's choice) and
// the area letter: "1W5034051206CC0L".
std::string TownshipCode(const TownshipLocation& location, int lsd, std::string_view point,
                         char area);
// The same code appended to a text (a caller that writes many keeps one
// text and its room).
void AppendTownshipCode(std::string& code, const TownshipLocation& location, int lsd,
                        std::string_view point, char area);

}  // namespace ostrel
