#include "app/ui/error_report.h"

#include <QMessageBox>

#include "app/ui/app_icon.h"

#include "geodesy/conventions.h"

namespace quorvel::ui {

namespace {

std::function<void(const QString&)>& Hook() {
  static std::function<void(const QString&)> hook;
  return hook;
}

}  // namespace

void ShowErrorBox(QWidget* parent, const QString& text) {
  if (Hook()) {
    Hook()(text);
    return;
  }
  QMessageBox box(QMessageBox::Critical, QStringLiteral("Quorvel"), text, QMessageBox::Ok, parent);
  box.exec();
}

void SetErrorBoxHook(std::function<void(const QString&)> hook) { Hook() = std::move(hook); }

QuorvelApplication::QuorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The title of the application, shown in the task bar. A display name is
  // not set: the window system would add it to every window's caption.
  setApplicationName(QStringLiteral("Quorvel"));
  setWindowIcon(QuorvelIcon());
}

bool QuorvelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const ostrel::ParseError& e) {
    ShowErrorBox(activeWindow(), QString::fromUtf8(e.what()));
    return true;
  }
}

}  // namespace quorvel::ui
