// The main window: source pages on the left, destination pages on the right,
// the datum choice above, the buttons and the status line below. Handlers
// keep the names of the events they serve and only wire the window to the
// conversion logic of src/app.
#pragma once

#include <QMainWindow>
#include <QString>

#include "app/conversion_state.h"
#include "app/run_conversion.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QVBoxLayout;

namespace quorvel::ui {

class FieldEdit;
class PageControl;
class RadioGroup;
class TabSheet;

class TQuorvelForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit TQuorvelForm(const QString& settingsPath = QString(), QWidget* parent = nullptr);

  ConversionState& state() { return state_; }
  PageControl* sourcePages() const { return pageControlSrc_; }
  PageControl* destinationPages() const { return pageControlDest_; }
  QString statusText() const;

  // Reads the window at the time of a run.
  WindowValues CollectWindowValues() const;

 public Q_SLOTS:
  void BitBtnFindClick();
  void BitBtnClearClick();
  void BitBtnHelpClick();
  void BitBtnAboutClick();
  void BitBtnExitClick();
  void TabTwpRge2MouseDown();
  void ComboBox1Change();
  void RGNSClick();
  void EditALatDExit(FieldEdit* field);
  void EditXoffExit(FieldEdit* field);

 protected:
  void resizeEvent(QResizeEvent* e) override;

 private:
  void FormCreate();
  void BuildTopBar(QWidget* parent, QVBoxLayout* layout);
  void BuildPages();
  void BuildLatLongPage(TabSheet* page, bool destination);
  void BuildBottomBar(QWidget* parent, QVBoxLayout* layout);
  void ApplyOutcome(const RunOutcome& outcome);
  QString fieldText(const char* name) const;
  bool choiceIs(const char* group, int item) const;

  ConversionState state_;
  QString settingsPath_;
  bool created_ = false;
  QComboBox* comboBox1_ = nullptr;
  QComboBox* comboBox2_ = nullptr;
  QSplitter* splitter_ = nullptr;
  PageControl* pageControlSrc_ = nullptr;
  PageControl* pageControlDest_ = nullptr;
  QLabel* statusLine_ = nullptr;
};

}  // namespace quorvel::ui
