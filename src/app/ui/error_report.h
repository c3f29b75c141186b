// The one place where errors reach the user: a modal box with the error
// symbol and one OK button. Tests replace the box with a recorder.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

class QWidget;

namespace quorvel::ui {

// Shows text in a modal error box over parent.
void ShowErrorBox(QWidget* parent, const QString& text);

// Replaces the box (for tests); an empty function restores it.
void SetErrorBoxHook(std::function<void(const QString&)> hook);

// The application: a parse error that escapes a handler ends here and is
// reported with its message; the window keeps running.
class QuorvelApplication : public QApplication {
 public:
  QuorvelApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace quorvel::ui
