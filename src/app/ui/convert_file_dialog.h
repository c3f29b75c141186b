// The file conversion dialog: a whole table of locations converted as
// `ostrel convert --input` converts it (src/app/file_conversion.h), on a
// worker thread while the window stays in use, with a progress bar, Cancel,
// and a summary at the end. Opened by the Convert file button, the File
// menu, or a file dropped on the window.
#pragma once

#include <memory>

#include <QDialog>
#include <QElapsedTimer>
#include <QString>

#include "app/file_conversion.h"
#include "app/ui/window_settings.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class QTimer;

namespace quorvel::ui {

class TConvertFileDialog : public QDialog {
  Q_OBJECT
 public:
  // settingsPath: the settings file, where the dialog keeps its size;
  // surveyPath: the window's surveyed layer, offered for the run (empty
  // for none); to: the destination system offered first ("latlon", ...).
  TConvertFileDialog(const QString& settingsPath, const QString& surveyPath, const QString& to,
                     QWidget* parent = nullptr);
  ~TConvertFileDialog() override;

  // Takes a file to convert: its first line read for the columns, the
  // output named beside it.
  void setInput(const QString& path);
  bool running() const { return thread_ != nullptr; }
  // The report of the last run, once it has ended.
  const FileConversionReport& report() const { return report_; }

 Q_SIGNALS:
  // A run has ended (done, stopped or cancelled).
  void runEnded();

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  QGroupBox* BuildInput();
  QGroupBox* BuildConversion(const QString& to);
  QGroupBox* BuildOutput();
  QWidget* BuildRun();
  void Wire();

  void InputEdited();
  void HeaderToggled();
  void FromChanged();
  void ToChanged();
  void FormatChanged();
  void DatumChanged();
  void BrowseInput();
  void BrowseSurvey();
  void BrowseOutput();
  void StartClick();
  void CancelClick();
  void OpenFolderClick();
  void ShowProgress();
  void RunFinished();

  // The column boxes filled from the first line read, the likely columns chosen.
  void FillColumns();
  void GuessColumnChoice();
  // The output named after the input, the destination and the format,
  // unless the user named it.
  void NameOutput();
  FileConversionChoices Choices() const;
  void SetRunning(bool on);
  void ShowSummary(const std::vector<std::string>& lines, bool fault);
  // Stops a run and waits for its thread.
  void StopRun();

  WindowSizeKeeper sizes_;
  TableLook look_;
  QString autoOutput_;  // the output name the dialog gave, while the user keeps it
  QLineEdit* input_ = nullptr;
  QCheckBox* header_ = nullptr;
  QComboBox* columns_[4] = {};
  QComboBox* from_ = nullptr;
  QComboBox* to_ = nullptr;
  QComboBox* area_ = nullptr;
  QComboBox* point_ = nullptr;
  QComboBox* fromDatum_ = nullptr;
  QComboBox* toDatum_ = nullptr;
  QLabel* shiftNote_ = nullptr;
  QLineEdit* survey_ = nullptr;
  QLineEdit* output_ = nullptr;
  QComboBox* format_ = nullptr;
  QComboBox* geometry_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QPlainTextEdit* summary_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QPushButton* openFolder_ = nullptr;
  QList<QWidget*> choices_;  // the parts a run leaves alone
  std::unique_ptr<FileConversion> job_;
  FileConversionReport report_;
  QThread* thread_ = nullptr;
  QTimer* timer_ = nullptr;
  QElapsedTimer clock_;
};

}  // namespace quorvel::ui
