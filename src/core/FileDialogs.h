#pragma once
// The cabinet, project and nest-folder file dialogs as the engine sees them:
// their settings before they are shown and the choice after. A presenter
// shows them; the program installs a window, tests answer from a script.
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace trevona {

namespace fs = std::filesystem;

struct TFileDialog;

class IFileDialogPresenter {
 public:
  virtual ~IFileDialogPresenter() = default;
  // Shows the dialog; returns the full path chosen, or nothing when cancelled.
  virtual std::optional<fs::path> Show(const TFileDialog& dialog) = 0;
  // An open dialog that lets several files be chosen at once: the full paths
  // chosen, or nothing when cancelled. A presenter that picks one file at a
  // time answers with that one.
  virtual std::optional<std::vector<fs::path>> ShowMany(const TFileDialog& dialog) {
    auto one = Show(dialog);
    if (!one) return std::nullopt;
    return std::vector<fs::path>{*one};
  }
};

// The presenter used by every dialog without its own. Returns the old one.
IFileDialogPresenter* SetDefaultFileDialogPresenter(IFileDialogPresenter* presenter);
IFileDialogPresenter* DefaultFileDialogPresenter();

struct TFileDialog {
  enum class TKind { Open, Save };
  TKind Kind = TKind::Open;
  std::string Title;
  fs::path InitialDir;
  std::string Mask = "*.*";
  std::string DefaultExt;
  bool OverwritePrompt = false;  // the save window asks before replacing a file
  bool MultiSelect = false;      // an open window that takes several files

  // After a successful Execute: the name without folder, the full path and
  // the folder.
  std::string FileName;
  fs::path FilePath;
  fs::path Directory;
  // Every file chosen (names without folder), in the order given; one entry
  // unless MultiSelect. Files of a multiple choice share one folder.
  std::vector<std::string> Files;

  IFileDialogPresenter* Presenter = nullptr;  // null: the default presenter

  // True when a file was chosen. With no presenter installed nothing is chosen.
  bool Execute();
};

struct TXiOpenDialog : TFileDialog {
  TXiOpenDialog() { Kind = TKind::Open; }
};
struct TXiSaveDialog : TFileDialog {
  TXiSaveDialog() {
    Kind = TKind::Save;
    OverwritePrompt = true;
  }
};

// Answers dialogs in order from a list (nothing = cancel) and records each
// title. Running out of answers throws, so no test waits for a person.
class TScriptedFileDialogs : public IFileDialogPresenter {
 public:
  std::deque<std::optional<fs::path>> Answers;
  std::vector<std::string> Titles;
  // Answers of dialogs with MultiSelect, in order; while empty such a
  // dialog takes its answer from Answers.
  std::deque<std::optional<std::vector<fs::path>>> Selections;
  std::optional<fs::path> Show(const TFileDialog& dialog) override;
  std::optional<std::vector<fs::path>> ShowMany(const TFileDialog& dialog) override;
};

}  // namespace trevona
