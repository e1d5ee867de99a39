#pragma once
// The skin: the scheme record of a "*.tbf" file, the colour set the skinned
// controls read (XiGradient1), the scheme list of the skin folder and the
// scheme-file commands of the designer. The windows layer walks the main
// window's controls through ApplyToForm; everything here runs without one.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "dialogs/SkinColours.h"
#include "platform/Files.h"

namespace trevona {

class TXiDialog;
class IMessagePresenter;

// One scheme file, 248 bytes. Each array is indexed by the assignment kind.
struct TSchemeRecord {
  std::array<TColour, 10> Face;    // 0
  std::array<TColour, 10> Shade;   // 40
  std::array<TColour, 10> Light;   // 80
  std::array<TColour, 10> Dark;    // 120
  std::array<TColour, 10> Text;    // 160
  std::array<TColour, 10> Border;  // 200
  TColour DialogColor;             // 240
  std::int32_t TabIndex;           // 244
};
static_assert(sizeof(TSchemeRecord) == 248);
static_assert(std::is_trivially_copyable_v<TSchemeRecord>);

// The assignment kinds, in the order of the designer's list; kind 9 is kept
// in the file and never used.
inline constexpr std::array<const char*, 9> kAssignmentKinds = {
    "Tool Bars", "Normal Button", "Down Button", "Disabled Button", "Over Button", "Menus", "Screen", "Lists", "Hints"};
enum TSchemeKind { skToolBars, skNormalButton, skDownButton, skDisabledButton, skOverButton, skMenus, skScreen, skLists, skHints };
// The six arrays, in the order of the designer's sheets.
enum TSchemeArray { saFace, saShade, saLight, saDark, saText, saBorder };
inline constexpr std::array<const char*, 6> kSchemeSheets = {"Face", "Shade", "Light", "Dark", "Text", "Border"};

TColour& SchemeEntry(TSchemeRecord& record, int array, int kind);
TColour SchemeEntry(const TSchemeRecord& record, int array, int kind);

// Reads a scheme file of 248 bytes. A file of any other size, or one that
// cannot be read, is refused with a message that names it, and `out` stays
// as it was.
FileResult ReadSchemeFile(const fs::path& path, TSchemeRecord& out);
// Writes the record through a temporary file and a rename.
FileResult WriteSchemeFile(const fs::path& path, const TSchemeRecord& record);

// The skin's colour set: what the lists, status bars, dialogs and the main
// window's handlers read. Starts with the component's own values.
struct TXiGradientColours {
  // kind 0
  TColour ColorFace = 0xFFFFFF, ColorGrad = 0xDAE0DE, ColorLight = 0x7D7D7D, ColorDark = 0x626262,
          ColorText = 0x000000, ColorBorder = 0xC0C0C0;
  // kind 1
  TColour ColorFaceBut = 0xFFFFFF, ColorGradBut = 0xC9BABB, ColorLightBut = 0xC0C0C0, ColorDarkBut = 0x7E9296,
          ColorTextBut = 0x000000, ColorBorderBut = 0x000000;
  // kind 4
  TColour OverColorFaceBut = 0xFFFFFF, OverColorGradBut = 0xCDCDCD, OverColorLightBut = 0x00CCFF,
          OverColorDarkBut = 0x00CCFF, OverColorTextBut = 0x000000, OverColorBorderBut = 0x808080;
  // kind 2
  TColour DownColorFaceBut = 0xD1D1D1, DownColorGradBut = 0xFFFFFF, DownColorLightBut = 0xD8D8D8,
          DownColorDarkBut = 0xA4A0A0, DownColorTextBut = 0x808080, DownColorBorderBut = 0x808080;
  // kind 3
  TColour DisColorFaceBut = 0xD1D1D1, DisColorGradBut = 0xFFFFFF, DisColorLightBut = 0xD8D8D8,
          DisColorDarkBut = 0xA4A0A0, DisColorTextBut = 0x808080, DisColorBorderBut = 0x000000;
  // kind 6
  TColour BackColorFaceBar = 0xFFEAD5, BackColorGradBar = 0xFFFFFF, ForeColorFaceBar = 0xFFEEDD,
          ForeColorGradBar = 0xFFAE5E, ColorBorderBar = 0xB35900;
  TColour ColorScreen = 0xFFFFFF;
  // kind 7
  TColour ColorListFace = 0xFFFFFF, ColorListShade = 0xDDDDDD, ColorListLight = 0xFFFFFF, ColorListDark = 0x008000,
          ColorListText = 0x000000, ColorListBorder = 0xC0C0C0;
  // kind 8
  TColour ColorNotesFace = 0xDDDDDD, ColorNotesShade = 0xFFFFFF, ColorNotesLight = 0xFFFFFF,
          ColorNotesDark = 0xFFFFFF, ColorNotesText = 0x000000, ColorNotesBorder = 0xFFFFFF;
  TColour ColorFocusRect = 0x000000;
};

// Which entry of the record fills which property, in the order the
// properties are filled (kinds 0, 1, 4, 2, 3, 6, 7, 8).
struct TSchemeMapping {
  int Kind;
  int Array;
  TColour TXiGradientColours::*Property;
};
extern const std::array<TSchemeMapping, 48> kSchemeMappings;
void CopySchemeToColours(const TSchemeRecord& record, TXiGradientColours& colours);

// The scheme that holds the starting colours of the colour set: what the
// skin shows until a scheme file has been read, so that a scheme that cannot
// be read never leaves the window with colours nobody chose.
TSchemeRecord StartingScheme();

// What the message boxes and the number formatter take from the skin.
TSkinColours DialogSkinColours(const TXiGradientColours& colours);

// The 24 button colours a scheme gives every skinned button, in the order
// they are set: normal, down, disabled, over (kinds 1, 2, 3, 4).
struct TIndexedColour {
  int Index;
  TColour Colour;
};
std::vector<TIndexedColour> ButtonColoursOfScheme(const TSchemeRecord& record);

// The skin component XiGradient1: colour set, scheme list, current scheme.
class TXiGradient : public TXiGradientColours {
 public:
  // The skin folder is the current directory when the component is made.
  TXiGradient();

  std::string Title = "Gradient Shader";
  TColour DialogColor = 0xDAE0DE;
  std::string TabBMP = "Tab.bmp", TabActiveBMP = "TabActive.bmp";
  std::vector<std::string> Tab{"Silver.bpx"}, TabActive{"SilverActive.bpx"};
  std::vector<std::string> ToolButtons, ToolBars;
  int Scheme = 0;  // kept as constructed; SelectScheme does not store it
  int SchemeMax = 0;
  int SchemeOn = 0;
  bool BMPMessage = false;
  std::function<void()> OnLocate;

  // The windows layer colours the main window (with the shared state
  // below); without it the two-line message is shown.
  std::function<void()> ApplyToForm;
  // Messages: the platform's information box and the skin's questions and errors.
  IMessagePresenter* Standard = nullptr;
  TXiDialog* Dialog = nullptr;

  // ---- shared skin state ----
  fs::path SkinFolder;
  TSchemeRecord SkinScheme;  // StartingScheme() until a scheme is read
  std::string SharedTabBMP, SharedTabActiveBMP;
  TColour SharedDialogColor = 0xB8D8DC;
  TColour FocusRectColor = 0x000000;
  bool SchemesLoaded = false;
  bool BitmapMessages = false;
  std::string ThemeActive;
  // The designer's lists: tab colours and schemes, with their selections
  // (-1: none).
  std::vector<std::string> TabColors;
  int TabColorsIndex = -1;
  std::vector<std::string> SchemeNames;
  int SchemeIndex = -1;
  int RememberedScheme = 0;
  // The file the designer's Save writes (its save dialog's file name).
  fs::path SaveFileName;

  void LoadSchemes();
  void SelectScheme(int index);
  void ApplyScheme();
  // The designer's list building (tab colours, names, the scheme list).
  void LoadLists();
  // The scheme list's choice is loaded into SkinScheme. False (nothing
  // read) without a valid choice or when the file is refused.
  bool SchemeChange();
  // A tab colour picked: TabIndex and the two bitmap names. An index past
  // the lists keeps the names.
  void TabColorsChange(int index);
  // Open Scheme with a chosen file. The scheme list then names that file,
  // or nothing when it is not one of the skin folder's.
  bool OpenScheme(const fs::path& path);
  // Save into SaveFileName when it names an existing file; Save As to
  // `path`. Both ask before they replace a file, and a No writes nothing.
  // A failed write is reported and returns false. After a save the list is
  // read again and names the file written.
  bool Save();
  bool SaveAs(const fs::path& path);

 private:
  void ShowStandard(const std::string& text);
  void ShowInList(const fs::path& path);
  bool MayReplace(const fs::path& path);
  bool WriteScheme(const fs::path& path);
};

// The scheme files of a folder: "*.tbf" names sorted without regard to case.
std::vector<std::string> ListSchemeFiles(const fs::path& folder, bool* ok = nullptr);

}  // namespace trevona
