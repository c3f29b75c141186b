#include "notation/township_notation.h"

#include <vector>

#include "geodesy/conventions.h"
#include "notation/text_tokens.h"

namespace ostrel {

namespace {

constexpr const char* kShapes =
    "LSD-SEC-TWP-RGE-W<m>, SEC-TWP-RGE-W<m> or QQ-SEC-TWP-RGE-W<m>";

bool Fail(std::string_view text, const std::string& why, std::string& error) {
  error = "not a township location: '" + Shown(text) + "' (" + why + ")";
  return false;
}

std::string MeridianRangeError(char side, int number) {
  return "'" + std::string(1, side) + std::to_string(number) +
         "' is not a meridian such as W5 or E1";
}

// "W5", "W5M", "E1" -> side and number.
bool ReadMeridian(std::string_view token, char& side, int& number) {
  if (token.size() >= 3 && token.back() == 'M') token.remove_suffix(1);
  if (token.size() < 2 || (token[0] != 'W' && token[0] != 'E')) return false;
  side = token[0];
  return ReadSmallNumber(token.substr(1), number) && IsSurveyedMeridian(side, number);
}

bool IsExceptionChar(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'D') || c == 'S' || c == 'W';
}

bool IsAlnumText(std::string_view s) {
  for (char c : s)
    if (!IsDigit(c) && !(c >= 'A' && c <= 'Z')) return false;
  return !s.empty();
}

// A well identifier's prefix: the survey digit 1 and a location exception
// ("100", "1S0"), or the exception alone ("00", "AA"). Written with the
// digit.
bool ReadWellPrefix(std::string_view prefix, std::string& written, std::string& why) {
  if (prefix.size() == 3 && prefix[0] != '1') {
    why = "well identifier prefix '" + std::string(prefix) +
          "' is not 1 and a location exception, as in 100 or 1S0";
    return false;
  }
  if (prefix.size() != 2 && prefix.size() != 3) {
    why = "well identifier prefix '" + Shown(prefix) + "' is not two or three characters";
    return false;
  }
  const std::string_view exception = prefix.substr(prefix.size() - 2);
  if (!IsExceptionChar(exception[0]) || !IsExceptionChar(exception[1])) {
    why = "location exception '" + std::string(exception) +
          "' is not two of 0-9, A-D, S or W";
    return false;
  }
  written = "1" + std::string(exception);
  return true;
}

// The event sequence, two characters; one is written with a 0 before it
// ("/0" is "/00").
bool ReadWellEvent(std::string_view event, std::string& written, std::string& why) {
  if ((event.size() == 1 || event.size() == 2) && IsAlnumText(event)) {
    written = (event.size() == 1 ? "0" : "") + std::string(event);
    return true;
  }
  why = "event sequence '" + Shown(event) + "' is not two characters";
  return false;
}

// The parts' ranges, the reason of the first one out.
// An LSD or section of 0 stands for none unless the text gave one.
bool CheckRanges(const TownshipLocation& l, std::string& why, bool lsdGiven = false,
                 bool sectionGiven = false) {
  if ((l.lsd != 0 || lsdGiven) && (l.lsd < 1 || l.lsd > 16))
    why = "LSD " + std::to_string(l.lsd) + " is not 1 to 16";
  else if ((l.section != 0 || sectionGiven) && (l.section < 1 || l.section > 36))
    why = "section " + std::to_string(l.section) + " is not 1 to 36";
  else if (l.township < 1 || l.township > 244)
    why = "township " + std::to_string(l.township) + " is not 1 to 244";
  else if (l.range < 1 || l.range > 34)
    why = "range " + std::to_string(l.range) + " is not 1 to 34";
  else if (!IsSurveyedMeridian(l.meridianSide, l.meridian))
    why = MeridianRangeError(l.meridianSide, l.meridian);
  else
    return true;
  return false;
}

}  // namespace

// The meridians of the grid as surveyed: W1 to W7 (the seventh is the
// Coast meridian) and ranges east of the first.
bool IsSurveyedMeridian(char side, int number) {
  return side == 'W' ? number >= 1 && number <= 7 : number == 1;
}

bool ReadPlainTownship(std::string_view text, TownshipLocation& location, std::string& error) {
  TownshipLocation loc;
  std::string body = UpperCase(Trim(text));
  // A well identifier: exception code / location / event sequence.
  const std::size_t firstSlash = body.find('/');
  if (firstSlash != std::string::npos) {
    const std::size_t lastSlash = body.rfind('/');
    if (lastSlash == firstSlash) return Fail(text, "a well identifier is XXX/location/NN", error);
    loc.wellPrefix = Trim(body.substr(0, firstSlash));
    loc.wellEvent = Trim(body.substr(lastSlash + 1));
    body = body.substr(firstSlash + 1, lastSlash - firstSlash - 1);
    std::string why;
    if (loc.wellPrefix.size() != 3 || !ReadWellPrefix(loc.wellPrefix, loc.wellPrefix, why) ||
        !ReadWellEvent(loc.wellEvent, loc.wellEvent, why))
      return Fail(text, "a well identifier is XXX/location/NN", error);
  }
  // Parts: hyphens and blanks separate; a meridian letter after a digit
  // starts a part of its own ("05W5").
  std::vector<std::string> parts = SplitParts(body, "- \t,");
  if (!parts.empty()) {
    std::string& last = parts.back();
    for (std::size_t i = 1; i < last.size(); ++i)
      if ((last[i] == 'W' || last[i] == 'E') && IsDigit(last[i - 1])) {
        std::string meridian = last.substr(i);
        last.resize(i);
        parts.push_back(meridian);
        break;
      }
  }
  if (parts.size() < 4) return Fail(text, std::string("expected ") + kShapes, error);
  if (!ReadMeridian(parts.back(), loc.meridianSide, loc.meridian))
    return Fail(text, "'" + Shown(parts.back()) + "' is not a meridian such as W5 or E1", error);
  parts.pop_back();
  if (parts.front() == "NE" || parts.front() == "NW" || parts.front() == "SE" ||
      parts.front() == "SW") {
    loc.quarter = parts.front();
    parts.erase(parts.begin());
    if (parts.size() != 3) return Fail(text, std::string("expected ") + kShapes, error);
  } else if (parts.size() != 3 && parts.size() != 4) {
    return Fail(text, std::string("expected ") + kShapes, error);
  }
  int values[4] = {0, 0, 0, 0};
  const std::size_t first = 4 - parts.size();
  // The township number may carry the A-type mark.
  std::string& townshipPart = parts[parts.size() - 2];
  if (townshipPart.size() > 1 && townshipPart.back() == 'A') {
    loc.aType = true;
    townshipPart.pop_back();
  }
  for (std::size_t i = 0; i < parts.size(); ++i)
    if (!ReadSmallNumber(parts[i], values[first + i]))
      return Fail(text, "'" + Shown(parts[i]) + "' is not a number", error);
  loc.lsd = values[0];
  loc.section = values[1];
  loc.township = values[2];
  loc.range = values[3];
  if (parts.size() == 4 && (loc.lsd < 1 || loc.lsd > 16))
    return Fail(text, "LSD " + std::to_string(loc.lsd) + " is not 1 to 16", error);
  if (loc.section < 1 || loc.section > 36)
    return Fail(text, "section " + std::to_string(loc.section) + " is not 1 to 36", error);
  std::string why;
  if (!CheckRanges(loc, why)) return Fail(text, why, error);
  location = loc;
  return true;
}

namespace {

// ---------------------------------------------------------------------------
// The grammar of the other forms

using Tokens = std::vector<TextToken>;

enum class Match { None, Found, Error };

bool IsFiller(const TextToken& t) { return t.is("OF") || t.is("THE") || t.is("IN"); }

bool OneOf(const TextToken& t, std::initializer_list<std::string_view> words) {
  if (t.kind != TextToken::Word) return false;
  for (std::string_view w : words)
    if (t.text == w) return true;
  return false;
}

// A compass word's letter: N, S, E, W (or the word spelled out); 0 otherwise.
char Direction(const TextToken& t) {
  if (OneOf(t, {"N", "NORTH"})) return 'N';
  if (OneOf(t, {"S", "SOUTH"})) return 'S';
  if (OneOf(t, {"E", "EAST"})) return 'E';
  if (OneOf(t, {"W", "WEST"})) return 'W';
  return 0;
}

// The slot a keyword names (0 LSD, 1 section, 2 township, 3 range), the
// keyword passed over; -1 when none starts at i.
int KeywordSlot(const Tokens& t, std::size_t& i) {
  const TextToken& w = t[i];
  if (w.kind != TextToken::Word) return -1;
  if (OneOf(w, {"LSD", "LS"})) {
    ++i;
    return 0;
  }
  if (w.is("L") && i + 2 < t.size() && t[i + 1].is("S") && t[i + 2].is("D")) {
    i += 3;
    return 0;
  }
  if (w.is("LEGAL") && i + 1 < t.size() && OneOf(t[i + 1], {"SUBDIVISION", "SUBD", "SUB"})) {
    i += 2;
    return 0;
  }
  if (OneOf(w, {"SEC", "SECT", "SECTION"})) {
    ++i;
    return 1;
  }
  if (OneOf(w, {"T", "TP", "TWP", "TSP", "TWN", "TWNSHP", "TOWNSHIP"})) {
    ++i;
    return 2;
  }
  if (OneOf(w, {"R", "RG", "RGE", "RNG", "RANGE"})) {
    ++i;
    return 3;
  }
  return -1;
}

// A meridian at i: W5, W5M, W 5, W.5M, W5th, W of 5, West of the Fifth
// Meridian, O5 (ouest), E1, WPM, EPM, PM.
Match ReadMeridianAt(const Tokens& t, std::size_t& i, char& side, int& number, std::string& why) {
  static constexpr std::string_view kOrdinals[] = {"FIRST", "SECOND", "THIRD", "FOURTH",
                                                   "FIFTH", "SIXTH", "SEVENTH"};
  std::size_t j = i;
  const TextToken& w = t[j];
  if (OneOf(w, {"WPM", "EPM", "PM"})) {
    side = w.text[0] == 'E' ? 'E' : 'W';
    number = 1;
    i = j + 1;
    return Match::Found;
  }
  if (OneOf(w, {"W", "WEST", "O", "OUEST"}))
    side = 'W';
  else if (OneOf(w, {"E", "EAST", "EST"}))
    side = 'E';
  else
    return Match::None;
  ++j;
  while (j < t.size() && IsFiller(t[j])) ++j;
  if (j < t.size() && t[j].kind == TextToken::Number) {
    number = t[j].value;
    ++j;
    if (j < t.size() && OneOf(t[j], {"ST", "ND", "RD", "TH", "E", "ER", "IEME"})) ++j;
  } else if (j < t.size() && (t[j].is("PM") || t[j].is("PRINCIPAL"))) {
    number = 1;
    ++j;
  } else if (j + 1 < t.size() && t[j].is("P") && t[j + 1].is("M")) {
    number = 1;
    j += 2;
  } else {
    number = 0;
    for (int k = 0; k < 7 && j < t.size(); ++k)
      if (t[j].text == kOrdinals[k] && t[j].kind == TextToken::Word) number = k + 1;
    if (number == 0) {
      why = "'" + std::string(w.text) + "' names no meridian: W1 to W7, E1, W5M, WPM...";
      return Match::Error;
    }
    ++j;
  }
  if (j < t.size() && OneOf(t[j], {"M", "MER", "MERIDIAN"})) ++j;
  i = j;
  return Match::Found;
}

// A quarter ("NE", "NE1/4", "North-East Quarter of") or a half ("N",
// "N1/2", "North Half of") at the start of a description.
bool ReadPartOfSection(const Tokens& t, std::size_t& i, std::string& quarter, char& half) {
  std::size_t j = i;
  if (j >= t.size() || t[j].kind != TextToken::Word) return false;
  const std::string_view a = t[j].text;
  std::string q;
  char h = 0;
  if (a == "NE" || a == "NW" || a == "SE" || a == "SW") {
    q = a;
    ++j;
  } else if (a == "NORTHEAST" || a == "NORTHWEST" || a == "SOUTHEAST" || a == "SOUTHWEST") {
    q = {a[0], a[5]};
    ++j;
  } else if ((a == "NORTH" || a == "SOUTH") && j + 1 < t.size() &&
             OneOf(t[j + 1], {"EAST", "WEST"})) {
    q = {a[0], t[j + 1].text[0]};
    j += 2;
  } else if (OneOf(t[j], {"N", "S"}) && j + 1 < t.size() && OneOf(t[j + 1], {"E", "W"}) &&
             t[j + 1].begin == t[j].end + 1 && t[j].text.data()[1] == '.') {
    // A quarter with periods: "N.W.", "S.E."
    q = {a[0], t[j + 1].text[0]};
    j += 2;
  } else if (Direction(t[j])) {
    h = Direction(t[j]);
    ++j;
  } else {
    return false;
  }
  const bool more = j < t.size();
  if (!q.empty()) {
    if (more && ((t[j].kind == TextToken::Fraction && t[j].value == 4) ||
                 OneOf(t[j], {"QUARTER", "QTR", "Q"})))
      ++j;
  } else if (more && ((t[j].kind == TextToken::Fraction && t[j].value == 2) || t[j].is("HALF"))) {
    ++j;
  } else {
    // A bare compass letter is a half only when the section follows.
    if (a.size() > 1 || !more) return false;
    std::size_t k = j;
    if (t[j].kind != TextToken::Number && KeywordSlot(t, k) != 1 && !t[j].is("OF")) return false;
  }
  quarter = q;
  half = h;
  i = j;
  return true;
}

// The A-type mark of a township at i: an A written right after the number
// before it ("028A").
bool ATypeMark(const Tokens& t, std::size_t i) {
  return i > 0 && i < t.size() && t[i].is("A") && t[i].begin == t[i - 1].end &&
         t[i - 1].kind == TextToken::Number;
}

struct Found {
  TownshipLocation location;
  std::size_t begin = 0, end = 0;  // its tokens
};

// The keyword parts and the quarter or half a keyword form (one without
// bare numbers) may write after the meridian ("Twp 38 Rge 18 W3 Sec 2 SE"), into the slots still free.
void ReadPartsAfterMeridian(const Tokens& t, std::size_t& i, int named[4], bool& part,
                            TownshipLocation& loc) {
  for (;;) {
    std::size_t k = i;
    while (k < t.size() && IsFiller(t[k])) ++k;
    if (k >= t.size()) return;
    const int slot = KeywordSlot(t, k);
    if (slot >= 0) {
      while (k < t.size() && IsFiller(t[k])) ++k;
      if (k >= t.size() || t[k].kind != TextToken::Number || t[k].value < 0 || named[slot] != -1)
        return;
      if (k + 1 < t.size() && ATypeMark(t, k + 1)) return;
      named[slot] = t[k].value;
      i = k + 1;
      continue;
    }
    // A bare compass letter is no half here: no section follows it.
    const std::size_t at = k;
    if (part || !ReadPartOfSection(t, k, loc.quarter, loc.half)) return;
    if (loc.half && k == at + 1) {
      loc.half = 0;
      return;
    }
    part = true;
    i = k;
  }
}

// A description starting at token i.
Match ParseDescription(const Tokens& t, std::size_t start, Found& found, std::string& why) {
  TownshipLocation loc;
  std::size_t i = start;
  bool part = ReadPartOfSection(t, i, loc.quarter, loc.half);
  int named[4] = {-1, -1, -1, -1};  // LSD, section, township, range
  bool anyNamed = false;
  int bare[5];
  std::size_t bareCount = 0;
  int markedBare = -1;  // the bare number with the A-type mark, if any
  bool meridian = false;
  while (i < t.size()) {
    if (IsFiller(t[i])) {
      ++i;
      continue;
    }
    if (anyNamed || bareCount > 0) {
      const Match m = ReadMeridianAt(t, i, loc.meridianSide, loc.meridian, why);
      if (m == Match::Found) {
        meridian = true;
        break;
      }
      if (m == Match::Error) return bareCount + (anyNamed ? 1 : 0) >= 2 ? m : Match::None;
    }
    const int slot = KeywordSlot(t, i);
    if (slot >= 0) {
      while (i < t.size() && IsFiller(t[i])) ++i;
      if (i >= t.size() || t[i].kind != TextToken::Number || t[i].value < 0 || named[slot] != -1)
        return Match::None;
      named[slot] = t[i++].value;
      anyNamed = true;
      if (ATypeMark(t, i)) {
        if (slot != 2) return Match::None;
        loc.aType = true;
        ++i;
      }
      continue;
    }
    // A number of more than nine digits is no part (its value is -1).
    if (t[i].kind != TextToken::Number || t[i].value < 0 || bareCount == 5) return Match::None;
    bare[bareCount++] = t[i++].value;
    if (ATypeMark(t, i)) {
      if (markedBare != -1) return Match::None;
      markedBare = static_cast<int>(bareCount) - 1;
      ++i;
    }
  }
  if (!meridian) return Match::None;
  if (bareCount == 0) ReadPartsAfterMeridian(t, i, named, part, loc);
  // Bare numbers fill the slots no keyword named, the last ones first:
  // "22-50-9" is section, township and range.
  int freeSlots[4];
  std::size_t freeCount = 0;
  for (int s = 0; s < 4; ++s)
    if (named[s] == -1 && !(s == 0 && part)) freeSlots[freeCount++] = s;
  if (part && (named[0] != -1 || bareCount == 4)) {
    why = std::string(loc.half ? "a half" : "a quarter") + " is a part of a section, not of an LSD";
    return Match::Error;
  }
  if (bareCount > freeCount) return Match::None;
  for (std::size_t k = 0; k < bareCount; ++k) named[freeSlots[freeCount - bareCount + k]] = bare[k];
  // Only a township carries the A-type mark.
  if (markedBare != -1) {
    if (freeSlots[freeCount - bareCount + markedBare] != 2) return Match::None;
    loc.aType = true;
  }
  if (named[2] == -1 || named[3] == -1) return Match::None;
  if ((named[0] != -1 || part) && named[1] == -1) return Match::None;
  loc.lsd = named[0] == -1 ? 0 : named[0];
  loc.section = named[1] == -1 ? 0 : named[1];
  loc.township = named[2];
  loc.range = named[3];
  if (!CheckRanges(loc, why, named[0] != -1, named[1] != -1)) return Match::Error;
  found.location = loc;
  found.begin = start;
  found.end = i;
  return Match::Found;
}

// The words passed over around a description: what a well list or a
// field note writes beside it.
bool IsNoiseWord(const TextToken& t) {
  return OneOf(t, {"WELL", "WELLS", "UWI", "ABANDONED", "ABD", "PAD", "AT", "ON", "AND", "AGAIN",
                   "PUMPING", "FLOWING", "SUSPENDED", "SITE", "LOCATION", "LOC", "SURFACE",
                   "BATTERY", "FACILITY", "OF", "THE", "IN"});
}

// What a token outside the description could name, for the error; empty
// for a word that names nothing of a place.
std::string PlaceKind(const Tokens& t, std::size_t i) {
  static constexpr const char* kSlots[] = {"an LSD", "a section", "a township", "a range"};
  std::size_t k = i;
  const int slot = KeywordSlot(t, k);
  if (slot >= 0) return kSlots[slot];
  char side = 'W';
  int number = 0;
  std::string why;
  if (ReadMeridianAt(t, k, side, number, why) != Match::None || OneOf(t[i], {"MERIDIAN", "M"}))
    return "a meridian";
  std::string quarter;
  char half = 0;
  k = i;
  if (t[i].kind == TextToken::Fraction || OneOf(t[i], {"QUARTER", "QTR", "HALF"}) ||
      ReadPartOfSection(t, k, quarter, half) || Direction(t[i]))
    return "a quarter or half";
  if (t[i].kind == TextToken::Number) return "a number";
  if (t[i].kind == TextToken::Slash) return "a '/'";
  if (t[i].text.size() == 1) return "a letter";
  return "";
}

// Whether the brackets around token i close on both sides without holding
// a token a description used.
bool BracketsHoldNoneUsed(std::string_view folded, const Tokens& t, const std::vector<bool>& used,
                          std::size_t i) {
  std::size_t open = t[i].begin, close = t[i].end;
  for (int depth = 0; open > 0; --open) {
    const char c = folded[open - 1];
    if (c == ')' || c == ']') ++depth;
    if ((c == '(' || c == '[') && depth-- == 0) break;
  }
  for (int depth = 0; close < folded.size(); ++close) {
    const char c = folded[close];
    if (c == '(' || c == '[') ++depth;
    if ((c == ')' || c == ']') && depth-- == 0) break;
  }
  if (open == 0 || close >= folded.size()) return false;
  for (std::size_t k = 0; k < t.size(); ++k)
    if (used[k] && t[k].begin >= open && t[k].end <= close) return false;
  return true;
}

// The tokens no description used: noise words and names in brackets (and
// a licence's number) are gathered into ignored; false naming the first
// other one.
bool AccountForTokens(std::string_view folded, const Tokens& t, const std::vector<bool>& used,
                      const std::string& description, std::string& ignored, std::string& why) {
  std::size_t depth = 0, at = 0;  // brackets open before the token
  for (std::size_t i = 0; i < t.size(); ++i) {
    for (; at < t[i].begin; ++at) {
      if (folded[at] == '(' || folded[at] == '[') ++depth;
      if ((folded[at] == ')' || folded[at] == ']') && depth > 0) --depth;
    }
    if (used[i]) continue;
    const std::string kind = PlaceKind(t, i);
    const bool licence = OneOf(t[i], {"LICENCE", "LICENSE", "LIC"}) && i + 1 < t.size() &&
                         t[i + 1].kind == TextToken::Number && !used[i + 1];
    // In brackets, a word of three letters or more that is no keyword is a
    // name ("(SOUTH BATTERY)"); a number or a keyword is not, nor a quarter
    // or half in brackets that hold the description too ("(NORTHWEST
    // ABANDONED 22-50-9W6").
    std::size_t k = i;
    const bool name = depth > 0 && (kind.empty() || BracketsHoldNoneUsed(folded, t, used, i)) &&
                      t[i].kind == TextToken::Word && t[i].text.size() >= 3 &&
                      KeywordSlot(t, k) < 0 && !OneOf(t[i], {"QUARTER", "QTR", "HALF"});
    if (licence || name || (kind.empty() && IsNoiseWord(t[i]))) {
      ignored += (ignored.empty() ? "" : " ") + std::string(t[i].text);
      if (licence) ignored += " " + std::string(t[++i].text);
      continue;
    }
    std::string shown(t[i].text);
    if (i + 1 < t.size() && t[i + 1].kind == TextToken::Number && !used[i + 1] &&
        t[i].kind == TextToken::Word)
      shown += " " + std::string(t[i + 1].text);
    why = "'" + Shown(shown) + "' is not part of the description " + description +
          (kind.empty() ? " (a word the reader does not know)" : " (" + kind + ")");
    return false;
  }
  return true;
}

// The one description in a folded text, every other token accounted for:
// false with the reason when there is none (why empty: nothing looked like
// one), two different ones, or a token left that is no noise.
bool FindDescription(std::string_view folded, TownshipLocation& location, std::string& why) {
  const Tokens t = Tokenise(folded);
  std::vector<TownshipLocation> all;
  std::vector<bool> used(t.size(), false);
  std::size_t after = 0;  // where the last description ended
  for (std::size_t i = 0; i < t.size();) {
    // A description starts the text, follows a word of two letters or more
    // ("at", "LSD") or the last description; never inside a run of parts.
    if (i > 0 && i != after && (t[i - 1].kind != TextToken::Word || t[i - 1].text.size() < 2)) {
      ++i;
      continue;
    }
    Found f;
    const Match m = ParseDescription(t, i, f, why);
    if (m == Match::Error) return false;
    if (m == Match::Found) {
      all.push_back(f.location);
      for (std::size_t k = f.begin; k < f.end; ++k) used[k] = true;
      i = after = f.end;
      continue;
    }
    ++i;
  }
  why.clear();
  if (all.empty()) return false;
  for (const TownshipLocation& other : all)
    if (WriteTownship(other) != WriteTownship(all.front())) {
      why = "two descriptions in one text: '" + WriteTownship(all.front()) + "' and '" +
            WriteTownship(other) + "'";
      return false;
    }
  location = all.front();
  return AccountForTokens(folded, t, used, WriteTownship(location), location.ignored, why);
}

// The compact well identifier: 1, exception (2), LSD (2), section (2),
// township (3), range (2), W or E, meridian (1), event (2).
bool ReadCompactWell(std::string_view w, TownshipLocation& loc, std::string& why) {
  if (w.size() != 16) {
    why = "a compact well identifier has 16 characters, not " + std::to_string(w.size());
    return false;
  }
  if (!ReadWellPrefix(w.substr(0, 3), loc.wellPrefix, why)) return false;
  for (std::size_t k = 3; k < 14; ++k) {
    if (k == 12) {
      if (w[k] != 'W' && w[k] != 'E') {
        why = "character 13 is '" + std::string(1, w[k]) + "', not W or E";
        return false;
      }
    } else if (!IsDigit(w[k])) {
      why = "character " + std::to_string(k + 1) + " is '" + std::string(1, w[k]) +
            "', not a digit";
      return false;
    }
  }
  if (w.substr(14).size() != 2 || !ReadWellEvent(w.substr(14), loc.wellEvent, why)) {
    why = "event sequence '" + std::string(w.substr(14)) + "' is not two characters";
    return false;
  }
  auto number = [&](std::size_t at, std::size_t count) {
    int v = 0;
    ReadSmallNumber(w.substr(at, count), v);
    return v;
  };
  loc.lsd = number(3, 2);
  loc.section = number(5, 2);
  loc.township = number(7, 3);
  loc.range = number(10, 2);
  loc.meridianSide = w[12];
  loc.meridian = w[13] - '0';
  return CheckRanges(loc, why, true, true);
}

}  // namespace

namespace {

// A compact well identifier in the text (a run of twelve or more letters
// and digits starting with a digit and holding a meridian letter, or
// sixteen starting with 1; another long number, a licence, is none), the
// rest of the text accounted for: None when there is no such run.
Match ReadCompactWellText(const std::string& folded, TownshipLocation& location,
                          std::string& why) {
  for (const auto& [i, j] : AlnumRuns(folded)) {
    const std::string_view run = std::string_view(folded).substr(i, j - i);
    if (run.size() < 12 || !IsDigit(run[0]) ||
        (run.find_first_of("WE") == std::string_view::npos && !(run.size() == 16 && run[0] == '1')))
      continue;
    TownshipLocation loc;
    if (!ReadCompactWell(run, loc, why)) return Match::Error;
    std::string rest = folded;
    rest.replace(i, j - i, j - i, ' ');
    TownshipLocation other, bare = loc;
    bare.wellPrefix.clear();
    bare.wellEvent.clear();
    if (FindDescription(rest, other, why)) {
      if (WriteTownship(other) != WriteTownship(bare)) {
        why = "two descriptions in one text: '" + WriteTownshipWell(loc, true) + "' and '" +
              WriteTownship(other) + "'";
        return Match::Error;
      }
      loc.ignored = other.ignored;
    } else if (!why.empty()) {
      return Match::Error;
    } else {
      const Tokens t = Tokenise(rest);
      if (!AccountForTokens(rest, t, std::vector<bool>(t.size(), false), WriteTownshipWell(loc, true),
                            loc.ignored, why))
        return Match::Error;
    }
    location = loc;
    return Match::Found;
  }
  return Match::None;
}

// The description around a well identifier's prefix and event, each
// blanked out of the text: Manitoba's PPP.<description>.EE, PPP/.../EE
// (the slashes of fractions, "NW1/4", are none), or blank-separated
// "100 06-12-034-05 W5 00" around an LSD.
Match ReadWellAround(const std::string& folded, TownshipLocation& loc, std::string& why) {
  const std::string trimmed = Trim(folded);
  const Tokens t = Tokenise(folded);
  std::size_t firstSlash = std::string::npos, lastSlash = std::string::npos;
  for (const TextToken& k : t)
    if (k.kind == TextToken::Slash) {
      if (firstSlash == std::string::npos) firstSlash = k.begin;
      lastSlash = k.begin;
    }
  std::string body = folded;
  std::string_view prefix, event;
  bool needLsd = false;
  if (trimmed.size() > 8 && IsDigit(trimmed[0]) && trimmed[3] == '.' &&
      trimmed[trimmed.size() - 3] == '.') {
    prefix = std::string_view(trimmed).substr(0, 3);
    event = std::string_view(trimmed).substr(trimmed.size() - 2);
    body = trimmed.substr(4, trimmed.size() - 7);
  } else if (firstSlash != std::string::npos && lastSlash != firstSlash) {
    std::size_t p = firstSlash;
    while (p > 0 && folded[p - 1] == ' ') --p;
    std::size_t q = p;
    while (q > 0 && IsAlnumChar(folded[q - 1])) --q;
    std::size_t e = lastSlash + 1;
    while (e < folded.size() && folded[e] == ' ') ++e;
    std::size_t f = e;
    while (f < folded.size() && IsAlnumChar(folded[f])) ++f;
    prefix = std::string_view(folded).substr(q, p - q);
    event = std::string_view(folded).substr(e, f - e);
    body.replace(q, firstSlash + 1 - q, firstSlash + 1 - q, ' ');
    body.replace(lastSlash, f - lastSlash, f - lastSlash, ' ');
  } else if (t.size() > 3 && t.front().kind == TextToken::Number && t.front().text.size() == 3 &&
             t.front().text[0] == '1' && t.back().kind == TextToken::Number &&
             t.back().text.size() <= 2 && t.front().end < folded.size() &&
             folded[t.front().end] == ' ' && folded[t.back().begin - 1] == ' ') {
    prefix = t.front().text;
    event = t.back().text;
    body.replace(t.front().begin, 3, 3, ' ');
    body.replace(t.back().begin, event.size(), event.size(), ' ');
    needLsd = true;
  } else {
    return Match::None;
  }
  if (!FindDescription(body, loc, why)) return why.empty() ? Match::None : Match::Error;
  if (needLsd && loc.lsd == 0) return Match::None;
  if (!ReadWellPrefix(prefix, loc.wellPrefix, why) || !ReadWellEvent(event, loc.wellEvent, why))
    return Match::Error;
  return Match::Found;
}

}  // namespace

bool ReadTownship(std::string_view text, TownshipLocation& location, std::string& error) {
  // Most texts of a large table are labels in the canonical form.
  if (ReadCanonicalTownship(text, location)) return true;
  std::string plainError;
  if (ReadPlainTownship(text, location, plainError)) return true;
  const std::string folded = FoldText(text);
  TownshipLocation loc;
  std::string why;
  Match m = ReadCompactWellText(folded, loc, why);
  if (m == Match::None) m = ReadWellAround(folded, loc, why);
  if (m == Match::None) {
    why.clear();
    if (FindDescription(folded, loc, why)) m = Match::Found;
    else if (!why.empty()) m = Match::Error;
  }
  if (m == Match::Error) return Fail(text, why, error);
  if (m == Match::None) {
    error = plainError;
    return false;
  }
  location = loc;
  return true;
}

std::string WriteTownshipWell(const TownshipLocation& location, bool compact) {
  const std::string prefix = location.wellPrefix.empty() ? "100" : location.wellPrefix;
  const std::string event = location.wellEvent.empty() ? "00" : location.wellEvent;
  const std::string meridian = std::string(1, location.meridianSide) + std::to_string(location.meridian);
  if (compact)
    return prefix + WriteZeroPadded(location.lsd, 2) + WriteZeroPadded(location.section, 2) +
           WriteZeroPadded(location.township, 3) + WriteZeroPadded(location.range, 2) + meridian +
           event;
  return prefix + "/" + WriteZeroPadded(location.lsd, 2) + "-" +
         WriteZeroPadded(location.section, 2) + "-" + WriteZeroPadded(location.township, 3) + "-" +
         WriteZeroPadded(location.range, 2) + meridian + "/" + event;
}

namespace {

// The character of a meridian number in a label, '?' for none.
char MeridianDigit(int meridian) {
  static constexpr char kDigits[] = "?123456789ABC";
  return kDigits[meridian >= 1 && meridian <= 12 ? meridian : 0];
}

}  // namespace

std::string MeridianLabelOf(const TownshipLocation& location) {
  return std::string{location.meridianSide, MeridianDigit(location.meridian)};
}

bool ReadCanonicalTownship(std::string_view text, TownshipLocation& location) {
  std::string_view part[4];
  std::size_t parts = 0;
  for (std::size_t from = 0;;) {
    const std::size_t hyphen = text.find('-', from);
    if (parts == 4) return false;
    part[parts++] = text.substr(from, hyphen == std::string_view::npos ? hyphen : hyphen - from);
    if (hyphen == std::string_view::npos) break;
    from = hyphen + 1;
  }
  if (parts < 2) return false;
  const auto number = [](std::string_view digits, int& value) {
    value = 0;
    for (char c : digits) {
      if (!IsDigit(c)) return false;
      value = value * 10 + (c - '0');
    }
    return !digits.empty();
  };
  TownshipLocation loc;
  // The range and meridian: "09W5".
  const std::string_view last = part[parts - 1];
  if (last.size() < 4 || last.size() > 5 || (last[2] != 'W' && last[2] != 'E') || last[3] == '0' ||
      !number(last.substr(0, 2), loc.range) || !number(last.substr(3), loc.meridian))
    return false;
  loc.meridianSide = last[2];
  // The township, with its A-type mark: "050", "028A".
  std::string_view township = part[parts - 2];
  if (township.size() == 4 && township.back() == 'A') {
    loc.aType = true;
    township.remove_suffix(1);
  }
  if (township.size() != 3 || !number(township, loc.township)) return false;
  if (parts >= 3 && (part[parts - 3].size() != 2 || !number(part[parts - 3], loc.section)))
    return false;
  if (parts == 4) {
    const std::string_view first = part[0];
    if (first == "NE" || first == "NW" || first == "SE" || first == "SW")
      loc.quarter = first;
    else if (first.size() != 2 || !number(first, loc.lsd))
      return false;
  }
  std::string why;
  if (!CheckRanges(loc, why, parts == 4 && loc.quarter.empty(), parts >= 3)) return false;
  location = std::move(loc);
  return true;
}

std::string WriteTownship(const TownshipLocation& location) {
  // The numbers are put together in place and go into the text at once; a
  // plain LSD's description fits a short string's own room.
  std::string text;
  const bool well = !location.wellPrefix.empty() || !location.wellEvent.empty();
  if (well) {
    text += location.wellPrefix;
    text += '/';
  }
  char buffer[5 * (kMaxPutDigits + 2)];
  char* p = buffer;
  if (location.lsd > 0) {
    p = PutZeroPadded(p, location.lsd, 2);
    *p++ = '-';
  } else if (!location.quarter.empty()) {
    text += location.quarter;
    text += '-';
  } else if (location.half) {
    text += location.half;
    text += "1/2-";
  }
  if (location.section > 0) {
    p = PutZeroPadded(p, location.section, 2);
    *p++ = '-';
  }
  p = PutZeroPadded(p, location.township, 3);
  if (location.aType) *p++ = 'A';
  *p++ = '-';
  p = PutZeroPadded(p, location.range, 2);
  *p++ = location.meridianSide;
  p = PutZeroPadded(p, location.meridian, 1);
  text.append(buffer, static_cast<std::size_t>(p - buffer));
  if (well) {
    text += '/';
    text += location.wellEvent;
  }
  return text;
}

void AppendTownshipCode(std::string& code, const TownshipLocation& l, int lsd,
                        std::string_view point, char area) {
  char buffer[4 * (kMaxPutDigits + 2) + 5];
  char* p = buffer;
  *p++ = '1';
  *p++ = l.meridianSide;
  *p++ = MeridianDigit(l.meridian);
  p = PutZeroPadded(p, l.township, 3);
  p = PutZeroPadded(p, l.range, 2);
  p = PutZeroPadded(p, l.section, 2);
  p = PutZeroPadded(p, lsd, 2);
  code.append(buffer, static_cast<std::size_t>(p - buffer));
  code += point;
  // The survey system digit 3 selects the A-type township of a cell; 0 lets
  // the grid choose the system of the place.
  code += l.aType ? '3' : '0';
  code += area;
}

std::string TownshipCode(const TownshipLocation& l, int lsd, std::string_view point, char area) {
  std::string code;
  code.reserve(16);
  AppendTownshipCode(code, l, lsd, point, area);
  return code;
}

}  // namespace ostrel
