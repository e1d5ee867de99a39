#include "core/FileDialogs.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

#include "core/XiDialog.h"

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

void AcceptMultiSelect(TFileDialogExchange& exchange, const TFormAcceptState& form) {
  exchange.Files = form.Selected;
  exchange.Directory = form.ListDirectory;
}
}  // namespace

// ---------------------------------------------------------------- schemes

namespace {
constexpr TColour K = 0xFFFFFFFFu;        // the setter leaves this colour as it is
constexpr TColour kBtnShadow = 0xA0A0A0u;  // the desktop's button shadow

// Face, Grad, Light, Dark, Border, Text of one state.
struct TStateRow {
  TColour c[6];
};
struct TButtonRow {
  bool Gradient;
  TColour Focus;
  TStateRow Normal, Over, Down, Disabled;
};

constexpr TStateRow kNeoDisabled{{0xEEEEEE, 0xFFFFFF, 0xFFFFFF, 0xD2D2D2, 0x808080, 0x808080}};
constexpr TStateRow kFlatDisabled{{0xE2E2E2, K, 0xEAEAEA, 0xD8D8D8, 0xC4C4C4, 0x808080}};

// In TButtonScheme order, bsCustom left out.
constexpr TButtonRow kButtonRows[] = {
    {true, 0x000000, {{0xE7D6C0, 0xF5DEC9, 0xF5DEC9, 0xE7D6C0, 0x000000, 0x000000}},
     {{0xE7D6C0, 0xFBF0EA, 0xC29961, 0xC29961, 0x000000, 0x000000}},
     {{0xF8E8DA, 0xF8E8DA, 0xF7E4D5, 0xF7E4D5, 0x535353, 0xC0C0C0}},
     {{0xF8E8DA, 0xF8E8DA, 0xF7E4D5, 0xF7E4D5, 0x535353, 0xC0C0C0}}},  // bsFlatBlue
    {true, 0x000000, {{0xE7D6C0, 0xF9E9DB, 0xFAEDE2, 0xE1CDB3, 0x000000, 0x000000}},
     {{0xE7D6C0, 0xFBF0EA, 0xDEC9AB, 0xDEC9AB, 0x000000, 0x000000}},
     {{0xF8E8DA, 0xF8E8DA, 0xF7E4D5, 0xF7E4D5, 0x535353, 0xC0C0C0}},
     {{0xFBF0E6, 0xF8E8DA, 0xF7E4D5, 0xF7E4D5, 0x535353, 0xC0C0C0}}},  // bsBtnBlue
    {true, 0x4080FF, {{0xC6ECFF, 0x37BEFF, 0xB9E7FF, 0x009CE8, 0x005680, 0x000000}},
     {{0xB3E7FF, 0x00A3F0, 0x95DAFF, 0x008ED2, 0x005680, 0x000000}},
     {{0x2BBAFF, 0x77D2FF, 0x0077B7, 0x8AD9FF, 0x0070A6, 0x000000}}, kNeoDisabled},  // bsNeoDesert
    {true, 0xFFA953, {{0xFFEEDD, 0xFFB66C, 0xFFECD9, 0xFFA851, 0xB35900, 0x000000}},
     {{0xFFEBD7, 0xFFA346, 0xFFE4CA, 0xFF9E3E, 0xB35900, 0x000000}},
     {{0xFFB366, 0xFFCE9D, 0xFF9E3E, 0xFFD3A8, 0xB35900, 0x000000}}, kNeoDisabled},  // bsNeoSky
    {true, 0x24B95C, {{0xDDF9E8, 0x5EDF8E, 0xCBF5DB, 0x24B95C, 0x156F37, 0x000000}},
     {{0xBFF2D2, 0x3DD877, 0xB5F0CB, 0x23B459, 0x17793D, 0x000000}},
     {{0x4EDC83, 0x80E6A6, 0x177D3E, 0x89E7AC, 0x167439, 0x000000}}, kNeoDisabled},  // bsNeoGrass
    {true, 0xADADAD, {{0xF3F3F3, 0xBCBCBC, 0xF7F7F7, 0xA7A7A7, 0x626262, 0x000000}},
     {{0xF0F0F0, 0xA6A6A6, 0xEEEEEE, 0xA2A2A2, 0x757575, 0x000000}},
     {{0xCACACA, 0xDADADA, 0x7C7C7C, 0xE9E9E9, 0x4E4E4E, 0x000000}}, kNeoDisabled},  // bsNeoSilver
    {true, 0x5E5EFF, {{0xE8E8FF, 0x9595FF, 0xDDDDFF, 0x8282FF, 0x00009D, 0x000000}},
     {{0xDFDFFF, 0x7777FF, 0xD7D7FF, 0x6A6AFF, 0x00009D, 0x000000}},
     {{0xA6A6FF, 0xB9B9FF, 0x5E5EFF, 0xCECEFF, 0x00009D, 0x000000}}, kNeoDisabled},  // bsNeoRose
    {true, 0x00BBBB, {{0xF0FFFF, 0x20D8F9, 0xF2FFFF, 0x00BBBB, 0x006464, 0x000000}},
     {{0xD5FCFF, 0x05BCDC, 0xCCFFFF, 0x00A6A6, 0x006464, 0x000000}},
     {{0x05D1F5, 0x66F0FB, 0x008484, 0x66F3FF, 0x006464, 0x000000}}, kNeoDisabled},  // bsNeoSun
    {false, 0x000000, {{0x95DDFF, K, 0xB9E7FF, 0x009CE8, 0x005680, 0x000000}},
     {{0x6FD0FF, K, 0x95DAFF, 0x008ED2, 0x005680, 0x000000}},
     {{0x6FD0FF, K, 0x0077B7, 0x8AD9FF, 0x0070A6, 0x000000}}, kFlatDisabled},  // bsDesert
    {false, 0x000000, {{0x98EBB7, K, 0xCBF5DB, 0x24B95C, 0x156F37, 0x000000}},
     {{0x68E196, K, 0xB5F0CB, 0x23B459, 0x17793D, 0x000000}},
     {{0x4EDC83, K, 0x177D3E, 0x89E7AC, 0x167439, 0x000000}}, kFlatDisabled},  // bsGrass
    {false, 0x000000, {{0xFFE0C1, K, 0xFFECD9, 0xFFA953, 0xB35900, 0x000000}},
     {{0xFFCD9B, K, 0xFFE4CA, 0xFFB164, 0xB35900, 0x000000}},
     {{0xFFC082, K, 0xFF9122, 0xFFD3A8, 0xB35900, 0x000000}}, kFlatDisabled},  // bsSky
    {false, 0x000000, {{0xA8FFFF, K, 0xF2FFFF, 0x00BBBB, 0x006464, 0x000000}},
     {{0x66F3FF, K, 0xCCFFFF, 0x00A6A6, 0x006464, 0x000000}},
     {{0x22EEFF, K, 0x008484, 0x66F3FF, 0x006464, 0x000000}}, kFlatDisabled},  // bsSun
    {false, 0x000000, {{0xC6C6FF, K, 0xDDDDFF, 0x8282FF, 0x00009D, 0x000000}},
     {{0xB0B0FF, K, 0xD7D7FF, 0x6A6AFF, 0x00009D, 0x000000}},
     {{0x9F9FFF, K, 0x5E5EFF, 0x8888FF, 0x00009D, 0x000000}}, kFlatDisabled},  // bsRose
    {false, 0x000000, {{0xE0E0E0, K, 0xF7F7F7, 0xAEAEAE, 0x626262, 0x000000}},
     {{0xCFCFCF, K, 0xEEEEEE, 0x797979, 0x757575, 0x000000}},
     {{0xD3D3D3, K, 0x7C7C7C, 0xE9E9E9, 0x4E4E4E, 0x000000}}, kFlatDisabled},  // bsSilver
    {true, 0x000000, {{0xDBEAEE, 0xC7DFE2, 0xC0C0C0, 0x808080, 0x000000, 0x000000}},
     {{0xCFE6E9, 0xC7DFE2, 0xFFCD9B, 0xFFCD9B, 0x000000, 0x000000}},
     {{0xDBEAEE, 0xC7DFE2, 0xC0C0C0, 0x808080, 0x000000, 0x000000}},
     {{0xE2EFF1, 0xFFFFFF, 0xC0C0C0, kBtnShadow, 0x400040, 0x808080}}},  // bsBtnFaceBlue
    {true, 0x000000, {{0xDBEAEE, 0xC7DFE2, 0xC0C0C0, 0x808080, 0x000000, 0x000000}},
     {{0xCFE6E9, 0xC7DFE2, 0x00CCFF, 0x00CCFF, 0x400040, 0x000000}},
     {{0xDBEAEE, 0xC7DFE2, 0xC0C0C0, 0x808080, 0x000000, 0x000000}},
     {{0xCFE6E9, 0xC7DFE2, 0xC0C0C0, kBtnShadow, 0x400040, 0x808080}}},  // bsBtnFaceGold
    {true, 0x000000, {{0xFFFFFF, 0xC9BABB, 0xC0C0C0, 0x7E9296, 0x000000, 0x000000}},
     {{0xFFFFFF, 0xCDCDCD, 0x00CCFF, 0x00CCFF, 0x808080, 0x000000}},
     {{0xD1D1D1, 0xFFFFFF, 0xD8D8D8, kBtnShadow, 0x808080, 0x808080}},
     {{0xD1D1D1, 0xFFFFFF, 0xD8D8D8, kBtnShadow, 0x000000, 0x808080}}},  // bsBtnWhite
};

// Face, Grad, Light, Dark in TDialogScheme order.
constexpr TColour kPanelRows[][4] = {
    {0xCFE4E9, 0xB8D8DC, 0xFFFFFF, 0x00699B},  // dsMine
    {0xDBEAEE, 0xC7DFE2, 0xC0C0C0, 0x808080},  // dsBtnFace
    {K, K, K, K},                              // dsCustom
    {0xFFFFFF, 0xA4E1FF, 0x008FD5, 0x00699B},  // dsDesert
    {0xFFFFFF, 0xB0F2CB, 0x3EB56A, 0x156F37},  // dsGrass
    {0xFFFFFF, 0xDAE0DE, 0x7D7D7D, 0x626262},  // dsSilver
    {0xFFFFFF, 0xFFE0C1, 0xF0964D, 0xB35900},  // dsSky
    {0xFFFFFF, 0xCCCCFF, 0x0651CC, 0x00009D},  // dsRose
    {0xFFFFFF, 0xBFFFFF, 0x009595, 0x006464},  // dsSun
};

void Put(TColour& target, TColour value) {
  if (value != K) target = value;
}

void LoadState(const TStateRow& row, TButtonStateColours& state) {
  Put(state.Face, row.c[0]);
  Put(state.Gradient, row.c[1]);
  Put(state.Light, row.c[2]);
  Put(state.Dark, row.c[3]);
  Put(state.Border, row.c[4]);
  Put(state.Text, row.c[5]);
}
}  // namespace

void LoadFileDialogButtonScheme(TButtonScheme scheme, TButtonColours& colours) {
  const auto i = static_cast<std::size_t>(scheme);
  if (i >= std::size(kButtonRows)) return;
  const TButtonRow& row = kButtonRows[i];
  colours.GradientFace = row.Gradient;
  colours.Focus = row.Focus;
  LoadState(row.Normal, colours.Normal);
  LoadState(row.Over, colours.Over);
  LoadState(row.Down, colours.Down);
  LoadState(row.Disabled, colours.Disabled);
}

void LoadFileDialogPanelScheme(TDialogScheme scheme, TPanelColours& colours) {
  const auto i = static_cast<std::size_t>(scheme);
  if (i >= std::size(kPanelRows)) return;
  Put(colours.Face, kPanelRows[i][0]);
  Put(colours.Gradient, kPanelRows[i][1]);
  Put(colours.Light, kPanelRows[i][2]);
  Put(colours.Dark, kPanelRows[i][3]);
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
  LoadFileDialogPanelScheme(scheme, ClassColours(Kind).Panel);
}

void TFileDialog::WriteButtonScheme(TButtonScheme scheme) {
  if (static_cast<int>(scheme) > static_cast<int>(TButtonScheme::bsCustom)) return;
  ButtonScheme_ = scheme;
  LoadFileDialogButtonScheme(scheme, ClassColours(Kind).Buttons);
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
  exchange.Cancelled = true;

  if (IFileDialogPresenter* p = Presenter ? Presenter : gDefaultPresenter) p->ShowForm(*this, exchange);

  Directory = exchange.Directory;
  Files = std::move(exchange.Files);
  FileName = exchange.FileName;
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
  std::string name = form.NameText;
  std::string ext = NameExtension(name);
  if (ext.empty()) {
    name += exchange.DefaultExt;
    ext = Lower(exchange.DefaultExt);
  }
  // ".k3D" alone names no cabinet: the user has typed nothing yet.
  if (name.empty() || name.size() == ext.size()) return false;
  exchange.Cancelled = false;
  exchange.FileName = name;
  exchange.Directory = form.ListDirectory;
  return true;
}

void AcceptSave(TFileDialogExchange& exchange, const TFormAcceptState& form, IMessagePresenter* messages) {
  exchange.Cancelled = false;
  if (exchange.MultiSelect) {
    AcceptMultiSelect(exchange, form);
    return;
  }
  if (form.NameText == form.TypeText) return;

  std::string name = form.NameText;
  std::string ext = NameExtension(name);
  if (ext.empty()) {
    name += exchange.DefaultExt;
    ext = Lower(exchange.DefaultExt);
  }
  const bool badSymbol = name.find_first_of("\"\\/ ") != std::string::npos;
  const bool wrongExt = ext != Lower(exchange.DefaultExt);
  // An empty name picks a folder only where no extension is expected; with
  // one, an empty name would save a file called ".k3D".
  const bool noStem = !name.empty() && name.size() == ext.size();
  const bool emptyName = name.empty() && !exchange.DefaultExt.empty();
  const bool refused = badSymbol || wrongExt || noStem || emptyName;

  exchange.FileName = name;
  exchange.Directory = form.ListDirectory;

  if (refused) {
    exchange.Cancelled = true;
    TXiDialog box = FormMessageBox(exchange, messages);
    box.TitleOk = kNameErrorTitle;
    box.ShowOkBox(kNameErrorText);
    return;
  }
  // The name that will be written, extension added, is what must not be
  // replaced unasked.
  std::error_code ec;
  if (exchange.OverwritePrompt && !name.empty() &&
      fs::exists(fs::symlink_status(exchange.Directory / name, ec))) {
    TXiDialog box = FormMessageBox(exchange, messages);
    box.TitleYesNo = kOverwriteTitle;
    if (!box.ShowYesNoBox(std::string(kOverwriteQuestion) + "  \"" + name + "\"")) exchange.Cancelled = true;
  }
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
  if (Answers.empty()) throw std::logic_error("No scripted answer for the dialog \"" + dialog.Title + "\".");
  auto answer = Answers.front();
  Answers.pop_front();
  if (!answer) return;
  exchange.Cancelled = false;
  exchange.Directory = answer->parent_path();
  if (dialog.MultiSelect)
    exchange.Files = {answer->filename().string()};
  else
    exchange.FileName = answer->filename().string();
}

}  // namespace trevona
