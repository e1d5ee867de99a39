#pragma once
// The "CutList Viewer": a report list in a skinned panel, always on top,
// centred and modal; and the font dialog that offers fixed-pitch fonts only.
#include <QDialog>
#include <QFontDialog>
#include <functional>

#include "cutlist/Cut.h"

class QFrame;
class QListWidget;

namespace trevona {

class TCutListForm : public QDialog {
  Q_OBJECT
 public:
  explicit TCutListForm(const TCutViewerContent& content, QWidget* parent = nullptr);
  QFrame* ThePanel() const { return ThePanel_; }
  QListWidget* List() const { return List_; }

 private:
  QFrame* ThePanel_ = nullptr;
  QListWidget* List_ = nullptr;
};

// Shows TCutListForm modally.
class TQtReportViewer : public IReportViewer {
 public:
  void ShowModal(const TCutViewerContent& content) override;
  // Runs once the window is shown and before it waits for the user (tests
  // look at it and close it here).
  std::function<void(TCutListForm&)> OnShown;
  // Told as the viewer opens (true) and once it is closed (false).
  std::function<void(bool stands)> Stands;
};

class TQtFontChooser : public IFontChooser {
 public:
  std::optional<TTextFont> ChooseFixedPitchFont(const TTextFont& preset) override;
  // Runs once the dialog is open, before it waits for the user.
  std::function<void(QFontDialog&)> OnShown;
};

TTextFont FromQFont(const QFont& font);

}  // namespace trevona
