#include "cabinet/CabinetSession.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "cabinet/PresetBuilder.h"
#include "cabinet/TypedLength.h"
#include "cabinet/WoodForm.h"
#include "platform/Files.h"
#include "skin/SkinScheme.h"

namespace trevona {

const char* const kStartupPathMessage =
    "The path to startup files is incorrect. The installer did not set this properly. Try starting the "
    "program from the \"Desktop Icon\" instead of the start button and \"Programs\".";
const char* const kNotSavedQuestion = "This cabinet has not been saved, do you wish to save it?";
const char* const kUntitledName = "Untitled.k3D";
const char* const kCabinetMask = "*.k3D*";

namespace {

constexpr const char* kProjectOpenQuestion =
    "Currently there is an open project, it must be closed to use the open cabinet file, the library and "
    "some tools on the setup tab.\r\rPress Close to put the project on standby, it will re-open upon "
    "clicking the project tab. Press Add to put more files in this project.";
constexpr const char* kCorner45PartitionText =
    "This value is set by \"Opening Partition A\", when using a 45 corner cabinet.";
constexpr const char* kCorner45DepthText = "The depth cannot be set to less then one with a 45 corner cabinet.";
constexpr const char* kSectionOpeningTexts[] = {
    "Need at least two sections for this command to work.",
    "Mullion spacing only allowed in one of two section openings, the other opening takes up the remaining "
    "space.",
    "Mullion spacing only allowed in two of three sections openings, the other opening takes up the "
    "remaining space.",
};
constexpr const char* kDrawerWidthTexts[] = {
    "I need at least two drawers in this upper partition section before this command will work.",
    "Drawer mullion spacing only allowed in one of two drawer openings, the other opening takes up the "
    "remaining space.",
    "Drawer mullion spacing only allowed in two of three drawer openings, the other opening takes up the "
    "remaining space.",
};

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

bool LessNoCase(const std::string& a, const std::string& b) {
  const std::string la = Lower(a), lb = Lower(b);
  return la != lb ? la < lb : a < b;
}

// Names of the regular files of `folder` matching `mask`, sorted by name.
// Nothing when the folder cannot be listed.
std::optional<std::vector<std::string>> ListFolder(const fs::path& folder, std::string_view mask) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return std::nullopt;
  std::vector<std::string> names;
  // Stepped by hand: the range-for steps with the throwing increment.
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code fe;
    if (!it->is_regular_file(fe)) continue;
    std::string name = it->path().filename().string();
    if (IsListedFile(name, mask)) names.push_back(std::move(name));
  }
  if (ec) return std::nullopt;
  std::sort(names.begin(), names.end(), LessNoCase);
  return names;
}

std::string GeneralNumber(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

// Fixed text of capacity N at `offset` of raw record bytes.
std::string FixedTextAt(const std::string& bytes, std::size_t offset, std::size_t capacity) {
  if (offset + 1 + capacity > bytes.size()) return {};
  std::size_t n = std::min<std::size_t>(static_cast<unsigned char>(bytes[offset]), capacity);
  return bytes.substr(offset + 1, n);
}

int IndexOf(const std::vector<std::string>& list, std::string_view text) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == text) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::string NormalCaption() {
  return std::string(kProductName) + " " + std::string(kProductVersion) + " " + std::string(kProductEdition);
}
std::string BusyCaption() { return NormalCaption() + " : Rendering...."; }
std::string AboutCaption() { return "About " + NormalCaption(); }
std::string SupportMailLink() {
  return "mailto:" + std::string(kSupportAddress) + "?Subject=" + NormalCaption() + " Help";
}

TDesktopRecord DefaultDesktopRecord() {
  TDesktopRecord d{};
  d.TextSpacing = 70;
  d.ViewerFontSize = 10;
  d.PrintFontSize = 10;
  d.PrintZoom = 5;
  d.TextSize3D = 1.5;
  d.SkinIndex = 0;
  d.ArrowTexture.Set("DkGreen.jpg");
  d.FractionsOn = 1;
  d.LowResolution = 1;
  d.DecimalsOn = 0;
  return d;
}

std::string BringDesktopIntoRange(TDesktopRecord& d, std::string* brought) {
  if (!std::isfinite(d.TextSize3D)) return "3D text size is " + NumberInWords(d.TextSize3D);
  // No font box gives a size below 1: such a size is no setting of the user's.
  if (d.ViewerFontSize < 1) return "viewer font size is " + std::to_string(d.ViewerFontSize);
  if (d.PrintFontSize < 1) return "print font size is " + std::to_string(d.PrintFontSize);
  std::string said;
  auto note = [&said](const char* name, const std::string& was, const std::string& taken, const char* bounds) {
    said += said.empty() ? "its " : "; its ";
    said += std::string(name) + " is " + was + ", taken as " + taken + " (" + bounds + ")";
  };
  auto bring = [&note](const char* name, auto& value, auto low, auto high, const char* bounds) {
    const auto kept = std::clamp(value, low, high);
    if (kept == value) return;
    note(name, FormatNumber(value), FormatNumber(kept), bounds);
    value = kept;
  };
  bring("3D text size", d.TextSize3D, kTextSize3DMin, kTextSize3DMax, "0.8 to 1.5");
  bring("text spacing", d.TextSpacing, kLineGapMin, kLineGapMax, "30 to 150");
  bring("print zoom", d.PrintZoom, kPrintZoomMin, kPrintZoomMax, "1 to 10");
  bring("viewer font size", d.ViewerFontSize, 1, kLargestFontSize, "1 to 512");
  bring("print font size", d.PrintFontSize, 1, kLargestFontSize, "1 to 512");
  // A switch is 0 or 1; any other byte is taken as on, as the unit mode
  // reads it.
  for (auto [name, value] : {std::pair{"fractions switch", &d.FractionsOn}, std::pair{"low resolution switch", &d.LowResolution},
                             std::pair{"decimals switch", &d.DecimalsOn}})
    if (*value > 1) {
      note(name, std::to_string(*value), "1", "0 or 1");
      *value = 1;
    }
  // Lengths show as fractions when both are on, and no command leaves both
  // on: the menu would check both.
  if (d.FractionsOn && d.DecimalsOn) {
    said += said.empty() ? "" : "; ";
    said += "both its fractions and its decimals switch are on, and lengths show as fractions";
    d.DecimalsOn = 0;
  }
  if (brought) *brought = said;
  return {};
}

std::string ArrowPictureFault(const TDesktopRecord& d, const fs::path& dataFolder) {
  const std::string name = d.ArrowTexture.Get();
  if (!IsPlainFileName(name) || HasControlCharacter(name) || !MatchesMask(name, "*.jpg"))
    return "name \"" + ShownText(name) + "\" is no picture file name";
  std::error_code ec;
  if (!fs::is_regular_file(dataFolder / name, ec)) return "\"" + ShownText(name) + "\" is not in the data folder";
  return {};
}

static std::string TemplateWayBack(const fs::path& dataFolder, const fs::path& shipped, const std::string& file) {
  // The damaged file has to go first: copying into its place must not
  // land inside a folder of its name. The run command fills only its own
  // data folder, so the way back names the data folder this program uses.
  const std::string start = " To get the shipped template back, delete \"" + (dataFolder / file).string() +
                            "\" (when it is there), copy ";
  const std::string end = " into the data folder \"" + dataFolder.string() + "\" and start the program again.";
  std::error_code ec;
  if (!shipped.empty() && fs::is_regular_file(shipped / file, ec))
    return start + "\"" + (shipped / file).string() + "\"" + end;
  return start + "\"" + file + "\" from the default data folder of the program's build (\"data/default\" in its build "
         "folder)" + end;
}

std::string SkinIndexFault(const TDesktopRecord& d, const fs::path& dataFolder) {
  const int index = d.SkinIndex;
  if (index < 0) return "is " + std::to_string(index);
  // A folder that cannot be listed, or holds no skin, gives no bound to hold
  // the index to: the skin then keeps the colours it has.
  bool listed = false;
  const std::size_t skins = ListSchemeFiles(dataFolder, &listed).size();
  if (!listed || skins == 0 || std::size_t(index) < skins) return {};
  return std::to_string(index) + " names none of the " + std::to_string(skins) + " skins (\".tbf\" files) of the data folder";
}

const std::vector<std::string>& SortedDimensionNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v(kDimensionNames.begin(), kDimensionNames.end());
    std::sort(v.begin(), v.end(), LessNoCase);
    return v;
  }();
  return names;
}

TCabinetSession::TCabinetSession(TFraction& fraction, TXiDialog& dialog, TDesktopRecord& desktop,
                                 TUnitActions& units, TWoodForm& wood)
    : Interior(Cabinet_, dialog, *this),
      Fraction1_(fraction),
      XiDialog1_(dialog),
      Desktop_(desktop),
      Units_(units),
      Wood_(wood) {
  Wood_.SetCabinet(Cabinet_);
  // The raised-panel rules divide by the current wood's divisors.
  Interior.WoodBuild = &Wood_.Build();
  OpenCabinet = MakeOpenCabinetDialog();
  SaveCabinet = MakeSaveCabinetDialog();
  SaveCabinet.RefuseName = [](const std::string& name) -> std::string {
    if (name != kUntitledName) return {};
    return std::string(kUntitledName) + " is the scratch cabinet that every start writes over; choose another name.";
  };
  Controls.DimsSortText = std::string(kDimensionNames[Dim::CabinetWidth]);
}

// ================================================================ start-up

void TCabinetSession::FormCreate(const fs::path& currentDirectory) {
  DataFolder = currentDirectory;
  Wood_.SetDataFolder(DataFolder);
}

void TCabinetSession::StartupFailed() {
  IMessagePresenter* p = StandardMessages ? StandardMessages : DefaultMessagePresenter();
  if (p) p->ShowStandardMessage(kStartupPathMessage);
}

bool TCabinetSession::FormShow() {
  LoadDesktopSettings();
  Fraction1_.HighResolve = !Units_.ResolutionChecked;
  Fraction1_.FillFractionTable();
  if (State().ErrorFlag == 1) {
    StartupFailed();
    return false;
  }
  Controls.Caption = NormalCaption();
  Controls.AboutCaption = AboutCaption();
  LibraryFolder = DataFolder / "Cabinets";
  ProjectsFolder = DataFolder / "Projects";

  State().ErrorFlag = Wood_.LoadMaterialLists() ? 0 : 1;
  CheckCncSettings();
  if (Wood_.Services.BuildSheetSelect) Wood_.Services.BuildSheetSelect();
  if (State().ErrorFlag == 1) {
    StartupFailed();
    return false;
  }

  // A run that ended in the middle of a save may have left a temporary file
  // beside the file it replaced; its name is the program's own, and it is
  // no file of the user's. Cabinets and projects are saved in folders under
  // their own too, and a print killed half-way leaves its PDF's temporary in
  // "Prints". A project saved with its room file half put in place is
  // finished first: the temporaries its record names are its new files. So
  // is a change of the material lists; one that cannot be finished yet (the
  // lists' loading said so) keeps its record and temporaries for a start
  // that can.
  RemoveLeftoverTemporaries(DataFolder, false, kMaterialListsRecord);
  for (const fs::path& folder : {DataFolder / "Wood", DataFolder / "Picture"}) RemoveLeftoverTemporaries(folder);
  for (const fs::path& folder : {LibraryFolder, DataFolder / "Prints"}) RemoveLeftoverTemporaries(folder, true);
  RemoveLeftoverTemporaries(ProjectsFolder, true, kProjectSaveRecord);
  // And a DXF run that did not end, the files it made under their own names.
  // A run of another copy of the program that still writes there keeps its
  // files, its temporaries among them.
  if (!RemoveUnfinishedRun(DataFolder / "DXFFolder")) RemoveLeftoverTemporaries(DataFolder / "DXFFolder", true);

  // List defaults.
  Controls.DimsSortText = SortedDimensionNames()[3];
  Controls.NumberPanelsIndex = 1;
  Controls.MillingItemIndex = 0;
  Controls.PartsItemIndex = 0;
  auto pick = [](int index, std::size_t size) { return index < static_cast<int>(size) ? index : -1; };
  Wood_.Controls.WoodTextureIndex = pick(12, Wood_.Controls.WoodTexture.size());
  Controls.FurnishWoodIndex = pick(18, Wood_.Controls.FurnishWood.size());
  Controls.ApplianceColorIndex = pick(0, Wood_.Controls.ApplianceColor.size());
  Controls.DoorWayIndex = pick(22, Wood_.Controls.DoorWay.size());
  Controls.WindowFrameIndex = pick(3, Wood_.Controls.WindowFrame.size());

  FurnishWoodName = "ChestNut";
  if (Services.FurnishItemChange) Services.FurnishItemChange();

  // A template that cannot be used ends the start like a missing start-up
  // file: its message names it, and nothing has been written.
  if (!LoadFaceFrameTemplate()) return false;
  if (Services.LoadSceneTextures) Services.LoadSceneTextures();
  SelectOnlyMode = 1;
  EditDimension();  // the first run rebuilds and saves "Untitled.k3D"

  RefreshLibraryList();
  SelectLibraryEntry();
  SetLibraryHints(DataFolder / "Cabinets");

  if (Services.RefreshProjectList)
    Services.RefreshProjectList();
  else
    DefaultRefreshProjectList();
  Controls.ProjectIndex = Controls.ProjectListing.empty() ? -1 : 0;

  if (Services.LoadSchemes) Services.LoadSchemes(Desktop_.SkinIndex);
  if (Services.SizeRoom) Services.SizeRoom();
  if (Services.ApplyIslandButton) Services.ApplyIslandButton();
  if (Services.ReadShopRecord) Services.ReadShopRecord();
  Started_ = true;
  return true;
}

void TCabinetSession::LoadDesktopSettings() {
  const fs::path path = DataFolder / "Desktop.inf";
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    State().ErrorFlag = 1;
    return;
  }
  State().ErrorFlag = 0;
  TDesktopRecord read{};
  std::string brought;
  if (auto r = ReadRecordFile(path, read); !r) {
    XiDialog1_.ShowErrorBox(r.Error + " The display preferences start from their defaults.");
    read = DefaultDesktopRecord();
  } else if (std::string damage = BringDesktopIntoRange(read, &brought); !damage.empty()) {
    // A text size that is no number would size every 3D label to nothing.
    XiDialog1_.ShowErrorBox("The file \"Desktop.inf\" is damaged: its " + damage +
                            ". The display preferences start from their defaults.");
    read = DefaultDesktopRecord();
  } else if (std::string skin = SkinIndexFault(read, DataFolder); !skin.empty()) {
    XiDialog1_.ShowErrorBox("The file \"Desktop.inf\" is damaged: its skin index " + skin +
                            ". The display preferences start from their defaults.");
    read = DefaultDesktopRecord();
  } else if (std::string fault = ArrowPictureFault(read, DataFolder); !fault.empty()) {
    // Named here, not later as a picture path that no one can place.
    XiDialog1_.ShowErrorBox("The file \"Desktop.inf\" is damaged: its arrow picture " + fault +
                            ". The display preferences start from their defaults.");
    read = DefaultDesktopRecord();
  } else if (!brought.empty()) {
    // Sound values the program can start with, but no command gave them.
    XiDialog1_.ShowErrorBox("The file \"Desktop.inf\" holds values no command of the program gives: " + brought +
                            ". The other display preferences are taken as they are.");
  }
  Desktop_ = read;

  Fraction1_.LoadUnitSwitches(Desktop_);
  DimTextHeight = Desktop_.TextSize3D;
  Controls.TextSizeUp = "3D Cabinet Text Size Up: " + GeneralNumber(Desktop_.TextSize3D);
  Units_.FractionSelectChecked = Desktop_.FractionsOn != 0;
  Units_.DecimalOnChecked = Desktop_.DecimalsOn != 0;
  Units_.ResolutionEnabled = Units_.FractionSelectChecked;
  Controls.PrintCutListFontUp = "Cutlist Font Size: " + std::to_string(Desktop_.PrintFontSize);
  Controls.TextSpacingUp = "Text Spacing Up: " + std::to_string(Desktop_.TextSpacing);
  Controls.PrintZoomUp = "Print Zoom Up: " + std::to_string(Desktop_.PrintZoom);
  Controls.ViewCutListFont = "Cutlist Viewer Font Size: " + std::to_string(Desktop_.ViewerFontSize);
  Report.PrintFontSize = Desktop_.PrintFontSize;
  Report.ViewerFontSize = Desktop_.ViewerFontSize;
  Report.LineGap = Desktop_.TextSpacing;
  Report.PrintZoom = Desktop_.PrintZoom;
  Units_.ResolutionChecked = Desktop_.LowResolution != 0;
  DivideSquare = Fraction1_.FractionOn || Fraction1_.DecimalOn ? InchUnitDivisor : MetricUnitDivisor;
}

void TCabinetSession::FormClose() {
  // A start that was turned away writes nothing, not even on its way out.
  if (!Started_) return;
  if (Services.ClearCncOutput) Services.ClearCncOutput();
  const int skin = Services.SelectedScheme ? Services.SelectedScheme() : Desktop_.SkinIndex;
  Desktop_.FractionsOn = Fraction1_.FractionOn ? 1 : 0;
  Desktop_.DecimalsOn = Fraction1_.DecimalOn ? 1 : 0;
  Desktop_.SkinIndex = skin;
  Desktop_.LowResolution = Units_.ResolutionChecked ? 1 : 0;
  if (auto r = WriteRecordFile(DataFolder / "Desktop.inf", Desktop_); !r)
    XiDialog1_.ShowErrorBox("The display preferences could not be saved. " + r.Error);
}

bool TCabinetSession::CloseQuery() {
  if (!Started_ || !UpdateSavedState()) return true;
  // No keeps the cabinet as it stands: the program ends without it, or, when
  // the project's own question that follows is left unanswered, stays with
  // everything as it was.
  return MayDropUnsavedWork(XiDialog1_, {kNotSavedQuestion,
                                         [this] { return SaveThroughDialog(); },
                                         TAfterSave::GoesOnWhenSaved, {}});
}

// The values themselves are DXF1's and read with the sheet list; start-up
// only reports a settings file that is there but cannot be read.
void TCabinetSession::CheckCncSettings() {
  const fs::path path = DataFolder / "CNCSettings.inf";
  if (ReadTextList(path)) return;
  std::error_code ec;
  if (fs::exists(fs::symlink_status(path, ec)))
    XiDialog1_.ShowErrorBox(CannotReadText(path) + " The router bit and kerf keep their defaults.");
}

void TCabinetSession::DefaultRefreshProjectList() {
  // The least the project list needs at start-up: the index of the project
  // files with customer name, date, phone and the information flag.
  constexpr std::size_t kProjectRecordSize = 161192;
  constexpr std::size_t kFirstName = 160855, kLastName = 160906, kPhone = 161086, kJobDate = 161107;
  constexpr std::size_t kInfoAttached = 157182;
  auto files = ListFolder(ProjectsFolder, "*.kpJ*");
  if (!files) return;
  std::vector<std::string> lines;
  for (const std::string& name : *files) {
    const auto size = RegularFileSize(ProjectsFolder / name);
    auto bytes = size == kProjectRecordSize ? ReadWholeFile(ProjectsFolder / name) : std::nullopt;
    if (!bytes || bytes->size() != kProjectRecordSize) {
      lines.insert(lines.end(), {" ", "", "", "No"});
      continue;
    }
    lines.push_back(IndexLine(FixedTextAt(*bytes, kFirstName, 50) + " " + FixedTextAt(*bytes, kLastName, 50)));
    lines.push_back(IndexLine(FixedTextAt(*bytes, kJobDate, 20)));
    lines.push_back(IndexLine(FixedTextAt(*bytes, kPhone, 20)));
    lines.push_back((*bytes)[kInfoAttached] == 1 ? "Yes" : "No");
  }
  ProjectFiles_ = *files;
  WriteTextList(ProjectsFolder / "Projects.inf", lines);
  Controls.ProjectListing = ProjectFiles_;
}

// ================================================================ cabinet files

bool TCabinetSession::LoadTemplate(bool frameless) {
  // Read first: a template that cannot be used leaves the cabinet, its name
  // and its layout as they were.
  const char* file = frameless ? "FLCab.dat" : "FFCab.dat";
  TCabinetRecord loaded{};
  if (auto r = ReadCabinetFile(DataFolder / file, loaded); !r) {
    XiDialog1_.ShowErrorBox("The cabinet template \"" + std::string(file) + "\" cannot be used. " + r.Error +
                            TemplateWayBack(DataFolder, ShippedDataFolder, file));
    return false;
  }
  OpenCabinet.FileName = kUntitledName;
  CabinetName = kUntitledName;
  Cabinet_ = loaded;
  Wood_.CurrentWood = Cabinet_.WoodName.Get();
  Interior.ResetForLoadedCabinet();
  ShowOptionCaptions();
  State().FaceFrameFlag = frameless ? 0 : 1;
  Cabinet_.Parts[kFaceFrameCabinetByte] = frameless ? 0 : 1;
  ShowViewAndWood(false);
  SaveCabinet.FileName = OpenCabinet.FileName;
  // The read-outs show the template's door panels and sizes, as an opened
  // cabinet's do: a preset starts from it and sets no panel count itself.
  ShowStatusTexts();
  // A new cabinet belongs nowhere: it replaces whatever edit was kept.
  Origin_ = TCabinetOrigin::Nowhere();
  ForgetKeptEdit();
  SelectLibraryEntry();
  return true;
}

bool TCabinetSession::OpenCabinetFile() {
  StopPresetsOn(*this);
  std::error_code ec;
  if (!fs::exists(OpenCabinet.FilePath, ec)) {
    XiDialog1_.ShowErrorBox("This cabinet: " + OpenCabinet.FileName + " has been deleted.");
    RefreshLibraryList();
    SelectLibraryEntry();
    return false;
  }
  // Read first: a file that cannot be used leaves the working cabinet alone.
  TCabinetRecord loaded{};
  if (auto r = ReadCabinetFile(OpenCabinet.FilePath, loaded); !r) {
    XiDialog1_.ShowErrorBox("This cabinet: " + OpenCabinet.FileName + " cannot be opened. " + r.Error);
    return false;
  }
  ClearLayout();
  State().UndoButtonDown = true;
  State().AddPartitionDown = false;
  Cabinet_ = loaded;
  // The cabinet goes by the file it came from, not by the name stored in it:
  // a copy made outside the program still holds the original's name, and a
  // save under that name would overwrite the original.
  CabinetName = OpenCabinet.FilePath.filename().string();
  Cabinet_.FileName.Set(CabinetName);
  Origin_ = TCabinetOrigin::LibraryFile(OpenCabinet.FilePath);
  ForgetKeptEdit();
  Wood_.CurrentWood = Cabinet_.WoodName.Get();
  Interior.ResetForLoadedCabinet();
  ShowOptionCaptions();
  ShowViewAndWood(true);
  return true;
}

bool TCabinetSession::SaveCabinetFile(const fs::path& file) {
  const std::string name = file.filename().string();
  if (!IsPlainFileName(name)) {
    XiDialog1_.ShowErrorBox("The cabinet cannot be saved as \"" + name + "\": that is not a file name.");
    CabinetSaved = 0;
    return false;
  }
  // A file that its own reader would refuse is never written: it would
  // replace a cabinet that opens with one that cannot.
  if (const int bad = FirstDamagedLength(Cabinet_); bad >= 0) {
    XiDialog1_.ShowErrorBox("The cabinet \"" + name + "\" was not saved: its " + LengthName(bad) + " " +
                            DamagedLengthText(Cabinet_, bad) + ".");
    CabinetSaved = 0;
    return false;
  }
  const TCabinetRecord before = Cabinet_;
  const std::string beforeName = CabinetName;
  // The save that start-up makes itself leaves the wood's build file alone:
  // the user has chosen nothing yet, and a damaged one stays for them to see.
  if (Started_) {
    for (int i = 0; i < kCategoryCount; ++i) Wood_.Build().CategoryMaterial[i].SetRaw(Cabinet_.mat[i].Raw());
    Wood_.SaveWoodBuild();  // reports its own failure; the cabinet is still worth keeping
  }
  Cabinet_.WoodName.Set(Wood_.CurrentWood);
  CabinetName = name;
  Cabinet_.FileName.Set(name);

  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (auto r = WriteCabinetFile(file, Cabinet_); !r) {
    Cabinet_ = before;
    CabinetName = beforeName;
    CabinetSaved = 0;
    XiDialog1_.ShowErrorBox("The cabinet \"" + name + "\" was not saved. " + r.Error);
    return false;
  }
  // The edit kept is the file's now.
  ForgetKeptEdit();
  // The scratch file every start and template writes is no library file
  // of the person's: the cabinet in it still belongs nowhere.
  Origin_ = name == kUntitledName ? TCabinetOrigin::Nowhere(file) : TCabinetOrigin::LibraryFile(file);
  // Save As offers the name last saved.
  SaveCabinet.FileName = name;
  MarkSaved();
  return true;
}

void TCabinetSession::SaveScratchFile() {
  if (Origin_.Kind != TCabinetOrigin::TKind::None) return;
  SaveCabinetFile(LibraryFolder / kUntitledName);
}

bool TCabinetSession::ShowsEditKeptOut() {
  return Kept_ && Kept_->Origin == Origin_ && UpdateSavedState();
}

bool TCabinetSession::SaveWhereItBelongs(TSaveAsked asked) {
  // No to the save question kept the edit out of where it came from: only
  // the person's own Save or a Yes puts it there.
  if (asked == TSaveAsked::ByCommand && ShowsEditKeptOut()) {
    if (Services.EditKeptOut) Services.EditKeptOut();
    return false;
  }
  switch (Origin_.Kind) {
    case TCabinetOrigin::TKind::LibraryFile:
      return FromLibraryFile() && SaveCabinetFile(Origin_.File);
    case TCabinetOrigin::TKind::ProjectSlot:
      return Services.SaveIntoProject && Services.SaveIntoProject();
    case TCabinetOrigin::TKind::None:
      break;
  }
  return false;
}

bool TCabinetSession::SaveIntoItsProject() {
  return CabinetFromProject() && SaveWhereItBelongs(TSaveAsked::ByPerson);
}

bool TCabinetSession::SaveForRoom() {
  return CabinetFromProject() && SaveWhereItBelongs(TSaveAsked::ByCommand);
}

void TCabinetSession::ClearLayout() {
  State().AddPartitionDown = false;
  Cabinet_.SectionCount = 1;
  State().SectionCount = 1;
  std::memset(Cabinet_.Sections, 0, sizeof Cabinet_.Sections);
}

void TCabinetSession::ShowOptionCaptions() {
  const TCabinetRecord& r = Cabinet_;
  Controls.NailerCut1 = r.Milling[MillingSwitch::OneNailer] != 0;
  Controls.NailerCut2 = !Controls.NailerCut1;
  Controls.CarcassCut1 = r.Milling[MillingSwitch::OneCarcassRail] != 0;
  Controls.CarcassCut2 = !Controls.CarcassCut1;
  Controls.GlassThick = r.mat[50].Get() + " Panel: " + LengthText(r.thk[Machining::GlassThickness]);
  auto mm = [this](double v) { return trevona::LengthText(v, TUnitMode::Millimetres, Fraction1_.HighResolve); };
  Controls.HoleRadius = "Hole Diameter: (mm) " + mm(r.thk[Machining::HoleDiameter]);
  Controls.HoleToFront = "First Hole Position: (mm) " + mm(r.thk[Machining::FirstHole]);
  Controls.HoleToBack = "Second Hole Position: (mm) " + mm(r.thk[Machining::SecondHole]);
  Controls.HoleDepth = "Hole Depth: " + LengthText(r.thk[Machining::HoleDepth]);
  Controls.HoleSpace = "Hole Spacing: (mm) " + mm(r.thk[Machining::HoleSpacing]);
  Controls.EdgeBanding = "Blind Dado/Rabbet EndPoint: " + LengthText(r.thk[Machining::BlindEndPoint]);
  Controls.DadoRabbetOverCut = "Dado/Rabbet OverCut: " + GeneralNumber(r.thk[Machining::OverCut]);
  if (BitDiameter) Controls.RouterBitSize = "Router Bit Size: " + LengthText(*BitDiameter);
  if (Kerf) Controls.KerfSetting = "Kerf Setting: " + LengthText(*Kerf);
  Controls.LineBoreEnable = r.Milling[MillingSwitch::LineBoreEnable] != 0;
  Controls.FiftyPercentDado = r.Milling[MillingSwitch::FiftyPercentDado] != 0;
  Controls.SpaceBalls = r.Milling[MillingSwitch::SpaceBallsOff] == 0;
}

void TCabinetSession::ShowViewAndWood(bool fromOpen) {
  const std::uint8_t corner = Cabinet_.Milling[MillingItem::Corner45];
  if (corner != State().LoadedCorner45) {
    State().LoadedCorner45 = corner;
    const bool shop = fromOpen && Controls.ShopDrawing;
    TCabinetView view = corner ? TCabinetView{-45.0f, {203.0f, shop ? 0.0f : 1.0f, 0.25f}, {203.0f, 0.0f, 0.25f}}
                               : TCabinetView{0.0f, {203.0f, shop ? 0.0f : 1.5f, 0.0f}, {203.0f, 0.0f, 0.0f}};
    if (fromOpen) Controls.WDArrowVisible = !(corner && Controls.ShopDrawing);
    if (Services.SetCabinetView) Services.SetCabinetView(view);
  }
  SelectWoodTexture();
  Wood_.LoadWoodBuild();
  if (Services.ApplyWoodTextures) Services.ApplyWoodTextures();
  ShowCabinetOptions();
  ShowBuildLabels();
}

void TCabinetSession::ShowCabinetOptions() {
  for (int i = 0; i < kMillingItemCount; ++i) Controls.MillingChecked[i] = Cabinet_.Milling[i] != 0;
  for (int i = 0; i < kPartsItemCount; ++i) Controls.PartsChecked[i] = Cabinet_.Parts[i] != 0;
  Controls.NumberPanelsIndex = std::clamp(Cabinet_.NumberPanels - 1, 0, 3);
  Wood_.Controls.WasteIndex = std::clamp(Cabinet_.Waste, 0, 25);
  Wood_.Controls.CabinetPartsSortIndex = 0;
  Wood_.ShowPartThickness();
}

void TCabinetSession::ShowBuildLabels() {
  Wood_.Controls.BuildBox = Wood_.Build().CategoryMaterial[14].Get();
  Wood_.Controls.BuildFace = Wood_.Build().CategoryMaterial[18].Get();
}

void TCabinetSession::SelectWoodTexture() {
  const int i = IndexOf(Wood_.Controls.WoodTexture, Wood_.CurrentWood);
  if (i >= 0) Wood_.Controls.WoodTextureIndex = i;
}

void TCabinetSession::StorePartsChecks() {
  for (int i = 0; i < kPartsItemCount; ++i) Cabinet_.Parts[i] = Controls.PartsChecked[i] ? 1 : 0;
}

void TCabinetSession::StoreMillingChecks() {
  for (int i = 0; i < kMillingItemCount; ++i) Cabinet_.Milling[i] = Controls.MillingChecked[i] ? 1 : 0;
}

// ================================================================ file commands

TDeferred TCabinetSession::OpenFileExecute() {
  if (!Controls.LibraryEnabled) {
    XiDialog1_.ButtonYes = "Close";
    XiDialog1_.ButtonNo = "Add";
    if (XiDialog1_.ShowYesNoBox(kProjectOpenQuestion)) {
      PendingProjectIndex = Controls.ProjectIndex;
      if (Services.CloseProject) Services.CloseProject();
      // A close turned back (its save question left or its save refused)
      // keeps the project open: the project tab has nothing to open again.
      if (!Controls.LibraryEnabled) PendingProjectIndex = -1;
    } else if (XiDialog1_.No) {
      if (Services.AddCabinets) Services.AddCabinets();
    }
    return TDeferred::None;
  }
  if (!MayReplaceCabinet()) return TDeferred::None;
  OpenCabinet.InitialDir = DataFolder / "Cabinets";
  if (OpenCabinet.Execute()) {
    Controls.Caption = BusyCaption();
    return TDeferred::Armed;
  }
  RefreshLibraryList();
  SelectLibraryEntry();
  return TDeferred::None;
}

void TCabinetSession::OpenCabinetClockTimer() {
  if (Services.CloseDrawers) Services.CloseDrawers();
  const bool opened = OpenCabinetFile();
  if (opened) {
    SaveCabinet.FileName = OpenCabinet.FileName;
    LibraryFolder = OpenCabinet.Directory;
  }
  ShowStatusTexts();
  RebuildCabinetModel();
  RefreshLibraryList();
  SelectLibraryEntry();
  if (opened) {
    SetLibraryHints(OpenCabinet.Directory);
    MarkSaved();
    TellNoRoomOfOpened();
  }
}

void TCabinetSession::SaveFileExecute() {
  SaveCabinet.InitialDir = DataFolder / "Cabinets";
  // The scratch name is never offered: a new user would take it, and the
  // next start would write over the cabinet without a word.
  const std::string offered = SaveCabinet.FileName;
  if (offered == kUntitledName) SaveCabinet.FileName.clear();
  const bool chosen = SaveCabinet.Execute();
  if (!chosen) SaveCabinet.FileName = offered;
  if (chosen) {
    if (Services.SetViewBusy) Services.SetViewBusy();
    // The library follows a save into another folder, but not a save that failed.
    const fs::path previous = LibraryFolder;
    LibraryFolder = SaveCabinet.Directory;
    if (!SaveCabinetFile(LibraryFolder / SaveCabinet.FileName)) LibraryFolder = previous;
    Controls.StatusBar3Panel1 = CabinetName;
  }
  RefreshLibraryList();
  SelectLibraryEntry();
  SetLibraryHints(LibraryFolder);
}

void TCabinetSession::QuickSaveClick() {
  // The quick save writes the library file the cabinet came from, and no
  // other: a cabinet of no library file of its own (a project's copy, a
  // template, a preset) is given one by the user through Save As instead of
  // taking the file of whatever name it goes by.
  if (!SaveToLibraryFile()) {
    if (!FromLibraryFile()) SaveFileExecute();
    return;
  }
  Controls.StatusBar3Panel1 = CabinetName;
  RefreshLibraryList();
  SelectLibraryEntry();
}

bool TCabinetSession::FromLibraryFile() const {
  if (Origin_.Kind != TCabinetOrigin::TKind::LibraryFile) return false;
  const std::string name = Origin_.File.filename().string();
  // "Untitled.k3D" is the scratch file every start writes over.
  if (!IsPlainFileName(name) || !MatchesMask(name, kCabinetMask) || name == kUntitledName) return false;
  std::error_code ec;
  return fs::equivalent(Origin_.File.parent_path(), LibraryFolder, ec);
}

bool TCabinetSession::SaveToLibraryFile() {
  return FromLibraryFile() && SaveWhereItBelongs(TSaveAsked::ByPerson);
}

TDeferred TCabinetSession::LibraryListingChange(int index) {
  Controls.LibraryIndex = index;
  if (!MayReplaceCabinet()) {
    SelectLibraryEntry();  // the list names the editor's cabinet again
    return TDeferred::None;
  }
  Controls.Caption = BusyCaption();
  return TDeferred::Armed;
}

void TCabinetSession::LibraryLoadClockTimer() {
  ProjectSlot = 0;
  if (Services.CloseDrawers) Services.CloseDrawers();
  const int index = Controls.LibraryIndex;
  if (index < 0 || index >= static_cast<int>(Controls.LibraryListing.size())) return;
  const std::string name = Controls.LibraryListing[index].FileName;
  OpenCabinet.FileName = name;
  OpenCabinet.FilePath = LibraryFolder / name;
  OpenCabinet.Directory = LibraryFolder;
  const bool opened = OpenCabinetFile();
  if (opened)
    SaveCabinet.FileName = name;
  else
    SelectLibraryEntry();  // the pick was not opened: the box names the editor's cabinet again
  ShowStatusTexts();
  RebuildCabinetModel();
  State().CurrentDimension = 1;
  SelectDimension();
  if (opened) {
    MarkSaved();
    TellNoRoomOfOpened();
  }
}

void TCabinetSession::TellNoRoomOfOpened() {
  const std::vector<TShortOpening> none = ShortOpenings(Cabinet_);
  if (!none.empty())
    XiDialog1_.ShowOkBox(OpenedNoRoomText(CabinetName, none, [this](double v) { return SizeText(v); }));
}

void TCabinetSession::LoadTemplateExecute(bool frameless) {
  const std::string question = std::string(frameless ? "Load in empty frameless cabinet?" : "Load in empty frame cabinet?") +
                               "\rCabinet information in memory will be lost, proceed?";
  StopPresetsOn(*this);
  if (!XiDialog1_.ShowYesNoBox(question)) return;
  if (!LoadTemplate(frameless)) return;  // told; nothing changed
  // A new cabinet has no place in a project: its lists label it as the
  // first, as a library cabinet's are.
  ProjectSlot = 0;
  // The template's drawers, doors and shelves are the new cabinet's, as at
  // start-up: only the partition button, which belongs to the cabinet that
  // was there, goes up.
  State().AddPartitionDown = false;
  State().SelectedSection = 1;
  ShowStatusTexts();
  RebuildCabinetModel();
  SaveScratchFile();
  RefreshLibraryList();
  SelectLibraryEntry();
  State().CurrentDimension = 1;
  SelectDimension();
}

void TCabinetSession::SetLibraryHints(const fs::path& folder) {
  fs::path f = folder;
  if (f.has_filename() == false) f = f.parent_path();
  const std::string last = f.filename().string();
  Controls.LibraryHint = "Folder: " + last;
  Controls.QuickSaveHint = "Save To: " + last;
}

// ================================================================ library

void TCabinetSession::RefreshLibraryList() {
  auto files = ListFolder(LibraryFolder, kCabinetMask);
  if (!files) return;  // the list keeps what it had
  LibraryFiles_ = std::move(*files);
  WriteCabinetsInf();
  FillLibraryListing();
  SelectLibraryEntry();
}

void TCabinetSession::SelectLibraryEntry() {
  // The box names the cabinet in the editor or nothing: never another file
  // of the list, nor a file of the same name that the cabinet is not.
  Controls.LibraryIndex = -1;
  std::error_code ec;
  const fs::path& file = Origin_.File;
  if (file.empty() || file.filename() != CabinetName || !fs::equivalent(file.parent_path(), LibraryFolder, ec)) return;
  for (std::size_t i = 0; i < Controls.LibraryListing.size(); ++i)
    if (Controls.LibraryListing[i].FileName == CabinetName) Controls.LibraryIndex = static_cast<int>(i);
}

void TCabinetSession::WriteCabinetsInf() {
  CabInfo_.clear();
  for (const std::string& name : LibraryFiles_) {
    TCabinetRecord scratch{};
    // A file that cannot be read is listed without note and size rather
    // than with those of the file before it.
    if (ReadCabinetFile(LibraryFolder / name, scratch)) {
      CabInfo_.push_back(IndexLine(scratch.mat[48].Raw() + scratch.mat[49].Raw()));
      CabInfo_.push_back(" " + SizesText(LengthText(scratch.dims[Dim::CabinetWidth]),
                                         LengthText(scratch.dims[Dim::CabinetHeight]),
                                         LengthText(scratch.dims[Dim::CabinetDepth])));
    } else {
      CabInfo_.emplace_back();
      CabInfo_.emplace_back();
    }
  }
  WriteTextList(LibraryFolder / "Cabinets.inf", CabInfo_, TDurability::Remade);  // a cache: a failed write loses nothing
}

void TCabinetSession::FillLibraryListing() {
  Controls.LibraryListing.clear();
  for (std::size_t a = 0; a < LibraryFiles_.size(); ++a) {
    const std::string& note = CabInfo_[2 * a];
    if (!note.empty())
      Controls.LibraryListing.push_back({LibraryFiles_[a], 126, Cp1252ToUtf8(note) + CabInfo_[2 * a + 1]});
    else
      Controls.LibraryListing.push_back({LibraryFiles_[a], 115, ""});
  }
}

void TCabinetSession::ShowStatusTexts() {
  Controls.StatusBar2Panel2 = Cabinet_.Parts[PartsItem::RaisedDoorMultiPanels] ? "Multi: On" : "Multi: Off";
  Controls.StatusBar2Panel1 = std::to_string(Cabinet_.NumberPanels) + " Panel";
  Controls.StatusBar3Panel1 = CabinetName;
  ShowSizeTexts();
}

void TCabinetSession::ShowSizeTexts() {
  const int item = std::clamp(State().DimensionItem, 0, kNamedDimensionCount - 1);
  Controls.StatusSettings1 = LengthText(Cabinet_.dims[item]);
  Controls.StatusBar1 = {LengthText(Cabinet_.dims[Dim::CabinetWidth]), LengthText(Cabinet_.dims[Dim::CabinetHeight]),
                         LengthText(Cabinet_.dims[Dim::CabinetDepth])};
}

// ================================================================ dimension editor

void TCabinetSession::EditDimension() {
  const int i = DimensionIndex(Controls.DimsSortText);
  if (i < 0) {
    SelectOnlyMode = 0;
    return;
  }
  State().DimensionItem = i;
  double* dims = Cabinet_.dims;
  if (Corner45() && (i == Dim::OpeningPartitionB || i == Dim::OpeningPartitionC)) {
    XiDialog1_.ShowOkBox(kCorner45PartitionText);
    SelectOnlyMode = 1;
  }
  Controls.StatusSettings1 = LengthText(dims[i]);
  // A typed size that leaves an opening below zero is refused whole, as the
  // interior commands refuse one.
  const TCabinetRecord before = Cabinet_;
  const std::vector<TShortOpening> shortBefore =
      SelectOnlyMode != 1 ? ShortOpenings(Cabinet_) : std::vector<TShortOpening>{};
  if (SelectOnlyMode != 1) {
    Fraction1_.Title = std::string(kDimensionNames[i]);
    Fraction1_.DataWhole = std::trunc(dims[i]);
    Fraction1_.DataFraction = dims[i] - Fraction1_.DataWhole;
    if (!Fraction1_.Execute()) return;  // unreadable text: the value stays
    double answer = Fraction1_.RealValue;
    if (Corner45() && i == Dim::CabinetDepth && answer < 1.0) {
      XiDialog1_.ShowOkBox(kCorner45DepthText);
      answer = 1.0;
    }
    dims[i] = answer;
  }
  Controls.StatusSettings1 = LengthText(dims[i]);
  Controls.StatusBar1 = {LengthText(dims[Dim::CabinetWidth]), LengthText(dims[Dim::CabinetHeight]),
                         LengthText(dims[Dim::CabinetDepth])};
  // A cabinet shallower than 3 in. gets no drawer depth rather than one
  // below 0, which no reader takes back.
  if (dims[Dim::DrawerDepth] + 2.0 > dims[Dim::CabinetDepth])
    dims[Dim::DrawerDepth] = std::max(0.0, dims[Dim::CabinetDepth] - 3.0);
  if (Corner45()) dims[Dim::OpeningPartitionB] = dims[Dim::OpeningPartitionC] = dims[Dim::OpeningPartitionA];
  if (SelectOnlyMode != 1 && RefusedForRoom(shortBefore, before, Interior.UndoStore, State())) {
    ShowSizeTexts();
    SelectOnlyMode = 0;
    return;
  }

  if (FirstEditDone == 0) {
    RebuildCabinetModel();
    SaveScratchFile();
    FirstEditDone = 1;
  } else if (SelectOnlyMode == 0) {
    RebuildCabinetModel();
    const bool facePart = i == Dim::CabinetWidth || i == Dim::CabinetDepth || i == Dim::StileFaceLeftWidth ||
                          i == Dim::StileFaceRightWidth;
    if (Corner45() && facePart && State().Corner45FaceClosed) XiDialog1_.ShowOkBox(kCorner45NoOpeningText);
    if (RoomOpen == 1) SaveForRoom();
  }
  if (SelectOnlyMode == 0) TellBankedHeightKept(i);
  SelectOnlyMode = 0;
}

void TCabinetSession::TellBankedHeightKept(int item) {
  if (item < Dim::OpeningDrawerA1 || item > Dim::OpeningDrawerC4) return;
  const int s = (item - Dim::OpeningDrawerA1) / 4, slot = (item - Dim::OpeningDrawerA1) % 4 + 1;
  const std::uint8_t* b = Cabinet_.Block(s);
  const int drawers = b[SectionByte::LowerDrawers], banked = b[SectionByte::BankedDrawers];
  if (banked == 0 || slot > drawers || slot <= drawers - banked) return;
  XiDialog1_.ShowOkBox(std::string("The height is kept, but drawer ") + std::to_string(slot) +
                       " in the lower area of section " + char('A' + s) +
                       " is banked: banked drawers share what the drawers above them leave, and take no height "
                       "of their own. The height typed is used once the drawer is no longer banked.");
}

void TCabinetSession::SelectDimension() {
  const int item = std::clamp(State().CurrentDimension, 0, kNamedDimensionCount - 1);
  Controls.DimsSortText = std::string(kDimensionNames[item]);
  SelectOnlyMode = 1;
  EditDimension();
  if (Services.ShowDimensionPage) Services.ShowDimensionPage();
}

void TCabinetSession::SelectDimension(int item) {
  State().CurrentDimension = item;
  SelectDimension();
}

void TCabinetSession::SelectPartMaterial() {
  const int category = std::clamp(CurrentCategory, 0, kCategoryCount - 1);
  const int i = IndexOf(Wood_.Controls.CabinetPartsSort, kMaterialCategoryNames[category]);
  if (i >= 0) Wood_.Controls.CabinetPartsSortIndex = i;
  Wood_.ShowPartThickness();
  Wood_.Controls.MillingPartsSetPage = 2;
}

void TCabinetSession::DimsSortChange() {
  EditDimension();
}

void TCabinetSession::DimsSortKeyDown(TDimsKey key) {
  if (key == TDimsKey::Up || key == TDimsKey::Down)
    SelectOnlyMode = 1;
  else if (key == TDimsKey::Enter)
    DimsSortChange();
}

namespace {
void PushSnapshot(TInteriorEditor& editor, const TCabinetRecord& r) {
  TUndoSnapshot s;
  s.Layout = LayoutBytes(r);
  std::memcpy(s.Parts.data(), r.Parts, kPartsCount);
  s.Dimension = editor.State.DimensionItem;
  s.PartitionDown = editor.State.AddPartitionDown ? 1 : 0;
  s.Section = editor.State.SelectedSection;
  editor.UndoStore.Push(s);
  editor.State.UndoButtonDown = false;
  editor.State.ClearCabinetDown = false;
}
}  // namespace

bool TCabinetSession::RefusedForRoom(const std::vector<TShortOpening>& before, const TCabinetRecord& record,
                                     const TUndoStore& undo, const TEditorState& state) {
  const std::optional<TShortOpening> o = NewlyShortOpening(before, ShortOpenings(Cabinet_));
  if (!o) return false;
  ++RoomRefusals;
  Cabinet_ = record;
  Interior.UndoStore = undo;
  State().UndoButtonDown = state.UndoButtonDown;
  State().ClearCabinetDown = state.ClearCabinetDown;
  XiDialog1_.ShowOkBox(NoRoomText(*o, [this](double v) { return SizeText(v); }, TRefusedStep::Other));
  return true;
}

bool TCabinetSession::FixSectionOpening() {
  const int s = std::clamp(State().SelectedSection, 1, 3) - 1;
  PushSnapshot(Interior, Cabinet_);
  Cabinet_.Block(s)[SectionByte::WidthFixed] = 1;
  int n = 0;
  for (int k = 0; k < 3; ++k) n += Cabinet_.Block(k)[SectionByte::WidthFixed] != 0;
  Interior.UndoStore.DropUnchanged(Cabinet_);
  // A width fixed wider than the face leaves the section that takes the
  // rest less than nothing: the editor's rebuild refuses that, as it
  // refuses every command that leaves an opening with no room.
  if (n <= State().SectionCount - 1) return true;
  XiDialog1_.ShowOkBox(kSectionOpeningTexts[std::clamp(n, 1, 3) - 1]);
  Cabinet_.Block(s)[SectionByte::WidthFixed] = 0;
  return false;
}

bool TCabinetSession::FixPartitionDrawerWidth(int position) {
  PickedUpperDrawer = std::clamp(position, 1, 3);
  const int s = std::clamp(State().SelectedSection, 1, 3) - 1;
  const int d = PickedUpperDrawer;
  std::uint8_t* block = Cabinet_.Block(s);
  const int b = block[SectionByte::UpperDrawers];
  PushSnapshot(Interior, Cabinet_);
  if (b < d) {
    XiDialog1_.ShowErrorBox("Drawer selected does not exist yet!");
    return false;
  }
  block[SectionByte::UpperDrawers + d] = 1;
  int n = 0;
  for (int k = 0; k < 3; ++k) n += block[SectionByte::UpperDrawer1Fixed + k] != 0;
  Interior.UndoStore.DropUnchanged(Cabinet_);
  if (n <= b - 1) return true;
  XiDialog1_.ShowOkBox(kDrawerWidthTexts[std::clamp(b, 1, 3) - 1]);
  block[SectionByte::UpperDrawers + d] = 0;
  return false;
}

// ================================================================ saved state

TCabinetRecord TCabinetSession::SavedForm() const {
  TCabinetRecord r = Cabinet_;
  r.WoodName.Set(Wood_.CurrentWood);
  return r;
}

bool TCabinetSession::UpdateSavedState() {
  const TCabinetRecord now = SavedForm();
  CabinetSaved = SameCabinetValues(now, SavedCopy_) ? 1 : 0;
  return CabinetSaved == 0;
}

void TCabinetSession::MarkSaved() {
  SavedCopy_ = SavedForm();
  CabinetSaved = 1;
}

bool TCabinetSession::SaveThroughDialog() {
  SaveFileExecute();
  return CabinetSaved == 1;
}

void TCabinetSession::DropUnsavedChanges() {
  ForgetKeptEdit();
  StopPresetsOn(*this);
  if (!UpdateSavedState()) return;
  ShowSavedForm();
}

void TCabinetSession::ShowSavedForm() {
  StopPresetsOn(*this);
  if (Services.CloseDrawers) Services.CloseDrawers();
  State().AddPartitionDown = false;
  Cabinet_ = SavedCopy_;
  Wood_.CurrentWood = Cabinet_.WoodName.Get();
  Interior.ResetForLoadedCabinet();
  ShowOptionCaptions();
  ShowViewAndWood(true);
  ShowStatusTexts();
  RebuildCabinetModel();
}

void TCabinetSession::KeepEdit() {
  if (!Kept_) Kept_ = std::make_unique<TKeptEdit>();
  Kept_->Origin = Origin_;
  Kept_->Base = SavedCopy_;
  Kept_->Edit = SavedForm();
  Kept_->Undo = Interior.UndoStore;
  Kept_->State = State();
}

const TCabinetOrigin* TCabinetSession::KeptOrigin() const { return Kept_ ? &Kept_->Origin : nullptr; }

bool TCabinetSession::ShowsKeptEdit() const {
  if (!Kept_ || !(Kept_->Origin == Origin_)) return false;
  const TCabinetRecord now = SavedForm();
  return SameCabinetValues(now, Kept_->Edit);
}

void TCabinetSession::MoveOrigins(const std::function<void(TCabinetOrigin&)>& move) {
  move(Origin_);
  if (Kept_) move(Kept_->Origin);
}

void TCabinetSession::ChangeWhereFrom(const std::function<bool(const TCabinetOrigin&)>& of,
                                      const std::function<void(TCabinetRecord&)>& change) {
  if (Kept_ && of(Kept_->Origin)) {
    change(Kept_->Base);
    change(Kept_->Edit);
  }
  if (!of(Origin_)) return;
  change(Cabinet_);
  change(SavedCopy_);
  // The Set tab's part shows the cabinet as it now is.
  Wood_.ShowPartThickness();
  RebuildCabinetModel();
}

void TCabinetSession::SetMachiningValue(int item, double value) {
  if (item >= 0 && item < kThicknessCount) Cabinet_.thk[item] = value;
}

void TCabinetSession::SetPartsMark(int item, bool on) {
  if (item >= 0 && item < kPartsCount) Cabinet_.Parts[item] = on ? 1 : 0;
}

void TCabinetSession::SetMillingMark(int item, bool on) {
  if (item >= 0 && item < kMillingCount) Cabinet_.Milling[item] = on ? 1 : 0;
}

void TCabinetSession::SetDimensionValue(int item, double value) {
  if (item >= 0 && item < kDimensionCount) Cabinet_.dims[item] = value;
}

void TCabinetSession::SetGlassPanel(const std::string& kind, double thickness) {
  Cabinet_.mat[Machining::GlassThickness].Set(kind.substr(0, 25));
  Cabinet_.thk[Machining::GlassThickness] = thickness;
}

void TCabinetSession::SetNote(const std::string& first, const std::string& second) {
  Cabinet_.mat[48].Set(first);
  Cabinet_.mat[49].Set(second);
}

void TCabinetSession::PutBackPresetStart(const TCabinetRecord& record, const TEditorState& state,
                                         const TUndoStore& undo) {
  Cabinet_ = record;
  State() = state;
  Interior.UndoStore = undo;
}

void TCabinetSession::PutBackKeptEdit() {
  if (!Kept_ || !(Kept_->Origin == Origin_)) return;
  StopPresetsOn(*this);
  if (Services.CloseDrawers) Services.CloseDrawers();
  TCabinetRecord edit = SavedCopy_;
  TakeEditorChanges(Kept_->Base, Kept_->Edit, edit);
  Kept_->Base = SavedCopy_;
  Kept_->Edit = edit;
  Cabinet_ = edit;
  Wood_.CurrentWood = Cabinet_.WoodName.Get();
  // The steps were taken on this cabinet: they undo the person's own edit.
  Interior.UndoStore = Kept_->Undo;
  const TEditorState& kept = Kept_->State;
  State().SectionCount = std::clamp<int>(Cabinet_.SectionCount, 1, 3);
  State().SelectedSection = kept.SelectedSection;
  State().AddPartitionDown = kept.AddPartitionDown;
  State().AddPullOutDown = kept.AddPullOutDown;
  State().UndoButtonDown = kept.UndoButtonDown;
  State().ClearCabinetDown = kept.ClearCabinetDown;
  ShowOptionCaptions();
  ShowViewAndWood(true);
  ShowStatusTexts();
  RebuildCabinetModel();
}

bool TCabinetSession::MayReplaceCabinet() {
  // A preset builds only the cabinet it started on: it stops before the
  // question, whose box would otherwise let it build on behind it.
  StopPresetsOn(*this);
  if (!UpdateSavedState()) return true;
  // No only skips the save: the edit goes when the command puts another
  // cabinet in the editor. A command turned back after it (its file dialog
  // cancelled, the picked file missing) leaves the edit as it was, still
  // unsaved.
  return MayDropUnsavedWork(XiDialog1_, {kNotSavedQuestion,
                                         [this] { return SaveThroughDialog(); },
                                         TAfterSave::StopsTheCommand, {}});
}

bool TCabinetSession::HoldsPresetBuild() const {
  const TCabinetRecord now = SavedForm();
  return SameCabinetValues(now, PresetCopy_);
}

void TCabinetSession::RebuildCabinetModel() {
  ++RebuildCount;
  // Every command that changes the cabinet's size rebuilds it: the sizes
  // shown follow here, whichever command it was (a preset, undo, a unit
  // change, a loaded cabinet). They are read after the rebuild, which ties a
  // frameless cabinet's face widths to its carcass whatever was typed.
  if (Services.RebuildCabinetModel) Services.RebuildCabinetModel();
  ShowSizeTexts();
  UpdateSavedState();
}

}  // namespace trevona
