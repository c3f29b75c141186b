// The field's forms through the conversion path: each lands where its plain
// form does; halves, whole townships and NTS areas at their centres; well
// identifiers written back; each row's own system under detection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "notation/convert_options.h"
#include "notation/converter.h"

namespace ostrel {
namespace {

Converter MakeConverter(System from, System to, ConvertOptions o = {}) {
  o.from = from;
  o.to = to;
  Converter c;
  std::string error;
  EXPECT_TRUE(Converter::Make(o, c, error)) << error;
  return c;
}

std::string Row(const Converter& c, std::string_view text) {
  const ConvertResult r = c.Convert(text);
  if (!r.ok()) return "error: " + r.error;
  std::string row;
  for (const std::string& v : r.values) row += (row.empty() ? "" : " | ") + v;
  return row;
}

TEST(FieldForms, EachFormLandsWhereItsPlainFormDoes) {
  struct Case {
    System from;
    const char* form;
    const char* plain;
    const char* note = "";  // the form's note where the plain form has none
  };
  const Case cases[] = {
      {System::Township, "100140503006W400", "14-05-030-06W4"},
      {System::Township, "100.14-05-006-06W1.00", "14-05-006-06W1"},
      {System::Township, "1S0/14-05-030-06W4/00", "14-05-030-06W4"},
      {System::Township, "Lsd. 7, Sec. 22, Tp. 50, R. 9, W.5M.", "07-22-050-09W5"},
      {System::Township, "LSD 7-22-50-9 W5M (SOUTH BATTERY)", "07-22-050-09W5",
       "ignored: SOUTH BATTERY"},
      {System::Township, "North West Quarter of Section 22, Township 50, Range 9, West of the "
                         "Fifth Meridian", "NW-22-050-09W5"},
      {System::Township, "Sec 22 Twp 50 Rge 9 W5", "22-050-09W5"},
      {System::Township, "NW1/4 22-50-9W5", "NW-22-050-09W5"},
      {System::BcNts, "200B045C094B1600", "b-045-C/094-B-16"},
      {System::BcNts, "b-45-C,94-B-16", "b-045-C/094-B-16"},
      // Pasted numbers: a Unicode minus, no-break spaces, primes.
      {System::LatLon, "52.1 \xE2\x88\x92" "110.2", "52.1 -110.2"},
      {System::LatLon, "51\xC2\xB0" "02\xE2\x80\xB2" "16.4\xE2\x80\xB3" "N 114\xC2\xB0" "04\xE2\x80\xB2"
                       "14.1\xE2\x80\xB3" "W", "51\xC2\xB0" "02'16.4\"N 114\xC2\xB0" "04'14.1\"W"},
      {System::Utm, "11U\xC2\xA0" "590662 6183612", "11U 590662 6183612"},
  };
  for (const Case& c : cases) {
    const Converter converter = MakeConverter(c.from, System::LatLon);
    const std::string plain = Row(converter, c.plain);
    EXPECT_EQ(plain.rfind("error", 0), std::string::npos) << plain;
    EXPECT_EQ(Row(converter, c.form), plain + c.note) << c.form;
  }
}

TEST(FieldForms, HalvesTownshipsAndNtsAreasAtTheirCentres) {
  struct Case {
    System from;
    const char* form;
    const char* row;     // latitude | longitude | note
  };
  const Case cases[] = {
      // The centre of a half is a corner of its LSDs: the north half's is
      // the corner LSDs 10, 11, 14 and 15 share.
      {System::Township, "N1/2 22-50-9W5", "53.334101 | -115.233052 | centre of the north half of the section"},
      {System::Township, "S 22-50-9W5", "53.326871 | -115.233052 | centre of the south half of the section"},
      {System::Township, "E1/2 22-50-9W5", "53.330485 | -115.227032 | centre of the east half of the section"},
      {System::Township, "W1/2 22-50-9W5", "53.330487 | -115.239071 | centre of the west half of the section"},
      // A township's centre is the corner of sections 15, 16, 21 and 22.
      {System::Township, "T050R09W5", "53.323257 | -115.245090 | centre of the township"},
      {System::Township, "Twp 50 Rge 9 W5", "53.323257 | -115.245090 | centre of the township"},
      // NTS areas: 094-B spans 56 to 57 N and 122 to 124 W; its sixteenth 16
      // is the north-east one; block C of it three of its twelve blocks.
      {System::BcNts, "094B", "56.500000 | -123.000000 | centre of map sheet 094-B"},
      {System::BcNts, "94B/16", "56.875000 | -122.250000 | centre of map sheet 094-B-16"},
      {System::BcNts, "C/094-B-16", "56.791667 | -122.312500 | centre of block C of 094-B-16"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Row(MakeConverter(c.from, System::LatLon), c.form), c.row) << c.form;
  }
  // Back on the grid, that corner is about 201 m north and 200 m east of
  // the centre of LSD 11 (half an LSD each way).
  const Converter back = MakeConverter(System::LatLon, System::Township);
  EXPECT_EQ(Row(back, "53.334101 -115.233052"), "11-22-050-09W5 | CC | 201.136 | 200.487 | ");
}

TEST(FieldForms, WellIdentifiersWrittenWithTheSourcesExceptionAndEvent) {
  struct Case {
    System from, to;
    const char* notation;
    const char* text;
    const char* location;
  };
  const Case cases[] = {
      {System::Township, System::Township, "uwi", "07-22-050-09W5", "100/07-22-050-09W5/00"},
      {System::Township, System::Township, "uwi", "1S0/07-22-050-09W5/02", "1S0/07-22-050-09W5/02"},
      {System::Township, System::Township, "uwi16", "1S0/07-22-050-09W5/02", "1S0072205009W502"},
      {System::Township, System::Township, "uwi16", "100140503006W400", "100140503006W400"},
      {System::BcNts, System::BcNts, "uwi", "b-045-C/094-B-16", "200/b-045-C/094-B-16/00"},
      {System::BcNts, System::BcNts, "uwi", "00/b-045-C/094-B-16/03", "200/b-045-C/094-B-16/03"},
      {System::BcNts, System::BcNts, "uwi16", "200/b-045-C/094-B-16/00", "200B045C094B1600"},
      {System::LatLon, System::Township, "uwi", "53.328678 -115.230042", "100/07-22-050-09W5/00"},
  };
  for (const Case& c : cases) {
    ConvertOptions o;
    o.notation = c.notation;
    const ConvertResult r = MakeConverter(c.from, c.to, o).Convert(c.text);
    ASSERT_TRUE(r.ok()) << c.text << ": " << r.error;
    EXPECT_EQ(r.values[0], c.location) << c.text;
  }
  // A well identifier names an LSD or a quarter unit.
  ConvertOptions o;
  o.from = System::Township;
  o.to = System::Township;
  o.area = 'S';
  o.notation = "uwi";
  Converter c;
  std::string error;
  EXPECT_FALSE(Converter::Make(o, c, error));
  EXPECT_EQ(error, "notation uwi is a well identifier: it needs --to dls with the lsd area or "
                   "--to nts with the quarter area");
  EXPECT_EQ(ReadConvertOption("notation", "wkt", "--", o, error), OptionRead::kBad);
  EXPECT_EQ(error, "unknown notation 'wkt' (uwi, uwi16, plain)");
}

TEST(FieldForms, DetectionReadsEachValuesOwnSystem) {
  ConvertOptions o;
  std::string error;
  ASSERT_EQ(ReadConvertOption("from", "auto", "--", o, error), OptionRead::kSet);
  EXPECT_TRUE(o.detect);
  // The military reference below is in the old row lettering.
  ASSERT_EQ(ReadConvertOption("mgrs_lettering", "old", "--", o, error), OptionRead::kSet);
  const Converter c = MakeConverter(o.from, System::LatLon, o);
  EXPECT_EQ(c.InputFieldCount(), 1u);
  struct Case {
    const char* text;
    const char* row;
  };
  const Case cases[] = {
      {"07-22-050-09W5", "53.328678 | -115.230042 | from dls"},
      {"LSD 7 Sec 22 Twp 50 Rge 9 W5M", "53.328678 | -115.230042 | from dls"},
      {"T050R09W5", "53.323257 | -115.245090 | from dls; centre of the township"},
      {"200/b-045-C/094-B-16/00", "56.785417 | -122.309375 | from nts"},
      {"094B", "56.500000 | -123.000000 | from nts; centre of map sheet 094-B"},
      {"A-05 60-10-120-15", "60.068750 | -120.253906 | from frontier"},
      {"52.1 -110.2", "52.100000 | -110.200000 | from latlon"},
      {"11U 590662 6183612", "55.789626 | -115.554121 | from utm"},
      {"11UNF1234567890", "50.263025 | -116.826798 | from mgrs"},
      // Fits two systems: nothing is guessed.
      {"12N 34 56", "error: '12N 34 56' reads as latlon and utm: give --from"},
      {"hello", "error: no system reads 'hello' (tried dls, nts, frontier, latlon, utm, mgrs)"},
      {"590662 6183612", "error: no system reads '590662 6183612' (tried dls, nts, frontier, "
                         "latlon, utm, mgrs)"},
  };
  for (const Case& k : cases) EXPECT_EQ(Row(c, k.text), k.row) << k.text;
  // Fields of one value are read together.
  const ConvertResult r = c.Convert(std::vector<std::string_view>{"52.1", "-110.2"});
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.note, "from latlon");
  // Naming a system again ends detection.
  ASSERT_EQ(ReadConvertOption("from", "dls", "--", o, error), OptionRead::kSet);
  EXPECT_FALSE(o.detect);
}

}  // namespace
}  // namespace ostrel
