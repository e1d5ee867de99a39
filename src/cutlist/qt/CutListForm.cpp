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

TCutListForm::TCutListForm(const TCutViewerSpec& spec, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CutListForm"));
  setWindowTitle(QString::fromStdString(spec.Title));
  setWindowFlag(Qt::WindowStaysOnTopHint, true);
  setModal(true);
  resize(spec.Width, spec.Height);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  ThePanel_ = new QFrame(this);
  ThePanel_->setObjectName(QStringLiteral("ThePanel"));
  ThePanel_->setLineWidth(spec.BevelWidth);
  ThePanel_->setStyleSheet(PanelStyle(ThePanel_->objectName(), {spec.Face, spec.Grad, spec.Light, spec.Dark}));
  outer->addWidget(ThePanel_);

  auto* inner = new QVBoxLayout(ThePanel_);
  inner->setContentsMargins(spec.BevelWidth, spec.BevelWidth, spec.BevelWidth, spec.BevelWidth);
  List_ = new QListWidget(ThePanel_);
  List_->setObjectName(QStringLiteral("List"));
  List_->setFont(TQtPrinter::ToQFont(spec.Font));
  List_->setStyleSheet(QStringLiteral("#List { background: %1; }").arg(ToQColor(spec.ListColour).name()));
  for (const std::string& line : spec.Lines) List_->addItem(QString::fromStdString(line));
  inner->addWidget(List_);

  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
}

void TQtReportViewer::ShowModal(const TCutViewerSpec& spec) {
  TCutListForm form(spec);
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
