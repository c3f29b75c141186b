// The field and choice handlers of the main window and the one place where
// they are wired to the pages' controls. Each handler reads the controls,
// calls the rule or builder of src/app and writes the result back.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "app/field_rules.h"
#include "app/page_texts.h"
#include "app/ui/error_report.h"
#include "app/ui/quorvel_form.h"
#include "app/ui/widgets.h"
#include "geodesy/conventions.h"

namespace quorvel::ui {

namespace {

using Handler = void (TQuorvelForm::*)();
using ExitHandler = void (TQuorvelForm::*)(FieldEdit*);

// Rebuilds on every change of a text, a choice or a tick, whoever made it.
struct ChangeWiring {
  // Run through ReportParseErrors on each textChanged of these fields, each clicked of these radio
  // groups and each toggled of these boxes. The names are object names, looked up by field, group
  // and checkBox.
  Handler handler;
  std::initializer_list<const char*> fields;
  std::initializer_list<const char*> groups;
  std::initializer_list<const char*> checkBoxes;
};

// Each entry rebuilds one whole code, template or parameter set from all its controls, so a change
// to any of them runs the same handler. A field can also have an exit rule in kExits: EditLSD
// rebuilds the township code as it is typed and is reformatted by EditRgeExit when left.
const ChangeWiring kChanges[] = {
    {&TQuorvelForm::EditMerChange,
     {"EditLSD", "EditSec", "EditTwp", "EditRge", "EditMer"},
     {"RadioGroupArea", "RadioGroupPt"},
     {"CheckBoxAType"}},
    {&TQuorvelForm::EditPQChange,
     {"EditQtr", "EditUnit", "EditBC", "EditPQ", "EditLQ", "EditSix"},
     {"RadioGroupBCArea", "RadioGroupBCPt"},
     {}},
    {&TQuorvelForm::EditGLatChange,
     {"EditUnt", "EditSc", "EditGLat", "EditGLatM", "EditGLon", "EditGLonM"},
     {"RadioGroupCLArea", "RadioGroupCLPt"},
     {}},
    {&TQuorvelForm::RGNSClick, {}, {"RGNS", "RGEW", "RGNS2", "RGEW2"}, {}},
    {&TQuorvelForm::EditCMer1Change,
     {"EditBase1", "EditOb1", "EditScale1", "EditNOrg1", "EditEOrg1", "EditCMer1", "EditMEast",
      "EditMNorth"},
     {"RGNSM1", "RGEWM1"},
     {}},
    {&TQuorvelForm::EditLamCMer1Change,
     {"EditLamEOrg1", "EditLamNorg1", "EditLamNLat1", "EditLamSLat1", "EditLamCMer1",
      "EditLamBase1", "EditLamEast1", "EditLamNorth1"},
     {"RGEWL1", "RGNSL1", "RGNSN1", "RGNSS1"},
     {}},
    {&TQuorvelForm::EditPolyCMer1Change,
     {"EditPolyEOrg1", "EditPolyNOrg1", "EditPolyCMer1", "EditPolyBase1", "EditPolyEast1",
      "EditPolyNorth1"},
     {"RGEWP1", "RGNSP1"},
     {}},
    {&TQuorvelForm::EditUtmChange, {"EditUtm", "EditEast", "EditNorth"}, {}, {}},
    {&TQuorvelForm::RadioGroupArea2Click, {}, {"RadioGroupArea2", "RadioGroupPt2"}, {}},
    {&TQuorvelForm::RadioGroupBCArea2Click, {}, {"RadioGroupBCArea2", "RadioGroupBCPt2"}, {}},
    {&TQuorvelForm::RadioGroupCLArea2Click, {}, {"RadioGroupCLArea2", "RadioGroupCLPt2"}, {}},
    {&TQuorvelForm::EditCMer2Change,
     {"EditOb2", "EditEOrg2", "EditScale2", "EditNOrg2", "EditCMer2", "EditBase2"},
     {"RGEWM2", "RGNSM2"},
     {}},
    {&TQuorvelForm::EditLamCMer2Change,
     {"EditLamEOrg2", "EditLamNOrg2", "EditLamNLat2", "EditLamSLat2", "EditLamCMer2",
      "EditLamBase2"},
     {"RGEWL2", "RGNSL2", "RGNSN2", "RGNSS2"},
     {}},
    {&TQuorvelForm::EditPolyCMer2Change,
     {"EditPolyEOrg2", "EditPolyNOrg2", "EditPolyCMer2", "EditPolyBase2"},
     {"RGEWP2", "RGNSP2"},
     {}},
    {&TQuorvelForm::EditUtm2Change, {"EditUtm2"}, {}, {}},
};

// Exit rules: run when the focus leaves the field and when a key goes down
// in it with exactly Alt held.
struct ExitWiring {
  // Connected to altKeyDown always, and to exited too where the wiring asks for it.
  ExitHandler handler;
  std::initializer_list<const char*> fields;
};

// A rule's rewrite goes through SetRuled, so a field also listed in kChanges has its code rebuilt
// once more only when the rule changed its text.
const ExitWiring kExits[] = {
    {&TQuorvelForm::EditRgeExit,
     {"EditLSD", "EditSec", "EditRge", "EditSix", "EditGLat", "EditGLatM", "EditGLonM"}},
    {&TQuorvelForm::EditTwpExit, {"EditTwp", "EditUnit", "EditPQ", "EditGLon"}},
    {&TQuorvelForm::EditScExit, {"EditSc"}},
    {&TQuorvelForm::EditLQExit, {"EditQtr", "EditBC", "EditLQ", "EditUnt"}},
    {&TQuorvelForm::EditMerExit, {"EditMer"}},
    {&TQuorvelForm::EditXoffExit,
     {"EditXoff", "EditYoff", "EditXOffBC", "EditYOffBC", "EditXOffCL", "EditYOffCL", "EditEast",
      "EditNorth", "EditOb1", "EditScale1", "EditEOrg1", "EditNOrg1", "EditCMer1", "EditBase1",
      "EditMEast", "EditMNorth", "EditLamEOrg1", "EditLamNorg1", "EditLamNLat1", "EditLamSLat1",
      "EditLamCMer1", "EditLamBase1", "EditLamEast1", "EditLamNorth1", "EditPolyEOrg1",
      "EditPolyNOrg1", "EditPolyCMer1", "EditPolyBase1", "EditPolyEast1", "EditPolyNorth1",
      "EditOb2", "EditScale2", "EditEOrg2", "EditNOrg2", "EditCMer2", "EditBase2",
      "EditLamEOrg2", "EditLamNOrg2", "EditLamNLat2", "EditLamSLat2", "EditLamCMer2",
      "EditLamBase2", "EditPolyEOrg2", "EditPolyNOrg2", "EditPolyCMer2", "EditPolyBase2"}},
    {&TQuorvelForm::EditALatDExit, {"EditALatD", "EditALonD"}},
    {&TQuorvelForm::EditUtmExit, {"EditUtm", "EditMilZn", "EditUtm2", "EditMilZn2"}},
    {&TQuorvelForm::EditMilCodeExit, {"EditMilCode"}},
};

// Output fields of destination pages that still run a rule on Alt with a key.
const ExitWiring kAltKeysOnly[] = {
    {&TQuorvelForm::EditTwpExit, {"EditGLon2"}},
    {&TQuorvelForm::EditRgeExit, {"EditGLonM2"}},
    {&TQuorvelForm::EditXoffExit, {"EditXOffCL2", "EditPolyNorth2"}},
    {&TQuorvelForm::EditALatDExit, {"EditALonD2"}},
};

// Writes a rule's result back; an unchanged text raises no change event.
void SetRuled(FieldEdit* field, const std::string& ruled) {
  const QString text = QString::fromStdString(ruled);
  if (text != field->text()) field->setText(text);
}

}  // namespace

// Every handler is wrapped in ReportParseErrors, so a ParseError from a rule or builder is shown
// in an error box and the other handlers keep working. Each call adds its connections anew, so
// calling this twice would run every handler twice per event.
void TQuorvelForm::WireHandlers() {
  for (const ChangeWiring& w : kChanges) {
    const Handler h = w.handler;
    // The member pointer is copied into the lambda, so each connection keeps its own handler after
    // the loop moves on.
    auto run = [this, h] { ReportParseErrors(this, [this, h] { (this->*h)(); }); };
    for (const char* name : w.fields) connect(field(name), &QLineEdit::textChanged, this, run);
    for (const char* name : w.groups) connect(group(name), &RadioGroup::clicked, this, run);
    for (const char* name : w.checkBoxes)
      connect(checkBox(name), &QCheckBox::toggled, this, run);
  }
  // With onExit false only Alt with a key is wired, as the output fields of kAltKeysOnly need. The
  // field pointer is captured, so the rule rewrites the very field that raised the event.
  auto wireExit = [this](ExitHandler h, FieldEdit* f, bool onExit) {
    auto run = [this, h, f] { ReportParseErrors(this, [this, h, f] { (this->*h)(f); }); };
    // exited is also emitted by FillFromPaste, so a pasted field goes through these same rules.
    if (onExit) connect(f, &FieldEdit::exited, this, run);
    connect(f, &FieldEdit::altKeyDown, this, run);
  };
  for (const ExitWiring& w : kExits)
    for (const char* name : w.fields) wireExit(w.handler, field(name), true);
  // These fields get no exited connection, so leaving one keeps its text as it is.
  for (const ExitWiring& w : kAltKeysOnly)
    for (const char* name : w.fields) wireExit(w.handler, field(name), false);

  // A blank press on any destination page runs the same handler, TabTwpRge2MouseDown, whichever
  // page raised it.
  for (int i = 0; i < pageControlDest_->count(); ++i)
    connect(pageControlDest_->page(i), &TabSheet::blankPressed, this,
            [this] { ReportParseErrors(this, [this] { TabTwpRge2MouseDown(); }); });
}

// Exit rules.

void TQuorvelForm::EditRgeExit(FieldEdit* f) { SetRuled(f, DigitRule(f->text().toStdString(), 1, 2)); }

// One rule serves every field listed with it in kExits; the field is passed in as f and rewritten
// through SetRuled.
void TQuorvelForm::EditTwpExit(FieldEdit* f) { SetRuled(f, DigitRule(f->text().toStdString(), 1, 3)); }

void TQuorvelForm::EditScExit(FieldEdit* f) { SetRuled(f, DigitRule(f->text().toStdString(), 2, 2)); }

void TQuorvelForm::EditLQExit(FieldEdit* f) { SetRuled(f, LetterRule(f->text().toStdString())); }

void TQuorvelForm::EditMerExit(FieldEdit* f) { SetRuled(f, MeridianRule(f->text().toStdString())); }

void TQuorvelForm::EditXoffExit(FieldEdit* f) { SetRuled(f, NumberRule(f->text().toStdString())); }

void TQuorvelForm::EditUtmExit(FieldEdit* f) { SetRuled(f, ZoneRule(f->text().toStdString())); }

// No kChanges entry lists EditALatD or EditALonD, so typing in them does not rebuild the source.
// Leaving them, or Alt with a key, does, and the number rule runs first so RGNSClick reads the
// rewritten text.
void TQuorvelForm::EditALatDExit(FieldEdit* f) {
  EditXoffExit(f);
  RGNSClick();
}

void TQuorvelForm::EditMilCodeExit(FieldEdit* f) {
  // An empty reference leaves the precision box as it is.
  if (f->text().isEmpty()) return;
  auto* precision = findChild<QComboBox*>(QStringLiteral("ComboBoxPrec"));
  const int digits = MilitaryPrecision(f->text().toStdString());
  // A negative result clears the field and leaves the box with no item chosen.
  if (digits < 0) f->clear();
  // A reference of more than five digits per coordinate has no item to show.
  precision->setCurrentIndex(digits >= 0 && digits < precision->count() ? digits : -1);
}

// Source codes and texts.

void TQuorvelForm::EditMerChange() {
  // The whole township code is rebuilt from every part at once, so the order in which the user
  // edits them does not matter. The area is passed as an index, the point as its item text.
  state_.SourceTownshipCode = TownshipCode({.lsd = text("EditLSD"),
                                            .section = text("EditSec"),
                                            .township = text("EditTwp"),
                                            .range = text("EditRge"),
                                            .meridian = text("EditMer"),
                                            .area = group("RadioGroupArea")->itemIndex(),
                                            .point = group("RadioGroupPt")->itemText().toStdString(),
                                            .aType = checkBox("CheckBoxAType")->isChecked()});
}

// Built as EditMerChange builds its code, from the six fields, the area index and the point text.
void TQuorvelForm::EditPQChange() {
  state_.SourceBcNtsCode = BcNtsCode({.quarter = text("EditQtr"),
                                      .unit = text("EditUnit"),
                                      .zone = text("EditBC"),
                                      .primary = text("EditPQ"),
                                      .lettered = text("EditLQ"),
                                      .sixteenth = text("EditSix"),
                                      .area = group("RadioGroupBCArea")->itemIndex(),
                                      .point = group("RadioGroupBCPt")->itemText().toStdString()});
}

// The Frontier source code, from its six fields and two choices, in the same way.
void TQuorvelForm::EditGLatChange() {
  state_.SourceFrontierCode =
      FrontierCode({.unit = text("EditUnt"),
                    .section = text("EditSc"),
                    .latitude = text("EditGLat"),
                    .latitudeMinutes = text("EditGLatM"),
                    .longitude = text("EditGLon"),
                    .longitudeMinutes = text("EditGLonM"),
                    .area = group("RadioGroupCLArea")->itemIndex(),
                    .point = group("RadioGroupCLPt")->itemText().toStdString()});
}

// Index 1 of RGNS and RGEW means south and west. The packed DMS flag is read from the RadioDMS
// button on each rebuild.
void TQuorvelForm::RGNSClick() {
  const auto* dms = findChild<QRadioButton*>(QStringLiteral("RadioDMS"));
  RebuildSourceLatLong(state_, text("EditALatD"), text("EditALonD"),
                       {.packedDms = dms->isChecked(),
                        .south = choiceIs("RGNS", 1),
                        .west = choiceIs("RGEW", 1)});
}

// The source projection pages also pass their easting and northing texts, which the destination
// pages (EditCMer2Change and the two after it) do not.
void TQuorvelForm::EditCMer1Change() {
  RebuildSourceMercatorParams(state_.SourceMercatorParams,
                              {.base = text("EditBase1"),
                               .oblique = text("EditOb1"),
                               .scale = text("EditScale1"),
                               .northOrigin = text("EditNOrg1"),
                               .eastOrigin = text("EditEOrg1"),
                               .centralMeridian = text("EditCMer1"),
                               .south = choiceIs("RGNSM1", 1)},
                              text("EditMEast"), text("EditMNorth"));
}

// Four hemisphere choices, each true when its second item is chosen.
void TQuorvelForm::EditLamCMer1Change() {
  RebuildSourceLambertParams(state_.SourceLambertParams,
                             {.centralMeridian = text("EditLamCMer1"),
                              .base = text("EditLamBase1"),
                              .northLatitude = text("EditLamNLat1"),
                              .southLatitude = text("EditLamSLat1"),
                              .northOrigin = text("EditLamNorg1"),
                              .eastOrigin = text("EditLamEOrg1"),
                              .west = choiceIs("RGEWL1", 1),
                              .south = choiceIs("RGNSL1", 1),
                              .northSouth = choiceIs("RGNSN1", 1),
                              .southSouth = choiceIs("RGNSS1", 1)},
                             text("EditLamEast1"), text("EditLamNorth1"));
}

// The same pattern as the Lambert page, with two hemisphere choices.
void TQuorvelForm::EditPolyCMer1Change() {
  RebuildSourcePolyconicParams(state_.SourcePolyconicParams,
                               {.centralMeridian = text("EditPolyCMer1"),
                                .base = text("EditPolyBase1"),
                                .northOrigin = text("EditPolyNOrg1"),
                                .eastOrigin = text("EditPolyEOrg1"),
                                .west = choiceIs("RGEWP1", 1),
                                .south = choiceIs("RGNSP1", 1)},
                               text("EditPolyEast1"), text("EditPolyNorth1"));
}

// Destination templates and parameter texts.

void TQuorvelForm::RadioGroupArea2Click() {
  // The system digit follows the source page's A-type box as it stands now.
  state_.DestTownshipTemplate =
      TownshipTemplate(state_.DestTownshipTemplate, group("RadioGroupPt2")->itemText().toStdString(),
                       checkBox("CheckBoxAType")->isChecked(), group("RadioGroupArea2")->itemIndex());
}

// Each template is rebuilt from the one it replaces, with the point text and area index chosen
// now.
void TQuorvelForm::RadioGroupBCArea2Click() {
  state_.DestBcNtsTemplate =
      BcNtsTemplate(state_.DestBcNtsTemplate, group("RadioGroupBCPt2")->itemText().toStdString(),
                    group("RadioGroupBCArea2")->itemIndex());
}

void TQuorvelForm::RadioGroupCLArea2Click() {
  state_.DestFrontierTemplate = FrontierTemplate(
      state_.DestFrontierTemplate, group("RadioGroupCLPt2")->itemText().toStdString(),
      group("RadioGroupCLArea2")->itemIndex());
}

void TQuorvelForm::EditCMer2Change() {
  RebuildMercatorParams(state_.DestMercatorParams, {.base = text("EditBase2"),
                                                    .oblique = text("EditOb2"),
                                                    .scale = text("EditScale2"),
                                                    .northOrigin = text("EditNOrg2"),
                                                    .eastOrigin = text("EditEOrg2"),
                                                    .centralMeridian = text("EditCMer2"),
                                                    .south = choiceIs("RGNSM2", 1)});
}

// Each destination parameter set is rebuilt in place in state_, from its texts and hemisphere
// choices alone.
void TQuorvelForm::EditLamCMer2Change() {
  RebuildLambertParams(state_.DestLambertParams, {.centralMeridian = text("EditLamCMer2"),
                                                  .base = text("EditLamBase2"),
                                                  .northLatitude = text("EditLamNLat2"),
                                                  .southLatitude = text("EditLamSLat2"),
                                                  .northOrigin = text("EditLamNOrg2"),
                                                  .eastOrigin = text("EditLamEOrg2"),
                                                  .west = choiceIs("RGEWL2", 1),
                                                  .south = choiceIs("RGNSL2", 1),
                                                  .northSouth = choiceIs("RGNSN2", 1),
                                                  .southSouth = choiceIs("RGNSS2", 1)});
}

void TQuorvelForm::EditPolyCMer2Change() {
  RebuildPolyconicParams(state_.DestPolyconicParams, {.centralMeridian = text("EditPolyCMer2"),
                                                      .base = text("EditPolyBase2"),
                                                      .northOrigin = text("EditPolyNOrg2"),
                                                      .eastOrigin = text("EditPolyEOrg2"),
                                                      .west = choiceIs("RGEWP2", 1),
                                                      .south = choiceIs("RGNSP2", 1)});
}

// Datum.

void TQuorvelForm::ComboBox1Change() {
  const int index = comboBox1_->currentIndex();
  // With the datum shift on, the destination keeps its own datum.
  if (!datumShift_ || !datumShift_->isChecked()) comboBox2_->setCurrentIndex(index);
  ApplyDatumChoice(state_, index);
}

}  // namespace quorvel::ui
