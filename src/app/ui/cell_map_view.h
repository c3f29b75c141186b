// The cell map panel: draws a CellMapScene (app/cell_map.h) north up, with
// the scale bar and the labels at the edges. A new scene opens on its cell
// (CellView); the wheel zooms about the pointer, a drag pans, a
// double-click shows the whole frame, a right-click copies the picture.
// `cell` is the label of the highlighted cell.
#pragma once

#include <QPolygonF>
#include <QString>
#include <QWidget>
#include <vector>

#include "app/cell_map.h"

class QPainter;

namespace quorvel::ui {

// Where the map looks: the plane's point at the middle of the drawing and
// the metres a pixel spans.
struct MapView {
  MapXY centre;
  double metresPerPixel = 1.0;
};

// A scene made ready for drawing: its rings as polygons, by level.
struct PaintableScene {
  CellMapScene scene;
  std::vector<QPolygonF> roads;
  std::vector<QPolygonF> lines[4];  // by MapLine
  QPolygonF cell, otherCell;
};
void PrepareScene(CellMapScene scene, PaintableScene& out);

// The room of the map itself inside a drawing of this size: the margins
// hold the edge labels.
QRectF MapArea(const QRectF& bounds);
// The view that shows the whole fit box in the map's room.
MapView FitView(const CellMapScene& scene, const QRectF& bounds);
// The view a conversion opens on: the fit, or closer around the cell where
// the fit would show it too small to see (a township's LSD in a low panel).
MapView CellView(const CellMapScene& scene, const QRectF& bounds);
// Draws the scene, or the message on an empty map.
void PaintCellMap(QPainter& painter, const QRectF& bounds, const PaintableScene& scene,
                  const MapView& view, const QString& message);

class CellMapView : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString cell READ cell NOTIFY cellChanged)
 public:
  explicit CellMapView(QWidget* parent = nullptr);

  // Shows a scene at its CellView; an empty scene shows the message instead.
  void setScene(CellMapScene scene, const QString& message = QString());
  QString cell() const;
  const CellMapScene& scene() const { return scene_.scene; }
  const MapView& view() const { return view_; }
  // Looks at another part of the plane, at another zoom, as a wheel or a
  // drag would.
  void setView(const MapView& view);

  // Copies the picture to the clipboard.
  void copyPicture();

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 Q_SIGNALS:
  void cellChanged();
  void pictureCopied();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void fit();
  void showCell();

  PaintableScene scene_;
  QString message_;
  MapView view_;
  // The view follows resizes, as the cell's view or the fit, until the user
  // zooms or pans.
  enum class Follow { kNone, kCell, kFit } follow_ = Follow::kCell;
  bool dragging_ = false;
  QPointF dragFrom_;
};

}  // namespace quorvel::ui
