// Window sizes kept between runs in an INI file beside the executable, or in
// the user's configuration folder for an installed copy: one section per
// window, keys HEIGHT and WIDTH.
#pragma once

#include <QSize>
#include <QString>

class QWidget;

namespace quorvel::ui {

// Where the program's own files are found: the settings file is the
// executable's path with ".INI" for its extension, the Help text is
// "readtool.txt" in the executable's folder. An installed copy, whose folder
// the user cannot write, keeps the settings file in the user's configuration
// folder and finds the Help text in its data folder (app/file_places.h).
struct ProgramFiles {
  static QString SettingsPath();
  static QString HelpPath();
};

class WindowSettings {
 public:
  static QString DefaultPath() { return ProgramFiles::SettingsPath(); }

  explicit WindowSettings(QString path = DefaultPath());
  const QString& path() const { return path_; }

  // One lookup; the empty text when the key is missing.
  QString read(const QString& section, const QString& key) const;
  // One update; false when the file cannot be written.
  bool write(const QString& section, const QString& key, const QString& value) const;

 private:
  QString path_;
};

// One window's size in its section of the settings file.
//
// restore() applies the stored HEIGHT and WIDTH that are whole numbers, but
// never shows the window larger than the available screen or smaller than
// its minimum layout; the stored values stay in the file as they are.
// resized() stores the window's size whenever it differs from the size last
// restored or stored, so the file keeps the last size the window really had.
// A file that cannot be written is reported once per file and section for
// the run ("Unable to write to <path>"); the window goes on silently.
class WindowSizeKeeper {
 public:
  WindowSizeKeeper(QString path, QString section);
  const QString& path() const { return settings_.path(); }

  void restore(QWidget* window);
  void resized(QWidget* window);

 private:
  WindowSettings settings_;
  QString section_;
  bool restored_ = false;
  QSize wish_;   // the stored size within the screen (either may be negative)
  QSize known_;  // the size last restored or stored
};

}  // namespace quorvel::ui
