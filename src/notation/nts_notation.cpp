/*
 * Reads and writes the locations its messages call BC/NTS: a unit location (optional quarter unit,
 * unit and block on a map sheet), a block of a sheet, a 1:50 000 sheet with its sixteenth, a 1:250
 * 000 sheet, and well identifiers that wrap a unit location in a prefix and an event. ReadNts
 * tries the strict plain form first, then a compact, slashed or blank-separated well identifier,
 * then any location among the tokens. FindNts finds candidates with ParseNtsAt and range-checks
 * them with CheckNts. Only words of two letters or more may stay unused, and they are kept in
 * ignored. The extent field picks the form WriteNts writes.
 */
#include "notation/nts_notation.h"

#include <vector>

#include "geodesy/conventions.h"
#include "notation/text_tokens.h"

namespace ostrel {

namespace {

// Always false, so each refusal reads as one return statement.
bool Fail(std::string_view text, const std::string& why, std::string& error) {
  error = "not a BC/NTS location: '" + Shown(text) + "' (" + why + ")";
  return false;
}

// True only for a part of exactly one character from first to last; otherwise letter is left as it
// was.
bool SingleLetter(const std::string& part, char first, char last, char& letter) {
  if (part.size() != 1 || part[0] < first || part[0] > last) return false;
  letter = part[0];
  return true;
}

bool IsLetterToken(const TextToken& t, char first, char last) {
  return t.kind == TextToken::Word && t.text.size() == 1 && t.text[0] >= first &&
         t.text[0] <= last;
}

// The parts' ranges, the reason of the first one out.
bool CheckNts(const NtsLocation& l, std::string& why) {
  // The unit is checked only for extent 0 and the sixteenth only below extent 3, the forms that
  // hold them; a 1:250 000 sheet (extent 3) with sixteenth 0 passes.
  if (l.extent == 0 && (l.unit < 1 || l.unit > 100))
    why = "unit '" + std::to_string(l.unit) + "' is not 1 to 100";
  else if (l.primary < 0 || l.primary > 999)
    why = "map sheet number '" + std::to_string(l.primary) + "' is not a number";
  else if (l.extent < 3 && (l.sixteenth < 1 || l.sixteenth > 16))
    why = "map sheet sixteenth '" + std::to_string(l.sixteenth) + "' is not 1 to 16";
  else
    return true;
  return false;
}

// A location starting at token i, the longest form that fits; its end in
// tokens. 0 when none starts there.
std::size_t ParseNtsAt(const std::vector<TextToken>& t, std::size_t i, NtsLocation& loc) {
  const auto number = [&](std::size_t k) { return k < t.size() && t[k].kind == TextToken::Number; };
  // The slash is optional: k moves past it only when the token there is one.
  const auto slash = [&](std::size_t& k) {
    if (k < t.size() && t[k].kind == TextToken::Slash) ++k;
  };
  // The map sheet at k: number, letter, and the sixteenth unless a 1:250 000 sheet.
  const auto sheet = [&](std::size_t k, bool sixteenth, NtsLocation& l) -> std::size_t {
    // For tokens 092 P 03 at k, primary becomes 92, lettered P and sixteenth 3, and the end is k +
    // 3; with a slash before 03 it is k + 4.
    if (!number(k) || !(k + 1 < t.size() && IsLetterToken(t[k + 1], 'A', 'P'))) return 0;
    l.primary = t[k].value;
    l.lettered = t[k + 1].text[0];
    k += 2;
    if (!sixteenth) return k;
    slash(k);
    if (!number(k)) return 0;
    l.sixteenth = t[k].value;
    return k + 1;
  };
  NtsLocation l;
  std::size_t k = i;
  // Quarter unit, unit, block / sheet.
  if (k < t.size() && IsLetterToken(t[k], 'A', 'D') && number(k + 1)) {
    l.quarter = t[k].text[0];
    ++k;
  }
  if (number(k) && k + 1 < t.size() && IsLetterToken(t[k + 1], 'A', 'L')) {
    std::size_t m = k + 2;
    slash(m);
    l.unit = t[k].value;
    l.block = t[k + 1].text[0];
    // A sheet that fails here falls through to the shorter forms, which start again at i.
    if (const std::size_t end = sheet(m, true, l)) {
      loc = l;
      return end;
    }
  }
  // A block alone.
  l = NtsLocation{};
  // Both l and k start over, so no field or token from the failed attempt carries into this form.
  k = i;
  // A block alone needs a slash right after its letter, as in B/092-P-03.
  if (k + 1 < t.size() && IsLetterToken(t[k], 'A', 'L') && t[k + 1].kind == TextToken::Slash) {
    std::size_t m = k + 2;
    l.block = t[k].text[0];
    l.extent = 1;
    if (const std::size_t end = sheet(m, true, l)) {
      loc = l;
      return end;
    }
  }
  // A map sheet: 1:50 000 with its sixteenth, else 1:250 000.
  l = NtsLocation{};
  l.extent = 2;
  // The sheet with its sixteenth is tried before the one without, so 092 P 03 is read whole as
  // extent 2.
  if (const std::size_t end = sheet(i, true, l)) {
    loc = l;
    return end;
  }
  l = NtsLocation{};
  l.extent = 3;
  if (const std::size_t end = sheet(i, false, l)) {
    // A number or slash right after a 1:250 000 sheet means a longer form that did not parse, so
    // nothing is read rather than a shorter place.
    if (end < t.size() && (t[end].kind == TextToken::Number || t[end].kind == TextToken::Slash))
      return 0;
    loc = l;
    return end;
  }
  // 0 cannot be a real end, since every form takes at least two tokens.
  return 0;
}

// A number, a letter or a slash no location used: a part of another place
// or of another notation ("51d54m09.1s N"), never passed over. Words of two
// letters or more ("well", a name) are, gathered into ignored. False naming
// the first token that is no such word.
bool AccountForNtsTokens(const std::vector<TextToken>& t, const std::vector<bool>& used,
                         const std::string& location, std::string& ignored, std::string& why) {
  std::string words;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (used[i]) continue;
    // The first unused number, slash or one-letter word in token order stops the read and is
    // named.
    if (t[i].kind != TextToken::Word || t[i].text.size() < 2) {
      why = "'" + Shown(t[i].text) + "' is not part of the location " + location;
      return false;
    }
    // Passed-over words are joined with single blanks, in their order.
    words += (words.empty() ? "" : " ") + std::string(t[i].text);
  }
  ignored = words;
  return true;
}

// The one location in a folded text, its numbers and letters all used;
// false with why (empty when nothing looked like one).
bool FindNts(std::string_view folded, NtsLocation& location, std::string& why) {
  const std::vector<TextToken> t = Tokenise(folded);
  std::vector<bool> used(t.size(), false);
  std::vector<NtsLocation> all;
  std::size_t after = 0;
  for (std::size_t i = 0; i < t.size();) {
    NtsLocation l;
    // A location starts the text, follows a word of two letters or more or
    // the last location; never inside a run of parts.
    if (i > 0 && i != after && (t[i - 1].kind != TextToken::Word || t[i - 1].text.size() < 2)) {
      ++i;
      continue;
    }
    if (const std::size_t end = ParseNtsAt(t, i, l)) {
      // The first out-of-range location ends the search, with why set.
      if (!CheckNts(l, why)) return false;
      all.push_back(l);
      for (std::size_t k = i; k < end; ++k) used[k] = true;
      // after marks where the next location may begin straight away.
      i = after = end;
    } else {
      ++i;
    }
  }
  // Cleared so that an empty why tells the caller nothing here looked like a location.
  why.clear();
  if (all.empty()) return false;
  // The same location written twice with the same extent is accepted; any other pair is refused.
  for (const NtsLocation& other : all)
    if (WriteNts(other) != WriteNts(all.front()) || other.extent != all.front().extent) {
      why = "two locations in one text: '" + WriteNts(all.front()) + "' and '" + WriteNts(other) +
            "'";
      return false;
    }
  location = all.front();
  // The text's other tokens decide the result; the words among them go into location.ignored.
  return AccountForNtsTokens(t, used, WriteNts(location), location.ignored, why);
}

bool ReadNtsPrefix(std::string_view prefix, std::string& written, std::string& why) {
  // Examples: 00 and 200 both give 200; 300 and 2000 are refused.
  if ((prefix.size() != 2 && prefix.size() != 3) || (prefix.size() == 3 && prefix[0] != '2')) {
    why = "well identifier prefix '" + Shown(prefix) +
          "' is not 2 and a location exception, as in 200";
    return false;
  }
  for (char c : prefix.substr(prefix.size() - 2))
    if (!IsAlnumChar(c)) {
      why = "location exception '" + std::string(prefix) + "' is not letters and digits";
      return false;
    }
  written = "2" + std::string(prefix.substr(prefix.size() - 2));
  return true;
}

bool ReadNtsEvent(std::string_view event, std::string& why) {
  if (event.size() == 2 && IsAlnumChar(event[0]) && IsAlnumChar(event[1])) return true;
  why = "event sequence '" + Shown(event) + "' is not two characters";
  return false;
}

// The compact well identifier: 2, exception (2), quarter unit, unit (3),
// block, map sheet number (3), letter, sixteenth (2), event (2).
bool ReadCompactNtsWell(std::string_view w, NtsLocation& l, std::string& why) {
  if (w.size() != 16) {
    why = "a compact well identifier has 16 characters, not " + std::to_string(w.size());
    return false;
  }
  if (!ReadNtsPrefix(w.substr(0, 3), l.wellPrefix, why)) return false;
  // Positions 0 to 15 are the prefix 0-2, quarter 3, unit 4-6, block 7, sheet number 8-10, sheet
  // letter 11, sixteenth 12-13 and event 14-15; U and S mark the digits checked below.
  static constexpr const char* kShape = "2EEQUUUBSSSLSSEE";  // letters where letters belong
  for (std::size_t k = 3; k < 14; ++k) {
    const char want = kShape[k];
    const bool digit = want == 'U' || (want == 'S' && k != 11);
    if (digit && !IsDigit(w[k])) {
      why = "character " + std::to_string(k + 1) + " is '" + std::string(1, w[k]) +
            "', not a digit";
      return false;
    }
  }
  if (w[3] < 'A' || w[3] > 'D')
    return why = "quarter unit '" + std::string(1, w[3]) + "' is not a to d", false;
  if (w[7] < 'A' || w[7] > 'L')
    return why = "block '" + std::string(1, w[7]) + "' is not A to L", false;
  if (w[11] < 'A' || w[11] > 'P')
    return why = "map sheet letter '" + std::string(1, w[11]) + "' is not A to P", false;
  if (!ReadNtsEvent(w.substr(14), why)) return false;
  l.quarter = w[3];
  // The reads' results go unchecked because the loop above already required digits in these
  // slices. Example: 200A012B092P0300 gives unit 12, block B, sheet 092-P-03 and event 00.
  ReadSmallNumber(w.substr(4, 3), l.unit);
  l.block = w[7];
  ReadSmallNumber(w.substr(8, 3), l.primary);
  l.lettered = w[11];
  ReadSmallNumber(w.substr(12, 2), l.sixteenth);
  l.wellEvent = std::string(w.substr(14));
  // extent stays 0 here, so the unit must be 1 to 100.
  return CheckNts(l, why);
}

// A well identifier written with blanks around a unit: "200 a-001-A 094-H-08 00".
// False when the text is none (or its middle no unit).
bool ReadBlankNtsWell(const std::string& folded, const std::vector<TextToken>& t, NtsLocation& loc) {
  // Example: 200 a-001-A 094-H-08 00 passes, its first token a three-digit number starting with 2
  // and its last a two-digit number, each set off by a blank.
  if (t.size() < 5 || t.front().kind != TextToken::Number || t.front().text.size() != 3 ||
      t.front().text[0] != '2' || t.back().kind != TextToken::Number || t.back().text.size() != 2 ||
      t.front().end >= folded.size() || folded[t.front().end] != ' ' ||
      folded[t.back().begin - 1] != ' ')
    return false;
  std::string body = folded;
  // The prefix and event are overwritten with as many blanks, so FindNts sees only the location
  // and leaves the rest of the text where it was.
  body.replace(t.front().begin, 3, 3, ' ');
  body.replace(t.back().begin, 2, 2, ' ');
  std::string why;
  NtsLocation l;
  // why is discarded, so a false result lets ReadNts go on to its other forms; only a full unit
  // location (extent 0) qualifies.
  if (!FindNts(body, l, why) || l.extent != 0 || !ReadNtsPrefix(t.front().text, l.wellPrefix, why))
    return false;
  l.wellEvent = std::string(t.back().text);
  loc = l;
  return true;
}

// The plain form "a-012-B/092-P-03".
bool ReadPlainNts(std::string_view text, NtsLocation& location, std::string& error);

// A well identifier PPP/<location>/EE in a folded text, the location
// holding a slash or a comma: its parts, and the tokens before and after it.
struct SlashedWell {
  bool found = false;
  std::string_view body, prefix, event;
  std::vector<TextToken> around;
};

SlashedWell FindSlashedWell(std::string_view folded, const std::vector<TextToken>& tokens) {
  SlashedWell w;
  std::vector<std::size_t> slashes;
  for (std::size_t k = 0; k < tokens.size(); ++k)
    if (tokens[k].kind == TextToken::Slash) slashes.push_back(k);
  // Both outer slashes need a token beyond them to hold the prefix and the event.
  if (slashes.size() < 2 || slashes.front() == 0 || slashes.back() + 1 >= tokens.size()) return w;
  const TextToken& before = tokens[slashes.front() - 1];
  const TextToken& after = tokens[slashes.back() + 1];
  // q and f widen those tokens to the whole letter-and-digit runs, so the prefix and event are the
  // full runs around the slashes.
  std::size_t q = before.end;
  while (q > 0 && IsAlnumChar(folded[q - 1])) --q;
  std::size_t f = after.begin;
  while (f < folded.size() && IsAlnumChar(folded[f])) ++f;
  const std::size_t bodyBegin = tokens[slashes.front()].end;
  const std::string_view body =
      folded.substr(bodyBegin, tokens[slashes.back()].begin - bodyBegin);
  // The prefix must be two or three characters long. Exactly three slashes fit PPP/unit/sheet/EE;
  // with only two, the body must hold a comma.
  if (before.end - q < 2 || before.end - q > 3 ||
      (slashes.size() != 3 && body.find_first_of(",/") == std::string_view::npos))
    return w;
  w.found = true;
  w.prefix = folded.substr(q, before.end - q);
  w.event = folded.substr(after.begin, f - after.begin);
  w.body = body;
  // Tokens overlapping the span from prefix to event are left out of around.
  for (const TextToken& token : tokens)
    if (token.end <= q || token.begin >= f) w.around.push_back(token);
  return w;
}

}  // namespace

bool ReadNts(std::string_view text, NtsLocation& location, std::string& error) {
  std::string plainError;
  // The plain form is tried first, and its message is the one reported when nothing else looks
  // like a location.
  if (ReadPlainNts(text, location, plainError)) return true;
  const std::string folded = FoldText(text);
  NtsLocation loc;
  std::string why;
  // A compact well identifier: twelve or more letters and digits starting
  // with a digit, not all digits. The rest of the text may not name another place.
  for (const auto& [i, j] : AlnumRuns(folded)) {
    const std::string_view run = std::string_view(folded).substr(i, j - i);
    if (run.size() >= 12 && IsDigit(run[0]) &&
        run.find_first_not_of("0123456789") != std::string_view::npos) {
      if (!ReadCompactNtsWell(run, loc, why)) return Fail(text, why, error);
      std::string rest = folded;
      // The run is blanked in a copy so that the remaining text can be searched for another
      // location.
      rest.replace(i, j - i, j - i, ' ');
      NtsLocation other;
      // The same unit location written a second time is accepted; anything else found counts as a
      // second place.
      if (FindNts(rest, other, why) && (WriteNts(other) != WriteNts(loc) || other.extent != 0))
        return Fail(text, "two locations in one text: '" + WriteNtsWell(loc, true) + "' and '" +
                              WriteNts(other) + "'",
                    error);
      // A non-empty why means something there looked like a location but was refused.
      if (!why.empty()) return Fail(text, why, error);
      const std::vector<TextToken> left = Tokenise(rest);
      // When no repeat was found, the leftover must be words only, kept in loc.ignored.
      if (other.unit == 0 &&
          !AccountForNtsTokens(left, std::vector<bool>(left.size(), false), WriteNtsWell(loc, true),
                              loc.ignored, why))
        return Fail(text, why, error);
      location = loc;
      return true;
    }
  }
  const std::vector<TextToken> tokens = Tokenise(folded);
  const SlashedWell w = FindSlashedWell(folded, tokens);
  const bool well = w.found;
  const std::string_view body = well ? w.body : std::string_view(folded);
  // The blank-separated well form is tried only when no slashed one was found, and it fills
  // location itself.
  if (!well && ReadBlankNtsWell(folded, tokens, location)) return true;
  if (!FindNts(body, loc, why)) {
    // Nothing looked like a location, so the plain form's message is reported.
    if (why.empty()) {
      error = plainError;
      return false;
    }
    return Fail(text, why, error);
  }
  if (well) {
    if (!ReadNtsPrefix(w.prefix, loc.wellPrefix, why) || !ReadNtsEvent(w.event, why))
      return Fail(text, why, error);
    loc.wellEvent = std::string(w.event);
    // Around the identifier, words are passed over and named; a number or
    // a letter could change the place and is refused.
    if (!AccountForNtsTokens(w.around, std::vector<bool>(w.around.size(), false),
                             WriteNtsWell(loc, false), loc.ignored, why))
      return Fail(text, why, error);
  }
  location = loc;
  return true;
}

namespace {

bool ReadPlainNts(std::string_view text, NtsLocation& location, std::string& error) {
  const std::string upper = UpperCase(Trim(text));
  // Exactly one slash must separate the unit part from the sheet.
  const std::size_t slash = upper.find('/');
  if (slash == std::string::npos || upper.find('/', slash + 1) != std::string::npos)
    return Fail(text, "expected Q-UNIT-BLOCK/PQ-LQ-SIX, as in a-012-B/092-P-03", error);
  const std::vector<std::string> cell = SplitParts(upper.substr(0, slash), "- ");
  const std::vector<std::string> sheet = SplitParts(upper.substr(slash + 1), "- ");
  NtsLocation loc;
  if (cell.size() != 2 && cell.size() != 3)
    return Fail(text, "the part before / is [quarter-]unit-block", error);
  if (sheet.size() != 3) return Fail(text, "the part after / is a map sheet such as 092-P-03", error);
  std::size_t i = 0;
  // i moves past the quarter only when there are three parts, since && stops before cell[i++]
  // otherwise; A-012-B splits into A, 012 and B.
  if (cell.size() == 3 && !SingleLetter(cell[i++], 'A', 'D', loc.quarter))
    return Fail(text, "quarter unit \'" + Shown(cell[0]) + "\' is not a to d", error);
  if (!ReadSmallNumber(cell[i], loc.unit) || loc.unit < 1 || loc.unit > 100)
    return Fail(text, "unit \'" + Shown(cell[i]) + "\' is not 1 to 100", error);
  if (!SingleLetter(cell[i + 1], 'A', 'L', loc.block))
    return Fail(text, "block \'" + Shown(cell[i + 1]) + "\' is not A to L", error);
  if (!ReadSmallNumber(sheet[0], loc.primary) || loc.primary > 999)
    return Fail(text, "map sheet number \'" + Shown(sheet[0]) + "\' is not a number", error);
  if (!SingleLetter(sheet[1], 'A', 'P', loc.lettered))
    return Fail(text, "map sheet letter \'" + Shown(sheet[1]) + "\' is not A to P", error);
  if (!ReadSmallNumber(sheet[2], loc.sixteenth) || loc.sixteenth < 1 || loc.sixteenth > 16)
    return Fail(text, "map sheet sixteenth \'" + Shown(sheet[2]) + "\' is not 1 to 16", error);
  location = loc;
  return true;
}

}  // namespace

std::string WriteNtsWell(const NtsLocation& location, bool compact) {
  // Absent fields take defaults: prefix 200, event 00 and quarter A.
  const std::string prefix = location.wellPrefix.empty() ? "200" : location.wellPrefix;
  const std::string event = location.wellEvent.empty() ? "00" : location.wellEvent;
  const char quarter = location.quarter ? location.quarter : 'A';
  // Example: unit 12, block B on sheet 092-P-03 gives 200A012B092P0300 compact and
  // 200/a-012-B/092-P-03/00 otherwise.
  if (compact)
    return prefix + quarter + WriteZeroPadded(location.unit, 3) + location.block +
           WriteZeroPadded(location.primary, 3) + location.lettered +
           WriteZeroPadded(location.sixteenth, 2) + event;
  NtsLocation l = location;
  l.quarter = quarter;
  return prefix + "/" + WriteNts(l) + "/" + event;
}

std::string NtsAreaName(const NtsLocation& l) {
  const std::string sheet = WriteZeroPadded(l.primary, 3) + "-" + l.lettered;
  switch (l.extent) {
    case 1: return std::string("block ") + l.block + " of " + sheet + "-" + WriteZeroPadded(l.sixteenth, 2);
    case 2: return "map sheet " + sheet + "-" + WriteZeroPadded(l.sixteenth, 2);
    case 3: return "map sheet " + sheet;
    // Extent 0 has no area name of its own, so it falls back to the written location.
    default: return WriteNts(l);
  }
}

std::string WriteNts(const NtsLocation& location) {
  std::string text;
  // Extents 1 to 3 return early: block B of 092-P-03 gives B/092-P-03, the sheet with its
  // sixteenth 092-P-03, and the 1:250 000 sheet 092-P.
  if (location.extent == 1)
    return std::string(1, location.block) + "/" + WriteZeroPadded(location.primary, 3) + "-" +
           location.lettered + "-" + WriteZeroPadded(location.sixteenth, 2);
  if (location.extent == 2)
    return WriteZeroPadded(location.primary, 3) + "-" + location.lettered + "-" +
           WriteZeroPadded(location.sixteenth, 2);
  if (location.extent == 3) return WriteZeroPadded(location.primary, 3) + "-" + location.lettered;
  // The quarter is written in lower case: quarter A of unit 12, block B on 092-P-03 gives
  // a-012-B/092-P-03.
  if (location.quarter) text = std::string(1, static_cast<char>(location.quarter - 'A' + 'a')) + "-";
  text += WriteZeroPadded(location.unit, 3) + "-" + location.block + "/" +
          WriteZeroPadded(location.primary, 3) + "-" + location.lettered + "-" +
          WriteZeroPadded(location.sixteenth, 2);
  return text;
}

}  // namespace ostrel
