// The window as it opens: its controls, captions and start state, a layout
// that fits the design size, the settings file, Help and About.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>

#include "app/ui/about_box.h"
#include "app/ui/help_tool.h"
#include "ui/form_fixture.h"

namespace quorvel::ui {
namespace {

// Turns a Qt string into a std::string so that it can be streamed after an expectation with `<<`
// and show up in the gtest failure message.
std::string S(const QString& text) { return text.toStdString(); }

// Texts shown on the page: labels, check boxes, radio buttons, frame titles.
QStringList Captions(QWidget* page) {
  QStringList texts;
  // findChildren searches all descendants, not only direct children, so captions inside nested
  // frames count as well. Button texts and group box titles are gathered alongside label texts.
  for (auto* l : page->findChildren<QLabel*>()) texts << l->text();
  for (auto* b : page->findChildren<QAbstractButton*>()) texts << b->text();
  for (auto* g : page->findChildren<QGroupBox*>()) texts << g->title();
  return texts;
}

// Checks a freshly opened form from the FormTest fixture: which pages are showing, the datum and
// precision boxes, every field's start text, each radio group's choice, and the conversion state
// behind the controls.
TEST_F(FormTest, StartUpState) {
  for (PageControl* pages : {form_->sourcePages(), form_->destinationPages()})
    EXPECT_EQ(pages->currentIndex(), static_cast<int>(Page::TwpRge));
  EXPECT_EQ(combo("ComboBox1")->currentText(), "NAD27");
  EXPECT_EQ(combo("ComboBox2")->currentText(), "NAD27");
  // The first precision box starts with nothing selected (index -1) even though it holds six
  // choices. The second is editable and starts at "3".
  EXPECT_EQ(combo("ComboBoxPrec")->currentIndex(), -1);
  EXPECT_EQ(combo("ComboBoxPrec")->count(), 6);
  EXPECT_EQ(combo("ComboBoxPrec2")->currentText(), "3");
  EXPECT_TRUE(combo("ComboBoxPrec2")->isEditable());

  // Checks every FieldEdit in the whole form. A field that is missing from the map is compared
  // with QHash::value's default, an empty QString, so it must start empty.
  const QHash<QString, QString> starts = FieldStartTexts();
  for (FieldEdit* f : form_->findChildren<FieldEdit*>())
    EXPECT_EQ(f->text(), starts.value(f->objectName())) << S(f->objectName());
  // These are the point groups of the three survey pages on both sides, and all of them start at
  // "CC".
  for (const char* name : {"RadioGroupPt", "RadioGroupBCPt", "RadioGroupCLPt", "RadioGroupPt2",
                           "RadioGroupBCPt2", "RadioGroupCLPt2"})
    EXPECT_EQ(group(name)->itemText(), "CC") << name;
  for (const char* name : {"RGEW", "RGEW2", "RGEWM1", "RGEWM2", "RGEWL1", "RGEWL2", "RGEWP1",
                           "RGEWP2"})
    EXPECT_EQ(group(name)->itemText(), "W") << name;
  for (const char* name : {"RGNS", "RGNS2", "RGNSM1", "RGNSM2", "RGNSN1", "RGNSS1", "RGNSL1",
                           "RGNSP1", "RGNSN2", "RGNSS2", "RGNSL2", "RGNSP2"})
    EXPECT_EQ(group(name)->itemText(), "N") << name;
  EXPECT_EQ(group("RadioGroupArea")->itemText(), "LSD");
  EXPECT_EQ(group("RadioGroupBCArea2")->itemText(), "Qtr");
  EXPECT_EQ(group("RadioGroupCLArea")->itemText(), "Unit");
  EXPECT_EQ(group("RadioGroupArea2")->itemText(), "LSD");
  EXPECT_TRUE(radio("RadioDeg")->isChecked());
  EXPECT_TRUE(radio("RadioDeg2")->isChecked());

  // The state is checked as exact strings. The destination township template must keep its inner
  // run of spaces.
  const ConversionState& s = form_->state();
  EXPECT_EQ(s.ConversionOptions, "NEDNAD27");
  EXPECT_EQ(s.DestTownshipTemplate, "1           CC0L");
  EXPECT_EQ(s.SourceTownshipCode, "");
  EXPECT_EQ(s.DestMercatorParams, "");
  // Running find on the untouched form must leave this exact status text.
  find();
  EXPECT_EQ(form_->statusText(), "No Source coordinates");
}

// Each page's list only has to be contained in what the page shows. Extra captions and a different
// order still pass.
TEST_F(FormTest, CaptionsHintsAndOutputFields) {
  const struct {
    Page page;
    QStringList captions;
  } pages[] = {
      {Page::TwpRge,
       {"Meridian is of form Wn or En", "LSD", "Sec", "Twp", "Rge", "Meridian", "East", "North",
        "A-Type Township", "Sec plus road", "NW", "SE"}},
      {Page::BcNts,
       {"<=== BC ===> <=== NTS ===>    ", "Qtr", "Unit", "Zn", "PQ", "LQ", "Six", "East", "North"}},
      {Page::Frontier,
       {"<= NE Grid Corner =>   ", "Unit", "Sec", "Lat", "Min", "Long", "Section", "East"}},
      {Page::LatLong, {"Latitude", "Longitude", "DDD.DDDDDD", "DDDMMSS.SS", "N", "S", "E", "W"}},
      {Page::Utm, {"UTM Zone", "Easting", "Northing"}},
      {Page::Mercator,
       {"Oblique angle", "Scale Factor", "Easting Origin", "Northing origin", "Projection Origin",
        "Longitude", "Latitude", "Projection Values", "Easting", "Northing"}},
      {Page::Lambert,
       {"Easting Origin", "Northing origin", "Projection Standard Latitudes", "North Lat.",
        "South Lat.", "Projection Origin", "Projection Values"}},
      {Page::PolyConic, {"Easting Origin", "Northing origin", "Longitude", "Latitude"}},
      {Page::Military, {"UTM Zone", "Military Code", "Precision"}},
  };
  for (const auto& p : pages) {
    for (PageControl* control : {form_->sourcePages(), form_->destinationPages()}) {
      // The Page enum value is used directly as the tab index on both page controls.
      const QStringList shown = Captions(control->page(static_cast<int>(p.page)));
      for (const QString& caption : p.captions)
        EXPECT_TRUE(shown.contains(caption)) << PageCaption(p.page) << ": " << S(caption);
    }
  }
  const QString zoneHint =
      "Full Zone is 1-60 for Longitude with C-X (excluding I,O) for Latitude appended.";
  const QString offsetHint = "Offset from Twp/Rge Section or BC/NTS Unit Corner";
  const struct {
    const char* field;
    QString hint;
  } hints[] = {
      {"EditUtm", zoneHint},
      {"EditMilZn2", zoneHint},
      {"EditOb1", "Transverse Mercator value"},
      {"EditScale1", "UTM value"},
      {"EditBase1", "UTM value"},
      {"EditEOrg1", "UTM valule"},
      {"EditEOrg2", "UTM value"},
      {"EditNOrg1", "UTM value for Northern hemisphere"},
  };
  // Tooltips are compared character for character, so each expected hint must match exactly.
  for (const auto& h : hints) EXPECT_EQ(edit(h.field)->toolTip(), h.hint) << h.field;
  int offsetCaptions = 0;
  // The bool result of the comparison adds 1 for each label whose tooltip is the offset hint and 0
  // for every other label.
  for (auto* l : form_->findChildren<QLabel*>()) offsetCaptions += l->toolTip() == offsetHint;
  EXPECT_EQ(offsetCaptions, 12);  // East and North on three survey pages, each side

  // Outputs: button-face colour, skipped by Tab; the user's destination
  // fields and every source field take the Tab key.
  const QStringList outputs = {
      "EditLSD2",      "EditSec2",      "EditTwp2",      "EditRge2",       "EditMer2",
      "EditXOff2",     "EditYOff2",     "EditQtr2",      "EditUnit2",      "EditBC2",
      "EditPQ2",       "EditLQ2",       "EditSix2",      "EditXOffBC2",    "EditYOffBC2",
      "EditUnt2",      "EditSc2",       "EditGLat2",     "EditGLatM2",     "EditGLon2",
      "EditGLonM2",    "EditXOffCL2",   "EditYOffCL2",   "EditALatD2",     "EditALonD2",
      "EditEast2",     "EditNorth2",    "EditMEast2",    "EditMNorth2",    "EditLamEast2",
      "EditLamNorth2", "EditPolyEast2", "EditPolyNorth2", "EditMilCode2"};
  // The output list decides each field's expectations. Names in the list need ClickFocus, and
  // every other FieldEdit needs StrongFocus.
  for (FieldEdit* f : form_->findChildren<FieldEdit*>()) {
    const bool output = outputs.contains(f->objectName());
    EXPECT_EQ(f->focusPolicy(), output ? Qt::ClickFocus : Qt::StrongFocus) << S(f->objectName());
    // The comparison must come out equal to `output` in both directions. An input field whose base
    // colour happened to match the button colour fails, just as an output field with a different
    // base does.
    EXPECT_EQ(f->palette().color(QPalette::Base) == f->palette().color(QPalette::Button), output)
        << S(f->objectName());
    // No field is read-only, outputs included, so the colour and the focus policy are the only
    // differences.
    EXPECT_FALSE(f->isReadOnly()) << S(f->objectName());
  }
}

// The window opens at its design size, or larger where the font needs it, and
// every control of every page lies inside its parent and shows its whole
// text: captions their caption, fields the widest value they hold.
TEST_F(FormTest, EveryPageShowsEveryControlWhole) {
  // ASSERT stops the test on a wrong window size, so the per-control checks never run against an
  // unexpected layout.
  ASSERT_EQ(form_->size(), ShownSize(*form_, {568, 480}));
  const QSize screen = form_->screen()->availableGeometry().size();
  // The on-screen check is made only when the form's minimum size hint fits the available screen
  // area. On a smaller screen the window cannot fit, so the check is skipped.
  if (form_->minimumSizeHint().width() <= screen.width() &&
      form_->minimumSizeHint().height() <= screen.height()) {
    EXPECT_TRUE(QRect(QPoint(), screen).contains(QRect(QPoint(), form_->size())));
  }
  for (int i = 0; i < kPageCount; ++i) {
    // Both sides are switched to page i together. Hidden widgets are skipped below, so this is
    // what brings the page's controls into the check.
    showPages(static_cast<Page>(i), static_cast<Page>(i));
    for (PageControl* control : {form_->sourcePages(), form_->destinationPages()}) {
      TabSheet* page = control->page(i);
      ASSERT_TRUE(page->isVisible());
      for (QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        const std::string where = std::string(PageCaption(static_cast<Page>(i))) + " " +
                                  S(w->objectName()) + " " + w->metaObject()->className();
        // geometry() is in parent coordinates, so it is tested against the parent's rect(), which
        // starts at 0,0.
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << where;
        if (qobject_cast<QComboBox*>(w->parentWidget())) continue;  // the box's own parts
        // Labels and buttons need their full size hint width. Field edits need room for the widest
        // text they may hold, measured in their own font. Any other widget needs only its minimum
        // size hint width. Every widget needs its minimum size hint height.
        const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w);
        if (text) {
          EXPECT_GE(w->width(), w->sizeHint().width()) << where;
        } else if (auto* f = qobject_cast<FieldEdit*>(w)) {
          // An empty widest text has zero advance and would pass the room check for any width, so
          // the test stops here instead.
          ASSERT_FALSE(f->widestText().isEmpty()) << where;
          EXPECT_GE(f->textRoom(), f->fontMetrics().horizontalAdvance(f->widestText())) << where;
        } else {
          EXPECT_GE(w->width(), w->minimumSizeHint().width()) << where;
        }
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << where;
      }
    }
  }
}

TEST_F(FormTest, SplitterMovesTheBorder) {
  auto* splitter = form_->findChild<QSplitter*>(QStringLiteral("Splitter1"));
  ASSERT_NE(splitter, nullptr);
  // Room to move: in a large font the window may open at its least width.
  form_->resize(form_->size() + QSize(60, 0));
  QApplication::processEvents();
  // handle(1) is the handle between the splitter's first and second widgets. QSplitter never shows
  // the handle at index 0.
  QWidget* handle = splitter->handle(1);
  const int before = form_->sourcePages()->width();
  const QPoint from = handle->rect().center();
  // The press, the 20-pixel move to the left and the release all go to the handle widget. The
  // source pages must come out narrower, so they lie to the left of this handle.
  QTest::mousePress(handle, Qt::LeftButton, {}, from);
  QTest::mouseMove(handle, from + QPoint(-20, 0));
  QTest::mouseRelease(handle, Qt::LeftButton, {}, from + QPoint(-20, 0));
  QApplication::processEvents();
  EXPECT_LT(form_->sourcePages()->width(), before);
}

// Sizes stored in the file, as the window shows them.
TEST_F(FormTest, StoredSizesWithinTheScreenAndTheLayout) {
  // What the file holds, and the size it asks for: texts that are not whole
  // numbers leave the design size in their direction.
  const struct {
    const char* height;
    const char* width;
    QSize wish;
  } cases[] = {
      {"500", "600", {600, 500}},
      {" 500", "+610", {610, 500}},
      {"100000", "100000", {100000, 100000}},
      {"-5", "-5", {-5, -5}},
      {"0", "700", {700, 0}},
      {"tall", "", {568, 480}},
      {"2147483648", "5e2", {568, 480}},
      {"500,600", "1.5", {568, 480}},
  };
  // Each direction is read on its own. " 500" and "+610" are taken as whole numbers, and "0", "-5"
  // and "100000" pass through as the wish. "2147483648" is one past the int range, and like "5e2",
  // "1.5", "500,600", "tall" and "" it falls back to the design value for its direction.
  int run = 0;
  for (const auto& c : cases) {
    // Every case writes its own file, sizes0.INI, sizes1.INI and so on, so no window reads values
    // left by an earlier case.
    const QString path = dir_.filePath(QStringLiteral("sizes%1.INI").arg(run++));
    {
      // The inner scope destroys the QSettings object, which writes the values to disk before the
      // form opens the file.
      QSettings file(path, QSettings::IniFormat);
      file.setValue("QUORVEL/HEIGHT", c.height);
      file.setValue("QUORVEL/WIDTH", c.width);
    }
    TQuorvelForm form(path);
    form.show();
    QApplication::processEvents();
    // The wish goes through ShownSize before it is compared with the window size, so a wish such
    // as -5 or 100000 is not expected literally.
    EXPECT_EQ(form.size(), ShownSize(form, c.wish)) << c.height << " x " << c.width;
    // Stored sizes, however odd, leave the conversion options at their start value.
    EXPECT_EQ(form.state().ConversionOptions, "NEDNAD27");
    // The file keeps the wish until the user gives the window another size.
    QSettings file(path, QSettings::IniFormat);
    // The value is compared as text, so " 500" must still have its leading space. Opening the
    // window does not rewrite what it read.
    EXPECT_EQ(file.value("QUORVEL/HEIGHT").toString(), c.height) << c.height << " x " << c.width;
  }
  // Garbage in the file: the design size.
  const QString junk = dir_.filePath(QStringLiteral("junk.INI"));
  {
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The explicit length of 30 makes the leading zero byte part of the file instead of ending the
    // string.
    file.write(QByteArray("\x00\xff[QUORVEL\nHEIGHT\n=====\n[[]]\x01", 30));
  }
  TQuorvelForm form(junk);
  EXPECT_EQ(form.size(), ShownSize(form, {568, 480}));
  // messages_ is the fixture's record of reported errors. An unreadable settings file must add
  // nothing to it.
  EXPECT_TRUE(messages_.isEmpty()) << S(messages_.join('|'));
}

TEST_F(FormTest, UnwritableSettingsAreReportedOncePerWindow) {
  // A path under /proc, where no folder or file can be created, so every write to this settings
  // file fails.
  const QString path = QStringLiteral("/proc/quorvel-once/quorvel.INI");
  TQuorvelForm locked(path);
  locked.show();
  for (int i = 0; i < 5; ++i) {
    locked.resize(580 + i * 5, 470 + i);
    QApplication::processEvents();
  }
  // Five resizes, each followed by event processing, still give exactly one report for this
  // window.
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_EQ(messages_[0], "Unable to write to /proc/quorvel-once/quorvel.INI");
  // The Help window stores its own size: one report of its own, however
  // often it is opened.
  for (int i = 0; i < 2; ++i) {
    // none.txt is never created, so each opening also reports a missing Help text.
    THelpTool help(path, nullptr, dir_.filePath(QStringLiteral("none.txt")));
    help.show();
    help.resize(500 + i, 300);
    QApplication::processEvents();
  }
  // The count is 1 report from the form, 2 missing-text reports and 1 write report for the Help
  // windows together.
  ASSERT_EQ(messages_.size(), 4);  // one per missing Help text, one for the file
  EXPECT_EQ(messages_.count("Unable to write to /proc/quorvel-once/quorvel.INI"), 2);
  // A folder where the file should be: the same.
  TQuorvelForm folder(dir_.path());
  folder.show();
  folder.resize(600, 500);
  QApplication::processEvents();
  EXPECT_EQ(messages_.last(), QStringLiteral("Unable to write to %1").arg(dir_.path()));
  // And the window goes on working.
  locked.findChild<FieldEdit*>(QStringLiteral("EditMer"))->setText("W5");
  EXPECT_EQ(locked.findChild<FieldEdit*>(QStringLiteral("EditMer"))->text(), "W5");
}

TEST_F(FormTest, HelpWithAndWithoutItsFile) {
  const QString helpPath = dir_.filePath(QStringLiteral("readtool.txt"));
  {
    QFile file(helpPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The memo must show exactly these bytes, trailing newline included.
    file.write("Quorvel help\nsecond line\n");
  }
  {
    THelpTool help(settingsPath(), nullptr, helpPath);
    EXPECT_EQ(help.memo()->toPlainText(), "Quorvel help\nsecond line\n");
    EXPECT_TRUE(help.memo()->isReadOnly());
    EXPECT_EQ(help.windowTitle(), "Ostrel:  Help");
    // The Help window's design size is 544 by 375, compared through ShownSize.
    EXPECT_EQ(help.size(), ShownSize(help, {544, 375}));
  }
  // Each opening reads the file again; a missing file is reported with its
  // path and the window opens empty.
  QFile::remove(helpPath);
  {
    THelpTool help(settingsPath(), nullptr, helpPath);
    ASSERT_EQ(messages_.size(), 1);
    EXPECT_EQ(messages_[0], QStringLiteral("Cannot open file \"%1\"").arg(helpPath));
    EXPECT_TRUE(help.memo()->toPlainText().isEmpty());
  }
  // The Help button opens the text that lies beside the program.
  QString shown;
  // The Help window is found as the active modal widget, so BitBtnHelpClick does not return until
  // it is closed. The zero-delay timer runs inside that modal loop, records the text and closes
  // the window so that the click returns.
  QTimer::singleShot(0, [&shown] {
    if (auto* help = qobject_cast<THelpTool*>(QApplication::activeModalWidget())) {
      shown = help->memo()->toPlainText();
      help->close();
    }
  });
  form_->BitBtnHelpClick();
  // The expected text is read in Text mode and decoded as local 8-bit, and it must equal what the
  // memo showed.
  QFile beside(THelpTool::HelpFilePath());
  ASSERT_TRUE(beside.open(QIODevice::ReadOnly | QIODevice::Text));
  EXPECT_EQ(shown, QString::fromLocal8Bit(beside.readAll()));
  // This guards against a pass where both the memo and the file are empty.
  EXPECT_FALSE(shown.isEmpty());
}

TEST_F(FormTest, AboutShowsTheVersionAndKeepsItsSize) {
  {
    QSettings file(settingsPath(), QSettings::IniFormat);
    // Only the width is stored, so the box is expected at 450 wide and at its design height of
    // 250.
    file.setValue("ABOUT/WIDTH", "450");
  }
  QString version, title;
  QSize size, expected, given;
  // As with Help, the box is modal, so the timer captures it from inside its own loop. It is grown
  // by 10 in each direction and then accepted, and the grown size must be what ends up stored.
  QTimer::singleShot(0, [&] {
    if (auto* about = qobject_cast<TAboutBox*>(QApplication::activeModalWidget())) {
      version = about->version();
      title = about->windowTitle();
      size = about->size();
      expected = ShownSize(*about, {450, 250});
      given = about->size() + QSize(10, 10);
      about->resize(given);
      about->accept();
    }
  });
  form_->BitBtnAboutClick();
  EXPECT_EQ(version, "Version 1.13");
  EXPECT_EQ(title, "About Quorvel");
  EXPECT_EQ(size, expected);
  QSettings file(settingsPath(), QSettings::IniFormat);
  // Both directions are written when the box closes, including the height that was never stored
  // before.
  EXPECT_EQ(file.value("ABOUT/WIDTH").toString(), QString::number(given.width()));
  EXPECT_EQ(file.value("ABOUT/HEIGHT").toString(), QString::number(given.height()));
}

}  // namespace
}  // namespace quorvel::ui
