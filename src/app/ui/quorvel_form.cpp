#include "app/ui/quorvel_form.h"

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
#include <QVBoxLayout>

#include "app/clear_defaults.h"
#include "app/field_rules.h"
#include "app/ui/about_box.h"
#include "app/ui/error_report.h"
#include "app/ui/help_tool.h"
#include "app/ui/widgets.h"
#include "app/ui/window_settings.h"

namespace quorvel::ui {

namespace {

const QString kSection = QStringLiteral("QUORVEL");

// Page object names, in tab order; destination pages add "2".
const char* const kPageNames[kPageCount] = {"TabTwpRge",  "TabBCNTS",   "TabFrontier",
                                            "TabLatLong", "TabUTM",     "TabMercator",
                                            "TabLambert", "TabPolyConic", "TabMilitary"};

QString Name(const char* base, bool destination) {
  return QString::fromLatin1(base) + (destination ? QStringLiteral("2") : QString());
}

}  // namespace

TQuorvelForm::TQuorvelForm(const QString& settingsPath, QWidget* parent)
    : QMainWindow(parent),
      settingsPath_(settingsPath.isEmpty() ? WindowSettings::DefaultPath() : settingsPath) {
  setObjectName(QStringLiteral("QuorvelForm"));
  setWindowTitle(QStringLiteral("Ostrel:  Source ==> Destination"));
  setFont(QFont(QStringLiteral("Arial")));

  auto* central = new QWidget(this);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 0);
  BuildTopBar(central, column);
  splitter_ = new QSplitter(Qt::Horizontal, central);
  splitter_->setObjectName(QStringLiteral("Splitter1"));
  splitter_->setChildrenCollapsible(false);
  column->addWidget(splitter_, 1);
  BuildPages();
  BuildBottomBar(central, column);
  setCentralWidget(central);

  statusLine_ = new QLabel(this);
  statusLine_->setObjectName(QStringLiteral("StatusBar1"));
  statusBar()->addWidget(statusLine_, 1);

  resize(568, 480);
  move(132, 70);
  FormCreate();
}

void TQuorvelForm::BuildTopBar(QWidget* parent, QVBoxLayout* layout) {
  auto* bar = new QHBoxLayout;
  auto makeDatumBox = [parent](const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems({QStringLiteral("NAD27"), QStringLiteral("NAD83")});
    return box;
  };
  comboBox1_ = makeDatumBox("ComboBox1");
  comboBox2_ = makeDatumBox("ComboBox2");
  comboBox2_->setEnabled(false);
  bar->addWidget(new QLabel(QStringLiteral("Source"), parent));
  bar->addWidget(comboBox1_);
  bar->addStretch(1);
  bar->addWidget(new QLabel(QStringLiteral("Destination"), parent));
  bar->addWidget(comboBox2_);
  bar->addStretch(1);
  layout->addLayout(bar);
  connect(comboBox1_, &QComboBox::currentIndexChanged, this, &TQuorvelForm::ComboBox1Change);
}

void TQuorvelForm::BuildPages() {
  pageControlSrc_ = new PageControl(QStringLiteral("PageControlSrc"), 3, splitter_);
  pageControlDest_ = new PageControl(QStringLiteral("PageControlDest"), 3, splitter_);
  for (int i = 0; i < kPageCount; ++i) {
    const QString caption = QString::fromLatin1(PageCaption(static_cast<Page>(i)));
    auto* source = new TabSheet(Name(kPageNames[i], false));
    auto* destination = new TabSheet(Name(kPageNames[i], true));
    pageControlSrc_->addPage(source, caption);
    pageControlDest_->addPage(destination, caption);
    connect(destination, &TabSheet::blankPressed, this, &TQuorvelForm::TabTwpRge2MouseDown);
    if (static_cast<Page>(i) == Page::LatLong) {
      BuildLatLongPage(source, false);
      BuildLatLongPage(destination, true);
    }
  }
  splitter_->addWidget(pageControlSrc_);
  splitter_->addWidget(pageControlDest_);
  splitter_->setStretchFactor(0, 1);
  splitter_->setStretchFactor(1, 1);
  splitter_->setSizes({1000, 1000});
}

void TQuorvelForm::BuildLatLongPage(TabSheet* page, bool destination) {
  auto* grid = new QGridLayout(page);
  auto* lat = new FieldEdit(Name("EditALatD", destination), page);
  auto* lon = new FieldEdit(Name("EditALonD", destination), page);
  auto* ns = new RadioGroup(Name("RGNS", destination), QString(),
                            {QStringLiteral("N"), QStringLiteral("S")}, 2, page);
  auto* ew = new RadioGroup(Name("RGEW", destination), QString(),
                            {QStringLiteral("E"), QStringLiteral("W")}, 2, page);
  ns->setItemIndex(0);
  ew->setItemIndex(1);
  auto* deg = new QRadioButton(QStringLiteral("DDD.DDDDDD"), page);
  auto* dms = new QRadioButton(QStringLiteral("DDDMMSS.SS"), page);
  deg->setObjectName(Name("RadioDeg", destination));
  dms->setObjectName(Name("RadioDMS", destination));
  auto* notation = new QButtonGroup(page);
  notation->addButton(deg);
  notation->addButton(dms);
  deg->setChecked(true);
  grid->addWidget(new QLabel(QStringLiteral("Latitude"), page), 0, 0);
  grid->addWidget(lat, 0, 1);
  grid->addWidget(ns, 0, 2);
  grid->addWidget(new QLabel(QStringLiteral("Longitude"), page), 1, 0);
  grid->addWidget(lon, 1, 1);
  grid->addWidget(ew, 1, 2);
  grid->addWidget(deg, 2, 0, 1, 3);
  grid->addWidget(dms, 3, 0, 1, 3);
  grid->setRowStretch(4, 1);

  connect(ns, &RadioGroup::clicked, this, &TQuorvelForm::RGNSClick);
  connect(ew, &RadioGroup::clicked, this, &TQuorvelForm::RGNSClick);
  if (destination) {
    lat->setOutput(true);
    lon->setOutput(true);
    connect(lon, &FieldEdit::altKeyDown, this, [this, lon] { EditALatDExit(lon); });
    return;
  }
  for (FieldEdit* field : {lat, lon}) {
    connect(field, &FieldEdit::exited, this, [this, field] { EditALatDExit(field); });
    connect(field, &FieldEdit::altKeyDown, this, [this, field] { EditALatDExit(field); });
  }
}

void TQuorvelForm::BuildBottomBar(QWidget* parent, QVBoxLayout* layout) {
  auto* bar = new QHBoxLayout;
  const struct {
    const char* name;
    const char* caption;
    const char* hint;
    void (TQuorvelForm::*handler)();
  } buttons[] = {
      {"BitBtnFind", "&Find", "Execute request", &TQuorvelForm::BitBtnFindClick},
      {"BitBtnClear", "&Clear", "Clear Quorvel Form", &TQuorvelForm::BitBtnClearClick},
      {"BitBtnHelp", "&Help", nullptr, &TQuorvelForm::BitBtnHelpClick},
      {"BitBtnAbout", "&About", nullptr, &TQuorvelForm::BitBtnAboutClick},
      {"BitBtnExit", "E&xit", "Exit Form", &TQuorvelForm::BitBtnExitClick},
  };
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromLatin1(b.caption), parent);
    button->setObjectName(QString::fromLatin1(b.name));
    // Accelerators act without taking the focus from the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setMinimumWidth(60);
    if (b.hint) button->setToolTip(QString::fromLatin1(b.hint));
    connect(button, &QPushButton::clicked, this, b.handler);
    bar->addWidget(button);
  }
  layout->addLayout(bar);
}

void TQuorvelForm::FormCreate() {
  WindowSettings(settingsPath_).restoreSize(this, kSection);
  comboBox1_->setCurrentIndex(0);
  comboBox2_->setCurrentIndex(0);
  if (auto* prec = findChild<QComboBox*>(QStringLiteral("ComboBoxPrec"))) prec->setCurrentIndex(-1);
  if (auto* prec = findChild<QComboBox*>(QStringLiteral("ComboBoxPrec2"))) prec->setCurrentIndex(3);
  ResetConversionState(state_);
  created_ = true;
}

void TQuorvelForm::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  WindowSettings(settingsPath_).storeSize(this, kSection);
}

QString TQuorvelForm::statusText() const { return statusLine_->text(); }

QString TQuorvelForm::fieldText(const char* name) const {
  const auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name));
  if (edit) return edit->text();
  const auto* box = findChild<QComboBox*>(QString::fromLatin1(name));
  return box ? box->currentText() : QString();
}

bool TQuorvelForm::choiceIs(const char* group, int item) const {
  const auto* g = findChild<RadioGroup*>(QString::fromLatin1(group));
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
  const auto* dms2 = findChild<QRadioButton*>(QStringLiteral("RadioDMS2"));
  v.RadioDMS2 = dms2 && dms2->isChecked();
  v.EditUtm2 = text("EditUtm2");
  v.EditCMer2 = text("EditCMer2");
  v.RGEWM2West = choiceIs("RGEWM2", 1);
  v.ComboBoxPrec2 = text("ComboBoxPrec2");
  v.EditMilZn2 = text("EditMilZn2");
  return v;
}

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

void TQuorvelForm::BitBtnFindClick() {
  RunOutcome outcome;
  try {
    RunConversion(state_, CollectWindowValues(), outcome);
  } catch (...) {
    ApplyOutcome(outcome);  // what the run wrote before it stopped
    throw;
  }
  ApplyOutcome(outcome);
}

void TQuorvelForm::TabTwpRge2MouseDown() { BitBtnFindClick(); }

void TQuorvelForm::BitBtnClearClick() {
  for (QLineEdit* edit : findChildren<QLineEdit*>()) {
    if (qobject_cast<QComboBox*>(edit->parentWidget())) continue;  // datum and precision boxes
    edit->clear();
  }
  if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBoxAType"))) box->setChecked(false);
  if (auto* box = findChild<QCheckBox*>(QStringLiteral("CheckBoxAType2"))) box->setChecked(false);
  for (const char* name : {"RadioDeg", "RadioDeg2"}) {
    if (auto* b = findChild<QRadioButton*>(QString::fromLatin1(name))) b->setChecked(true);
  }
  for (const auto& c : kClearChoices) {
    if (auto* group = findChild<RadioGroup*>(QString::fromLatin1(c.group))) group->setItemIndex(c.item);
  }
  for (const auto& t : kClearTexts) {
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(t.field)))
      edit->setText(QString::fromLatin1(t.text));
  }
  ResetConversionState(state_);
  // The datum shown stays the datum used.
  ComboBox1Change();
  for (const char* name : kClearPolyconicZeros) {
    if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(name))) edit->setText(QStringLiteral("0.0"));
  }
  if (auto* prec = findChild<QComboBox*>(QStringLiteral("ComboBoxPrec"))) prec->setCurrentIndex(-1);
  if (auto* prec = findChild<QComboBox*>(QStringLiteral("ComboBoxPrec2"))) prec->setCurrentIndex(3);
}

void TQuorvelForm::BitBtnHelpClick() {
  THelpTool help(settingsPath_, this);
  help.exec();
}

void TQuorvelForm::BitBtnAboutClick() {
  TAboutBox about(settingsPath_, this);
  about.setVersion(QStringLiteral("Version 1.13"));
  about.exec();
}

void TQuorvelForm::BitBtnExitClick() { close(); }

void TQuorvelForm::ComboBox1Change() {
  const int index = comboBox1_->currentIndex();
  comboBox2_->setCurrentIndex(index);
  ApplyDatumChoice(state_, index);
}

void TQuorvelForm::RGNSClick() {
  const auto* dms = findChild<QRadioButton*>(QStringLiteral("RadioDMS"));
  LatLongChoice choice;
  choice.packedDms = dms && dms->isChecked();
  choice.south = choiceIs("RGNS", 1);
  choice.west = choiceIs("RGEW", 1);
  RebuildSourceLatLong(state_, fieldText("EditALatD").toStdString(),
                       fieldText("EditALonD").toStdString(), choice);
}

void TQuorvelForm::EditALatDExit(FieldEdit* field) {
  EditXoffExit(field);
  RGNSClick();
}

void TQuorvelForm::EditXoffExit(FieldEdit* field) {
  const QString ruled = QString::fromStdString(NumberRule(field->text().toStdString()));
  if (ruled != field->text()) field->setText(ruled);
}

}  // namespace quorvel::ui
