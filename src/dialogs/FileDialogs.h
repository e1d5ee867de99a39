#pragma once
// The cabinet, project and nest-folder file dialogs as the engine sees them:
// their settings before they are shown and the choice after. Execute hands
// the request to a form through the exchange record and reads the outcome
// back. A presenter shows the form; the program installs its own windows,
// tests answer from a script.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/SkinColours.h"

namespace trevona {

namespace fs = std::filesystem;

class IMessagePresenter;
struct TFileDialog;

// The only channel between a dialog and its form.
struct TFileDialogExchange {
  bool Cancelled = true;
  bool MultiSelect = false;
  std::string FileName;
  fs::path Directory;
  std::string Mask;
  std::vector<std::string> Files;
  fs::path LastFolder;  // kept by the form class for the whole run
  bool OverwritePrompt = false;
  int Columns = 3;
  bool HistoryPrompt = false;
  bool CreateFolderPrompt = false;
  bool LastFolderPrompt = false;
  std::string DefaultExt;
  const TSkinColours* Gradient = nullptr;
  std::function<std::string(const std::string&)> RefuseName;  // TFileDialog::RefuseName
};

// Colours a form takes when its dialog has no skin. One set per dialog
// class; all zero with a flat face until a scheme is set.
struct TFileDialogColourSet {
  TPanelColours Panel{0, 0, 0, 0};
  TButtonColours Buttons{{}, {}, {}, {}, 0, false};
};

class IFileDialogPresenter {
 public:
  virtual ~IFileDialogPresenter() = default;
  // Shows the dialog's form modally; the form reads and writes `exchange`.
  virtual void ShowForm(const TFileDialog& dialog, TFileDialogExchange& exchange) = 0;
};

// The presenter used by every dialog without its own. Returns the old one.
IFileDialogPresenter* SetDefaultFileDialogPresenter(IFileDialogPresenter* presenter);
IFileDialogPresenter* DefaultFileDialogPresenter();

enum class TXiOption { fdEdit, fdCreateFolder };
enum class TXiPrompt { wdOverwrite, wdCreateFolder, wdHistoryFolder, wdLastFolder };

struct TFileDialog {
  enum class TKind { Open, Save };
  TKind Kind = TKind::Open;
  std::string Title;
  std::string FileName;
  fs::path FilePath;
  fs::path InitialDir = "/";
  fs::path Directory = "/";
  std::string Mask = "*.*";
  std::string DefaultExt;
  std::vector<std::string> Files;
  bool EditOption = false;          // fdEdit: the rename button
  bool CreateFolderOption = false;  // fdCreateFolder: the new-folder button
  bool OverwritePrompt = false;     // wdOverwrite (save dialogs only)
  bool CreateFolderPrompt = false;  // wdCreateFolder
  bool HistoryPrompt = false;       // wdHistoryFolder
  bool LastFolderPrompt = false;    // wdLastFolder
  bool MultiSelect = false;
  int Columns = 3;
  std::function<void()> OnClose;
  std::function<void()> OnFolderChange;
  // Save dialogs: a name (extension added) the caller will not take gets its
  // reason back, shown in the form, which stays open for another name;
  // empty: taken. Null: every well-formed name is taken.
  std::function<std::string(const std::string& name)> RefuseName;
  const TSkinColours* Gradient = nullptr;

  IFileDialogPresenter* Presenter = nullptr;  // null: the default presenter

  void SetOptions(std::initializer_list<TXiOption> options);
  void SetPrompts(std::initializer_list<TXiPrompt> prompts);

  TDialogScheme DialogScheme() const { return DialogScheme_; }
  TButtonScheme ButtonScheme() const { return ButtonScheme_; }
  // Store the scheme and load the colour set shared by every dialog of
  // this kind; the custom schemes leave the set as it is.
  void WriteDialogScheme(TDialogScheme scheme);
  void WriteButtonScheme(TButtonScheme scheme);
  static TFileDialogColourSet& ClassColours(TKind kind);

  // True when the user accepted. With no presenter installed the form
  // cannot be shown and the outcome is that of a cancel.
  bool Execute();

 private:
  TDialogScheme DialogScheme_ = TDialogScheme::dsMine;
  TButtonScheme ButtonScheme_ = TButtonScheme::bsFlatBlue;
};

struct TXiOpenDialog : TFileDialog {
  TXiOpenDialog() {
    Kind = TKind::Open;
    Title = "Open File";
  }
};
struct TXiSaveDialog : TFileDialog {
  TXiSaveDialog() {
    Kind = TKind::Save;
    Title = "Save File";
  }
};

// The six dialogs of the main window, set up as the program uses them;
// callers set InitialDir before each Execute.
TXiOpenDialog MakeOpenCabinetDialog();
TXiOpenDialog MakeGetCabinetsDialog();
TXiOpenDialog MakeOpenJobDialog();
TXiSaveDialog MakeSaveCabinetDialog();
TXiSaveDialog MakeSaveJobDialog();
TXiSaveDialog MakeDXFNestSaveDialog();

// ---------------------------------------------------------------- accept

// The extension of a name: from its last dot, lower-cased; empty when none.
std::string NameExtension(const std::string& name);

// What the form holds when its accept button is pressed.
struct TFormAcceptState {
  std::string NameText;  // the name box
  std::string TypeText;  // the type box
  fs::path ListDirectory;
  std::vector<std::string> Selected;  // selected entries of the list, in list order
  // The name box holds what the person typed, not what the list put there.
  bool NameTyped = false;
};

// The file names a multi-select form's name box holds: several each in
// quotes, or one without; `defaultExt` added to a name that has none.
std::vector<std::string> NamesInNameBox(const std::string& text, const std::string& defaultExt);

// The open form's accept; false when the form must stay open (a name with
// nothing before its extension).
bool AcceptOpen(TFileDialogExchange& exchange, const TFormAcceptState& form);

// A default extension as a name ends with it: "tbf" and ".tbf" both give
// ".tbf"; empty stays empty.
std::string DottedExtension(const std::string& ext);

// The save form's accept: name rules and the dialog's RefuseName, error box
// and overwrite question through message boxes shown with `messages` (null:
// the default). False when the name was refused: the form stays open, nothing chosen, for the
// name to be corrected; true when the showing ends (a declined overwrite
// among them, which leaves Cancelled set).
bool AcceptSave(TFileDialogExchange& exchange, const TFormAcceptState& form, IMessagePresenter* messages);

// Texts of the save form's two boxes.
inline constexpr const char* kOverwriteTitle = "Warning File Overwrite";
inline constexpr const char* kOverwriteQuestion = "Do you wish to overwrite this file?";
inline constexpr const char* kNameErrorTitle = "Warning File Name Error";
inline constexpr const char* kNameErrorText =
    "Filename cannot have these symbols in it (\"/\\) a space or an incorrect extension.\r\r"
    "Please type only the name without the extension.";
// A folder's form (no extension) with a typed name that is no folder.
inline constexpr const char* kFolderErrorTitle = "Warning Folder Name Error";
inline constexpr const char* kFolderChoiceText =
    "Choose the folder in the list, or type the path of a folder, then press Save.";
// An empty name box, or one holding nothing but the extension: there is no
// symbol to blame, the name itself is missing.
inline constexpr const char* kNameMissingText =
    "The file has no name.\r\r"
    "Please type a name for the file in the \"File name:\" box, without the extension.";

// Answers dialogs in order from a list of full paths (nothing = cancel) and
// records each title. A name the dialog's RefuseName turns down is recorded
// with its reason and the next answer is taken, as a person types another
// name into the form. Running out of answers throws, so no test waits for
// a person.
class TScriptedFileDialogs : public IFileDialogPresenter {
 public:
  std::deque<std::optional<fs::path>> Answers;
  std::vector<std::string> Refusals;  // every reason RefuseName gave
  // Answers of dialogs with MultiSelect, in order (files of one folder);
  // while empty such a dialog takes its answer from Answers.
  std::deque<std::optional<std::vector<fs::path>>> Selections;
  std::vector<std::string> Titles;
  void ShowForm(const TFileDialog& dialog, TFileDialogExchange& exchange) override;
};

}  // namespace trevona
