// The file conversion dialog driven as the user drives it: opened by the
// button, the menu and a dropped file; a small CSV converted to CSV and to a
// GeoPackage (read back), its summary and the output's folder; a choice
// that makes no run; a run cancelled part way through an input without end,
// leaving no file; and every control of the dialog shown whole.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSignalSpy>
#include <QUrl>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "app/ui/convert_file_dialog.h"
#include "ui/form_fixture.h"

namespace quorvel::ui {
namespace {

const char* const kWells =
    "well,operator\n"
    "100/06-12-034-05W5/00,North Ridge\n"
    "100/17-12-034-05W5/00,Typo Energy\n"
    "NE-11-33-29-W1,Prairie Farm\n";

// Records the folders the dialog asks the desktop to open.
class FolderOpener : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public Q_SLOTS:
  void open(const QUrl& url) { opened << url; }
};

class ConvertFileTest : public FormTest {
 protected:
  QString write(const char* name, const QByteArray& text) const {
    const QString path = dir_.filePath(QString::fromLatin1(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // The dialog, opened by the window's button.
  TConvertFileDialog* open() {
    QTest::mouseClick(button("convertFileButton"), Qt::LeftButton);
    auto* dialog = form_->findChild<TConvertFileDialog*>(QStringLiteral("convertFileDialog"));
    EXPECT_NE(dialog, nullptr);
    return dialog;
  }
  template <class T>
  static T* part(TConvertFileDialog* dialog, const char* name) {
    auto* w = dialog->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  static void choose(TConvertFileDialog* dialog, const char* box, const QVariant& value) {
    QComboBox* c = part<QComboBox>(dialog, box);
    const int index = c->findData(value);
    ASSERT_GE(index, 0) << box;
    c->setCurrentIndex(index);
  }
  // Start, and wait for the run's end (the window's events go on meanwhile).
  static void run(TConvertFileDialog* dialog) {
    QSignalSpy ended(dialog, &TConvertFileDialog::runEnded);
    QTest::mouseClick(part<QPushButton>(dialog, "convertFileStart"), Qt::LeftButton);
    ASSERT_TRUE(dialog->running());
    ASSERT_TRUE(ended.wait(120000));
  }
  static QString summary(TConvertFileDialog* dialog) {
    return part<QPlainTextEdit>(dialog, "convertFileSummary")->toPlainText();
  }
  // Drags a file onto a widget and drops it there.
  static void drop(QWidget* target, const QString& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
    EXPECT_TRUE(dropped.isAccepted());
  }
};

TEST_F(ConvertFileTest, TheButtonTheMenuAndADroppedFileOpenTheDialog) {
  TConvertFileDialog* dialog = open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  dialog->close();
  auto* action = form_->findChild<QAction*>(QStringLiteral("convertFileAction"));
  ASSERT_NE(action, nullptr);
  action->trigger();
  EXPECT_TRUE(dialog->isVisible());
  dialog->close();
  // A file dropped on the window: the dialog opens with it, its columns
  // read from the header and the one the wells are in chosen.
  const QString wells = write("wells.csv", kWells);
  drop(form_.get(), wells);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(form_->findChildren<TConvertFileDialog*>().size(), 1);
  EXPECT_EQ(part<QLineEdit>(dialog, "convertFileInput")->text(), wells);
  QComboBox* column = part<QComboBox>(dialog, "convertFileColumn");
  EXPECT_EQ(column->count(), 2);
  EXPECT_EQ(column->currentText(), "well");
  EXPECT_EQ(part<QComboBox>(dialog, "convertFileColumn2")->currentText(), "(none)");
  EXPECT_TRUE(part<QCheckBox>(dialog, "convertFileHeader")->isChecked());
  EXPECT_EQ(part<QComboBox>(dialog, "convertFileFrom")->currentData().toString(), "auto");
  // Lat/Long is the first destination offered while the window shows
  // Twp/Rge, as it opens.
  EXPECT_EQ(part<QComboBox>(dialog, "convertFileTo")->currentData().toString(), "latlon");
  EXPECT_EQ(part<QLineEdit>(dialog, "convertFileOutput")->text(), dir_.filePath("wells-latlon.csv"));
  // Dropped on the dialog itself, another file takes its place.
  const QString other = write("other.tsv", "lat\tlon\n51\t-114\n");
  drop(dialog, other);
  EXPECT_EQ(part<QLineEdit>(dialog, "convertFileInput")->text(), other);
  EXPECT_EQ(part<QLineEdit>(dialog, "convertFileOutput")->text(), dir_.filePath("other-latlon.tsv"));
}

TEST_F(ConvertFileTest, ASmallTableToCsvAndToAGeoPackage) {
  TConvertFileDialog* dialog = open();
  dialog->setInput(write("wells.csv", kWells));
  choose(dialog, "convertFileFrom", "dls");
  run(dialog);
  const QString csv = dir_.filePath("wells-latlon.csv");
  EXPECT_EQ(dialog->report().output, csv.toStdString());
  EXPECT_EQ(read(csv),
            "well,operator,latitude,longitude,note,error\n"
            "100/06-12-034-05W5/00,North Ridge,51.902534,-114.583525,,\n"
            "100/17-12-034-05W5/00,Typo Energy,,,,not a township location: "
            "'100/17-12-034-05W5/00' (LSD 17 is not 1 to 16)\n"
            "NE-11-33-29-W1,Prairie Farm,51.820639,-101.454993,,\n");
  const QStringList lines = summary(dialog).split('\n');
  ASSERT_EQ(lines.size(), 4) << summary(dialog).toStdString();
  EXPECT_TRUE(lines[0].startsWith("2 rows converted, 1 failed in ")) << lines[0].toStdString();
  EXPECT_EQ(lines[2], "row 2: not a township location: '100/17-12-034-05W5/00' (LSD 17 is not 1 to 16)");
  EXPECT_EQ(lines[3], "Written to " + csv);
  EXPECT_TRUE(part<QProgressBar>(dialog, "convertFileProgress")->format().startsWith("3 rows"));
  // The output's folder, opened by the desktop.
  FolderOpener opener;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
  QPushButton* folder = part<QPushButton>(dialog, "convertFileOpenFolder");
  EXPECT_TRUE(folder->isEnabled());
  QTest::mouseClick(folder, Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  ASSERT_EQ(opener.opened.size(), 1);
  EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(dir_.path()));

  // The same as the cells' points in a GeoPackage: the output renamed.
  choose(dialog, "convertFileFormat", static_cast<int>(OutputFormat::GeoPackage));
  const QString gpkg = dir_.filePath("wells-latlon.gpkg");
  EXPECT_EQ(part<QLineEdit>(dialog, "convertFileOutput")->text(), gpkg);
  run(dialog);
  EXPECT_EQ(dialog->report().end, FileConversionReport::End::kDone) << summary(dialog).toStdString();
  GDALAllRegister();
  GDALDatasetUniquePtr ds(GDALDataset::Open(gpkg.toLocal8Bit().constData(), GDAL_OF_VECTOR));
  ASSERT_TRUE(ds);
  OGRLayer* layer = ds->GetLayer(0);
  ASSERT_EQ(layer->GetFeatureCount(), 3);
  std::vector<std::string> wells, errors;
  std::vector<bool> points;
  for (auto& f : *layer) {
    wells.push_back(f->GetFieldAsString("well"));
    errors.push_back(f->GetFieldAsString("error"));
    const OGRGeometry* g = f->GetGeometryRef();
    points.push_back(g != nullptr);
    if (g && wells.size() == 1) {
      EXPECT_NEAR(g->toPoint()->getY(), 51.902534, 1e-6);
      EXPECT_NEAR(g->toPoint()->getX(), -114.583525, 1e-6);
    }
  }
  EXPECT_EQ(wells, (std::vector<std::string>{"100/06-12-034-05W5/00", "100/17-12-034-05W5/00",
                                             "NE-11-33-29-W1"}));
  EXPECT_EQ(points, (std::vector<bool>{true, false, true}));
  EXPECT_NE(errors[1].find("LSD 17"), std::string::npos);
}

TEST_F(ConvertFileTest, TheWindowsDestinationPageIsOfferedFirst) {
  showPages(Page::LatLong, Page::Utm);
  TConvertFileDialog* dialog = open();
  EXPECT_EQ(part<QComboBox>(dialog, "convertFileTo")->currentData().toString(), "utm");
}

TEST_F(ConvertFileTest, AChoiceThatMakesNoRunIsRefusedInTheSummary) {
  TConvertFileDialog* dialog = open();
  dialog->setInput(write("wells.csv", kWells));
  QLineEdit* output = part<QLineEdit>(dialog, "convertFileOutput");
  output->setText(dir_.filePath("wells.xlsx"));
  QTest::mouseClick(part<QPushButton>(dialog, "convertFileStart"), Qt::LeftButton);
  EXPECT_FALSE(dialog->running());
  EXPECT_EQ(summary(dialog),
            "Name the output table .csv, .tsv or .txt, or choose a GIS format for 'wells.xlsx'.");
  // A file that is no table is named as the input is taken.
  dialog->setInput(dir_.filePath("missing.csv"));
  EXPECT_EQ(summary(dialog), "cannot open '" + dir_.filePath("missing.csv") + "'");
  EXPECT_FALSE(QFile::exists(dir_.filePath("wells.xlsx")));
}

// An input without end: rows written into a named pipe until the reader
// goes away.
class EndlessRows {
 public:
  explicit EndlessRows(const QString& path) : path_(QFile::encodeName(path).toStdString()) {
    std::signal(SIGPIPE, SIG_IGN);
    EXPECT_EQ(mkfifo(path_.c_str(), 0600), 0) << std::strerror(errno);
    writer_ = std::thread([this] { Write(); });
  }
  ~EndlessRows() {
    // A writer still waiting for its reader is let go.
    if (!opened_) ::close(::open(path_.c_str(), O_RDONLY | O_NONBLOCK));
    writer_.join();
  }
  std::uint64_t rows() const { return rows_; }

 private:
  void Write() {
    const int fd = ::open(path_.c_str(), O_WRONLY);
    opened_ = true;
    if (fd < 0) return;
    std::string block = "well\n";
    for (int i = 0; i < 1000; ++i) block += "100/06-12-034-05W5/00\n";
    while (::write(fd, block.data(), block.size()) > 0) {
      rows_ += 1000;
      block = block.substr(5);
    }
    ::close(fd);
  }

  std::string path_;
  std::atomic<bool> opened_{false};
  std::atomic<std::uint64_t> rows_{0};
  std::thread writer_;
};

TEST_F(ConvertFileTest, CancelPartWayLeavesNoFile) {
  const QString pipe = dir_.filePath("wells.csv");
  EndlessRows rows(pipe);
  TConvertFileDialog* dialog = open();
  dialog->setInput(pipe);
  EXPECT_TRUE(summary(dialog).startsWith("A pipe is read once")) << summary(dialog).toStdString();
  const QString output = dir_.filePath("wells-latlon.gpkg");
  choose(dialog, "convertFileFormat", static_cast<int>(OutputFormat::GeoPackage));
  EXPECT_EQ(part<QLineEdit>(dialog, "convertFileOutput")->text(), output);
  QSignalSpy ended(dialog, &TConvertFileDialog::runEnded);
  QTest::mouseClick(part<QPushButton>(dialog, "convertFileStart"), Qt::LeftButton);
  // The window answers while the rows go by: a conversion of its own.
  QProgressBar* progress = part<QProgressBar>(dialog, "convertFileProgress");
  ASSERT_TRUE(QTest::qWaitFor([&] { return progress->format().contains("rows/s"); }, 120000));
  form_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  showLatLongPages();
  typeAndLeave("EditALatD", "51.5", "EditALonD");
  typeAndLeave("EditALonD", "114.5", "EditALatD");
  find();
  EXPECT_EQ(form_->statusText(), "Conversion OK");
  EXPECT_TRUE(dialog->running());
  QTest::mouseClick(part<QPushButton>(dialog, "convertFileCancel"), Qt::LeftButton);
  ASSERT_TRUE(ended.wait(120000));
  EXPECT_EQ(dialog->report().end, FileConversionReport::End::kCancelled);
  EXPECT_GT(rows.rows(), 0u);
  EXPECT_EQ(summary(dialog), "Cancelled: nothing was written.");
  QStringList files = QDir(dir_.path()).entryList(QDir::Files | QDir::System);
  files.removeAll(QStringLiteral("quorvel.INI"));
  EXPECT_EQ(files, QStringList{"wells.csv"});
  EXPECT_FALSE(part<QPushButton>(dialog, "convertFileOpenFolder")->isEnabled());
  EXPECT_TRUE(part<QPushButton>(dialog, "convertFileStart")->isEnabled());
}

// Every control of the dialog lies inside its parent and shows its whole
// text, in whatever font the test runs under.
TEST_F(ConvertFileTest, EveryControlShowsWhole) {
  TConvertFileDialog* dialog = open();
  dialog->setInput(write("wells.csv", kWells));
  QApplication::processEvents();
  for (QWidget* w : dialog->findChildren<QWidget*>()) {
    if (!w->isVisible() || qobject_cast<QComboBox*>(w->parentWidget())) continue;
    const std::string where = w->objectName().toStdString() + " " + w->metaObject()->className();
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << where;
    if (qobject_cast<QLabel*>(w) && static_cast<QLabel*>(w)->wordWrap()) continue;
    if (qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
        qobject_cast<QComboBox*>(w)) {
      EXPECT_GE(w->width(), w->sizeHint().width()) << where;
    }
    EXPECT_GE(w->height(), w->minimumSizeHint().height()) << where;
  }
}

}  // namespace
}  // namespace quorvel::ui

#include "convert_file_test.moc"
