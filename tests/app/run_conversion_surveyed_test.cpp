// Find with a surveyed layer: the Twp/Rge pages answer from the layer's
// cells where it holds the place, and the status line says which answered.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/conversion_state.h"
#include "app/run_conversion.h"
#include "geodesy/conventions.h"
#include "notation/converter.h"
#include "notation/surveyed_cells.h"

namespace quorvel {
namespace {

using ostrel::SurveyedArea;
using ostrel::SurveyedCellData;
using ostrel::SurveyedCellTable;
using ostrel::SurveyedKind;

// Section 12 of 024-01W5 surveyed as a quadrilateral of four corners around
// (51.03, -114.02); its LSD 5 as a surveyed centre.
const SurveyedCellTable& Layer() {
  static const SurveyedCellTable table = [] {
    SurveyedCellTable t("layer.gpkg");
    std::string why;
    SurveyedCellData section;
    section.label = "12-024-01W5";
    section.area = SurveyedArea::kSection;
    section.kind = SurveyedKind::kCorners;
    section.ring = {{51.02, -114.03}, {51.02, -114.01}, {51.04, -114.01}, {51.04, -114.03}};
    EXPECT_TRUE(t.Add(section, why)) << why;
    SurveyedCellData lsd;
    lsd.label = "05-12-024-01W5";
    lsd.area = SurveyedArea::kLsd;
    lsd.kind = SurveyedKind::kCentre;
    lsd.centre = {51.031234, -114.025678};
    EXPECT_TRUE(t.Add(lsd, why)) << why;
    t.Index();
    return t;
  }();
  return table;
}

RunOutcome Find(ConversionState& s, WindowValues v, bool survey) {
  if (survey) v.survey = &Layer();
  RunOutcome o;
  RunConversion(s, v, o);
  return o;
}

const std::string* FieldOf(const RunOutcome& o, const char* name) { return o.Field(name); }

TEST(SurveyedPages, SourceLocationAtItsSurveyedPoint) {
  const struct {
    const char* code;
    const char* lat;
    const char* lon;
  } cases[] = {
      // A surveyed centre: the point as given.
      {"1W5024011205CC0L", "51.031234", "114.025678"},
      // The mean of the four surveyed corners; a corner itself.
      {"1W5024011200CC0S", "51.030000", "114.020000"},
      {"1W5024011200SW0S", "51.020000", "114.030000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ConversionState s;
    s.ConversionOptions = "NEDNAD83";
    s.SourceTownshipCode = c.code;
    WindowValues v;
    v.sourcePage = Page::TwpRge;
    v.destPage = Page::LatLong;
    v.EditYoff = "0";
    v.EditXoff = "0";
    const RunOutcome o = Find(s, v, true);
    EXPECT_EQ(o.statusLine, std::string(kStatusOk) + " (surveyed: layer.gpkg)");
    ASSERT_NE(FieldOf(o, "EditALatD2"), nullptr);
    EXPECT_EQ(*FieldOf(o, "EditALatD2"), c.lat);
    EXPECT_EQ(*FieldOf(o, "EditALonD2"), c.lon);
  }
}

TEST(SurveyedPages, OnNad27TheSurveyedPointIsShifted) {
  // The layer is on NAD83: the window's NAD27 answer is its point shifted.
  ostrel::ConvertOptions shift;
  shift.fromDatum = "NAD83";
  shift.toDatum = "NAD27";
  ostrel::Converter converter;
  std::string error;
  ASSERT_TRUE(ostrel::Converter::Make(shift, converter, error)) << error;
  const ostrel::ConvertResult expected = converter.Convert("51.03 -114.02");
  ASSERT_TRUE(expected.ok()) << expected.error;

  ConversionState s;
  s.ConversionOptions = "NEDNAD27";
  s.SourceTownshipCode = "1W5024011200CC0S";
  WindowValues v;
  v.sourcePage = Page::TwpRge;
  v.destPage = Page::LatLong;
  v.RGEW2West = false;
  const RunOutcome o = Find(s, v, true);
  EXPECT_EQ(o.statusLine, std::string(kStatusOk) + " (surveyed: layer.gpkg)");
  EXPECT_EQ(*FieldOf(o, "EditALatD2"), expected.values[0]);
  EXPECT_EQ(*FieldOf(o, "EditALonD2"), expected.values[1]);
  EXPECT_NE(expected.values[0], "51.030000");
}

TEST(SurveyedPages, PlaceTheLayerLacksKeepsTheGridsAnswerAndSaysWhy) {
  for (const char* code : {"1W5024011300CC0S", "1W5024011200CC0R"}) {
    SCOPED_TRACE(code);
    ConversionState grid, surveyed;
    grid.ConversionOptions = surveyed.ConversionOptions = "NEDNAD83";
    grid.SourceTownshipCode = surveyed.SourceTownshipCode = code;
    WindowValues v;
    v.sourcePage = Page::TwpRge;
    v.destPage = Page::LatLong;
    const RunOutcome g = Find(grid, v, false);
    const RunOutcome o = Find(surveyed, v, true);
    EXPECT_EQ(g.statusLine, kStatusOk);
    ASSERT_TRUE(o.statusLine.has_value());
    EXPECT_EQ(o.statusLine->rfind(std::string(kStatusOk) + " (grid: ", 0), 0u) << *o.statusLine;
    EXPECT_EQ(o.fields, g.fields);
  }
}

TEST(SurveyedPages, DestinationCellHoldingThePoint) {
  ConversionState s;
  s.ConversionOptions = "NEDNAD83";
  s.SourceLatitudeText = "   51.030000";
  s.SourceLongitudeText = " -114.020000";
  WindowValues v;
  v.sourcePage = Page::LatLong;
  v.destPage = Page::TwpRge;

  // The centre of the surveyed section: no offsets.
  s.DestTownshipTemplate = "1           CC0S";
  RunOutcome o = Find(s, v, true);
  EXPECT_EQ(o.statusLine, std::string(kStatusOk) + " (surveyed: layer.gpkg)");
  EXPECT_EQ(s.ResultCode.substr(0, 10), "1W50240112");
  EXPECT_EQ(s.ResultCode.substr(12), "CC3S");
  EXPECT_EQ(*FieldOf(o, "EditSec2"), "12");
  EXPECT_EQ(*FieldOf(o, "EditYOff2"), "0.000");
  EXPECT_EQ(*FieldOf(o, "EditXOff2"), "0.000");
  ASSERT_TRUE(o.pointChoice.has_value());
  EXPECT_EQ(o.pointChoice->second, "CC");
  ASSERT_TRUE(o.aTypeTick.has_value());
  EXPECT_FALSE(*o.aTypeTick);

  // From the south-west corner: a hundredth of a degree north and east
  // (about 1112 m and 700 m at 51 degrees).
  s.DestTownshipTemplate = "1           SW0S";
  o = Find(s, v, true);
  EXPECT_EQ(s.ResultCode.substr(0, 10), "1W50240112");
  const double north = ostrel::ReadReal(*FieldOf(o, "EditYOff2"));
  const double east = ostrel::ReadReal(*FieldOf(o, "EditXOff2"));
  EXPECT_NEAR(north, 1112.0, 3.0);
  EXPECT_NEAR(east, 700.0, 3.0);

  // Outside every surveyed cell, and a section with its road allowance:
  // the grid's answer.
  for (const char* templ : {"1           CC0R", "1           CC0S"}) {
    ConversionState grid = s, surveyed = s;
    if (templ[15] == 'S') {
      grid.SourceLatitudeText = surveyed.SourceLatitudeText = "   51.050000";
    }
    grid.DestTownshipTemplate = surveyed.DestTownshipTemplate = templ;
    const RunOutcome g = Find(grid, v, false);
    const RunOutcome w = Find(surveyed, v, true);
    EXPECT_EQ(surveyed.ResultCode, grid.ResultCode);
    EXPECT_EQ(w.fields, g.fields);
    ASSERT_TRUE(w.statusLine.has_value());
    EXPECT_EQ(w.statusLine->rfind(std::string(kStatusOk) + " (grid: ", 0), 0u) << *w.statusLine;
  }
}

}  // namespace
}  // namespace quorvel
