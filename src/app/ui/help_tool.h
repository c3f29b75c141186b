// The Help window: the text of readtool.txt from the executable's folder.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace quorvel::ui {

class THelpTool : public QDialog {
  Q_OBJECT
 public:
  explicit THelpTool(const QString& settingsPath, QWidget* parent = nullptr);
  // The Help file: readtool.txt in the folder of the running executable.
  static QString HelpFilePath();
  QPlainTextEdit* memo() const { return helpMemo_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QString settingsPath_;
  QPlainTextEdit* helpMemo_;
};

}  // namespace quorvel::ui
