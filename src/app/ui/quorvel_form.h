// The main window: source pages on the left, destination pages on the right,
// the datum choice above, the buttons and the status line below. Handlers
// keep the names of the events they serve and only wire the window to the
// conversion logic of src/app.
#pragma once

#include <optional>

#include <QHash>
#include <QMainWindow>
#include <QString>

#include "app/conversion_state.h"
#include "app/run_conversion.h"
#include "app/ui/survey_source.h"
#include "app/ui/window_settings.h"
#include "datum/datum_shift.h"

class QCheckBox;
class QLineEdit;
class QToolButton;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QVBoxLayout;

namespace quorvel::ui {

class CellMapView;
class FieldEdit;
class PageControl;
class TConvertFileDialog;
class RadioGroup;
class TabSheet;

class TQuorvelForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TQuorvelForm(const QString& settingsPath = QString(), QWidget* parent = nullptr);
  ~TQuorvelForm() override;

  ConversionState& state() { return state_; }
  PageControl* sourcePages() const { return pageControlSrc_; }
  PageControl* destinationPages() const { return pageControlDest_; }
  QString statusText() const;
  CellMapView* cellMap() const { return map_; }

  // Reads the window at the time of a run.
  WindowValues CollectWindowValues() const;

 public Q_SLOTS:
  // Buttons, datum, destination pages.
  void BitBtnFindClick();
  void BitBtnClearClick();
  void BitBtnHelpClick();
  void BitBtnAboutClick();
  void BitBtnExitClick();
  // The file conversion dialog (form_file_conversion.cpp), with a file to
  // convert or without.
  void ConvertFileClick();
  void OpenConvertFile(const QString& input);
  void TabTwpRge2MouseDown();  // a press on the blank surface of any destination page
  void ComboBox1Change();

  // Source code and parameter rebuilds.
  void EditMerChange();
  void EditPQChange();
  void EditGLatChange();
  void RGNSClick();
  void EditCMer1Change();
  void EditLamCMer1Change();
  void EditPolyCMer1Change();
  void EditUtmChange() {}
  void EditUtm2Change() {}

  // Destination template and parameter rebuilds.
  void RadioGroupArea2Click();
  void RadioGroupBCArea2Click();
  void RadioGroupCLArea2Click();
  void EditCMer2Change();
  void EditLamCMer2Change();
  void EditPolyCMer2Change();

  // Exit rules. Each also serves as the field's Alt-key handler
  // (EditRgeKeyDown, EditTwpKeyDown, ...): Alt with a key runs the rule first.
  void EditRgeExit(FieldEdit* field);
  void EditTwpExit(FieldEdit* field);
  void EditScExit(FieldEdit* field);
  void EditLQExit(FieldEdit* field);
  void EditMerExit(FieldEdit* field);
  void EditXoffExit(FieldEdit* field);
  void EditALatDExit(FieldEdit* field);
  void EditUtmExit(FieldEdit* field);
  void EditMilCodeExit(FieldEdit* field);

  // The parts around the form: the paste box (Enter reads it; Ctrl+V
  // outside an edit field pastes the clipboard into it and reads it), the
  // datum shift, copying the answer, the cell map and the surveyed layer.
  void PasteLocationEnter();
  void PasteClipboard();
  void DatumShiftClick();
  void CopyAnswerClick();
  void ShowCellMapClick();
  void SurveyLayerClick();
  // The surveyed layer the Twp/Rge pages answer from, kept in the settings
  // file; an empty path: none.
  void SetSurveyLayer(const QString& path);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void FormCreate();
  void BuildTopBar(QWidget* parent, QVBoxLayout* layout);
  void BuildPages();
  void BuildBottomBar(QWidget* parent, QVBoxLayout* layout);
  void BuildFieldDataRows(QWidget* parent, QVBoxLayout* layout);
  void WireFieldData();
  void RestoreFieldData();
  // Fills the source page with a pasted location and runs Find; false with
  // the reason in the status line when the text does not read.
  bool FillFromPaste(const QString& text);
  // The shift for a run whose destination datum differs, made on first use;
  // null with the reason shown when the grid cannot be found.
  const ostrel::DatumShift* ShiftFor(const QString& from, const QString& to);
  void ShowMapOfRun(const WindowValues& values, const RunOutcome& outcome);
  void ShowStatus(const QString& text);
  void KeepSetting(const QString& section, const QString& key, const QString& value);
  void WireHandlers();
  void InstallFileConversion();
  // The precision boxes as they start: none shown on the source page, "3"
  // on the destination page.
  void ShowPrecisionStart();
  void ApplyOutcome(const RunOutcome& outcome);

  // The page's controls by objectName; every name used must exist.
  FieldEdit* field(const char* name) const;
  RadioGroup* group(const char* name) const;
  QCheckBox* checkBox(const char* name) const;
  std::string text(const char* name) const;
  QString fieldText(const char* name) const;
  bool choiceIs(const char* group, int item) const;

  ConversionState state_;
  WindowSizeKeeper sizes_;
  SurveySource survey_;
  QComboBox* comboBox1_ = nullptr;
  QComboBox* comboBox2_ = nullptr;
  QSplitter* splitter_ = nullptr;
  PageControl* pageControlSrc_ = nullptr;
  PageControl* pageControlDest_ = nullptr;
  QLabel* statusLine_ = nullptr;
  QSplitter* mapSplitter_ = nullptr;
  CellMapView* map_ = nullptr;
  QLineEdit* paste_ = nullptr;
  QCheckBox* datumShift_ = nullptr;
  QCheckBox* showMap_ = nullptr;
  QToolButton* copyAnswer_ = nullptr;
  QToolButton* surveyLayer_ = nullptr;
  std::optional<ostrel::DatumShift> shifts_[2];  // NAD27 -> NAD83, NAD83 -> NAD27
  QHash<QString, FieldEdit*> fields_;
  QHash<QString, RadioGroup*> groups_;
  TConvertFileDialog* convertFile_ = nullptr;
};

}  // namespace quorvel::ui
