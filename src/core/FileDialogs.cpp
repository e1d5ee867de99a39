/*
 * Keeps one process-wide default presenter and runs each dialog through it or through the dialog's
 * own presenter. Execute fills FileName, FilePath, Directory and Files only when a choice comes
 * back; the scripted presenter hands out its queued answers in order and records each title.
 */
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
  // The dialog's own presenter wins; with neither, false is returned and the result fields keep
  // what they held.
  IFileDialogPresenter* p = Presenter ? Presenter : gDefaultPresenter;
  if (!p) return false;
  if (MultiSelect) {
    auto many = p->ShowMany(*this);
    if (!many) return false;
    Files.clear();
    for (const fs::path& f : *many)
      if (!f.filename().empty()) Files.push_back(f.filename().string());
    // An empty selection still counts as chosen: Files is left empty and the single-file fields
    // keep their old values.
    if (!many->empty()) {
      FilePath = many->front();
      FileName = FilePath.filename().string();
      Directory = FilePath.parent_path();
    }
    return true;
  }
  std::optional<fs::path> chosen = p->Show(*this);
  // A path with no file name part counts as a cancel.
  if (!chosen || chosen->filename().empty()) return false;
  FilePath = *chosen;
  FileName = chosen->filename().string();
  Directory = chosen->parent_path();
  Files = {FileName};
  return true;
}

std::optional<fs::path> TScriptedFileDialogs::Show(const TFileDialog& dialog) {
  Titles.push_back(dialog.Title);
  if (Answers.empty()) throw std::logic_error("No scripted answer for the dialog \"" + dialog.Title + "\".");
  auto answer = Answers.front();
  Answers.pop_front();
  return answer;
}

std::optional<std::vector<fs::path>> TScriptedFileDialogs::ShowMany(const TFileDialog& dialog) {
  // With no selection queued, the base ShowMany calls Show, which records the title once and takes
  // the answer from Answers.
  if (Selections.empty()) return IFileDialogPresenter::ShowMany(dialog);
  Titles.push_back(dialog.Title);
  auto answer = Selections.front();
  Selections.pop_front();
  return answer;
}

}  // namespace trevona
