/*
 * Draws the program icon with QPainter at 16, 32, 48 and 64 pixels and puts the four pixmaps into
 * one QIcon, so each size is drawn for itself rather than scaled.
 */
#include "app/ui/app_icon.h"

#include <QPainter>
#include <QPixmap>

namespace quorvel::ui {

namespace {

QPixmap Draw(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  // The sheet.
  p.setPen(QPen(QColor(40, 70, 40), s / 32));
  p.setBrush(QColor(236, 226, 190));
  p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.08, s * 0.08);
  // Township lines, six to a side.
  p.setPen(QPen(QColor(90, 120, 90), s / 64));
  // Five inner lines each way cut the sheet into six bands; positions and pen widths scale with
  // the size.
  for (int i = 1; i < 6; ++i) {
    const qreal at = s * (0.06 + 0.88 * i / 6.0);
    p.drawLine(QPointF(at, s * 0.06), QPointF(at, s * 0.94));
    p.drawLine(QPointF(s * 0.06, at), QPointF(s * 0.94, at));
  }
  // The point found, in one section.
  p.setPen(QPen(QColor(160, 20, 20), s / 20));
  p.setBrush(Qt::NoBrush);
  // The circle sits in the middle of the fourth column and the third row.
  const QPointF c(s * (0.06 + 0.88 * 3.5 / 6.0), s * (0.06 + 0.88 * 2.5 / 6.0));
  p.drawEllipse(c, s * 0.11, s * 0.11);
  p.drawLine(c - QPointF(s * 0.2, 0), c + QPointF(s * 0.2, 0));
  p.drawLine(c - QPointF(0, s * 0.2), c + QPointF(0, s * 0.2));
  return pixmap;
}

}  // namespace

QIcon QuorvelIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64}) icon.addPixmap(Draw(size));
  return icon;
}

}  // namespace quorvel::ui
