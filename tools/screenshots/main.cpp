// Renders the main window offscreen to PNG files: three conversions with
// their results, the file conversion dialog after a run, a pasted well
// identifier on the cell map, a datum shift and the map zoomed to an LSD;
// and every page pair for a look at the layout.
//
//   quorvel_screenshots OUTDIR [--pages | --survey LAYER.gpkg]
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QLineEdit>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "app/ui/about_box.h"
#include "app/ui/cell_map_view.h"
#include "app/ui/convert_file_dialog.h"
#include "app/ui/error_report.h"
#include "app/ui/help_tool.h"
#include "app/ui/quorvel_form.h"
#include "app/ui/widgets.h"

namespace {

using quorvel::Page;
using quorvel::ui::FieldEdit;
using quorvel::ui::RadioGroup;
using quorvel::ui::TQuorvelForm;

// Holds the output folder and a single settings path that every window it opens shares. A size
// stored by one window therefore carries over to the next.
class Shots {
 public:
  Shots(const QString& outDir, const QString& settingsPath)
      : outDir_(outDir), settingsPath_(settingsPath) {}

  // A fresh window on the two pages.
  std::unique_ptr<TQuorvelForm> open(Page source, Page destination) const {
    // Each call builds a new form. The caller owns it, and the form is destroyed when the
    // unique_ptr goes out of scope.
    auto form = std::make_unique<TQuorvelForm>(settingsPath_);
    form->show();
    form->sourcePages()->setCurrentIndex(static_cast<int>(source));
    form->destinationPages()->setCurrentIndex(static_cast<int>(destination));
    // Pending layout and paint events are handled before the caller starts typing or taking a
    // picture.
    QApplication::processEvents();
    return form;
  }

  // Types into a field and leaves it, as the user would.
  static void type(TQuorvelForm& form, const char* name, const char* text) {
    auto* f = form.findChild<FieldEdit*>(QString::fromLatin1(name));
    if (!f) {
      std::fprintf(stderr, "no field %s\n", name);
      return;
    }
    // The field gets focus before its text is set. The exited signal is then emitted directly, so
    // whatever the form does when a field is left runs now instead of waiting for a later focus
    // change.
    f->setFocus();
    f->setText(QString::fromLatin1(text));
    Q_EMIT f->exited();
  }
  static void choose(TQuorvelForm& form, const char* group, int item) {
    // `item` is the index of the button within the named group.
    form.findChild<RadioGroup*>(QString::fromLatin1(group))->setItemIndex(item);
  }

  bool save(QWidget& widget, const QString& name) const {
    // Events are processed first so the grab shows the latest layout. A failed save is printed and
    // returned, not treated as fatal.
    QApplication::processEvents();
    const QString path = QDir(outDir_).filePath(name);
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toLocal8Bit().constData());
    return ok;
  }

 private:
  QString outDir_;
  QString settingsPath_;
};

// A list of wells with a mistake in it, converted to latitude and longitude
// in the file conversion dialog: the dialog with its summary.
bool ConvertFileShot(const Shots& shots, const QString& outDir) {
  // This is a fixed folder under the temp directory. It is removed first so files from an earlier
  // run cannot show in the picture.
  const QString folder = QDir::temp().filePath(QStringLiteral("quorvel-example"));
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  const QString wells = QDir(folder).filePath(QStringLiteral("wells.csv"));
  {
    QFile file(wells);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("uwi,operator,spud_date\n"
               "100/06-12-034-05W5/00,North Ridge,2019-03-02\n"
               "100/14-05-030-06W4/00,Prairie Oil,2018-11-20\n"
               "100/17-12-034-05W5/00,Typo Energy,2020-01-15\n"
               "1W0/07-22-050-09W5/02,Crown Land,2021-06-30\n"
               "200/b-045-C/094-B-16/00,North Ridge,2017-08-09\n"
               "NE-11-33-29-W1,Prairie Farm,2016-05-05\n");
  }
  auto form = shots.open(Page::TwpRge, Page::LatLong);
  form->OpenConvertFile(wells);
  auto* dialog =
      form->findChild<quorvel::ui::TConvertFileDialog*>(QStringLiteral("convertFileDialog"));
  // The slot is connected before the click so that a run ending quickly still ends the loop.
  // Checking running() keeps exec from waiting on a run that has already ended.
  QEventLoop ended;
  QObject::connect(dialog, &quorvel::ui::TConvertFileDialog::runEnded, &ended, &QEventLoop::quit);
  dialog->findChild<QPushButton*>(QStringLiteral("convertFileStart"))->click();
  if (dialog->running()) ended.exec();
  const QString path = QDir(outDir).filePath(QStringLiteral("convert-file.png"));
  QApplication::processEvents();
  const bool ok = dialog->grab().save(path);
  std::printf("%s %s\n", ok ? "wrote" : "FAILED", path.toLocal8Bit().constData());
  // The form is destroyed, and the dialog with it, before the example folder is removed.
  form.reset();
  QDir(folder).removeRecursively();
  return ok;
}

// The parts around the form: the NAD27 worked example shifted to NAD83; a
// well identifier pasted, its LSD on the map; the map zoomed to the LSD.
bool FieldDataShots(const Shots& shots) {
  // Each save comes before `&& ok`, so every picture is still taken after an earlier one fails.
  bool ok = true;
  {
    auto form = shots.open(Page::LatLong, Page::TwpRge);
    form->findChild<QCheckBox*>(QStringLiteral("datumShift"))->setChecked(true);
    Shots::type(*form, "EditALatD", "51");
    Shots::type(*form, "EditALonD", "114");
    form->BitBtnFindClick();
    ok = shots.save(*form, QStringLiteral("shift-nad27-to-nad83.png")) && ok;
    // The datum shift box is unchecked again before this form is destroyed.
    form->findChild<QCheckBox*>(QStringLiteral("datumShift"))->setChecked(false);
  }
  {
    auto form = shots.open(Page::Utm, Page::LatLong);
    auto* paste = form->findChild<QLineEdit*>(QStringLiteral("pasteLocation"));
    paste->setText(QStringLiteral("100/06-12-034-05W5/00"));
    // This runs the paste handler directly, as pressing Enter in the paste box would.
    form->PasteLocationEnter();
    ok = shots.save(*form, QStringLiteral("paste-well-to-latlong.png")) && ok;
    // A taller window (the last picture: the settings file keeps its size):
    // the sections around the LSD, their numbers and road allowances.
    form->resize(form->width(), form->height() + 220);
    QApplication::processEvents();
    quorvel::ui::CellMapView* map = form->cellMap();
    // The view's centre is the middle of the cell's box moved 600 units west. metresPerPixel makes
    // the map's height span 3600 metres, for example 10 metres per pixel on a 360-pixel map.
    quorvel::MapBox cell;
    cell.add(map->scene().cell);
    quorvel::ui::MapView closer;
    closer.centre = {(cell.west + cell.east) / 2 - 600, (cell.south + cell.north) / 2};
    closer.metresPerPixel = 3600.0 / map->height();
    map->setView(closer);
    ok = shots.save(*map, QStringLiteral("cell-map-lsd.png")) && ok;
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  // The application object is created before any widget. A missing output folder prints the usage
  // and exits with 2.
  quorvel::ui::QuorvelApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: quorvel_screenshots OUTDIR [--pages | --survey LAYER.gpkg]\n");
    return 2;
  }
  const QString outDir = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(outDir);
  // The settings live in a temporary folder, so every run starts from the design sizes, and the
  // folder is removed when `settings` is destroyed.
  QTemporaryDir settings;
  const Shots shots(outDir, settings.filePath(QStringLiteral("quorvel.INI")));
  bool ok = true;

  // Both sides show page i. The file name is the page caption with slashes removed and in lower
  // case, so a caption "A/B" gives page-ab.png.
  if (argc > 2 && QString::fromLatin1(argv[2]) == QStringLiteral("--pages")) {
    for (int i = 0; i < quorvel::kPageCount; ++i) {
      auto form = shots.open(static_cast<Page>(i), static_cast<Page>(i));
      const QString name = QString::fromLatin1(quorvel::PageCaption(static_cast<Page>(i)))
                               .remove(QLatin1Char('/'))
                               .toLower();
      ok = shots.save(*form, QStringLiteral("page-%1.png").arg(name)) && ok;
    }
    quorvel::ui::TAboutBox about(settings.filePath(QStringLiteral("quorvel.INI")));
    about.setVersion(QStringLiteral("Version 1.13"));
    about.show();
    QApplication::processEvents();
    // The About and Help windows are saved directly instead of through Shots::save, so no "wrote"
    // line is printed for them.
    ok = about.grab().save(QDir(outDir).filePath(QStringLiteral("about.png"))) && ok;
    quorvel::ui::THelpTool help(settings.filePath(QStringLiteral("quorvel.INI")));
    help.show();
    QApplication::processEvents();
    ok = help.grab().save(QDir(outDir).filePath(QStringLiteral("help.png"))) && ok;
    return ok ? 0 : 1;
  }

  // The check needs argc > 3 so the layer path is present. Without it, the run falls through to
  // the default pictures.
  if (argc > 3 && QString::fromLatin1(argv[2]) == QStringLiteral("--survey")) {
    // Both Twp/Rge directions answered from a surveyed layer, on NAD83.
    {
      QSettings file(settings.filePath(QStringLiteral("quorvel.INI")), QSettings::IniFormat);
      // The layer path is stored in absolute form, resolved against the current folder at the time
      // of the run.
      file.setValue(QStringLiteral("SURVEY/LAYER"),
                    QDir::current().absoluteFilePath(QString::fromLocal8Bit(argv[3])));
    }
    {
      auto form = shots.open(Page::TwpRge, Page::LatLong);
      // Index 1 of the source datum box is chosen before any field is typed.
      form->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(1);
      Shots::type(*form, "EditSec", "12");
      Shots::type(*form, "EditTwp", "34");
      Shots::type(*form, "EditRge", "5");
      Shots::type(*form, "EditMer", "5");
      Shots::type(*form, "EditLSD", "6");
      form->BitBtnFindClick();
      ok = shots.save(*form, QStringLiteral("surveyed-twprge-to-latlong.png")) && ok;
    }
    {
      auto form = shots.open(Page::LatLong, Page::TwpRge);
      form->findChild<QComboBox*>(QStringLiteral("ComboBox1"))->setCurrentIndex(1);
      Shots::type(*form, "EditALatD", "51.9035");
      Shots::type(*form, "EditALonD", "114.5826");
      form->BitBtnFindClick();
      ok = shots.save(*form, QStringLiteral("surveyed-latlong-to-twprge.png")) && ok;
    }
    return ok ? 0 : 1;
  }

  {
    auto form = shots.open(Page::TwpRge, Page::LatLong);
    Shots::type(*form, "EditSec", "16");
    Shots::type(*form, "EditTwp", "24");
    Shots::type(*form, "EditRge", "1");
    Shots::type(*form, "EditMer", "5");
    // Item 1 of the area group and item 8 of the point group are chosen before Find.
    Shots::choose(*form, "RadioGroupArea", 1);
    Shots::choose(*form, "RadioGroupPt", 8);
    form->BitBtnFindClick();
    ok = shots.save(*form, QStringLiteral("twprge-to-latlong.png")) && ok;
  }
  {
    auto form = shots.open(Page::BcNts, Page::Utm);
    Shots::type(*form, "EditQtr", "b");
    Shots::type(*form, "EditUnit", "37");
    Shots::type(*form, "EditBC", "a");
    Shots::type(*form, "EditPQ", "92");
    Shots::type(*form, "EditLQ", "b");
    Shots::type(*form, "EditSix", "5");
    Shots::choose(*form, "RadioGroupBCPt", 8);
    form->BitBtnFindClick();
    ok = shots.save(*form, QStringLiteral("bcnts-to-utm.png")) && ok;
  }
  {
    auto form = shots.open(Page::LatLong, Page::Military);
    Shots::type(*form, "EditALatD", "49.5");
    Shots::type(*form, "EditALonD", "114.5");
    form->BitBtnFindClick();
    ok = shots.save(*form, QStringLiteral("latlong-to-military.png")) && ok;
  }
  // The file dialog and map pictures come last, and the exit status is 0 only if every picture was
  // saved.
  ok = ConvertFileShot(shots, outDir) && ok;
  ok = FieldDataShots(shots) && ok;
  return ok ? 0 : 1;
}
