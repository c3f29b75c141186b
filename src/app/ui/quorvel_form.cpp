/*
 * Builds the main conversion window and runs its buttons. The window has a datum bar, source and
 * destination page controls whose twin pages BuildPage makes, a bottom button row, a status line,
 * and a cell map below, all in a vertical splitter. Once the pages exist, every FieldEdit and
 * RadioGroup is indexed by objectName in fields_ and groups_, which the lookup helpers read. Find
 * gathers the inputs into WindowValues, runs the conversion against state_, and writes the
 * RunOutcome back to controls by name. Clear restores start texts and choices and resets state_.
 * Button handlers run inside ReportParseErrors.
 */
#include "app/ui/quorvel_form.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/clear_defaults.h"
#include "app/field_rules.h"
#include "app/ui/about_box.h"
#include "app/ui/cell_map_view.h"
#include "app/ui/error_report.h"
#include "app/ui/help_tool.h"
#include "app/ui/form_pages.h"
#include "app/ui/widgets.h"
#include "app/ui/window_settings.h"
#include "geodesy/conventions.h"

namespace quorvel::ui {

namespace {

// The section name under which the window's size and settings are stored.
const QString kSection = QStringLiteral("QUORVEL");

// Page object names, in tab order; destination pages add "2".
const char* const kPageNames[kPageCount] = {"TabTwpRge",  "TabBCNTS",   "TabFrontier",
                                            "TabLatLong", "TabUTM",     "TabMercator",
                                            "TabLambert", "TabPolyConic", "TabMilitary"};

// Example: "TabUTM" gives "TabUTM" for the source page and "TabUTM2" for the destination page.
QString Name(const char* base, bool destination) {
  return QString::fromLatin1(base) + (destination ? QStringLiteral("2") : QString());
}

}  // namespace

// An empty settings path falls back to WindowSettings::DefaultPath(); survey_ reads from the path
// sizes_ ends up with.
TQuorvelForm::TQuorvelForm(const QString& settingsPath, QWidget* parent)
    : QMainWindow(parent),
      sizes_(settingsPath.isEmpty() ? WindowSettings::DefaultPath() : settingsPath, kSection),
      survey_(sizes_.path()) {
  setObjectName(QStringLiteral("QuorvelForm"));
  setWindowTitle(QStringLiteral("Ostrel:  Source ==> Destination"));
  setFont(QFont(QStringLiteral("Arial")));

  // The form, the cell map below it. Below, not beside: the window keeps the
  // form's least width, which a screen of any size holds.
  mapSplitter_ = new QSplitter(Qt::Vertical, this);
  mapSplitter_->setObjectName(QStringLiteral("MapSplitter"));
  mapSplitter_->setChildrenCollapsible(false);
  // The form is created as a child of the splitter; the addWidget calls below fix the order: form
  // first, map second.
  auto* form = new QWidget(mapSplitter_);
  auto* column = new QVBoxLayout(form);
  column->setContentsMargins(4, 4, 4, 0);
  BuildTopBar(form, column);
  BuildFieldDataRows(form, column);
  // splitter_ must exist before BuildPages, which parents both page controls to it and adds them.
  splitter_ = new QSplitter(Qt::Horizontal, form);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  splitter_->setChildrenCollapsible(false);
  column->addWidget(splitter_, 1);
  BuildPages();
  BuildBottomBar(form, column);
  map_ = new CellMapView(mapSplitter_);
  mapSplitter_->addWidget(form);
  mapSplitter_->addWidget(map_);
  // The form keeps its height and any extra height goes to the map.
  mapSplitter_->setStretchFactor(0, 0);
  mapSplitter_->setStretchFactor(1, 1);
  setCentralWidget(mapSplitter_);

  statusLine_ = new QLabel(this);
  statusLine_->setObjectName(QStringLiteral("StatusBar1"));
  // A long status (a reason, a pasted note) never widens the window.
  statusLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Stretch 1 lets the status label take all the free width of the status bar.
  statusBar()->addWidget(statusLine_, 1);

  WireHandlers();
  InstallFileConversion();
  WireFieldData();
  // The default size and position are set before FormCreate, whose sizes_.restore can then replace
  // them with stored ones.
  resize(568, 480);
  move(132, 70);
  FormCreate();
}

TQuorvelForm::~TQuorvelForm() {
  // The controls outlive this object's members: a field losing the focus
  // while the window is taken down must not reach a handler.
  for (QObject* control : findChildren<QObject*>()) control->disconnect(this);
}

void TQuorvelForm::BuildTopBar(QWidget* parent, QVBoxLayout* layout) {
  auto* bar = new QHBoxLayout;
  // Each datum box has item 0 "NAD27" and item 1 "NAD83"; Find compares the two boxes by index.
  auto makeDatumBox = [parent](const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems({QStringLiteral("NAD27"), QStringLiteral("NAD83")});
    return box;
  };
  comboBox1_ = makeDatumBox("ComboBox1");
  comboBox2_ = makeDatumBox("ComboBox2");
  // The destination datum box starts disabled.
  comboBox2_->setEnabled(false);
  bar->addWidget(new QLabel(QStringLiteral("Source"), parent));
  bar->addWidget(comboBox1_);
  bar->addStretch(1);
  bar->addWidget(new QLabel(QStringLiteral("Destination"), parent));
  bar->addWidget(comboBox2_);
  copyAnswer_ = new QToolButton(parent);
  copyAnswer_->setObjectName(QStringLiteral("copyAnswer"));
  copyAnswer_->setText(QStringLiteral("Copy"));
  copyAnswer_->setToolTip(QStringLiteral("Copy the answer as one line (Ctrl+Shift+C)"));
  copyAnswer_->setFocusPolicy(Qt::NoFocus);
  bar->addWidget(copyAnswer_);
  bar->addStretch(1);
  layout->addLayout(bar);
  // Only the source datum box is connected here.
  connect(comboBox1_, &QComboBox::currentIndexChanged, this, &TQuorvelForm::ComboBox1Change);
}

void TQuorvelForm::BuildPages() {
  pageControlSrc_ = new PageControl(QStringLiteral("PageControlSrc"), 3, splitter_);
  pageControlDest_ = new PageControl(QStringLiteral("PageControlDest"), 3, splitter_);
  // The loop index is cast to Page, so the Page values and kPageNames must follow the same tab
  // order. Both controls get page i at tab i, which lets CollectWindowValues turn currentIndex
  // straight back into a Page.
  for (int i = 0; i < kPageCount; ++i) {
    const QString caption = QString::fromLatin1(PageCaption(static_cast<Page>(i)));
    auto* source = new TabSheet(Name(kPageNames[i], false));
    auto* destination = new TabSheet(Name(kPageNames[i], true));
    BuildPage(static_cast<Page>(i), source, false);
    BuildPage(static_cast<Page>(i), destination, true);
    pageControlSrc_->addPage(source, caption);
    pageControlDest_->addPage(destination, caption);
  }
  splitter_->addWidget(pageControlSrc_);
  splitter_->addWidget(pageControlDest_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 1);
  // Equal sizes and equal stretch give the source and destination halves the same width.
  splitter_->setSizes({1000, 1000});
  // findChildren searches recursively, so the index covers the controls of both pages and any
  // FieldEdit or RadioGroup already built elsewhere in the window.
  for (FieldEdit* f : findChildren<FieldEdit*>()) fields_.insert(f->objectName(), f);
  for (RadioGroup* g : findChildren<RadioGroup*>()) groups_.insert(g->objectName(), g);
}

void TQuorvelForm::BuildBottomBar(QWidget* parent, QVBoxLayout* layout) {
  auto* bar = new QHBoxLayout;
  // Table of buttons: object name, caption with its & accelerator, optional tooltip, and the
  // member to call.
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    void (TQuorvelForm::*handler)();
  } buttons[] = {
      {"BitBtnFind", "&Find", "Execute request", &TQuorvelForm::BitBtnFindClick},
      {"BitBtnClear", "&Clear", "Clear Quorvel Form", &TQuorvelForm::BitBtnClearClick},
      {"convertFileButton", "C&onvert file...", "Convert a whole file of locations",
       &TQuorvelForm::ConvertFileClick},
      {"BitBtnHelp", "&Help", nullptr, &TQuorvelForm::BitBtnHelpClick},
      {"BitBtnAbout", "&About", nullptr, &TQuorvelForm::BitBtnAboutClick},
      {"BitBtnExit", "E&xit", "Exit Form", &TQuorvelForm::BitBtnExitClick},
  };
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), parent);
    button->setObjectName(QString::fromLatin1(b.name));
    // Accelerators act without taking the focus from the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    // The buttons share the row width but never shrink below 60 pixels or below their text.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setMinimumWidth(std::max(60, button->sizeHint().width()));
    if (b.hint) button->setToolTip(QString::fromLatin1(b.hint));
    // A parse error stops the handler; the window reports it and goes on.
    connect(button, &QPushButton::clicked, this, [this, handler = b.handler] {
      ReportParseErrors(this, [this, handler] { (this->*handler)(); });
    });
    bar->addWidget(button);
  }
  layout->addLayout(bar);
}

// Order: field data, then window size, then both datums set to index 0 (NAD27), the datum shift,
// the precision boxes, and last a fresh conversion state.
void TQuorvelForm::FormCreate() {
  RestoreFieldData();
  sizes_.restore(this);
  comboBox1_->setCurrentIndex(0);
  comboBox2_->setCurrentIndex(0);
  DatumShiftClick();
  ShowPrecisionStart();
  ResetConversionState(state_);
}

void TQuorvelForm::ShowPrecisionStart() {
  // Index -1 leaves the source precision box showing no item.
  findChild<QComboBox*>(QStringLiteral("ComboBoxPrec"))->setCurrentIndex(-1);
  // The destination box takes typing: a typed text is replaced even when
  // the item chosen before it was already "3".
  auto* destination = findChild<QComboBox*>(QStringLiteral("ComboBoxPrec2"));
  destination->setCurrentIndex(3);
  destination->setEditText(destination->itemText(3));
}

void TQuorvelForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  sizes_.resized(this);
}

QString TQuorvelForm::statusText() const { return statusLine_->text(); }

// An unknown name fails the assertion in a debug build; otherwise a null pointer is returned.
FieldEdit* TQuorvelForm::field(const char* name) const {
  FieldEdit* f = fields_.value(QString::fromLatin1(name));
  Q_ASSERT_X(f, "TQuorvelForm::field", name);
  return f;
}

RadioGroup* TQuorvelForm::group(const char* name) const {
  RadioGroup* g = groups_.value(QString::fromLatin1(name));
  Q_ASSERT_X(g, "TQuorvelForm::group", name);
  return g;
}

// Returns null when no check box has that name.
QCheckBox* TQuorvelForm::checkBox(const char* name) const {
  return findChild<QCheckBox*>(QString::fromLatin1(name));
}

// Names missing from fields_ fall back to a combo box, then to an empty string. For example,
// "ComboBoxPrec2" yields the combo's current text, including typed text, since that box is
// editable.
QString TQuorvelForm::fieldText(const char* name) const {
  if (const FieldEdit* f = fields_.value(QString::fromLatin1(name))) return f->text();
  const auto* box = findChild<QComboBox*>(QString::fromLatin1(name));
  return box ? box->currentText() : QString();
}

std::string TQuorvelForm::text(const char* name) const { return fieldText(name).toStdString(); }

// An unknown group gives false; item 1 is "S" in a north/south group and "W" in an east/west
// group.
bool TQuorvelForm::choiceIs(const char* name, int item) const {
  const RadioGroup* g = groups_.value(QString::fromLatin1(name));
  return g && g->itemIndex() == item;
}

WindowValues TQuorvelForm::CollectWindowValues() const {
  auto text = [this](const char* name) { return fieldText(name).toStdString(); };
  WindowValues v;
  v.sourcePage = static_cast<Page>(pageControlSrc_->currentIndex());
  v.destPage = static_cast<Page>(pageControlDest_->currentIndex());
  v.EditXoff = text("EditXoff");
  v.EditYoff = text("EditYoff");
  v.EditXOffBC = text("EditXOffBC");
  v.EditYOffBC = text("EditYOffBC");
  v.EditXOffCL = text("EditXOffCL");
  v.EditYOffCL = text("EditYOffCL");
  v.EditUtm = text("EditUtm");
  v.EditNorth = text("EditNorth");
  v.EditEast = text("EditEast");
  v.EditCMer1 = text("EditCMer1");
  v.RGEWM1West = choiceIs("RGEWM1", 1);
  v.EditMNorth = text("EditMNorth");
  v.EditMEast = text("EditMEast");
  v.EditLamNorth1 = text("EditLamNorth1");
  v.EditLamEast1 = text("EditLamEast1");
  v.EditPolyNorth1 = text("EditPolyNorth1");
  v.EditPolyEast1 = text("EditPolyEast1");
  v.EditMilZn = text("EditMilZn");
  v.EditMilCode = text("EditMilCode");
  v.RGNS2South = choiceIs("RGNS2", 1);
  v.RGEW2West = choiceIs("RGEW2", 1);
  // Missing button gives false, the same as an unchecked one.
  const auto* dms2 = findChild<QRadioButton*>(QStringLiteral("RadioDMS2"));
  v.RadioDMS2 = dms2 && dms2->isChecked();
  v.EditUtm2 = text("EditUtm2");
  v.EditCMer2 = text("EditCMer2");
  v.RGEWM2West = choiceIs("RGEWM2", 1);
  v.ComboBoxPrec2 = text("ComboBoxPrec2");
  v.EditMilZn2 = text("EditMilZn2");
  return v;
}

// Field texts go to any QLineEdit with the given name, and names with no match are skipped. The
// point choice is matched by item text, and an unknown text leaves the group unchanged. An error
// box comes before the status line is set.
void TQuorvelForm::ApplyOutcome(const RunOutcome& outcome) {
  for (const auto& [name, text] : outcome.fields) {
    if (auto* edit = findChild<QLineEdit*>(QString::fromStdString(name)))
      edit->setText(QString::fromStdString(text));
  }
  if (outcome.pointChoice) {
    if (auto* group = findChild<RadioGroup*>(QString::fromStdString(outcome.pointChoice->first))) {
      const int index = group->indexOf(QString::fromStdString(outcome.pointChoice->second));
      if (index >= 0) group->setItemIndex(index);
    }
  }
  if (outcome.aTypeTick) {
    if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBoxAType2")))
      box->setChecked(*outcome.aTypeTick);
  }
  if (!outcome.message.empty()) ShowErrorBox(this, QString::fromStdString(outcome.message));
  if (outcome.statusLine) statusLine_->setText(QString::fromStdString(*outcome.statusLine));
}

// A survey-cell error is shown but Find goes on. A datum shift is set up only when the shift box
// is ticked and the two datums differ; if ShiftFor gives nothing, no conversion runs.
void TQuorvelForm::BitBtnFindClick() {
  RunOutcome outcome;
  WindowValues values = CollectWindowValues();
  QString surveyError;
  values.survey = survey_.cells(&surveyError);
  if (!surveyError.isEmpty()) ShowErrorBox(this, surveyError);
  if (datumShift_->isChecked() && comboBox2_->currentIndex() != comboBox1_->currentIndex()) {
    values.destinationDatum = comboBox2_->currentText().toStdString();
    values.shift = ShiftFor(comboBox1_->currentText(), comboBox2_->currentText());
    if (!values.shift) return;
  }
  try {
    RunConversion(state_, values, outcome);
  } catch (...) {
    // Partial results stay visible, the map is emptied, and the exception goes back to
    // ReportParseErrors, which reports it.
    ApplyOutcome(outcome);  // what the run wrote before it stopped
    map_->setScene({});
    throw;
  }
  ApplyOutcome(outcome);
  ShowMapOfRun(values, outcome);
}

// Clicking the destination Twp/Rge page runs Find.
void TQuorvelForm::TabTwpRge2MouseDown() { BitBtnFindClick(); }

void TQuorvelForm::BitBtnClearClick() {
  // Clears every line edit, including result fields, but skips those inside combo boxes.
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;  // datum and precision boxes
    edit->clear();
  }
  if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBoxAType"))) box->setChecked(false);
  if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBoxAType2"))) box->setChecked(false);
  for (const char* name : {"RadioDeg", "RadioDeg2"}) {
    if (auto* b = findChild<QRadioButton*>(QString::fromLatin1(name))) b->setChecked(true);
  }
  // Each group and field listed in the clear tables gets its start item or text back; field() and
  // group() assert that every name exists.
  for (const auto& c : kClearChoices) group(c.group)->setItemIndex(c.item);
  for (const auto& t : kClearTexts) field(t.field)->setText(QString::fromLatin1(t.text));
  ResetConversionState(state_);
  // The datum shown stays the datum used.
  ComboBox1Change();
  for (const char* name : kClearPolyconicZeros) field(name)->setText(QStringLiteral("0.0"));
  ShowPrecisionStart();
  // The map of the last run is cleared along with the fields.
  map_->setScene({});
}

void TQuorvelForm::BitBtnHelpClick() {
  // Opens a modal Help window that keeps its size under the same settings path.
  THelpTool help(sizes_.path(), this);
  help.exec();
}

void TQuorvelForm::BitBtnAboutClick() {
  TAboutBox about(sizes_.path(), this);
  about.setVersion(QStringLiteral("Version 1.13"));
  about.exec();
}

// close() sends the normal close event to the window.
void TQuorvelForm::BitBtnExitClick() { close(); }

}  // namespace quorvel::ui
