#include "app/ui/help_tool.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/file_places.h"
#include "app/ui/error_report.h"
#include "app/ui/window_settings.h"

namespace quorvel::ui {

namespace {
const QString kSection = QStringLiteral("HELP_TOOL");
}

QString THelpTool::HelpFilePath() {
  const QString exe = QCoreApplication::applicationFilePath();
  const QString folder = QCoreApplication::applicationDirPath();
  return QString::fromStdString(quorvel::HelpFilePath(
      exe.toStdString(), QFileInfo::exists(folder + QStringLiteral("/readtool.txt")),
      QFileInfo::exists(folder + QStringLiteral("/../share/quorvel/readtool.txt")),
      QFileInfo(folder).isWritable()));
}

THelpTool::THelpTool(const QString& settingsPath, QWidget* parent)
    : QDialog(parent), settingsPath_(settingsPath), helpMemo_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("HelpTool"));
  setWindowTitle(QStringLiteral("Ostrel:  Help"));
  helpMemo_->setObjectName(QStringLiteral("HelpMemo"));
  helpMemo_->setReadOnly(true);
  helpMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(helpMemo_);
  resize(544, 375);

  WindowSettings(settingsPath_).restoreSize(this, kSection);
  QFile file(HelpFilePath());
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    helpMemo_->setPlainText(QString::fromLocal8Bit(file.readAll()));
  } else {
    ShowErrorBox(this, QStringLiteral("Cannot open file \"%1\"").arg(HelpFilePath()));
  }
}

void THelpTool::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  WindowSettings(settingsPath_).storeSize(this, kSection);
}

}  // namespace quorvel::ui
