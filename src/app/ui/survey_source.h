// The surveyed layer the window answers its Twp/Rge pages from: the file
// named by the LAYER key of the settings file's [SURVEY] section (a path
// relative to the settings file's folder, or absolute), made by `ostrel
// survey import`. It is loaded in the background as the window opens; the
// first conversion that needs it waits for it.
#pragma once

#include <future>
#include <memory>

#include <QString>

#include "notation/surveyed_cells.h"

namespace quorvel::ui {

class SurveySource {
 public:
  // Starts loading the layer the settings file names, if it names one.
  explicit SurveySource(const QString& settingsPath);
  SurveySource(const SurveySource&) = delete;
  SurveySource& operator=(const SurveySource&) = delete;

  // Loads another layer from now on (an empty path: none); a load still
  // running is waited for first.
  void use(const QString& file);

  // Whether the settings file names a layer, and its path.
  bool named() const { return !path_.isEmpty(); }
  const QString& path() const { return path_; }

  // The loaded layer, or null: none named, or it could not be loaded (the
  // first call after a failure gives the reason in error).
  const ostrel::SurveyedCells* cells(QString* error = nullptr);

 private:
  QString path_;
  // Until the first call of cells(); a load still running when the window
  // closes is waited for (as std::async's future does), and reads nothing of
  // the window's.
  std::future<std::shared_ptr<const ostrel::SurveyedCells>> loading_;
  std::shared_ptr<const ostrel::SurveyedCells> cells_;
};

}  // namespace quorvel::ui
