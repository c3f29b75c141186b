// The parts of the main window around the form, for the field's data: the
// paste box, the datum shift, copying the answer, the cell map and the
// surveyed layer. Each handler reads the window, calls the logic of src/app
// and writes the result back, as the form's own handlers do.
#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/answer_line.h"
#include "app/cell_map.h"
#include "app/paste_reading.h"
#include "app/ui/cell_map_view.h"
#include "app/ui/error_report.h"
#include "app/ui/quorvel_form.h"
#include "app/ui/widgets.h"

namespace quorvel::ui {

namespace {

// The settings section and keys of the two ticks. RestoreFieldData reads them and the toggled
// handlers write them through KeepSetting, so both sides use these names.
const QString kSection = QStringLiteral("QUORVEL");
const QString kMapKey = QStringLiteral("MAP");
const QString kShiftKey = QStringLiteral("DATUMSHIFT");

const char* const kPastePlaceholder =
    "Paste a location: 100/06-12-034-05W5/00, NE-11-33-29-W1, 51.9025 -114.5835, "
    "11U 590662 6183612 \u2026";

// The stored form of a tick. RestoreFieldData shows the map unless "0" is stored and turns the
// shift on only for "1", so with no stored value the map is shown and the shift is off.
QString On(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

}  // namespace

// Under the datum boxes: the datum shift, the surveyed layer and the map's
// toggle on one row, the paste box over the source pages on the next.
void TQuorvelForm::BuildFieldDataRows(QWidget* parent, QVBoxLayout* layout) {
  // While this is unticked, DatumShiftClick keeps the destination datum box disabled and equal to
  // the source's. ComboBox1Change also copies the source datum across only while this is unticked.
  datumShift_ = new QCheckBox(QStringLiteral("Shift between NAD27 and NAD83 with the national grid"),
                              parent);
  datumShift_->setObjectName(QStringLiteral("datumShift"));
  datumShift_->setToolTip(
      QStringLiteral("Lets the destination datum differ from the source's: the position is "
                     "shifted through the NAD27/NAD83 grid as the ostrel tool shifts it"));
  // NoFocus on the row's buttons keeps them out of the Tab order, so Tab goes on through the
  // form's fields.
  datumShift_->setFocusPolicy(Qt::NoFocus);
  surveyLayer_ = new QToolButton(parent);
  surveyLayer_->setObjectName(QStringLiteral("surveyLayer"));
  surveyLayer_->setText(QStringLiteral("Surveyed layer\u2026"));
  // A click on the button itself emits clicked, which WireFieldData connects to SurveyLayerClick.
  // The arrow opens the menu, whose second entry clears the layer.
  surveyLayer_->setPopupMode(QToolButton::MenuButtonPopup);
  surveyLayer_->setFocusPolicy(Qt::NoFocus);
  auto* menu = new QMenu(surveyLayer_);
  menu->addAction(QStringLiteral("Choose a layer file\u2026"), this, [this] { SurveyLayerClick(); });
  menu->addAction(QStringLiteral("None: answer from the grid alone"), this,
                  [this] { SetSurveyLayer(QString()); });
  surveyLayer_->setMenu(menu);
  showMap_ = new QCheckBox(QStringLiteral("Map"), parent);
  showMap_->setObjectName(QStringLiteral("showCellMap"));
  showMap_->setToolTip(QStringLiteral("Show the cell map below the form"));
  showMap_->setChecked(true);
  showMap_->setFocusPolicy(Qt::NoFocus);
  auto* row = new QHBoxLayout;
  row->addWidget(datumShift_);
  row->addStretch(1);
  row->addWidget(surveyLayer_);
  row->addWidget(showMap_);
  layout->addLayout(row);

  paste_ = new QLineEdit(parent);
  paste_->setObjectName(QStringLiteral("pasteLocation"));
  paste_->setPlaceholderText(QString::fromUtf8(kPastePlaceholder));
  paste_->setToolTip(QStringLiteral(
      "Paste a location: any text the ostrel tool reads with --from auto (a well identifier, a "
      "quarter, an LSD, NTS, Frontier, latitude and longitude, UTM, MGRS). Enter fills the "
      "source page and finds the destination."));
  paste_->setClearButtonEnabled(true);
  // The placeholder may be cut short; the box never widens the window.
  paste_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  layout->addWidget(paste_);
}

void TQuorvelForm::WireFieldData() {
  // Wraps a member handler so that a ParseError it throws is shown in an error box and the window
  // goes on; each connection below uses it.
  auto guarded = [this](void (TQuorvelForm::*handler)()) {
    return [this, handler] { ReportParseErrors(this, [this, handler] { (this->*handler)(); }); };
  };
  connect(paste_, &QLineEdit::returnPressed, this, guarded(&TQuorvelForm::PasteLocationEnter));
  connect(copyAnswer_, &QToolButton::clicked, this, guarded(&TQuorvelForm::CopyAnswerClick));
  connect(surveyLayer_, &QToolButton::clicked, this, guarded(&TQuorvelForm::SurveyLayerClick));
  // An edit field takes Ctrl+V itself; anywhere else it pastes here.
  auto* paste = new QShortcut(QKeySequence::Paste, this);
  connect(paste, &QShortcut::activated, this, guarded(&TQuorvelForm::PasteClipboard));
  // Copies the answer from anywhere in the window, through the same guarded handler as the copy
  // button.
  auto* copy = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+C")), this);
  connect(copy, &QShortcut::activated, this, guarded(&TQuorvelForm::CopyAnswerClick));
  connect(map_, &CellMapView::pictureCopied, this,
          [this] { ShowStatus(QStringLiteral("The map's picture is on the clipboard")); });
}

void TQuorvelForm::RestoreFieldData() {
  // Read before the window takes its size; stored from here on, when the
  // user changes them.
  const WindowSettings settings(sizes_.path());
  showMap_->setChecked(settings.read(kSection, kMapKey).trimmed() != QStringLiteral("0"));
  // Set directly, because the toggled connections below are not made yet: restoring neither
  // resizes the window nor writes the settings back.
  map_->setVisible(showMap_->isChecked());
  datumShift_->setChecked(settings.read(kSection, kShiftKey).trimmed() == QStringLiteral("1"));
  // The tooltip names a layer the window already holds; with none, the button has no tooltip until
  // SetSurveyLayer sets one.
  if (survey_.named()) surveyLayer_->setToolTip(QStringLiteral("Surveyed layer: %1").arg(survey_.path()));
  connect(showMap_, &QCheckBox::toggled, this, [this] {
    ShowCellMapClick();
    KeepSetting(kSection, kMapKey, On(showMap_->isChecked()));
  });
  connect(datumShift_, &QCheckBox::toggled, this, [this] {
    DatumShiftClick();
    KeepSetting(kSection, kShiftKey, On(datumShift_->isChecked()));
  });
}

void TQuorvelForm::KeepSetting(const QString& section, const QString& key, const QString& value) {
  // Opens the settings file anew for each write. A failed write is only reported on the status
  // line, with no error box.
  if (!WindowSettings(sizes_.path()).write(section, key, value))
    ShowStatus(QStringLiteral("Unable to write to %1").arg(sizes_.path()));
}

void TQuorvelForm::ShowStatus(const QString& text) {
  statusLine_->setText(text);
  statusLine_->setToolTip(text);
}

// Paste box.

void TQuorvelForm::PasteLocationEnter() {
  // FillFromPaste reports its own outcome on the status line; the text stays in the box either
  // way.
  FillFromPaste(paste_->text());
  // Chosen for the next paste, its start in view.
  const int length = static_cast<int>(paste_->text().size());
  // A negative length selects backwards and leaves the cursor at the start. For a 14-character
  // text the selection runs from 14 back to 0, so the next paste replaces it.
  paste_->setSelection(length, -length);
}

void TQuorvelForm::PasteClipboard() {
  // simplified trims the text and folds each run of whitespace, line breaks included, into one
  // space: a copied "51.9025\n-114.5835\n" becomes "51.9025 -114.5835". An empty clipboard changes
  // nothing.
  const QString text = QGuiApplication::clipboard()->text().simplified();
  if (text.isEmpty()) return;
  paste_->setText(text);
  paste_->setFocus();
  PasteLocationEnter();
}

// Returns false, with the reason on the status line, for a blank text or one ReadPastedLocation
// cannot read; the source datum chosen now is passed to the reader. On success the source page is
// switched and filled, then Find runs.
bool TQuorvelForm::FillFromPaste(const QString& text) {
  if (text.trimmed().isEmpty()) {
    ShowStatus(QStringLiteral("Nothing to read: paste a location into the box"));
    return false;
  }
  PastedPage pasted;
  std::string error;
  if (!ReadPastedLocation(text.toStdString(), comboBox1_->currentText().toStdString(), pasted,
                          error)) {
    ShowStatus(QStringLiteral("Not read: %1").arg(QString::fromStdString(error)));
    return false;
  }
  pageControlSrc_->setCurrentIndex(static_cast<int>(pasted.page));
  // Choices first, so a field's handler reads the page as it will be.
  for (const auto& [name, on] : pasted.ticks)
    if (auto* b = findChild<QAbstractButton*>(QString::fromStdString(name))) b->setChecked(on);
  for (const auto& [name, item] : pasted.choices) {
    RadioGroup* g = group(name.c_str());
    g->setItemIndex(g->indexOf(QString::fromStdString(item)));
  }
  // Typed and left, as the user types: the field's rule runs on leaving it.
  for (const auto& [name, value] : pasted.fields) {
    FieldEdit* f = field(name.c_str());
    f->setText(QString::fromStdString(value));
    // setText has already raised textChanged, so the change handlers have rebuilt the code. exited
    // then runs the field's exit rule from kExits, which may rewrite the text once more.
    Q_EMIT f->exited();
  }
  // Finds the destination, as the paste box's tooltip promises for Enter.
  BitBtnFindClick();
  const QString pastedNote = QStringLiteral("pasted %1").arg(QString::fromStdString(pasted.note));
  // Find's own status, if it left one, stays in front, and the note follows after a semicolon.
  ShowStatus(statusText().isEmpty() ? pastedNote : statusText() + QStringLiteral("; ") + pastedNote);
  return true;
}

// Datum shift.

void TQuorvelForm::DatumShiftClick() {
  const bool on = datumShift_->isChecked();
  comboBox2_->setEnabled(on);
  // On: the other datum, the one a shift is for; off: the source's again.
  const int source = comboBox1_->currentIndex();
  // With the datums at indexes 0 and 1, a source at 0 gives destination 1 while ticked and 0 again
  // when not.
  comboBox2_->setCurrentIndex(on ? 1 - source : source);
}

const ostrel::DatumShift* TQuorvelForm::ShiftFor(const QString& from, const QString& to) {
  const bool forward = from == QStringLiteral("NAD27");
  // One cached shift per direction: slot 0 for NAD27 to NAD83, slot 1 for any other source. It is
  // made on first need and then kept; a failed Make stores nothing, so the next call tries again.
  std::optional<ostrel::DatumShift>& shift = shifts_[forward ? 0 : 1];
  if (!shift) {
    ostrel::DatumShift made;
    std::string error;
    if (!ostrel::DatumShift::Make(forward ? ostrel::ShiftDirection::Nad27ToNad83
                                          : ostrel::ShiftDirection::Nad83ToNad27,
                                  made, error)) {
      ShowErrorBox(this, QStringLiteral("No shift from %1 to %2: %3")
                             .arg(from, to, QString::fromStdString(error)));
      ShowStatus(QString::fromLatin1(kStatusAborted));
      // Callers must check for null; the error box and the aborted status have already been shown.
      return nullptr;
    }
    shift = std::move(made);
  }
  return &*shift;
}

// Copying the answer.

void TQuorvelForm::CopyAnswerClick() {
  // Looks a control up by name as a field, then a radio group, then a button. A ticked button
  // gives "1"; an unticked one and an unknown name both give an empty text.
  const auto control = [this](const char* name) -> std::string {
    const QString n = QString::fromLatin1(name);
    if (const FieldEdit* f = fields_.value(n)) return f->text().toStdString();
    if (const RadioGroup* g = groups_.value(n)) return g->itemText().toStdString();
    if (const auto* b = findChild<QAbstractButton*>(n)) return b->isChecked() ? "1" : "";
    return {};
  };
  std::string line, note, why;
  const Page page = static_cast<Page>(pageControlDest_->currentIndex());
  // The line is built from the destination page now shown and the destination datum. On failure,
  // why says what is missing and the clipboard is left as it was.
  if (!AnswerLine(page, control, comboBox2_->currentText().toStdString(), line, note, why)) {
    ShowStatus(QStringLiteral("Nothing copied: %1").arg(QString::fromStdString(why)));
    return;
  }
  QGuiApplication::clipboard()->setText(QString::fromStdString(line));
  ShowStatus(QStringLiteral("Copied: %1").arg(QString::fromStdString(line)) +
             (note.empty() ? QString() : QStringLiteral(" (%1)").arg(QString::fromStdString(note))));
}

// Cell map.

void TQuorvelForm::ShowCellMapClick() {
  const bool show = showMap_->isChecked();
  // Nothing to do when the map already matches the tick, so a repeated toggle never resizes twice.
  if (show == map_->isVisible()) return;
  // The window grows or shrinks by the map, the form keeping its height.
  const int room = std::max(map_->height(), map_->minimumSizeHint().height()) +
                   mapSplitter_->handleWidth();
  map_->setVisible(show);
  if (!isVisible()) return;
  // The least size the layout allows changes with the map.
  layout()->activate();
  resize(width(), height() + (show ? room : -room));
}

void TQuorvelForm::ShowMapOfRun(const WindowValues& values, const RunOutcome& outcome) {
  CellMapScene scene;
  std::string why;
  const MapRequest request = MapOfRun(state_, values, outcome);
  // A run with neither a cell nor a point clears the map to its prompt. A failed build shows the
  // reason instead of a picture.
  if (!request.cell && !request.point) {
    map_->setScene({}, QStringLiteral("The cell of a conversion is drawn here."));
    return;
  }
  if (!BuildCellMap(request, scene, why))
    map_->setScene({}, QStringLiteral("No cell to draw: %1.").arg(QString::fromStdString(why)));
  else
    map_->setScene(std::move(scene));
}

// Surveyed layer.

void TQuorvelForm::SurveyLayerClick() {
  QFileDialog dialog(this, QStringLiteral("Surveyed layer"),
                     survey_.named() ? QFileInfo(survey_.path()).absolutePath() : QDir::homePath(),
                     QStringLiteral("Surveyed layers (*.gpkg);;All files (*)"));
  dialog.setObjectName(QStringLiteral("surveyLayerDialog"));
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // A cancelled dialog or no chosen file leaves the layer as it is.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  SetSurveyLayer(dialog.selectedFiles().constFirst());
}

void TQuorvelForm::SetSurveyLayer(const QString& path) {
  // An empty path clears the layer; any other path is stored absolute, so the setting does not
  // depend on the working folder.
  const QString file = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
  survey_.use(file);
  KeepSetting(QStringLiteral("SURVEY"), QStringLiteral("LAYER"), file);
  surveyLayer_->setToolTip(file.isEmpty() ? QStringLiteral("No surveyed layer: the grid answers")
                                          : QStringLiteral("Surveyed layer: %1").arg(file));
  ShowStatus(file.isEmpty() ? QStringLiteral("No surveyed layer: the grid answers")
                            : QStringLiteral("Surveyed layer: %1").arg(file));
}

}  // namespace quorvel::ui
