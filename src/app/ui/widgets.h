// Small widgets the window is built from: an edit field with exit and Alt-key
// events, a radio group, a tab sheet that reports presses on its blank
// surface, and a page control whose tabs wrap onto several rows.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QPushButton;
class QStackedWidget;
class QGridLayout;

namespace quorvel::ui {

// A single-line field. `exited` follows the loss of focus; `altKeyDown`
// follows a key press while exactly Alt is held (Shift, Ctrl and mouse
// buttons not), before any Alt accelerator acts.
class FieldEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit FieldEdit(const QString& name, QWidget* parent = nullptr);
  // Typed letters a-z become capitals.
  void setUpperCase(bool on);
  // An output field: button-face colour, skipped by the Tab key.
  void setOutput(bool on);
  // The widest text the field is made to show whole; the layout never gives
  // it less room, whatever the font. Empty: the line edit's own least size.
  void setWidestText(const QString& text);
  QString widestText() const { return widestText_; }
  // Width in pixels of the room the text has inside the frame.
  int textRoom() const;

  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 Q_SIGNALS:
  void exited();
  void altKeyDown();

 protected:
  bool event(QEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  bool upperCase_ = false;
  QString widestText_;
};

// A titled group of radio buttons with one chosen item.
class RadioGroup : public QGroupBox {
  Q_OBJECT
 public:
  RadioGroup(const QString& name, const QString& title, const QStringList& items, int columns,
             QWidget* parent = nullptr);
  int itemIndex() const;
  void setItemIndex(int index);
  QString itemText() const;  // the chosen item's text, empty for none
  int indexOf(const QString& item) const { return items_.indexOf(item); }

 Q_SIGNALS:
  // The chosen item changed, by the user or by the window.
  void clicked();

 private:
  QButtonGroup* buttons_;
  QStringList items_;
};

// One page of a page control. `blankPressed` follows a mouse press on the
// page itself, not on one of its controls.
class TabSheet : public QWidget {
  Q_OBJECT
 public:
  TabSheet(const QString& name, QWidget* parent = nullptr);

 Q_SIGNALS:
  void blankPressed();

 protected:
  void mousePressEvent(QMouseEvent* e) override;
};

// Pages with their tabs on as many rows as it takes, every tab visible.
class PageControl : public QWidget {
  Q_OBJECT
 public:
  PageControl(const QString& name, int tabsPerRow, QWidget* parent = nullptr);
  void addPage(TabSheet* page, const QString& caption);
  int currentIndex() const;
  void setCurrentIndex(int index);
  TabSheet* page(int index) const;
  QPushButton* tabButton(int index) const;
  int count() const { return static_cast<int>(pages_.size()); }

 Q_SIGNALS:
  void currentChanged(int index);

 private:
  int tabsPerRow_;
  QGridLayout* tabs_;
  QButtonGroup* tabGroup_;
  QStackedWidget* stack_;
  QList<TabSheet*> pages_;
};

}  // namespace quorvel::ui
