#include "core/FileDialogs.h"

#include <stdexcept>

namespace trevona {

namespace {
IFileDialogPresenter* gDefaultPresenter = nullptr;
}

IFileDialogPresenter* SetDefaultFileDialogPresenter(IFileDialogPresenter* presenter) {
  IFileDialogPresenter* old = gDefaultPresenter;
  gDefaultPresenter = presenter;
  return old;
}

IFileDialogPresenter* DefaultFileDialogPresenter() { return gDefaultPresenter; }

bool TFileDialog::Execute() {
  IFileDialogPresenter* p = Presenter ? Presenter : gDefaultPresenter;
  if (!p) return false;
  std::optional<fs::path> chosen = p->Show(*this);
  if (!chosen || chosen->filename().empty()) return false;
  FilePath = *chosen;
  FileName = chosen->filename().string();
  Directory = chosen->parent_path();
  return true;
}

std::optional<fs::path> TScriptedFileDialogs::Show(const TFileDialog& dialog) {
  Titles.push_back(dialog.Title);
  if (Answers.empty()) throw std::logic_error("No scripted answer for the dialog \"" + dialog.Title + "\".");
  auto answer = Answers.front();
  Answers.pop_front();
  return answer;
}

}  // namespace trevona
