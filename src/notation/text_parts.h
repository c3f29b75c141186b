// Small text helpers of the notation readers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The non-empty runs of text between any of the separator characters.
std::vector<std::string> SplitParts(std::string_view text, std::string_view separators);

// One to nine decimal digits and nothing else.
bool ReadSmallNumber(std::string_view text, int& value);

// A real number by the library's rules, finite; false otherwise.
bool ReadFiniteReal(std::string_view text, double& value);

// A text as an error message quotes it: cut to at most 60 bytes with "..."
// when longer, at a character boundary of UTF-8.
std::string Shown(std::string_view text);

// A number written with at most the given decimals and no trailing zeros
// after the point ("51.037898", "-114.5", "12"); never "-0".
std::string WriteShortest(double value, int decimals);

}  // namespace ostrel
