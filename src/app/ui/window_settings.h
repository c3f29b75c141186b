// Window sizes kept between runs in an INI file beside the executable, or in
// the user's configuration folder for an installed copy: one section per
// window, keys HEIGHT and WIDTH.
#pragma once

#include <QString>

class QWidget;

namespace quorvel::ui {

class WindowSettings {
 public:
  // The executable's path with its extension replaced by ".INI" where that
  // folder is writable, else the same name in the configuration folder.
  static QString DefaultPath();

  explicit WindowSettings(QString path = DefaultPath());
  const QString& path() const { return path_; }

  // One lookup; the empty text when the key is missing.
  QString read(const QString& section, const QString& key) const;
  // One update; false when the file cannot be written.
  bool write(const QString& section, const QString& key, const QString& value) const;

  // Applies the stored HEIGHT and WIDTH of the section that are whole numbers.
  void restoreSize(QWidget* window, const QString& section) const;
  // Stores the window's size; reports "Unable to write to <path>" on failure.
  void storeSize(QWidget* window, const QString& section) const;

 private:
  QString path_;
};

}  // namespace quorvel::ui
