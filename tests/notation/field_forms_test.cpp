// The forms descriptions take in well lists, land titles and filings: each
// reads to the same location as its plain form, and the texts that are not
// one say why.
#include <gtest/gtest.h>

#include <string>

#include "notation/angle_notation.h"
#include "notation/frontier_notation.h"
#include "notation/grid_notation.h"
#include "notation/nts_notation.h"
#include "notation/text_tokens.h"
#include "notation/township_notation.h"

namespace ostrel {
namespace {

// FoldText turns pasted punctuation into plain ASCII and upper-cases letters: Unicode hyphens, en
// and em dashes and the minus sign become '-', both no-break spaces become a plain blank, curly
// quotes become straight ones, and 'w' and 'x' come out as 'W' and 'X'. Other non-ASCII text, such
// as the degree sign, passes through byte for byte.
TEST(TextTokens, FoldingMakesPastedTextPlain) {
  struct Case {
    const char* text;
    const char* folded;
  };
  const Case cases[] = {
      {"7\xE2\x80\x90" "22\xE2\x80\x93" "50\xE2\x80\x94" "9 w5", "7-22-50-9 W5"},  // hyphen, en and em dash
      {"\xE2\x88\x92" "110.2", "-110.2"},                                          // minus sign
      {"7-22-50-9\xC2\xA0W5\xE2\x80\xAFM", "7-22-50-9 W5 M"},                      // no-break spaces
      {"\xE2\x80\x9C" "7-22\xE2\x80\x9D \xE2\x80\x98x\xE2\x80\x99", "\"7-22\" 'X'"},  // curly quotes
      {"51\xC2\xB0", "51\xC2\xB0"},                                                // other text kept
  };
  // Each case is compared whole, so any extra or lost blank or a letter left in lower case fails
  // here.
  for (const Case& c : cases) EXPECT_EQ(FoldText(c.text), c.folded) << c.text;
}

// Tokenise works on folded text, so FoldText runs first and the expected words are upper case.
// Dots, commas and hyphens yield no token and only split others. Letters and digits split where
// one kind meets the other, so "T050R09W5th" gives T, 050, R, 09, W, 5, TH. Numbers keep their
// leading zeros. "1/4" right after letters is one fraction token, while the trailing "100/" gives
// a number and then a lone slash.
TEST(TextTokens, NumbersWordsSlashesAndFractions) {
  const std::string folded = FoldText("NW1/4 lsd.7-22, T050R09W5th 100/");
  std::string shown;
  for (const TextToken& t : Tokenise(folded)) {
    // The kind is used as an index, so this table assumes number, word, slash and fraction are
    // kinds 0 to 3 in that order; any other kind value would index past the array.
    static constexpr const char* kKinds[] = {"n", "w", "/", "f"};
    shown += std::string(kKinds[t.kind]) + ":" + std::string(t.text) + " ";
  }
  EXPECT_EQ(shown,
            "w:NW f:1/4 w:LSD n:7 n:22 w:T n:050 w:R n:09 w:W n:5 w:TH n:100 /:/ ");
}

// Shared by two tests: in EachReadsToItsPlainForm plain is the canonical text, and in
// RejectsSayWhy it holds the exact error message.
struct Form {
  const char* text;
  const char* plain;  // the canonical form it reads to
};

// The canonical form pads the LSD, section and range to two digits and the township to three, so
// 7-22-50-9 W5 reads as 07-22-050-09W5. A well prefix such as "00" or "AA" gains its leading 1
// ("100", "1AA"). PM, WPM and W.P.M. all read as W1, and EPM as E1. Text around the description,
// in brackets or after a comma, is passed over. A repeat of the same place, as in "7-22-50-9W5 and
// again 07-22-050-09W5", is not a conflict.
TEST(TownshipForms, EachReadsToItsPlainForm) {
  const Form forms[] = {
      // Well identifiers.
      {"100140503006W400", "100/14-05-030-06W4/00"},
      {"100140503006W400 (14-5-30-6 W4M), licence 0123456789012", "100/14-05-030-06W4/00"},
      {"100.14-05-006-06W1.00", "100/14-05-006-06W1/00"},
      {"00/14-05-030-06W4/00", "100/14-05-030-06W4/00"},
      {"AA/14-05-030-06W4/02", "1AA/14-05-030-06W4/02"},
      {"1S0/14-05-030-06W4/00", "1S0/14-05-030-06W4/00"},
      {"1W0/14-05-030-06W4/03", "1W0/14-05-030-06W4/03"},
      {"1S0140503006W402", "1S0/14-05-030-06W4/02"},
      {"102 / 16-36-120-26W4 / 02", "102/16-36-120-26W4/02"},
      // Meridian spellings.
      {"7-22-50-9 W5", "07-22-050-09W5"},
      {"7-22-50-9 W5M", "07-22-050-09W5"},
      {"7-22-50-9 W 5", "07-22-050-09W5"},
      {"7-22-50-9 W.5M", "07-22-050-09W5"},
      {"7-22-50-9 W5th", "07-22-050-09W5"},
      {"7-22-50-9 WPM", "07-22-050-09W1"},
      {"7-22-50-9 PM", "07-22-050-09W1"},
      {"7-22-50-9 W.P.M.", "07-22-050-09W1"},
      {"7-22-50-9 E1", "07-22-050-09E1"},
      {"7-22-50-9 EPM", "07-22-050-09E1"},
      // Punctuation and words around.
      {"7\xE2\x80\x93" "22\xE2\x80\x94" "50\xE2\x88\x92" "9\xC2\xA0W5", "07-22-050-09W5"},
      {"\xE2\x80\x9C" "7-22-50-9W5\xE2\x80\x9D", "07-22-050-09W5"},
      {"4-23-95-13,W.6M", "04-23-095-13W6"},
      {"(7-22-50-9W5)", "07-22-050-09W5"},
      {"[7-22-50-9 W5M]", "07-22-050-09W5"},
      {"LSD 7-22-50-9 W5M (SOUTH BATTERY)", "07-22-050-09W5"},
      {"well at 7-22-50-9W5, pumping", "07-22-050-09W5"},
      {"7-22-50-9W5 and again 07-22-050-09W5", "07-22-050-09W5"},
      // Keywords.
      {"LSD 7 Sec 22 Twp 50 Rge 9 W5M", "07-22-050-09W5"},
      {"Lsd. 7, Sec. 22, Tp. 50, R. 9, W.5M.", "07-22-050-09W5"},
      {"lsd 7 sec 22 twp 50 rge 9 w5", "07-22-050-09W5"},
      {"L.S.D. 7 Sec 22 Twp 50 Rge 9 W5", "07-22-050-09W5"},
      {"Sec 22 Twp 50 Rge 9 W5", "22-050-09W5"},
      {"Twp 50 Rg 9 W of 5", "050-09W5"},
      {"Twp 50 Rg 9 O5", "050-09W5"},
      {"T050R09W5", "050-09W5"},
      // Written out.
      {"North West Quarter of Section 22, Township 50, Range 9, West of the Fifth Meridian",
       "NW-22-050-09W5"},
      {"Northwest Quarter of Section 22, Township 50, Range 9, West of the 5th Meridian",
       "NW-22-050-09W5"},
      {"North-West 22-50-9-W5", "NW-22-050-09W5"},
      {"Legal Subdivision 7 of Section 22, Township 50, Range 9, West of the Fifth Meridian",
       "07-22-050-09W5"},
      {"South Half of Section 22, Township 50, Range 9, W5M", "S1/2-22-050-09W5"},
      // Quarters and halves.
      {"NW1/4 22-50-9W5", "NW-22-050-09W5"},
      {"NW 1/4 22-50-9W5", "NW-22-050-09W5"},
      {"NW-1/4-22-50-9-W5", "NW-22-050-09W5"},
      {"N 22-50-9W5", "N1/2-22-050-09W5"},
      {"S1/2 22-50-9W5", "S1/2-22-050-09W5"},
      {"E 1/2 22-50-9W5", "E1/2-22-050-09W5"},
      {"W1/2-22-50-9-W5", "W1/2-22-050-09W5"},
      // A whole township.
      {"050-09W5", "050-09W5"},
      {"50-9 W5M", "050-09W5"},
  };
  // SCOPED_TRACE adds the source text to every failure message inside the loop. An ASSERT failure
  // ends the whole test, not just this case.
  for (const Form& f : forms) {
    SCOPED_TRACE(f.text);
    TownshipLocation l;
    std::string error;
    ASSERT_TRUE(ReadTownship(f.text, l, error)) << error;
    EXPECT_EQ(WriteTownship(l), f.plain);
    // The canonical form reads back to itself.
    TownshipLocation again;
    ASSERT_TRUE(ReadTownship(WriteTownship(l), again, error)) << error;
    EXPECT_EQ(WriteTownship(again), f.plain);
  }
}

// The compact form has 16 characters: a 3-character prefix, LSD 2, section 2, township 3, range 2,
// meridian letter and digit 2, and event 2. For example, 100 07 22 050 09 W5 00 becomes
// 100072205009W500. A location read without a well prefix is written with prefix 100 and event 00.
TEST(TownshipForms, WellIdentifiersAreWrittenBothWays) {
  struct Case {
    const char* text;
    const char* slash;
    const char* compact;
  };
  const Case cases[] = {
      {"07-22-050-09W5", "100/07-22-050-09W5/00", "100072205009W500"},
      {"1S0/07-22-050-09W5/02", "1S0/07-22-050-09W5/02", "1S0072205009W502"},
      {"100140503006W400", "100/14-05-030-06W4/00", "100140503006W400"},
      {"1-1-1-1E1", "100/01-01-001-01E1/00", "100010100101E100"},
  };
  for (const Case& c : cases) {
    TownshipLocation l;
    std::string error;
    ASSERT_TRUE(ReadTownship(c.text, l, error)) << error;
    EXPECT_EQ(WriteTownshipWell(l, false), c.slash);
    EXPECT_EQ(WriteTownshipWell(l, true), c.compact);
  }
}

// Messages are compared whole, including the quoted source text. Character positions in compact
// identifiers count from 1: in "1001405X3006W400" the 'X' is character 8. A compact identifier of
// 15, 17 or 19 characters is refused with its length, not parsed in part.
TEST(TownshipForms, RejectsSayWhy) {
  const Form cases[] = {
      {"hello world", "not a township location: 'hello world' (expected LSD-SEC-TWP-RGE-W<m>, "
                      "SEC-TWP-RGE-W<m> or QQ-SEC-TWP-RGE-W<m>)"},
      {"LSD 17 Sec 22 Twp 50 Rge 9 W5", "not a township location: 'LSD 17 Sec 22 Twp 50 Rge 9 W5' "
                                        "(LSD 17 is not 1 to 16)"},
      {"LSD 0 Sec 22 Twp 50 Rge 9 W5", "not a township location: 'LSD 0 Sec 22 Twp 50 Rge 9 W5' "
                                       "(LSD 0 is not 1 to 16)"},
      {"1000007200500905", "not a township location: '1000007200500905' (character 13 is '0', "
                           "not W or E)"},
      {"100000722050009W500", "not a township location: '100000722050009W500' (a compact well "
                              "identifier has 16 characters, not 19)"},
      {"100140503006W400 at 15-5-30-6W4", "not a township location: '100140503006W400 at "
                                          "15-5-30-6W4' (two descriptions in one text: "
                                          "'100140503006W400' and '15-05-030-06W4')"},
      {"Sec 37 Twp 50 Rge 9 W5", "not a township location: 'Sec 37 Twp 50 Rge 9 W5' (section 37 "
                                 "is not 1 to 36)"},
      {"7-22-50-9W9", "not a township location: '7-22-50-9W9' ('W9' is not a meridian such as W5 "
                      "or E1)"},
      {"Twp 50 Rge 9 West of the Ninth", "not a township location: 'Twp 50 Rge 9 West of the "
                                         "Ninth' ('WEST' names no meridian: W1 to W7, E1, W5M, "
                                         "WPM...)"},
      {"7-22-50-9 W", "not a township location: '7-22-50-9 W' ('W' names no meridian: W1 to W7, "
                      "E1, W5M, WPM...)"},
      {"7-22-50-9W5 (8-22-50-9W5)", "not a township location: '7-22-50-9W5 (8-22-50-9W5)' (two "
                                    "descriptions in one text: '07-22-050-09W5' and "
                                    "'08-22-050-09W5')"},
      {"N1/2 7-22-50-9W5", "not a township location: 'N1/2 7-22-50-9W5' (a half is a part of a "
                           "section, not of an LSD)"},
      {"10014050300W400", "not a township location: '10014050300W400' (a compact well identifier "
                          "has 16 characters, not 15)"},
      {"1001405030061W400", "not a township location: '1001405030061W400' (a compact well "
                            "identifier has 16 characters, not 17)"},
      {"1001405X3006W400", "not a township location: '1001405X3006W400' (character 8 is 'X', not "
                           "a digit)"},
      {"100140503006X400", "not a township location: '100140503006X400' (character 13 is 'X', "
                           "not W or E)"},
      {"300/14-05-030-06W4/00", "not a township location: '300/14-05-030-06W4/00' (well "
                                "identifier prefix '300' is not 1 and a location exception, as in "
                                "100 or 1S0)"},
      {"1X0/14-05-030-06W4/00", "not a township location: '1X0/14-05-030-06W4/00' (location "
                                "exception 'X0' is not two of 0-9, A-D, S or W)"},
      {"100/14-05-030-06W4/000", "not a township location: '100/14-05-030-06W4/000' (event "
                                 "sequence '000' is not two characters)"},
  };
  // Only the result and the message are checked here; what ReadTownship leaves in l after a
  // failure is not relied on.
  for (const Form& c : cases) {
    TownshipLocation l;
    std::string error;
    EXPECT_FALSE(ReadTownship(c.text, l, error)) << c.text;
    EXPECT_EQ(error, c.plain);
  }
}

// extent is 0 for a full location with a quarter unit, 1 for a block, 2 for a map-sheet sixteenth
// and 3 for a map-sheet letter. The written form pads the unit and the sheet number to three
// digits, keeps the quarter unit lower case, uses '/' where the input had a comma, and drops the
// well prefix and event. NtsAreaName gives the whole location or a "block"/"map sheet" phrase
// according to that extent.
TEST(NtsForms, EachReadsToItsPlainForm) {
  struct Case {
    const char* text;
    const char* plain;
    int extent;
    const char* area;  // what the note names
  };
  const Case cases[] = {
      {"200/b-045-C/094-B-16/00", "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"200B045C094B1600", "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"200B045C094B1600 (b-45-C/94-B-16)", "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"00/b-045-C/094-B-16/00", "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"2C6/b-045-C/094-B-16/00", "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"200/b-45-C,94-B-16/02", "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"b-45-C,94-B-16", "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"b 45 C 94 B 16", "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"b\xE2\x80\x93" "045\xE2\x80\x93" "C/094\xE2\x80\x93" "B\xE2\x80\x93" "16",
       "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"well b-045-C/094-B-16 (abandoned)", "b-045-C/094-B-16", 0, "b-045-C/094-B-16"},
      {"C/094-B-16", "C/094-B-16", 1, "block C of 094-B-16"},
      {"094B16", "094-B-16", 2, "map sheet 094-B-16"},
      {"094-B-16", "094-B-16", 2, "map sheet 094-B-16"},
      {"94B/16", "094-B-16", 2, "map sheet 094-B-16"},
      {"094B", "094-B", 3, "map sheet 094-B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    NtsLocation l;
    std::string error;
    ASSERT_TRUE(ReadNts(c.text, l, error)) << error;
    EXPECT_EQ(WriteNts(l), c.plain);
    EXPECT_EQ(l.extent, c.extent);
    EXPECT_EQ(NtsAreaName(l), c.area);
    // The written form must read back to the same text and extent, as for townships.
    NtsLocation again;
    ASSERT_TRUE(ReadNts(WriteNts(l), again, error)) << error;
    EXPECT_EQ(WriteNts(again), c.plain);
  }
}

// The compact NTS identifier is also 16 characters: a 3-character prefix, quarter unit, 3-digit
// unit, block, 3-digit sheet, sheet letter, 2-digit sixteenth and 2-character event, with the
// quarter unit upper case. The event read ("02") is kept.
TEST(NtsForms, WellIdentifiersAreWrittenBothWays) {
  NtsLocation l;
  std::string error;
  ASSERT_TRUE(ReadNts("200/b-45-C,94-B-16/02", l, error)) << error;
  EXPECT_EQ(WriteNtsWell(l, false), "200/b-045-C/094-B-16/02");
  EXPECT_EQ(WriteNtsWell(l, true), "200B045C094B1602");
  // l is reused on purpose. The second read has no well prefix, yet the event comes out as 00, not
  // the earlier 02, so ReadNts resets the well fields rather than keeping them from the last read.
  ASSERT_TRUE(ReadNts("d-096-H/093-P-09", l, error)) << error;
  EXPECT_EQ(WriteNtsWell(l, false), "200/d-096-H/093-P-09/00");
  EXPECT_EQ(WriteNtsWell(l, true), "200D096H093P0900");
}

// Passed-over words are stored upper case, joined by single blanks in the order they appear,
// whether before or after the location. With none, ignored is empty.
TEST(NtsForms, WordsPassedOverAreNamed) {
  const struct {
    const char* text;
    const char* ignored;
  } cases[] = {{"b-45-C/94-B-16 pad", "PAD"},
               {"200/b-045-C/094-B-16/00 well PAD", "WELL PAD"},
               {"well 094B16", "WELL"},
               {"b-45-C/94-B-16", ""}};
  for (const auto& c : cases) {
    NtsLocation l;
    std::string error;
    ASSERT_TRUE(ReadNts(c.text, l, error)) << c.text << ": " << error;
    EXPECT_EQ(l.ignored, c.ignored) << c.text;
  }
}

// Character positions count from 1 here too: in "200B04XC094B1600" the 'X' is character 7. A
// quarter unit outside a to d, a unit above 100, a sixteenth above 16 and a prefix not starting
// with 2 are each named. So is a second location in the same text.
TEST(NtsForms, RejectsSayWhy) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"hello", "not a BC/NTS location: 'hello' (expected Q-UNIT-BLOCK/PQ-LQ-SIX, as in "
                "a-012-B/092-P-03)"},
      {"200B045C094B16", "not a BC/NTS location: '200B045C094B16' (a compact well identifier has "
                         "16 characters, not 14)"},
      {"200B04XC094B1600", "not a BC/NTS location: '200B04XC094B1600' (character 7 is 'X', not a "
                           "digit)"},
      {"200E045C094B1600", "not a BC/NTS location: '200E045C094B1600' (quarter unit 'E' is not a "
                           "to d)"},
      {"200B045C094B1600 c-45-C,94-B-16", "not a BC/NTS location: '200B045C094B1600 "
                                          "c-45-C,94-B-16' (two locations in one text: "
                                          "'200B045C094B1600' and 'c-045-C/094-B-16')"},
      {"b-145-C,094-B-16", "not a BC/NTS location: 'b-145-C,094-B-16' (unit '145' is not 1 to "
                           "100)"},
      {"094B17", "not a BC/NTS location: '094B17' (map sheet sixteenth '17' is not 1 to 16)"},
      {"b-45-C,94-B-16 c-45-C,94-B-16", "not a BC/NTS location: 'b-45-C,94-B-16 c-45-C,94-B-16' "
                                        "(two locations in one text: 'b-045-C/094-B-16' and "
                                        "'c-045-C/094-B-16')"},
      {"300/b-045-C/094-B-16/00", "not a BC/NTS location: '300/b-045-C/094-B-16/00' (well "
                                  "identifier prefix '300' is not 2 and a location exception, as "
                                  "in 200)"},
      // Around a well identifier, a number or a letter could change the
      // place: named, never dropped.
      {"200/b-045-C/094-B-16/00 17", "not a BC/NTS location: '200/b-045-C/094-B-16/00 17' ('17' "
                                     "is not part of the location 200/b-045-C/094-B-16/00)"},
      {"A 200/b-045-C/094-B-16/00", "not a BC/NTS location: 'A 200/b-045-C/094-B-16/00' ('A' is "
                                    "not part of the location 200/b-045-C/094-B-16/00)"},
  };
  // As for townships, only the failure and its exact message are checked.
  for (const Case& c : cases) {
    NtsLocation l;
    std::string error;
    EXPECT_FALSE(ReadNts(c.text, l, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

// Detection takes a plain township text as one without asking the other
// systems: none of them reads one.
TEST(TownshipForms, PlainFormsAreReadByNoOtherSystem) {
  // The texts include blank-separated parts, leading and trailing blanks, a bare section without
  // an LSD, a quarter, the E1 meridian and a well identifier. All of them must read with
  // ReadPlainTownship alone.
  for (const char* text : {"06-12-034-05W5", "6-12-34-5-W5", "06-12-034-05 W5M", " 6 12 34 5 w5 ",
                           "12-034-05W5", "NE-11-033-29W1", "NE 11-33-29 W1M", "1-1-1-1E1",
                           "100/06-12-034-05W5/00", "16 36 120 26 W4", "1 1 1 1 E1M"}) {
    SCOPED_TRACE(text);
    TownshipLocation t;
    std::string error;
    ASSERT_TRUE(ReadPlainTownship(text, t, error)) << error;
    NtsLocation n;
    FrontierLocation f;
    UtmPosition u;
    double lat = 0, lon = 0;
    std::string reference;
    // error is reused by every reader and only overwritten, so its text after each failure is not
    // checked.
    EXPECT_FALSE(ReadNts(text, n, error));
    EXPECT_FALSE(ReadFrontier(text, f, error));
    EXPECT_FALSE(ReadLatLon(text, lat, lon, error));
    EXPECT_FALSE(ReadUtm(text, u, error));
    // A military reading counts against the township text only when it also has the military
    // shape. A text that ReadMilitary accepts but HasMilitaryShape refuses still passes this
    // check.
    EXPECT_FALSE(ReadMilitary(text, reference, error) && HasMilitaryShape(reference));
  }
}

}  // namespace
}  // namespace ostrel
