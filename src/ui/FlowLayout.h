#pragma once
// A row of buttons that wraps onto further rows when the page is narrower
// than the row: long captions stay whole on a narrow side page.
#include <QLayout>
#include <QList>
#include <QRect>
#include <QSize>

namespace trevona {

class TFlowLayout : public QLayout {
 public:
  explicit TFlowLayout(int spacing = 4) : Gap_(spacing) {}
  ~TFlowLayout() override;

  void addItem(QLayoutItem* item) override { Items_.append(item); }
  int count() const override { return static_cast<int>(Items_.size()); }
  QLayoutItem* itemAt(int index) const override { return Items_.value(index); }
  QLayoutItem* takeAt(int index) override {
    return index >= 0 && index < Items_.size() ? Items_.takeAt(index) : nullptr;
  }
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return Arrange(QRect(0, 0, width, 0), false); }
  void setGeometry(const QRect& rect) override {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
  }
  QSize sizeHint() const override { return minimumSize(); }
  // As wide as the widest button: every caption fits once each button has a
  // row of its own.
  QSize minimumSize() const override;

 private:
  int Arrange(const QRect& rect, bool place) const;
  QList<QLayoutItem*> Items_;
  int Gap_;
};

}  // namespace trevona
