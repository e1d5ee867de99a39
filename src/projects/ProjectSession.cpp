#include "projects/ProjectSession.h"


#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "cabinet/PresetBuilder.h"
#include "cabinet/WoodForm.h"
#include "platform/NumberText.h"

namespace trevona {

const char* const kUntitledProject = "Untitled.kpJ";
const char* const kProjectMask = "*.kpJ*";

namespace {

constexpr const char* kNoProjectQuickSave =
    "There must be a project open to use this quick save button.\r\rUse this button to save a change made to a "
    "cabinet in a project. The change to a cabinet in the project does not affect any cabinets in a library.";
constexpr const char* kShopDrawingSave =
    "Cannot save this change, or edit cabinets in room or project file with \"Shop Drawing\" checked on under views. "
    "Please click shop drawing to return to normal operation.";
constexpr const char* kShopDrawingOpen =
    "Cannot open a project or switch projects with \"Shop Drawing\" checked on under views! Please click shop "
    "drawing to return to normal operation.";
constexpr const char* kPlanOpen =
    "Cannot open a project or switch projects with \"Plan\" button pressed down on \"Room\" tab. Please click plan "
    "button to return to normal operation.";
constexpr const char* kDuplicatesInProject =
    "Duplicate file names were found in the project. Check the project list and delete ALL duplicate file names, "
    "change their names and add them back to the project.";
constexpr const char* kNewProjectQuestion =
    "Would you like to start a new project?\rIf you would like to \"ADD\" more cabinets to this project, say \"No\".";
constexpr const char* kCabinetLimit = "Cabinet limit of 50 per project has been reached.";
constexpr const char* kDuplicatesIgnored =
    "Duplicate file names are not allowed in the project and thus are ignored. Duplicate cabinets is ok however "
    "their file names MUST be different, such as \"Cabinet1\" and \"Cabinet2\".";
constexpr const char* kNoFilesSelected = "You selected no cabinet file(s) for this project.";
constexpr const char* kFolderSelected = "Cannot select a folder, must be a cabinet.";
constexpr const char* kNoProjectSave =
    "Sorry, cannot save project file until at least one cabinet has been added to the current project.";
constexpr const char* kNoProjectDelete = "There must be an open project to delete a cabinet file from it.";
constexpr const char* kSelectCabinet = "Please select a cabinet from the list.";
constexpr const char* kLastCabinet =
    "Cannot delete this last cabinet.\r\rMust have at least one cabinet in the project. Simply start a new project "
    "to delete this cabinet.";
constexpr const char* kOpenProjectFirst = "Please open a project first, or start a new project.";
constexpr const char* kLibraryNoteRefused =
    "Cannot attach note to cabinet in library while project is open, use attach note to cabinet in project, or "
    "close project under files.";
constexpr const char* kLibraryNoteRemoveRefused =
    "Cannot remove note from cabinet in library while project is open, use files close project first.";
constexpr const char* kProjectNoteRefused = "Please open a project to attach a note to a cabinet in a project.";
constexpr const char* kProjectNoteRemoveRefused =
    "Cannot remove note from cabinet in project because no project is open at this time.";
constexpr const char* kInfoAttachRefused =
    "Cannot attach project information while project is not open. Open a project to attach information to.";
constexpr const char* kSaveAsOwnName =
    "\" belongs to another project and was left as it is. Use \"Save Project File As...\" to save this project under "
    "a name of its own.";
constexpr const char* kShopNotSavedQuestion =
    "The shop information has not been saved, do you wish to save it?";
constexpr const char* kInfoRemoveRefused =
    "Cannot remove information from project because no project is open at this time. Please open a project.";

std::string KeyText(const TProjectRecord& p, int slot) {
  return "A" + std::to_string(slot + 1) + "-" + p.FileName[slot].Get();
}

// Fields of the customer edits in TCustomerField order.
template <typename F>
void ForCustomerField(TProjectRecord& p, TCustomerField field, F&& f) {
  switch (field) {
    case TCustomerField::FirstName: f(p.FirstName); break;
    case TCustomerField::LastName: f(p.LastName); break;
    case TCustomerField::Street: f(p.Street); break;
    case TCustomerField::City: f(p.City); break;
    case TCustomerField::State: f(p.State); break;
    case TCustomerField::Zip: f(p.Zip); break;
    case TCustomerField::Phone: f(p.Phone); break;
    case TCustomerField::JobDate: f(p.JobDate); break;
    case TCustomerField::JobNumber: f(p.JobNumber); break;
  }
}

template <typename Record, typename F>
void ForShopField(Record& s, TShopField field, F&& f) {
  switch (field) {
    case TShopField::First: f(s.First); break;
    case TShopField::Last: f(s.Last); break;
    case TShopField::Street: f(s.Street); break;
    case TShopField::City: f(s.City); break;
    case TShopField::State: f(s.State); break;
    case TShopField::Zip: f(s.Zip); break;
    case TShopField::Phone: f(s.Phone); break;
    case TShopField::Fax: f(s.Fax); break;
  }
}

constexpr std::array kCustomerFields = {TCustomerField::FirstName, TCustomerField::LastName, TCustomerField::Street,
                                        TCustomerField::City,      TCustomerField::State,    TCustomerField::Zip,
                                        TCustomerField::Phone,     TCustomerField::JobDate,  TCustomerField::JobNumber};
constexpr std::array kShopFields = {TShopField::First, TShopField::Last,  TShopField::Street, TShopField::City,
                                    TShopField::State, TShopField::Zip,   TShopField::Phone,  TShopField::Fax};

// The stored form of a file name: what a slot keeps of it.
std::string StoredFileName(const std::string& name) {
  TFixedText<30> t{};
  t.Set(name);
  return t.Raw();
}

// Why a save that would write or remove a read-only room file saved nothing.
std::string RoomReadOnlyText(const std::string& project, const fs::path& room) {
  return "The project \"" + project + "\" was not saved. " + CannotWriteText(room) + WriteRefusal(room);
}

}  // namespace

std::pair<std::string, std::string> NoteHalves(const std::string& utf8) {
  const std::string raw = Utf8ToCp1252(utf8);
  if (raw.size() <= 25) return {Cp1252ToUtf8(raw), ""};
  return {Cp1252ToUtf8(raw.substr(0, 25)), Cp1252ToUtf8(raw.substr(25, 25))};
}

TProjectSession::TProjectSession(TCabinetSession& session, TXiDialog& dialog, TWoodForm& wood, TShopRecord& shop)
    : Session_(session),
      XiDialog1_(dialog),
      Wood_(wood),
      Shop_(shop),
      Project_(std::make_unique<TProjectRecord>()),
      Scratch_(std::make_unique<TProjectRecord>()) {
  GetCabinets = MakeGetCabinetsDialog();
  SaveJob = MakeSaveJobDialog();
  OpenJob = MakeOpenJobDialog();
  ShowCustomer();
  ShopOnFile_ = Shop_;
  // The session's writer reaches the project's slots only through here.
  Session_.Services.SaveIntoProject = [this] { return SaveProject(true); };
  Session_.Services.EditKeptOut = [this] {
    const int slot = EditedSlot();
    if (!IsOpen() || slot < 0 || slot >= Project_->Count()) return;
    Changes.Tell({.Status = "Not saved: the change to \"" + KeyText(*Project_, slot) +
                            "\" stays out of the project \"" + SaveJob.FileName + "\"."});
  };
}

TProjectSession::~TProjectSession() = default;

IProjectRooms& TProjectSession::RoomSeam() { return Rooms ? *Rooms : NoRooms_; }

void TProjectSession::Tell(TProjectChange change) {
  const int cabinet = Controls.CabinetIndex, position = Controls.PositionIndex;
  FillCabinetList();
  // A change within the project leaves each list on the cabinet it showed.
  if (change.Kind == TProjectChange::TKind::Changed) {
    const int count = static_cast<int>(Controls.CabinetList.size());
    if (cabinet >= 0 && cabinet < count) Controls.CabinetIndex = cabinet;
    if (position >= 0 && position < count) Controls.PositionIndex = position;
  }
  SyncSession();
  if (!change.Status.empty() || change.Kind != TProjectChange::TKind::Changed) SaidNotSaved_ = false;
  Changes.Tell(change);
}

void TProjectSession::NoteIndexEntry() {
  const TProjectRecord& p = *Project_;
  for (std::size_t i = 0; i < Controls.ProjectListing.size(); ++i) {
    if (Controls.ProjectListing[i].Text != SaveJob.FileName || 4 * i + 3 >= Proj.size()) continue;
    Proj[4 * i] = IndexLine(p.FirstName.Get() + " " + p.LastName.Get());
    Proj[4 * i + 1] = IndexLine(p.JobDate.Get());
    Proj[4 * i + 2] = IndexLine(p.Phone.Get());
    Proj[4 * i + 3] = InfoAttached(p) ? "Yes" : "No";
  }
  FillProjectListing();
}

void TProjectSession::SyncSession() {
  Session_.ProjectCabinetCount = Project_->Count();
  Session_.Controls.ProjectListing.clear();
  for (const TListEntry& e : Controls.ProjectListing) Session_.Controls.ProjectListing.push_back(e.Text);
}

// ================================================================ slots

bool TProjectSession::MayReadSavedCabinets() {
  if (EditAnswered()) return true;
  XiDialog1_.ShowWarningBox("Nothing was made: the cabinet \"" + KeyText(*Project_, EditedSlot()) +
                            "\" on screen has a change that is not saved in the project \"" + SaveJob.FileName +
                            "\". Save it into the project, or leave it, then give the command again.");
  return false;
}

bool TProjectSession::LoadProjectSlot() {
  // Read apart first: a slot that cannot be read leaves the editor as it was.
  TCabinetRecord loaded = Session_.Cabinet();
  if (!CopySlotToCabinet(*Project_, ProjectSlot(), loaded, TSlotCopy::KeepReserved)) return false;
  ClampCabinetRecord(loaded);
  Session_.TakeLoadedCabinet(loaded);
  return true;
}

void TProjectSession::TakeEditedSlot(int slot) {
  Session_.SetOrigin(slot >= 0 ? TCabinetOrigin::ProjectSlot(SaveJob.FileName, slot) : TCabinetOrigin::Nowhere());
  EditorBase_ = Session_.Cabinet();
}

bool TProjectSession::StoreProjectSlot() {
  // Only a slot that still holds a cabinet of the project takes the working
  // cabinet back; anything else would overwrite another cabinet.
  const int edited = EditedSlot();
  if (edited < 0 || edited >= Project_->Count()) return false;
  auto slot = std::make_unique<TCabinetRecord>();
  if (!CopySlotToCabinet(*Project_, edited, *slot, TSlotCopy::All)) return false;
  TakeEditorChanges(EditorBase_, Session_.Cabinet(), *slot);
  return CopyCabinetToSlot(*slot, *Project_, edited, TSlotCopy::KeepReserved);
}

bool TProjectSession::AppendProjectSlot() {
  const int slot = ProjectSlot();
  if (!ValidSlot(slot) || slot >= kMaxProjectCabinets) return false;
  if (!CopyCabinetToSlot(CabinetBackup, *Project_, slot, TSlotCopy::KeepFileName)) return false;
  const auto& files = GetCabinets.Files;
  const std::string name =
      AddFileIndex >= 0 && AddFileIndex < static_cast<int>(files.size()) ? files[AddFileIndex] : std::string();
  Project_->FileName[slot].Set(name);
  return true;
}

bool TProjectSession::ShiftProjectSlots() { return CopySlot(*Project_, ProjectShiftFrom, ProjectShiftTo); }

void TProjectSession::FillCabinetList() {
  Controls.CabinetList.clear();
  DuplicateFileNames = 0;
  const TProjectRecord& p = *Project_;
  const int count = p.Count();
  for (int i = 0; i < count; ++i) {
    TListEntry e;
    e.Text = KeyText(p, i);
    if (p.Mat[48][i].Length != 0) {
      e.Hint = p.Mat[48][i].Get() + p.Mat[49][i].Get() + " " +
               SizesText(Session_.LengthText(p.Dims[Dim::CabinetWidth][i]), Session_.LengthText(p.Dims[Dim::CabinetHeight][i]),
                         Session_.LengthText(p.Dims[Dim::CabinetDepth][i]));
      e.Image = ListImage::CabinetNote;
    } else {
      e.Image = ListImage::CabinetNoNote;
    }
    Controls.CabinetList.push_back(std::move(e));
  }
  Controls.CabinetIndex = Controls.CabinetList.empty() ? -1 : 0;
  Controls.PositionIndex = Controls.CabinetIndex;
  for (int i = 0; i < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (p.FileName[i].Raw() == p.FileName[j].Raw()) DuplicateFileNames = 1;
}

void TProjectSession::ShowLengthsAgain() {
  const int cabinet = Controls.CabinetIndex, position = Controls.PositionIndex;
  FillCabinetList();
  Controls.CabinetIndex = cabinet;
  Controls.PositionIndex = position;
}

void TProjectSession::ResetProject() {
  for (std::size_t i = 0; i < kCustomerDefaults.size(); ++i) Controls.Customer[i] = kCustomerDefaults[i];
  Controls.LaborCosts = kLaborCostsDefault;
  TProjectRecord& p = *Project_;
  for (TCustomerField f : kCustomerFields)
    ForCustomerField(p, f, [&](auto& t) { t.Set(Controls.Customer[static_cast<int>(f)]); });
  p.LaborCost = 0.0;
  // Emptied whole: a name left behind the length byte would be written into
  // the next project's file, which never held that cabinet.
  for (auto& name : p.FileName) name.SetRaw({});
  // The information flag lives in the reserved bytes, which a reset would
  // otherwise carry over from the project open before.
  SetInfoAttached(p, false);
}

bool TProjectSession::StoreCustomerFields() {
  TProjectRecord& p = *Project_;
  for (TCustomerField f : kCustomerFields)
    ForCustomerField(p, f, [&](auto& t) { t.Set(Controls.Customer[static_cast<int>(f)]); });
  // "nan" and "inf" read as numbers, but no file with them opens again.
  auto cost = ParseFiniteNumber(Controls.LaborCosts);
  if (!cost) {
    TellNotSaved();
    XiDialog1_.ShowErrorBox("'" + Controls.LaborCosts + "' is not a valid floating point value.");
    return false;
  }
  p.LaborCost = *cost;
  return true;
}

bool TProjectSession::MayWriteProjectFile() const {
  std::error_code ec;
  return OwnsFile_ || !fs::exists(ProjectPath(), ec);
}

bool TProjectSession::RoomFileIsReadOnly() {
  if (Session_.RoomOpen != 1 || !IsProjectFileName(SaveJob.FileName)) return false;
  const fs::path room = Session_.ProjectsFolder / RoomFileName(SaveJob.FileName);
  if (!IsReadOnlyFile(room)) return false;
  SaveRefused_ = true;
  TellNotSaved();
  XiDialog1_.ShowErrorBox(RoomReadOnlyText(SaveJob.FileName, room));
  return true;
}

bool TProjectSession::WriteProjectFile() { return WriteProjectWithRoom(nullptr); }

bool TProjectSession::WriteProjectWithRoom(const std::function<void()>& roomWrites, bool dropRoom) {
  // Whatever stops the write below, the project in memory is no longer the
  // one on the disk; only a write that lands says it is again.
  SaveRefused_ = true;
  const std::string name = SaveJob.FileName;
  if (!IsProjectFileName(name)) {
    TellNotSaved();
    XiDialog1_.ShowErrorBox("The project cannot be saved as \"" + name + "\": that is not a project file name.");
    return false;
  }
  // A project that was refused the file of another one never writes over
  // it, whichever command saves.
  if (!MayWriteProjectFile()) {
    TellNotSaved();
    XiDialog1_.ShowOkBox("The project was not saved: the file \"" + name + kSaveAsOwnName);
    return false;
  }
  std::error_code ec;
  fs::create_directories(Session_.ProjectsFolder, ec);
  FileResult r;
  if (!roomWrites && !dropRoom) {
    r = trevona::WriteProjectFile(ProjectPath(), *Project_);
  } else {
    // Read together, so written together: a run that ends in the middle
    // leaves both files old or both new.
    const std::string roomName = RoomFileName(name);
    std::vector<TReplacedFile> group{{name, RecordBytes(*Project_)}};
    bool roomWritten = false;
    if (roomWrites) {
      RoomSeam().GatherRoomFile([&](const fs::path& roomFile, std::string bytes) {
        if (roomWritten || roomFile != Session_.ProjectsFolder / roomName) return false;
        group.push_back({roomName, std::move(bytes)});
        roomWritten = true;
        return true;
      });
      roomWrites();
      RoomSeam().GatherRoomFile(nullptr);
    }
    if (dropRoom && !roomWritten) group.push_back({roomName, {}, true});
    r = ReplaceFilesTogether(Session_.ProjectsFolder, kProjectSaveRecord, group);
  }
  if (!r) {
    TellNotSaved();
    XiDialog1_.ShowErrorBox("The project \"" + name + "\" was not saved. " + r.Error);
    return false;
  }
  OwnsFile_ = true;
  SaveRefused_ = false;
  NoteCustomerOnFile();
  NoteIndexEntry();
  if (SaidNotSaved_) {
    SaidNotSaved_ = false;
    Changes.Tell({.Status = SavedStatus()});
  }
  return true;
}

bool TProjectSession::ReadProject(const fs::path& path) {
  const std::string name = path.filename().string();
  if (!IsProjectFileName(name)) {
    XiDialog1_.ShowErrorBox("\"" + name + "\" is not a project file.");
    return false;
  }
  // A save of a project and its room file that a run left half done is
  // finished before either is read.
  if (auto r = FinishReplacement(path.parent_path(), kProjectSaveRecord); !r) {
    XiDialog1_.ShowErrorBox("The project \"" + name + "\" cannot be opened. " + r.Error +
                            " The last save in its folder could not be finished.");
    return false;
  }
  if (auto r = ReadProjectFile(path, *Project_); !r) {
    XiDialog1_.ShowErrorBox("The project \"" + name + "\" cannot be opened. " + r.Error);
    return false;
  }
  OwnsFile_ = true;
  SaveRefused_ = false;
  NoteCustomerOnFile();
  return true;
}

void TProjectSession::NoteCustomerOnFile() {
  for (TCustomerField f : kCustomerFields)
    ForCustomerField(*Project_, f, [&](auto& t) { CustomerOnFile_.Fields[static_cast<int>(f)] = t.Get(); });
  CustomerOnFile_.LaborCost = Project_->LaborCost;
}

bool TProjectSession::CustomerUnsaved() const {
  if (!IsOpen()) return false;
  bool typed = false;
  for (TCustomerField f : kCustomerFields)
    ForCustomerField(*Project_, f, [&](auto& t) { typed |= t.Get() != CustomerOnFile_.Fields[static_cast<int>(f)]; });
  // The amount, not its bytes: "-0" typed over 0 is the same labour cost.
  const double cost = Project_->LaborCost, onFile = CustomerOnFile_.LaborCost;
  return typed || !(cost == onFile || (std::isnan(cost) && std::isnan(onFile)));
}

bool TProjectSession::FileBelongsToProject() const { return OwnsFile_; }

// ================================================================ display

void TProjectSession::ShowCustomer() {
  TProjectRecord& p = *Project_;
  for (TCustomerField f : kCustomerFields)
    ForCustomerField(p, f, [&](auto& t) { Controls.Customer[static_cast<int>(f)] = t.Get(); });
  Controls.LaborCosts = FloatText(p.LaborCost);
}

void TProjectSession::SetLibraryControls(bool enabled) {
  Session_.Controls.LibraryEnabled = enabled;
  SyncSession();
}

void TProjectSession::ShowLoadedSlot() {
  const TCabinetRecord& c = Session_.Cabinet();
  StopPresetsOn(Session_);
  // The undo steps recorded belong to the cabinet that was there: one of
  // them undone here would write that cabinet's layout into this one.
  Session_.Interior.ResetForLoadedCabinet();
  Session_.State().SectionCount = c.SectionCount;
  Session_.CabinetName = c.FileName.Get();
  // A project's cabinet is no file of the library: the list names none.
  Session_.SelectLibraryEntry();
  Session_.ShowOptionCaptions();
  Session_.ShowStatusTexts();
}

// ================================================================ commands

void TProjectSession::ClearProjectInMemory() {
  // The project is left: an edit of its cabinet that the person would not
  // save into it (they were asked before) goes with it, and the editor
  // keeps the cabinet as the project held it, a copy that belongs nowhere:
  // the library takes it only through Save As.
  if (EditorHoldsProjectCabinet() && Session_.UpdateSavedState()) Session_.DropUnsavedChanges();
  Session_.ForgetKeptEdit();
  Project_->CabinetCount = 0;
  Controls.CabinetList.clear();
  Controls.CabinetIndex = Controls.PositionIndex = -1;
  ResetProject();
  SaveJob.FileName = kUntitledProject;
  OpenJob.FileName = kUntitledProject;
  OwnsFile_ = false;
  SaveRefused_ = false;
  if (Session_.CabinetFromProject()) Session_.SetOrigin(TCabinetOrigin::Nowhere());
  // The editor's cabinet belongs to no project now: its lists label it as
  // the first, as any cabinet outside a project, not by the closed slot.
  ProjectSlot() = 0;
}

void TProjectSession::AddCabinetsClick() {
  // The cabinets added, to a new project or to this one, put the project's
  // first cabinet in the editor.
  if (!MayReplaceCabinetOfNoProject()) return;
  if (!IsOpen()) {
    ResetProject();
  } else if (XiDialog1_.ShowYesNoBox(kNewProjectQuestion)) {
    if (!MayLeaveProject()) return;
    ClearProjectInMemory();
    NewProjectFlag = 1;
    Controls.SetCabinetEnabled = false;
    if (Session_.RoomOpen == 1) {
      RoomSeam().ClearRooms();
      Session_.RoomOpen = 0;
    }
    SetLibraryControls(true);
    // The old job leaves every view now, as on Close: the file dialog that
    // follows may well be cancelled.
    Tell({TProjectChange::TKind::Closed});
  } else if (!XiDialog1_.No || !MayUseProject()) {
    // Escape or the box's close answers neither question: nothing is done.
    // Cabinets added to this project put its first cabinet in the editor
    // afresh: an edit there goes into the project first, or is left out.
    return;
  }
  const bool wasOpen = IsOpen();
  GetCabinets.InitialDir = Session_.DataFolder / "Cabinets";
  if (!GetCabinets.Execute()) return;
  Session_.State().ErrorFlag = 0;
  Session_.LibraryFolder = GetCabinets.Directory;

  TProjectRecord& p = *Project_;
  const auto& files = GetCabinets.Files;
  if (static_cast<int>(files.size()) + p.Count() > kMaxProjectCabinets) {
    XiDialog1_.ShowOkBox(kCabinetLimit);
    return;
  }

  if (files.empty()) {
    XiDialog1_.ShowOkBox(kNoFilesSelected);
    return;
  }
  // A folder among the picked adds nothing: the cabinets picked with it
  // would otherwise sit in the project unsaved and unlisted.
  std::error_code folderError;
  for (const std::string& name : files)
    if (fs::path(name).extension().empty() || fs::is_directory(Session_.LibraryFolder / name, folderError)) {
      Session_.State().ErrorFlag = 1;
      XiDialog1_.ShowErrorBox(std::string(kFolderSelected) + " No cabinet was added.");
      return;
    }

  // Read every file first: a file that cannot be read whole adds nothing,
  // so no cabinet ever goes into the project under another file's name.
  std::vector<TCabinetRecord> read(files.size());
  {
    std::vector<std::string> stored;
    for (int i = 0; i < p.Count(); ++i) stored.push_back(p.FileName[i].Raw());
    for (std::size_t k = 0; k < files.size(); ++k) {
      const std::string& name = files[k];
      if (std::find(stored.begin(), stored.end(), StoredFileName(name)) != stored.end()) continue;
      stored.push_back(StoredFileName(name));
      if (!IsPlainFileName(name)) {
        XiDialog1_.ShowErrorBox("\"" + name + "\" is not a cabinet file name. No cabinet was added.");
        return;
      }
      // A slot keeps the name in the record's single-byte text: a name it
      // cannot hold would be stored as another, on no disk.
      if (Cp1252ToUtf8(Utf8ToCp1252(name)) != name) {
        XiDialog1_.ShowErrorBox("The cabinet file name \"" + name +
                                "\" holds characters a project cannot keep. Rename the file and add it again. "
                                "No cabinet was added.");
        return;
      }
      if (auto r = ReadCabinetFile(Session_.LibraryFolder / name, read[k]); !r) {
        XiDialog1_.ShowErrorBox("The cabinet \"" + name + "\" cannot be added. " + r.Error +
                                " No cabinet was added.");
        return;
      }
    }
  }

  std::vector<std::string> leftOut;
  AddFileIndex = 0;
  int next = p.Count();
  const int countBefore = p.Count();
  for (std::size_t k = 0; k < files.size(); ++k) {
    const std::string& name = files[k];
    bool found = false;
    for (int i = 0; i < p.Count(); ++i)
      if (p.FileName[i].Raw() == StoredFileName(name)) found = true;
    if (found) {
      leftOut.push_back(name);
    } else {
      CabinetBackup = read[k];
      ProjectSlot() = next++;
      AppendProjectSlot();
      p.CabinetCount = ProjectSlot() + 1;
    }
    ++AddFileIndex;
  }
  SyncSession();

  // The cabinets that are not duplicates go into the project, its file and
  // its lists like any others; the warning names the ones left out.
  if (!leftOut.empty()) {
    std::string names;
    for (const std::string& name : leftOut) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    const bool noneAdded = p.Count() == countBefore;
    XiDialog1_.ShowWarningBox(std::string(kDuplicatesIgnored) + "\r\rAlready in the project, not added: " + names + "." +
                              (noneAdded ? " No cabinet was added." : ""));
    if (noneAdded) return;
  }

  // A new project never takes over the file (and room file) of another one
  // without the user's word.
  std::error_code ec;
  if (!FileBelongsToProject() && fs::exists(ProjectPath(), ec)) {
    const bool write = XiDialog1_.ShowYesNoBox("The project file \"" + SaveJob.FileName +
                                    "\" already exists. Replace it with this new project?");
    if (write) {
      // The old project's rooms go only once the new project is on disk, and
      // not at all when the user made them read-only: a refused save leaves
      // both files as they were.
      const fs::path room = Session_.ProjectsFolder / RoomFileName(SaveJob.FileName);
      if (IsReadOnlyFile(room)) {
        XiDialog1_.ShowErrorBox(RoomReadOnlyText(SaveJob.FileName, room));
        SaveRefused_ = true;
      } else {
        OwnsFile_ = true;
        if (!WriteProjectWithRoom(nullptr, true)) OwnsFile_ = false;
      }
    }
  } else {
    WriteProjectFile();
  }
  RefreshProjectList();
  SelectCurrentProject();
  Controls.CabinetIndex = Controls.CabinetList.empty() ? -1 : 0;
  if (Services.ShowProjectTab) Services.ShowProjectTab();
  if (IsOpen()) {
    SetLibraryControls(false);
    Controls.SetCabinetEnabled = DuplicateFileNames != 1;
    FillCabinetList();
    if (Services.ArmCabinetLoadClock) Services.ArmCabinetLoadClock();
    // Cabinets added to the project open before are a change of it; the
    // first ones a new project.
    if (wasOpen)
      Tell({});
    else
      Tell({TProjectChange::TKind::Opened});
  } else {
    Controls.SetCabinetEnabled = false;
    SetLibraryControls(true);
  }
}

void TProjectSession::SaveJobAsExecute() {
  if (!IsOpen()) {
    XiDialog1_.ShowOkBox(kNoProjectSave);
    return;
  }
  if (!MayUseProject()) return;
  SaveJob.InitialDir = Session_.DataFolder / "Projects";
  const std::string oldName = SaveJob.FileName;
  const fs::path oldFolder = Session_.ProjectsFolder;
  const bool oldOwns = OwnsFile_;
  const bool oldRefused = SaveRefused_;
  // Every new project is written as "Untitled.kpJ": a project saved under
  // that name would be asked to make way for the next new one. The name is
  // neither offered nor taken.
  SaveJob.RefuseName = [](const std::string& name) -> std::string {
    if (name != kUntitledProject) return {};
    return std::string(kUntitledProject) + " is the scratch project that every new project is written to; choose another name.";
  };
  if (oldName == kUntitledProject) SaveJob.FileName.clear();
  const bool chosen = SaveJob.Execute();
  if (!chosen) SaveJob.FileName = oldName;
  bool savedAs = false;
  if (chosen) {
    Session_.ProjectsFolder = SaveJob.Directory;
    std::error_code ec;
    // The dialog asked before replacing a file; another project's file
    // replaced here takes its room file with it.
    const bool replacing = fs::exists(ProjectPath(), ec) &&
                           !(oldOwns && fs::equivalent(ProjectPath(), oldFolder / oldName, ec));
    bool saved = StoreCustomerFields() && !RoomFileIsReadOnly();
    // With the rooms open they go with the project; without, a room file
    // left under the name by another project goes.
    const bool roomOpen = Session_.RoomOpen == 1;
    const bool dropRoom = (NewProjectFlag == 1 || replacing) && !roomOpen;
    if (saved) {
      OwnsFile_ = true;
      const fs::path roomFile = Session_.ProjectsFolder / RoomFileName(SaveJob.FileName);
      if (roomOpen)
        saved = WriteProjectWithRoom([&] { RoomSeam().WriteRoomFile(roomFile); });
      else
        saved = WriteProjectWithRoom(nullptr, dropRoom);
    }
    if (!saved) {
      // Nothing was saved: the project keeps its file, and is as far from
      // it as it was before, so closing asks only if it asked before.
      SaveJob.FileName = oldName;
      Session_.ProjectsFolder = oldFolder;
      OwnsFile_ = oldOwns;
      SaveRefused_ = oldRefused;
    } else {
      if (dropRoom) NewProjectFlag = 0;
      OpenJob.FileName = SaveJob.FileName;
      // The editor's cabinet, and an edit of it kept, are this project's
      // under its new name.
      Session_.MoveOrigins([&](TCabinetOrigin& o) {
        if (o.Kind == TCabinetOrigin::TKind::ProjectSlot && o.Project == oldName) o.Project = SaveJob.FileName;
      });
      savedAs = true;
    }
  }
  RefreshProjectList();
  SelectCurrentProject();
  if (savedAs) Tell({.Status = SavedStatus()});
}

TDeferred TProjectSession::OpenJobFileExecute() {
  if (Session_.Controls.ShopDrawing) {
    XiDialog1_.ShowWarningBox(kShopDrawingOpen);
    return TDeferred::None;
  }
  if (Controls.PlanDown) {
    XiDialog1_.ShowWarningBox(kPlanOpen);
    return TDeferred::None;
  }
  // The project opened puts its first cabinet in the editor.
  if (!MayReplaceCabinetOfNoProject() || !MayLeaveProject()) return TDeferred::None;
  Session_.PendingProjectIndex = -1;
  OpenJob.InitialDir = Session_.DataFolder / "Projects";
  Controls.ViewerEnabled = false;
  return TDeferred::Armed;
}

void TProjectSession::OpenJobClockTimer() {
  RoomSeam().HideMeasureArrows();
  if (!OpenJob.Execute() || !ReadProject(OpenJob.FilePath)) {
    Controls.ViewerEnabled = true;
    RefreshProjectList();
    SelectCurrentProject();
    return;
  }
  Session_.ProjectsFolder = OpenJob.Directory;
  SaveJob.FileName = OpenJob.FileName;
  RefreshProjectList();
  SelectCurrentProject();
  FillCabinetList();
  if (DuplicateFileNames == 1) XiDialog1_.ShowWarningBox(kDuplicatesInProject);
  ProjectSlot() = 0;
  LoadProjectSlot();
  // The editor now shows slot 0: it is the project's cabinet. Whatever was
  // kept of the project left goes with it.
  Session_.ForgetKeptEdit();
  TakeEditedSlot(IsOpen() ? 0 : -1);
  ShowLoadedSlot();
  // Just read: nothing in the editor is unsaved yet.
  if (IsOpen()) Session_.MarkSaved();
  ShowCustomer();
  if (Services.ShowProjectTab) Services.ShowProjectTab();
  RoomSeam().ReadRoomFile(Session_.ProjectsFolder / RoomFileName(SaveJob.FileName));
  SetLibraryControls(!IsOpen());
  Tell(OpenedChange());
  if (Services.ArmReEnableGL) Services.ArmReEnableGL();
  if (Services.ArmOpenRoomClock) Services.ArmOpenRoomClock();
}

void TProjectSession::ProjectListChangeClockTimer() {
  RoomSeam().HideMeasureArrows();
  const int index = Session_.Controls.ProjectIndex;
  if (index < 0 || index >= static_cast<int>(Controls.ProjectListing.size())) return;
  const std::string name = Controls.ProjectListing[index].Text;
  if (!ReadProject(Session_.ProjectsFolder / name)) {
    SelectCurrentProject();  // the list shows the project that is still open
    return;
  }
  OpenJob.FileName = name;
  SaveJob.FileName = name;
  FillCabinetList();
  if (DuplicateFileNames == 1) XiDialog1_.ShowWarningBox(kDuplicatesInProject);
  ProjectSlot() = 0;
  LoadProjectSlot();
  Session_.ForgetKeptEdit();
  TakeEditedSlot(IsOpen() ? 0 : -1);
  ShowLoadedSlot();
  // Just read: nothing in the editor is unsaved yet.
  if (IsOpen()) Session_.MarkSaved();
  ShowCustomer();
  RoomSeam().ReadRoomFile(Session_.ProjectsFolder / RoomFileName(name));
  SetLibraryControls(!IsOpen());
  Tell(OpenedChange());
  if (Services.ArmOpenRoomClock) Services.ArmOpenRoomClock();
}

bool TProjectSession::EditorHoldsProjectCabinet() {
  const int slot = EditedSlot();
  return IsOpen() && slot >= 0 && slot < Project_->Count();
}

int TProjectSession::KeptSlot() const {
  const TCabinetOrigin* kept = Session_.KeptOrigin();
  if (!IsOpen() || !kept || kept->Kind != TCabinetOrigin::TKind::ProjectSlot || kept->Project != SaveJob.FileName)
    return -1;
  return kept->Slot >= 0 && kept->Slot < Project_->Count() ? kept->Slot : -1;
}

void TProjectSession::KeepShownEdit() {
  // Only the project's own cabinet, as the person left it on screen.
  if (!EditorHoldsProjectCabinet() || EditedSlot() != KeptSlot()) return;
  if (Session_.UpdateSavedState())
    Session_.KeepEdit();
  else
    Session_.ForgetKeptEdit();  // undone by hand: nothing is left to keep
}

bool TProjectSession::MayReplaceCabinetOfNoProject() {
  return EditorHoldsProjectCabinet() || Session_.MayReplaceCabinet();
}

bool TProjectSession::MaySwitchProjectCabinet() {
  bool replace = true;
  if (!EditorHoldsProjectCabinet()) {
    replace = Session_.MayReplaceCabinet();
  } else if (Session_.UpdateSavedState()) {
    // With a room open every edit is already written to the project, and an
    // unchanged cabinet has nothing to lose. No only skips the save: the
    // command that goes on loads the project's cabinet afresh, and one turned
    // back after it (its own question or file dialog answered no) leaves the
    // edit as it was, still unsaved.
    replace = MayDropUnsavedWork(XiDialog1_, {CabinetQuestion(), [this] { return SaveProjectChanges(); },
                                              TAfterSave::StopsTheCommand, {}, CabinetEditKeptOut()});
  }
  // The cabinet the person picks replaces the edit: nothing of it is kept.
  if (replace) Session_.ForgetKeptEdit();
  return replace;
}

bool TProjectSession::PlaceEditedCabinet(const std::function<bool()>& place) {
  // The room takes a cabinet of the project under its number: a cabinet of
  // no project in the editor (one saved into the library, a template) would
  // stand there under a name the project does not hold.
  if (IsOpen() && !EditorHoldsProjectCabinet()) {
    XiDialog1_.ShowOkBox("\"" + Session_.CabinetName + "\" in the editor is not one of the cabinets of the project \"" +
                         SaveJob.FileName +
                         "\", so nothing was set in the room. Choose the project's cabinet in the list, then set it.");
    return false;
  }
  // A cabinet that stands in a room already is set nowhere: the room says
  // so before anything is asked about the edit on screen.
  const int chosen = Controls.CabinetIndex;
  if (chosen >= 0 && chosen < Project_->Count() && RoomSeam().FindCabinetRoom(Project_->FileName[chosen].Get()))
    return place();
  const TCabinetUsed used = CabinetForProjectCommand();
  if (used == TCabinetUsed::None) return false;
  // The room builds the cabinet as the project holds it in a model of its
  // own: an edit kept out of the project stays in the editor as it is.
  return place();
}

void TProjectSession::RebuildMovedCabinet(const std::function<void()>& rebuild) { rebuild(); }

bool TProjectSession::EditAnswered() {
  if (!EditorHoldsProjectCabinet() || !Session_.UpdateSavedState()) return true;
  if (KeptSlot() != EditedSlot()) return false;
  return Session_.ShowsKeptEdit();
}

bool TProjectSession::CabinetEditKeptOut() {
  return EditorHoldsProjectCabinet() && KeptSlot() >= 0 && KeptSlot() == EditedSlot();
}

std::string TProjectSession::CabinetQuestion() const {
  return "This cabinet has not been saved, do you wish to save it into the project \"" + SaveJob.FileName + "\"?";
}

TProjectSession::TCabinetUsed TProjectSession::CabinetForProjectCommand(bool saysSavedUsed) {
  // A cabinet of no project is not the project's to read; the project
  // already holds an unchanged one (with a room open, every typed size).
  if (!EditorHoldsProjectCabinet() || !Session_.UpdateSavedState()) {
    KeepShownEdit();
    return TCabinetUsed::OnScreen;
  }
  bool leftOut = false;
  if (!MayDropUnsavedWork(XiDialog1_, {CabinetQuestion(), [this] { return SaveProjectChanges(); },
                                       TAfterSave::GoesOnWhenSaved, [&leftOut] { leftOut = true; },
                                       CabinetEditKeptOut()}))
    return TCabinetUsed::None;
  if (!leftOut) return TCabinetUsed::OnScreen;
  // No keeps the edit on screen: whatever the command shows meanwhile, it
  // is there when the command is done. The words come before the command's
  // own step, which may yet be cancelled.
  Session_.KeepEdit();
  if (saysSavedUsed)
    XiDialog1_.ShowOkBox("The project's saved cabinet \"" + KeyText(*Project_, EditedSlot()) +
                         "\" will be used, not the change on screen, which is not saved in the project.");
  return TCabinetUsed::Saved;
}

bool TProjectSession::HasUnsavedChanges() {
  if (!IsOpen()) return false;
  if (ProjectUnsaved()) return true;
  return EditorHoldsProjectCabinet() && Session_.UpdateSavedState();
}

std::string TProjectSession::UnsavedQuestion() {
  // Only the project's cabinet in the editor.
  if (!ProjectUnsaved()) return CabinetQuestion();
  const std::string project = "The project \"" + SaveJob.FileName + "\"";
  if (EditorHoldsProjectCabinet() && Session_.UpdateSavedState())
    return project + " and its cabinet \"" + Session_.CabinetName +
           "\" have not been saved, do you wish to save them?";
  return project + " has not been saved, do you wish to save it?";
}

bool TProjectSession::MayLeaveProject() {
  if (!HasUnsavedChanges()) return true;
  // No leaves the project's files as they are: the edit of its cabinet and
  // the customer fields typed stay on screen until the project is really
  // left (ClearProjectInMemory, or another project read), so that an open
  // cancelled or refused keeps them, still unsaved.
  const bool cabinetAsked = EditorHoldsProjectCabinet() && Session_.UpdateSavedState();
  return MayDropUnsavedWork(XiDialog1_, {UnsavedQuestion(), [this] { return SaveProjectChanges(); },
                                         TAfterSave::GoesOnWhenSaved,
                                         [this, cabinetAsked] {
                                           if (cabinetAsked) Session_.KeepEdit();
                                         },
                                         cabinetAsked && CabinetEditKeptOut()});
}

bool TProjectSession::SaveProjectChanges() {
  // The project's cabinet goes in through the session's writer, which
  // takes the slot from where the cabinet came from.
  if (EditorHoldsProjectCabinet()) return Session_.SaveIntoItsProject();
  return SaveProject(false);
}

bool TProjectSession::SaveProject(bool withCabinet) {
  if (!IsOpen()) {
    XiDialog1_.ShowOkBox(kNoProjectQuickSave);
    return false;
  }
  if (Session_.Controls.ShopDrawing) {
    XiDialog1_.ShowWarningBox(kShopDrawingSave);
    return false;
  }
  // A save that fails leaves the slot as the file has it, so the edit still
  // counts as unsaved and leaving the project asks about it again.
  const int slot = EditedSlot();
  const bool storing = withCabinet && slot >= 0 && slot < Project_->Count();
  auto before = std::make_unique<TCabinetRecord>();
  if (storing) CopySlotToCabinet(*Project_, slot, *before, TSlotCopy::KeepReserved);
  if (storing) StoreProjectSlot();
  const auto keepSlot = [&] {
    if (storing) CopyCabinetToSlot(*before, *Project_, slot, TSlotCopy::KeepReserved);
    return false;
  };
  if (!StoreCustomerFields()) return keepSlot();
  if (RoomFileIsReadOnly()) return keepSlot();
  // Nothing saved: the rooms are not written beside a file that is not ours.
  if (Session_.RoomOpen != 1) {
    if (!WriteProjectFile()) return keepSlot();
  } else {
    const int index = Controls.CabinetIndex;
    std::optional<std::string> room;
    if (index >= 0 && index < Project_->Count()) room = RoomSeam().FindCabinetRoom(Project_->FileName[index].Get());
    const bool rebuild = room && storing;
    const fs::path roomFile = Session_.ProjectsFolder / RoomFileName(SaveJob.FileName);
    const bool saved = WriteProjectWithRoom([&] {
      if (rebuild) {
        RoomSeam().RebuildRoomCabinet(Project_->FileName[index].Get());
      } else {
        RoomSeam().StoreRoomSettings();
        RoomSeam().WriteRoomFile(roomFile);
      }
    });
    if (!saved) return keepSlot();
  }
  if (storing) {
    // The slot holds the editor's cabinet as it now stands: a later save
    // writes only what changes from here.
    EditorBase_ = Session_.Cabinet();
    Session_.MarkSaved();
    // Saved, the edit is the project's: nothing is kept apart from it.
    Session_.ForgetKeptEdit();
  }
  Tell({.Slot = storing ? slot : -1, .Status = SavedStatus()});
  return true;
}

void TProjectSession::CabinetListChange(int index) {
  if (!MaySwitchProjectCabinet()) {
    // The list shows the cabinet still in the editor.
    if (EditorHoldsProjectCabinet()) Controls.CabinetIndex = EditedSlot();
    return;
  }
  Controls.CabinetIndex = index;
  Session_.Controls.Caption = BusyCaption();
  if (Services.ArmCabinetLoadClock) Services.ArmCabinetLoadClock();
}

void TProjectSession::CabinetLoadClockTimer() {
  if (Session_.Services.CloseDrawers) Session_.Services.CloseDrawers();
  // An edit the person kept stays in the editor: a command that loads the
  // project's cabinet afresh (a part changed in every cabinet, cabinets
  // added) loads the cabinet of that edit and puts the edit back over it. A
  // pick of another cabinet by the person asked first and let the edit go
  // (MaySwitchProjectCabinet).
  KeepShownEdit();
  const int kept = KeptSlot();
  if (kept >= 0) Controls.CabinetIndex = Controls.PositionIndex = kept;
  const int index = Controls.CabinetIndex;
  // The edit put back stays as the person left it, with the dimension they
  // had chosen in the list.
  const int shownDimension = DimensionIndex(Session_.Controls.DimsSortText);
  ProjectSlot() = index;
  if (index < 0 || index >= Project_->Count()) return;
  Session_.ClearLayout();
  LoadProjectSlot();
  const TCabinetRecord& c = Session_.Cabinet();
  Session_.SaveCabinet.FileName = c.FileName.Get();
  TakeEditedSlot(ProjectSlot());
  Wood_.CurrentWood = c.WoodName.Get();
  ShowLoadedSlot();
  Session_.ShowViewAndWood(true);
  Session_.RebuildCabinetModel();
  if (Services.ShowSettingsPage) Services.ShowSettingsPage();
  Session_.State().CurrentDimension = 1;
  Session_.SelectDimension();
  // The cabinet brings its island setting and, standing in the open room,
  // where it stands to the Position tab: the distance, elevate and reveal
  // edits then show, and change, its own.
  Controls.IslandDown = c.Milling[MillingItem::ToekickIsland] == 1;
  if (Services.ApplyIslandButton) Services.ApplyIslandButton();
  if (Session_.RoomOpen == 1) RoomSeam().LoadRoomPlacement(Project_->FileName[index].Get());
  Session_.MarkSaved();
  if (kept == index) {
    Session_.PutBackKeptEdit();
    if (shownDimension >= 0) Session_.SelectDimension(shownDimension);
  }
}

void TProjectSession::DeleteCabinetClick() {
  if (!IsOpen()) {
    XiDialog1_.ShowOkBox(kNoProjectDelete);
    return;
  }
  // No saved cabinet is used: a cabinet is taken out.
  if (CabinetForProjectCommand(false) == TCabinetUsed::None) return;
  DeleteProjectCabinet();
}

void TProjectSession::DeleteProjectCabinet() {
  TProjectRecord& p = *Project_;
  const int index = Controls.CabinetIndex;
  if (index >= 0 && index < p.Count()) {
    if (auto room = RoomSeam().FindCabinetRoom(p.FileName[index].Get())) {
      // The room labels each cabinet by its number in the project.
      XiDialog1_.ShowOkBox("To delete this cabinet it must be deleted from the " + *room +
                           ".\r\rSelect the correct room from views, then click on the \"A" + std::to_string(index + 1) +
                           "\" number of the cabinet in the room, press delete.");
      return;
    }
  }
  const std::string key =
      index >= 0 && index < static_cast<int>(Controls.CabinetList.size()) ? Controls.CabinetList[index].Text : "";
  if (!XiDialog1_.ShowYesNoBox("Would you like to delete this cabinet from project? \"" + key + "\"")) return;
  if (index < 0 || index >= p.Count()) {
    XiDialog1_.ShowOkBox(kSelectCabinet);
    Controls.CabinetIndex = Controls.CabinetList.empty() ? -1 : 0;
    return;
  }
  bool editorLost = false;
  if (Controls.CabinetList.size() < 2) {
    XiDialog1_.ShowWarningBox(kLastCabinet);
  } else {
    Controls.CabinetList.erase(Controls.CabinetList.begin() + index);
    int deleted = -1;
    for (int n = 1; n <= p.Count(); ++n) {
      if (KeyText(p, n - 1) == key) {
        p.FileName[n - 1].SetRaw({});
        deleted = n - 1;
        break;
      }
    }
    ProjectShiftTo = ProjectShiftFrom = 0;
    for (int i = 0; i < p.Count(); ++i) {
      if (p.FileName[i].Length == 0) ++ProjectShiftFrom;
      ShiftProjectSlots();
      ++ProjectShiftTo;
      ++ProjectShiftFrom;
    }
    p.CabinetCount = p.Count() - 1;
    // The slot given up took the free slot behind it, which a file of
    // another program may have left a name in: it is free, and names none.
    p.FileName[p.Count()].SetRaw({});
    // The editor's slot moved with the compaction; a deleted cabinet in the
    // editor no longer belongs to the project.
    if (deleted >= 0) {
      editorLost = EditedSlot() == deleted;
      if (KeptSlot() == deleted) Session_.ForgetKeptEdit();
      if (editorLost) Session_.SetOrigin(TCabinetOrigin::Nowhere());
      Session_.MoveOrigins([deleted](TCabinetOrigin& o) {
        if (o.Kind == TCabinetOrigin::TKind::ProjectSlot && o.Slot > deleted) --o.Slot;
      });
    }
  }
  WriteProjectFile();
  FillCabinetList();
  RoomRefreshPending = 1;
  Controls.CabinetIndex = Controls.PositionIndex = Controls.CabinetList.empty() ? -1 : 0;
  Tell({.EverySlot = true});
  // The editor shows what the list shows: its own cabinet is gone, and
  // edits to it would have nowhere to go.
  if (editorLost && Services.ArmCabinetLoadClock) Services.ArmCabinetLoadClock();
}

void TProjectSession::CloseProjectExecute() {
  if (!MayLeaveProject()) return;
  ClearProjectInMemory();
  RefreshProjectList();
  SelectCurrentProject();
  Controls.SetCabinetEnabled = false;
  Controls.SetItemEnabled = false;
  if (Session_.RoomOpen == 1) {
    RoomSeam().ClearRooms();
    Session_.RoomOpen = 0;
  }
  SetLibraryControls(true);
  Tell({TProjectChange::TKind::Closed});
}

void TProjectSession::ChangeProjectPartClick() {
  if (!IsOpen()) {
    XiDialog1_.ShowOkBox(kOpenProjectFirst);
    return;
  }
  const int category = Wood_.SelectedCategory();
  if (category < 0 || category >= kCategoryCount) return;
  // The project's cabinets change: a command that holds the editor gives it
  if (!MayUseProject()) return;
  const std::string question = "This will set the \"" + std::string(kMaterialCategoryNames[category]) +
                               "\" in each cabinet of project \"" + SaveJob.FileName + "\" to: " +
                               Wood_.Controls.WoodKind + " " + Wood_.Controls.Thickness + ". Proceed?";
  if (!XiDialog1_.ShowYesNoBox(question)) return;
  TProjectRecord& p = *Project_;
  for (int s = 0; s < p.Count(); ++s) {
    p.Mat[category][s].Set(Wood_.Controls.WoodKind);
    p.Thick[category][s] = Wood_.CurrentThickness;
  }
  WriteProjectFile();
  // The editor's cabinet of the project takes the part where it stands, and
  // so does an edit of it kept out by No: nothing else of it changes, and
  // nothing is loaded. A cabinet of no project is not the project's.
  const std::string material = Wood_.Controls.WoodKind;
  const double thickness = Wood_.CurrentThickness;
  const auto setPart = [category, &material, thickness](TCabinetRecord& r) {
    r.mat[category].Set(material);
    r.thk[category] = thickness;
  };
  if (EditorHoldsProjectCabinet()) setPart(EditorBase_);
  Session_.ChangeWhereFrom(
      [this](const TCabinetOrigin& o) {
        return o.Kind == TCabinetOrigin::TKind::ProjectSlot && o.Project == SaveJob.FileName && o.Slot >= 0 &&
               o.Slot < Project_->Count();
      },
      setPart);
  Tell({.EverySlot = true});
}

void TProjectSession::GrainChangeProjectClick() {
  if (!IsOpen()) {
    XiDialog1_.ShowOkBox(kOpenProjectFirst);
    return;
  }
  if (!MayUseProject()) return;
  const std::string question = "This will set all the cabinets in the project \"" + SaveJob.FileName + "\" to \"" +
                               Wood_.CurrentWood + "\". Proceed?";
  if (!XiDialog1_.ShowYesNoBox(question)) return;
  TProjectRecord& p = *Project_;
  for (int s = 0; s < p.Count(); ++s) {
    for (int c = 0; c < kCategoryCount; ++c) p.Mat[c][s].SetRaw(Wood_.Build().CategoryMaterial[c].Raw());
    p.Wood[s].Set(Wood_.CurrentWood);
  }
  WriteProjectFile();
  Tell({.EverySlot = true});
}

// ================================================================ index

void TProjectSession::WriteProjectsInf() {
  Proj.clear();
  std::vector<std::string> files;
  for (const TListEntry& e : Controls.ProjectListing) files.push_back(e.Text);
  for (const std::string& name : files) {
    // A file that cannot be read whole, or that opening would refuse as
    // damaged, is listed without data rather than with the data of the file
    // before it, or with its bytes as names.
    if (!ReadProjectFile(Session_.ProjectsFolder / name, *Scratch_)) {
      Proj.insert(Proj.end(), {"", "", "", "No"});
      continue;
    }
    const TProjectRecord& s = *Scratch_;
    // Four lines a project: a line break inside a name would shift the rest.
    Proj.push_back(IndexLine(s.FirstName.Get() + " " + s.LastName.Get()));
    Proj.push_back(IndexLine(s.JobDate.Get()));
    Proj.push_back(IndexLine(s.Phone.Get()));
    Proj.push_back(InfoAttached(s) ? "Yes" : "No");
  }
  WriteTextList(Session_.ProjectsFolder / "Projects.inf", Proj);
}

void TProjectSession::FillProjectListing() {
  for (std::size_t i = 0; i < Controls.ProjectListing.size(); ++i) {
    TListEntry& e = Controls.ProjectListing[i];
    const std::size_t at = 4 * i;
    if (at + 3 < Proj.size() && Proj[at + 3] == "Yes") {
      e.Hint = Proj[at] + ": Date: " + Proj[at + 1] + ": Phone: " + Proj[at + 2];
      e.Image = ListImage::ProjectInfo;
    } else {
      e.Hint.clear();
      e.Image = ListImage::ProjectNoInfo;
    }
  }
  SyncSession();
}

void TProjectSession::RefreshProjectList() {
  // The index reads every project of the folder: a save left half done is
  // finished first (opening that project says so if it cannot be).
  (void)FinishReplacement(Session_.ProjectsFolder, kProjectSaveRecord);
  std::vector<std::string> files;
  std::error_code ec;
  for (fs::directory_iterator it(Session_.ProjectsFolder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    std::string name = it->path().filename().string();
    if (IsListedFile(name, kProjectMask)) files.push_back(std::move(name));
  }
  // The list is sorted as the user reads it: letter case aside, then by case.
  std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
    std::string la = a, lb = b;
    for (char& ch : la) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (char& ch : lb) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return la != lb ? la < lb : a < b;
  });
  int selected = files.size() >= 2 ? Session_.Controls.ProjectIndex : 0;
  if (selected < 0 || selected >= static_cast<int>(files.size())) selected = files.empty() ? -1 : 0;
  Controls.ProjectListing.clear();
  for (std::string& f : files) Controls.ProjectListing.push_back({std::move(f), ListImage::ProjectNoInfo, ""});
  WriteProjectsInf();
  FillProjectListing();
  Session_.Controls.ProjectIndex = selected;
}

void TProjectSession::SelectCurrentProject() {
  int index = Controls.ProjectListing.empty() ? -1 : 0;
  for (std::size_t i = 0; i < Controls.ProjectListing.size(); ++i)
    if (Controls.ProjectListing[i].Text == SaveJob.FileName) index = static_cast<int>(i);
  Session_.Controls.ProjectIndex = index;
}

TDeferred TProjectSession::ProjectListingChange(int index) {
  // The project picked puts its first cabinet in the editor.
  if (!MayReplaceCabinetOfNoProject() || !MayLeaveProject()) {
    SelectCurrentProject();  // the list shows the project that is still open
    return TDeferred::None;
  }
  Session_.Controls.ProjectIndex = index;
  Session_.PendingProjectIndex = -1;
  return TDeferred::Armed;
}

// ================================================================ customer and shop

void TProjectSession::CustomerChange(TCustomerField field, const std::string& text) {
  Controls.Customer[static_cast<int>(field)] = text;
  ForCustomerField(*Project_, field, [&](auto& t) { t.Set(text); });
}

void TProjectSession::ShopChange(TShopField field, const std::string& text) {
  Controls.Shop[static_cast<int>(field)] = text;
  ForShopField(Shop_, field, [&](auto& t) { t.Set(text); });
}

void TProjectSession::ShowCustomerClick(bool down) {
  if (Controls.ShopVisible) Controls.ShopTop = down ? 208 : 8;
  Controls.CustomerVisible = down;
  if (down) {
    ShowCustomer();
    return;
  }
  // Without a project there is nothing of the customer's to keep.
  if (IsOpen()) WriteProjectFile();
  WriteProjectsInf();
  FillProjectListing();
  SelectCurrentProject();
  if (IsOpen()) Tell({});
}

void TProjectSession::ShowShopClick(bool down) {
  if (down) Controls.ShopTop = Controls.CustomerVisible ? 208 : 8;
  Controls.ShopVisible = down;
  if (down) {
    for (TShopField f : kShopFields)
      ForShopField(Shop_, f, [&](auto& t) { Controls.Shop[static_cast<int>(f)] = t.Get(); });
    Controls.LaborCosts = FloatText(Project_->LaborCost);
    return;
  }
  WriteShopRecord();
}

bool TProjectSession::WriteShopRecord() {
  if (auto r = WriteRecordFile(Session_.DataFolder / "Shop.inf", Shop_); !r) {
    XiDialog1_.ShowErrorBox("The shop information was not saved. " + r.Error);
    return false;
  }
  ShopOnFile_ = Shop_;
  return true;
}

void TProjectSession::ReadShopRecord() {
  const fs::path path = Session_.DataFolder / "Shop.inf";
  std::error_code ec;
  if (!fs::exists(path, ec)) return;
  if (auto r = ReadRecordFile(path, Shop_); !r) {
    XiDialog1_.ShowErrorBox(r.Error);
    return;
  }
  ShopOnFile_ = Shop_;
}

bool TProjectSession::ShopUnsaved() const {
  bool typed = false;
  for (TShopField f : kShopFields) {
    std::string now, onFile;
    ForShopField(Shop_, f, [&](auto& t) { now = t.Get(); });
    ForShopField(ShopOnFile_, f, [&](auto& t) { onFile = t.Get(); });
    typed |= now != onFile;
  }
  return typed;
}

bool TProjectSession::MayEndWithShop() {
  if (!ShopUnsaved()) return true;
  return MayDropUnsavedWork(XiDialog1_, {kShopNotSavedQuestion, [this] { return WriteShopRecord(); },
                                         TAfterSave::GoesOnWhenSaved, [this] {
                                           Shop_ = ShopOnFile_;
                                           for (TShopField f : kShopFields)
                                             ForShopField(Shop_, f, [&](auto& t) {
                                               Controls.Shop[static_cast<int>(f)] = t.Get();
                                             });
                                         }});
}

// ================================================================ notes

void TProjectSession::SetLibraryCabinetNote(const std::string& note) {
  auto [first, second] = NoteHalves(note);
  Session_.SetNote(first, second);
  // The note goes into the library file the cabinet came from, and into no
  // other: a cabinet of none (a closed project's copy, a template, a
  // preset) is saved with it only through Save As, which asks for the file.
  // Left there, the note stays on the cabinet as a change not yet saved.
  if (Session_.FromLibraryFile()) {
    Session_.SaveToLibraryFile();
    Session_.RefreshLibraryList();
  } else {
    Session_.SaveFileExecute();
  }
}

void TProjectSession::SetProjectCabinetNote(const std::string& note) {
  const int index = Controls.CabinetIndex;
  if (index < 0 || index >= Project_->Count()) return;
  auto [first, second] = NoteHalves(note);
  Project_->Mat[48][index].Set(first);
  Project_->Mat[49][index].Set(second);
  WriteProjectFile();
  Controls.CabinetIndex = index;
  Tell({.Slot = index});
}

void TProjectSession::AddNoteCabinetExecute() {
  if (IsOpen()) {
    XiDialog1_.ShowOkBox(kLibraryNoteRefused);
    return;
  }
  // Reading the note writes nothing: only a changed text is saved.
  const std::string note = Session_.Cabinet().Note();
  const std::string typed = Services.NoteEditor ? Services.NoteEditor(note) : note;
  if (typed == note) return;
  SetLibraryCabinetNote(typed);
  SayCharactersNotKept(typed, Session_.Cabinet().Note());
}

void TProjectSession::RemoveNoteCabinetExecute() {
  if (IsOpen()) {
    XiDialog1_.ShowOkBox(kLibraryNoteRemoveRefused);
    return;
  }
  // No note, nothing to remove: no file is written.
  if (Session_.Cabinet().Note().empty()) return;
  SetLibraryCabinetNote("");
}

void TProjectSession::AddNoteExecute() {
  if (!IsOpen()) {
    XiDialog1_.ShowOkBox(kProjectNoteRefused);
    return;
  }
  const int index = Controls.CabinetIndex;
  if (index < 0 || index >= Project_->Count()) return;
  auto noteOf = [this](int slot) {
    return Cp1252ToUtf8(Project_->Mat[48][slot].Raw() + Project_->Mat[49][slot].Raw());
  };
  const std::string note = noteOf(index);
  const std::string typed = Services.NoteEditor ? Services.NoteEditor(note) : note;
  if (typed == note) return;
  SetProjectCabinetNote(typed);
  SayCharactersNotKept(typed, noteOf(index));
}

void TProjectSession::SayCharactersNotKept(const std::string& typed, const std::string& stored) {
  const std::vector<std::string> lost = CharactersOutsideCp1252(typed);
  if (lost.empty()) return;
  // The records keep a note in their Western European character set; a
  // character it has no place for is stored as "?", which the lists would
  // show without a word of why.
  std::string named;
  for (std::size_t i = 0; i < lost.size(); ++i)
    named += (i == 0 ? "" : i + 1 == lost.size() ? " and " : ", ") + lost[i];
  XiDialog1_.ShowWarningBox("The note was attached as \"" + stored +
                            "\". A note holds only the letters and signs of Western European languages: " + named +
                            (lost.size() == 1 ? " was" : " were") + " stored as \"?\".");
}

void TProjectSession::RemoveNoteExecute() {
  if (!IsOpen()) {
    XiDialog1_.ShowOkBox(kProjectNoteRemoveRefused);
    return;
  }
  SetProjectCabinetNote("");
}

void TProjectSession::SetProjectInformation(bool attached) {
  if (!IsOpen()) {
    XiDialog1_.ShowOkBox(attached ? kInfoAttachRefused : kInfoRemoveRefused);
    return;
  }
  if (!MayUseProject()) return;
  const int selected = Session_.Controls.ProjectIndex;
  if (selected < 0) return;
  SetInfoAttached(*Project_, attached);
  // The list tells what the file holds: nothing changes there unsaved.
  // The write gives the open project's entry the flag, and the customer
  // it names, as the file now has them, whatever the list has selected.
  if (!WriteProjectFile()) return;
  Session_.Controls.ProjectIndex = selected;
  Tell({});
}

}  // namespace trevona
