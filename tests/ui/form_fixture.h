// A main window on a temporary settings file, shown offscreen, with the error
// report recorded instead of shown, and helpers that type and click as the
// user does.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/ui/error_report.h"
#include "app/ui/quorvel_form.h"
#include "app/ui/widgets.h"

namespace quorvel::ui {

// The fields that have a start text, at start-up and after Clear; every
// other field starts empty.
inline QHash<QString, QString> FieldStartTexts() {
  return {
      {"EditXoff", "0.0"},       {"EditYoff", "0.0"},       {"EditXOffBC", "0.0"},
      {"EditYOffBC", "0.0"},     {"EditXOffCL", "0.0"},     {"EditYOffCL", "0.0"},
      {"EditBase1", "0.0"},      {"EditOb1", "0.0"},        {"EditScale1", "0.9996"},
      {"EditNOrg1", "0.0"},      {"EditEOrg1", "500000.0"}, {"EditBase2", "0.0"},
      {"EditOb2", "0.0"},        {"EditScale2", "0.9996"},  {"EditNOrg2", "0.0"},
      {"EditEOrg2", "500000.0"}, {"EditLamBase1", "0.0"},   {"EditLamNorg1", "0.0"},
      {"EditLamEOrg1", "0.0"},   {"EditLamNLat1", "77.0"},  {"EditLamSLat1", "49.0"},
      {"EditLamBase2", "0.0"},   {"EditLamNOrg2", "0.0"},   {"EditLamEOrg2", "0.0"},
      {"EditLamNLat2", "77.0"},  {"EditLamSLat2", "49.0"},  {"EditPolyBase1", "0.0"},
      {"EditPolyNOrg1", "0.0"},  {"EditPolyEOrg1", "0.0"},  {"EditPolyBase2", "0.0"},
      {"EditPolyNOrg2", "0.0"},  {"EditPolyEOrg2", "0.0"},
  };
}

// The size a window shows for a size wished (its design size or a stored
// one): the wish within the screen, grown to the least size its layout needs
// in the font and scale at hand. Where the font allows it, that is the wish.
inline QSize ShownSize(const QWidget& window, QSize wish) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  return wish.boundedTo(screen->availableGeometry().size())
      .expandedTo(window.minimumSizeHint())
      .expandedTo(window.minimumSize());
}

class FormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    messages_.clear();
    SetErrorBoxHook([this](const QString& text) { messages_ << text; });
    form_ = std::make_unique<TQuorvelForm>(settingsPath());
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  void TearDown() override {
    form_.reset();
    SetErrorBoxHook({});
  }

  QString settingsPath() const { return dir_.filePath(QStringLiteral("quorvel.INI")); }
  QLineEdit* edit(const char* name) const {
    auto* e = form_->findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(e, nullptr) << name;
    return e;
  }
  QString text(const char* name) const { return edit(name)->text(); }
  RadioGroup* group(const char* name) const {
    auto* g = form_->findChild<RadioGroup*>(QString::fromLatin1(name));
    EXPECT_NE(g, nullptr) << name;
    return g;
  }
  QCheckBox* checkBox(const char* name) const {
    auto* c = form_->findChild<QCheckBox*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  QComboBox* combo(const char* name) const {
    auto* c = form_->findChild<QComboBox*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  QRadioButton* radio(const char* name) const {
    auto* r = form_->findChild<QRadioButton*>(QString::fromLatin1(name));
    EXPECT_NE(r, nullptr) << name;
    return r;
  }
  QPushButton* button(const char* name) const {
    return form_->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  // Chooses an item of a group by its text, as a click on it does.
  void choose(const char* name, const char* item) const {
    RadioGroup* g = group(name);
    const int index = g->indexOf(QString::fromLatin1(item));
    ASSERT_GE(index, 0) << name << " " << item;
    g->setItemIndex(index);
  }
  // Types into a field and leaves it by moving the focus to another field.
  void typeAndLeave(const char* name, const QString& text, const char* next) {
    QLineEdit* e = edit(name);
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
    edit(next)->setFocus();
    QApplication::processEvents();
  }
  // Types into a field and leaves it for a field of the same page that has
  // no exit rule of its own to run.
  void type(const char* name, const QString& text) {
    QLineEdit* e = edit(name);
    e->setFocus();
    e->selectAll();
    if (text.isEmpty()) QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
    e->clearFocus();
    QApplication::processEvents();
  }
  void showPages(Page source, Page destination) {
    form_->sourcePages()->setCurrentIndex(static_cast<int>(source));
    form_->destinationPages()->setCurrentIndex(static_cast<int>(destination));
    QApplication::processEvents();
  }
  void showLatLongPages() { showPages(Page::LatLong, Page::LatLong); }
  void find() { QTest::mouseClick(button("BitBtnFind"), Qt::LeftButton); }

  QTemporaryDir dir_;
  QStringList messages_;
  std::unique_ptr<TQuorvelForm> form_;
};

}  // namespace quorvel::ui
