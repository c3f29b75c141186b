// The destination's answer as one line: what Find writes into a page, copied
// as the tool writes the same conversion (`ostrel convert --from latlon
// --datum NAD27 --to ...`, blanks for its tabs).
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/answer_line.h"
#include "app/field_rules.h"
#include "app/run_conversion.h"

namespace quorvel {
namespace {

struct Controls {
  std::map<std::string, std::string> texts;
  std::string operator()(const char* name) const {
    const auto at = texts.find(name);
    return at == texts.end() ? std::string() : at->second;
  }
};

// A destination page after Find from a Lat/Long source on NAD27 (degrees
// north and east), with the
// page's choices as they start or as given.
Controls FoundOn(Page page, const char* lat, const char* lon, Controls choices) {
  ConversionState s;
  ApplyDatumChoice(s, 0);
  // Degrees north and east, signed.
  const bool south = lat[0] == '-', west = lon[0] == '-';
  RebuildSourceLatLong(s, lat + south, lon + west, {.south = south, .west = west});
  WindowValues v;
  v.sourcePage = Page::LatLong;
  v.destPage = page;
  v.ComboBoxPrec2 = choices("ComboBoxPrec2").empty() ? "3" : choices("ComboBoxPrec2");
  v.RadioDMS2 = choices("RadioDMS2") == "1";
  v.RGNS2South = choices("RGNS2") == "S";
  v.RGEW2West = choices("RGEW2") != "E";
  if (choices("RadioGroupArea2") == "Sec") s.DestTownshipTemplate = "1           CC0S";
  if (choices("RadioGroupCLArea2") == "Section") s.DestFrontierTemplate = "3            CCS";
  RunOutcome out;
  RunConversion(s, v, out);
  EXPECT_EQ(out.statusLine, kStatusOk) << out.message;
  Controls c{{{"RadioGroupArea2", "LSD"}, {"RadioGroupBCArea2", "Qtr"},
              {"RadioGroupCLArea2", "Unit"}, {"RGNS2", "N"}, {"RGEW2", "W"}}};
  for (const auto& [name, text] : choices.texts) c.texts[name] = text;
  for (const auto& [name, text] : out.fields) c.texts[name] = text;
  if (out.pointChoice) c.texts[out.pointChoice->first] = out.pointChoice->second;
  if (out.aTypeTick) c.texts["CheckBoxAType2"] = *out.aTypeTick ? "1" : "";
  return c;
}

TEST(AnswerLine, AsTheToolWritesIt) {
  const struct {
    Page page;
    const char* lat;
    const char* lon;
    Controls choices;
    const char* line;
  } cases[] = {
      {Page::TwpRge, "51.9", "-114.5", {}, "01-09-034-04W5 CC 118.857 69.634"},
      // The page shows the routine's offsets (the tool's are corrected to
      // read back onto the point: 671.740).
      {Page::TwpRge, "51.9", "-114.5", {{{"RadioGroupArea2", "Sec"}}},
       "09-034-04W5 CC -484.648 671.671"},
      {Page::TwpRge, "51.411282", "-101.398093", {}, "09-24-028A-29W1 CC -0.027 -0.005"},
      {Page::BcNts, "56.785417", "-122.309375", {}, "b-045-C/094-B-16 CC 0.037 0.000"},
      {Page::Frontier, "60.068750", "-120.253906", {}, "A-05 60-10-120-15 CC 0.000 0.014"},
      {Page::Frontier, "60.068750", "-120.253906", {{{"RadioGroupCLArea2", "Section"}}},
       "05 60-10-120-15 CC -696.335 652.440"},
      {Page::LatLong, "51.9", "-114.5", {}, "51.900000 -114.500000"},
      {Page::LatLong, "51.9", "-114.5", {{{"RadioDMS2", "1"}}},
       "51°54'00.00\"N 114°30'00.00\"W"},
      {Page::LatLong, "-33.5", "151.25", {{{"RGNS2", "S"}, {"RGEW2", "E"}}},
       "-33.500000 151.250000"},
      {Page::Utm, "51.9", "-114.5", {}, "11U 672001.383 5752651.645"},
      {Page::Military, "51.9", "-114.5", {}, "11UPH720526"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const Controls shown = FoundOn(c.page, c.lat, c.lon, c.choices);
    std::string line, note, why;
    ASSERT_TRUE(AnswerLine(c.page, shown, "NAD27", line, note, why)) << why;
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(note, "");
  }
}

TEST(AnswerLine, MilitaryOnNad83InTheStandardLettering) {
  const Controls shown{{{"EditMilZn2", "11U"}, {"EditMilCode2", "PH720526"}}};
  std::string line, note, why;
  ASSERT_TRUE(AnswerLine(Page::Military, shown, "NAD83", line, note, why));
  EXPECT_EQ(line, "11UPT720526");
  EXPECT_EQ(note, "in the standard 100 km row lettering; the page shows the old");
}

TEST(AnswerLine, NothingShownIsNothingToCopy) {
  for (Page page : {Page::TwpRge, Page::BcNts, Page::Frontier, Page::LatLong, Page::Utm,
                    Page::Mercator, Page::Lambert, Page::PolyConic, Page::Military}) {
    std::string line = "old", note, why;
    EXPECT_FALSE(AnswerLine(page, Controls{}, "NAD27", line, note, why)) << PageCaption(page);
    EXPECT_EQ(line, "");
    EXPECT_EQ(why, std::string("the ") + PageCaption(page) + " page shows no answer to copy");
  }
  // A latitude beyond the pole is no answer either.
  std::string line, note, why;
  EXPECT_FALSE(AnswerLine(Page::LatLong, Controls{{{"EditALatD2", "91"}, {"EditALonD2", "1"}}},
                          "NAD27", line, note, why));
}

}  // namespace
}  // namespace quorvel
