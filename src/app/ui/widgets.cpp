/*
 * Implements the window's small widgets on top of Qt's line edit, group box, button groups and
 * stacked widget. FieldEdit turns focus loss and Alt key presses into signals and sizes itself
 * from a sample text. RadioGroup and PageControl each keep a QButtonGroup whose button ids are
 * item or page indexes. A page control's tab buttons sit in a grid above a QStackedWidget, and a
 * tab click switches the stack through setCurrentIndex.
 */
#include "app/ui/widgets.h"

#include <algorithm>

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace quorvel::ui {

namespace {

// Only these four modifiers are compared, so keypad or group-switch flags do not stop a match; Alt
// with Shift held fails, and so does any held mouse button.
bool OnlyAlt(Qt::KeyboardModifiers modifiers) {
  return (modifiers & (Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier |
                       Qt::MetaModifier)) == Qt::AltModifier &&
         QGuiApplication::mouseButtons() == Qt::NoButton;
}

}  // namespace

FieldEdit::FieldEdit(const QString& name, QWidget* parent) : QLineEdit(parent) {
  setObjectName(name);
}

void FieldEdit::setUpperCase(bool on) { upperCase_ = on; }

void FieldEdit::setOutput(bool on) {
  // ClickFocus keeps the field reachable by the mouse for copying while Tab skips it; leaving
  // output mode restores the default base colour.
  setFocusPolicy(on ? Qt::ClickFocus : Qt::StrongFocus);
  QPalette p = palette();
  p.setColor(QPalette::Base, on ? p.color(QPalette::Button) : QPalette().color(QPalette::Base));
  setPalette(p);
}

void FieldEdit::setWidestText(const QString& text) {
  widestText_ = text;
  updateGeometry();
}

int FieldEdit::textRoom() const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QMargins margins = textMargins();
  // The line edit keeps two pixels of its own on each side of the text.
  return style()->subElementRect(QStyle::SE_LineEditContents, &option, this).width() -
         margins.left() - margins.right() - 2 * 2;
}

// The width that shows the widest text whole, from the font and the style
// at hand: the line edit's own hint leans on the font's widest glyph, which
// differs from font to font by much more than digits and capitals do.
QSize FieldEdit::minimumSizeHint() const {
  const QSize least = QLineEdit::minimumSizeHint();
  if (widestText_.isEmpty()) return least;
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QMargins margins = textMargins();
  // For example, a 50-pixel advance with zero text margins gives 54, and the style then adds its
  // frame around that.
  const int text = fontMetrics().horizontalAdvance(widestText_) + margins.left() +
                   margins.right() + 2 * 2;
  const QSize room = style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                               QSize(text, least.height()), this);
  // Only the width changes; the height stays the line edit's own least height.
  return {room.width(), least.height()};
}

QSize FieldEdit::sizeHint() const {
  const QSize wish = QLineEdit::sizeHint();
  if (widestText_.isEmpty()) return wish;
  // The preferred width never drops below the width that shows the widest text whole.
  return {std::max(minimumSizeHint().width(), wish.width()), wish.height()};
}

bool FieldEdit::event(QEvent* e) {
  // An Alt accelerator is offered to the focused field first: the field's
  // rule runs, then the accelerator acts as usual.
  if (e->type() == QEvent::ShortcutOverride) {
    auto* key = static_cast<QKeyEvent*>(e);
    // ShortcutOverride arrives before Qt matches the key to an accelerator, so handlers of
    // altKeyDown run before the accelerator acts.
    if (OnlyAlt(key->modifiers())) Q_EMIT altKeyDown();
  }
  return QLineEdit::event(e);
}

void FieldEdit::focusOutEvent(QFocusEvent* e) {
  // The base handler runs first so the field has already lost focus when handlers of exited run.
  QLineEdit::focusOutEvent(e);
  Q_EMIT exited();
}

void FieldEdit::keyPressEvent(QKeyEvent* e) {
  // Only a press of the Alt key itself goes through here; Alt combined with another key is caught
  // by the ShortcutOverride branch in event().
  if (OnlyAlt(e->modifiers()) && e->key() == Qt::Key_Alt) Q_EMIT altKeyDown();
  if (upperCase_ && e->text().size() == 1) {
    const QChar c = e->text().at(0);
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
      // The copy keeps the key code, modifiers and repeat state and changes only the text, so
      // typing 'q' inserts 'Q'; digits and letters outside a-z pass unchanged.
      QKeyEvent upper(e->type(), e->key(), e->modifiers(), QString(c.toUpper()), e->isAutoRepeat(),
                      e->count());
      QLineEdit::keyPressEvent(&upper);
      return;
    }
  }
  QLineEdit::keyPressEvent(e);
}

RadioGroup::RadioGroup(const QString& name, const QString& title, const QStringList& items,
                       int columns, QWidget* parent)
    : QGroupBox(title, parent), buttons_(new QButtonGroup(this)), items_(items) {
  setObjectName(name);
  auto* grid = new QGridLayout(this);
  // A group without a title sits beside a field as a plain row of buttons.
  if (title.isEmpty()) {
    setFlat(true);
    grid->setContentsMargins(0, 0, 0, 0);
  } else {
    grid->setContentsMargins(3, 0, 3, 1);
  }
  grid->setHorizontalSpacing(4);
  grid->setVerticalSpacing(0);
  for (int i = 0; i < items.size(); ++i) {
    auto* b = new QRadioButton(items[i], this);
    b->setObjectName(name + QStringLiteral("_") + QString::number(i));
    buttons_->addButton(b, i);
    // Items fill rows left to right: with 2 columns, 5 items sit at rows 0, 0, 1, 1, 2.
    grid->addWidget(b, i / columns, i % columns);
  }
  // idToggled fires for both the unchecked and the newly checked button; filtering on checked
  // gives one clicked per change, including changes made through setItemIndex.
  connect(buttons_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) Q_EMIT clicked();
  });
}

// Gives -1 while no button is checked.
int RadioGroup::itemIndex() const { return buttons_->checkedId(); }

void RadioGroup::setItemIndex(int index) {
  // An index with no button is ignored, and checking the already checked button emits nothing.
  if (QAbstractButton* b = buttons_->button(index)) b->setChecked(true);
}

QString RadioGroup::itemText() const {
  const int i = itemIndex();
  return i >= 0 && i < items_.size() ? items_[i] : QString();
}

TabSheet::TabSheet(const QString& name, QWidget* parent) : QWidget(parent) {
  setObjectName(name);
}

void TabSheet::mousePressEvent(QMouseEvent* e) {
  // Presses on labels reach the page too; only the page's own surface counts.
  if (childAt(e->position().toPoint()) == nullptr) Q_EMIT blankPressed();
  QWidget::mousePressEvent(e);
}

PageControl::PageControl(const QString& name, int tabsPerRow, QWidget* parent)
    : QWidget(parent),
      tabsPerRow_(tabsPerRow),
      tabs_(new QGridLayout),
      tabGroup_(new QButtonGroup(this)),
      stack_(new QStackedWidget(this)) {
  setObjectName(name);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  tabs_->setSpacing(0);
  column->addLayout(tabs_);
  stack_->setFrameShape(QFrame::StyledPanel);
  column->addWidget(stack_, 1);
  tabGroup_->setExclusive(true);
  connect(tabGroup_, &QButtonGroup::idClicked, this, &PageControl::setCurrentIndex);
}

void PageControl::addPage(TabSheet* page, const QString& caption) {
  // The new page's index equals the count before it is appended, and it is also its button id in
  // tabGroup_.
  const int index = count();
  auto* tab = new QPushButton(caption, this);
  tab->setObjectName(page->objectName() + QStringLiteral("Tab"));
  tab->setCheckable(true);
  tab->setFocusPolicy(Qt::TabFocus);
  // Tabs share the row's width, each never narrower than its caption.
  tab->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  tab->setMinimumWidth(std::max(40, tab->sizeHint().width()));
  tabGroup_->addButton(tab, index);
  // With 3 tabs per row, index 4 goes to row 1, column 1.
  tabs_->addWidget(tab, index / tabsPerRow_, index % tabsPerRow_);
  stack_->addWidget(page);
  pages_.append(page);
  // The stack already shows its first widget, so checking the first tab keeps tab and page in step
  // without a currentChanged signal.
  if (index == 0) tab->setChecked(true);
}

int PageControl::currentIndex() const { return stack_->currentIndex(); }

void PageControl::setCurrentIndex(int index) {
  // Out-of-range indexes are ignored, so button(index) below is never null.
  if (index < 0 || index >= count()) return;
  tabGroup_->button(index)->setChecked(true);
  // Clicking the current tab again re-checks it but does not emit currentChanged.
  if (index != stack_->currentIndex()) {
    stack_->setCurrentIndex(index);
    Q_EMIT currentChanged(index);
  }
}

// QList::value gives null for an index out of range.
TabSheet* PageControl::page(int index) const { return pages_.value(index); }

QPushButton* PageControl::tabButton(int index) const {
  return qobject_cast<QPushButton*>(tabGroup_->button(index));
}

}  // namespace quorvel::ui
