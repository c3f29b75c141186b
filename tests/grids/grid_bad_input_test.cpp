// Any text at all, in any parameter of the survey-grid routines: the result
// is a status of the routine's own list or the parse error, never a crash and
// never "nan" or "inf" in an output.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "geodesy/conventions.h"
#include "grids/location_codes.h"

namespace ostrel {
namespace {

// Every status either routine may return without failing the test; 0 is counted as a success and
// any other member as a failure.
const std::set<int> kAllowed = {0,    9000, 9001, 9002, 9003, 9004, 9007, 9009, 9010, 9011,
                                9012, 9013, 9014, 9015, 9016, 9017, 9018, 9019, 9020, 9022,
                                9023, 9024};

// The draws below depend on this order: entries 0 to 5 are location codes, 6 to 8 are templates,
// and 9 to 15 are coordinate or offset texts. Entries 9 to 15 include non-numbers, extreme doubles
// and the empty string, so adding a seed means shifting those index ranges.
const std::vector<std::string> kSeeds = {
    "2092B05A037BSE0Q", "2087H06L100DSE0Q", "2560D03B017ASE0Q", "360101201501ANWU",
    "380101203061 SES", "449123117045CC  ", "2           CC0Q", "3            CCU",
    "4",                "NED",              "49.1235",          "-117.0457",
    "1e308",            "-1e308",           "4.9e-324",         "",
};

// Makes zero to three random edits: insert a random byte or alphabet character, delete or replace
// one character, truncate at a position, or append up to 39 copies of one random byte. With zero
// edits the seed comes back unchanged, so well-formed inputs still occur.
std::string Mutate(std::mt19937& random, std::string text) {
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> action(0, 5);
  const std::string alphabet = "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZabcnsew.+-eE@";
  const int edits = std::uniform_int_distribution<int>(0, 3)(random);
  for (int e = 0; e < edits; ++e) {
    // The position may equal the length, so an insert can append; erase and replace check that the
    // position lies inside the text first.
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    switch (action(random)) {
      case 0: text.insert(at, 1, static_cast<char>(byte(random))); break;
      case 1: text.insert(at, 1, alphabet[random() % alphabet.size()]); break;
      case 2: if (at < text.size()) text.erase(at, 1); break;
      case 3: if (at < text.size()) text[at] = alphabet[random() % alphabet.size()]; break;
      case 4: text = text.substr(0, at); break;
      default: text += std::string(random() % 40, static_cast<char>(byte(random))); break;
    }
  }
  return text;
}

// Compares after UpperCase, so "nan", "-inf" and "Infinity" are all rejected whatever their case.
bool Clean(const std::string& text) {
  const std::string upper = UpperCase(text);
  return upper.find("NAN") == std::string::npos && upper.find("INF") == std::string::npos;
}

TEST(GridBadInput, AnyTextGivesAStatusOrTheParseError) {
  std::mt19937 random(7);
  const std::vector<std::string> options = {"NED", "nwd", "SES", "NWS", "NE", "XED", "NEDNAD83"};
  int parseErrors = 0, failures = 0, successes = 0;
  for (int i = 0; i < 60000; ++i) {
    // Only every fifth iteration mutates the options; the rest use the list as is, which keeps
    // valid and near-valid options frequent.
    const std::string opt = i % 5 == 0 ? Mutate(random, options[random() % options.size()])
                                       : options[random() % options.size()];
    const std::string code = Mutate(random, kSeeds[random() % 6]);
    const std::string templ = Mutate(random, kSeeds[6 + random() % 3]);
    const std::string a = Mutate(random, kSeeds[9 + random() % 7]);
    const std::string b = Mutate(random, kSeeds[9 + random() % 7]);
    try {
      std::string out1, out2, out3;
      int status = -1;
      // Even iterations test the reverse routine with a code; odd ones test the forward routine
      // with a template. In both cases a and b are the two numeric texts.
      if (i % 2 == 0)
        SurveyToGeographic(opt, code, a, b, out1, out2, out3, status);
      else
        GeographicToSurvey(opt, templ, a, b, out1, out2, out3, status);
      ASSERT_TRUE(kAllowed.count(status)) << status << " [" << code << "] [" << templ << "]";
      ASSERT_TRUE(Clean(out2) && Clean(out3)) << out2 << " " << out3;
      (status == 0 ? successes : failures)++;
    } catch (const ParseError& e) {
      // what() stops at a NUL byte of the offending text.
      const std::string message = e.what();
      // A parse error must name the failing text of a or b exactly, or be the range-check message.
      const std::string forA = "'" + a + "' is not a valid floating point value";
      const std::string forB = "'" + b + "' is not a valid floating point value";
      const bool isPrefix = forA.starts_with(message) || forB.starts_with(message);
      // When a or b holds a NUL byte, the message is cut there, so a prefix of the expected text
      // is accepted.
      const bool nul = a.find('\0') != std::string::npos || b.find('\0') != std::string::npos;
      ASSERT_TRUE(message == forA || message == forB || (nul && isPrefix) ||
                  message == "Range check error")
          << message;
      ++parseErrors;
    }
  }
  // The mutations reach every kind of outcome.
  EXPECT_GT(successes, 300);
  EXPECT_GT(failures, 1000);
  EXPECT_GT(parseErrors, 1000);
}

}  // namespace
}  // namespace ostrel
