// The quick path of the real-number reader for plain decimals must give the
// very double the general reader gives.
#include <gtest/gtest.h>

#include <charconv>
#include <random>
#include <string>

#include "geodesy/conventions.h"

namespace ostrel {
namespace {

// The general reading: from_chars on the text without blanks and '+'.
double Reference(std::string text) {
  std::string cleaned;
  for (char c : text)
    if (c != ' ' && c != '+') cleaned.push_back(c);
  double v = 0;
  std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), v);
  return v;
}

TEST(ReadRealPlainDecimal, SameDoubleAsTheGeneralReader) {
  std::mt19937_64 random(15122026);
  const std::string digits = "0123456789";
  for (int i = 0; i < 200000; ++i) {
    const int length = 1 + static_cast<int>(random() % 24);
    std::string text;
    if (random() % 3 == 0) text += "  ";
    if (random() % 2 == 0) text += (random() % 2 ? "-" : "+");
    const int pointAt = static_cast<int>(random() % (length + 1));
    for (int k = 0; k < length; ++k) {
      if (k == pointAt) text += '.';
      text += digits[random() % 10];
    }
    if (random() % 3 == 0) text += " ";
    double value = 0;
    ASSERT_TRUE(TryReadReal(text, value)) << text;
    const double expected = Reference(text);
    ASSERT_EQ(value, expected) << text;
    ASSERT_EQ(std::signbit(value), std::signbit(expected)) << text;
  }
  for (const char* text : {"-0", "0.", ".0", "-.000", "999999999999999", "0.000000000000000000001",
                           "123456789012345.6", "1234567890123456", "4503599627370497",
                           "9007199254740993", "0.1", "0.3", "2.675", "500000.0", "0.9996"}) {
    double value = 0;
    ASSERT_TRUE(TryReadReal(text, value)) << text;
    EXPECT_EQ(value, Reference(text)) << text;
  }
  // Texts the quick path must not take for numbers.
  for (const char* text : {"", " ", ".", "-", "+.", "1.2.3", "1 2", "1.5x", " . ", "--1", "1-",
                           "12345678901234567.8.9"}) {
    double value = 0;
    EXPECT_FALSE(TryReadReal(text, value)) << text;
  }
}

}  // namespace
}  // namespace ostrel
