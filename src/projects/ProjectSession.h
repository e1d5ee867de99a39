#pragma once
// The open project and the commands that start, fill, open, save and close
// it, load its cabinets into the editor and back, delete one, change a
// material or the grain in all; the project index (Projects.inf), the
// customer and shop panels (Shop.inf) and the notes.
//
// No Qt here: the window mirrors its controls in `Controls` and arms its
// timers through `Services`; tests fake both.
#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cabinet/CabinetSession.h"
#include "dialogs/FileDialogs.h"
#include "dialogs/XiDialog.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectRooms.h"
#include "projects/ShopRecord.h"

namespace trevona {

class TWoodForm;

extern const char* const kUntitledProject;  // "Untitled.kpJ"
extern const char* const kProjectMask;      // "*.kpJ*"

// A list entry with a picture and a hint (CabinetList, PositionList,
// ProjectListing).
struct TListEntry {
  std::string Text;
  int Image = 0;
  std::string Hint;
  bool operator==(const TListEntry&) const = default;
};

namespace ListImage {
constexpr int CabinetNoNote = 116;
constexpr int CabinetNote = 126;
constexpr int ProjectNoInfo = 117;
constexpr int ProjectInfo = 127;
}  // namespace ListImage

// The customer edits in the order their texts are stored.
enum class TCustomerField { FirstName, LastName, Street, City, State, Zip, Phone, JobDate, JobNumber };
// What the customer fields of a new project hold, by TCustomerField: texts
// that stand in for the customer's own and are typed over.
inline constexpr std::array<const char*, 9> kCustomerDefaults = {
    "First", "Last", "Street", "City", "State", "Zip", "123-456-7890", "12/25/2006", "JobNumber"};
// What the labour field of a new project holds, typed over the same way.
inline constexpr const char* kLaborCostsDefault = "0.00";
enum class TShopField { First, Last, Street, City, State, Zip, Phone, Fax };

struct TProjectControls {
  std::vector<TListEntry> CabinetList;  // PositionList holds the same items
  int CabinetIndex = -1;
  int PositionIndex = -1;
  std::vector<TListEntry> ProjectListing;  // texts mirrored in the session's ProjectListing
  bool SetCabinetEnabled = false;
  bool SetItemEnabled = false;
  bool ViewerEnabled = true;  // GLSceneViewer1

  std::array<std::string, 9> Customer;  // by TCustomerField
  std::string LaborCosts = kLaborCostsDefault;
  std::array<std::string, 8> Shop;  // by TShopField
  bool CustomerVisible = false, ShopVisible = false;
  int ShopTop = 8;

  bool ShowCustShop = true;  // "Show Customer/WoodShop"
  bool PlanDown = false;     // the Room tab's Plan button
  bool IslandDown = false;
};

struct TProjectServices {
  std::function<void()> ShowProjectTab;       // ToolBarC
  std::function<void()> ArmCabinetLoadClock;
  std::function<void()> ArmOpenRoomClock;     // goes on to load the selected cabinet
  std::function<void()> ArmReFreshRoomClock;
  std::function<void()> ArmReEnableGL;        // enables the viewer after 750 ms
  std::function<void()> ShowSettingsPage;     // Settings page, DimsSort focused
  std::function<void()> ApplyIslandButton;
  // Opens on the note the cabinet has; gives back the text the person left.
  std::function<std::string(const std::string& note)> NoteEditor;
};

// What a project command did to the project, said once to every view that
// shows it. Each view draws again from the record, so a command says what
// changed and knows no view.
struct TProjectChange {
  enum class TKind {
    Changed,  // the open project: a slot's cabinet, every slot, or its own fields
    Opened,   // another project is the open one now (a new one included)
    Closed,   // no project is open now
  };
  TKind Kind = TKind::Changed;
  int Slot = -1;           // the one slot whose cabinet changed; -1: none alone
  bool EverySlot = false;  // every slot's cabinet changed, or the slots moved
  // What the status bar says of it; empty: the words there stay, unless
  // the project they spoke of is gone.
  std::string Status{};
};

// The views told of each change of the project, in the order they listen.
class TProjectListeners {
 public:
  using TListener = std::function<void(const TProjectChange&)>;
  void Listen(const void* owner, TListener listener) { Listeners_.emplace_back(owner, std::move(listener)); }
  void Forget(const void* owner) {
    std::erase_if(Listeners_, [owner](const auto& l) { return l.first == owner; });
  }
  bool Listens(const void* owner) const {
    return std::any_of(Listeners_.begin(), Listeners_.end(), [owner](const auto& l) { return l.first == owner; });
  }
  void Tell(const TProjectChange& change) const {
    // A listener may stop listening while it is told.
    const auto listeners = Listeners_;
    for (const auto& l : listeners) l.second(change);
  }

 private:
  std::vector<std::pair<const void*, TListener>> Listeners_;
};

class TProjectSession {
 public:
  TProjectSession(TCabinetSession& session, TXiDialog& dialog, TWoodForm& wood, TShopRecord& shop);
  ~TProjectSession();
  TProjectSession(const TProjectSession&) = delete;
  TProjectSession& operator=(const TProjectSession&) = delete;

  // ---- state ----
  TProjectRecord& Project() { return *Project_; }
  const TProjectRecord& Project() const { return *Project_; }
  TProjectRecord& ProjectScratch() { return *Scratch_; }
  TCabinetRecord CabinetBackup{};
  int ProjectShiftTo = 0, ProjectShiftFrom = 0;
  int AddFileIndex = 0;
  std::uint8_t DuplicateFileNames = 0;
  std::uint8_t RoomRefreshPending = 0;
  std::uint8_t NewProjectFlag = 0;
  bool RoomVisible = false;  // the scene group Room is shown

  TXiOpenDialog GetCabinets;
  TXiSaveDialog SaveJob;
  TXiOpenDialog OpenJob;

  TProjectControls Controls;
  TProjectServices Services;
  IProjectRooms* Rooms = nullptr;  // null: no rooms (NoRooms_ answers)
  std::vector<std::string> Proj;   // the lines of Projects.inf
  // Told after every command that changed the project, opened or closed one.
  TProjectListeners Changes;

  // The session's fields these routines share.
  int& ProjectSlot() { return Session_.ProjectSlot; }
  bool CabinetFromProject() const { return Session_.CabinetFromProject(); }
  // The slot the editor's cabinet was loaded from; -1 when it is none of
  // the project's (the session's origin says which).
  int EditedSlot() const { return Session_.CabinetFromProject() ? Session_.Origin().Slot : -1; }
  // After a save of the editor's cabinet: one that was a project's cabinet
  // (`wasFromProject`) and is a library file now is no longer the slot the
  // project's lists selected, and they select none.
  void SelectNoSlotIfSavedElsewhere(bool wasFromProject) {
    if (wasFromProject && !Session_.CabinetFromProject()) Controls.CabinetIndex = Controls.PositionIndex = -1;
  }
  // The slot of the edit the person kept of the open project's cabinet
  // (a No to saving it into the project); -1 when none is kept.
  int KeptSlot() const;
  bool IsOpen() const { return Project_->IsOpen(); }
  // The open project's file: the projects folder and the save dialog's name.
  fs::path ProjectPath() const { return Session_.ProjectsFolder / SaveJob.FileName; }

  // ---- slot routines ----
  // Before a command reads the project's saved cabinets (the lists, the DXF
  // runs, the quote, the job print, the room's builds), each into a model of
  // its own: a command that came without asking about the edit on screen
  // first (CabinetForProjectCommand) would read, unsaid, a cabinet the
  // person does not see. It is refused in words: false, and the command
  // stops having read and changed nothing.
  bool MayReadSavedCabinets();
  bool LoadProjectSlot();    // slot ProjectSlot into the working cabinet
  // The working cabinet into slot EditedSlot(): what changed in the editor
  // since it took the slot, and nothing else, so that what other commands
  // wrote to the slot meanwhile (a note, the grain) stays.
  bool StoreProjectSlot();
  bool AppendProjectSlot();  // CabinetBackup into slot ProjectSlot
  bool ShiftProjectSlots();  // slot ProjectShiftFrom into ProjectShiftTo
  void FillCabinetList();
  // The lists' notes give the sizes in the unit now shown; what is chosen
  // in them stays.
  void ShowLengthsAgain();
  void ResetProject();
  bool StoreCustomerFields();  // false when the labour cost is not a number
  bool WriteProjectFile();     // reports a failure
  // False while the file at ProjectPath() is another project's, which this
  // one was refused: nothing (project or rooms) is written there.
  bool MayWriteProjectFile() const;
  // With the rooms open a save writes the room file too: true, after saying
  // so, when the user made that file read-only, so that neither is written.
  bool RoomFileIsReadOnly();

  // True when the cabinet in the editor is the open project's and was
  // changed since it was loaded or saved into the project, or when a save of
  // the project was refused since it was last read or written.
  bool HasUnsavedChanges();
  // Before the open project is left (another opened, a new one started, or
  // closed, the program ended): asks about unsaved changes as the exit does.
  // No leaves the project as its files have it and puts its cabinet in the
  // editor back as the project holds it. False when the user chose to save
  // and the save failed, or closed the question without an answer: the
  // project stays open.
  bool MayLeaveProject();
  // An open project whose last save was refused.
  bool SaveRefused() const { return SaveRefused_ && IsOpen(); }
  // The customer fields or the labour cost of the open project were typed
  // into since its file was read or written.
  bool CustomerUnsaved() const;
  // An open project that holds what its file does not: a refused save, or
  // customer fields or a labour cost typed in. Leaving it asks first.
  bool ProjectUnsaved() const { return IsOpen() && (SaveRefused_ || CustomerUnsaved()); }
  // The shop fields were typed into since Shop.inf was read or written.
  bool ShopUnsaved() const;
  // Before the program ends: typed shop fields are asked about. Yes writes
  // Shop.inf (a write that fails keeps the program), No leaves the file as
  // it is. False: the program stays.
  bool MayEndWithShop();
  // The cabinet in the editor is a cabinet of the open project: leaving the
  // project asks about its changes.
  bool EditorHoldsProjectCabinet();
  // Before a project command puts another cabinet in the editor: a cabinet
  // of no project with unsaved changes is asked about as a library pick
  // asks. The open project's own cabinet passes unasked: the command asks
  // about it with the project (MayLeaveProject) or as a switch of the
  // project's cabinets (MaySwitchProjectCabinet). True: the command goes on.
  bool MayReplaceCabinetOfNoProject();
  // Before another cabinet of the open project (or the same one afresh)
  // comes into the editor: an edit of the project's cabinet there that the
  // project file does not hold yet is asked about as a library pick asks.
  // Yes keeps it in the project, and the pick is dropped as there; No puts
  // the cabinet back as the project holds it and goes on; a box closed
  // without an answer keeps it in the editor. True: the pick goes on.
  bool MaySwitchProjectCabinet();
  // Sets the project's cabinet in the editor in the room through `place`,
  // which takes the cabinet as the project holds it and as the editor has
  // it built: an edit the project file does not hold yet is asked about
  // first. Yes saves it into the project and the cabinet is set as edited;
  // No says the saved one will be used and sets that, the edit kept in the
  // editor; a box closed without an answer sets nothing (the rule of
  // CabinetForProjectCommand). A cabinet of no project in the editor is
  // set nowhere, and the words say so. False: nothing was set.
  bool PlaceEditedCabinet(const std::function<bool()>& place);
  // A cabinet already in the room moved on the Position tab: `rebuild`
  // builds it again where it now stands and writes the room file. The move
  // changes only where it stands, so the room takes the cabinet as the
  // project holds it; an edit the project does not hold (kept out by No)
  // stays in the editor, unsaved, and nothing is asked.
  void RebuildMovedCabinet(const std::function<void()>& rebuild);
  // What a command that reads or writes the open project goes on with.
  enum class TCabinetUsed {
    OnScreen,  // the editor's cabinet, as the project now holds it
    Saved,     // the cabinet as the project holds it, not the edit on screen
    None,      // nothing: the command stops
  };
  // The one rule of every command that reads or writes the open project
  // (Save As, the quote, the job print, the project lists and DXF runs,
  // Change Part, Change Project Grain, Add Cabinets, Delete Cabinet, the
  // project information, Set Cabinet In Room): the project's cabinet on
  // screen, edited and not yet in the project, is asked about with the
  // cabinet list's question. Yes saves it into the project, as the
  // project's Save does, and the command goes on with it; No goes on with
  // the cabinet as the project holds it, and a box says so; a box closed
  // without an answer, or a save that failed, stops the command. Reading
  // the project's cabinets without it (MayReadSavedCabinets) is refused.
  // `saysSavedUsed` false leaves that box out, for a command that uses no
  // cabinet of the project (Delete Cabinet deletes one).
  TCabinetUsed CabinetForProjectCommand(bool saysSavedUsed = true);
  bool MayUseProject() { return CabinetForProjectCommand() != TCabinetUsed::None; }
  // The question before leaving the project, in words that say what is
  // unsaved: the project's cabinet in the editor, the project, or both.
  std::string UnsavedQuestion();
  // The question about the project's cabinet edited in the editor, which
  // names the project that Yes saves it into.
  std::string CabinetQuestion() const;
  // The edit of the project's cabinet in the editor was kept out of the
  // project by No once already: its question opens with No under the focus.
  bool CabinetEditKeptOut();

  // ---- commands ----
  void AddCabinetsClick();
  void SaveJobAsExecute();
  TDeferred OpenJobFileExecute();
  void OpenJobClockTimer();
  void ProjectListChangeClockTimer();
  void QuickJobSaveClick() { SaveProjectChanges(); }
  bool SaveProjectChanges();  // the quick save; false when nothing was saved
  void CabinetListChange(int index);
  void CabinetLoadClockTimer();
  void DeleteCabinetClick();
  void DeleteProjectCabinet();
  void CloseProjectExecute();
  void ChangeProjectPartClick();
  void GrainChangeProjectClick();

  // ---- index, customer, shop, notes ----
  void RefreshProjectList();
  void SelectCurrentProject();
  void WriteProjectsInf();
  void FillProjectListing();
  TDeferred ProjectListingChange(int index);
  void ShowCustomerClick(bool down);
  void ShowShopClick(bool down);
  void CustomerChange(TCustomerField field, const std::string& text);
  void ShopChange(TShopField field, const std::string& text);
  void ShowCustShopExecute() { Controls.ShowCustShop = !Controls.ShowCustShop; }
  void AddNoteCabinetExecute();
  void RemoveNoteCabinetExecute();
  void AddNoteExecute();
  void RemoveNoteExecute();
  void AttachProjectNoteExecute() { SetProjectInformation(true); }
  void RemoveProjectNoteExecute() { SetProjectInformation(false); }
  void SetLibraryCabinetNote(const std::string& note);
  void SetProjectCabinetNote(const std::string& note);
  void ReadShopRecord();
  bool WriteShopRecord();  // Shop.inf; a failure is said

 private:
  IProjectRooms& RoomSeam();
  // The lists the views draw filled again from the record, the choices in
  // them kept where they still stand, then `change` told.
  void Tell(TProjectChange change);
  // The open project's entry of the project index as its file now has it.
  void NoteIndexEntry();
  std::string SavedStatus() const { return "Saved the project \"" + SaveJob.FileName + "\"."; }
  // A save refused: the status line says so in place of what it said of an
  // earlier save, whatever command saved, already under the box that tells
  // why. The next write that lands, whatever command wrote, says it was saved.
  void TellNotSaved() {
    Changes.Tell({.Status = "The project \"" + SaveJob.FileName + "\" was not saved."});
    SaidNotSaved_ = true;
  }
  TProjectChange OpenedChange() const {
    return {.Kind = TProjectChange::TKind::Opened, .Status = "Opened the project \"" + SaveJob.FileName + "\"."};
  }
  void ShowCustomer();
  void ShowLoadedSlot();  // record display, customer display, status
  // The editor has just taken slot `slot` (the working cabinet holds it).
  void TakeEditedSlot(int slot);
  void SetLibraryControls(bool enabled);
  void SyncSession();
  bool ReadProject(const fs::path& path);
  // WriteProjectFile for a command that writes the room file too: what
  // `roomWrites` writes through the rooms goes with the project file, and
  // with `dropRoom` the room file beside it is removed (when nothing wrote
  // it); the project and its room are replaced as one.
  bool WriteProjectWithRoom(const std::function<void()>& roomWrites, bool dropRoom = false);
  void SetProjectInformation(bool attached);
  // Tells, after a note `typed` was attached as `stored`, of the characters
  // it held that a note cannot keep; nothing when it kept them all.
  void SayCharactersNotKept(const std::string& typed, const std::string& stored);
  bool FileBelongsToProject() const;
  void ClearProjectInMemory();
  // The project file written (with its room file while the rooms are open),
  // and, `withCabinet`, the project's cabinet in the editor into its slot
  // first: what the session's writer calls.
  bool SaveProject(bool withCabinet);

  TCabinetSession& Session_;
  TXiDialog& XiDialog1_;
  TWoodForm& Wood_;
  TShopRecord& Shop_;
  std::unique_ptr<TProjectRecord> Project_;
  std::unique_ptr<TProjectRecord> Scratch_;
  IProjectRooms NoRooms_;
  // True while the file at ProjectPath() is this project's own (read from it
  // or written to it); a new project never writes over another one unasked.
  bool OwnsFile_ = false;
  // A save was refused (a full disk, a read-only file, a file that is not
  // this project's) since the project was read or last written: what it
  // holds in memory is not on the disk, and leaving it asks first.
  bool SaveRefused_ = false;
  bool SaidNotSaved_ = false;  // the status line says the project was not saved
  // The editor holds the kept edit as the person last kept it (a No since
  // its last change): a command may read the project without it.
  bool EditAnswered();
  // Whatever the editor holds now is the edit the person keeps: a later
  // reload puts back this, not what was kept before.
  void KeepShownEdit();
  // The working cabinet as slot EditedSlot() held it when the editor took it
  // or last saved into it: what differs from it is the editor's own change.
  TCabinetRecord EditorBase_{};
  // The customer fields and labour cost as the project file was last read
  // or written with them, and the shop record as Shop.inf has it.
  struct TCustomerOnFile {
    std::array<std::string, 9> Fields;  // by TCustomerField
    double LaborCost = 0;
  } CustomerOnFile_;
  TShopRecord ShopOnFile_{};
  void NoteCustomerOnFile();
};

// A note of up to 50 characters as the two 25-character halves kept in
// material names 48 and 49.
std::pair<std::string, std::string> NoteHalves(const std::string& utf8);

}  // namespace trevona
