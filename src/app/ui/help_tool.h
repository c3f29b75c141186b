// The Help window: the text of readtool.txt from the executable's folder.
#pragma once

#include <QDialog>

#include "app/ui/window_settings.h"

class QPlainTextEdit;

namespace quorvel::ui {

class THelpTool : public QDialog {
  Q_OBJECT
 public:
  // Restores the window's size, then loads the Help text; a file that cannot
  // be opened is reported with its path and the window opens empty.
  explicit THelpTool(const QString& settingsPath, QWidget* parent = nullptr,
                     const QString& helpPath = ProgramFiles::HelpPath());
  static QString HelpFilePath() { return ProgramFiles::HelpPath(); }
  QPlainTextEdit* memo() const { return helpMemo_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  WindowSizeKeeper sizes_;
  QPlainTextEdit* helpMemo_;
};

}  // namespace quorvel::ui
