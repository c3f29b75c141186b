// The About box.
#pragma once

#include <QDialog>

#include "app/ui/window_settings.h"

class QLabel;

namespace quorvel::ui {

// The About dialog; it remembers its own size in the settings file it is given.
class TAboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit TAboutBox(const QString& settingsPath, QWidget* parent = nullptr);
  void setVersion(const QString& text);
  QString version() const;

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  // Restores and records this dialog's size.
  WindowSizeKeeper sizes_;
  QLabel* version_;
};

}  // namespace quorvel::ui
