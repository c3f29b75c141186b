// Every token of a description is used, passed over as a named noise word,
// or refused naming it: no description is half-read into another place.
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "notation/convert_options.h"
#include "notation/converter.h"
#include "notation/township_notation.h"

namespace ostrel {
namespace {

// What a text reads to: the canonical form and the ignored words, or
// "error: " and the message.
std::string ReadAs(const std::string& text) {
  TownshipLocation l;
  std::string error;
  if (!ReadTownship(text, l, error)) return "error: " + error;
  return WriteTownship(l) + (l.ignored.empty() ? "" : " | ignored: " + l.ignored);
}

TEST(EveryToken, TownshipTextsReadWholeOrFailNamingTheToken) {
  struct Case {
    const char* text;
    const char* read;  // the canonical form, or the start of the error's reason
  };
  const Case cases[] = {
      // Keyword parts in any order, quarters with periods and a fraction sign.
      {"Twp 38 Rge 18 W3 Sec 2 SE", "SE-02-038-18W3"},
      {"SE 2-38-18-W3", "SE-02-038-18W3"},
      {"N.W. Sec. 12, Twp. 34, Rge. 5, W.5M.", "NW-12-034-05W5"},
      {"N.W.\xC2\xBC Sec. 12, Twp. 34, Rge. 5, W.5M.", "NW-12-034-05W5"},
      {"S.E. 2-38-18-W3M", "SE-02-038-18W3"},
      {"Rge 9 Twp 50 W5 LSD 7 Sec 22", "07-22-050-09W5"},
      {"N\xC2\xBD 22-50-9W5", "N1/2-22-050-09W5"},
      // Well identifiers written with blanks, a one-character event.
      {"100 06-12-034-05 W5 00", "100/06-12-034-05W5/00"},
      {"00/06-12-034-05W5/0", "100/06-12-034-05W5/00"},
      // Noise passed over and named.
      {"well 100/06-12-034-05W5/00 abandoned", "100/06-12-034-05W5/00 | ignored: WELL ABANDONED"},
      {"UWI 06-12-034-05W5 (MONARCH COMP STN)", "06-12-034-05W5 | ignored: UWI MONARCH COMP STN"},
      {"pad 24-30-9-W5", "24-030-09W5 | ignored: PAD"},
      // A token that could change the place, refused.
      {"04-15-024-01W5 garbage", "error: not a township location: '04-15-024-01W5 garbage' "
                                 "('GARBAGE' is not part of the description 04-15-024-01W5 (a "
                                 "word the reader does not know))"},
      {"04-15-024-01W5 17", "error: not a township location: '04-15-024-01W5 17' ('17' is not "
                            "part of the description 04-15-024-01W5 (a number))"},
      {"LSD 16 Sec 29 Twp 35 Rge 1 W2M Sec 30",
       "error: not a township location: 'LSD 16 Sec 29 Twp 35 Rge 1 W2M Sec 30' ('SEC 30' is not "
       "part of the description 16-29-035-01W2 (a section))"},
      {"NW 21-69-17-W2 NE quarter", "error: not a township location: 'NW 21-69-17-W2 NE quarter' "
                                    "('NE' is not part of the description NW-21-069-17W2 (a "
                                    "quarter or half))"},
      {"SW pad 24-30-9-W5", "error: not a township location: 'SW pad 24-30-9-W5' ('SW' is not "
                            "part of the description 24-030-09W5 (a quarter or half))"},
      {"22-50-9W5 Twp 51", "error: not a township location: '22-50-9W5 Twp 51' ('TWP 51' is not "
                           "part of the description 22-050-09W5 (a township))"},
      {"22-50-9W5 W4", "error: not a township location: '22-50-9W5 W4' ('W 4' is not part of the "
                       "description 22-050-09W5 (a meridian))"},
      {"100 06-12-034-05 W5 00 00", "error: not a township location: '100 06-12-034-05 W5 00 00'"},
      // A quarter in brackets is a name only where the brackets hold no
      // part of the description.
      {"NW 22-50-9W6 (NORTH PAD)", "NW-22-050-09W6 | ignored: NORTH PAD"},
      {"(Northwest ABANDONED 22-50-9W6", "error: not a township location: '(Northwest ABANDONED "
                                         "22-50-9W6' ('NORTHWEST' is not part of the description "
                                         "22-050-09W6 (a quarter or half))"},
  };
  for (const Case& c : cases) {
    const std::string read = ReadAs(c.text);
    EXPECT_EQ(read.substr(0, std::string(c.read).size()), c.read) << c.text;
  }
}

// Converted through the tool's path: the answer line read back, and
// detection never lets a reader claim a text it reads only in part.
TEST(EveryToken, AnswerLinesAndDetection) {
  constexpr System kAuto = System::Military;  // stands for --from auto in the table
  struct Case {
    System from;
    const char* text;
    const char* row;  // latitude | longitude | note, or the start of "error: ..."
  };
  const Case cases[] = {
      {System::Township, "04-15-024-01W5 CC -201.172 -221.524",
       "51.037898 | -114.070597 | on the south and west road allowances"},
      {System::Township, "04-15-024-01W5\tCC\t-201.172\t-221.524",
       "51.037898 | -114.070597 | on the south and west road allowances"},
      {System::Township, "04-15-024-01W5 garbage", "error: not a township location"},
      {System::Township, "04-15-024-01W5 17", "error: not a township location"},
      {System::Township, "04-15-024-01W5 XX -201.172 -221.524", "error: not a township location"},
      // Offsets in words from a named corner, as "12-034-05W5 SE 200 -150" and
      // "12-034-05W5 NW -60.96 45.72" put them.
      {System::Township, "200 m N and 150 m W of the SE corner of 12-34-5-W5",
       "51.898901 | -114.571126 | "},
      {System::Township, "200 ft S, 150 ft E of the NW corner of 12-34-5-W5",
       "51.911030 | -114.591608 | "},
      {System::Township, "200 m N and 150 m N of the SE corner of 12-34-5-W5",
       "error: not a township location"},
      {System::BcNts, "c-100-L/093-J-05 CC 231.905 -202.471", "54.500000 | -124.000000 | "},
      {System::Frontier, "C-17 62-10-115-15 CC -232.182 40.799", "62.100000 | -115.300000 | "},
      {kAuto, "51d54m09.1s N 114d35m00.7s W", "51.902528 | -114.583528 | from latlon"},
      {kAuto, "Zone 11 590662E 6183612N", "55.789626 | -115.554121 | from utm"},
      {kAuto, "200 a-001-A 094-H-08 00", "57.252083 | -120.003125 | from nts"},
      {System::BcNts, "b-45-C,94-B-16 17", "error: not a BC/NTS location: 'b-45-C,94-B-16 17' "
                                           "('17' is not part of the location b-045-C/094-B-16)"},
      {System::BcNts, "51d54m09.1s N 114d35m00.7s W", "error: not a BC/NTS location"},
  };
  for (const Case& c : cases) {
    ConvertOptions o;
    o.from = c.from;
    o.detect = c.from == kAuto;
    o.to = System::LatLon;
    Converter converter;
    std::string error;
    ASSERT_TRUE(Converter::Make(o, converter, error)) << error;
    const ConvertResult r = converter.Convert(c.text);
    std::string row = "error: " + r.error;
    if (r.ok()) row = r.values[0] + " | " + r.values[1] + " | " + r.note;
    EXPECT_EQ(row.substr(0, std::string(c.row).size()), c.row) << c.text;
  }
}

// A few hundred random descriptions in the common forms, each given a
// second, different section, quarter, township or meridian, or a noise
// word: the first always fails, the second reads the same place naming the
// word, or fails. Never another place in silence.
TEST(EveryToken, NoDescriptionIsHalfRead) {
  std::mt19937 random(33);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  static constexpr const char* kQuarters[] = {"NE", "NW", "SE", "SW"};
  int tried = 0;
  for (int n = 0; n < 300; ++n) {
    const int lsd = pick(1, 16), section = pick(1, 35), township = pick(1, 120),
              range = pick(1, 30), meridian = pick(1, 6);
    const std::string q = kQuarters[pick(0, 3)];
    const std::string s = std::to_string(section), t = std::to_string(township),
                      r = std::to_string(range), m = std::to_string(meridian);
    const std::string forms[] = {
        std::to_string(lsd) + "-" + s + "-" + t + "-" + r + "-W" + m,
        q + "-" + s + "-" + t + "-" + r + "-W" + m,
        "LSD " + std::to_string(lsd) + " Sec " + s + " Twp " + t + " Rge " + r + " W" + m + "M",
        q + " " + s + "-" + t + "-" + r + " W" + m,
        "Sec " + s + " Twp " + t + " Rge " + r + " W" + m,
        "Twp " + t + " Rge " + r + " W" + m + " Sec " + s + " " + q,
        "100/" + std::to_string(lsd) + "-" + s + "-" + t + "-" + r + "-W" + m + "/00",
    };
    const std::string others[] = {
        "Sec " + std::to_string(section + 1), "Twp " + std::to_string(township + 1),
        std::string(q == "NE" ? "SW" : "NE") + " quarter", "W" + std::to_string(meridian % 6 + 1),
        std::to_string(lsd % 16 + 1)};
    for (std::size_t f = 0; f < std::size(forms); ++f) {
      const std::string& form = forms[f];
      const std::string place = ReadAs(form);
      ASSERT_EQ(place.rfind("error", 0), std::string::npos) << form << ": " << place;
      // A second part before or after: a failure. (A section alone may
      // still take a quarter or an LSD, a part it has not named.)
      for (std::size_t o = 0; o < std::size(others); ++o) {
        const std::string& other = others[o];
        if (f == 4 && o >= 2 && o != 3) continue;
        ++tried;
        EXPECT_EQ(ReadAs(form + " " + other).rfind("error", 0), 0u) << form + " " + other;
        EXPECT_EQ(ReadAs(other + " " + form).rfind("error", 0), 0u) << other + " " + form;
      }
      // A noise word at any blank: the same place, naming it, or a failure.
      std::vector<std::size_t> blanks{0, form.size()};
      for (std::size_t k = 0; k < form.size(); ++k)
        if (form[k] == ' ') blanks.push_back(k);
      for (std::size_t at : blanks) {
        ++tried;
        const std::string text = form.substr(0, at) + " pad " + form.substr(at);
        const std::string read = ReadAs(text);
        if (read.rfind("error", 0) != 0) {
          EXPECT_EQ(read, place + " | ignored: PAD") << text;
        }
      }
    }
  }
  EXPECT_GT(tried, 5000);
}

}  // namespace
}  // namespace ostrel
