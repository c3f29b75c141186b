/*
 * Prepares free-form location text for the notation readers. FoldText upper-cases ASCII letters
 * and maps common Unicode spaces, dashes, quotes and primes to ASCII. Tokenise then splits the
 * folded text into number, word, slash and fraction tokens, with byte offsets into it. Tokenise
 * needs folded input, because its word test accepts only upper-case letters. AlnumRuns gives the
 * spans of runs of characters that pass IsAlnumChar.
 */
#include "notation/text_tokens.h"

#include "geodesy/conventions.h"

namespace ostrel {

namespace {

// The ASCII character a UTF-8 sequence of three bytes E2 xx yy stands for,
// or 0 to keep it.
char FoldE2(unsigned char b1, unsigned char b2) {
  // b1 and b2 are the second and third bytes of the sequence; returning 0 makes FoldText copy the
  // lead byte unchanged.
  if (b1 == 0x80) {
    if (b2 >= 0x80 && b2 <= 0x8B) return ' ';   // en quad .. zero-width space
    if (b2 >= 0x90 && b2 <= 0x95) return '-';   // hyphen .. horizontal bar
    if (b2 >= 0x98 && b2 <= 0x9B) return '\'';  // single quotes
    if (b2 >= 0x9C && b2 <= 0x9F) return '"';   // double quotes
    if (b2 == 0xAF) return ' ';                 // narrow no-break space
    if (b2 == 0xB2) return '\'';                // prime
    if (b2 == 0xB3) return '"';                 // double prime
    return 0;
  }
  if (b1 == 0x81 && b2 == 0x9F) return ' ';     // medium mathematical space
  if (b1 == 0x88 && b2 == 0x92) return '-';     // minus sign
  return 0;
}

// Upper-case only, so Tokenise skips a lower-case letter like punctuation unless the text was
// folded first.
bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z'); }

// A fraction after any token other than these words stays a number followed by a slash.
bool IsQuarterOrHalfWord(const TextToken& t) {
  static constexpr std::string_view kWords[] = {
      "N", "S", "E", "W", "NE", "NW", "SE", "SW", "NORTHEAST", "NORTHWEST", "SOUTHEAST",
      "SOUTHWEST", "EAST", "WEST", "NORTH", "SOUTH"};
  if (t.kind != TextToken::Word) return false;
  for (std::string_view w : kWords)
    if (t.text == w) return true;
  return false;
}

}  // namespace

std::string FoldText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') {
      out += static_cast<char>(c - 'a' + 'A');
      continue;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // A missing byte reads as 0, which no branch below accepts, so a sequence cut off at the end
    // is copied byte by byte.
    const unsigned char b1 = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    const unsigned char b2 = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : 0;
    if (c == 0xC2 && b1 == 0xA0) {  // no-break space
      out += ' ';
      ++i;
    } else if (c == 0xE2 && b1 && b2 && FoldE2(b1, b2)) {
      out += FoldE2(b1, b2);
      i += 2;
    } else if ((c == 0xE3 && b1 == 0x80 && b2 == 0x80) ||   // ideographic space
               (c == 0xEF && b1 == 0xBB && b2 == 0xBF)) {   // byte order mark
      out += ' ';
      i += 2;
    } else {
      // Other non-ASCII bytes are kept as they are, so sequences that are not folded pass through
      // whole.
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Tokens hold string_views into s, so s must outlive them; bytes other than letters, digits,
// slashes and the two fraction signs only separate tokens.
std::vector<TextToken> Tokenise(std::string_view s) {
  std::vector<TextToken> tokens;
  std::size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '/') {
      // "1/2" or "1/4" after a quarter or half word is a fraction.
      if (!tokens.empty() && tokens.back().kind == TextToken::Number &&
          tokens.back().text == "1" && i + 1 < s.size() && (s[i + 1] == '2' || s[i + 1] == '4') &&
          (i + 2 >= s.size() || !IsAlnum(s[i + 2])) && tokens.size() >= 2 &&
          IsQuarterOrHalfWord(tokens[tokens.size() - 2])) {
        // In "SW 1/4" the tokens SW and 1 come before the slash, so the 1 becomes a Fraction of
        // value 4 spanning "1/4"; the check on the next byte keeps "1/40" from folding.
        TextToken& t = tokens.back();
        t.kind = TextToken::Fraction;
        t.value = s[i + 1] - '0';
        t.end = i + 2;
        t.text = s.substr(t.begin, t.end - t.begin);
        i += 2;
        continue;
      }
      // A slash carries value -1, as a word does.
      tokens.push_back(TextToken{TextToken::Slash, s.substr(i, 1), -1, i, i + 1});
      ++i;
      continue;
    }
    // The signs one quarter and one half are fractions too.
    if (c == '\xC2' && i + 1 < s.size() && (s[i + 1] == '\xBC' || s[i + 1] == '\xBD')) {
      tokens.push_back(TextToken{TextToken::Fraction, s.substr(i, 2), s[i + 1] == '\xBC' ? 4 : 2, i,
                                 i + 2});
      i += 2;
      continue;
    }
    if (!IsAlnum(c)) {
      ++i;
      continue;
    }
    const bool digits = IsDigit(c);
    // A run is all digits or all letters, so "22W5" gives Number 22, Word W and Number 5.
    std::size_t j = i;
    while (j < s.size() && IsAlnum(s[j]) && IsDigit(s[j]) == digits) ++j;
    TextToken t{digits ? TextToken::Number : TextToken::Word, s.substr(i, j - i), -1, i, j};
    // A run longer than nine digits fails to read and keeps value -1.
    if (digits) ReadSmallNumber(t.text, t.value);
    tokens.push_back(t);
    i = j;
  }
  return tokens;
}

// Each pair is a half-open [begin, end) range of byte offsets into folded.
std::vector<std::pair<std::size_t, std::size_t>> AlnumRuns(std::string_view folded) {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  for (std::size_t i = 0; i < folded.size();) {
    if (!IsAlnumChar(folded[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < folded.size() && IsAlnumChar(folded[j])) ++j;
    runs.emplace_back(i, j);
    i = j;
  }
  return runs;
}

std::vector<std::string> SplitParts(std::string_view text, std::string_view separators) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (separators.find(c) != std::string_view::npos) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

std::string Shown(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  if (text.size() <= kLongest) return std::string(text);
  // Cut before a UTF-8 continuation byte's lead, never inside a character.
  std::size_t cut = kLongest - 3;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace ostrel
