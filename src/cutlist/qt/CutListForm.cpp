#include "cutlist/qt/CutListForm.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <QTimer>
#include <QVBoxLayout>

#include "dialogs/qt/DialogStyle.h"
#include "platform/qt/QtPrinter.h"

namespace trevona {

TCutListForm::TCutListForm(const TCutViewerContent& content, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CutListForm"));
  setWindowTitle(QString::fromStdString(content.Title));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setModal(true);
  resize(content.Width, content.Height);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  ThePanel_ = new QFrame(this);
  ThePanel_->setObjectName(QStringLiteral("ThePanel"));
  ThePanel_->setLineWidth(content.BevelWidth);
  ThePanel_->setStyleSheet(PanelStyle(ThePanel_->objectName(), {content.Face, content.Grad, content.Light, content.Dark}));
  outer->addWidget(ThePanel_);

  auto* inner = new QVBoxLayout(ThePanel_);
  inner->setContentsMargins(content.BevelWidth, content.BevelWidth, content.BevelWidth, content.BevelWidth);
  List_ = new QListWidget(ThePanel_);
  List_->setObjectName(QStringLiteral("List"));
  List_->setFont(TQtPrinter::ToQFont(content.Font));
  List_->setStyleSheet(QStringLiteral("#List { background: %1; }").arg(ToQColor(content.ListColour).name()));
  // The blanks that pad a line's last column are no ink: a row without them
  // lets the list scroll no further right than its longest line reads.
  for (const std::string& line : content.Lines) {
    QString text = QString::fromStdString(line);
    while (text.endsWith(QLatin1Char(' '))) text.chop(1);
    List_->addItem(text);
  }
  inner->addWidget(List_);

  // The given size is the least the viewer takes: it grows wider until the
  // longest line of the report reads whole, as far as the screen allows.
  // Its height stays: the list scrolls, and a window grown to the screen's
  // height, centred and on top, would lie over the main window's menus.
  const int chrome = 2 * content.BevelWidth + 2 * List_->frameWidth();
  const int bar = List_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QFontMetrics metrics(List_->font());
  int longest = 0;
  for (int row = 0; row < List_->count(); ++row)
    longest = std::max(longest, metrics.horizontalAdvance(List_->item(row)->text()));
  // A row's text stands this far in from either side.
  const int textMargin = List_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List_) + 1;
  int width = std::max(content.Width, longest + 2 * textMargin + chrome + bar + 4);
  const int height = content.Height;
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Room for the window's frame.
    width = std::min(width, std::max(content.Width, area.width() - 16));
    resize(width, height);
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(area.center());
    move(frame.topLeft());
  } else {
    resize(width, height);
  }
}

void TQtReportViewer::ShowModal(const TCutViewerContent& content) {
  TCutListForm form(content);
  if (OnShown) QTimer::singleShot(0, &form, [this, &form] { OnShown(form); });
  if (Stands) Stands(true);
  form.exec();
  if (Stands) Stands(false);
}

TTextFont FromQFont(const QFont& font) {
  TTextFont out;
  out.Name = font.family().toStdString();
  out.Size = font.pointSize() > 0 ? font.pointSize() : out.Size;
  out.Bold = font.bold();
  out.Italic = font.italic();
  return out;
}

std::optional<TTextFont> TQtFontChooser::ChooseFixedPitchFont(const TTextFont& preset) {
  // The dialog lists its families when it is given a font, so the options
  // come first; Qt's own dialog, as a desktop's may not filter by pitch.
  QFontDialog dialog;
  dialog.setOptions(QFontDialog::MonospacedFonts | QFontDialog::DontUseNativeDialog);
  // Opened on the family the reports are drawn in: where the named one is
  // missing, the fixed-pitch family standing in for it, so that OK with only
  // a new size keeps the columns lined up.
  QFont current = TQtPrinter::ToQFont(preset);
  current.setFamily(QFontInfo(current).family());
  dialog.setCurrentFont(current);
  const QFont opened = dialog.currentFont();
  // Above the viewer and the nesting window, which stay on top.
  dialog.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  if (OnShown) QTimer::singleShot(0, &dialog, [this, &dialog] { OnShown(dialog); });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // OK with nothing changed keeps the font as it was: the dialog shows only
  // the faces a family has, and a bold report in a family with a regular
  // face alone (printed in a bold the system makes) would come back regular.
  if (dialog.selectedFont() == opened) return preset;
  return FromQFont(dialog.selectedFont());
}

}  // namespace trevona
