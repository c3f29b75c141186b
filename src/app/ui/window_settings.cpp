/*
 * Locates the settings and Help files and reads and writes single INI keys. Each read or write
 * opens the file anew through QSettings. WindowSizeKeeper uses these to apply a stored size once,
 * then writes the size back on later resizes that the user made.
 */
#include "app/ui/window_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QWidget>

#include "app/file_places.h"
#include "app/ui/error_report.h"
#include "geodesy/conventions.h"

namespace quorvel::ui {

QString ProgramFiles::SettingsPath() {
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  // SettingsFilePath decides between the executable's folder and the configuration folder from
  // whether that folder is writable, XDG_CONFIG_HOME and the home folder.
  return QString::fromStdString(quorvel::SettingsFilePath(
      exe.absoluteFilePath().toStdString(), QFileInfo(exe.absolutePath()).isWritable(),
      qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(), QDir::homePath().toStdString()));
}

QString ProgramFiles::HelpPath() {
  const QString exe = QCoreApplication::applicationFilePath();
  const QString folder = QCoreApplication::applicationDirPath();
  // Reports whether the Help text exists beside the executable and in the installed share folder,
  // and leaves the choice to HelpFilePath.
  return QString::fromStdString(quorvel::HelpFilePath(
      exe.toStdString(), QFileInfo::exists(folder + QStringLiteral("/readtool.txt")),
      QFileInfo::exists(folder + QStringLiteral("/../share/quorvel/readtool.txt")),
      QFileInfo(folder).isWritable()));
}

WindowSettings::WindowSettings(QString path) : path_(std::move(path)) {}

QString WindowSettings::read(const QString& section, const QString& key) const {
  QSettings file(path_, QSettings::IniFormat);
  return file.value(section + QLatin1Char('/') + key, QString()).toString();
}

bool WindowSettings::write(const QString& section, const QString& key, const QString& value) const {
  QSettings file(path_, QSettings::IniFormat);
  file.setValue(section + QLatin1Char('/') + key, value);
  // sync() flushes at once, so status() reflects a failed write.
  file.sync();
  return file.status() == QSettings::NoError;
}

WindowSizeKeeper::WindowSizeKeeper(QString path, QString section)
    : settings_(std::move(path)), section_(std::move(section)) {}

void WindowSizeKeeper::restore(QWidget* window) {
  // A value that is not a whole number is left aside: the window keeps its
  // design size in that direction.
  QSize wish = window->size();
  int value = 0;
  const QString h = settings_.read(section_, QStringLiteral("HEIGHT"));
  if (!h.isEmpty() && ostrel::TryReadWhole(h.toStdString(), value)) wish.setHeight(value);
  const QString w = settings_.read(section_, QStringLiteral("WIDTH"));
  if (!w.isEmpty() && ostrel::TryReadWhole(w.toStdString(), value)) wish.setWidth(value);

  // The layout settles the window's least size before it is compared.
  window->ensurePolished();
  if (QLayout* layout = window->layout()) layout->activate();
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  // Clamps each dimension to the available screen area.
  if (screen) wish = wish.boundedTo(screen->availableGeometry().size());
  wish_ = wish;
  restored_ = true;
  // For example, a stored 300x200 with a layout minimum of 400x250 opens at 400x250.
  window->resize(wish.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize()));
  known_ = window->size();
}

void WindowSizeKeeper::resized(QWidget* window) {
  // The resize made by restore() lands here with known_ already equal, so it is not written back.
  if (window->size() == known_) return;
  known_ = window->size();
  // The layout's least size, settled once the window is shown, is not a size
  // the user gave.
  if (restored_ &&
      known_ == wish_.expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize()))
    return;
  const bool ok =
      settings_.write(section_, QStringLiteral("HEIGHT"), QString::number(window->height())) &&
      settings_.write(section_, QStringLiteral("WIDTH"), QString::number(window->width()));
  if (ok) return;
  // Shared by every keeper for the whole run, keyed by file path and section, so each pair shows
  // the error box at most once.
  static QSet<QString> reported;
  const QString key = settings_.path() + QLatin1Char('\n') + section_;
  if (reported.contains(key)) return;
  reported.insert(key);
  ShowErrorBox(window, QStringLiteral("Unable to write to %1").arg(settings_.path()));
}

}  // namespace quorvel::ui
