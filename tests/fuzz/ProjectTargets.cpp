// Entry points for the project file and "Shop.inf". The project one opens
// the case from the project list as the program does, loads every cabinet
// into the editor with its rebuild, quick-saves, runs the project cut list,
// a DXF run of every cabinet and the nesting of its sheet parts, all in a
// data folder of its own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "FuzzSupport.h"
#include "support/DataCopy.h"
#include "support/OutputRig.h"
#include "support/SampleCabinets.h"

namespace trevona::fuzz {
namespace {

constexpr const char* kBase = "Base.kpJ";
constexpr const char* kCase = "Fuzz.kpJ";

std::string ProjectBytes(const TProjectRecord& p) { return std::string(View(p)); }

// A project of `cabinets` as AddCabinets stores them, with a customer.
std::unique_ptr<TProjectRecord> MakeProject(const std::vector<TCabinetRecord>& cabinets) {
  auto p = std::make_unique<TProjectRecord>();
  std::memset(p.get(), 0, sizeof(TProjectRecord));
  for (std::size_t i = 0; i < cabinets.size(); ++i) {
    TCabinetRecord c = cabinets[i];
    c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
    CopyCabinetToSlot(c, *p, static_cast<int>(i), TSlotCopy::All);
  }
  p->CabinetCount = static_cast<int>(cabinets.size());
  p->FirstName.Set("Ann");
  p->LastName.Set("Baker");
  p->City.Set("Truro");
  p->Phone.Set("555-0100");
  p->JobDate.Set("12/25/2026");
  p->JobNumber.Set("J-7");
  p->LaborCost = 120.5;
  SetInfoAttached(*p, true);
  return p;
}

std::string SeedProject() {
  TCabinetRecord narrow = test::FaceFrameTemplate(), three = test::ThreeSections(), wide = test::FaceFrameTemplate();
  narrow.dims[Dim::CabinetWidth] = 15;
  wide.dims[Dim::CabinetWidth] = 36;
  return ProjectBytes(*MakeProject({narrow, three, wide}));
}

class TProjectWorld : public test::TProjectRig, public test::TOutputRig {
 public:
  TProjectWorld() {
    Root = FuzzFolder("project");
    Data = Root / "data";
    std::error_code ec;
    test::CopyDefaultData(Data, ec);
    FuzzCheck(!ec, "cannot copy the default data folder");
    Dialog.SetPresenter(&Boxes);
    Wood.Services.ShowError = [this](const std::string& t) { Dialog.ShowErrorBox(t); };
    Wood.Services.ShowInformation = [this](const std::string& t) { Dialog.ShowOkBox(t); };
    Session.StandardMessages = &Boxes;
    Session.Services.RefreshProjectList = [this] { Projects.RefreshProjectList(); };
    MakeModel(Session);
    Session.FormCreate(Data);
    FuzzCheck(Session.FormShow(), "the default data folder does not start");
    Model->Rebuild();
    Connect(*this, Data);
    StillClocks();
    Dxf.SheetSelect = {"Birch ply-0.75,48,96"};

    // The project open before each case: one cabinet, its own file.
    TCabinetRecord one = test::FaceFrameTemplate();
    one.dims[Dim::CabinetWidth] = 21;
    FuzzCheck(bool(WriteProjectFile(Data / "Projects" / kBase, *MakeProject({one}))), "cannot write the base project");
  }
  ~TProjectWorld() {
    Output.reset();
    Commands.reset();
    Model.reset();
    std::error_code ec;
    fs::remove_all(Root, ec);
  }

  int ListIndex(const std::string& name) const {
    for (std::size_t i = 0; i < Projects.Controls.ProjectListing.size(); ++i)
      if (Projects.Controls.ProjectListing[i].Text == name) return static_cast<int>(i);
    return -1;
  }
  void OpenFromList(const std::string& name) {
    Projects.RefreshProjectList();
    const int index = ListIndex(name);
    FuzzCheck(index >= 0, "the project list does not hold " + name);
    Projects.ProjectListingChange(index);
    Projects.ProjectListChangeClockTimer();
  }

  fs::path Root, Data;
  TQuietBoxes Boxes;
};

TProjectWorld& World() { return WorldOf<TProjectWorld>(); }

// Everything the program keeps of the open project and its editor.
struct TProjectState {
  std::string Project;
  std::string Cabinet;
  std::string File;
  bool operator==(const TProjectState&) const = default;
};
TProjectState StateOf(TProjectWorld& w) {
  return {ProjectBytes(w.Projects.Project()), std::string(View(w.Session.Cabinet())), w.Projects.SaveJob.FileName};
}

void RunProject(std::string_view bytes) {
  TProjectWorld& w = World();
  TProjectSession& p = w.Projects;
  w.OpenFromList(kBase);
  FuzzCheck(p.SaveJob.FileName == kBase && p.Project().Count() == 1, "the base project did not open");
  const fs::path file = w.Data / "Projects" / kCase;
  FuzzCheck(bool(WriteFileAtomic(file, bytes)), "cannot write the case");
  const TProjectState before = StateOf(w);
  // The index of the projects folder is the program's to write.
  const auto filesBefore = FolderStamps(w.Data, {"Projects/Projects.inf", "DXFFolder/"});
  w.OpenFromList(kCase);
  const bool opened = p.SaveJob.FileName == kCase;
  if (!opened) {
    FuzzCheck(StateOf(w) == before, "a refused project changed the open project or the editor");
    FuzzCheck(FolderStamps(w.Data, {"Projects/Projects.inf", "DXFFolder/"}) == filesBefore,
              "a refused project changed a file");
    return;
  }
  FuzzCheck(bytes.size() == sizeof(TProjectRecord), "a project file of the wrong size was opened");
  {
    auto read = std::make_unique<TProjectRecord>();
    std::memcpy(read.get(), bytes.data(), sizeof(TProjectRecord));
    FuzzCheck(read->CabinetCount >= 0 && read->CabinetCount <= kMaxProjectCabinets,
              "a project whose cabinet count is outside 0-50 was opened");
    // A cabinet's slot holds its file name, a slot beyond the count none.
    for (int s = 0; s < kMaxProjectCabinets; ++s)
      FuzzCheck((read->FileName[s].Length != 0) == (s < read->CabinetCount),
                "a project whose cabinet count is not the cabinets it holds was opened");
    FuzzCheck(std::isfinite(read->LaborCost), "a project whose labour cost is no number was opened");
    FuzzCheck(ProjectBytes(p.Project()) == ProjectBytes(*read), "the open project is not its file");
  }
  FuzzCheck(Bytes(file) == bytes, "opening the project changed its file");
  // A length that is no number makes every list and part file after it wrong.
  for (int slot = 0; slot < p.Project().Count(); ++slot) {
    TCabinetRecord c{};
    CopySlotToCabinet(p.Project(), slot, c, TSlotCopy::All);
    FuzzCheck(FirstDamagedLength(c) < 0, "a project with a length that is no number was opened");
  }

  // Every cabinet into the editor, as a click in the list does.
  const int count = p.Project().Count();
  for (int slot = 0; slot < count; ++slot) {
    p.CabinetListChange(slot);
    p.CabinetLoadClockTimer();
    FuzzCheck(p.EditedSlot() == slot, "a cabinet of the project did not load");
  }
  // Quick Save writes what is open; it reads back the same.
  if (count > 0) {
    p.QuickJobSaveClick();
    FuzzCheck(Bytes(file) == ProjectBytes(p.Project()), "Quick Save did not write the open project: " + w.Boxes.Last);
    auto back = std::make_unique<TProjectRecord>();
    FuzzCheck(bool(ReadProjectFile(file, *back)) && ProjectBytes(*back) == ProjectBytes(p.Project()),
              "the saved project reads back different");
  }

  // The project lists, then a DXF run of every cabinet and its nesting.
  w.Calc->Run(TProjectListCommand::FullJobCutList);
  w.Calc->CutClockTimer();
  w.Boxes.Answer = TBoxButton::Yes;
  w.Runs->ProjectCommand(TDxfProjectKind::AllCabinets);
  w.Calc->CutClockTimer();
  w.Boxes.Answer = TBoxButton::None;
  const TDXF& dxf = w.Dxf;
  for (const std::string& f : dxf.Files.FileList)
    FuzzCheck(IsInsideFolder(dxf.OutputFolder(), f), "a DXF run wrote outside its folder: " + f);
  // The nesting reads the parts list by line: one line a part file, whatever
  // the names in the project hold.
  FuzzCheck(SplitLines(Bytes(dxf.PartsListPath())).size() == std::size_t(dxf.Files.PartFileCount),
            "the parts list does not hold one line a part file");
  w.Dxf.NestSheets();
  for (const std::string& line : dxf.NestedFiles)
    FuzzCheck(IsInsideFolder(dxf.OutputFolder(), GetField(line, 0, ',')), "a sheet lies outside the DXF folder: " + line);
  FuzzCheck(FolderNames(w.Root) == std::vector<std::string>{"data"}, "the project run wrote beside the data folder");
  auto after = FolderStamps(w.Data, {"Projects/", "DXFFolder/"});
  auto expected = filesBefore;
  std::erase_if(expected, [](const auto& f) { return f.first.rfind("Projects/", 0) == 0; });
  FuzzCheck(after == expected, "the project run changed a file outside the projects and DXF folders");
}

TFuzzLayout ProjectLayout() {
  TFuzzLayout l;
  // The fields of the three cabinets of the seed (slots 0-2).
  constexpr std::size_t kSlots = 3;
  for (int e = 0; e < kDimensionCount; ++e)
    l.Doubles.push_back({offsetof(TProjectRecord, Dims) + std::size_t(e) * kProjectSlots * 8, kSlots});
  for (int e = 0; e < kThicknessCount; ++e)
    l.Doubles.push_back({offsetof(TProjectRecord, Thick) + std::size_t(e) * kProjectSlots * 8, kSlots});
  l.Doubles.push_back({offsetof(TProjectRecord, LaborCost), 1});
  for (int e = 0; e < kLayoutBytes; ++e)
    l.Bytes.push_back({offsetof(TProjectRecord, Layout) + std::size_t(e) * kProjectSlots, kSlots});
  for (int e = 0; e < kPartsCount; ++e)
    l.Bytes.push_back({offsetof(TProjectRecord, Parts) + std::size_t(e) * kProjectSlots, kSlots});
  for (int e = 0; e < kMillingCount; ++e)
    l.Bytes.push_back({offsetof(TProjectRecord, Milling) + std::size_t(e) * kProjectSlots, kSlots});
  l.Bytes.push_back({offsetof(TProjectRecord, ReservedBytes), 2});
  for (std::size_t s = 0; s < kSlots; ++s) {
    l.Int32s.push_back(offsetof(TProjectRecord, NumberPanels) + 4 * s);
    l.Int32s.push_back(offsetof(TProjectRecord, Reserved) + 4 * s);
    l.Int32s.push_back(offsetof(TProjectRecord, Waste) + 4 * s);
    l.Texts.push_back({offsetof(TProjectRecord, Wood) + s * sizeof(TFixedText<25>), 25});
    l.Texts.push_back({offsetof(TProjectRecord, FileName) + s * sizeof(TFixedText<30>), 30});
    for (int m : {0, 5, 18, 48})
      l.Texts.push_back({offsetof(TProjectRecord, Mat) + (std::size_t(m) * kProjectSlots + s) * sizeof(TFixedText<25>), 25});
  }
  l.Int32s.push_back(offsetof(TProjectRecord, CabinetCount));
  l.Texts.push_back({offsetof(TProjectRecord, FirstName), 50});
  l.Texts.push_back({offsetof(TProjectRecord, JobNumber), 10});
  return l;
}

// ---- Shop.inf ----

void RunShop(std::string_view bytes) {
  TProjectWorld& w = World();
  TProjectSession& p = w.Projects;
  const fs::path file = w.Data / "Shop.inf";
  FuzzCheck(bool(WriteFileAtomic(file, bytes)), "cannot write the case");
  std::memset(&w.Shop, 0, sizeof w.Shop);
  w.Shop.First.Set("Kept");
  const TShopRecord before = w.Shop;
  const int errors = w.Boxes.Errors;
  p.ReadShopRecord();
  FuzzCheck(Bytes(file) == bytes, "reading the shop file changed it");
  if (bytes.size() != sizeof(TShopRecord)) {
    FuzzCheck(View(w.Shop) == View(before) && w.Boxes.Errors == errors + 1,
              "a shop file of the wrong size was not refused with a message");
    return;
  }
  FuzzCheck(View(w.Shop) == bytes, "the shop is not its file");
  // Shown in the panel and in the cut list's header, then written again.
  p.ShowShopClick(true);
  std::vector<std::string>& report = w.Calc->Cut1.List;
  const std::vector<std::string> found = report;
  w.Calc->ReportCustomerShop();
  FuzzCheck(report.size() > found.size(), "the shop did not go into the cut list's header");
  // Only a project cut list clears the list: left as it was found, the next
  // input does not add to it.
  report = found;
  p.ShowShopClick(false);
  TShopRecord back{};
  FuzzCheck(bool(ReadRecordFile(file, back)) && View(back) == View(w.Shop), "the saved shop reads back different");
}

TFuzzLayout ShopLayout() {
  TFuzzLayout l;
  for (std::size_t at : {0, 51, 102, 153}) l.Texts.push_back({at, 50});
  l.Texts.push_back({204, 10});
  l.Texts.push_back({215, 15});
  l.Texts.push_back({231, 20});
  l.Texts.push_back({252, 20});
  return l;
}

std::string SeedShop() {
  TShopRecord s{};
  std::memset(&s, 0, sizeof s);
  s.First.Set("Trevona");
  s.Last.Set("Joinery");
  s.Street.Set("1 Quay Street");
  s.City.Set("Truro");
  s.State.Set("CO");
  s.Zip.Set("TR1 2AB");
  s.Phone.Set("555-0199");
  s.Fax.Set("555-0198");
  return std::string(View(s));
}

const TFuzzRegistration kProject{{"project file", SeedProject, ProjectLayout(), RunProject, 12}};
const TFuzzRegistration kShop{{"shop file", SeedShop, ShopLayout(), RunShop}};

}  // namespace
}  // namespace trevona::fuzz
