#pragma once
// The material lists and the per-wood build records. A plain class: it groups
// the routines and data of the material area and is never shown.
//
// The window layer owns the real combos, labels and edits. It mirrors them in
// `Controls` (list contents, selected indexes, label texts): before a command
// it copies the user's selections in, after it shows what the command left.
// Everything else this class needs from other parts of the program (length
// text and length input, message boxes, textures, rebuild, the CNC sheet list,
// the estimate) goes through `Services`, which tests fake.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cabinet/CabinetRecord.h"
#include "cabinet/InteriorEditor.h"
#include "cabinet/WoodBuildRecord.h"
#include "platform/Files.h"

namespace trevona {

// The commit record through which the parallel material lists in the data
// folder are replaced as one (ReplaceFilesTogether). A start finishes a
// replacement a run left; while it cannot be finished, the start reads the
// group as the replacement leaves it (PendingReplacement), its cleaning
// spares the record's temporaries, and no list is written.
inline constexpr const char* kMaterialListsRecord = "MaterialLists.replacing";

// Icons of the material combos.
namespace MaterialImage {
constexpr int SheetGoods = 112;
constexpr int Other = 113;
constexpr int Glass = 114;
}  // namespace MaterialImage

struct TComboItem {
  std::string Text;
  int Image = MaterialImage::Other;
  bool operator==(const TComboItem&) const = default;
};

// The main window's material controls as the engine sees them.
struct TMaterialControls {
  // "Material" tab.
  std::vector<TComboItem> SelectionEditor;
  int SelectionEditorIndex = -1;
  bool SubStringDown = false;  // "Show All Material"
  std::string PriceType;       // price label
  std::string WoodKind;        // kind of the chosen material
  std::string Thickness;       // "Thick: ..."
  bool PriceEditOpen = false;  // EnterPrice shown, Label5/PriceType/Thickness hidden
  std::string EnterPrice;      // text of the price edit

  // "Size" tab.
  std::vector<TComboItem> SelectedSort;
  int SelectedSortIndex = -1;
  std::string WidthPanel, LengthPanel;        // default sheet
  std::string SelectedWidth, SelectedLength;  // special-list entry

  // "Set" tab of MillingPartsSet.
  int MillingPartsSetPage = 0;  // 2 is the "Set" page
  std::vector<std::string> CabinetPartsSort;  // the 22 categories, sorted
  int CabinetPartsSortIndex = -1;
  std::string CabinetPartWood, CabinetPartThick;
  std::vector<std::string> Waste;  // "0" ... "25"
  int WasteIndex = 15;

  // "Build" tab.
  std::vector<TComboItem> DrawerBuild, DoorBuild;
  int DrawerBuildIndex = -1, DoorBuildIndex = -1;
  std::string BuildBox, BuildFace;

  // Grain and colour combos filled from the data folder.
  std::vector<std::string> WoodTexture, FurnishWood, DoorWay, ApplianceColor, WindowFrame;
  int WoodTextureIndex = -1;

  // Room state the grain change looks at.
  bool RoomGrainChecked = false;  // "Room Uses Grain"
  bool RoomOpen = false;
};

// What the material commands call outside the material area. Every member may
// be left empty: FormatLength then writes decimal inches, LongestLength names
// the bound in inches, AskLength answers "cancelled", and the rest do nothing.
struct TWoodServices {
  std::function<std::string(double)> FormatLength;  // Fraction1's length text
  std::function<std::string()> LongestLength;       // the longest length, in Fraction1's unit
  std::function<std::optional<double>(const std::string& title, double start)> AskLength;
  std::function<void(const std::string&)> ShowInformation;  // XiDialog1's OK box
  std::function<void(const std::string&)> ShowError;
  std::function<void()> ApplyWoodTextures;
  std::function<void()> RebuildCabinetModel;
  // The openings `record` lays out below zero (a thick carcass part narrows
  // a frameless cabinet's face); none when left empty.
  std::function<std::vector<TShortOpening>(const TCabinetRecord& record)> ShortOpenings;
  std::function<void()> BuildSheetSelect;
  std::function<void(double length, double width)> SetDefaultSheet;  // DXF1
  std::function<void(const std::string&)> SetWoodSearchText;         // Wood1
  std::function<void(double)> SetWoodPrice;                          // Wood1
  std::function<void(int)> SetWoodWaste;                             // Wood1
  std::function<void()> ShowBuildSettingsPage;  // AdvPageControl4 := BuildSettings
  std::function<void()> ArmRoomRefresh;         // ReFreshRoomClock
};

// The categories set together by the three "Set ... To Selection Editor" buttons.
extern const std::array<std::string_view, 7> kFaceParts;
extern const std::array<std::string_view, 10> kBodyParts;
extern const std::array<std::string_view, 1> kBackBottomParts;

// A file of the "Wood" folder named after a wood or material, or nothing when
// the name would leave that folder or is empty.
std::optional<fs::path> WoodFolderFile(const fs::path& dataFolder, std::string_view name,
                                       std::string_view extension);

// The grains of "Grains.inf" in `dataFolder` as the program offers them:
// a line holding a control character, and a last line the file ends in the
// middle of that names no wood of the "Wood" folder (neither its build file
// nor its picture is there), are left out, and the words about them, or
// about a file that names no grain at all, go to `said`. Nothing when the
// file cannot be read.
std::optional<std::vector<std::string>> ReadGrainList(const fs::path& dataFolder,
                                                      std::vector<std::string>* said = nullptr);

// Text of a material name up to its first "-" (the whole name when it has none).
std::string MaterialKindField(std::string_view name);

class TWoodForm {
 public:
  TWoodForm();

  // The data folder holds the list files and the "Wood" folder.
  void SetDataFolder(fs::path folder) { DataFolder_ = std::move(folder); }
  const fs::path& DataFolder() const { return DataFolder_; }
  // The working cabinet whose materials and thicknesses the commands set.
  void SetCabinet(TCabinetRecord& cabinet) { Cabinet_ = &cabinet; }
  TCabinetRecord& Cabinet() { return *Cabinet_; }

  TMaterialControls Controls;
  TWoodServices Services;

  // ---- lists (line i of each list of a group describes the same entry) ----
  std::vector<std::string> DefaultWood;
  std::vector<std::string> WoodMaterial, WoodPrice, WoodOnly, FracDat;                  // group A
  std::vector<std::string> SelectedWood, SelectedWoodReal, WidthList, LengthList;      // group B

  // ---- shared state ----
  std::string CurrentWood;
  double DefaultSheetWidth = 48.0;
  double DefaultSheetLength = 96.0;

  // ---- editor state ----
  int CurrentIndex = -1;          // line of WoodMaterial found by the last lookup
  std::string CurrentKind;        // its kind
  std::string CurrentFracText;    // its decimal thickness text
  double CurrentThickness = 0.0;  // thickness for the next added material
  std::string CurrentThicknessText;
  int SpecialIndex = -1;          // entry of the special list shown on the "Size" tab
  double SpecialWidth = 0.0, SpecialLength = 0.0;
  bool CopyToCabinet = false;     // LoadWoodBuild also copies the wood's materials into the cabinet
  bool GrainClockArmed = false;   // ChangeGrainClock enabled

  // The build record of CurrentWood.
  TWoodBuildRecord& Build() { return Build_; }
  const TWoodBuildRecord& Build() const { return Build_; }

  // ---- start-up ----
  // Reads the lists and fills the controls. Returns false (the start-up's
  // ErrorFlag) when WoodDefault.inf is missing; then nothing is loaded.
  bool LoadMaterialLists();

  // ---- "Material" tab ----
  void ListAllMaterials();
  void ListGrainMaterials();
  void RefillSelectionEditor();  // by the SubString toggle
  void ListBox1Change();         // a material chosen in the Selection Editor
  // Price of the last material named `searchText` (0 and a message when none
  // has a price). Sets the editor's current material.
  double LookUpPrice(const std::string& searchText);
  void ThicknessClick();
  void AddMaterialClick();
  void DeleteMaterialClick();
  bool IsDefaultMaterial(std::string_view name) const;
  void OpenPriceEdit();               // "Change Material Price"
  void EnterPriceKeyDown(int key);    // commits on Enter (13)
  void AdvPageControl4Change();       // commits an open price edit

  // ---- "Size" tab ----
  void ListSpecialMaterials();
  void AddSelectClick();
  void DeleteSelectClick();
  void SelectedSortClick() { ShowSpecialSize(); }
  void ShowSpecialSize();
  void SelectedWidthClick();
  void SelectedLengthClick();
  void WidthPanelClick();
  void LengthPanelClick();

  // ---- "Set" tab ----
  int SelectedCategory() const;  // record index of the CabinetPartsSort choice, or -1
  void CabinetPartsSortChange() { ShowPartThickness(); }
  void ShowPartThickness();
  void SetFacesClick();
  void SetBodyClick();
  void SetBackBottomClick();
  void SetPartToWoodClick();
  void CabinetPartThickClick();
  void WasteChange(int index);

  // ---- "Build" tab and the grain ----
  void FillBuildChoices();
  void DrawerBuildChange(int index);
  void DoorBuildChange(int index);
  void AddDrawerBoxClick();
  void AddDoorBoxClick();
  void WoodTextureChange() { GrainClockArmed = true; }
  void ChangeGrainClockTimer();

  // ---- build records ----
  fs::path WoodFolder() const { return DataFolder_ / "Wood"; }
  // Reads the build file of CurrentWood (the defaults when it has none) and
  // shows its build choices; see CopyToCabinet.
  void LoadWoodBuild();
  // Writes the build record of CurrentWood. A failure is reported.
  FileResult SaveWoodBuild();
  // Thickness of a raised part: `frame` / the wood's divisor `which`
  // (RaisedDivisor::...). Nothing when the divisor gives no usable thickness.
  std::optional<double> RaisedThickness(int which, double frame) const;

 private:
  std::string LengthText(double inches) const;
  std::optional<double> AskLength(const std::string& title, double start) const;
  void Inform(const std::string& text) const;
  void ReportError(const std::string& text) const;
  void Call(const std::function<void()>& f) const {
    if (f) f();
  }

  fs::path ListPath(const char* name) const { return DataFolder_ / name; }
  // Ends on the first of `keep` the editor lists, else on its first item.
  void FillSelectionEditor(bool all, std::initializer_list<std::string_view> keep = {});
  void ShowMaterial(int index, bool setTabLabels);
  std::string ChosenMaterial() const;
  std::optional<double> ChosenThickness() const;
  // Line of WoodMaterial of the board of `kind` as thick as `thickness`, or -1.
  int BoardIndex(const std::string& kind, double thickness) const;
  // The name a new board of `kind` and `thickness` is added under.
  std::string BoardName(const std::string& kind, double thickness) const;
  struct TParallelFile {
    const char* Name;
    const std::vector<std::string>* NewLines;
    const std::vector<std::string>* OldLines;
  };
  // `lines`, then the lines past its names list that start-up found in the
  // list file `name`.
  std::vector<std::string> WithTail(const char* name, const std::vector<std::string>& lines) const;
  // Writes a list file: WithTail's lines. Refused, as every list write is,
  // while a replacement of a group the start could not finish waits.
  FileResult WriteList(const char* name, const std::vector<std::string>& lines) const;
  FileResult LastGroupWaits() const;
  // Replaces the files of one parallel group as one (ReplaceFilesTogether);
  // on a failure puts the old lines back and reports it.
  bool WriteParallel(std::initializer_list<TParallelFile> files, const char* unchanged);
  // Write a group of parallel list files and, when every file was written,
  // take the new lines into memory (group B also refreshes the special list).
  bool CommitGroupA(std::vector<std::string> m, std::vector<std::string> p, std::vector<std::string> o,
                    std::vector<std::string> f);
  bool CommitGroupB(std::vector<std::string> s, std::vector<std::string> r, std::vector<std::string> w,
                    std::vector<std::string> l);
  void CommitPriceEdit();
  void SetGroupToSelection(const std::string_view* names, std::size_t count);
  // A material or thickness set on the cabinet that leaves an opening below
  // zero not short in `before`: the cabinet goes back to `before` and the
  // refusal is shown. False: the change fits.
  bool RefusedForRoom(const TCabinetRecord& before);
  void ChangeSpecialSize(bool width);
  void ChangeDefaultSheet(bool width);
  bool ApplyBuildChoice(bool drawer, int index);
  void ReplaceBuildSlot(bool drawer);

  fs::path DataFolder_;
  TCabinetRecord OwnCabinet_{};
  TCabinetRecord* Cabinet_ = &OwnCabinet_;
  TWoodBuildRecord Build_{};
  std::map<std::string, std::vector<std::string>, std::less<>> ListTails_;  // by file name
  std::string PriceEditMaterial_;  // material whose price the open edit changes
  bool Loading_ = false;
};

}  // namespace trevona
