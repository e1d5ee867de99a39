#include "cutlist/qt/CutListForm.h"

#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "core/qt/DialogStyle.h"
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
  for (const std::string& line : content.Lines) List_->addItem(QString::fromStdString(line));
  inner->addWidget(List_);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void TQtReportViewer::ShowModal(const TCutViewerContent& content) {
  TCutListForm form(content);
  if (OnShown) QTimer::singleShot(0, &form, [this, &form] { OnShown(form); });
  form.exec();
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
  QFontDialog dialog(TQtPrinter::ToQFont(preset));
  dialog.setOptions(QFontDialog::MonospacedFonts);
  if (OnShown) QTimer::singleShot(0, &dialog, [this, &dialog] { OnShown(dialog); });
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return FromQFont(dialog.selectedFont());
}

}  // namespace trevona
