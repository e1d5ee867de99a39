#pragma once
// The file dialogs on Qt's own file windows until the program's own dialogs
// replace them.
#include "core/FileDialogs.h"

class QWidget;

namespace trevona {

class TQtFileDialogs : public IFileDialogPresenter {
 public:
  explicit TQtFileDialogs(QWidget* parent) : Parent_(parent) {}
  std::optional<fs::path> Show(const TFileDialog& dialog) override;
  std::optional<std::vector<fs::path>> ShowMany(const TFileDialog& dialog) override;

 private:
  QWidget* Parent_;
};

}  // namespace trevona
