/*
 * Draws a CellMapScene on a metre plane and lets the user move around it. PrepareScene turns the
 * scene's rings into polygons once, FitView and CellView choose a centre and metres per pixel, and
 * PaintCellMap draws fills, lines, labels, the point, the margins and the scale bar in that order.
 * CellMapView holds the prepared scene, the current view and a follow mode: fit and showCell set
 * the mode so a resize redoes that choice, while wheel zoom, dragging and setView switch it off so
 * the user's view survives a resize.
 */
#include "app/ui/cell_map_view.h"

#include <algorithm>
#include <cmath>

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

namespace quorvel::ui {

namespace {

// Room around the map for the labels of its edges.
constexpr qreal kMargin = 18;
// A label is drawn where its cell is at least this wide on screen.
constexpr qreal kMajorLabelRoom = 17;
// Minor labels need a wider cell than major ones before they show.
constexpr qreal kMinorLabelRoom = 20;
// A conversion's cell that a fit shows smaller than this, wide or high, is
// shown at the larger size instead, large enough for its neighbours'
// numbers.
constexpr double kLeastCellPixels = 16;
// The size such a cell is given: a 400 m cell that a fit shows 8 pixels wide falls under 16, so
// the view becomes 400 / 28, about 14.3 metres per pixel, centred on the cell.
constexpr double kCloseCellPixels = 28;
// Zoom per wheel notch, and the zoom's limits in metres per pixel.
constexpr double kZoomStep = 1.25;
// Wheel zoom and setView clamp to these limits.
constexpr double kFinestZoom = 0.05;
constexpr double kCoarsestZoom = 5000;

QPolygonF Polygon(const MapRing& ring) {
  QPolygonF p;
  p.reserve(static_cast<qsizetype>(ring.size()));
  for (const MapXY& v : ring) p << QPointF(v.x, v.y);
  return p;
}

// The plane to the drawing: y grows north on the plane and down on screen.
QTransform PlaneToScreen(const QRectF& area, const MapView& v) {
  // The transforms apply last to first: shift the view centre to the origin, scale and flip y,
  // then move to the area's centre. At 2 metres per pixel with centre (1000, 500), the plane point
  // (1100, 500) lands 50 pixels right of the area's centre.
  const double k = 1.0 / v.metresPerPixel;
  QTransform t;
  t.translate(area.center().x(), area.center().y());
  t.scale(k, -k);
  t.translate(-v.centre.x, -v.centre.y);
  return t;
}

QPen Cosmetic(const QColor& colour, qreal width, Qt::PenStyle style = Qt::SolidLine) {
  // A cosmetic pen keeps its width in screen pixels under the painter's metre scaling; a plain pen
  // of width 1 would be one metre wide.
  QPen pen(colour, width, style);
  pen.setCosmetic(true);
  return pen;
}

void PaintLines(QPainter& p, const PaintableScene& s) {
  const struct {
    MapLine line;
    QPen pen;
  } levels[] = {
      {MapLine::kCell, Cosmetic(QColor(170, 170, 170), 0)},
      {MapLine::kQuarter, Cosmetic(QColor(120, 120, 120), 1)},
      {MapLine::kMajor, Cosmetic(QColor(60, 60, 60), 1.5)},
      {MapLine::kBoundary, Cosmetic(Qt::black, 2.5)},
  };
  p.setBrush(Qt::NoBrush);
  for (const auto& level : levels) {
    p.setPen(level.pen);
    for (const QPolygonF& ring : s.lines[static_cast<int>(level.line)]) p.drawPolygon(ring);
  }
}

void PaintLabels(QPainter& p, const QTransform& t, const QRectF& area, const PaintableScene& s,
                 double metresPerPixel) {
  QFont major = p.font();
  major.setPointSizeF(std::max(6.0, major.pointSizeF()));
  major.setBold(true);
  QFont minor = p.font();
  // Uses the bold font's size after its floor, so minor labels run 1.5 points smaller but never
  // under 5.5.
  minor.setPointSizeF(std::max(5.5, major.pointSizeF() - 1.5));
  // Minor labels go first so major ones are drawn over them.
  for (const bool isMajor : {false, true}) {
    p.setFont(isMajor ? major : minor);
    p.setPen(isMajor ? QColor(30, 30, 30) : QColor(110, 110, 110));
    const qreal room = isMajor ? kMajorLabelRoom : kMinorLabelRoom;
    for (const MapLabel& l : s.scene.labels) {
      // A label shows only where its cell is wide enough on screen: an 800 m cell at 50 metres per
      // pixel is 16 pixels, under the 17 a major label needs.
      if (l.major != isMajor || l.size / metresPerPixel < room) continue;
      // The painter's transform is reset by now, so the label's place is mapped by hand and the
      // text keeps its screen size.
      const QPointF at = t.map(QPointF(l.at.x, l.at.y));
      // Only the label's centre is tested, so text from a label near the edge can reach past the
      // area.
      if (!area.contains(at)) continue;
      p.drawText(QRectF(at.x() - 40, at.y() - 20, 80, 40), Qt::AlignCenter,
                 QString::fromStdString(l.text));
    }
  }
}

// A reticle with an open middle, so the cell under a small cell's point
// still shows.
void PaintPoint(QPainter& p, const QTransform& t, const PaintableScene& s) {
  if (!s.scene.point) return;
  const QPointF at = t.map(QPointF(s.scene.point->x, s.scene.point->y));
  // The arms run from 4 to 11 pixels out, leaving the middle open.
  const QPointF arms[4][2] = {{{-11, 0}, {-4, 0}}, {{4, 0}, {11, 0}}, {{0, -11}, {0, -4}},
                              {{0, 4}, {0, 11}}};
  p.setBrush(Qt::NoBrush);
  // A wide white stroke under the red one keeps the reticle visible on dark lines.
  for (const auto& [pen, width] : {std::pair{QColor(Qt::white), 4.0}, {QColor(200, 0, 0), 2.0}}) {
    p.setPen(Cosmetic(pen, width));
    for (const auto& arm : arms) p.drawLine(at + arm[0], at + arm[1]);
  }
  p.setPen(Cosmetic(QColor(200, 0, 0), 1.5));
  p.drawEllipse(at, 2, 2);
}

void PaintScaleBar(QPainter& p, const QRectF& bounds, const QRectF& area, double metresPerPixel) {
  // The bar may take at most a third of the area's width; a bar of no pixels draws nothing.
  const ScaleBar bar = ScaleBarFor(metresPerPixel, area.width() / 3);
  if (bar.pixels <= 0) return;
  const QFontMetricsF metrics(p.font());
  const qreal y = bounds.bottom() - 5;
  // Right-aligned 4 pixels inside the area, on the bottom margin, with the caption to its left.
  const qreal x = area.right() - bar.pixels - 4;
  p.setPen(Cosmetic(Qt::black, 2));
  p.drawLine(QPointF(x, y), QPointF(x + bar.pixels, y));
  p.drawLine(QPointF(x, y - 4), QPointF(x, y));
  p.drawLine(QPointF(x + bar.pixels, y - 4), QPointF(x + bar.pixels, y));
  const QString caption = QString::fromStdString(bar.caption);
  p.drawText(QPointF(x - metrics.horizontalAdvance(caption) - 6, y), caption);
}

void PaintEdges(QPainter& p, const QRectF& bounds, const QRectF& area, const CellMapScene& s) {
  p.setPen(Qt::black);
  const QFontMetricsF metrics(p.font());
  const QString top = QString::fromStdString(s.top);
  // The top label is centred in the top margin, the bottom one sits in the left half of the bottom
  // margin, and the left one is turned a quarter turn in the left margin.
  p.drawText(QRectF(area.left(), bounds.top(), area.width(), kMargin), Qt::AlignCenter, top);
  p.drawText(QRectF(area.left(), area.bottom(), area.width() / 2, kMargin),
             Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(s.bottom));
  p.save();
  p.translate(bounds.left() + kMargin / 2, area.center().y());
  p.rotate(-90);
  p.drawText(QRectF(-area.height() / 2, -kMargin / 2, area.height(), kMargin), Qt::AlignCenter,
             QString::fromStdString(s.left));
  p.restore();
  // North up, in the top margin's right end.
  const qreal x = area.right() - 8;
  const qreal tip = bounds.top() + 3;
  const qreal tail = bounds.top() + kMargin - 3;
  p.drawLine(QPointF(x, tail), QPointF(x, tip));
  p.drawLine(QPointF(x - 3, tip + 4), QPointF(x, tip));
  p.drawLine(QPointF(x + 3, tip + 4), QPointF(x, tip));
  const QString north = QStringLiteral("N");
  p.drawText(QPointF(x - 6 - metrics.horizontalAdvance(north), bounds.top() + kMargin - 5), north);
}

}  // namespace

void PrepareScene(CellMapScene scene, PaintableScene& out) {
  // Reset first so no polygons from an earlier scene remain.
  out = PaintableScene();
  for (const MapRing& r : scene.roads) out.roads.push_back(Polygon(r));
  for (const MapOutline& o : scene.outlines)
    out.lines[static_cast<int>(o.line)].push_back(Polygon(o.ring));
  out.cell = Polygon(scene.cell);
  out.otherCell = Polygon(scene.otherCell);
  // Moved only after every ring has been turned into a polygon, since those loops read the scene.
  out.scene = std::move(scene);
}

QRectF MapArea(const QRectF& bounds) {
  // 18-pixel margins on the left, top and bottom carry the edge labels; the right side keeps only
  // 4.
  return bounds.adjusted(kMargin, kMargin, -4, -kMargin);
}

MapView FitView(const CellMapScene& scene, const QRectF& bounds) {
  MapView v;
  const QRectF area = MapArea(bounds);
  // An unset frame or an area with no room gives the default view.
  if (!scene.fit.set || area.width() <= 0 || area.height() <= 0) return v;
  v.centre = {(scene.fit.west + scene.fit.east) / 2, (scene.fit.south + scene.fit.north) / 2};
  // A little room around the frame.
  const double w = std::max(scene.fit.width(), 1.0) * 1.04;
  const double h = std::max(scene.fit.height(), 1.0) * 1.04;
  // The larger ratio makes both sides fit: a 9600 m square frame in a 300 by 200 area gives 9984 /
  // 300 = 33.28 and 9984 / 200 = 49.92, so 49.92 is kept.
  v.metresPerPixel = std::max(w / area.width(), h / area.height());
  return v;
}

MapView CellView(const CellMapScene& scene, const QRectF& bounds) {
  MapView v = FitView(scene, bounds);
  MapBox cell;
  cell.add(scene.cell);
  if (!cell.set) return v;
  const double shown = std::max(cell.width(), cell.height()) / v.metresPerPixel;
  // A cell that already shows at 16 pixels or more keeps the fit view.
  if (shown >= kLeastCellPixels) return v;
  v.metresPerPixel = std::max(cell.width(), cell.height()) / kCloseCellPixels;
  v.centre = {(cell.west + cell.east) / 2, (cell.south + cell.north) / 2};
  return v;
}

void PaintCellMap(QPainter& p, const QRectF& bounds, const PaintableScene& s, const MapView& view,
                  const QString& message) {
  p.fillRect(bounds, QColor(252, 252, 248));
  // An empty scene shows only the message.
  if (s.scene.empty()) {
    p.setPen(QColor(90, 90, 90));
    p.drawText(bounds.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap, message);
    return;
  }
  const QRectF area = MapArea(bounds);
  const QTransform t = PlaneToScreen(area, view);
  p.save();
  p.setClipRect(area);
  // Antialiasing is off for the fills and grid lines and turned on again for the cell's outline.
  p.setRenderHint(QPainter::Antialiasing, false);
  // Combined with the painter's own transform, so later drawing uses plane coordinates in metres.
  p.setTransform(t, true);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(222, 215, 196));
  for (const QPolygonF& road : s.roads) p.drawPolygon(road);
  p.setBrush(QColor(255, 214, 102, 200));
  p.drawPolygon(s.cell);
  PaintLines(p, s);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(Qt::NoBrush);
  p.setPen(Cosmetic(QColor(200, 120, 0), 2.5));
  p.drawPolygon(s.cell);
  if (!s.otherCell.isEmpty()) {
    p.setPen(Cosmetic(QColor(0, 90, 200), 2, Qt::DashLine));
    p.drawPolygon(s.otherCell);
  }
  // Labels and the point are placed in screen pixels through t, so the metre transform is dropped
  // before them.
  p.resetTransform();
  PaintLabels(p, t, area, s, view.metresPerPixel);
  PaintPoint(p, t, s);
  // Restoring lifts the clip, so the frame, the edge labels and the scale bar can draw in the
  // margins.
  p.restore();
  p.setPen(QColor(120, 120, 120));
  p.drawRect(area);
  PaintEdges(p, bounds, area, s.scene);
  PaintScaleBar(p, bounds, area, view.metresPerPixel);
}

CellMapView::CellMapView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("cellMap"));
  setToolTip(QStringLiteral("Wheel: zoom; drag: move; double-click: fit; right-click: copy the picture"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  message_ = QStringLiteral("The cell of a conversion is drawn here.");
}

void CellMapView::setScene(CellMapScene scene, const QString& message) {
  // The cell's label is compared before and after, so cellChanged is emitted only when it changes.
  const QString before = cell();
  PrepareScene(std::move(scene), scene_);
  // An empty message keeps the last one.
  if (!message.isEmpty()) message_ = message;
  // Each new scene resets the view onto its cell, whatever the user had zoomed to.
  showCell();
  if (cell() != before) Q_EMIT cellChanged();
}

QString CellMapView::cell() const { return QString::fromStdString(scene_.scene.cellLabel); }

void CellMapView::fit() {
  view_ = FitView(scene_.scene, rect());
  follow_ = Follow::kFit;
  update();
}

void CellMapView::showCell() {
  view_ = CellView(scene_.scene, rect());
  follow_ = Follow::kCell;
  update();
}

void CellMapView::setView(const MapView& view) {
  view_ = view;
  // The view is clamped to the zoom limits, and following stops, so a resize keeps it.
  view_.metresPerPixel = std::clamp(view_.metresPerPixel, kFinestZoom, kCoarsestZoom);
  follow_ = Follow::kNone;
  update();
}

void CellMapView::copyPicture() {
  // Copies the widget as drawn, margins and labels included.
  QGuiApplication::clipboard()->setImage(grab().toImage());
  Q_EMIT pictureCopied();
}

QSize CellMapView::sizeHint() const { return {320, 220}; }

// Tall enough for a township to show its sections' numbers, low enough for
// the window to fit a screen 768 pixels high in any of the fonts tried.
QSize CellMapView::minimumSizeHint() const { return {240, 140}; }

void CellMapView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  PaintCellMap(p, rect(), scene_, view_, message_);
}

void CellMapView::resizeEvent(QResizeEvent*) {
  // A view the user moved (follow off) keeps its centre and scale; the other modes are worked out
  // again for the new size.
  if (follow_ == Follow::kCell) showCell();
  if (follow_ == Follow::kFit) fit();
}

void CellMapView::wheelEvent(QWheelEvent* e) {
  if (scene_.scene.empty()) return;
  // 120 units per wheel notch. Turning away from the user is positive and gives a factor of
  // 1/1.25, which zooms in.
  const double notches = e->angleDelta().y() / 120.0;
  const double zoom = std::pow(kZoomStep, -notches);
  const double mpp = std::clamp(view_.metresPerPixel * zoom, kFinestZoom, kCoarsestZoom);
  // The plane's point under the pointer stays under it.
  const QPointF at = e->position() - MapArea(rect()).center();
  const double before = view_.metresPerPixel;
  // Moving the centre by the pointer's offset times the change in scale keeps the point under the
  // pointer. At 10 to 8 metres per pixel with the pointer 100 pixels right of centre, the centre
  // moves 200 m east: 1000 m before, 200 + 800 after.
  view_.centre.x += at.x() * (before - mpp);
  // Screen y grows downward and plane y grows north, so the sign is reversed.
  view_.centre.y -= at.y() * (before - mpp);
  view_.metresPerPixel = mpp;
  follow_ = Follow::kNone;
  update();
  e->accept();
}

void CellMapView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    copyPicture();
  } else if (e->button() == Qt::LeftButton) {
    dragging_ = true;
    dragFrom_ = e->position();
  }
}

void CellMapView::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const QPointF moved = e->position() - dragFrom_;
  dragFrom_ = e->position();
  // The centre moves against the drag so the map follows the pointer; dragFrom_ is updated each
  // time so each move counts only its own step.
  view_.centre.x -= moved.x() * view_.metresPerPixel;
  view_.centre.y += moved.y() * view_.metresPerPixel;
  follow_ = Follow::kNone;
  update();
}

void CellMapView::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void CellMapView::mouseDoubleClickEvent(QMouseEvent*) { fit(); }

}  // namespace quorvel::ui
