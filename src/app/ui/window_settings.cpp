#include "app/ui/window_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QWidget>

#include "app/file_places.h"
#include "app/ui/error_report.h"
#include "geodesy/conventions.h"

namespace quorvel::ui {

QString WindowSettings::DefaultPath() {
  const QFileInfo exe(QCoreApplication::applicationFilePath());
  return QString::fromStdString(quorvel::SettingsFilePath(
      exe.absoluteFilePath().toStdString(), QFileInfo(exe.absolutePath()).isWritable(),
      qEnvironmentVariable("XDG_CONFIG_HOME").toStdString(), QDir::homePath().toStdString()));
}

WindowSettings::WindowSettings(QString path) : path_(std::move(path)) {}

QString WindowSettings::read(const QString& section, const QString& key) const {
  QSettings file(path_, QSettings::IniFormat);
  return file.value(section + QLatin1Char('/') + key, QString()).toString();
}

bool WindowSettings::write(const QString& section, const QString& key, const QString& value) const {
  QSettings file(path_, QSettings::IniFormat);
  file.setValue(section + QLatin1Char('/') + key, value);
  file.sync();
  return file.status() == QSettings::NoError;
}

void WindowSettings::restoreSize(QWidget* window, const QString& section) const {
  // A value that is not a whole number is left aside: the window keeps its
  // design size in that direction.
  int value = 0;
  const QString h = read(section, QStringLiteral("HEIGHT"));
  if (!h.isEmpty() && ostrel::TryReadWhole(h.toStdString(), value))
    window->resize(window->width(), value);
  const QString w = read(section, QStringLiteral("WIDTH"));
  if (!w.isEmpty() && ostrel::TryReadWhole(w.toStdString(), value))
    window->resize(value, window->height());
}

void WindowSettings::storeSize(QWidget* window, const QString& section) const {
  const bool ok = write(section, QStringLiteral("HEIGHT"), QString::number(window->height())) &&
                  write(section, QStringLiteral("WIDTH"), QString::number(window->width()));
  if (!ok) ShowErrorBox(window, QStringLiteral("Unable to write to %1").arg(path_));
}

}  // namespace quorvel::ui
