// The window's file conversion timed as the user meets it: the window
// opened offscreen, the dialog given a file, Start clicked, and the time
// from the click to the summary. For bench/window_vs_convert.sh.
//
//   window_conversion_timer INPUT OUTPUT FROM TO
//
// Prints the dialog's summary and the seconds from Start to its end on
// standard error; exits 1 when the run did not write its output.
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>

#include "app/ui/convert_file_dialog.h"
#include "app/ui/error_report.h"
#include "app/ui/quorvel_form.h"

namespace {

bool Choose(QWidget* dialog, const char* box, const char* value) {
  auto* c = dialog->findChild<QComboBox*>(QString::fromLatin1(box));
  const int index = c ? c->findData(QString::fromLatin1(value)) : -1;
  if (index < 0) return false;
  c->setCurrentIndex(index);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  quorvel::ui::QuorvelApplication app(argc, argv);
  if (argc != 5) {
    std::fprintf(stderr, "usage: window_conversion_timer INPUT OUTPUT FROM TO\n");
    return 2;
  }
  QTemporaryDir settings;
  quorvel::ui::TQuorvelForm form(settings.filePath(QStringLiteral("quorvel.INI")));
  form.show();
  form.OpenConvertFile(QString::fromLocal8Bit(argv[1]));
  auto* dialog =
      form.findChild<quorvel::ui::TConvertFileDialog*>(QStringLiteral("convertFileDialog"));
  if (!Choose(dialog, "convertFileFrom", argv[3]) || !Choose(dialog, "convertFileTo", argv[4])) {
    std::fprintf(stderr, "no system %s or %s\n", argv[3], argv[4]);
    return 2;
  }
  dialog->findChild<QLineEdit*>(QStringLiteral("convertFileOutput"))
      ->setText(QString::fromLocal8Bit(argv[2]));
  QApplication::processEvents();
  QEventLoop ended;
  QObject::connect(dialog, &quorvel::ui::TConvertFileDialog::runEnded, &ended, &QEventLoop::quit);
  QElapsedTimer clock;
  clock.start();
  dialog->findChild<QPushButton*>(QStringLiteral("convertFileStart"))->click();
  if (dialog->running()) ended.exec();
  const double seconds = static_cast<double>(clock.nsecsElapsed()) / 1e9;
  for (const std::string& line : quorvel::ReportLines(dialog->report()))
    std::fprintf(stderr, "%s\n", line.c_str());
  std::fprintf(stderr, "from Start to the summary: %.3f s\n", seconds);
  return dialog->report().end == quorvel::FileConversionReport::End::kDone ? 0 : 1;
}
