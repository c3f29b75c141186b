/*
 * Resolves the layer named in the settings file against that file's folder and loads it on a
 * worker thread through std::async. cells() collects the result on its first call and keeps it, so
 * a load failure is reported once and later calls give null.
 */
#include "app/ui/survey_source.h"

#include <exception>
#include <string>

#include <QDir>
#include <QFileInfo>

#include "app/ui/window_settings.h"
#include "app/surveyed_pages.h"

namespace quorvel::ui {

SurveySource::SurveySource(const QString& settingsPath) {
  const QString named =
      WindowSettings(settingsPath).read(QStringLiteral("SURVEY"), QStringLiteral("LAYER")).trimmed();
  if (named.isEmpty()) return;
  // absoluteFilePath leaves an absolute name as it is and joins a relative one to the settings
  // file's folder.
  use(QDir(QFileInfo(settingsPath).absolutePath()).absoluteFilePath(named));
}

void SurveySource::use(const QString& file) {
  // Waiting before replacing the future stops an old load from finishing into the new layer's
  // slot.
  if (loading_.valid()) loading_.wait();
  loading_ = {};
  cells_.reset();
  path_ = file;
  if (path_.isEmpty()) return;
  const std::string native = QDir::toNativeSeparators(path_).toStdString();
  loading_ = std::async(std::launch::async, [native]() -> std::shared_ptr<const ostrel::SurveyedCells> {
    return LoadSurveyedLayer(native);
  });
}

const ostrel::SurveyedCells* SurveySource::cells(QString* error) {
  if (!loading_.valid()) return cells_.get();  // settled, or none named
  try {
    // get() consumes the future, which leaves loading_ invalid, so any later call returns cells_
    // at once.
    cells_ = loading_.get();
  } catch (const std::exception& e) {
    if (error) *error = QStringLiteral("Surveyed layer %1 not used: %2").arg(path_, QString::fromStdString(e.what()));
  }
  return cells_.get();
}

}  // namespace quorvel::ui
