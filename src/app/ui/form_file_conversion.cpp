// The main window's way into the file conversion dialog: the Convert file
// button, the File menu's entry and a file dropped anywhere on the window.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include "app/ui/convert_file_dialog.h"
#include "app/ui/quorvel_form.h"
#include "app/ui/widgets.h"

namespace quorvel::ui {

namespace {

// The destination the dialog offers first: the window's destination page,
// but Lat/Long while that is Twp/Rge, where the window opens (a list of
// wells is most often wanted as points), and for the projections that need
// parameters, which the dialog does not offer.
QString SystemOfPage(Page page) {
  switch (page) {
    case Page::BcNts: return QStringLiteral("nts");
    case Page::Frontier: return QStringLiteral("frontier");
    case Page::Utm: return QStringLiteral("utm");
    case Page::Military: return QStringLiteral("mgrs");
    default: return QStringLiteral("latlon");
  }
}

// The first local file a drag carries, or empty.
QString DroppedFile(const QMimeData* data) {
  if (data == nullptr || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return url.toLocalFile();
  return {};
}

// Files dragged onto the window: a file opens the dialog with it.
class FileDrop : public QObject {
 public:
  explicit FileDrop(TQuorvelForm* form) : QObject(form), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != form_) return false;
    if (e->type() == QEvent::DragEnter) {
      auto* drag = static_cast<QDragEnterEvent*>(e);
      if (DroppedFile(drag->mimeData()).isEmpty()) return false;
      drag->acceptProposedAction();
      return true;
    }
    if (e->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(e);
      const QString file = DroppedFile(drop->mimeData());
      if (file.isEmpty()) return false;
      drop->acceptProposedAction();
      form_->OpenConvertFile(file);
      return true;
    }
    return false;
  }

 private:
  TQuorvelForm* form_;
};

}  // namespace

void TQuorvelForm::InstallFileConversion() {
  // The menu has no Alt key of its own: Alt+F is Find's.
  QMenu* menu = menuBar()->findChild<QMenu*>(QStringLiteral("fileMenu"));
  if (menu == nullptr) {
    menu = menuBar()->addMenu(QStringLiteral("File"));
    menu->setObjectName(QStringLiteral("fileMenu"));
  }
  QAction* convert = menu->addAction(QStringLiteral("Convert a file..."));
  convert->setObjectName(QStringLiteral("convertFileAction"));
  convert->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
  connect(convert, &QAction::triggered, this, &TQuorvelForm::ConvertFileClick);
  setAcceptDrops(true);
  installEventFilter(new FileDrop(this));
}

void TQuorvelForm::ConvertFileClick() { OpenConvertFile(QString()); }

void TQuorvelForm::OpenConvertFile(const QString& input) {
  if (convertFile_ == nullptr) {
    const Page to = static_cast<Page>(pageControlDest_->currentIndex());
    convertFile_ = new TConvertFileDialog(sizes_.path(), survey_.path(), SystemOfPage(to), this);
  }
  if (!input.isEmpty() && !convertFile_->running()) convertFile_->setInput(input);
  convertFile_->show();
  convertFile_->raise();
  convertFile_->activateWindow();
}

}  // namespace quorvel::ui
