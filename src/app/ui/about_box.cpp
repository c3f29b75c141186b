/*
 * Builds the About dialog: a framed panel with the drawn icon, the bold product name, a version
 * label the caller fills through setVersion, and a disclaimer, above a default OK button that
 * accepts. Its size is kept under the ABOUT key by WindowSizeKeeper: restored here, recorded on
 * each resize.
 */
#include "app/ui/about_box.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "app/ui/app_icon.h"


namespace quorvel::ui {

TAboutBox::TAboutBox(const QString& settingsPath, QWidget* parent)
    : QDialog(parent), sizes_(settingsPath, QStringLiteral("ABOUT")), version_(new QLabel(this)) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("About Quorvel"));

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  auto* icon = new QLabel(panel);
  icon->setObjectName(QStringLiteral("ProgramIcon"));
  icon->setPixmap(QuorvelIcon().pixmap(32, 32));
  auto* product = new QLabel(QStringLiteral("Quorvel"), panel);
  QFont bold = product->font();
  bold.setBold(true);
  product->setFont(bold);
  version_->setObjectName(QStringLiteral("Version"));
  version_->setParent(panel);
  auto* texts = new QVBoxLayout;
  texts->addWidget(product);
  texts->addWidget(version_);
  texts->addWidget(new QLabel(QStringLiteral("Made by the Quorvel project"), panel));
  texts->addWidget(new QLabel(QStringLiteral("Written by the Quorvel developers"), panel));
  texts->addWidget(new QLabel(QStringLiteral("Publication Q-1, 2026"), panel));
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addLayout(texts, 1);
  auto* disclaimer = new QLabel(
      QStringLiteral("This program accompanies an unedited report.\n"
                     "Check its results before relying on them."),
      panel);
  disclaimer->setWordWrap(true);
  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->addLayout(top);
  panelLayout->addWidget(disclaimer);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("OKButton"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);  // OKButtonClick

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel, 1);
  layout->addWidget(ok, 0, Qt::AlignHCenter);

  resize(410, 250);
  // Runs after the fixed resize, so a saved size wins over that default.
  sizes_.restore(this);
  // Centring must follow restore so it uses the final size; without a primary screen the position
  // is left to Qt.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
}

void TAboutBox::setVersion(const QString& text) { version_->setText(text); }

QString TAboutBox::version() const { return version_->text(); }

void TAboutBox::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  // The base handler runs first, so the keeper records the size after the change.
  sizes_.resized(this);
}

}  // namespace quorvel::ui
