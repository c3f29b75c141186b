// The one place where errors reach the user: a modal box with the error
// symbol and one OK button. Tests replace the box with a recorder.
#pragma once

#include <QApplication>
#include <QString>
#include <functional>

#include "geodesy/conventions.h"

class QWidget;

namespace quorvel::ui {

// Shows text in a modal error box over parent.
void ShowErrorBox(QWidget* parent, const QString& text);

// Runs a handler; a text that is not a number, met on the way, stops it and
// is reported at once with its message, and the window goes on.
template <class F>
void ReportParseErrors(QWidget* window, F&& run);

// Replaces the box (for tests); an empty function restores it.
void SetErrorBoxHook(std::function<void(const QString&)> hook);

// The application: a parse error that escapes a handler ends here and is
// reported with its message; the window keeps running.
class QuorvelApplication : public QApplication {
 public:
  QuorvelApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

template <class F>
void ReportParseErrors(QWidget* window, F&& run) {
  try {
    run();
  } catch (const ostrel::ParseError& e) {
    ShowErrorBox(window, QString::fromUtf8(e.what()));
  }
}

}  // namespace quorvel::ui
