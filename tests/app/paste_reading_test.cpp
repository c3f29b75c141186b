// A pasted location: the page it fills, its fields and choices, and the code
// the page's own builders make of them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/page_texts.h"
#include "app/paste_reading.h"

namespace quorvel {
namespace {

using Texts = std::map<std::string, std::string>;

// Text fields, choices and ticks are flattened into one name-to-text map, with ticks as "on" or
// "off". A later kind would overwrite an earlier field of the same name.
Texts FieldsOf(const PastedPage& p) {
  Texts t;
  for (const auto& [name, text] : p.fields) t[name] = text;
  for (const auto& [name, item] : p.choices) t[name] = item;
  for (const auto& [name, on] : p.ticks) t[name] = on ? "on" : "off";
  return t;
}

// Gives the position of item among items, or -1 when it is absent, which is the area index the
// builders take.
int Index(const std::string& item, std::initializer_list<const char*> items) {
  int k = 0;
  for (const char* i : items) {
    if (item == i) return k;
    ++k;
  }
  return -1;
}

// The code the page builds from what the paste typed into it.
std::string PageCode(const PastedPage& p) {
  // Missing names read as "" through operator[], so a field the paste did not fill reaches the
  // builder empty.
  Texts t = FieldsOf(p);
  switch (p.page) {
    case Page::TwpRge:
      return TownshipCode({.lsd = t["EditLSD"], .section = t["EditSec"],
                           .township = t["EditTwp"], .range = t["EditRge"],
                           .meridian = t["EditMer"],
                           .area = Index(t["RadioGroupArea"], {"LSD", "Sec", "Sec plus road"}),
                           .point = t["RadioGroupPt"], .aType = t["CheckBoxAType"] == "on"});
    case Page::BcNts:
      return BcNtsCode({.quarter = t["EditQtr"], .unit = t["EditUnit"], .zone = t["EditBC"],
                        .primary = t["EditPQ"], .lettered = t["EditLQ"],
                        .sixteenth = t["EditSix"],
                        .area = Index(t["RadioGroupBCArea"], {"Qtr", "Unit"}),
                        .point = t["RadioGroupBCPt"]});
    case Page::Frontier:
      return FrontierCode({.unit = t["EditUnt"], .section = t["EditSc"],
                           .latitude = t["EditGLat"], .latitudeMinutes = t["EditGLatM"],
                           .longitude = t["EditGLon"], .longitudeMinutes = t["EditGLonM"],
                           .area = Index(t["RadioGroupCLArea"], {"Unit", "Section"}),
                           .point = t["RadioGroupCLPt"]});
    // Pages without a code builder give "", so for them the test expects the paste's own code to
    // be empty too.
    default:
      return "";
  }
}

TEST(PasteReading, EachNotationFillsItsPage) {
  struct Case {
    const char* text;
    Page page;
    Texts fields;
    const char* note;
  };
  // Longitudes reach EditALonD unsigned, and the hemisphere goes to RGEW. The DMS case shows
  // seconds folded into the same decimal degrees as the plain case.
  const Case cases[] = {
      {"100/06-12-034-05W5/00", Page::TwpRge,
       {{"EditLSD", "06"}, {"EditSec", "12"}, {"EditTwp", "034"}, {"EditRge", "05"},
        {"EditMer", "W5"}, {"RadioGroupArea", "LSD"}, {"RadioGroupPt", "CC"},
        {"CheckBoxAType", "off"}, {"EditYoff", "0.0"}, {"EditXoff", "0.0"}},
       "from dls"},
      // A quarter's centre: the corner its four LSDs share.
      {"NE-11-33-29-W1", Page::TwpRge,
       {{"EditLSD", "09"}, {"EditSec", "11"}, {"EditTwp", "033"}, {"EditRge", "29"},
        {"EditMer", "W1"}, {"RadioGroupArea", "LSD"}, {"RadioGroupPt", "NW"}},
       "from dls; centre of the NE quarter; at the NW corner of LSD 9"},
      {"Sec 22 Twp 50 Rge 9 W5M", Page::TwpRge,
       {{"EditLSD", ""}, {"EditSec", "22"}, {"RadioGroupArea", "Sec"}, {"RadioGroupPt", "CC"}},
       "from dls"},
      {"09-24-028A-29W1", Page::TwpRge, {{"EditTwp", "028"}, {"CheckBoxAType", "on"}}, "from dls"},
      {"06-12-034-05W5 SE 10 -20.5", Page::TwpRge,
       {{"RadioGroupPt", "SE"}, {"EditYoff", "10.000"}, {"EditXoff", "-20.500"}}, "from dls"},
      {"b-45-C/94-B-16", Page::BcNts,
       {{"EditQtr", "B"}, {"EditUnit", "045"}, {"EditBC", "C"}, {"EditPQ", "094"},
        {"EditLQ", "B"}, {"EditSix", "16"}, {"RadioGroupBCArea", "Qtr"},
        {"RadioGroupBCPt", "CC"}, {"EditYOffBC", "0.0"}},
       "from nts"},
      {"045-C/094-B-16", Page::BcNts, {{"EditQtr", ""}, {"RadioGroupBCArea", "Unit"}}, "from nts"},
      {"A-05 60-10-120-15", Page::Frontier,
       {{"EditUnt", "A"}, {"EditSc", "05"}, {"EditGLat", "60"}, {"EditGLatM", "10"},
        {"EditGLon", "120"}, {"EditGLonM", "15"}, {"RadioGroupCLArea", "Unit"}},
       "from frontier"},
      {"51.9025 -114.5835", Page::LatLong,
       {{"EditALatD", "51.9025"}, {"EditALonD", "114.5835"}, {"RGNS", "N"}, {"RGEW", "W"},
        {"RadioDeg", "on"}},
       "from latlon"},
      {"51°54'09.0\"S 114°35'00.6\"E", Page::LatLong,
       {{"EditALatD", "51.9025"}, {"EditALonD", "114.5835"}, {"RGNS", "S"}, {"RGEW", "E"}},
       "from latlon"},
      {"11U 590662 6183612", Page::Utm,
       {{"EditUtm", "11U"}, {"EditEast", "590662.000"}, {"EditNorth", "6183612.000"}},
       "from utm"},
      {"11U NF 12345 67890", Page::Military,
       {{"EditMilZn", "11U"}, {"EditMilCode", "11UNF1234567890"}}, "from mgrs"},
  };
  // Every case reads with NAD27. Only the fields named in a case are compared; others may hold
  // anything.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PastedPage p;
    std::string error;
    ASSERT_TRUE(ReadPastedLocation(c.text, "NAD27", p, error)) << error;
    EXPECT_EQ(p.page, c.page);
    EXPECT_EQ(p.note, c.note);
    Texts got = FieldsOf(p);
    for (const auto& [name, text] : c.fields) EXPECT_EQ(got[name], text) << name;
    // The paste's code must equal what the page's own builder makes from the same fields, so the
    // two cannot drift apart.
    EXPECT_EQ(PageCode(p), p.code);
  }
}

TEST(PasteReading, MilitaryReferencesInTheDatumsLettering) {
  // On NAD83 a reference reads in the standard row lettering, as the tool
  // reads it there; the page takes the routines' old lettering.
  PastedPage p;
  std::string error;
  // The same reference read on NAD83 is handed to the page with a different square letter, which
  // the note explains.
  ASSERT_TRUE(ReadPastedLocation("11UPT6624052957", "NAD83", p, error)) << error;
  EXPECT_EQ(*p.Field("EditMilCode"), "11UPH6624052957");
  EXPECT_EQ(p.note,
            "from mgrs; read in the standard 100 km row lettering, given to the page in the old");
}

TEST(PasteReading, TextsThatDoNotFillAPage) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"hello world", "no system reads 'hello world' (tried dls, nts, frontier, latlon, utm, mgrs)"},
      {"   ", "no system reads '' (tried dls, nts, frontier, latlon, utm, mgrs)"},
      {"094B16", "'094B16' reads as a 1:50 000 map sheet: the BC/NTS page takes a unit or a "
                 "quarter unit"},
      {"C/094-B-16", "'C/094-B-16' reads as a block: the BC/NTS page takes a unit or a quarter "
                     "unit"},
      {"09-24-028A-28W1", "township 028 range 28 W1 has no A-type township"},
  };
  for (const auto& c : cases) {
    PastedPage p;
    // Setting the note first shows that a failed read leaves the page as it was, not half filled.
    p.note = "untouched";
    std::string error;
    EXPECT_FALSE(ReadPastedLocation(c.text, "NAD27", p, error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(p.note, "untouched");
  }
}

}  // namespace
}  // namespace quorvel
