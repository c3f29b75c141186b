// The eighteen pages of the main window: fields, captions, start texts,
// choice groups and hints. Source and destination twins are built by the same
// function; the destination's outputs are marked as such. Handlers are wired
// afterwards, in form_handlers.cpp.
#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/ui/form_pages.h"
#include "app/ui/widgets.h"

namespace quorvel::ui {

namespace {

// Shared by the UTM and Military pages, where it is the tooltip of both the zone caption and the
// zone field.
constexpr const char* kZoneHint =
    "Full Zone is 1-60 for Longitude with C-X (excluding I,O) for Latitude appended.";
// OffsetRows puts this tooltip on the East and North captions, not on the fields.
constexpr const char* kOffsetHint = "Offset from Twp/Rge Section or BC/NTS Unit Corner";

// Items of a two-column group: northSouth starts on item 0, "N".
const QStringList kNorthSouth = {QStringLiteral("N"), QStringLiteral("S")};
// Items of a two-column group: eastWest starts on item 1, "W".
const QStringList kEastWest = {QStringLiteral("E"), QStringLiteral("W")};
// The nine reference points of every survey page; each page's point group starts on index 4, which
// is "CC".
const QStringList kPoints = {"NW", "WC", "SW", "NC", "CC", "SC", "NE", "EC", "SE"};

// What a field is: typed letters upper-cased, and/or an output of the page.
// The widest value a page's field shows: a result written "%12.3f".
constexpr const char* kWidestValue = "-9999999.999";

// Bit flags: a kind is tested with & and combined with |, so kUpper | kOutput gives 3, an
// upper-cased output.
enum FieldKind : unsigned { kPlain = 0, kUpper = 1, kOutput = 2 };

// A page under construction: source or destination, with helpers that give
// each control its name, start value and look.
class PageMaker {
 public:
  // The page pointer is not owned; each control made here is given the page as Qt parent, and the
  // page deletes it.
  PageMaker(TabSheet* page, bool destination) : page_(page), destination_(destination) {}

  bool destination() const { return destination_; }
  // The source or the destination name of a control.
  QString name(const char* source, const char* dest) const {
    // Control names are plain ASCII, so Latin-1 converts them unchanged; the destination name is
    // picked whenever destination_ is set.
    return QString::fromLatin1(destination_ ? dest : source);
  }

  // A null start leaves the field empty and a null hint leaves it without a tooltip. Every field
  // first gets kWidestValue as its widest text, so a result field is wide enough for
  // "-9999999.999".
  FieldEdit* field(const char* source, const char* dest, const char* start = nullptr,
                   unsigned kind = kPlain, const char* hint = nullptr) const {
    auto* f = new FieldEdit(name(source, dest), page_);
    if (start) f->setText(QString::fromLatin1(start));
    // kind & kUpper is 0 or 1 and converts to the bool the setter takes; the output flag on the
    // next line works the same way.
    f->setUpperCase(kind & kUpper);
    f->setOutput(kind & kOutput);
    if (hint) f->setToolTip(QString::fromLatin1(hint));
    // CodeRow replaces this width with "W00" after the field is made, so code fields come out
    // narrow.
    f->setWidestText(QString::fromLatin1(kWidestValue));
    return f;
  }
  // A field that is an output on the destination page.
  FieldEdit* value(const char* source, const char* dest, const char* start = nullptr,
                   unsigned kind = kPlain, const char* hint = nullptr) const {
    // On the destination page kOutput is added to whatever kind is passed; on the source page the
    // kind is unchanged. For example, value(..., kUpper) gives kind 1 on the source page and 3 on
    // the destination page.
    return field(source, dest, start, kind | (destination_ ? kOutput : kPlain), hint);
  }

  // Captions are never outputs; the hint gives the caption the same tooltip as its field.
  QLabel* label(const char* text, const char* hint = nullptr) const {
    auto* l = new QLabel(QString::fromLatin1(text), page_);
    if (hint) l->setToolTip(QString::fromLatin1(hint));
    return l;
  }

  // The start choice is an item index, set after the group is built. Example: start 4 on kPoints
  // selects "CC".
  RadioGroup* group(const char* source, const char* dest, const QString& title,
                    const QStringList& items, int columns, int start) const {
    auto* g = new RadioGroup(name(source, dest), title, items, columns, page_);
    g->setItemIndex(start);
    return g;
  }
  // Hemisphere group: two columns, starting on "N".
  RadioGroup* northSouth(const char* source, const char* dest) const {
    return group(source, dest, QString(), kNorthSouth, 2, 0);
  }
  // East/west group: two columns, starting on "W".
  RadioGroup* eastWest(const char* source, const char* dest) const {
    return group(source, dest, QString(), kEastWest, 2, 1);
  }

  // The box comes back without a layout; callers give it one through FrameGrid.
  QGroupBox* frame(const char* title) const {
    auto* box = new QGroupBox(QString::fromLatin1(title), page_);
    return box;
  }

  // A start text that only the source page has.
  const char* sourceStart(const char* start) const { return destination_ ? nullptr : start; }

  TabSheet* page() const { return page_; }

 private:
  // Not owned; every control made by this helper is parented to it.
  TabSheet* page_;
  // Chooses the names ending in 2 and the output marking for all controls made through this
  // helper.
  bool destination_;
};

// Passing the page to the QGridLayout constructor installs the grid as the page's layout, so
// callers only add widgets.
QGridLayout* PageGrid(QWidget* page) {
  auto* grid = new QGridLayout(page);
  grid->setContentsMargins(4, 3, 4, 3);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  return grid;
}

// Rows of caption, field and an optional choice group inside a frame.
QGridLayout* FrameGrid(QGroupBox* box) {
  // The top margin is 0 because the group box's title already leaves space above the first row.
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(4, 0, 4, 2);
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(2);
  return grid;
}

// A row of short code fields with their captions above them.
void CodeRow(QGridLayout* grid, int row, int column, const PageMaker& p,
             std::initializer_list<std::pair<const char*, FieldEdit*>> fields) {
  // Each pair takes two grid rows, the caption at row and the field at row + 1, and the column
  // moves one step per pair. The Twp/Rge call at row 1, column 0 puts captions in row 1, columns 0
  // to 4, and fields in row 2. That is why the next block starts at row 3.
  for (const auto& [caption, f] : fields) {
    auto* l = p.label(caption);
    grid->addWidget(l, row, column, Qt::AlignBottom | Qt::AlignHCenter);
    // This runs after field() set kWidestValue and replaces it, so short codes get narrow columns.
    f->setWidestText(QStringLiteral("W00"));
    f->setAlignment(Qt::AlignCenter);
    grid->addWidget(f, row + 1, column);
    ++column;
  }
}

// The offsets of a survey page, East and North on one row; their captions
// carry the hint.
void OffsetRows(QGridLayout* grid, int row, int columns, const PageMaker& p, FieldEdit* east,
                FieldEdit* north) {
  // A nested row spans all the grid's columns, so the offset fields are not tied to the widths of
  // the code columns above them.
  auto* box = new QHBoxLayout;
  box->setSpacing(4);
  box->addWidget(p.label("East", kOffsetHint));
  // With equal stretch, East and North share the row width evenly; the two captions keep their
  // natural width.
  box->addWidget(east, 1);
  box->addSpacing(6);
  box->addWidget(p.label("North", kOffsetHint));
  box->addWidget(north, 1);
  grid->addLayout(box, row, 0, 1, columns);
}

// The area group of a survey page on one row, the reference points under it
// laid out as the compass has them.
void AreaAndPoint(QGridLayout* grid, int row, int columns, RadioGroup* area, RadioGroup* point) {
  // The area group takes the row and the point group takes row + 1, so each caller leaves two rows
  // for this.
  grid->addWidget(area, row, 0, 1, columns);
  auto* box = new QHBoxLayout;
  box->addWidget(point);
  // The stretch keeps the point group at its natural width on the left instead of spreading it
  // across the page.
  box->addStretch(1);
  grid->addLayout(box, row + 1, 0, 1, columns);
}

// The caption is centred over span columns starting at column, on a single row.
void Heading(QGridLayout* grid, int row, int column, int span, const PageMaker& p,
             const char* text) {
  auto* l = p.label(text);
  l->setAlignment(Qt::AlignCenter);
  grid->addWidget(l, row, column, 1, span);
}

}  // namespace

// Rows: 0 heading, 1 and 2 codes, 3 and 4 area and point, 5 A-type box, 6 offsets. Row 7
// stretches, so everything stays at the top.
void BuildTwpRgePage(TabSheet* page, bool destination) {
  const PageMaker p(page, destination);
  QGridLayout* grid = PageGrid(page);
  Heading(grid, 0, 0, 5, p, "Meridian is of form Wn or En");
  CodeRow(grid, 1, 0, p,
          {{"LSD", p.value("EditLSD", "EditLSD2")},
           {"Sec", p.value("EditSec", "EditSec2")},
           {"Twp", p.value("EditTwp", "EditTwp2", nullptr, kUpper)},
           {"Rge", p.value("EditRge", "EditRge2")},
           {"Meridian", p.value("EditMer", "EditMer2", nullptr, kUpper)}});
  // Area starts on "LSD", index 0, in three columns; the reference point starts on index 4, "CC".
  AreaAndPoint(grid, 3, 5,
               p.group("RadioGroupArea", "RadioGroupArea2", QStringLiteral("Area"),
                       {"LSD", "Sec", "Sec plus road"}, 3, 0),
               p.group("RadioGroupPt", "RadioGroupPt2", QStringLiteral("Reference point"),
                       kPoints, 3, 4));
  // The check box is made here, not through PageMaker, so it takes its name from p.name directly.
  auto* aType = new QCheckBox(QStringLiteral("A-Type Township"), page);
  aType->setObjectName(p.name("CheckBoxAType", "CheckBoxAType2"));
  // The destination box is ticked by a result (ApplyOutcome sets CheckBoxAType2), so it is kept
  // out of the focus chain.
  if (destination) aType->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(aType, 5, 0, 1, 5);
  // Offsets start at "0.0" only on the source page; on the destination they are outputs and start
  // empty.
  OffsetRows(grid, 6, 5, p, p.value("EditXoff", "EditXOff2", p.sourceStart("0.0")),
             p.value("EditYoff", "EditYOff2", p.sourceStart("0.0")));
  grid->setRowStretch(7, 1);
}

// Six code columns (Qtr, Unit, Zn, PQ, LQ, Six), so the heading, area, point and offset rows all
// span 6.
void BuildBcNtsPage(TabSheet* page, bool destination) {
  const PageMaker p(page, destination);
  QGridLayout* grid = PageGrid(page);
  Heading(grid, 0, 0, 6, p, "<=== BC ===> <=== NTS ===>    ");
  CodeRow(grid, 1, 0, p,
          {{"Qtr", p.value("EditQtr", "EditQtr2", nullptr, kUpper)},
           {"Unit", p.value("EditUnit", "EditUnit2")},
           {"Zn", p.value("EditBC", "EditBC2", nullptr, kUpper)},
           {"PQ", p.value("EditPQ", "EditPQ2")},
           {"LQ", p.value("EditLQ", "EditLQ2", nullptr, kUpper)},
           {"Six", p.value("EditSix", "EditSix2")}});
  // Area has two items, starting on "Qtr"; the point starts on "CC".
  AreaAndPoint(grid, 3, 6,
               p.group("RadioGroupBCArea", "RadioGroupBCArea2", QStringLiteral("Area"),
                       {"Qtr", "Unit"}, 2, 0),
               p.group("RadioGroupBCPt", "RadioGroupBCPt2", QStringLiteral("Reference point"),
                       kPoints, 3, 4));
  OffsetRows(grid, 5, 6, p, p.value("EditXOffBC", "EditXOffBC2", p.sourceStart("0.0")),
             p.value("EditYOffBC", "EditYOffBC2", p.sourceStart("0.0")));
  // Offsets fill row 5, so row 6 takes the spare height.
  grid->setRowStretch(6, 1);
}

// The heading starts at column 2 and spans 4, so it stands above the Lat, Min, Long, Min columns
// and not above Unit and Sec.
void BuildFrontierPage(TabSheet* page, bool destination) {
  const PageMaker p(page, destination);
  QGridLayout* grid = PageGrid(page);
  Heading(grid, 0, 2, 4, p, "<= NE Grid Corner =>   ");
  CodeRow(grid, 1, 0, p,
          {{"Unit", p.value("EditUnt", "EditUnt2", nullptr, kUpper)},
           {"Sec", p.value("EditSc", "EditSc2")},
           {"Lat", p.value("EditGLat", "EditGLat2")},
           {"Min", p.value("EditGLatM", "EditGLatM2")},
           {"Long", p.value("EditGLon", "EditGLon2")},
           {"Min", p.value("EditGLonM", "EditGLonM2")}});
  AreaAndPoint(grid, 3, 6,
               p.group("RadioGroupCLArea", "RadioGroupCLArea2", QStringLiteral("Area"),
                       {"Unit", "Section"}, 2, 0),
               p.group("RadioGroupCLPt", "RadioGroupCLPt2", QStringLiteral("Reference point"),
                       kPoints, 3, 4));
  OffsetRows(grid, 5, 6, p, p.value("EditXOffCL", "EditXOffCL2", p.sourceStart("0.0")),
             p.value("EditYOffCL", "EditYOffCL2", p.sourceStart("0.0")));
  grid->setRowStretch(6, 1);
}

// The hemisphere groups sit in column 2, beside their fields; the format buttons span columns 1
// and 2 underneath.
void BuildLatLongPage(TabSheet* page, bool destination) {
  const PageMaker p(page, destination);
  QGridLayout* grid = PageGrid(page);
  grid->addWidget(p.label("Latitude"), 0, 0);
  grid->addWidget(p.value("EditALatD", "EditALatD2"), 0, 1);
  grid->addWidget(p.northSouth("RGNS", "RGNS2"), 0, 2);
  grid->addWidget(p.label("Longitude"), 1, 0);
  grid->addWidget(p.value("EditALonD", "EditALonD2"), 1, 1);
  grid->addWidget(p.eastWest("RGEW", "RGEW2"), 1, 2);
  // These two buttons are plain children of the page, not a RadioGroup, so they have no item
  // index; CollectWindowValues reads RadioDMS2 by name and isChecked.
  auto* deg = new QRadioButton(QStringLiteral("DDD.DDDDDD"), page);
  auto* dms = new QRadioButton(QStringLiteral("DDDMMSS.SS"), page);
  deg->setObjectName(p.name("RadioDeg", "RadioDeg2"));
  dms->setObjectName(p.name("RadioDMS", "RadioDMS2"));
  deg->setChecked(true);  // the two buttons share the page, so one excludes the other
  grid->addWidget(deg, 2, 1, 1, 2);
  grid->addWidget(dms, 3, 1, 1, 2);
  grid->setRowStretch(4, 1);
}

// The zone is made with field(), not value(), so it stays an input on the destination page as well
// (read as EditUtm2). Easting and Northing become outputs there.
void BuildUtmPage(TabSheet* page, bool destination) {
  const PageMaker p(page, destination);
  QGridLayout* grid = PageGrid(page);
  grid->addWidget(p.label("UTM Zone", kZoneHint), 0, 0);
  grid->addWidget(p.field("EditUtm", "EditUtm2", nullptr, kUpper, kZoneHint), 0, 1);
  grid->addWidget(p.label("Easting"), 1, 0);
  grid->addWidget(p.value("EditEast", "EditEast2"), 1, 1);
  grid->addWidget(p.label("Northing"), 2, 0);
  grid->addWidget(p.value("EditNorth", "EditNorth2"), 2, 1);
  grid->setRowStretch(3, 1);
}

// The four parameters and the origin are made with field(), so they are inputs on both pages and
// start with the same values. Only the Projection Values are outputs on the destination page.
void BuildMercatorPage(TabSheet* page, bool destination) {
  const PageMaker p(page, destination);
  QGridLayout* grid = PageGrid(page);
  // Each entry gives one caption and field row. row keeps counting after the loop: parameters in
  // rows 0 to 3, origin frame in 4, values frame in 5, stretch in 6.
  const struct {
    const char* caption;
    const char* source;
    const char* dest;
    const char* start;
    const char* hint;
  } rows[] = {
      {"Oblique angle", "EditOb1", "EditOb2", "0.0", "Transverse Mercator value"},
      {"Scale Factor", "EditScale1", "EditScale2", "0.9996", "UTM value"},
      {"Easting Origin", "EditEOrg1", "EditEOrg2", "500000.0",
       destination ? "UTM value" : "UTM valule"},
      {"Northing origin", "EditNOrg1", "EditNOrg2", "0.0", "UTM value for Northern hemisphere"},
  };
  int row = 0;
  for (const auto& r : rows) {
    grid->addWidget(p.label(r.caption, r.hint), row, 0);
    grid->addWidget(p.field(r.source, r.dest, r.start, kPlain, r.hint), row, 1);
    ++row;
  }
  QGroupBox* origin = p.frame("Projection Origin");
  QGridLayout* o = FrameGrid(origin);
  o->addWidget(p.label("Longitude"), 0, 0);
  o->addWidget(p.field("EditCMer1", "EditCMer2", nullptr, kUpper), 0, 1);
  o->addWidget(p.eastWest("RGEWM1", "RGEWM2"), 0, 2);
  o->addWidget(p.label("Latitude", "UTM value"), 1, 0);
  o->addWidget(p.field("EditBase1", "EditBase2", "0.0", kUpper, "UTM value"), 1, 1);
  o->addWidget(p.northSouth("RGNSM1", "RGNSM2"), 1, 2);
  // The frames span both columns of the page grid; row++ moves on only after the frame has been
  // placed.
  grid->addWidget(origin, row++, 0, 1, 2);
  QGroupBox* values = p.frame("Projection Values");
  QGridLayout* v = FrameGrid(values);
  v->addWidget(p.label("Easting"), 0, 0);
  v->addWidget(p.value("EditMEast", "EditMEast2"), 0, 1);
  v->addWidget(p.label("Northing"), 1, 0);
  v->addWidget(p.value("EditMNorth", "EditMNorth2"), 1, 1);
  grid->addWidget(values, row++, 0, 1, 2);
  grid->setRowStretch(row, 1);
}

// Three columns: the origin fields span columns 1 and 2 so that they match the width of the frames
// below, which span all three.
void BuildLambertPage(TabSheet* page, bool destination) {
  const PageMaker p(page, destination);
  QGridLayout* grid = PageGrid(page);
  grid->addWidget(p.label("Easting Origin"), 0, 0);
  grid->addWidget(p.field("EditLamEOrg1", "EditLamEOrg2", "0.0"), 0, 1, 1, 2);
  grid->addWidget(p.label("Northing origin"), 1, 0);
  grid->addWidget(p.field("EditLamNorg1", "EditLamNOrg2", "0.0"), 1, 1, 1, 2);
  QGroupBox* latitudes = p.frame("Projection Standard Latitudes");
  QGridLayout* s = FrameGrid(latitudes);
  s->addWidget(p.label("North Lat."), 0, 0);
  // The standard latitudes start at 77.0 and 49.0 on both pages; their hemisphere groups start on
  // "N".
  s->addWidget(p.field("EditLamNLat1", "EditLamNLat2", "77.0"), 0, 1);
  s->addWidget(p.northSouth("RGNSN1", "RGNSN2"), 0, 2);
  s->addWidget(p.label("South Lat."), 1, 0);
  s->addWidget(p.field("EditLamSLat1", "EditLamSLat2", "49.0"), 1, 1);
  s->addWidget(p.northSouth("RGNSS1", "RGNSS2"), 1, 2);
  grid->addWidget(latitudes, 2, 0, 1, 3);
  QGroupBox* origin = p.frame("Projection Origin");
  QGridLayout* o = FrameGrid(origin);
  o->addWidget(p.label("Longitude"), 0, 0);
  o->addWidget(p.field("EditLamCMer1", "EditLamCMer2", nullptr, kUpper), 0, 1);
  o->addWidget(p.eastWest("RGEWL1", "RGEWL2"), 0, 2);
  o->addWidget(p.label("Latitude"), 1, 0);
  // The base latitude starts at "0.0" on both pages, since field() is used, not sourceStart.
  o->addWidget(p.field("EditLamBase1", "EditLamBase2", "0.0", kUpper), 1, 1);
  o->addWidget(p.northSouth("RGNSL1", "RGNSL2"), 1, 2);
  grid->addWidget(origin, 3, 0, 1, 3);
  QGroupBox* values = p.frame("Projection Values");
  QGridLayout* v = FrameGrid(values);
  v->addWidget(p.label("Easting"), 0, 0);
  v->addWidget(p.value("EditLamEast1", "EditLamEast2"), 0, 1);
  v->addWidget(p.label("Northing"), 1, 0);
  v->addWidget(p.value("EditLamNorth1", "EditLamNorth2"), 1, 1);
  grid->addWidget(values, 4, 0, 1, 3);
  grid->setRowStretch(5, 1);
}

// The same layout as Lambert without the standard latitudes, in two columns; origin and base start
// the same on both pages.
void BuildPolyConicPage(TabSheet* page, bool destination) {
  const PageMaker p(page, destination);
  QGridLayout* grid = PageGrid(page);
  grid->addWidget(p.label("Easting Origin"), 0, 0);
  grid->addWidget(p.field("EditPolyEOrg1", "EditPolyEOrg2", "0.0"), 0, 1);
  grid->addWidget(p.label("Northing origin"), 1, 0);
  grid->addWidget(p.field("EditPolyNOrg1", "EditPolyNOrg2", "0.0"), 1, 1);
  QGroupBox* origin = p.frame("Projection Origin");
  QGridLayout* o = FrameGrid(origin);
  o->addWidget(p.label("Longitude"), 0, 0);
  o->addWidget(p.field("EditPolyCMer1", "EditPolyCMer2", nullptr, kUpper), 0, 1);
  o->addWidget(p.eastWest("RGEWP1", "RGEWP2"), 0, 2);
  o->addWidget(p.label("Latitude"), 1, 0);
  o->addWidget(p.field("EditPolyBase1", "EditPolyBase2", "0.0", kUpper), 1, 1);
  o->addWidget(p.northSouth("RGNSP1", "RGNSP2"), 1, 2);
  grid->addWidget(origin, 2, 0, 1, 2);
  QGroupBox* values = p.frame("Projection Values");
  QGridLayout* v = FrameGrid(values);
  v->addWidget(p.label("Easting"), 0, 0);
  v->addWidget(p.value("EditPolyEast1", "EditPolyEast2"), 0, 1);
  v->addWidget(p.label("Northing"), 1, 0);
  v->addWidget(p.value("EditPolyNorth1", "EditPolyNorth2"), 1, 1);
  grid->addWidget(values, 3, 0, 1, 2);
  grid->setRowStretch(4, 1);
}

// The zone stays an input on both pages; the military code is an upper-cased output on the
// destination page.
void BuildMilitaryPage(TabSheet* page, bool destination) {
  const PageMaker p(page, destination);
  QGridLayout* grid = PageGrid(page);
  grid->addWidget(p.label("UTM Zone", kZoneHint), 0, 0);
  grid->addWidget(p.field("EditMilZn", "EditMilZn2", nullptr, kUpper, kZoneHint), 0, 1);
  grid->addWidget(p.label("Military Code"), 1, 0);
  grid->addWidget(p.value("EditMilCode", "EditMilCode2", nullptr, kUpper), 1, 1);
  grid->addWidget(p.label("Precision"), 2, 0);
  auto* precision = new QComboBox(page);
  precision->setObjectName(p.name("ComboBoxPrec", "ComboBoxPrec2"));
  // Items are in order, so the item index equals the precision shown: index 3 is "3".
  precision->addItems({"0", "1", "2", "3", "4", "5"});
  // The destination box takes a typed precision too; the source box only
  // shows the precision of the code typed beside it.
  precision->setEditable(destination);
  // At least 64 pixels wide, or the box's own minimum if that is wider.
  precision->setMinimumWidth(std::max(64, precision->minimumSizeHint().width()));
  // The source box is skipped by Tab; it can still be clicked.
  if (!destination) precision->setFocusPolicy(Qt::NoFocus);
  grid->addWidget(precision, 2, 1, Qt::AlignLeft);
  grid->setRowStretch(3, 1);
}

// Each builder returns void, so return f(...) both calls it and leaves the switch. The same kind
// builds both twins.
void BuildPage(Page kind, TabSheet* page, bool destination) {
  switch (kind) {
    case Page::TwpRge: return BuildTwpRgePage(page, destination);
    case Page::BcNts: return BuildBcNtsPage(page, destination);
    case Page::Frontier: return BuildFrontierPage(page, destination);
    case Page::LatLong: return BuildLatLongPage(page, destination);
    case Page::Utm: return BuildUtmPage(page, destination);
    case Page::Mercator: return BuildMercatorPage(page, destination);
    case Page::Lambert: return BuildLambertPage(page, destination);
    case Page::PolyConic: return BuildPolyConicPage(page, destination);
    case Page::Military: return BuildMilitaryPage(page, destination);
  }
}

}  // namespace quorvel::ui
