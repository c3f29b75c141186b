// Drawing the cell map: one whole redraw of a township at LSD level, as a
// zoom or a pan repaints it, into an image the size of a wide map panel. Fitted
// (section numbers only) and zoomed in to a section (every LSD's number).
// Runs offscreen; its budget is a frame, 16 ms.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <memory>
#include <string>

#include "app/cell_map.h"
#include "app/ui/cell_map_view.h"

namespace {

// The drawing needs fonts, hence an application; offscreen unless told.
void StartApplication() {
  static std::unique_ptr<QGuiApplication> app;
  if (app) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "bench_cell_map_paint";
  static char* argv[] = {name, nullptr};
  app = std::make_unique<QGuiApplication>(argc, argv);
}

void RedrawTownship(benchmark::State& state, double zoom) {
  StartApplication();
  quorvel::CellMapScene scene;
  std::string why;
  if (!quorvel::BuildCellMap({quorvel::MapCell{quorvel::Page::TwpRge, "1W5034051206CC0L"},
                              std::nullopt, quorvel::Place{51.902534, -114.583525}},
                             scene, why)) {
    state.SkipWithError(why.c_str());
    return;
  }
  quorvel::ui::PaintableScene paintable;
  quorvel::ui::PrepareScene(std::move(scene), paintable);
  // The panel of a window as wide as a laptop screen.
  QImage image(1200, 500, QImage::Format_ARGB32_Premultiplied);
  const QRectF bounds(image.rect());
  quorvel::ui::MapView view = quorvel::ui::FitView(paintable.scene, bounds);
  view.metresPerPixel /= zoom;
  for (auto _ : state) {
    QPainter painter(&image);
    quorvel::ui::PaintCellMap(painter, bounds, paintable, view, QString());
    painter.end();
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK_CAPTURE(RedrawTownship, fitted, 1.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RedrawTownship, section_zoom, 6.0)->Unit(benchmark::kMillisecond);

}  // namespace
