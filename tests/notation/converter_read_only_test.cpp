// Reading a value without converting it: the system detected and the texts
// the source step would hand the routines.
#include <gtest/gtest.h>

#include <string>

#include "notation/converter.h"

namespace ostrel {
namespace {

// Tests how a detecting Converter reads a text without converting it, filling a SourceReading with
// the system it found, the location code and the texts handed on. Detecting builds a converter
// with detection on and a named datum, and each test reads texts one after another into one reused
// SourceReading. Cases cover township, NTS and frontier grids, degrees, UTM and military
// references, a bare map sheet and texts that are refused with a message in error.
Converter Detecting(const char* datum) {
  ConvertOptions o;
  o.detect = true;
  o.datum = datum;
  Converter c;
  std::string error;
  EXPECT_TRUE(Converter::Make(o, c, error)) << error;
  return c;
}

TEST(ConverterReadOnly, EachSystemsTexts) {
  struct Case {
    const char* text;
    System from;
    const char* code;
    const char* north;
    const char* east;
    const char* note;
  };
  // North and east stay empty unless the text gives a corner and distances, as in "SE 10 20",
  // whose offsets come back right-aligned to twelve characters with three decimals.
  const Case cases[] = {
      {"100/06-12-034-05W5/00", System::Township, "1W5034051206CC0L", "", "", "from dls"},
      {"NE-11-33-29-W1", System::Township, "1W1033291109NW0L", "", "",
       "from dls; centre of the NE quarter; at the NW corner of LSD 9"},
      {"12-034-05W5", System::Township, "1W5034051200CC0S", "", "", "from dls"},
      {"050-09W5", System::Township, "1W5050091500NW0S", "", "",
       "from dls; centre of the township; at the NW corner of section 15"},
      {"N1/2-22-050-09W5", System::Township, "1W5050092210NW0L", "", "",
       "from dls; centre of the north half of the section; at the NW corner of LSD 10"},
      {"09-24-028A-29W1", System::Township, "1W1028292409CC3L", "", "", "from dls"},
      {"06-12-034-05W5 SE 10 20", System::Township, "1W5034051206SE0L", "      10.000",
       "      20.000", "from dls"},
      {"b-45-C/94-B-16", System::BcNts, "2094B16C045BCC0Q", "", "", "from nts"},
      {"A-05 60-10-120-15", System::Frontier, "360101201505ACCU", "", "", "from frontier"},
  };
  const Converter c = Detecting("NAD27");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    SourceReading r;
    std::string error;
    // ASSERT ends the loop at the first unreadable text, and SCOPED_TRACE names it.
    ASSERT_TRUE(c.ReadOnly(k.text, r, error)) << error;
    EXPECT_EQ(r.from, k.from);
    EXPECT_EQ(r.code, k.code);
    EXPECT_EQ(r.north, k.north);
    EXPECT_EQ(r.east, k.east);
    EXPECT_EQ(r.note, k.note);
  }
}

TEST(ConverterReadOnly, NumbersAndReferences) {
  const Converter c = Detecting("NAD27");
  SourceReading r;
  std::string error;
  ASSERT_TRUE(c.ReadOnly("51°54'09.0\"N 114°35'00.6\"W", r, error)) << error;
  EXPECT_EQ(r.from, System::LatLon);
  // 51 + 54/60 + 9.0/3600 = 51.9025; the west longitude, 114 + 35/60 + 0.6/3600 = 114.5835, comes
  // back negative.
  EXPECT_DOUBLE_EQ(r.latitude, 51.9025);
  EXPECT_DOUBLE_EQ(r.longitude, -114.5835);

  ASSERT_TRUE(c.ReadOnly("11U 590662 6183612", r, error)) << error;
  EXPECT_EQ(r.from, System::Utm);
  // The zone keeps a trailing space to four characters.
  EXPECT_EQ(r.zone, "11U ");
  EXPECT_EQ(r.east, "  590662.000");
  EXPECT_EQ(r.north, " 6183612.000");

  // NAD27 reads the routines' own row lettering; NAD83 the standard one,
  // handed on in the routines' lettering.
  ASSERT_TRUE(c.ReadOnly("11U NF 12345 67890", r, error)) << error;
  EXPECT_EQ(r.reference, "11UNF1234567890");
  EXPECT_FALSE(r.otherLettering);
  // Under NAD83 the standard row T is handed on as H, the same row ten letters along, and
  // otherLettering records the change.
  ASSERT_TRUE(Detecting("NAD83").ReadOnly("11UPT6624052957", r, error)) << error;
  EXPECT_EQ(r.reference, "11UPH6624052957");
  EXPECT_TRUE(r.otherLettering);
}

TEST(ConverterReadOnly, AreasLargerThanACellAndRefusals) {
  const Converter c = Detecting("NAD27");
  SourceReading r;
  std::string error;
  ASSERT_TRUE(c.ReadOnly("094B16", r, error)) << error;
  EXPECT_EQ(r.from, System::BcNts);
  // A whole map sheet is larger than a cell, so it yields no location code; ntsExtent and the note
  // name the sheet instead.
  EXPECT_EQ(r.code, "");
  EXPECT_EQ(r.ntsExtent, 2);
  EXPECT_EQ(r.note, "from nts; map sheet 094-B-16");

  const struct {
    const char* text;
    const char* error;
  } refused[] = {
      {"hello world", "no system reads 'hello world' (tried dls, nts, frontier, latlon, utm, mgrs)"},
      {"", "no system reads '' (tried dls, nts, frontier, latlon, utm, mgrs)"},
      {"09-24-028A-28W1", "township 028 range 28 W1 has no A-type township"},
  };
  // The same r and error are reused, and each message is compared whole.
  for (const auto& k : refused) {
    EXPECT_FALSE(c.ReadOnly(k.text, r, error)) << k.text;
    EXPECT_EQ(error, k.error) << k.text;
  }
}

}  // namespace
}  // namespace ostrel
