// The pages as the user meets them: typed fields, exit rules, rebuilt codes,
// templates and parameter texts, Find between every pair of systems, Clear.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSplitter>
#include <cmath>

#include "app/conversion_state.h"
#include "geodesy/conventions.h"
#include "ui/form_fixture.h"

namespace quorvel::ui {
namespace {

// Turns field text into std::string for gtest messages and for ReadReal.
std::string S(const QString& text) { return text.toStdString(); }

TEST_F(FormTest, SurveyCodesFromTypedFields) {
  // Twp/Rge: the fields are normalised as they are left; "LSD" with no LSD
  // keeps the code empty until "Sec" is chosen.
  showPages(Page::TwpRge, Page::LatLong);
  type("EditMer", "5");
  type("EditTwp", "24");
  type("EditRge", "1");
  type("EditSec", "16");
  // type() leaves each field by clearing its focus, and that runs the exit rule: meridian 5
  // becomes W5, the township is padded to three digits and the range to two.
  EXPECT_EQ(text("EditMer"), "W5");
  EXPECT_EQ(text("EditTwp"), "024");
  EXPECT_EQ(text("EditRge"), "01");
  // The code stays empty while the area is LSD and no LSD has been typed.
  EXPECT_EQ(form_->state().SourceTownshipCode, "");
  choose("RadioGroupArea", "Sec");
  // The code is built as 1, W5, 024, 01, 16, LSD 00, point CC, 0, area S; choosing SE replaces CC.
  EXPECT_EQ(form_->state().SourceTownshipCode, "1W5024011600CC0S");
  choose("RadioGroupPt", "SE");
  EXPECT_EQ(form_->state().SourceTownshipCode, "1W5024011600SE0S");
  find();
  EXPECT_EQ(text("EditALatD2"), "51.037898");
  EXPECT_EQ(text("EditALonD2"), "114.070597");
  EXPECT_EQ(form_->statusText(), "Conversion OK");
  checkBox("CheckBoxAType")->setChecked(true);
  // The A-type box turns the digit before the area letter from 0 to 3.
  EXPECT_EQ(form_->state().SourceTownshipCode, "1W5024011600SE3S");

  // BC/NTS: letters are capitals as they are typed.
  showPages(Page::BcNts, Page::LatLong);
  type("EditQtr", "b");
  type("EditUnit", "37");
  type("EditBC", "a");
  type("EditPQ", "92");
  type("EditLQ", "b");
  type("EditSix", "5");
  choose("RadioGroupBCPt", "SE");
  // The code is built as 2, PQ 092, LQ B, Six 05, BC A, Unit 037, Qtr B, point SE, 0, area Q; each
  // typed letter was made a capital.
  EXPECT_EQ(form_->state().SourceBcNtsCode, "2092B05A037BSE0Q");
  find();
  EXPECT_EQ(text("EditALatD2"), "48.275000");
  EXPECT_EQ(text("EditALonD2"), "123.581250");

  // Frontier: the section keeps the last two of three digits.
  showPages(Page::Frontier, Page::LatLong);
  type("EditGLat", "60");
  type("EditGLatM", "10");
  type("EditGLon", "120");
  type("EditGLonM", "15");
  type("EditSc", "100");
  // From "100" only the last two digits are kept, "00".
  EXPECT_EQ(text("EditSc"), "00");
  choose("RadioGroupCLArea", "Section");
  // The code is built as 3, 60, 10, 120, 15, section 00, a blank unit, CC, area S.
  EXPECT_EQ(form_->state().SourceFrontierCode, "360101201500 CCS");
  type("EditSc", "1");
  choose("RadioGroupCLPt", "SE");
  // The typed "1" becomes "01" in the section place.
  EXPECT_EQ(form_->state().SourceFrontierCode, "360101201501 SES");
  find();
  EXPECT_EQ(text("EditALatD2"), "60.000000");
  // 120 degrees 15 minutes is 120.25.
  EXPECT_EQ(text("EditALonD2"), "120.250000");
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FormTest, ExitRulesThroughKeyPresses) {
  // Each row gives the text typed into an emptied field and the text left once it is left; an
  // empty shown text means the rule rejected the input and cleared the field. The township keeps
  // its first three digits ("1234" shows "123"), while the frontier section keeps the last two of
  // three ("1234" shows "23").
  const struct {
    Page page;
    const char* field;
    const char* typed;
    const char* shown;
  } cases[] = {
      {Page::TwpRge, "EditTwp", "5", "005"},     {Page::TwpRge, "EditTwp", "1234", "123"},
      {Page::TwpRge, "EditLSD", "7", "07"},      {Page::TwpRge, "EditRge", "1 2", ""},
      {Page::TwpRge, "EditMer", "5", "W5"},      {Page::TwpRge, "EditMer", "x5", ""},
      {Page::TwpRge, "EditMer", "e1", "E1"},     {Page::TwpRge, "EditMer", "W12", "W1"},
      {Page::TwpRge, "EditXoff", "1.2.3", ""},   {Page::TwpRge, "EditXoff", " 12 ", "12"},
      {Page::BcNts, "EditQtr", "q", ""},         {Page::BcNts, "EditLQ", "cd", "C"},
      {Page::BcNts, "EditPQ", "82", "082"},      {Page::Frontier, "EditSc", "5", "05"},
      {Page::Frontier, "EditSc", "1234", "23"},  {Page::Frontier, "EditGLon", "95", "095"},
      {Page::Utm, "EditUtm", "9t", "09T"},       {Page::Utm, "EditUtm", "123", ""},
      {Page::Utm, "EditEast", "5e5", ""},        {Page::Mercator, "EditScale1", "+.5", "+.5"},
      {Page::Lambert, "EditLamNLat1", "12-", ""}, {Page::Military, "EditMilZn", "11u", "11U"},
  };
  // Each case shows its page on both sides, so the field is on screen whatever side it belongs to.
  for (const auto& c : cases) {
    showPages(c.page, c.page);
    type(c.field, QString::fromLatin1(c.typed));
    EXPECT_EQ(text(c.field), QString::fromLatin1(c.shown)) << c.field << " '" << c.typed << "'";
  }
  // The editable destination fields follow the same rules.
  const struct {
    Page page;
    const char* field;
    const char* typed;
    const char* shown;
  } destination[] = {
      {Page::Utm, "EditUtm2", "9", "09"},          {Page::Military, "EditMilZn2", "t9", ""},
      {Page::Mercator, "EditCMer2", "1e5", ""},    {Page::Lambert, "EditLamNOrg2", " 7 ", "7"},
      {Page::PolyConic, "EditPolyBase2", "4.5.", ""},
  };
  // The destination cases make no error report either: a rejected text is cleared in silence.
  for (const auto& c : destination) {
    showPages(c.page, c.page);
    type(c.field, QString::fromLatin1(c.typed));
    EXPECT_EQ(text(c.field), QString::fromLatin1(c.shown)) << c.field << " '" << c.typed << "'";
  }
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FormTest, LettersTypedAsCapitalsWhereTheFieldWantsThem) {
  const struct {
    Page page;
    const char* field;
    bool upper;
  } cases[] = {
      {Page::TwpRge, "EditTwp", true},        {Page::TwpRge, "EditMer", true},
      {Page::TwpRge, "EditSec", false},       {Page::BcNts, "EditQtr", true},
      {Page::BcNts, "EditBC", true},          {Page::BcNts, "EditLQ", true},
      {Page::BcNts, "EditPQ", false},         {Page::Frontier, "EditUnt", true},
      {Page::Utm, "EditUtm", true},           {Page::Utm, "EditEast", false},
      {Page::Mercator, "EditCMer1", true},    {Page::Mercator, "EditBase1", true},
      {Page::Mercator, "EditOb1", false},     {Page::Lambert, "EditLamCMer1", true},
      {Page::Lambert, "EditLamBase1", true},  {Page::Lambert, "EditLamNLat1", false},
      {Page::PolyConic, "EditPolyCMer1", true}, {Page::PolyConic, "EditPolyBase1", true},
      {Page::Military, "EditMilZn", true},    {Page::Military, "EditMilCode", true},
  };
  // "a1" is typed without leaving the field: fields marked true turn the letter into a capital as
  // it is typed, and the others keep it as typed.
  for (const auto& c : cases) {
    showPages(c.page, c.page);
    QLineEdit* e = edit(c.field);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, QStringLiteral("a1"));
    EXPECT_EQ(e->text(), c.upper ? "A1" : "a1") << c.field;
  }
}

TEST_F(FormTest, AltOnDestinationFieldsRunsTheirRules) {
  showPages(Page::Frontier, Page::Frontier);
  const struct {
    const char* field;
    const char* typed;
    const char* shown;
  } cases[] = {{"EditGLon2", "95", "095"}, {"EditGLonM2", "5", "05"}, {"EditXOffCL2", " 7 ", "7"}};
  for (const auto& c : cases) {
    QLineEdit* e = edit(c.field);
    e->setFocus();
    QTest::keyClicks(e, QString::fromLatin1(c.typed));
    // A bare Alt press runs the field's exit rule while the focus stays in the field.
    QTest::keyClick(e, Qt::Key_Alt, Qt::AltModifier);
    EXPECT_EQ(e->text(), c.shown) << c.field;
  }
  // Leaving an output field runs no rule.
  type("EditGLat2", "7");
  // EditGLat2 is an output field, so leaving keeps "7" unpadded, while EditGLon2 above padded "95"
  // to "095".
  EXPECT_EQ(text("EditGLat2"), "7");
}

TEST_F(FormTest, MilitaryCodeCheckShowsItsPrecision) {
  showPages(Page::Military, Page::Military);
  QComboBox* precision = combo("ComboBoxPrec");
  // The precision box starts with no item chosen.
  EXPECT_EQ(precision->currentIndex(), -1);
  type("EditMilCode", "11una1234567890");
  EXPECT_EQ(text("EditMilCode"), "11UNA1234567890");
  // After the five-character zone and square, ten digits give five for each axis, so the precision
  // shown is 5; four digits give 2.
  EXPECT_EQ(precision->currentText(), "5");
  type("EditMilCode", "11UNA1234");
  EXPECT_EQ(precision->currentText(), "2");
  type("EditMilCode", "11UNA123");
  // Three digits, an odd count, are rejected: the field is emptied and the precision goes back to
  // no item.
  EXPECT_EQ(text("EditMilCode"), "");
  EXPECT_EQ(precision->currentIndex(), -1);
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FormTest, AltFNormalisesTheFieldBeforeTheRun) {
  showPages(Page::TwpRge, Page::LatLong);
  type("EditMer", "5");
  type("EditRge", "1");
  type("EditSec", "16");
  choose("RadioGroupArea", "Sec");
  choose("RadioGroupPt", "SE");
  QLineEdit* twp = edit("EditTwp");
  twp->setFocus();
  QTest::keyClicks(twp, QStringLiteral("24"));
  // Typed without leaving, the township is still "24", so the code lacks one padding digit.
  EXPECT_EQ(form_->state().SourceTownshipCode, "1W524011600SE0S");  // 15 characters
  QTest::keyClick(twp, Qt::Key_F, Qt::AltModifier);
  // Alt+F runs the exit rule first, so the run uses 024 and gives the same point as
  // SurveyCodesFromTypedFields.
  EXPECT_EQ(twp->text(), "024");
  for (int i = 0; i < 50 && form_->statusText().isEmpty(); ++i) QTest::qWait(20);
  EXPECT_EQ(form_->statusText(), "Conversion OK");
  EXPECT_EQ(text("EditALatD2"), "51.037898");
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FormTest, DestinationTemplatesFollowTheirGroups) {
  const ConversionState& s = form_->state();
  showPages(Page::TwpRge, Page::TwpRge);
  // Start template: the system digit, blanks where the code goes, point CC, A-type digit 0 and
  // area L.
  EXPECT_EQ(s.DestTownshipTemplate, "1           CC0L");
  checkBox("CheckBoxAType")->setChecked(true);
  choose("RadioGroupArea2", "Sec");
  // The box is read at the click on the area group, which sets the A-type digit to 3.
  EXPECT_EQ(s.DestTownshipTemplate, "1           CC3S");
  // The source box alone does not change the template; the next click does.
  checkBox("CheckBoxAType")->setChecked(false);
  EXPECT_EQ(s.DestTownshipTemplate, "1           CC3S");
  choose("RadioGroupPt2", "NE");
  // The next click reads the now unticked box, which resets the digit to 0.
  EXPECT_EQ(s.DestTownshipTemplate, "1           NE0S");
  choose("RadioGroupBCArea2", "Unit");
  choose("RadioGroupBCPt2", "SW");
  EXPECT_EQ(s.DestBcNtsTemplate, "2           SW0U");
  choose("RadioGroupCLPt2", "NE");
  // The frontier template has one blank more than the others, and its area letter U comes from the
  // start choice Unit.
  EXPECT_EQ(s.DestFrontierTemplate, "3            NEU");
}

TEST_F(FormTest, ProjectionPagesWithWestAndSouth) {
  const ConversionState& s = form_->state();
  showPages(Page::Mercator, Page::Lambert);
  // The destination pages are complete with their start values and a
  // central meridian.
  EXPECT_EQ(s.DestLambertParams, "");
  type("EditLamCMer2", "95");
  // Twelve-character slots: the meridian 95, negative because W is the start choice, then the
  // start base "0.0" left-aligned.
  EXPECT_EQ(s.DestLambertParams.substr(0, 24), "  -95.000000"
                                                "0.0         ");
  choose("RGNSS2", "S");
  // The fourth slot is the start south parallel 49, negated once S is chosen.
  EXPECT_EQ(s.DestLambertParams.substr(36, 12), "  -49.000000");
  type("EditPolyCMer2", "120");
  // Four slots of twelve: the meridian 120 made negative by W, then three start values.
  EXPECT_EQ(s.DestPolyconicParams, " -120.000000"
                                   "0.0         "
                                   "0.0         "
                                   "0.0         ");
  type("EditCMer2", "114");
  // Five slots of twelve characters.
  EXPECT_EQ(s.DestMercatorParams.size(), 60u);

  // The source page waits for its easting and northing.
  type("EditCMer1", "114");
  choose("RGNSM1", "S");
  type("EditBase1", "10");
  type("EditMEast", "500000");
  // The source parameters wait for the northing as well.
  EXPECT_EQ(s.SourceMercatorParams, "");
  type("EditMNorth", "5000000");
  // The first slot is the base 10, negated by S; the other slots are start texts of the page,
  // among them 0.9996 and 500000.0, each left-aligned in twelve characters.
  EXPECT_EQ(s.SourceMercatorParams, "  -10.000000"
                                    "0.0         "
                                    "0.9996      "
                                    "0.0         "
                                    "500000.0    ");

  // A lone minus sign in a field read with "W" chosen: one report while
  // typing, and the window goes on.
  ASSERT_TRUE(messages_.isEmpty());
  QLineEdit* cmer = edit("EditLamCMer2");
  cmer->setFocus();
  cmer->selectAll();
  // The field is read at each key press, so a lone '-' is reported at once, quoted left-aligned in
  // twelve characters, and the parameters stay empty.
  QTest::keyClick(cmer, Qt::Key_Minus);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], "'-           ' is not a valid floating point value");
  EXPECT_EQ(s.DestLambertParams, "");
  QTest::keyClicks(cmer, QStringLiteral("95"));
  // -95 read with W chosen is negated, so the first slot becomes +95, and no second report is
  // made.
  EXPECT_EQ(s.DestLambertParams.substr(0, 12), "   95.000000");
  EXPECT_EQ(messages_.size(), 1);
}

// One Lat/Long point to every destination page, and each result typed back
// into the source page of its system gives the point again.
TEST_F(FormTest, FindBetweenEverySystemAndLatLong) {
  showPages(Page::LatLong, Page::LatLong);
  type("EditALatD", "49.5");
  type("EditALonD", "114.5");
  type("EditCMer2", "114");
  type("EditLamCMer2", "114");
  type("EditPolyCMer2", "114");
  // Index 5 sets the military precision used in the destination code.
  combo("ComboBoxPrec2")->setCurrentIndex(5);
  // Destination fields copied into the source page of the same system.
  const struct {
    Page page;
    std::vector<std::pair<const char*, const char*>> copies;
    std::vector<std::pair<const char*, const char*>> groups;
  } systems[] = {
      {Page::TwpRge,
       {{"EditMer2", "EditMer"}, {"EditTwp2", "EditTwp"}, {"EditRge2", "EditRge"},
        {"EditSec2", "EditSec"}, {"EditLSD2", "EditLSD"}, {"EditXOff2", "EditXoff"},
        {"EditYOff2", "EditYoff"}},
       {{"RadioGroupPt2", "RadioGroupPt"}, {"RadioGroupArea2", "RadioGroupArea"}}},
      {Page::BcNts,
       {{"EditPQ2", "EditPQ"}, {"EditLQ2", "EditLQ"}, {"EditSix2", "EditSix"},
        {"EditBC2", "EditBC"}, {"EditUnit2", "EditUnit"}, {"EditQtr2", "EditQtr"},
        {"EditXOffBC2", "EditXOffBC"}, {"EditYOffBC2", "EditYOffBC"}},
       {{"RadioGroupBCPt2", "RadioGroupBCPt"}, {"RadioGroupBCArea2", "RadioGroupBCArea"}}},
      {Page::Frontier,
       {{"EditGLat2", "EditGLat"}, {"EditGLatM2", "EditGLatM"}, {"EditGLon2", "EditGLon"},
        {"EditGLonM2", "EditGLonM"}, {"EditSc2", "EditSc"}, {"EditUnt2", "EditUnt"},
        {"EditXOffCL2", "EditXOffCL"}, {"EditYOffCL2", "EditYOffCL"}},
       {{"RadioGroupCLPt2", "RadioGroupCLPt"}, {"RadioGroupCLArea2", "RadioGroupCLArea"}}},
      {Page::Utm, {{"EditUtm2", "EditUtm"}, {"EditEast2", "EditEast"}, {"EditNorth2", "EditNorth"}}, {}},
      {Page::Mercator,
       {{"EditCMer2", "EditCMer1"}, {"EditMEast2", "EditMEast"}, {"EditMNorth2", "EditMNorth"}},
       {}},
      {Page::Lambert,
       {{"EditLamCMer2", "EditLamCMer1"}, {"EditLamEast2", "EditLamEast1"},
        {"EditLamNorth2", "EditLamNorth1"}},
       {}},
      {Page::PolyConic,
       {{"EditPolyCMer2", "EditPolyCMer1"}, {"EditPolyEast2", "EditPolyEast1"},
        {"EditPolyNorth2", "EditPolyNorth1"}},
       {}},
      {Page::Military, {{"EditMilZn2", "EditMilZn"}, {"EditMilCode2", "EditMilCode"}}, {}},
  };
  // Each system converts the Lat/Long point to that system, copies the results and group choices
  // into the source page of the same system, then converts them back; EditALatD2 is emptied first
  // so that an earlier result cannot pass the check.
  for (const auto& system : systems) {
    const char* caption = PageCaption(system.page);
    showPages(Page::LatLong, system.page);
    find();
    EXPECT_EQ(form_->statusText(), "Conversion OK") << caption;
    for (const auto& [from, to] : system.copies) {
      EXPECT_FALSE(text(from).isEmpty()) << caption << " " << from;
      edit(to)->setText(text(from));
    }
    for (const auto& [from, to] : system.groups) group(to)->setItemIndex(group(from)->itemIndex());
    showPages(system.page, Page::LatLong);
    edit("EditALatD2")->clear();
    find();
    EXPECT_EQ(form_->statusText(), "Conversion OK") << caption;
    // The round trip must give back the point within 2e-5 degrees.
    EXPECT_NEAR(ostrel::ReadReal(S(text("EditALatD2"))), 49.5, 2e-5) << caption;
    EXPECT_NEAR(ostrel::ReadReal(S(text("EditALonD2"))), 114.5, 2e-5) << caption;
  }
  EXPECT_TRUE(messages_.isEmpty()) << S(messages_.join('|'));
}

// An A-type township: the source box selects it, the destination template
// takes the box at the click, and each result sets the destination box.
TEST_F(FormTest, ATypeTownshipBothWays) {
  showPages(Page::TwpRge, Page::LatLong);
  type("EditMer", "2");
  type("EditTwp", "19");
  type("EditRge", "5");
  type("EditSec", "1");
  choose("RadioGroupArea", "Sec");
  checkBox("CheckBoxAType")->setChecked(true);
  // The ticked A-type box puts 3 into the source code.
  EXPECT_EQ(form_->state().SourceTownshipCode, "1W2019050100CC3S");
  find();
  ASSERT_EQ(form_->statusText(), "Conversion OK");
  EXPECT_EQ(text("EditALatD2"), "50.579851");
  EXPECT_EQ(text("EditALonD2"), "102.570043");

  showPages(Page::LatLong, Page::TwpRge);
  type("EditALatD", text("EditALatD2"));
  type("EditALonD", text("EditALonD2"));
  choose("RadioGroupArea2", "Sec");
  // The source box is still ticked at the click on the area group, so the template carries 3.
  EXPECT_EQ(form_->state().DestTownshipTemplate, "1           CC3S");
  find();
  EXPECT_EQ(form_->statusText(), "Conversion OK");
  EXPECT_EQ(text("EditMer2") + text("EditTwp2") + text("EditRge2") + text("EditSec2"),
            "W2019"
            "0501");
  // The result itself ticks the destination box.
  EXPECT_TRUE(checkBox("CheckBoxAType2")->isChecked());

  // The source box alone leaves the template; the next click takes it.
  checkBox("CheckBoxAType")->setChecked(false);
  EXPECT_EQ(form_->state().DestTownshipTemplate, "1           CC3S");
  choose("RadioGroupPt2", "SE");
  // The unticked source box is taken only at this click, which resets the digit to 0.
  EXPECT_EQ(form_->state().DestTownshipTemplate, "1           SE0S");
  choose("RadioGroupPt2", "CC");
  // An ordinary township unticks the destination box: a point inside section
  // 16 of township 24, range 1, west of the fifth meridian.
  type("EditALatD", "51.045");
  type("EditALonD", "114.082");
  find();
  EXPECT_EQ(form_->statusText(), "Conversion OK");
  EXPECT_EQ(text("EditMer2") + text("EditTwp2") + text("EditRge2") + text("EditSec2"),
            "W5024"
            "0116");
  // The point is back at CC from the choice made just before the run.
  EXPECT_EQ(group("RadioGroupPt2")->itemText(), "CC");
  EXPECT_FALSE(checkBox("CheckBoxAType2")->isChecked());
  EXPECT_TRUE(messages_.isEmpty()) << S(messages_.join('|'));
}

TEST_F(FormTest, FailuresLeaveTheDestinationAsItWas) {
  showPages(Page::Utm, Page::LatLong);
  // Zone 61 makes the source step fail: one report, "Conversion aborted", and the destination
  // stays empty.
  type("EditUtm", "61");
  type("EditEast", "500000");
  type("EditNorth", "5000000");
  find();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], "Source Conversion Error: Invalid Parameter");
  EXPECT_EQ(form_->statusText(), "Conversion aborted");
  EXPECT_EQ(text("EditALatD2"), "");

  showPages(Page::Utm, Page::Military);
  type("EditUtm", "11");
  // Precision 7 makes only the destination step fail.
  combo("ComboBoxPrec2")->setEditText("7");
  find();
  ASSERT_EQ(messages_.size(), 2);
  EXPECT_EQ(messages_[1], "Destination Conversion Error: Invalid Parameter");
  // The zone field was rewritten from the zone the source step returned, cut to the field's
  // length, before the destination step failed.
  EXPECT_EQ(text("EditUtm"), "11T ");  // cut from the zone the source step returned
  combo("ComboBoxPrec2")->setEditText("x");
  find();
  ASSERT_EQ(messages_.size(), 3);
  // A precision text that is not an integer is reported, and the military code stays empty.
  EXPECT_EQ(messages_[2], "'x' is not a valid integer value");
  EXPECT_EQ(text("EditMilCode2"), "");
}

TEST_F(FormTest, ClearReachesEveryPage) {
  // Every field typed into, every choice moved off its start.
  for (QLineEdit* e : form_->findChildren<FieldEdit*>()) e->setText("1");
  // Each group is moved off its current item: from 1 to 0, from any other index to 1.
  for (RadioGroup* g : form_->findChildren<RadioGroup*>()) g->setItemIndex(g->itemIndex() == 1 ? 0 : 1);
  checkBox("CheckBoxAType")->setChecked(true);
  checkBox("CheckBoxAType2")->setChecked(true);
  radio("RadioDMS")->setChecked(true);
  radio("RadioDMS2")->setChecked(true);
  combo("ComboBoxPrec")->setCurrentIndex(2);
  combo("ComboBoxPrec2")->setCurrentIndex(3);
  combo("ComboBoxPrec2")->setEditText("7");  // typed over the item "3"
  // Find fills the state from these inputs; the reports they cause are then dropped.
  find();
  messages_.clear();

  QTest::mouseClick(button("BitBtnClear"), Qt::LeftButton);
  const QHash<QString, QString> starts = FieldStartTexts();
  const QList<FieldEdit*> fields = form_->findChildren<FieldEdit*>();
  // Counts every FieldEdit on the form: 52 on each side.
  EXPECT_EQ(fields.size(), 104);  // 52 on each side
  // Fields absent from the start texts get an empty QString from value(), so those must be empty.
  for (FieldEdit* f : fields)
    EXPECT_EQ(f->text(), starts.value(f->objectName())) << S(f->objectName());

  const QHash<QString, QString> choices = {
      {"RadioGroupArea", "LSD"},  {"RadioGroupPt", "CC"},      {"RadioGroupBCArea", "Qtr"},
      {"RadioGroupBCPt", "CC"},   {"RadioGroupCLArea", "Unit"}, {"RadioGroupCLPt", "CC"},
      {"RGNS", "N"},              {"RGEW", "W"},                {"RadioGroupArea2", "LSD"},
      {"RadioGroupPt2", "CC"},    {"RadioGroupBCArea2", "Qtr"}, {"RadioGroupBCPt2", "CC"},
      {"RadioGroupCLArea2", "Unit"}, {"RadioGroupCLPt2", "CC"}, {"RGNS2", "N"},
      {"RGEW2", "W"},             {"RGNSM1", "N"},              {"RGEWM1", "W"},
      {"RGNSM2", "N"},            {"RGEWM2", "W"},              {"RGNSN1", "N"},
      {"RGNSS1", "N"},            {"RGNSL1", "N"},              {"RGEWL1", "W"},
      {"RGNSN2", "N"},            {"RGNSS2", "N"},              {"RGNSL2", "N"},
      {"RGEWL2", "W"},
      // The PolyConic choices stay as they were.
      {"RGEWP1", "E"},            {"RGNSP1", "S"},              {"RGEWP2", "E"},
      {"RGNSP2", "S"},
  };
  const QList<RadioGroup*> groups = form_->findChildren<RadioGroup*>();
  // Equal counts mean that no group escapes the list of expected choices.
  EXPECT_EQ(groups.size(), choices.size());
  for (RadioGroup* g : groups)
    EXPECT_EQ(g->itemText(), choices.value(g->objectName())) << S(g->objectName());
  EXPECT_FALSE(checkBox("CheckBoxAType")->isChecked());
  EXPECT_FALSE(checkBox("CheckBoxAType2")->isChecked());
  EXPECT_TRUE(radio("RadioDeg")->isChecked());
  EXPECT_TRUE(radio("RadioDeg2")->isChecked());
  EXPECT_EQ(combo("ComboBoxPrec")->currentIndex(), -1);
  // The precision box shows its item text "3" again, not the "7" typed over it.
  EXPECT_EQ(combo("ComboBoxPrec2")->currentText(), "3");

  const ConversionState& s = form_->state();
  for (const std::string* t :
       {&s.SourceTownshipCode, &s.SourceBcNtsCode, &s.SourceFrontierCode, &s.SourceLatitudeText,
        &s.SourceLongitudeText, &s.SourceMercatorParams, &s.SourceLambertParams,
        &s.SourcePolyconicParams, &s.DestMercatorParams, &s.DestLambertParams,
        &s.DestPolyconicParams, &s.ResultZone})
    EXPECT_EQ(*t, "");
  // The templates go back to their start forms, each with point CC and A-type digit 0.
  EXPECT_EQ(s.DestTownshipTemplate, "1           CC0L");
  EXPECT_EQ(s.DestBcNtsTemplate, "2           CC0Q");
  EXPECT_EQ(s.DestFrontierTemplate, "3            CCU");
  EXPECT_TRUE(messages_.isEmpty()) << S(messages_.join('|'));
  // With every source page empty, Find reports no coordinates whatever source page is shown.
  for (int i = 0; i < kPageCount; ++i) {
    showPages(static_cast<Page>(i), Page::LatLong);
    find();
    EXPECT_EQ(form_->statusText(), "No Source coordinates") << PageCaption(static_cast<Page>(i));
  }
}

}  // namespace
}  // namespace quorvel::ui
