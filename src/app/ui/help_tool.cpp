#include "app/ui/help_tool.h"

#include <QFile>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "app/ui/error_report.h"

namespace quorvel::ui {

THelpTool::THelpTool(const QString& settingsPath, QWidget* parent, const QString& helpPath)
    : QDialog(parent),
      sizes_(settingsPath, QStringLiteral("HELP_TOOL")),
      helpMemo_(new QPlainTextEdit(this)) {
  setObjectName(QStringLiteral("HelpTool"));
  setWindowTitle(QStringLiteral("Ostrel:  Help"));
  helpMemo_->setObjectName(QStringLiteral("HelpMemo"));
  helpMemo_->setReadOnly(true);
  helpMemo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The text is laid out in columns: a fixed-pitch font small enough for its
  // widest line at the design size; a narrower window wraps the lines.
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(8);
  helpMemo_->setFont(fixed);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(helpMemo_);
  resize(544, 375);

  sizes_.restore(this);
  QFile file(helpPath);
  if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    helpMemo_->setPlainText(QString::fromLocal8Bit(file.readAll()));
  } else {
    ShowErrorBox(this, QStringLiteral("Cannot open file \"%1\"").arg(helpPath));
  }
}

void THelpTool::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  sizes_.resized(this);
}

}  // namespace quorvel::ui
