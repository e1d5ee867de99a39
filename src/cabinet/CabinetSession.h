#pragma once
// The working cabinet and everything that loads, saves, lists and edits it as
// a whole: the start-up and shut-down sequence, the display preferences
// (Desktop.inf), the templates and cabinet files, the cabinet library with
// its index Cabinets.inf, and the dimension editor.
//
// No Qt here. The window mirrors its controls in `Controls` (status texts,
// captions, check lists, the library combo) and gives the rest of the
// program through `Services`; tests fake both.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cabinet/CabinetRecord.h"
#include "cabinet/DesktopRecord.h"
#include "dialogs/FileDialogs.h"
#include "cabinet/Fraction.h"
#include "cabinet/InteriorEditor.h"
#include "dialogs/XiDialog.h"
#include "platform/Files.h"

namespace trevona {

class TWoodForm;

// ---- product constants ----
inline constexpr std::string_view kProductName = "Trevona 3D";
inline constexpr std::string_view kProductVersion = "1.0";
inline constexpr std::string_view kProductEdition = "Studio 3D CNC";
inline constexpr std::string_view kSupportAddress = "support@trevona3d.example";

std::string NormalCaption();  // "Trevona 3D 1.0 Studio 3D CNC"
std::string BusyCaption();    // the normal caption + " : Rendering...."
std::string AboutCaption();
std::string SupportMailLink();

extern const char* const kStartupPathMessage;
extern const char* const kNotSavedQuestion;
extern const char* const kUntitledName;  // "Untitled.k3D"
extern const char* const kCabinetMask;   // "*.k3D*"
// A project and its room file are saved as one through this commit record
// in their folder (ReplaceFilesTogether); start-up and the opening of a
// project finish a save a run left half done.
inline constexpr const char* kProjectSaveRecord = "ProjectSave.replacing";

// Display preferences of a data folder whose Desktop.inf cannot be read:
// the values of the Desktop.inf the data generator ships (data/sources/
// Desktop.txt), byte for byte; the session tests hold the two equal.
TDesktopRecord DefaultDesktopRecord();

// The status panels, captions and lists of the main window that the cabinet
// routines write and read.
struct TSessionControls {
  std::string Caption;
  std::string AboutCaption;

  // Dimension editor.
  std::string DimsSortText;           // selected item of the sorted combo
  std::string StatusSettings1;        // value of the selected dimension
  std::array<std::string, 3> StatusBar1;  // width, height, depth
  // The door panels read out from the start, before any cabinet is loaded.
  std::string StatusBar2Panel1 = "2 Panel";     // "<n> Panel"
  std::string StatusBar2Panel2 = "Multi: Off";  // "Multi: On" / "Multi: Off"
  std::string StatusBar3Panel1;       // cabinet name

  // Check lists (item i = record byte i) and option actions.
  std::array<bool, kPartsItemCount> PartsChecked{};
  std::array<bool, kMillingItemCount> MillingChecked{};
  int PartsItemIndex = 0, MillingItemIndex = 0;  // highlighted items
  int NumberPanelsIndex = 1;
  bool NailerCut1 = false, NailerCut2 = true, CarcassCut1 = false, CarcassCut2 = true;
  bool LineBoreEnable = false, FiftyPercentDado = false, SpaceBalls = true;
  bool ShopDrawing = false;   // view mode; read by the cabinet open
  bool WDArrowVisible = true;

  // Machining captions.
  std::string GlassThick, HoleRadius, HoleToFront, HoleToBack, HoleDepth, HoleSpace, EdgeBanding,
      DadoRabbetOverCut, RouterBitSize, KerfSetting;

  // Desktop captions.
  std::string TextSizeUp, PrintCutListFontUp, TextSpacingUp, PrintZoomUp, ViewCutListFont;

  // Library (Setup tab).
  struct TLibraryItem {
    std::string FileName;
    int Image = 115;  // 126: with a note
    std::string Note;
    bool operator==(const TLibraryItem&) const = default;
  };
  std::vector<TLibraryItem> LibraryListing;
  int LibraryIndex = -1;
  bool LibraryEnabled = true;  // OpenFile2, QuickSave, LibraryListing, Label11
  std::string LibraryHint, QuickSaveHint;

  // Projects (Project tab).
  std::vector<std::string> ProjectListing;
  int ProjectIndex = -1;

  // List defaults of the grain and furnishing combos (item indexes).
  int FurnishWoodIndex = -1, ApplianceColorIndex = -1, DoorWayIndex = -1, WindowFrameIndex = -1;
};

// Report-list settings taken from the desktop record (Cut1).
struct TReportSettings {
  int LineGap = 0, PrintZoom = 0, ViewerFontSize = 0, PrintFontSize = 0;
};

// What the cabinet routines call in other parts of the program. Every member
// may be empty; it then does nothing (or the documented default).
struct TSessionServices {
  std::function<void()> RebuildCabinetModel;
  std::function<void()> CloseDrawers;
  std::function<void()> ApplyWoodTextures;
  std::function<void()> LoadSceneTextures;
  std::function<void()> SizeRoom;
  std::function<void()> ApplyIslandButton;
  std::function<void()> FurnishItemChange;  // after the furnishing wood is set
  std::function<void(const TCabinetView&)> SetCabinetView;
  std::function<void()> SetViewBusy;       // the 3D view ignores the mouse until it has drawn
  std::function<void()> ShowDimensionPage;  // "Dimension" tab active, DimsSort focused
  std::function<void(int skinIndex)> LoadSchemes;  // load and select the desktop's scheme
  std::function<int()> SelectedScheme;             // the scheme chosen now (on close)
  std::function<void()> ClearCncOutput;             // DXF1 output deleted on close
  std::function<void()> ReadShopRecord;             // Shop.inf, when it exists
  // The project's side of the session's cabinet writer: the editor's
  // cabinet into the slot its origin names, and the project file (with its
  // room file) written. The project session sets it; only the writer calls
  // it. False: nothing was saved.
  std::function<bool()> SaveIntoProject;
  // A save a command made by itself was not made: the editor holds the edit
  // the person kept out of its project by No. The project says so.
  std::function<void()> EditKeptOut;
  std::function<void()> CloseProject;
  std::function<void()> AddCabinets;
  // Replaces the built-in project index (Projects.inf) when set.
  std::function<void()> RefreshProjectList;
  // The openings a record would have below zero once laid out.
  std::function<std::vector<TShortOpening>(const TCabinetRecord&)> ShortOpenings;
};

// Where the cabinet in the editor came from. It decides where a command may
// write the cabinet: the library's own commands write only the library file
// it was read from or saved to, the project's Save only the slot it was
// loaded from, and a cabinet of neither (a template, a preset, the copy a
// closed project leaves) goes to the library only through Save As, which
// asks for the file.
struct TCabinetOrigin {
  enum class TKind { None, LibraryFile, ProjectSlot };
  TKind Kind = TKind::None;
  // LibraryFile: the file. None: the scratch file a new cabinet was written
  // to ("Untitled.k3D"), by which the library list shows it, or nothing.
  fs::path File;
  std::string Project;  // ProjectSlot: the project's file name
  int Slot = -1;        // ProjectSlot: its slot

  static TCabinetOrigin Nowhere(fs::path scratch = {}) { return {TKind::None, std::move(scratch), {}, -1}; }
  static TCabinetOrigin LibraryFile(fs::path file) { return {TKind::LibraryFile, std::move(file), {}, -1}; }
  static TCabinetOrigin ProjectSlot(std::string project, int slot) {
    return {TKind::ProjectSlot, {}, std::move(project), slot};
  }
  bool operator==(const TCabinetOrigin&) const = default;
};

enum class TDimsKey { Up, Down, Enter, Other };

// Outcome of a command whose work continues in a deferred step.
enum class TDeferred { None, Armed };

class TCabinetSession : public IInteriorServices {
 public:
  TCabinetSession(TFraction& fraction, TXiDialog& dialog, TDesktopRecord& desktop, TUnitActions& units,
                  TWoodForm& wood);
  TCabinetSession(const TCabinetSession&) = delete;
  TCabinetSession& operator=(const TCabinetSession&) = delete;

  // ---- shared state ----
  // The person's cabinet, as the editor holds it. Pages, menus, the room and
  // the outputs read it here; only the session's own commands below write
  // it, so that no command can change it behind the session's back (its
  // saved copy, kept edit, undo steps and origin all describe it).
  const TCabinetRecord& Cabinet() const { return Cabinet_; }

 private:
  // Before the members that hold on to it (the interior editor).
  TCabinetRecord Cabinet_{};

 public:
  fs::path DataFolder;      // the current directory at start
  // The default data folder of the program's build, where the shipped
  // templates are; empty: not known.
  fs::path ShippedDataFolder;
  fs::path LibraryFolder;   // cabinet saves go here
  fs::path ProjectsFolder;
  std::string CabinetName;  // Cut1's file name: the name the cabinet goes by
  std::uint8_t CabinetSaved = 1;
  std::uint8_t FirstEditDone = 0;
  std::uint8_t SelectOnlyMode = 0;
  int CurrentCategory = 0;
  int PickedUpperDrawer = 1;
  double DimTextHeight = 1.0;
  std::string FurnishWoodName;
  double DivideSquare = InchUnitDivisor;  // Wood1
  // DXF1's router bit and kerf, which the captions show; the main window
  // hands them over (none: no caption).
  const double* BitDiameter = nullptr;
  const double* Kerf = nullptr;
  TReportSettings Report;

  // Projects and rooms, as far as these routines look at them.
  int ProjectCabinetCount = 0;
  std::uint8_t RoomOpen = 0;
  int ProjectSlot = 0;
  int PendingProjectIndex = -1;

  TXiOpenDialog OpenCabinet;
  TXiSaveDialog SaveCabinet;
  TInteriorEditor Interior;  // holds the editor state (CurrentDimension,
                             // SelectedSection, ErrorFlag ...) and the undo store
  TEditorState& State() { return Interior.State; }

  TSessionControls Controls;
  TSessionServices Services;
  IMessagePresenter* StandardMessages = nullptr;  // null: the default presenter

  // Rebuilds run by these routines (and by the interior editor through them).
  int RebuildCount = 0;

  // ---- start-up and shut-down ----
  void FormCreate(const fs::path& currentDirectory);
  // The start-up sequence. False when the program must end (a start-up file
  // is missing); then nothing has been written.
  bool FormShow();
  void LoadDesktopSettings();
  void FormClose();
  // Asked before the window closes: unsaved edits bring the question the
  // cabinet open asks; Yes saves through the usual save. False: the save
  // did not happen and the window stays open.
  bool CloseQuery();

  // ---- templates and cabinet files ----
  bool LoadFaceFrameTemplate() { return LoadTemplate(false); }
  bool LoadFramelessTemplate() { return LoadTemplate(true); }
  bool OpenCabinetFile();
  void ClearLayout();
  void ShowOptionCaptions();  // the option actions and machining captions
  void ShowViewAndWood(bool fromOpen);
  void ShowCabinetOptions();
  void ShowBuildLabels();
  void SelectWoodTexture();
  void StorePartsChecks();
  void StoreMillingChecks();

  // ---- file commands and library ----
  TDeferred OpenFileExecute();
  void OpenCabinetClockTimer();
  void SaveFileExecute();
  void QuickSaveClick();
  TDeferred LibraryListingChange(int index);
  void LibraryLoadClockTimer();
  void LoadTemplateExecute(bool frameless);
  void RefreshLibraryList();
  void SelectLibraryEntry();
  void WriteCabinetsInf();
  void FillLibraryListing();
  void ShowStatusTexts();
  // The selected dimension's value and the width, height and depth, from
  // the working cabinet as it stands.
  void ShowSizeTexts();
  const std::vector<std::string>& LibraryFiles() const { return LibraryFiles_; }

  // ---- dimension editor ----
  void EditDimension();
  void SelectDimension();
  void SelectPartMaterial();
  // The person's choice in the dimension list and their keys there, which
  // select, step or edit the chosen dimension.
  void DimsSortChange();
  void DimsSortKeyDown(TDimsKey key);
  bool FixSectionOpening() override;
  bool FixPartitionDrawerWidth(int position) override;

  // ---- where the cabinet came from ----
  const TCabinetOrigin& Origin() const { return Origin_; }
  // Every load, save and close that changes where the editor's cabinet
  // belongs says so here.
  void SetOrigin(TCabinetOrigin origin) { Origin_ = std::move(origin); }
  // The slots of the project moved or it was saved under another name:
  // `move` applies to the editor's origin and to the kept edit's.
  void MoveOrigins(const std::function<void(TCabinetOrigin&)>& move);
  // A command changed the cabinet where it came from (a part set in every
  // cabinet of a project): `change` goes on the editor's cabinet whose
  // origin `of` names, and on what it is compared with (the saved copy), and
  // on a kept edit of such an origin (its base and its edit), so that the
  // editor keeps its undo steps, chosen dimension and view, and an unsaved
  // edit stays unsaved. The cabinet is rebuilt, and the material pages show
  // its part as it now is; nothing is loaded.
  void ChangeWhereFrom(const std::function<bool(const TCabinetOrigin&)>& of,
                       const std::function<void(TCabinetRecord&)>& change);
  // The cabinet was loaded from a slot of the open project.
  bool CabinetFromProject() const { return Origin_.Kind == TCabinetOrigin::TKind::ProjectSlot; }
  // The cabinet is the library file it was read from or saved to, in the
  // library folder the Setup tab lists (not the scratch "Untitled.k3D"):
  // the one file the library's quick Save and notes may write.
  bool FromLibraryFile() const;
  // The library's own save: the cabinet written over the library file it
  // came from. Anything else (a project's cabinet, a template, a preset, the
  // copy a closed project left) is saved only through Save As, which asks
  // for the file. False when nothing was saved.
  bool SaveToLibraryFile();
  // The project's own save (its Save button, or Yes to its question): the
  // project's cabinet in the editor into the slot it was loaded from, with
  // the project file. False when nothing was saved.
  bool SaveIntoItsProject();
  // The save a command makes by itself, unasked, of the project's cabinet:
  // an edit while the project's rooms are open, a turn on the Position tab.
  // An edit the person kept out of the project by No is not written: it
  // waits, unsaved, for the person's own Save or Yes. False when nothing
  // was saved.
  bool SaveForRoom();

  // ---- the commands that write the person's cabinet ----
  // Each writes the record and nothing else: the caller shows the change,
  // rebuilds and saves as its command does.
  // A cabinet a load brings into the editor (a project's slot read). Its
  // origin, saved copy and undo steps are set by the load that brings it.
  void TakeLoadedCabinet(const TCabinetRecord& loaded) { Cabinet_ = loaded; }
  // A machining value (a `Machining::` item of the thicknesses).
  void SetMachiningValue(int item, double value);
  // A byte of the Parts or the Milling list (a mark, or a CNC switch kept
  // among the milling bytes).
  void SetPartsMark(int item, bool on);
  void SetMillingMark(int item, bool on);
  // One of the cabinet's dimensions, as a preset's script sets it.
  void SetDimensionValue(int item, double value);
  // The glass of the cabinet's glass panels: its kind and thickness.
  void SetGlassPanel(const std::string& kind, double thickness);
  // The cabinet's note, in the two halves the record keeps it in.
  void SetNote(const std::string& first, const std::string& second);
  // A preset that found no room: the cabinet, the editor state and the undo
  // steps back as the preset found them.
  void PutBackPresetStart(const TCabinetRecord& record, const TEditorState& state, const TUndoStore& undo);
  // The record the editor's own model is built on. Its rebuild brings the
  // record into the layout's rules (the frameless widths), so it takes it
  // writable; a model of the editor is the only holder.
  TCabinetRecord& EditorModelRecord() { return Cabinet_; }

  // ---- an edit the person kept ----
  // No to the question whether to save an edit where its cabinet came from
  // keeps the edit: it stays in the editor, with its undo steps, until the
  // person drops it or another cabinet really replaces it (a project left,
  // a cabinet loaded by choice). The outputs read the project's cabinets
  // into models of their own and leave it where it is.
  void KeepEdit();
  // The editor holds the kept edit as it was kept, unchanged since.
  bool ShowsKeptEdit() const;
  // Where the kept edit's cabinet came from; null when none is kept.
  const TCabinetOrigin* KeptOrigin() const;
  // The editor holds the cabinet of the kept edit's origin as that origin
  // holds it (just loaded): the edit goes over it again, field by field, so
  // that what a command changed there meanwhile stays where the person
  // changed nothing; the undo steps come back with it.
  void PutBackKeptEdit();
  void ForgetKeptEdit() { Kept_.reset(); }
  // The cabinet as its origin holds it on screen, the kept edit aside, with
  // nothing to undo: what a command that takes the saved cabinet shows.
  void ShowSavedForm();

  // ---- unsaved changes ----
  // True when the cabinet (or its wood) differs from what was last loaded or
  // saved; also keeps CabinetSaved up to date.
  bool UpdateSavedState();
  // The cabinet as it stands counts as saved (after a load).
  void MarkSaved();
  // The editor's cabinet back as it was last loaded or saved (as its file or
  // its project holds it), shown and rebuilt: the changes since are gone and
  // nothing asks about them again, nor keeps them.
  void DropUnsavedChanges();
  // Before a command puts another cabinet in the editor: unsaved changes
  // bring the save question. Yes saves and drops the command, No drops the
  // changes and lets it go on, and a box closed without an answer drops the
  // command and keeps the cabinet. True: the command goes on.
  bool MayReplaceCabinet();
  // The cabinet a preset built, as the preset left it: another preset
  // started over it goes on without a question, while a change the person
  // made to it since counts as unsaved work.
  void MarkPresetBuilt() { PresetCopy_ = SavedForm(); }
  bool HoldsPresetBuild() const;

  // IInteriorServices
  void RebuildCabinetModel() override;
  void SelectDimension(int item) override;
  std::vector<TShortOpening> ShortOpenings(const TCabinetRecord& record) override {
    return Services.ShortOpenings ? Services.ShortOpenings(record) : std::vector<TShortOpening>{};
  }
  std::string SizeText(double inches) const override { return Fraction1_.LengthText(inches); }
  // A typed size whose cabinet leaves an opening below zero that was not
  // short `before` (or shorter than it was): the cabinet, undo store and
  // undo buttons go back to `record`, `undo` and `state` and the refusal is
  // shown. False: the change fits.
  bool RefusedForRoom(const std::vector<TShortOpening>& before, const TCabinetRecord& record, const TUndoStore& undo,
                      const TEditorState& state);
  // How many typed sizes were refused so.
  int RoomRefusals = 0;
  // A cabinet file just opened and built: a box names all its layout has
  // no room for, as Undo's does (nothing when everything has room).
  void TellNoRoomOfOpened();

  // The unit mode's length text.
  std::string LengthText(double inches) const { return Fraction1_.LengthText(inches); }
  const TFraction& Units() const { return Fraction1_; }

 private:
  bool LoadTemplate(bool frameless);
  // A height typed for a drawer slot that is banked is kept for when it is
  // not: the person is told it is not used now.
  void TellBankedHeightKept(int item);
  // Who a save of the editor's cabinet is for.
  enum class TSaveAsked {
    ByPerson,   // the person's own Save, or Yes to a save question
    ByCommand,  // a command saving by itself
  };
  // The one writer of the editor's cabinet where it belongs: the target is
  // the origin's (the library file it came from, or its project slot with
  // the project file), never a name a dialog last held; a cabinet of
  // neither is written nowhere. A save by a command leaves an edit the
  // person kept out by No unwritten. False: nothing was saved.
  bool SaveWhereItBelongs(TSaveAsked asked);
  // The editor holds, changed, the cabinet of an edit the person kept out of
  // where it came from.
  bool ShowsEditKeptOut();
  // The cabinet file written: `file` is the library file a save aims at
  // (the origin's, the one Save As chose, or the scratch "Untitled.k3D"),
  // and the cabinet belongs to it afterwards.
  bool SaveCabinetFile(const fs::path& file);
  // The cabinet of no file written to the scratch "Untitled.k3D" of the
  // library folder, as start-up and the templates do; a cabinet that
  // belongs to a file or a project is not.
  void SaveScratchFile();
  // Save As with its dialog, as the save question's Yes does: true when the
  // cabinet was saved (not cancelled, not refused).
  bool SaveThroughDialog();
  void SetLibraryHints(const fs::path& folder);
  void DefaultRefreshProjectList();
  void CheckCncSettings();
  void StartupFailed();
  bool Corner45() const { return Cabinet_.Milling[MillingItem::Corner45] != 0; }
  TCabinetRecord SavedForm() const;  // the record with the wood a save would write

  TFraction& Fraction1_;
  TXiDialog& XiDialog1_;
  TDesktopRecord& Desktop_;
  TUnitActions& Units_;
  TWoodForm& Wood_;

  std::vector<std::string> LibraryFiles_;  // FileListBox1
  std::vector<std::string> CabInfo_;
  std::vector<std::string> ProjectFiles_;
  TCabinetRecord SavedCopy_{};
  TCabinetOrigin Origin_{};
  struct TKeptEdit {
    TCabinetOrigin Origin;
    TCabinetRecord Base{};  // the cabinet as its origin held it
    TCabinetRecord Edit{};  // the edit, with its wood
    TUndoStore Undo;
    TEditorState State;
  };
  std::unique_ptr<TKeptEdit> Kept_;
  TCabinetRecord PresetCopy_{};  // all zero until a preset builds: no cabinet is like it
  bool Started_ = false;  // the start-up sequence ran to its end
};

// The 102 dimension names as the sorted combo shows them.
const std::vector<std::string>& SortedDimensionNames();

}  // namespace trevona
