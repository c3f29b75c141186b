/*
 * Drives the main window as a user would, through the FormTest fixture, which opens each form on a
 * settings file in a temporary folder and collects error reports in messages_ instead of showing
 * them. The tests check the start-up caption, size, tabs and datum choice, the Lat/Long page from
 * typing through Find, the Alt+F accelerator, Clear, and the storing and reading back of window
 * sizes. They also check the reports for an unwritable settings file and for a surveyed layer that
 * cannot be loaded, and the help and about windows. Several tests build further forms on the same
 * settings path, so what one form writes there is what the next one reads.
 */
#include "app/ui/quorvel_form.h"

#include <gtest/gtest.h>

#include "ui/form_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QPlainTextEdit>
#include <QTest>

#include "app/ui/about_box.h"
#include "app/ui/error_report.h"
#include "app/ui/help_tool.h"
#include "app/ui/widgets.h"

namespace quorvel::ui {
namespace {

TEST_F(FormTest, OpensWithItsCaptionSizeAndPages) {
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Ostrel:  Source ==> Destination"));
  // Compared against ShownSize rather than the bare design size 568x480, so the check still holds
  // where the screen is smaller or the font needs more room.
  EXPECT_EQ(form_->size(), ShownSize(*form_, {568, 480}));
  EXPECT_EQ(form_->statusText(), QString());
  const QStringList captions = {"Twp/Rge", "BC/NTS",  "Frontier",  "Lat/Long", "UTM",
                                "Mercator", "Lambert", "PolyConic", "Military"};
  // Both page controls are checked the same way: nine tabs, the first page current, and each tab
  // visible inside its own control.
  for (PageControl* pages : {form_->sourcePages(), form_->destinationPages()}) {
    ASSERT_EQ(pages->count(), 9);
    EXPECT_EQ(pages->currentIndex(), 0);
    QSet<int> rows;
    for (int i = 0; i < 9; ++i) {
      QPushButton* tab = pages->tabButton(i);
      EXPECT_EQ(tab->text(), captions[i]);
      // Every tab is on screen at once, inside its page control.
      EXPECT_TRUE(tab->isVisible());
      EXPECT_TRUE(pages->rect().contains(tab->geometry())) << captions[i].toStdString();
      rows.insert(tab->geometry().top());
    }
    // The set keeps one entry per distinct tab top, so a size above one means the nine tabs wrap
    // onto at least two rows.
    EXPECT_GT(rows.size(), 1);
  }
  auto* box1 = form_->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  auto* box2 = form_->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
  EXPECT_EQ(box1->currentText(), QStringLiteral("NAD27"));
  // The destination datum box cannot be used directly; DatumChoiceAndClear shows its text
  // following the source box.
  EXPECT_FALSE(box2->isEnabled());
  EXPECT_EQ(button("BitBtnFind")->text(), QStringLiteral("&Find"));
  EXPECT_EQ(button("BitBtnFind")->toolTip(), QStringLiteral("Execute request"));
  EXPECT_EQ(button("BitBtnClear")->toolTip(), QStringLiteral("Clear Quorvel Form"));
  EXPECT_EQ(button("BitBtnExit")->text(), QStringLiteral("E&xit"));
  EXPECT_EQ(button("BitBtnExit")->toolTip(), QStringLiteral("Exit Form"));
  // The options code ends in the datum shown in ComboBox1; choosing NAD83 turns it into NEDNAD83.
  EXPECT_EQ(form_->state().ConversionOptions, "NEDNAD27");
  // Only when the variable is set are the Lat/Long pages shown and the window saved as an image to
  // the path it names; the test passes the same either way.
  if (qEnvironmentVariableIsSet("QUORVEL_SCREENSHOT")) {
    showLatLongPages();
    form_->grab().save(qEnvironmentVariable("QUORVEL_SCREENSHOT"));
  }
}

TEST_F(FormTest, TypeLeaveAndFind) {
  showLatLongPages();
  // The blanks around " 49.5 " are trimmed as the field is left, while the state keeps the
  // latitude right-aligned in twelve characters.
  typeAndLeave("EditALatD", QStringLiteral(" 49.5 "), "EditALonD");
  typeAndLeave("EditALonD", QStringLiteral("114.5"), "EditALatD");
  EXPECT_EQ(edit("EditALatD")->text(), QStringLiteral("49.5"));
  EXPECT_EQ(form_->state().SourceLatitudeText, "        49.5");
  // 114.5 with the start choice W is stored as a negative value with six decimals.
  EXPECT_EQ(form_->state().SourceLongitudeText, " -114.500000");

  QTest::mouseClick(button("BitBtnFind"), Qt::LeftButton);
  // The destination shows the latitude as typed, but the longitude with six decimals and no sign,
  // since the hemisphere choice carries the sign.
  EXPECT_EQ(edit("EditALatD2")->text(), QStringLiteral("49.5"));
  EXPECT_EQ(edit("EditALonD2")->text(), QStringLiteral("114.500000"));
  EXPECT_EQ(form_->statusText(), QStringLiteral("Conversion OK"));

  // Packed notation on the destination, east positive: a press on the blank
  // surface of the destination page runs the conversion again.
  form_->findChild<QRadioButton*>(QStringLiteral("RadioDMS2"))->setChecked(true);
  // With east chosen (index 0) the longitude is shown signed, and in packed form -114.5 degrees is
  // 114 degrees 30 minutes 00 seconds, hence -1143000.00.
  group("RGEW2")->setItemIndex(0);
  TabSheet* page = form_->destinationPages()->page(static_cast<int>(Page::LatLong));
  // The press lands 3 pixels in from the bottom-right corner, away from the page's fields, so it
  // hits the page surface itself.
  QTest::mouseClick(page, Qt::LeftButton, {}, QPoint(page->width() - 3, page->height() - 3));
  EXPECT_EQ(edit("EditALatD2")->text(), QStringLiteral("493000.00"));
  EXPECT_EQ(edit("EditALonD2")->text(), QStringLiteral("-1143000.00"));
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FormTest, PackedSourceAndHemisphereClicks) {
  showLatLongPages();
  form_->findChild<QRadioButton*>(QStringLiteral("RadioDMS"))->setChecked(true);
  typeAndLeave("EditALatD", QStringLiteral("493015.5"), "EditALonD");
  typeAndLeave("EditALonD", QStringLiteral("1143000"), "EditALatD");
  // 493015.5 is read as 49 degrees 30 minutes 15.5 seconds: 49 + 30/60 + 15.5/3600 = 49.504306 to
  // six places.
  EXPECT_EQ(form_->state().SourceLatitudeText, "   49.504306");
  EXPECT_EQ(form_->state().SourceLongitudeText, " -114.500000");
  // Choosing the other notation alone changes nothing until a rebuild.
  form_->findChild<QRadioButton*>(QStringLiteral("RadioDeg"))->setChecked(true);
  EXPECT_EQ(form_->state().SourceLatitudeText, "   49.504306");
  // Choosing S rebuilds the latitude from the field under the decimal notation chosen above, so
  // the packed digits are read as a plain number and negated.
  group("RGNS")->setItemIndex(1);
  EXPECT_EQ(form_->state().SourceLatitudeText, "-493015.500000");
}

TEST_F(FormTest, EmptySourceAndParseErrors) {
  showLatLongPages();
  // With nothing typed, Find reports only through the status text; it makes no error report.
  QTest::mouseClick(button("BitBtnFind"), Qt::LeftButton);
  EXPECT_EQ(form_->statusText(), QStringLiteral("No Source coordinates"));
  EXPECT_TRUE(messages_.isEmpty());

  // A lone sign passes the number rule and fails when it is read: one error
  // report, and the window goes on.
  group("RGNS")->setItemIndex(1);
  typeAndLeave("EditALonD", QStringLiteral("5"), "EditALatD");
  // The report quotes the text right-aligned in twelve characters, the same padding the state uses
  // for latitudes.
  typeAndLeave("EditALatD", QStringLiteral("-"), "EditALonD");
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], QStringLiteral("'           -' is not a valid floating point value"));
  // A text with two points is rejected as the field is left, so both the field and the stored
  // latitude become empty.
  typeAndLeave("EditALatD", QStringLiteral("1.2.3"), "EditALonD");
  EXPECT_EQ(edit("EditALatD")->text(), QString());
  EXPECT_EQ(form_->state().SourceLatitudeText, "");
}

TEST_F(FormTest, AltAcceleratorRunsTheFieldRuleFirst) {
  showLatLongPages();
  typeAndLeave("EditALatD", QStringLiteral("50"), "EditALonD");
  QLineEdit* lon = edit("EditALonD");
  lon->setFocus();
  QTest::keyClicks(lon, QStringLiteral(" 110 "));
  // Alt+F is the accelerator of "&Find"; the field's exit rule trims " 110 " before the button
  // acts.
  QTest::keyClick(lon, Qt::Key_F, Qt::AltModifier);
  EXPECT_EQ(lon->text(), QStringLiteral("110"));  // before the button acts
  // The accelerator clicks the button with its short animation.
  for (int i = 0; i < 50 && form_->statusText().isEmpty(); ++i) QTest::qWait(20);
  EXPECT_EQ(edit("EditALonD2")->text(), QStringLiteral("110.000000"));
  EXPECT_EQ(form_->statusText(), QStringLiteral("Conversion OK"));
}

TEST_F(FormTest, DatumChoiceAndClear) {
  showLatLongPages();
  auto* box1 = form_->findChild<QComboBox*>(QStringLiteral("ComboBox1"));
  auto* box2 = form_->findChild<QComboBox*>(QStringLiteral("ComboBox2"));
  // Index 1 picks NAD83; the disabled destination box follows it, and so does the options code.
  box1->setCurrentIndex(1);
  EXPECT_EQ(box2->currentText(), QStringLiteral("NAD83"));
  EXPECT_EQ(form_->state().ConversionOptions, "NEDNAD83");

  typeAndLeave("EditALatD", QStringLiteral("49"), "EditALonD");
  typeAndLeave("EditALonD", QStringLiteral("110"), "EditALatD");
  group("RGNS")->setItemIndex(1);
  form_->findChild<QRadioButton*>(QStringLiteral("RadioDMS2"))->setChecked(true);
  QTest::mouseClick(button("BitBtnFind"), Qt::LeftButton);
  ASSERT_FALSE(edit("EditALatD2")->text().isEmpty());

  // Clear empties the Lat/Long fields and resets the choices (N, W, degrees), but keeps the datum
  // that was chosen.
  QTest::mouseClick(button("BitBtnClear"), Qt::LeftButton);
  for (const char* name : {"EditALatD", "EditALonD", "EditALatD2", "EditALonD2"})
    EXPECT_EQ(edit(name)->text(), QString()) << name;
  EXPECT_EQ(group("RGNS")->itemIndex(), 0);
  EXPECT_EQ(group("RGEW")->itemIndex(), 1);
  EXPECT_TRUE(form_->findChild<QRadioButton*>(QStringLiteral("RadioDeg2"))->isChecked());
  EXPECT_EQ(form_->state().SourceLatitudeText, "");
  // The datum shown is the datum used.
  EXPECT_EQ(box1->currentText(), QStringLiteral("NAD83"));
  EXPECT_EQ(form_->state().ConversionOptions, "NEDNAD83");
  // After Clear there are no source coordinates again, so Find stops at the status message.
  QTest::mouseClick(button("BitBtnFind"), Qt::LeftButton);
  EXPECT_EQ(form_->statusText(), QStringLiteral("No Source coordinates"));
}

TEST_F(FormTest, SizesAreStoredAndRestored) {
  // A size the user gives, a little larger than the window needs.
  const QSize given = form_->size() + QSize(32, 20);
  form_->resize(given);
  QApplication::processEvents();
  ASSERT_EQ(form_->size(), given);
  {
    QSettings file(settingsPath(), QSettings::IniFormat);
    // The resize alone writes the size to the file at once, as whole numbers under QUORVEL.
    EXPECT_EQ(file.value("QUORVEL/HEIGHT").toString(), QString::number(given.height()));
    EXPECT_EQ(file.value("QUORVEL/WIDTH").toString(), QString::number(given.width()));
  }
  // The fixture's form is released first; the file is then edited by hand for the next form to
  // read.
  form_.reset();
  {
    QSettings file(settingsPath(), QSettings::IniFormat);
    file.setValue("QUORVEL/WIDTH", "620");
    // "tall" is not a whole number, so the next form takes the design height 480 while keeping the
    // stored width 620.
    file.setValue("QUORVEL/HEIGHT", "tall");
    // Read by the help window, which shows 300 high with its design width 544.
    file.setValue("HELP_TOOL/HEIGHT", "300");
  }
  TQuorvelForm again(settingsPath());
  // The height is not a whole number: the design height.
  EXPECT_EQ(again.size(), ShownSize(again, {620, 480}));
  EXPECT_EQ(again.state().ConversionOptions, "NEDNAD27");
  THelpTool help(settingsPath());
  EXPECT_EQ(help.size(), ShownSize(help, {544, 300}));
}

TEST_F(FormTest, UnwritableSettingsAreReported) {
  // A folder under /proc that does not exist cannot be written to, so storing the size after the
  // resize fails.
  TQuorvelForm locked(QStringLiteral("/proc/quorvel-no-such-dir/quorvel.INI"));
  locked.show();
  locked.resize(590, 470);
  QApplication::processEvents();
  ASSERT_FALSE(messages_.isEmpty());
  EXPECT_EQ(messages_.last(), QStringLiteral("Unable to write to /proc/quorvel-no-such-dir/quorvel.INI"));
}

TEST_F(FormTest, SurveyedLayerThatCannotBeLoadedIsReportedOnceAndTheGridAnswers) {
  // The layer is named relative to the settings file's folder.
  {
    QSettings file(settingsPath(), QSettings::IniFormat);
    // A relative name, resolved against the settings file's folder, as the message expected below
    // shows.
    file.setValue(QStringLiteral("SURVEY/LAYER"), QStringLiteral("no-such-layer.gpkg"));
  }
  TQuorvelForm form(settingsPath());
  form.findChild<QLineEdit*>(QStringLiteral("EditALatD"))->setText(QStringLiteral("49.5"));
  form.sourcePages()->setCurrentIndex(static_cast<int>(Page::LatLong));
  form.destinationPages()->setCurrentIndex(static_cast<int>(Page::LatLong));
  // Stored directly in the padded form that typing would produce, since this form is never shown
  // and no field is ever left.
  form.state().SourceLatitudeText = "        49.5";
  form.state().SourceLongitudeText = " -114.500000";
  form.BitBtnFindClick();
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Surveyed layer ") +
                                      QFileInfo(settingsPath()).absolutePath() +
                                      QStringLiteral("/no-such-layer.gpkg not used: ")))
      << messages_[0].toStdString();
  // The conversion still completes without the layer.
  EXPECT_EQ(form.statusText(), QStringLiteral("Conversion OK"));
  form.BitBtnFindClick();
  // A second Find makes no further report: the failure is reported once for this form.
  EXPECT_EQ(messages_.size(), 1);
}

TEST_F(FormTest, HelpAndAbout) {
  // The test takes one branch or the other, depending on whether the help file is present where
  // HelpFilePath points.
  const QString helpPath = THelpTool::HelpFilePath();
  const bool existed = QFile::exists(helpPath);
  if (existed) {
    THelpTool help(settingsPath());
    QFile file(helpPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    // The memo holds the whole file, read as local 8-bit text.
    EXPECT_EQ(help.memo()->toPlainText(), QString::fromLocal8Bit(file.readAll()));
    EXPECT_TRUE(help.memo()->isReadOnly());
    EXPECT_EQ(help.windowTitle(), QStringLiteral("Ostrel:  Help"));
  } else {
    THelpTool help(settingsPath());
    // Without the file, building the window makes one report naming the path and leaves the memo
    // empty.
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_TRUE(messages_[0].contains(helpPath));
    EXPECT_TRUE(help.memo()->toPlainText().isEmpty());
  }
  TAboutBox about(settingsPath());
  about.setVersion(QStringLiteral("Version 1.13"));
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Quorvel"));
  EXPECT_EQ(about.version(), QStringLiteral("Version 1.13"));
  // The about box is measured from its design size of 410x250.
  EXPECT_EQ(about.size(), ShownSize(about, {410, 250}));
}

}  // namespace
}  // namespace quorvel
