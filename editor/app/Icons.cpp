/*
 * Paints the editor's toolbar buttons, list items, folder, drag images and about picture with
 * QPainter, without loading image files. The public functions prepare a transparent pixmap,
 * directly or through Draw16, and call the shape helpers on its painter. Page and FolderShape use
 * fixed coordinates for a 16 x 16 picture, while Shirt and Shield scale to the rectangle they are
 * given. The helpers leave their pen and brush set on the painter, so code that draws after them
 * sets its own. As with any QPixmap, the application object must exist first.
 */
#include "editor/app/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace editor_icons {
namespace {

// Draws on a transparent 16 x 16 picture.
template <class Fn>
QPixmap Draw16(Fn fn) {
  QPixmap pm(16, 16);
  // A new pixmap has undefined contents, so it is cleared before the drawing.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  fn(p);
  return pm;
}

void Page(QPainter &p) {
  p.setPen(QColor(60, 60, 60));
  p.setBrush(Qt::white);
  // The half coordinates put a one-pixel line on the middle of a pixel; with antialiasing, whole
  // ones would smear it over two.
  QPolygonF page({QPointF(3.5, 1.5), QPointF(10.5, 1.5), QPointF(13.5, 4.5), QPointF(13.5, 14.5), QPointF(3.5, 14.5)});
  p.drawPolygon(page);
  p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4.5));
  p.drawLine(QPointF(10.5, 4.5), QPointF(13.5, 4.5));
}

void FolderShape(QPainter &p, bool open) {
  p.setPen(QColor(140, 110, 20));
  p.setBrush(QColor(240, 200, 80));
  p.drawRect(QRectF(1.5, 4.5, 13, 9));
  p.drawRect(QRectF(1.5, 2.5, 5, 2));
  // The lighter, slanted front is painted over the closed shape, so the order matters.
  if (open) {
    p.setBrush(QColor(255, 225, 120));
    p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
  }
}

void Shirt(QPainter &p, const QRectF &r, QColor colour) {
  const qreal w = r.width(), h = r.height();
  // Maps fractions of the rectangle to points: in the small item icon, with a 15 x 15 rectangle at
  // 0.5, at(0.3, 0.05) is (5, 1.25).
  auto at = [&](qreal x, qreal y) { return QPointF(r.left() + x * w, r.top() + y * h); };
  QPolygonF shirt({at(0.3, 0.05), at(0.42, 0.15), at(0.58, 0.15), at(0.7, 0.05), at(1.0, 0.3), at(0.85, 0.45),
                   at(0.78, 0.38), at(0.78, 0.95), at(0.22, 0.95), at(0.22, 0.38), at(0.15, 0.45), at(0.0, 0.3)});
  p.setPen(QPen(colour.darker(220), w / 16));
  p.setBrush(colour);
  p.drawPolygon(shirt);
}

void Shield(QPainter &p, const QRectF &r) {
  const qreal w = r.width(), h = r.height();
  QPainterPath path;
  path.moveTo(r.left() + 0.1 * w, r.top() + 0.08 * h);
  path.lineTo(r.left() + 0.9 * w, r.top() + 0.08 * h);
  path.lineTo(r.left() + 0.9 * w, r.top() + 0.5 * h);
  // The two curves mirror each other and meet in the tip at the middle of the bottom edge.
  path.quadTo(r.left() + 0.9 * w, r.top() + 0.85 * h, r.left() + 0.5 * w, r.top() + 0.97 * h);
  path.quadTo(r.left() + 0.1 * w, r.top() + 0.85 * h, r.left() + 0.1 * w, r.top() + 0.5 * h);
  path.closeSubpath();
  p.setPen(QPen(QColor(20, 40, 110), w / 16));
  p.setBrush(QColor(40, 90, 200));
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(r.left() + 0.45 * w, r.top() + 0.12 * h, 0.1 * w, 0.8 * h));
  p.drawEllipse(QPointF(r.left() + 0.5 * w, r.top() + 0.45 * h), 0.16 * w, 0.16 * h);
}

void Arrow(QPainter &p, QPointF from, QPointF to, QColor colour) {
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(from, to);
  QPointF d = to - from;
  // The lower limit of 1 avoids a division by zero when both ends are the same point.
  qreal len = std::max(1.0, std::hypot(d.x(), d.y()));
  // n is u turned by a quarter. From (8, 13) to (8, 5), u is (0, -1) and n is (1, 0), so the barbs
  // end at (11, 9) and (5, 9).
  QPointF u = d / len, n(-u.y(), u.x());
  p.drawLine(to, to - 4 * u + 3 * n);
  p.drawLine(to, to - 4 * u - 3 * n);
}

void Text(QPainter &p, const QRectF &r, const QString &text, QColor colour, int size) {
  QFont f = p.font();
  // A size in pixels keeps the letters within the picture whatever the screen's resolution in dots
  // per inch.
  f.setPixelSize(size);
  f.setBold(true);
  p.setFont(f);
  p.setPen(colour);
  p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

// An index outside 0 to 14 gives an empty, transparent icon.
QIcon Button(int index) {
  QPixmap pm = Draw16([index](QPainter &p) {
    switch (index) {
      case 0:  // new file
        Page(p);
        break;
      case 1:  // open
        FolderShape(p, true);
        break;
      case 2:  // save: a disk
        p.setPen(QColor(30, 30, 80));
        p.setBrush(QColor(60, 80, 170));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
      case 3:  // up one level
        FolderShape(p, false);
        Arrow(p, QPointF(8, 13), QPointF(8, 5), QColor(0, 110, 0));
        break;
      case 4: {  // cut: scissors
        p.setPen(QPen(QColor(40, 40, 40), 1.5));
        p.drawLine(QPointF(5, 1), QPointF(10, 10));
        p.drawLine(QPointF(11, 1), QPointF(6, 10));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(5, 12), 2.5, 2.5);
        p.drawEllipse(QPointF(11, 12), 2.5, 2.5);
        break;
      }
      case 5:  // copy: two pages
        // Translations add up: the first page lies at (-2, -1) and the second at (2, 1),
        // overlapping the first.
        p.translate(-2, -1);
        Page(p);
        p.translate(4, 2);
        Page(p);
        break;
      case 6:  // paste: a clipboard
        p.setPen(QColor(90, 60, 20));
        p.setBrush(QColor(190, 140, 70));
        p.drawRect(QRectF(2.5, 2.5, 10, 12));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6.5, 6.5, 8, 8));
        p.setBrush(QColor(120, 120, 120));
        p.drawRect(QRectF(5.5, 1.5, 4, 2));
        break;
      case 7:  // delete: a red cross
        p.setPen(QPen(QColor(200, 0, 0), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
      case 8:  // properties: a sheet with lines
        Page(p);
        p.setPen(QColor(0, 0, 160));
        for (int y = 6; y <= 12; y += 3) p.drawLine(QPointF(5, y), QPointF(12, y));
        break;
      case 9:  // views: four small squares
        p.setPen(QColor(40, 40, 40));
        p.setBrush(QColor(120, 160, 230));
        // i % 2 is the column and i / 2 the row, so square 3 starts at (8.5, 8.5).
        for (int i = 0; i < 4; ++i) p.drawRect(QRectF(1.5 + 7 * (i % 2), 1.5 + 7 * (i / 2), 5, 5));
        break;
      case 10:  // sort by name
        Text(p, QRectF(0, 0, 10, 8), "A", QColor(0, 0, 120), 8);
        Text(p, QRectF(0, 8, 10, 8), "Z", QColor(0, 0, 120), 8);
        Arrow(p, QPointF(13, 2), QPointF(13, 14), QColor(0, 110, 0));
        break;
      case 11:  // new item
        Page(p);
        p.setPen(QPen(QColor(0, 140, 0), 2));
        p.drawLine(QPointF(8, 6), QPointF(8, 13));
        p.drawLine(QPointF(4.5, 9.5), QPointF(11.5, 9.5));
        break;
      case 12:  // sort by number
        Text(p, QRectF(0, 0, 10, 8), "1", QColor(0, 0, 120), 8);
        Text(p, QRectF(0, 8, 10, 8), "9", QColor(0, 0, 120), 8);
        Arrow(p, QPointF(13, 2), QPointF(13, 14), QColor(0, 110, 0));
        break;
      case 13:  // help
        p.setPen(QColor(0, 60, 160));
        p.setBrush(QColor(230, 240, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        Text(p, QRectF(0, 0, 16, 16), "?", QColor(0, 60, 160), 11);
        break;
      case 14:  // renumber
        Text(p, QRectF(0, 0, 16, 16), "123", QColor(0, 0, 120), 7);
        break;
      default:
        break;
    }
  });
  return QIcon(pm);
}

QIcon Item(TItemKind kind, bool ghost) {
  QIcon icon;
  // Both sizes are drawn afresh from the scalable shapes, so the large icon is not an enlarged
  // small one.
  for (int size : {16, 32}) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The opacity applies to what is drawn after it, so it has to be set before the shape.
    if (ghost) p.setOpacity(0.4);
    if (kind == TItemKind::kTeam)
      Shield(p, QRectF(0, 0, size, size));
    else
      Shirt(p, QRectF(0.5, 0.5, size - 1, size - 1), QColor(210, 40, 40));
    // Painting is finished before the icon takes the pixmap.
    p.end();
    icon.addPixmap(pm);
  }
  return icon;
}

QIcon Folder() {
  QIcon icon;
  icon.addPixmap(Draw16([](QPainter &p) { FolderShape(p, false); }), QIcon::Normal);
  // Item views ask for the Selected mode on a selected row, which makes the folder appear open
  // there.
  icon.addPixmap(Draw16([](QPainter &p) { FolderShape(p, true); }), QIcon::Selected);
  return icon;
}

QPixmap DragImage(int index) {
  QPixmap pm(48, 48);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // Even indices give the large pictures; 0 and 1 are shields, 2 and 3 shirts.
  const bool large = index == 0 || index == 2;
  const qreal s = large ? 28 : 16;
  // Runs from back to front, so copy 0 ends on top and is the most opaque: 0.6, 0.73, then 0.86.
  // The rearmost large copy ends at 6 + 12 + 28 = 46, within the 48 pixels.
  for (int i = 2; i >= 0; --i) {
    QRectF r(6 + i * (large ? 6 : 9), 6 + i * (large ? 6 : 9), s, s);
    p.setOpacity(0.6 + 0.13 * (2 - i));
    if (index < 2)
      Shield(p, r);
    else
      Shirt(p, r, QColor(210, 40, 40));
  }
  return pm;
}

QPixmap AboutPicture() {
  QPixmap pm(64, 64);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  Shield(p, QRectF(2, 2, 44, 44));
  // Drawn second, so the shirt covers the lower right part of the shield.
  Shirt(p, QRectF(30, 28, 34, 34), QColor(210, 40, 40));
  return pm;
}

}  // namespace editor_icons
