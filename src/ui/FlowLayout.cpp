/*
 * Lays out items left to right and wraps to a new row when the next item would pass the right
 * edge. Arrange does both jobs: heightForWidth runs it only to measure, and setGeometry runs it to
 * place the items.
 */
#include "ui/FlowLayout.h"

#include <QWidget>
#include <algorithm>

namespace trevona {

TFlowLayout::~TFlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

QSize TFlowLayout::minimumSize() const {
  QSize size;
  for (const QLayoutItem* item : Items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

int TFlowLayout::Arrange(const QRect& rect, bool place) const {
  const QMargins m = contentsMargins();
  const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
  int x = area.x(), y = area.y(), rowHeight = 0;
  for (QLayoutItem* item : Items_) {
    if (item->widget() && item->widget()->isHidden()) continue;
    const QSize hint = item->sizeHint();
    // Only an item that is not first in its row wraps, so an item wider than the area still gets a
    // row of its own.
    if (x > area.x() && x + hint.width() > area.right() + 1) {
      x = area.x();
      y += rowHeight + Gap_;
      rowHeight = 0;
    }
    if (place) item->setGeometry(QRect(QPoint(x, y), QSize(std::min(hint.width(), area.width()), hint.height())));
    x += hint.width() + Gap_;
    rowHeight = std::max(rowHeight, hint.height());
  }
  return y + rowHeight - rect.y() + m.bottom();
}

}  // namespace trevona
