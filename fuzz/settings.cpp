// The window's settings file: whatever the file holds, reading it and
// applying the stored sizes leaves a window of a usable size, no larger than
// the screen, through the same code the window uses (offscreen, no display).
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ui/window_settings.h"
#include "fuzz/fuzz_check.h"

using namespace ostrel::fuzz;

namespace {
QApplication* app = nullptr;
QTemporaryDir* folder = nullptr;
QWidget* window = nullptr;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  app = new QApplication(*argc, *argv);
  // In memory where the system offers it: the file is written at every run.
  folder = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
               ? new QTemporaryDir(QStringLiteral("/dev/shm/quorvel-fuzz-XXXXXX"))
               : new QTemporaryDir;
  // Like every window of the program, it has a smallest layout.
  window = new QWidget;
  window->setMinimumSize(320, 240);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QString path = folder->filePath(QStringLiteral("quorvel.INI"));
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) Broken("cannot write the file");
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  }
  quorvel::ui::WindowSettings settings(path);
  window->resize(568, 480);
  for (const char* section : {"QUORVEL", "HELP_TOOL", "ABOUT"}) {
    settings.read(QString::fromLatin1(section), QStringLiteral("HEIGHT"));
    quorvel::ui::WindowSizeKeeper(path, QString::fromLatin1(section)).restore(window);
    Require(window->width() > 0 && window->height() > 0, "a window of no size");
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    Require(window->width() <= screen.width() && window->height() <= screen.height(),
            "a window larger than the screen");
  }
  return 0;
}
