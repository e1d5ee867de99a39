/*
 * Colour schemes kept as fixed-size records: reading and writing scheme files, mapping record
 * entries to the gradient colour properties through kSchemeMappings, deriving dialog and button
 * colours, and TXiGradient's scheme list. LoadSchemes lists the skin folder's .tbf files and sets
 * SchemesLoaded, without which SelectScheme and SchemeChange do nothing. OpenScheme replaces
 * SkinScheme only after a good read, then updates the tab bitmaps, save name and list selection;
 * ApplyScheme then copies the record into the colour properties and hands over to ApplyToForm.
 * Save and SaveAs ask through MayReplace before WriteScheme writes.
 */
#include "skin/SkinScheme.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dialogs/XiDialog.h"

namespace trevona {

namespace {

// Any array number other than the first five falls to the border array; SchemeEntry clamps numbers
// before they get here.
std::array<TColour, 10>& ArrayOf(TSchemeRecord& r, int array) {
  switch (array) {
    case saFace: return r.Face;
    case saShade: return r.Shade;
    case saLight: return r.Light;
    case saDark: return r.Dark;
    case saText: return r.Text;
    default: return r.Border;
  }
}

// Lower-cases byte by byte; the cast to unsigned char keeps tolower defined for bytes above 127.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

using C = TXiGradientColours;

}  // namespace

// Indexes are pulled into range rather than read past the arrays: kind 12 reads entry 9, array 7
// reads array 5.
TColour& SchemeEntry(TSchemeRecord& record, int array, int kind) {
  return ArrayOf(record, std::clamp(array, 0, 5))[static_cast<std::size_t>(std::clamp(kind, 0, 9))];
}

// The const form reuses the writable one through const_cast and only reads from it.
TColour SchemeEntry(const TSchemeRecord& record, int array, int kind) {
  return SchemeEntry(const_cast<TSchemeRecord&>(record), array, kind);
}

// The file's raw bytes are copied over the record, so `out` changes only when both size checks
// pass and the read succeeds.
FileResult ReadSchemeFile(const fs::path& path, TSchemeRecord& out) {
  const std::string name = path.filename().string();
  auto wrongSize = [&](std::uintmax_t size) {
    return FileResult{"The colour scheme \"" + name + "\" is damaged: it holds " + std::to_string(size) +
                      " bytes instead of " + std::to_string(sizeof(TSchemeRecord)) + ". The colours stay as they were."};
  };
  // The size first: a file of any other size is no scheme, and one of
  // gigabytes is never read into memory.
  const auto size = RegularFileSize(path);
  if (!size) return {"The colour scheme \"" + name + "\" cannot be read."};
  if (*size != sizeof(TSchemeRecord)) return wrongSize(*size);
  auto bytes = ReadWholeFile(path);
  if (!bytes) return {"The colour scheme \"" + name + "\" cannot be read."};
  // The size is checked again after reading, since the file may have changed between the size
  // check and the read.
  if (bytes->size() != sizeof(TSchemeRecord)) return wrongSize(bytes->size());
  std::memcpy(&out, bytes->data(), sizeof(TSchemeRecord));
  return {};
}

FileResult WriteSchemeFile(const fs::path& path, const TSchemeRecord& record) { return WriteRecordFile(path, record); }

// Eight kinds by six arrays make the 48 entries, each tying one record entry to one colour
// property. The table is used both ways: CopySchemeToColours reads the record through it and
// StartingScheme fills the record from the default properties. The menus kind has no entry here.
const std::array<TSchemeMapping, 48> kSchemeMappings = {{
    {skToolBars, saFace, &C::ColorFace},
    {skToolBars, saShade, &C::ColorGrad},
    {skToolBars, saLight, &C::ColorLight},
    {skToolBars, saDark, &C::ColorDark},
    {skToolBars, saText, &C::ColorText},
    {skToolBars, saBorder, &C::ColorBorder},
    {skNormalButton, saFace, &C::ColorFaceBut},
    {skNormalButton, saShade, &C::ColorGradBut},
    {skNormalButton, saLight, &C::ColorLightBut},
    {skNormalButton, saDark, &C::ColorDarkBut},
    {skNormalButton, saText, &C::ColorTextBut},
    {skNormalButton, saBorder, &C::ColorBorderBut},
    {skOverButton, saFace, &C::OverColorFaceBut},
    {skOverButton, saShade, &C::OverColorGradBut},
    {skOverButton, saLight, &C::OverColorLightBut},
    {skOverButton, saDark, &C::OverColorDarkBut},
    {skOverButton, saText, &C::OverColorTextBut},
    {skOverButton, saBorder, &C::OverColorBorderBut},
    {skDownButton, saFace, &C::DownColorFaceBut},
    {skDownButton, saShade, &C::DownColorGradBut},
    {skDownButton, saLight, &C::DownColorLightBut},
    {skDownButton, saDark, &C::DownColorDarkBut},
    {skDownButton, saText, &C::DownColorTextBut},
    {skDownButton, saBorder, &C::DownColorBorderBut},
    {skDisabledButton, saFace, &C::DisColorFaceBut},
    {skDisabledButton, saShade, &C::DisColorGradBut},
    {skDisabledButton, saLight, &C::DisColorLightBut},
    {skDisabledButton, saDark, &C::DisColorDarkBut},
    {skDisabledButton, saText, &C::DisColorTextBut},
    {skDisabledButton, saBorder, &C::DisColorBorderBut},
    // The screen kind also colours the progress bars: its shade is the
    // fore face and its text the back face.
    {skScreen, saFace, &C::ColorScreen},
    {skScreen, saShade, &C::ForeColorFaceBar},
    {skScreen, saLight, &C::BackColorGradBar},
    {skScreen, saDark, &C::ForeColorGradBar},
    {skScreen, saText, &C::BackColorFaceBar},
    {skScreen, saBorder, &C::ColorBorderBar},
    {skLists, saFace, &C::ColorListFace},
    {skLists, saShade, &C::ColorListShade},
    {skLists, saLight, &C::ColorListLight},
    {skLists, saDark, &C::ColorListDark},
    {skLists, saText, &C::ColorListText},
    {skLists, saBorder, &C::ColorListBorder},
    {skHints, saFace, &C::ColorNotesFace},
    {skHints, saShade, &C::ColorNotesShade},
    {skHints, saLight, &C::ColorNotesLight},
    {skHints, saDark, &C::ColorNotesDark},
    {skHints, saText, &C::ColorNotesText},
    {skHints, saBorder, &C::ColorNotesBorder},
}};

void CopySchemeToColours(const TSchemeRecord& record, TXiGradientColours& colours) {
  for (const TSchemeMapping& m : kSchemeMappings) colours.*m.Property = SchemeEntry(record, m.Array, m.Kind);
}

// Gathers the dialogs' colours from the applied properties. The panel takes only face, gradient,
// light and dark; the list colours go in the order shade, face, text, dark, light; buttons always
// use a gradient face.
TSkinColours DialogSkinColours(const TXiGradientColours& c) {
  TSkinColours s;
  s.Panel = {c.ColorFace, c.ColorGrad, c.ColorLight, c.ColorDark};
  s.Buttons.Normal = {c.ColorFaceBut, c.ColorGradBut, c.ColorLightBut, c.ColorDarkBut, c.ColorTextBut, c.ColorBorderBut};
  s.Buttons.Over = {c.OverColorFaceBut, c.OverColorGradBut, c.OverColorLightBut,
                    c.OverColorDarkBut, c.OverColorTextBut, c.OverColorBorderBut};
  s.Buttons.Down = {c.DownColorFaceBut, c.DownColorGradBut, c.DownColorLightBut,
                    c.DownColorDarkBut, c.DownColorTextBut, c.DownColorBorderBut};
  s.Buttons.Disabled = {c.DisColorFaceBut, c.DisColorGradBut, c.DisColorLightBut,
                        c.DisColorDarkBut, c.DisColorTextBut, c.DisColorBorderBut};
  s.Buttons.Focus = c.ColorFocusRect;
  s.Buttons.GradientFace = true;
  s.Text = c.ColorText;
  s.Lists = {c.ColorListShade, c.ColorListFace, c.ColorListText, c.ColorListDark, c.ColorListLight};
  return s;
}

// The four button kinds fill index blocks starting at 0 (normal), 6 (over), 12 (down) and 18
// (disabled), 24 entries in all, appended in the loop's order rather than by index. kOffsets swaps
// light with dark and text with border: the down kind's dark entry, array 3, lands at 12 + 2 = 14.
std::vector<TIndexedColour> ButtonColoursOfScheme(const TSchemeRecord& r) {
  std::vector<TIndexedColour> out;
  // Within each kind: face, shade, light, dark, text, border to the
  // buttons' face, grad, light, dark, text, border indexes.
  constexpr int kOffsets[6] = {0, 1, 3, 2, 5, 4};
  for (auto [kind, base] : {std::pair{skNormalButton, 0}, {skDownButton, 12}, {skDisabledButton, 18}, {skOverButton, 6}})
    for (int a = 0; a < 6; ++a) out.push_back({base + kOffsets[a], SchemeEntry(r, a, kind)});
  return out;
}

// A folder that cannot be opened sets ok false and gives an empty list; entries that are not
// regular files, or fail that check, are skipped. The sort ignores case and breaks ties by exact
// text, so names differing only in case keep a fixed order.
std::vector<std::string> ListSchemeFiles(const fs::path& folder, bool* ok) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ok) *ok = !ec;
  if (ec) return names;
  for (const auto& entry : it) {
    std::error_code fe;
    if (!entry.is_regular_file(fe)) continue;
    std::string name = entry.path().filename().string();
    if (MatchesMask(name, "*.tbf")) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string la = Lower(a), lb = Lower(b);
    return la != lb ? la < lb : a < b;
  });
  return names;
}

// Every mapped entry starts from a default-built TXiGradientColours; the dialog colour and tab
// index are fixed starting values.
TSchemeRecord StartingScheme() {
  TSchemeRecord r{};
  const TXiGradientColours start;
  for (const TSchemeMapping& m : kSchemeMappings) SchemeEntry(r, m.Array, m.Kind) = start.*m.Property;
  // The menus have no property of their own: until a scheme is read they
  // take the tool bars' light look, dark text on white.
  r.Face[skMenus] = start.ColorFace;
  r.Shade[skMenus] = start.ColorFace;
  r.Light[skMenus] = start.ColorLight;
  r.Dark[skMenus] = start.ColorText;
  r.Text[skMenus] = start.ColorText;
  r.Border[skMenus] = start.ColorGrad;
  r.DialogColor = 0xB8D8DC;
  r.TabIndex = 0;
  return r;
}

// The skin folder starts as the current directory, an empty path when that cannot be read; the
// save name is a default relative name.
TXiGradient::TXiGradient() : SkinScheme(StartingScheme()) {
  std::error_code ec;
  SkinFolder = fs::current_path(ec);
  SaveFileName = "Untitled.tbf";
}

// Uses the assigned presenter, else the default one; with neither, the message is dropped.
void TXiGradient::ShowStandard(const std::string& text) {
  IMessagePresenter* p = Standard ? Standard : DefaultMessagePresenter();
  if (p) p->ShowStandardMessage(text);
}

// Unequal tab lists bring a warning and leave the tab colours as they were. With equal, non-empty
// lists, an out-of-range or negative tab index falls back to 0 and that pair becomes the shared
// bitmaps. The remembered scheme is selected only when it lies inside the new list; otherwise the
// list shows none.
void TXiGradient::LoadLists() {
  if (Tab.size() != TabActive.size()) ShowStandard("Tab and TabActive property must have equal string lines.");
  int k = TabColorsIndex >= 0 ? TabColorsIndex : 0;
  if (!Tab.empty() && Tab.size() == TabActive.size()) {
    TabColors = Tab;
    if (k >= static_cast<int>(Tab.size())) k = 0;
    TabColorsIndex = k;
    SharedTabBMP = Tab[static_cast<std::size_t>(k)];
    SharedTabActiveBMP = TabActive[static_cast<std::size_t>(k)];
  }
  bool ok = true;
  std::vector<std::string> names = ListSchemeFiles(SkinFolder, &ok);
  if (!ok) return;  // a folder that cannot be listed leaves the list as it was
  SchemeNames = std::move(names);
  SchemeIndex = (!SchemeNames.empty() && RememberedScheme >= 0 &&
                 RememberedScheme < static_cast<int>(SchemeNames.size()))
                    ? RememberedScheme
                    : -1;
}

// The shared bitmaps start from the component's own, so LoadLists can then replace them with a tab
// pair. SchemeMax is the number of scheme files found.
void TXiGradient::LoadSchemes() {
  SharedTabBMP = TabBMP;
  SharedTabActiveBMP = TabActiveBMP;
  SchemesLoaded = true;
  LoadLists();
  SchemeMax = static_cast<int>(SchemeNames.size());
}

// SchemeOn keeps the requested index even when it lies outside the list. ApplyScheme runs in every
// case, also after a failed read, which OpenScheme has already reported, so the colours in force
// are applied again.
void TXiGradient::SelectScheme(int index) {
  if (!SchemesLoaded) return;
  SchemeOn = index;
  // An index from an old desktop record may lie past the list: then nothing
  // is read and the current colours are applied again.
  if (index >= 0 && index < static_cast<int>(SchemeNames.size())) {
    SchemeIndex = index;
    SchemeChange();
  } else {
    SchemeIndex = -1;  // the list shows no scheme rather than one not loaded
  }
  ApplyScheme();
}

// False before LoadSchemes or without a selected scheme; the file is looked for in the skin folder
// under its listed name.
bool TXiGradient::SchemeChange() {
  if (!SchemesLoaded) return false;
  if (SchemeIndex < 0 || SchemeIndex >= static_cast<int>(SchemeNames.size())) return false;
  return OpenScheme(SkinFolder / SchemeNames[static_cast<std::size_t>(SchemeIndex)]);
}

// The index must fit all three lists. SkinScheme.TabIndex records it, so a saved scheme carries
// its tab pair.
void TXiGradient::TabColorsChange(int index) {
  if (TabColors.empty()) return;
  if (index < 0 || index >= static_cast<int>(TabColors.size()) || index >= static_cast<int>(Tab.size()) ||
      index >= static_cast<int>(TabActive.size())) {
    // No tab pair of that number: the list has no selection and the
    // bitmaps stay as they were.
    TabColorsIndex = -1;
    return;
  }
  TabColorsIndex = index;
  SkinScheme.TabIndex = index;
  SharedTabBMP = Tab[static_cast<std::size_t>(index)];
  SharedTabActiveBMP = TabActive[static_cast<std::size_t>(index)];
}

// The read goes into a copy, so a failed read leaves SkinScheme as it was; the error goes to the
// dialog when one is set, else to the standard message. On success the save name becomes this
// path, so Save writes back to the same file. Colours are not applied here: ApplyScheme does that.
bool TXiGradient::OpenScheme(const fs::path& path) {
  TSchemeRecord read = SkinScheme;
  if (FileResult r = ReadSchemeFile(path, read); !r) {
    if (Dialog) Dialog->ShowErrorBox(r.Error);
    else ShowStandard(r.Error);
    return false;
  }
  SkinScheme = read;
  SharedDialogColor = SkinScheme.DialogColor;
  TabColorsChange(SkinScheme.TabIndex);
  SaveFileName = path;
  ShowInList(path);
  return true;
}

// A bare file name counts as being in the skin folder. Otherwise the folder must match as text or
// name the same directory on disk; an error while comparing counts as no match. RememberedScheme
// follows the selection.
void TXiGradient::ShowInList(const fs::path& path) {
  // The list names the scheme in use, or none when that file is not one of
  // the skin folder's.
  std::error_code ec;
  const fs::path folder = path.parent_path();
  const bool inSkinFolder = folder.empty() || folder == SkinFolder || fs::equivalent(folder, SkinFolder, ec);
  const auto it = std::find(SchemeNames.begin(), SchemeNames.end(), path.filename().string());
  SchemeIndex = inSkinFolder && it != SchemeNames.end() ? static_cast<int>(it - SchemeNames.begin()) : -1;
  RememberedScheme = SchemeIndex;
}

// The shared dialog colour goes into the record first, so the saved file carries it. The list is
// replaced only when the folder could be listed.
bool TXiGradient::WriteScheme(const fs::path& path) {
  SkinScheme.DialogColor = SharedDialogColor;
  if (FileResult r = WriteSchemeFile(path, SkinScheme); !r) {
    const std::string text = "The colour scheme \"" + path.filename().string() + "\" could not be saved. " + r.Error;
    if (Dialog) Dialog->ShowErrorBox(text);
    else ShowStandard(text);
    return false;
  }
  // The list is read again, so that a new file is in it, and names the
  // file just written: its colours are the ones in use.
  bool ok = true;
  std::vector<std::string> names = ListSchemeFiles(SkinFolder, &ok);
  if (ok) SchemeNames = std::move(names);
  ShowInList(path);
  return true;
}

// A path that does not exist needs no question; without a dialog to ask, replacing is refused.
bool TXiGradient::MayReplace(const fs::path& path) {
  std::error_code ec;
  if (!fs::exists(path, ec)) return true;
  // A shipped scheme is replaced as readily as any other: ask first.
  const std::string question = "The colour scheme \"" + path.filename().string() + "\" already exists. Replace it?";
  return Dialog && Dialog->ShowYesNoBox(question);
}

// A relative save name is taken inside the skin folder. Save only overwrites an existing regular
// file, so a name not yet on disk returns false and needs SaveAs.
bool TXiGradient::Save() {
  std::error_code ec;
  fs::path target = SaveFileName;
  if (target.is_relative()) target = SkinFolder / target;
  if (!fs::is_regular_file(target, ec)) return false;
  if (!MayReplace(target)) return false;
  return WriteScheme(target);
}

// The save name changes only after the write has succeeded.
bool TXiGradient::SaveAs(const fs::path& path) {
  if (!MayReplace(path)) return false;
  if (!WriteScheme(path)) return false;
  SaveFileName = path;
  return true;
}

// The record is copied into this component's own colour properties, and the focus rectangle
// follows ColorFocusRect, which the mappings do not set. Without ApplyToForm a message asks for
// it; OnLocate runs either way.
void TXiGradient::ApplyScheme() {
  TabBMP = SharedTabBMP;
  TabActiveBMP = SharedTabActiveBMP;
  CopySchemeToColours(SkinScheme, *this);
  FocusRectColor = ColorFocusRect;
  if (ApplyToForm) {
    ApplyToForm();
  } else {
    ShowStandard(std::string("The property \"MainForm\" in XiGradient has not been assigned.") + '\r' +
                 "Assign this property the name of the root form in the project.");
  }
  if (OnLocate) OnLocate();
}

}  // namespace trevona
