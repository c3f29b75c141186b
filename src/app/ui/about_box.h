// The About box.
#pragma once

#include <QDialog>

class QLabel;

namespace quorvel::ui {

class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(const QString& settingsPath, QWidget* parent = nullptr);
  void setVersion(const QString& text);
  QString version() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  QString settingsPath_;
  QLabel* version_;
};

}  // namespace quorvel::ui
