#include "dialogs/FileDialogs.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

#include "dialogs/XiDialog.h"

namespace trevona {

namespace {
IFileDialogPresenter* gDefaultPresenter = nullptr;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A message box of the save form: the skin's colours, else silver panels
// with white buttons.
TXiDialog FormMessageBox(const TFileDialogExchange& exchange, IMessagePresenter* messages) {
  TXiDialog box(messages);
  box.Gradient = exchange.Gradient;
  if (!exchange.Gradient) {
    box.Schemes.SetDialogScheme(TDialogScheme::dsSilver);
    box.Schemes.SetButtonScheme(TButtonScheme::bsBtnWhite);
  }
  return box;
}

// A name typed into the name box is taken as the pick: a person who types
// a file's name and presses Enter means that file.
void AcceptMultiSelect(TFileDialogExchange& exchange, const TFormAcceptState& form) {
  std::vector<std::string> typed;
  if (form.NameTyped) typed = NamesInNameBox(form.NameText, "");
  // The default extension goes on a name of no file type, but not on a
  // folder's: a folder typed is passed on as the folder it is.
  for (std::string& name : typed) {
    std::error_code ec;
    if (NameExtension(name).empty() && !fs::is_directory(form.ListDirectory / name, ec))
      name += DottedExtension(exchange.DefaultExt);
  }
  exchange.Files = typed.empty() ? form.Selected : std::move(typed);
  exchange.Directory = form.ListDirectory;
}
}  // namespace

std::vector<std::string> NamesInNameBox(const std::string& text, const std::string& defaultExt) {
  std::vector<std::string> names;
  const auto add = [&](std::string name) {
    const auto first = name.find_first_not_of(' ');
    if (first == std::string::npos) return;
    name = name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (NameExtension(name).empty()) name += DottedExtension(defaultExt);
    names.push_back(std::move(name));
  };
  if (text.find('"') == std::string::npos) {
    add(text);
    return names;
  }
  // "A.k3D" "B.k3D": each quoted name; what stands between them is space.
  for (std::size_t at = text.find('"'); at != std::string::npos;) {
    const std::size_t end = text.find('"', at + 1);
    add(text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
    if (end == std::string::npos) break;
    at = text.find('"', end + 1);
  }
  return names;
}

IFileDialogPresenter* SetDefaultFileDialogPresenter(IFileDialogPresenter* presenter) {
  IFileDialogPresenter* old = gDefaultPresenter;
  gDefaultPresenter = presenter;
  return old;
}

IFileDialogPresenter* DefaultFileDialogPresenter() { return gDefaultPresenter; }

void TFileDialog::SetOptions(std::initializer_list<TXiOption> options) {
  EditOption = CreateFolderOption = false;
  for (TXiOption o : options) (o == TXiOption::fdEdit ? EditOption : CreateFolderOption) = true;
}

void TFileDialog::SetPrompts(std::initializer_list<TXiPrompt> prompts) {
  OverwritePrompt = CreateFolderPrompt = HistoryPrompt = LastFolderPrompt = false;
  for (TXiPrompt p : prompts) {
    switch (p) {
      case TXiPrompt::wdOverwrite: OverwritePrompt = true; break;
      case TXiPrompt::wdCreateFolder: CreateFolderPrompt = true; break;
      case TXiPrompt::wdHistoryFolder: HistoryPrompt = true; break;
      case TXiPrompt::wdLastFolder: LastFolderPrompt = true; break;
    }
  }
}

TFileDialogColourSet& TFileDialog::ClassColours(TKind kind) {
  static TFileDialogColourSet sets[2];
  return sets[kind == TKind::Open ? 0 : 1];
}

void TFileDialog::WriteDialogScheme(TDialogScheme scheme) {
  if (static_cast<int>(scheme) > static_cast<int>(TDialogScheme::dsSun)) return;
  DialogScheme_ = scheme;
  LoadDialogScheme(scheme, ClassColours(Kind).Panel);
}

void TFileDialog::WriteButtonScheme(TButtonScheme scheme) {
  if (static_cast<int>(scheme) > static_cast<int>(TButtonScheme::bsCustom)) return;
  ButtonScheme_ = scheme;
  LoadButtonScheme(scheme, ClassColours(Kind).Buttons);
}

bool TFileDialog::Execute() {
  TFileDialogExchange exchange;
  exchange.Columns = Columns;
  exchange.MultiSelect = MultiSelect;
  exchange.Mask = Mask;
  exchange.CreateFolderPrompt = CreateFolderPrompt;
  exchange.HistoryPrompt = HistoryPrompt;
  exchange.LastFolderPrompt = LastFolderPrompt;
  exchange.OverwritePrompt = Kind == TKind::Save && OverwritePrompt;
  exchange.Directory = InitialDir;
  exchange.DefaultExt = DefaultExt;
  Files.clear();
  exchange.FileName = FileName;
  exchange.Gradient = Gradient;
  exchange.RefuseName = Kind == TKind::Save ? RefuseName : nullptr;
  exchange.Cancelled = true;

  if (IFileDialogPresenter* p = Presenter ? Presenter : gDefaultPresenter) p->ShowForm(*this, exchange);

  // Only an accepted showing hands its choice back. A form closed any other
  // way (Cancel, the close box, a refused name, "No" to replacing a file)
  // may hold a name the user typed and then turned down; the caller saves
  // and opens under FileName, so taking that name would replace the very
  // file the user refused.
  if (exchange.Cancelled) {
    Directory = InitialDir;
    Files.clear();
  } else {
    Directory = exchange.Directory;
    Files = std::move(exchange.Files);
    FileName = exchange.FileName;
  }
  FilePath = Directory / FileName;
  if (OnClose) OnClose();
  if (InitialDir != Directory && OnFolderChange) OnFolderChange();
  return !exchange.Cancelled;
}

// ---------------------------------------------------------------- the six

namespace {
template <class D>
D MainWindowDialog(const char* title, const char* mask, const char* ext, const char* name) {
  D d;
  d.Title = title;
  d.Mask = mask;
  d.DefaultExt = ext;
  d.FileName = name;
  d.SetOptions({TXiOption::fdEdit, TXiOption::fdCreateFolder});
  d.Columns = 3;
  d.WriteDialogScheme(TDialogScheme::dsMine);
  d.WriteButtonScheme(TButtonScheme::bsFlatBlue);
  return d;
}
}  // namespace

TXiOpenDialog MakeOpenCabinetDialog() {
  auto d = MainWindowDialog<TXiOpenDialog>("Open Cabinet File", "*.k3D*", ".k3D", "Untitled.k3D");
  d.SetPrompts({TXiPrompt::wdCreateFolder, TXiPrompt::wdHistoryFolder, TXiPrompt::wdLastFolder});
  return d;
}

TXiOpenDialog MakeGetCabinetsDialog() {
  auto d = MainWindowDialog<TXiOpenDialog>(
      "Select Each Cabinet File With The Mouse Hold CTRL To Select Many Files At Once", "*.k3D*", ".k3D",
      "Untitled.k3D");
  d.MultiSelect = true;
  d.SetPrompts({TXiPrompt::wdCreateFolder, TXiPrompt::wdHistoryFolder, TXiPrompt::wdLastFolder});
  return d;
}

TXiOpenDialog MakeOpenJobDialog() {
  auto d = MainWindowDialog<TXiOpenDialog>("Open Project File", "*.kpJ*", ".kpJ", "Untitled.kpJ");
  d.SetPrompts({TXiPrompt::wdCreateFolder, TXiPrompt::wdHistoryFolder, TXiPrompt::wdLastFolder});
  return d;
}

TXiSaveDialog MakeSaveCabinetDialog() {
  auto d = MainWindowDialog<TXiSaveDialog>("Save Cabinet File As...", "*.k3D*", ".k3D", "Untitled.k3D");
  d.SetPrompts({TXiPrompt::wdOverwrite, TXiPrompt::wdCreateFolder, TXiPrompt::wdHistoryFolder,
                TXiPrompt::wdLastFolder});
  return d;
}

TXiSaveDialog MakeSaveJobDialog() {
  auto d = MainWindowDialog<TXiSaveDialog>("Save Project File As...", "*.kpJ*", ".kpJ", "Untitled.kpJ");
  d.SetPrompts({TXiPrompt::wdOverwrite, TXiPrompt::wdCreateFolder, TXiPrompt::wdHistoryFolder,
                TXiPrompt::wdLastFolder});
  return d;
}

TXiSaveDialog MakeDXFNestSaveDialog() {
  auto d = MainWindowDialog<TXiSaveDialog>(
      "To select a path for the nested files select a folder then press save.", "*.dxf*", "", "");
  d.SetPrompts({TXiPrompt::wdCreateFolder});
  return d;
}

// ---------------------------------------------------------------- accept

std::string DottedExtension(const std::string& ext) {
  return ext.empty() || ext.front() == '.' ? ext : "." + ext;
}

std::string NameExtension(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos) return {};
  return Lower(name.substr(dot));
}

bool AcceptOpen(TFileDialogExchange& exchange, const TFormAcceptState& form) {
  if (exchange.MultiSelect) {
    exchange.Cancelled = false;
    AcceptMultiSelect(exchange, form);
    return true;
  }
  if (form.NameText == form.TypeText) {
    exchange.Cancelled = false;
    return true;
  }
  const std::string defaultExt = DottedExtension(exchange.DefaultExt);
  std::string name = form.NameText;
  std::string ext = NameExtension(name);
  if (ext.empty()) {
    name += defaultExt;
    ext = Lower(defaultExt);
  }
  // ".k3D" alone names no cabinet: the user has typed nothing yet.
  if (name.empty() || name.size() == ext.size()) return false;
  // A path typed whole names its folder and its file: the caller keeps the
  // file's name (a project is saved again under it) and its folder apart.
  const fs::path typed = name;
  fs::path folder = form.ListDirectory;
  if (typed.has_parent_path()) {
    folder = (typed.is_absolute() ? typed.parent_path() : form.ListDirectory / typed.parent_path()).lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    name = typed.filename().string();
    if (name.empty() || name.size() == ext.size()) return false;
  }
  exchange.Cancelled = false;
  exchange.FileName = name;
  exchange.Directory = folder;
  return true;
}

bool AcceptSave(TFileDialogExchange& exchange, const TFormAcceptState& form, IMessagePresenter* messages) {
  exchange.Cancelled = false;
  if (exchange.MultiSelect) {
    AcceptMultiSelect(exchange, form);
    return true;
  }
  if (form.NameText == form.TypeText) return true;

  const std::string defaultExt = DottedExtension(exchange.DefaultExt);
  // A save form with no extension chooses a folder (where the nested
  // sheets go): a folder's path typed in the name box, or a folder's name
  // in the list, is the folder chosen. A file's name, or a name of
  // nothing, is told so in words about folders, not about file names.
  if (defaultExt.empty() && !form.NameText.empty()) {
    const fs::path typed = form.NameText;
    fs::path folder = (typed.is_absolute() ? typed : form.ListDirectory / typed).lexically_normal();
    if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
      exchange.FileName.clear();
      exchange.Directory = folder;
      return true;
    }
    exchange.Cancelled = true;
    TXiDialog box = FormMessageBox(exchange, messages);
    box.TitleOk = kFolderErrorTitle;
    box.IconOkKind = TBoxKind::Warning;
    box.ShowOkBox((fs::exists(folder, ec) ? "\"" + form.NameText + "\" is a file, not a folder."
                                          : "There is no folder \"" + form.NameText + "\".") +
                  "\r\r" + kFolderChoiceText);
    return false;
  }
  std::string name = form.NameText;
  std::string ext = NameExtension(name);
  if (ext.empty()) {
    name += defaultExt;
    ext = Lower(defaultExt);
  }
  const bool badSymbol = name.find_first_of("\"\\/ ") != std::string::npos;
  const bool wrongExt = ext != Lower(defaultExt);
  // An empty name picks a folder only where no extension is expected; with
  // one, an empty name would save a file called ".k3D".
  const bool noStem = !name.empty() && name.size() == ext.size();
  const bool emptyName = name.empty() && !defaultExt.empty();
  std::string refusal;
  if (noStem || emptyName)
    refusal = kNameMissingText;
  else if (badSymbol || wrongExt)
    refusal = kNameErrorText;
  else if (exchange.RefuseName && !name.empty())
    refusal = exchange.RefuseName(name);
  if (!refusal.empty()) {
    // Nothing is chosen: the form stays for the name to be put right.
    exchange.Cancelled = true;
    TXiDialog box = FormMessageBox(exchange, messages);
    box.TitleOk = kNameErrorTitle;
    box.IconOkKind = TBoxKind::Warning;
    box.ShowOkBox(refusal);
    return false;
  }

  // The name that will be written, extension added, is what must not be
  // replaced unasked. The exchange takes the name only once the user has
  // let it stand: a declined overwrite leaves the dialog's name and folder
  // as they were.
  std::error_code ec;
  // A folder at that name is no file to write over: the save could only
  // fail there, so it is not offered. The form stays for another name.
  if (!name.empty() && fs::is_directory(fs::symlink_status(form.ListDirectory / name, ec))) {
    exchange.Cancelled = true;
    TXiDialog box = FormMessageBox(exchange, messages);
    box.TitleOk = kNameErrorTitle;
    box.IconOkKind = TBoxKind::Warning;
    box.ShowOkBox("\"" + name + "\" is a folder: a file cannot be saved in its place.\r\rPlease type another name.");
    return false;
  }
  if (exchange.OverwritePrompt && !name.empty() &&
      fs::exists(fs::symlink_status(form.ListDirectory / name, ec))) {
    TXiDialog box = FormMessageBox(exchange, messages);
    box.TitleYesNo = kOverwriteTitle;
    box.IconYesNoKind = TBoxKind::Warning;
    if (!box.ShowYesNoBox(std::string(kOverwriteQuestion) + "  \"" + name + "\"")) {
      exchange.Cancelled = true;
      return true;
    }
  }
  exchange.FileName = name;
  exchange.Directory = form.ListDirectory;
  return true;
}

void TScriptedFileDialogs::ShowForm(const TFileDialog& dialog, TFileDialogExchange& exchange) {
  Titles.push_back(dialog.Title);
  if (dialog.MultiSelect && !Selections.empty()) {
    auto many = Selections.front();
    Selections.pop_front();
    if (!many) return;
    exchange.Cancelled = false;
    if (!many->empty()) exchange.Directory = many->front().parent_path();
    for (const fs::path& f : *many) exchange.Files.push_back(f.filename().string());
    return;
  }
  std::optional<fs::path> answer;
  for (;;) {
    if (Answers.empty()) throw std::logic_error("No scripted answer for the dialog \"" + dialog.Title + "\".");
    answer = Answers.front();
    Answers.pop_front();
    if (!answer || !exchange.RefuseName) break;
    std::string refusal = exchange.RefuseName(answer->filename().string());
    if (refusal.empty()) break;
    Refusals.push_back(std::move(refusal));
  }
  if (!answer) return;
  exchange.Cancelled = false;
  exchange.Directory = answer->parent_path();
  if (dialog.MultiSelect)
    exchange.Files = {answer->filename().string()};
  else
    exchange.FileName = answer->filename().string();
}

}  // namespace trevona
