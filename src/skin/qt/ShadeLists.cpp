/*
 * Provides two list widgets whose rows are painted by delegates in alternating shades: a drop-down
 * box and a check list. Each paints with its own colours unless a skin is linked, in which case
 * ResolveShadeColours replaces them with the skin's list and notes colours. The box stores a note
 * and a glyph for each item in its own item-data roles. While its list is open, highlighting a row
 * that has a note shows the note in a separate label window; every new highlight, closing the
 * list, or the pointer leaving the closed box hides it again. The check list draws its own check
 * column and toggles marks on a left click inside that column or on Space, emitting ClickCheck
 * only for those user toggles.
 */
#include "skin/qt/ShadeLists.h"

#include <QAbstractItemView>
#include <QBitmap>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QCoreApplication>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "skin/SkinScheme.h"
#include "skin/qt/XiWidgets.h"

namespace trevona {

namespace {

// Item-data roles set above Qt::UserRole so they cannot clash with Qt's own roles; kGlyphRole
// below holds a row's glyph image.
constexpr int kNoteRole = Qt::UserRole + 101;

// The box's own look, but its list drops below it as a list of
// maxVisibleItems rows: styles that pop the list up over the box as a menu
// ignore that count and fill the screen's height with rows.
class ListPopupStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_ComboBox_Popup) return 0;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

// One for every box, living as long as the application: a box's own would
// go among its children while its focused list still asks for it.
QStyle* SharedListPopupStyle() {
  // The QPointer becomes null if the style is destroyed, so the next call makes a new one instead
  // of returning a dangling pointer.
  static QPointer<ListPopupStyle> style;
  if (!style) {
    style = new ListPopupStyle;
    style->setParent(QCoreApplication::instance());
  }
  return style;
}
constexpr int kGlyphRole = Qt::UserRole + 102;
// Every row is 16 pixels high whatever the font; the check indicator is 13 pixels square.
constexpr int kRowHeight = 16;
constexpr int kCheckBox = 13;

// Paints one shaded row: background, image, text.
void PaintRow(QPainter& p, QRect r, const TShadeColours& c, int row, bool highlighted, const QImage& image,
              const QString& text, const QFont& font) {
  auto [back, fore] = ShadeRowColours(c, row, highlighted);
  p.fillRect(r, SkinQColor(back));
  int textLeft = r.left() + 2;
  if (!image.isNull()) {
    QPixmap pix = QPixmap::fromImage(image);
    // Pixels of the image's bottom-left colour become transparent. The image is centred
    // vertically: for a row from 0 to 15 and an image 12 high, (0 + 15 + 1 - 12) / 2 = 2, leaving
    // 2 pixels above and below.
    pix.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, image.height() - 1), Qt::MaskInColor)));
    p.drawPixmap(r.left(), (r.top() + r.bottom() + 1 - image.height()) / 2, pix);
    // Text starts 4 pixels after the image, or 2 pixels in from the row's left edge when there is
    // no image.
    textLeft = r.left() + image.width() + 4;
  }
  p.setFont(font);
  p.setPen(SkinQColor(fore));
  p.drawText(QRect(textLeft, r.top(), r.right() - textLeft + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Picks a row's picture. With a shared image list, a non-negative imageIndex gives every row the
// same image; otherwise the row number is used. Without a list, the item's glyph is used, then its
// icon at 16 x 16. An empty image means no picture.
QImage RowImage(const std::vector<QImage>* images, int imageIndex, int row, const QModelIndex& index) {
  if (images) {
    // An index the list does not have leaves a blank 16 x 16 picture.
    const int i = imageIndex >= 0 ? imageIndex : row;
    if (i >= 0 && i < static_cast<int>(images->size())) return (*images)[static_cast<std::size_t>(i)];
    QImage blank(16, 16, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
  }
  const QImage glyph = index.data(kGlyphRole).value<QImage>();
  if (!glyph.isNull()) return glyph;
  // An item added with an icon shows it as its picture.
  const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
  return icon.isNull() ? QImage() : icon.pixmap(16, 16).toImage();
}

class ComboDelegate : public QStyledItemDelegate {
 public:
  explicit ComboDelegate(TShadeComboBox* box) : QStyledItemDelegate(box), Box_(box) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool highlighted = option.state & QStyle::State_Selected;
    PaintRow(*p, option.rect, ResolveShadeColours(Box_->Own, Box_->Gradient), index.row(), highlighted,
             RowImage(Box_->Images, Box_->ImageIndex, index.row(), index), index.data().toString(), option.font);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // Adds 20 pixels to the style's width; the height is always kRowHeight.
    return {QStyledItemDelegate::sizeHint(option, index).width() + 20, kRowHeight};
  }

 private:
  TShadeComboBox* Box_;
};

class CheckDelegate : public QStyledItemDelegate {
 public:
  explicit CheckDelegate(TShadeCheckBox* list) : QStyledItemDelegate(list), List_(list) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TShadeColours c = ResolveShadeColours(List_->Own, List_->Gradient);
    const int column = List_->CheckColumnWidth();
    QRect check = option.rect;
    check.setWidth(column);
    // The check column takes the skin's list border colour, or white when no skin is linked.
    p->fillRect(check, SkinQColor(List_->Gradient ? List_->Gradient->ColorListBorder : 0xFFFFFF));
    QStyleOptionButton box;
    // The indicator is centred in its cell: a 15-pixel column and a 16-pixel row put it 1 pixel in
    // from the left and 1 pixel down from the top.
    box.rect = QRect(check.left() + (column - kCheckBox) / 2, check.top() + (check.height() - kCheckBox) / 2, kCheckBox,
                     kCheckBox);
    const auto state = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    // A partially checked item is drawn with the style's no-change state.
    box.state = (state == Qt::Checked ? QStyle::State_On : state == Qt::PartiallyChecked ? QStyle::State_NoChange : QStyle::State_Off);
    const bool enabled = List_->isEnabled() && (index.flags() & Qt::ItemIsEnabled);
    if (enabled) box.state |= QStyle::State_Enabled;
    List_->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, List_);
    // Flat lists also outline the indicator one pixel inside its edge, in the notes border colour
    // or kBtnShadow.
    if (List_->Flat) {
      p->setPen(QPen(SkinQColor(List_->Gradient ? List_->Gradient->ColorNotesBorder : kBtnShadow), 0));
      p->setBrush(Qt::NoBrush);
      p->drawRect(box.rect.adjusted(1, 1, -2, -2));
    }
    QRect row = option.rect;
    // The rest of the row, to the right of the check column, is painted the same way as a
    // drop-down row.
    row.setLeft(row.left() + column);
    PaintRow(*p, row, c, index.row(), option.state & QStyle::State_Selected,
             RowImage(List_->Images, List_->ImageIndex, index.row(), index), index.data().toString(), option.font);
  }
  bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override {
    return false;  // the list toggles its checks itself
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width() + List_->CheckColumnWidth(), kRowHeight};
  }

 private:
  TShadeCheckBox* List_;
};

// Case-insensitive ordering used to find an item's place in a sorted box.
bool LessNoCase(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; }

}  // namespace

// With a skin, all eight fields are replaced. The selection takes the dark list colour as its
// background and the light one as its text, and shaded and plain rows share the skin's list text
// colour.
TShadeColours ResolveShadeColours(const TShadeColours& own, const TXiGradientColours* skin) {
  if (!skin) return own;
  TShadeColours c = own;
  c.Back = skin->ColorListFace;
  c.Select = skin->ColorListDark;
  c.SelectText = skin->ColorListLight;
  c.Shade = skin->ColorListShade;
  c.ShadeText = skin->ColorListText;
  c.Text = skin->ColorListText;
  c.HintBack = skin->ColorNotesFace;
  c.HintText = skin->ColorNotesText;
  return c;
}

// Highlighting wins over shading. Even rows (0, 2, …) take Shade and ShadeText; odd rows take Back
// and Text. Row 3, unhighlighted, gives Back and Text.
std::pair<TColour, TColour> ShadeRowColours(const TShadeColours& c, int row, bool highlighted) {
  if (highlighted) return {c.Select, c.SelectText};
  return row % 2 == 0 ? std::pair{c.Shade, c.ShadeText} : std::pair{c.Back, c.Text};
}

// ---- TShadeComboBox ----

TShadeComboBox::TShadeComboBox(QWidget* parent) : QComboBox(parent) {
  setStyle(SharedListPopupStyle());
  setItemDelegate(new ComboDelegate(this));
  // The highlighted signal drives the note hint; see Highlight.
  connect(this, &QComboBox::highlighted, this, &TShadeComboBox::Highlight);
  // The open list's rows show no hint of their own under the pointer: the
  // note of the highlighted row is the box's hint, and a row's tooltip
  // event would cover or take it away.
  view()->viewport()->installEventFilter(this);
}

// The hint label has no parent, so the box deletes it itself.
TShadeComboBox::~TShadeComboBox() { delete Hint_; }

bool TShadeComboBox::eventFilter(QObject* watched, QEvent* event) {
  // Only tooltip events from the open list's viewport are swallowed; everything else goes to the
  // base class.
  if (event->type() == QEvent::ToolTip && view() && watched == view()->viewport()) return true;
  return QComboBox::eventFilter(watched, event);
}

void TShadeComboBox::HideHint() {
  // Clearing the text makes HintText() report empty whenever the hint is hidden.
  HintText_.clear();
  if (Hint_) Hint_->hide();
}

void TShadeComboBox::SetGradient(const TXiGradientColours* skin) {
  Gradient = skin;
  update();
  // Repaints both the closed box and the rows of the list.
  if (view()) view()->viewport()->update();
}

void TShadeComboBox::AddItemWithNote(const QString& text, const QImage& glyph, const QString& note) {
  int at = count();
  if (Sorted) {
    // Scans for the first existing item that sorts after the new text, so an item with equal text
    // goes after existing equal ones. Adding "banana" to "apple", "Cherry" stops at 1, because
    // "banana" sorts before "Cherry".
    at = 0;
    while (at < count() && !LessNoCase(text, itemText(at))) ++at;
  }
  insertItem(at, text);
  // The note and glyph are set at the same index as the text, so every row keeps its own note
  // after insertion.
  setItemData(at, note, kNoteRole);
  setItemData(at, glyph, kGlyphRole);
}

QString TShadeComboBox::NoteOf(int row) const { return itemData(row, kNoteRole).toString(); }

QStringList TShadeComboBox::Notes() const {
  QStringList notes;
  for (int i = 0; i < count(); ++i) notes << NoteOf(i);
  return notes;
}

void TShadeComboBox::showPopup() {
  // The list is made wide enough for its widest row: text advance plus image width plus 8. The
  // image width is 16 with a shared list, otherwise the glyph's width. For example, 60 + 12 + 8 =
  // 80. Another 16 is added when the rows exceed maxVisibleItems and a scroll bar is needed.
  int widest = 0;
  const QFontMetrics fm(font());
  for (int i = 0; i < count(); ++i) {
    const int image = Images ? 16 : itemData(i, kGlyphRole).value<QImage>().width();
    widest = std::max(widest, fm.horizontalAdvance(itemText(i)) + image + 8);
  }
  if (count() > maxVisibleItems()) widest += 16;
  view()->setMinimumWidth(widest);
  // Dropped_ is set before DropDown is emitted and before the base class opens the list, so
  // handlers run first and highlights during opening already show notes.
  Dropped_ = true;
  emit DropDown();
  QComboBox::showPopup();
}

void TShadeComboBox::hidePopup() {
  // Dropped_ is cleared and the hint hidden before the list closes.
  Dropped_ = false;
  HideHint();
  QComboBox::hidePopup();
}

void TShadeComboBox::Highlight(int row) {
  // Each highlight first hides the previous hint. Nothing is shown while the list is closed, for
  // row -1, or for an empty note.
  HideHint();
  if (!Dropped_ || row < 0) return;
  const QString note = NoteOf(row);
  if (note.isEmpty()) return;
  HintText_ = note;
  if (!Hint_) {
    // A window of its own that takes neither the focus nor the mouse: the
    // open list keeps both.
    Hint_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    Hint_->setObjectName(QStringLiteral("NoteHint"));
    Hint_->setAttribute(Qt::WA_ShowWithoutActivating);
    Hint_->setAttribute(Qt::WA_TransparentForMouseEvents);
    Hint_->setAutoFillBackground(true);
    Hint_->setContentsMargins(2, 0, 0, 0);
  }
  // Colours are resolved each time the hint is shown, so a skin linked or changed since the last
  // show is used.
  const TShadeColours c = ResolveShadeColours(Own, Gradient);
  QPalette palette = Hint_->palette();
  palette.setColor(QPalette::Window, SkinQColor(c.HintBack));
  palette.setColor(QPalette::WindowText, SkinQColor(c.HintText));
  Hint_->setPalette(palette);
  Hint_->setFont(font());
  Hint_->setText(note);
  // Just above the closed box, from its left edge: top -(H div 2) - 10,
  // bottom T - (H div 2) - 5 with T the text's height; or, for a list that
  // keeps its notes in the list, following the pointer inside it.
  const QFontMetrics fm(font());
  const int half = height() / 2;
  // For a 20-pixel box and 13-pixel text, half is 10, top is -20 and bottom is -2. That gives an
  // 18-pixel hint ending 2 pixels above the box, as wide as the note plus 6.
  const int left = -1, top = -half - 10, right = fm.horizontalAdvance(note) + 5, bottom = fm.height() - half - 5;
  QRect r(left, top, right - left, bottom - top);
  r.moveTopLeft(mapToGlobal(r.topLeft()));
  if (NoteInList) {
    // The x position is kept; only the vertical span moves to 26 through 44 pixels below the
    // pointer.
    const int y = QCursor::pos().y();
    r.setTop(y + 26);
    r.setBottom(y + 44);
  }
  Hint_->setGeometry(r);
  Hint_->show();
}

void TShadeComboBox::leaveEvent(QEvent* event) {
  // While the list is open the pointer leaves the box for the list, so the hint is kept.
  if (!Dropped_) HideHint();
  QComboBox::leaveEvent(event);
}

// ---- TShadeCheckBox ----

TShadeCheckBox::TShadeCheckBox(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new CheckDelegate(this));
  // Uniform sizes match the fixed row height. Mouse tracking lets mouseMoveEvent run without a
  // button pressed, which LineHint needs.
  setUniformItemSizes(true);
  setMouseTracking(true);
}

void TShadeCheckBox::SetGradient(const TXiGradientColours* skin) {
  Gradient = skin;
  viewport()->update();
}

// 15 pixels: the indicator plus one pixel on each side.
int TShadeCheckBox::CheckColumnWidth() const { return kCheckBox + 2; }

void TShadeCheckBox::SetChecked(int row, bool checked) {
  QListWidgetItem* it = item(row);
  // A row that does not exist is ignored, and an unchanged state returns before touching the item.
  if (!it) return;
  const Qt::CheckState want = checked ? Qt::Checked : Qt::Unchecked;
  if (it->checkState() == want) return;
  it->setCheckState(want);
}

bool TShadeCheckBox::GetChecked(int row) const {
  const QListWidgetItem* it = item(row);
  // A missing row or a partially checked one counts as unchecked.
  return it && it->checkState() == Qt::Checked;
}

void TShadeCheckBox::Toggle(int row) {
  QListWidgetItem* it = item(row);
  // Nothing happens for a missing row, a disabled item or a disabled list. Otherwise the cycle
  // runs unchecked, then partial (only with AllowGrayed), then checked, then unchecked; ClickCheck
  // is emitted after the change.
  if (!it || !(it->flags() & Qt::ItemIsEnabled) || !isEnabled()) return;
  switch (it->checkState()) {
    case Qt::Unchecked: it->setCheckState(AllowGrayed ? Qt::PartiallyChecked : Qt::Checked); break;
    case Qt::Checked: it->setCheckState(Qt::Unchecked); break;
    case Qt::PartiallyChecked: it->setCheckState(Qt::Checked); break;
  }
  emit ClickCheck(row);
}

void TShadeCheckBox::mousePressEvent(QMouseEvent* event) {
  // The base class handles selection first; the mark toggles only when the press lies within the
  // hit row's check column.
  QListWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = event->position().toPoint();
  const QModelIndex index = indexAt(at);
  if (index.isValid() && at.x() - visualRect(index).left() < CheckColumnWidth()) Toggle(index.row());
}

void TShadeCheckBox::keyPressEvent(QKeyEvent* event) {
  // Space toggles the current row and is consumed; every other key goes to the base class.
  if (event->key() == Qt::Key_Space && currentRow() >= 0) {
    Toggle(currentRow());
    event->accept();
    return;
  }
  QListWidget::keyPressEvent(event);
}

void TShadeCheckBox::mouseMoveEvent(QMouseEvent* event) {
  QListWidget::mouseMoveEvent(event);
  if (!LineHint) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  if (!index.isValid()) {
    QToolTip::hideText();
    return;
  }
  const QString text = index.data().toString();
  // A row's full text appears as a tooltip only when it does not fit. Space is reserved for the
  // scroll bar (20, or 7 without it), the 15-pixel check column, and 23 more with images. A
  // 200-pixel list with no scroll bar or images fits text up to 178 pixels.
  const int reserved = (verticalScrollBar()->isVisible() ? 20 : 7) + CheckColumnWidth() + (Images ? 16 + 7 : 0);
  if (QFontMetrics(font()).horizontalAdvance(text) <= width() - reserved) {
    QToolTip::hideText();
    return;
  }
  // Passing the row's rectangle makes the tip disappear once the pointer leaves that row.
  QToolTip::showText(event->globalPosition().toPoint(), text, this, visualRect(index));
}

void TShadeCheckBox::leaveEvent(QEvent* event) {
  QToolTip::hideText();
  QListWidget::leaveEvent(event);
}

}  // namespace trevona
