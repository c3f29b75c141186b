// The words and numbers of a location as people type or paste it. Folding
// first makes the text plain upper-case ASCII where it matters: the Unicode
// dashes and minus become '-', the Unicode spaces a blank, the curly quotes
// and primes straight ones. Tokenising then cuts it into numbers, words,
// slashes and fractions; everything else (blanks, hyphens, commas, periods,
// brackets, quotes) only separates them, and a letter next to a digit starts a new
// token ("05W5M" is 05, W, 5, M). "1/2" and "1/4" after a quarter or half
// word ("NW1/4", "N 1/2") are one fraction token, and so is the sign ¼ or ½
// anywhere.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ostrel {

// Upper-case ASCII letters, the Unicode punctuation above mapped to ASCII,
// every other byte kept.
std::string FoldText(std::string_view text);

struct TextToken {
  enum Kind { Number, Word, Slash, Fraction };
  Kind kind = Word;
  std::string_view text;  // the token's bytes in the folded text
  int value = -1;         // a number of at most nine digits; a fraction's denominator
  std::size_t begin = 0;  // byte offsets in the folded text
  std::size_t end = 0;
  bool is(std::string_view word) const { return kind == Word && text == word; }
};

// The tokens of a folded text.
std::vector<TextToken> Tokenise(std::string_view folded);

// A capital or a digit: the characters of a compact well identifier.
inline bool IsAlnumChar(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'); }

// Where the runs of capitals and digits of a folded text lie, in order:
// [first, second) each (the candidates for a compact well identifier).
std::vector<std::pair<std::size_t, std::size_t>> AlnumRuns(std::string_view folded);

// The non-empty runs of text between any of the separator characters.
std::vector<std::string> SplitParts(std::string_view text, std::string_view separators);

// A text as an error message quotes it: cut to at most 60 bytes with "..."
// when longer, at a character boundary of UTF-8.
std::string Shown(std::string_view text);

}  // namespace ostrel
