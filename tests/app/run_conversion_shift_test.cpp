// Find with the destination on the other datum: the source's point shifted
// through the national grid as the tool shifts it, then the destination step
// on the destination's datum.
#include <gtest/gtest.h>

#include <string>

#include "app/field_rules.h"
#include "app/run_conversion.h"
#include "datum/datum_shift.h"

namespace quorvel {
namespace {

ostrel::DatumShift Shift(ostrel::ShiftDirection direction) {
  ostrel::DatumShift shift;
  std::string error;
  EXPECT_TRUE(ostrel::DatumShift::Make(direction, shift, error)) << error;
  return shift;
}

// A Lat/Long source page (degrees north, degrees west) on datum to page
// destination on toDatum.
RunOutcome RunShifted(const char* datum, const char* toDatum, const char* lat, const char* lon,
               Page destination, const ostrel::DatumShift* shift, ConversionState& s) {
  ApplyDatumChoice(s, std::string(datum) == "NAD83" ? 1 : 0);
  RebuildSourceLatLong(s, lat, lon, {});
  WindowValues v;
  v.sourcePage = Page::LatLong;
  v.destPage = destination;
  v.destinationDatum = toDatum;
  v.shift = shift;
  RunOutcome out;
  RunConversion(s, v, out);
  return out;
}

// The worked example of the tool: 51 N 114 W on NAD27 is 51.000058 N
// 114.000987 W on NAD83, in 08-36-023-01W5 57.331 m north and 190.765 m
// east of its centre.
TEST(RunConversionShift, Nad27ToNad83AsTheToolShifts) {
  const ostrel::DatumShift forward = Shift(ostrel::ShiftDirection::Nad27ToNad83);
  ConversionState s;
  RunOutcome out = RunShifted("NAD27", "NAD83", "51", "114", Page::LatLong, &forward, s);
  EXPECT_EQ(out.message, "");
  EXPECT_EQ(out.statusLine, "Conversion OK (shifted NAD27 -> NAD83)");
  EXPECT_EQ(*out.Field("EditALatD2"), "51.000058");
  EXPECT_EQ(*out.Field("EditALonD2"), "114.000987");
  ASSERT_TRUE(out.sourcePlace && out.destinationPlace);
  EXPECT_DOUBLE_EQ(out.sourcePlace->latitude, 51.0);
  EXPECT_DOUBLE_EQ(out.destinationPlace->longitude, -114.000987);
  // The source's texts stay on its datum.
  EXPECT_EQ(s.ConversionOptions, "NEDNAD27");

  ConversionState t;
  out = RunShifted("NAD27", "NAD83", "51", "114", Page::TwpRge, &forward, t);
  EXPECT_EQ(out.statusLine, "Conversion OK (shifted NAD27 -> NAD83)");
  const std::pair<const char*, const char*> expected[] = {
      {"EditMer2", "W5"}, {"EditTwp2", "023"}, {"EditRge2", "01"}, {"EditSec2", "36"},
      {"EditLSD2", "08"}, {"EditXOff2", "190.765"}, {"EditYOff2", "57.331"}};
  for (const auto& [field, text] : expected) EXPECT_EQ(*out.Field(field), text) << field;

  const ostrel::DatumShift back = Shift(ostrel::ShiftDirection::Nad83ToNad27);
  ConversionState u;
  out = RunShifted("NAD83", "NAD27", "51.000058", "114.000987", Page::LatLong, &back, u);
  EXPECT_EQ(out.statusLine, "Conversion OK (shifted NAD83 -> NAD27)");
  EXPECT_EQ(*out.Field("EditALatD2"), "51.000000");
  EXPECT_EQ(*out.Field("EditALonD2"), "114.000000");
}

TEST(RunConversionShift, OneDatumIsNoShift) {
  ConversionState s;
  const RunOutcome out = RunShifted("NAD27", "NAD27", "51", "114", Page::LatLong, nullptr, s);
  EXPECT_EQ(out.statusLine, kStatusOk);
  EXPECT_EQ(*out.Field("EditALonD2"), "114.000000");
}

TEST(RunConversionShift, NoAnswerWithoutTheShift) {
  const ostrel::DatumShift forward = Shift(ostrel::ShiftDirection::Nad27ToNad83);
  const struct {
    const char* lat;
    const ostrel::DatumShift* shift;
    const char* message;
  } cases[] = {
      {"20", &forward, "Datum Shift Error: outside the NAD27/NAD83 shift grid"},
      {"51", nullptr, "Datum Shift Error: no shift between NAD27 and NAD83"},
  };
  for (const auto& c : cases) {
    ConversionState s;
    const RunOutcome out = RunShifted("NAD27", "NAD83", c.lat, "100", Page::Utm, c.shift, s);
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.statusLine, kStatusAborted);
    EXPECT_TRUE(out.fields.empty());
    EXPECT_TRUE(out.sourcePlace.has_value());
    EXPECT_FALSE(out.destinationPlace.has_value());
  }
}

}  // namespace
}  // namespace quorvel
