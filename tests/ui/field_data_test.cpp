// The parts around the form, driven by their objectNames: the paste box, the
// cell map, the datum shift, copying the answer and the surveyed layer.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "app/ui/cell_map_view.h"
#include "ui/form_fixture.h"

namespace quorvel::ui {
namespace {

// Tests the parts of the window around the conversion form, reaching each one by its objectName
// through the FormTest fixture's form_, its messages_ list and the settings file at
// settingsPath(). The helpers paste text the way a user does: they set the clipboard, press Ctrl+V
// and Enter in the paste box, then let events run before the checks. The tests cover layout in any
// font, pasted notations landing on their pages, pastes that cannot be read, where Ctrl+V goes,
// the cell map, the datum shift, copying the answer and the surveyed layer. Several tests build a
// second TQuorvelForm on the same settings file to show that choices persist. S turns QStrings
// into std::string so that gtest prints both sides of a failed comparison.
std::string S(const QString& text) { return text.toStdString(); }

// Adds helpers on top of FormTest that reach the paste box and the cell map, drive a paste, and
// open the form's INI file to check what was saved.
class FieldDataTest : public FormTest {
 protected:
  QLineEdit* pasteBox() const { return edit("pasteLocation"); }
  // findChild yields null when no CellMapView is named cellMap, which is why the map test asserts
  // on it before using it.
  CellMapView* map() const { return form_->findChild<CellMapView*>(QStringLiteral("cellMap")); }
  // Pastes a text into the paste box as the user does, and presses Enter.
  void paste(const QString& text) {
    // Going through the clipboard and a real Ctrl+V tests the box's own paste handling, not just
    // setText.
    QGuiApplication::clipboard()->setText(text);
    QLineEdit* box = pasteBox();
    box->setFocus();
    // Selecting everything first makes the paste replace the previous text instead of inserting
    // into it.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Return);
    // Lets whatever the Enter set off be handled before the caller checks the pages and the status
    // line.
    QApplication::processEvents();
  }
  // Opens the same INI file the form was built on, so each check reads what the form wrote there.
  QSettings settings() const { return QSettings(settingsPath(), QSettings::IniFormat); }
};

// The new controls show their captions whole and the map has its room, in
// whatever font the test runs under.
TEST_F(FieldDataTest, TheNewPartsShowWhole) {
  // Each control must be visible, at least as wide as its size hint and as tall as its minimum
  // size hint, and must lie wholly inside the form once its origin is mapped into form
  // coordinates.
  for (const char* name : {"datumShift", "showCellMap", "surveyLayer", "copyAnswer"}) {
    auto* w = form_->findChild<QWidget*>(QString::fromLatin1(name));
    ASSERT_NE(w, nullptr) << name;
    EXPECT_TRUE(w->isVisible()) << name;
    EXPECT_GE(w->width(), w->sizeHint().width()) << name;
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << name;
    EXPECT_TRUE(QRect(QPoint(), form_->size())
                    .contains(QRect(w->mapTo(form_.get(), QPoint()), w->size())))
        << name;
  }
  // The paste box holds a well identifier whole.
  QLineEdit* box = pasteBox();
  // Uses the width of a full well identifier in the box's own font, plus a 20-pixel allowance.
  EXPECT_GE(box->width(), box->fontMetrics().horizontalAdvance("100/06-12-034-05W5/00") + 20);
  EXPECT_GE(map()->width(), map()->minimumSizeHint().width());
  EXPECT_GE(map()->height(), map()->minimumSizeHint().height());
}

// Ten notations: each fills its page and the conversion runs. The answers
// are the tool's (`ostrel convert --from auto --to latlon --datum NAD27`).
TEST_F(FieldDataTest, PastedNotationsFillTheirPagesAndFind) {
  // The source page starts on UTM, so the page check below proves that each paste switched to its
  // notation's page.
  showPages(Page::Utm, Page::LatLong);
  // Each case gives the pasted text, the page it must land on, the expected field values, the
  // destination latitude and longitude (nullptr skips them) and the suffix of the status line.
  const struct {
    const char* text;
    Page page;
    std::vector<std::pair<const char*, const char*>> fields;
    const char* lat;
    const char* lon;
    const char* note;
  } cases[] = {
      {"100/06-12-034-05W5/00", Page::TwpRge,
       {{"EditLSD", "06"}, {"EditSec", "12"}, {"EditTwp", "034"}, {"EditRge", "05"},
        {"EditMer", "W5"}},
       "51.902534", "114.583525", "from dls"},
      {"NE-11-33-29-W1", Page::TwpRge, {{"EditLSD", "09"}, {"EditSec", "11"}, {"EditMer", "W1"}},
       "51.820639", "101.454993", "from dls; centre of the NE quarter; at the NW corner of LSD 9"},
      {"LSD 7 Sec 22 Twp 50 Rge 9 W5M", Page::TwpRge, {{"EditLSD", "07"}, {"EditTwp", "050"}},
       "53.328678", "115.230042", "from dls"},
      {"12-034-05W5 SE 10 20", Page::TwpRge,
       {{"EditLSD", ""}, {"EditYoff", "10.000"}, {"EditXoff", "20.000"}}, nullptr, nullptr,
       "from dls"},
      {"b-45-C/94-B-16", Page::BcNts,
       {{"EditQtr", "B"}, {"EditUnit", "045"}, {"EditBC", "C"}, {"EditPQ", "094"}},
       "56.785417", "122.309375", "from nts"},
      {"A-05 60-10-120-15", Page::Frontier,
       {{"EditUnt", "A"}, {"EditSc", "05"}, {"EditGLon", "120"}}, "60.068750", "120.253906",
       "from frontier"},
      // Lat/Long to Lat/Long shows the latitude as typed.
      {"51.9025 -114.5835", Page::LatLong, {{"EditALatD", "51.9025"}, {"EditALonD", "114.5835"}},
       "51.9025", "114.583500", "from latlon"},
      {"51\u00b054'09.0\"N 114\u00b035'00.6\"W", Page::LatLong, {{"EditALatD", "51.9025"}},
       "51.9025", "114.583500", "from latlon"},
      // Find writes the zone used back, with its band.
      {"11U 590662 6183612", Page::Utm,
       {{"EditUtm", "11U "}, {"EditEast", "590662.000"}, {"EditNorth", "6183612.000"}},
       "55.791551", "115.554102", "from utm"},
      {"11UNF1234567890", Page::Military, {{"EditMilZn", "11U"}, {"EditMilCode", "11UNF1234567890"}},
       "50.264993", "116.826797", "from mgrs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    paste(QString::fromUtf8(c.text));
    EXPECT_EQ(form_->sourcePages()->currentIndex(), static_cast<int>(c.page));
    for (const auto& [name, value] : c.fields) EXPECT_EQ(S(text(name)), value) << name;
    EXPECT_EQ(S(form_->statusText()), "Conversion OK; pasted " + std::string(c.note));
    // The case with offsets in its text has no expected coordinates, so only its fields and status
    // are checked.
    if (c.lat) {
      EXPECT_EQ(S(text("EditALatD2")), c.lat);
      EXPECT_EQ(S(text("EditALonD2")), c.lon);
    }
    // The box keeps the text, chosen, for the next paste.
    EXPECT_EQ(pasteBox()->selectedText(), pasteBox()->text());
  }
  // No message box may appear for any of the ten pastes; joining with '|' prints them all if one
  // does.
  EXPECT_TRUE(messages_.isEmpty()) << S(messages_.join('|'));
}

TEST_F(FieldDataTest, APasteThatDoesNotReadLeavesThePageAlone) {
  // A first paste that reads gives the Twp/Rge page a known state to compare against after the
  // failed pastes.
  paste(QStringLiteral("06-12-034-05W5"));
  const QString before = text("EditLSD");
  form_->sourcePages()->setCurrentIndex(static_cast<int>(Page::Utm));
  paste(QStringLiteral("hello world"));
  EXPECT_EQ(S(form_->statusText()),
            "Not read: no system reads 'hello world' (tried dls, nts, frontier, latlon, utm, mgrs)");
  EXPECT_EQ(form_->sourcePages()->currentIndex(), static_cast<int>(Page::Utm));
  EXPECT_EQ(S(text("EditLSD")), S(before));
  // The stored source township code still holds what the first paste produced.
  EXPECT_EQ(form_->state().SourceTownshipCode, "1W5034051206CC0L");
  // This text is readable, but at a scale the BC/NTS page does not take, so it is refused with
  // that reason.
  paste(QStringLiteral("094B16"));
  EXPECT_EQ(S(form_->statusText()), "Not read: '094B16' reads as a 1:50 000 map sheet: the BC/NTS "
                                 "page takes a unit or a quarter unit");
  // An empty box only gives a hint and leaves the page unchanged.
  pasteBox()->clear();
  QTest::keyClick(pasteBox(), Qt::Key_Return);
  EXPECT_EQ(S(form_->statusText()), "Nothing to read: paste a location into the box");
  EXPECT_EQ(form_->sourcePages()->currentIndex(), static_cast<int>(Page::Utm));
  EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(FieldDataTest, CtrlVOutsideAnEditFieldPastesIntoTheBox) {
  showPages(Page::LatLong, Page::LatLong);
  // In an edit field Ctrl+V is the field's own.
  QGuiApplication::clipboard()->setText(QStringLiteral("51.5"));
  QLineEdit* lat = edit("EditALatD");
  lat->setFocus();
  // The edit field takes the clipboard text itself, and the paste box stays empty.
  QTest::keyClick(lat, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(S(lat->text()), "51.5");
  EXPECT_EQ(S(pasteBox()->text()), "");
  // Anywhere else it reads the clipboard as a location.
  QGuiApplication::clipboard()->setText(QStringLiteral("  12-034-05W5\n"));
  QRadioButton* dms = radio("RadioDMS");
  dms->setFocus();
  // With focus on a radio button, Ctrl+V feeds the box; the leading spaces and trailing newline
  // are gone, as its text shows.
  QTest::keyClick(dms, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(S(pasteBox()->text()), "12-034-05W5");
  EXPECT_EQ(form_->sourcePages()->currentIndex(), static_cast<int>(Page::TwpRge));
  // A location given without an LSD switches the area group to Sec.
  EXPECT_EQ(S(group("RadioGroupArea")->itemText()), "Sec");
  EXPECT_EQ(S(form_->statusText()), "Conversion OK; pasted from dls");
}

// A grab has the highlighted cell (its orange fill and outline) and many
// dark line pixels.
void ExpectDrawn(QWidget* map) {
  const QImage image = map->grab().toImage();
  ASSERT_FALSE(image.isNull());
  int fill = 0, dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // Counts pixels that are strongly red, mid green and low blue as the highlight fill, and
      // pixels with lightness under 100 as dark lines.
      if (c.red() > 180 && c.green() > 100 && c.green() < 230 && c.blue() < 150) ++fill;
      if (c.lightness() < 100) ++dark;
    }
  EXPECT_GT(fill, 20);
  EXPECT_GT(dark, 500);
}

TEST_F(FieldDataTest, TheMapShowsTheCellOfEachConversion) {
  ASSERT_NE(map(), nullptr);
  EXPECT_TRUE(map()->isVisible());
  // The cell property is empty until a conversion runs.
  EXPECT_EQ(S(map()->property("cell").toString()), "");
  showPages(Page::TwpRge, Page::LatLong);
  paste(QStringLiteral("100/06-12-034-05W5/00"));
  // The property holds the location without the 100/ prefix and the /00 event suffix.
  EXPECT_EQ(S(map()->property("cell").toString()), "06-12-034-05W5");
  ExpectDrawn(map());
  // A place with no survey page: the cell of the grid used there.
  showPages(Page::LatLong, Page::Utm);
  paste(QStringLiteral("56.785417 -122.309375"));
  // A Lat/Long to UTM conversion has no survey page, so the cell is the BC/NTS one, with its unit
  // and map number zero-padded.
  EXPECT_EQ(S(map()->property("cell").toString()), "b-045-C/094-B-16");
  // A survey destination: its cell.
  showPages(Page::LatLong, Page::Frontier);
  paste(QStringLiteral("60.06875 -120.253906"));
  EXPECT_EQ(S(map()->property("cell").toString()), "A-05 60-10-120-15");
  ExpectDrawn(map());
  // Clear empties it.
  QTest::mouseClick(button("BitBtnClear"), Qt::LeftButton);
  EXPECT_EQ(S(map()->property("cell").toString()), "");
}

TEST_F(FieldDataTest, TheMapZoomsFitsAndCopiesItsPicture) {
  paste(QStringLiteral("06-12-034-05W5"));
  // A conversion opens on its cell: the LSD large enough to see.
  const MapView opened = map()->view();
  const MapView whole = FitView(map()->scene(), map()->rect());
  EXPECT_LE(opened.metresPerPixel, whole.metresPerPixel);
  MapBox lsd;
  lsd.add(map()->scene().cell);
  // The larger side of the LSD cell, in metres, divided by metres per pixel must come to exactly
  // 28 pixels.
  EXPECT_NEAR(std::max(lsd.width(), lsd.height()) / opened.metresPerPixel, 28, 1e-9);
  const QPointF middle = QRectF(map()->rect()).center();
  // Uses an angle delta of 240, two 120-unit steps; the expected factor 1.5625 is 1.25 × 1.25.
  QWheelEvent in(middle, map()->mapToGlobal(middle), {}, {0, 240}, Qt::NoButton, Qt::NoModifier,
                 Qt::NoScrollPhase, false);
  QApplication::sendEvent(map(), &in);
  EXPECT_NEAR(map()->view().metresPerPixel, opened.metresPerPixel / 1.5625, 1e-9);
  // A double-click shows the whole township.
  QTest::mouseDClick(map(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(map()->view().metresPerPixel, whole.metresPerPixel);
  // Leaves 36 pixels of the height aside; the township frame must fit in the rest at the fitted
  // scale.
  EXPECT_GE(whole.metresPerPixel * (map()->height() - 36), map()->scene().frame.height());
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(map(), Qt::RightButton);
  const QImage copied = QGuiApplication::clipboard()->image();
  // The copied picture is in device pixels: the widget size times its device pixel ratio.
  EXPECT_EQ(copied.size(), map()->size() * map()->devicePixelRatio());
  EXPECT_EQ(S(form_->statusText()), "The map's picture is on the clipboard");
}

TEST_F(FieldDataTest, TheMapsToggleIsRemembered) {
  auto* toggle = checkBox("showCellMap");
  EXPECT_TRUE(toggle->isChecked());
  const int tall = form_->height();
  // Unchecking hides the map, shrinks the window and writes 0 under QUORVEL/MAP.
  toggle->setChecked(false);
  QApplication::processEvents();
  EXPECT_FALSE(map()->isVisible());
  EXPECT_LT(form_->height(), tall);
  EXPECT_EQ(S(settings().value("QUORVEL/MAP").toString()), "0");
  {
    // The window opens without the map, at the size it had without it.
    TQuorvelForm again(settingsPath());
    again.show();
    QApplication::processEvents();
    EXPECT_FALSE(again.findChild<QCheckBox*>(QStringLiteral("showCellMap"))->isChecked());
    EXPECT_FALSE(again.cellMap()->isVisible());
    EXPECT_EQ(again.size(), ShownSize(again, form_->size()));
  }
  toggle->setChecked(true);
  QApplication::processEvents();
  EXPECT_TRUE(map()->isVisible());
  EXPECT_EQ(S(settings().value("QUORVEL/MAP").toString()), "1");
}

// The worked example: 51 N 114 W on NAD27 is 51.000058 N 114.000987 W on
// NAD83, in 08-36-023-01W5 57.331 m north and 190.765 m east of its centre.
TEST_F(FieldDataTest, TheDatumShiftOfTheWorkedExample) {
  auto* shift = checkBox("datumShift");
  EXPECT_FALSE(shift->isChecked());
  // The destination datum box stays disabled until the shift is turned on.
  EXPECT_FALSE(combo("ComboBox2")->isEnabled());
  showPages(Page::LatLong, Page::LatLong);
  type("EditALatD", "51");
  type("EditALonD", "114");
  // Turning it on enables the box, selects NAD83 and saves DATUMSHIFT as 1.
  shift->setChecked(true);
  EXPECT_TRUE(combo("ComboBox2")->isEnabled());
  EXPECT_EQ(S(combo("ComboBox2")->currentText()), "NAD83");
  EXPECT_EQ(S(settings().value("QUORVEL/DATUMSHIFT").toString()), "1");
  find();
  EXPECT_EQ(S(text("EditALatD2")), "51.000058");
  // Longitudes are typed and shown as positive numbers west, as 114 typed here for 114 W.
  EXPECT_EQ(S(text("EditALonD2")), "114.000987");
  EXPECT_EQ(S(form_->statusText()), "Conversion OK (shifted NAD27 -> NAD83)");
  showPages(Page::LatLong, Page::TwpRge);
  find();
  EXPECT_EQ(S(text("EditLSD2")), "08");
  EXPECT_EQ(S(text("EditSec2")), "36");
  EXPECT_EQ(S(text("EditTwp2")), "023");
  EXPECT_EQ(S(text("EditYOff2")), "57.331");
  EXPECT_EQ(S(text("EditXOff2")), "190.765");
  EXPECT_EQ(S(map()->property("cell").toString()), "08-36-023-01W5");
  // The source's datum stays the source's.
  EXPECT_EQ(form_->state().ConversionOptions, "NEDNAD27");
  {
    TQuorvelForm again(settingsPath());
    EXPECT_TRUE(again.findChild<QCheckBox*>(QStringLiteral("datumShift"))->isChecked());
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("ComboBox2"))->currentText(), "NAD83");
  }
  // Off: one datum again, no shift.
  shift->setChecked(false);
  // Turning it off disables the box and puts it back on NAD27, so the longitude converts
  // unchanged.
  EXPECT_FALSE(combo("ComboBox2")->isEnabled());
  EXPECT_EQ(S(combo("ComboBox2")->currentText()), "NAD27");
  showPages(Page::LatLong, Page::LatLong);
  find();
  EXPECT_EQ(S(text("EditALonD2")), "114.000000");
  EXPECT_EQ(S(form_->statusText()), "Conversion OK");
  EXPECT_TRUE(messages_.isEmpty()) << S(messages_.join('|'));
}

TEST_F(FieldDataTest, CopyPutsTheOneLineAnswerOnTheClipboard) {
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  // With no answer on the destination page, Ctrl+Shift+C leaves the clipboard as it was and says
  // why.
  QTest::keyClick(form_.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "before");
  EXPECT_EQ(S(form_->statusText()), "Nothing copied: the Twp/Rge page shows no answer to copy");

  // The tool's lines for the same conversions.
  showPages(Page::LatLong, Page::TwpRge);
  paste(QStringLiteral("51.9025 -114.5835"));
  QTest::keyClick(form_.get(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "06-12-034-05W5 CC -3.829 1.741");
  EXPECT_EQ(S(form_->statusText()), "Copied: 06-12-034-05W5 CC -3.829 1.741");
  showPages(Page::TwpRge, Page::Utm);
  paste(QStringLiteral("06-12-034-05W5"));
  // The copyAnswer button copies the same way the shortcut does.
  QTest::mouseClick(form_->findChild<QToolButton*>(QStringLiteral("copyAnswer")), Qt::LeftButton);
  EXPECT_EQ(S(QGuiApplication::clipboard()->text()), "11U 666246.284 5752739.309");
}

TEST_F(FieldDataTest, TheSurveyedLayerFromAFileDialog) {
  const QString junk = dir_.filePath(QStringLiteral("junk.gpkg"));
  {
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a GeoPackage");
  }
  // The click below blocks inside the modal file dialog, so this zero-delay timer runs within that
  // dialog's loop; it picks the file and accepts. An ASSERT failure here ends only the lambda.
  QTimer::singleShot(0, [&junk] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "surveyLayerDialog");
    dialog->selectFile(junk);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  QTest::mouseClick(form_->findChild<QToolButton*>(QStringLiteral("surveyLayer")), Qt::LeftButton);
  // The path is saved and announced as soon as it is chosen, before anything tries to read the
  // file.
  EXPECT_EQ(S(settings().value("SURVEY/LAYER").toString()), S(junk));
  EXPECT_EQ(S(form_->statusText()), S("Surveyed layer: " + junk));
  // Gives focus back to the main window after the modal dialog closes.
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  showPages(Page::LatLong, Page::TwpRge);
  type("EditALatD", "51.9025");
  type("EditALonD", "114.5835");
  find();
  // The unreadable layer raises exactly one message, yet the conversion still succeeds on the grid
  // alone.
  ASSERT_EQ(messages_.size(), 1) << S(messages_.join('|'));
  EXPECT_TRUE(messages_[0].startsWith("Surveyed layer " + junk + " not used: ")) << S(messages_[0]);
  EXPECT_EQ(S(form_->statusText()), "Conversion OK");
  // None: the grid alone, and the file forgets the layer.
  form_->SetSurveyLayer(QString());
  EXPECT_EQ(S(settings().value("SURVEY/LAYER").toString()), "");
  find();
  EXPECT_EQ(messages_.size(), 1);
  EXPECT_EQ(S(form_->statusText()), "Conversion OK");
}

}  // namespace
}  // namespace quorvel::ui
