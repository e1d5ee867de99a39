/*
 * Shows a Qt file window built from a TFileDialog description and returns the chosen path or
 * paths, or nothing when the window is cancelled. Show serves both opening and saving a single
 * file; ShowMany lets several existing files be picked.
 */
#include "ui/QtFileDialogs.h"

#include <QFileDialog>
#include <QString>

namespace trevona {

std::optional<fs::path> TQtFileDialogs::Show(const TFileDialog& dialog) {
  // The window starts at InitialDir with FileName already entered.
  QFileDialog window(Parent_, QString::fromStdString(dialog.Title),
                     QString::fromStdString((dialog.InitialDir / dialog.FileName).string()));
  window.setNameFilter(QStringLiteral("Files (%1)").arg(QString::fromStdString(dialog.Mask)));
  std::string ext = dialog.DefaultExt;
  // A DefaultExt of ".txt" becomes "txt"; an empty one sets no default suffix.
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  window.setDefaultSuffix(QString::fromStdString(ext));
  if (dialog.Kind == TFileDialog::TKind::Save) {
    window.setAcceptMode(QFileDialog::AcceptSave);
    window.setFileMode(QFileDialog::AnyFile);
    // Qt asks before overwriting only when the dialog's OverwritePrompt is set.
    window.setOption(QFileDialog::DontConfirmOverwrite, !dialog.OverwritePrompt);
  } else {
    window.setAcceptMode(QFileDialog::AcceptOpen);
    window.setFileMode(QFileDialog::ExistingFile);
  }
  // Only the first selected file is returned.
  if (window.exec() != QDialog::Accepted || window.selectedFiles().isEmpty()) return std::nullopt;
  return fs::path(window.selectedFiles().front().toStdString());
}

std::optional<std::vector<fs::path>> TQtFileDialogs::ShowMany(const TFileDialog& dialog) {
  QFileDialog window(Parent_, QString::fromStdString(dialog.Title), QString::fromStdString(dialog.InitialDir.string()));
  window.setNameFilter(QStringLiteral("Files (%1)").arg(QString::fromStdString(dialog.Mask)));
  window.setAcceptMode(QFileDialog::AcceptOpen);
  window.setFileMode(QFileDialog::ExistingFiles);
  // A cancel gives nullopt, while an accepted window with nothing selected gives an empty list.
  if (window.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<fs::path> chosen;
  for (const QString& f : window.selectedFiles()) chosen.emplace_back(f.toStdString());
  return chosen;
}

}  // namespace trevona
