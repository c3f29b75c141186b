// Whatever is typed into whatever field, and whatever pages are chosen, the
// window reports what it cannot read and goes on working.
#include <gtest/gtest.h>

#include "ui/form_fixture.h"

namespace quorvel::ui {
namespace {

TEST_F(FormTest, AnyTextInAnyFieldLeavesTheWindowWorking) {
  const QStringList texts = {
      "-",  ".",   "+",     "-.",   "1e999",  "99999999999999999999", "", "   ", "\xff", "W",
      "-0", "1.",  "abc",   "\t5",  "0x10",   "nan",  "inf",  "12345678901234567890123456789",
      "E9", "5TT", "00",    "-1",   "61X",    "11UNA1234567890",
  };
  QList<FieldEdit*> fields = form_->findChildren<FieldEdit*>();
  for (const QString& t : texts) {
    for (FieldEdit* f : fields) {
      f->setText(t);
      Q_EMIT f->exited();
      Q_EMIT f->altKeyDown();
    }
    combo("ComboBoxPrec2")->setEditText(t);
    for (int source = 0; source < kPageCount; ++source) {
      for (int destination = 0; destination < kPageCount; ++destination) {
        form_->sourcePages()->setCurrentIndex(source);
        form_->destinationPages()->setCurrentIndex(destination);
        find();
      }
    }
    QTest::mouseClick(button("BitBtnClear"), Qt::LeftButton);
  }
  // Every report is one of the window's messages.
  for (const QString& m : std::as_const(messages_)) {
    const bool known = m.endsWith("is not a valid floating point value") ||
                       m.endsWith("is not a valid integer value") ||
                       m == "Range check error" ||
                       m == "Source Conversion Error: Invalid Parameter" ||
                       m == "Destination Conversion Error: Invalid Parameter";
    EXPECT_TRUE(known) << m.toStdString();
  }
  // And a plain conversion still works.
  messages_.clear();
  showLatLongPages();
  type("EditALatD", "49.5");
  type("EditALonD", "114.5");
  find();
  EXPECT_EQ(text("EditALatD2"), "49.5");  // north positive: passed through as typed
  EXPECT_EQ(text("EditALonD2"), "114.500000");
  EXPECT_EQ(form_->statusText(), "Conversion OK");
  EXPECT_TRUE(messages_.isEmpty());
}

}  // namespace
}  // namespace quorvel::ui
