// The project lists, DXF runs and quotes on the real cut-list engine and
// DXF writer, in a copy of the default data folder.
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include "support/SampleCabinets.h"
#include "support/DxfAudit.h"
#include "support/KilledRun.h"
#include "support/Unprivileged.h"
#include "ProjectFixture.h"
#include "platform/NumberText.h"
#include "cutlist/ListSource.h"
#include "platform/Image.h"
#include "platform/Printer.h"
#include "projects/ProjectPrinting.h"
#include "projects/ProjectQuote.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

using test::ProjectFixture;
using Strings = std::vector<std::string>;
using Row = std::tuple<std::string, std::string, int, double, double, std::string>;

class ProjectOutput : public ProjectFixture, public test::TOutputRig {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    MakeModel(Session);
    Model->Rebuild();
    Connect(*this, Data);
    StillClocks();
    Quote = std::make_unique<TProjectQuote>(Projects, Session, Dialog, *Calc, Fraction1, Wood1);
    Quote->ArmQuoteClock = [this] { ++QuoteClocks; };
    Quote->Print = [this](const Strings& lines) { Printed.push_back(lines); };
  }

  void MakeProject(const std::vector<double>& widths) {
    TProjectRecord& p = Projects.Project();
    p.CabinetCount = static_cast<int>(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
      // Every other cabinet has drawers, doors and a partition area.
      TCabinetRecord c = i % 2 == 1 ? test::ThreeSectionsWhole() : Session.Cabinet();
      c.dims[Dim::CabinetWidth] = widths[i];
      c.FileName.Set("Cab" + std::to_string(i + 1) + ".k3D");
      ASSERT_TRUE(CopyCabinetToSlot(c, p, static_cast<int>(i), TSlotCopy::All));
    }
    Projects.FillCabinetList();
  }

  // The listed rows of the part table (merged-away rows aside), in order.
  std::vector<Row> ListedRows() const {
    std::vector<Row> rows;
    for (int i = 0; i < Wood1.PartCount; ++i) {
      const TPartRowRecord& r = Wood1.PartTable[static_cast<std::size_t>(i)];
      if (!r.PartNames.empty()) rows.emplace_back(r.Label, r.PartNames, r.Quantity, r.Length, r.Width, r.TextStock);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  std::vector<fs::path> DxfFiles() const {
    std::vector<fs::path> files;
    if (!fs::exists(Dxf.OutputFolder())) return files;
    for (auto& e : fs::recursive_directory_iterator(Dxf.OutputFolder()))
      if (e.is_regular_file() && e.path().extension() == ".dxf") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
  Strings PartsList() const {
    Strings lines;
    const auto text = ReadWholeFile(Dxf.PartsListPath());
    if (!text) return lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text->find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(text->substr(start, end - start));
    return lines;
  }
  std::map<std::string, std::string> OutsideDxfFolder() const {
    auto files = FilesOutsideProjects();
    std::erase_if(files, [](const auto& f) { return f.first.rfind("DXFFolder/", 0) == 0; });
    return files;
  }
  bool ShownBox(const std::string& text) const {
    const Strings shown = BoxTexts();
    return std::find(shown.begin(), shown.end(), text) != shown.end();
  }
  void ProjectDxfRun(TDxfProjectKind kind, TBoxButton answer) {
    Boxes.Answers.push_back(answer);
    Runs->ProjectCommand(kind);
    Calc->CutClockTimer();
  }
  // Another copy of the program on this data folder, its DXF run started on
  // oak; the copy never ends (the child that runs it is killed).
  TDXF& OtherCopysRun() const {
    TDXF& run = *new TDXF;
    run.FilePath = Data;
    run.Enable = true;
    run.StartRun();
    run.DXFOut = "Oak-0.75";
    return run;
  }

  std::unique_ptr<TProjectQuote> Quote;
  std::vector<Strings> Printed;
  int QuoteClocks = 0;
};

TEST_F(ProjectOutput, AProjectListHoldsEachCabinetsOwnFullList) {
  MakeProject({15, 60, 30});
  Calc->Run(TProjectListCommand::AllCabinets);
  Calc->CutClockTimer();
  ASSERT_TRUE(Calc->ViewerShown);
  const std::vector<Row> project = ListedRows();

  std::vector<Row> single;
  for (int i = 0; i < 3; ++i) {
    Session.ProjectSlot = i;
    ASSERT_TRUE(Projects.LoadProjectSlot());
    // As the editor opens it: its sections are the record's, and the
    // rebuild hands the list its doors' mid members.
    Session.State().SectionCount = Session.Cabinet().SectionCount;
    Model->Rebuild();
    Commands->CalcDoorMidCounts();
    Commands->Driver.ProjectSlot = i;
    Commands->RunSingleCabinet(TCutListKind::Full);
    const std::vector<Row> rows = ListedRows();
    single.insert(single.end(), rows.begin(), rows.end());
  }
  std::sort(single.begin(), single.end());
  EXPECT_GT(project.size(), 40u);
  EXPECT_EQ(project, single);
  // Each cabinet's milling reports, in slot order, gathered for the
  // milling-locations list.
  Strings named;
  for (const std::string& l : Calc->DadoList.List)
    if (l.rfind("Cabinet Name:", 0) == 0 && (named.empty() || named.back() != l)) named.push_back(l);
  EXPECT_EQ(named, (Strings{"Cabinet Name: Cab1.k3D", "Cabinet Name: Cab2.k3D", "Cabinet Name: Cab3.k3D"}));
  // The drawer and door groups of the three-section cabinet are in it.
  EXPECT_TRUE(std::any_of(project.begin(), project.end(), [](const Row& r) {
    return std::get<0>(r) == "A2" && std::get<1>(r).rfind("Drawer Face(s)", 0) == 0;
  }));
}

// Every list made from the rows of a run (a cabinet's cut list and its DXF
// run, a project's list and its DXF run, the quote) keeps what the run
// read. Asked after each change and after the change is undone, it says
// what changed in the words the viewer, the print and the export give, or
// nothing; a change to what the list is not made from leaves it current.
TEST_F(ProjectOutput, EveryListKnowsWhatItWasMadeFromAndWhatChangedSince) {
  MakeProject({15, 60, 30});
  Commands->MaterialLists = &Wood;
  Wood1.FilePath = Data;  // where the export writes
  ASSERT_FALSE(Wood.WoodPrice.empty());
  enum TKind { OfCabinet, OfCabinetDxf, OfProject, OfProjectDxf, OfQuote, Kinds };
  const char* const kindNames[] = {"Full Cutlist", "Full Cutlist DXF", "All Cabinets", "All Cabinets Cutlist DXF",
                                   "Quote Form"};
  const auto make = [&](TKind kind) {
    switch (kind) {
      case OfCabinet: Commands->RunSingleCabinet(TCutListKind::Full); break;
      case OfCabinetDxf:
        Boxes.Answers = {TBoxButton::No};  // nothing nested
        Runs->SingleCommand(TDxfSingleKind::Full);
        Runs->SingleClockTimer(TDxfSingleKind::Full);
        break;
      case OfProject:
        Calc->Run(TProjectListCommand::AllCabinets);
        Calc->CutClockTimer();
        Cut1.List = Calc->Cut1.List;  // the report list, as the window fills it
        break;
      case OfProjectDxf:
        ProjectDxfRun(TDxfProjectKind::AllCabinets, TBoxButton::No);
        Cut1.List = Calc->Cut1.List;
        break;
      case OfQuote:
        Projects.Controls.LaborCosts = "100";
        Quote->PrintQuoteFormExecute();
        ASSERT_TRUE(Quote->QuoteClockTimer());
        // The printed quote stays in the viewer, made from what it priced,
        // as the print command leaves it.
        ASSERT_FALSE(Printed.empty());
        Cut1.List = Printed.back();
        Cut1.MadeFrom(Quote->MadeFrom);
        break;
      case Kinds: break;
    }
  };
  // What a list of `kind` says of what it was made from, in the words of
  // its viewer (the quote's are its print's: a list made from its source).
  const auto said = [&](TKind kind) -> std::string {
    if (kind != OfQuote) return Cut1.OutdatedNotice();
    if (!Quote->MadeFrom) return "(no source)";
    TCut print;
    print.List = {"Quote"};
    print.MadeFrom(Quote->MadeFrom);
    return print.OutdatedNotice();
  };
  // What the viewer says, and the export, word for word.
  struct TWords {
    const char* Notice;
    const char* Export;
  };
  const TWords cabinetChanged{
      "NOT CURRENT: the cabinet was changed after this list was made. Make the list again.",
      "The cut list was made before the cabinet was changed, so it was not exported. Make the list again, then "
      "export it."};
  const TWords projectChanged{
      "NOT CURRENT: the project was changed after this list was made. Make the list again.",
      "The cut list was made before the project was changed, so it was not exported. Make the list again, then "
      "export it."};
  const TWords projectClosed{
      "NOT CURRENT: the project was closed after this list was made. Make the list again.",
      "The cut list was made before the project was closed, so it was not exported. Make the list again, then "
      "export it."};
  const TWords materialsChanged{
      "NOT CURRENT: the material lists were changed after this list was made. Make the list again.",
      "The cut list was made before the material lists were changed, so it was not exported. Make the list again, "
      "then export it."};
  const TWords laborChanged{
      "NOT CURRENT: the labor costs were changed after this list was made. Make the list again.",
      "The cut list was made before the labor costs were changed, so it was not exported. Make the list again, then "
      "export it."};
  struct TChange {
    const char* What;
    std::function<void()> Do;
    std::array<const TWords*, Kinds> Words;  // by kind; null: current still
  };
  const TChange changes[] = {
      {"the cabinet in the editor widened", [&] { PersonsEdit(Session).dims[Dim::CabinetWidth] += 6; },
       {&cabinetChanged, &cabinetChanged, nullptr, nullptr, nullptr}},
      {"a cabinet of the project widened", [&] { Projects.Project().Dims[Dim::CabinetWidth][1] += 6; },
       {nullptr, nullptr, &projectChanged, &projectChanged, &projectChanged}},
      {"a cabinet added to the project",
       [&] {
         CopySlot(Projects.Project(), 0, 3);
         Projects.Project().CabinetCount = 4;
       },
       {nullptr, nullptr, &projectChanged, &projectChanged, &projectChanged}},
      {"the project closed", [&] { Projects.Project().CabinetCount = 0; },
       {nullptr, nullptr, &projectClosed, &projectClosed, &projectClosed}},
      {"a price of the material lists changed", [&] { Wood.WoodPrice[0] = "987.65"; },
       {&materialsChanged, &materialsChanged, &materialsChanged, &materialsChanged, &materialsChanged}},
      {"a note attached to the cabinets",
       [&] {
         PersonsEdit(Session).SetNote("Soft close");
         Projects.Project().Mat[48][0].Set("Soft close");
       },
       {}},
      {"the customer's name typed", [&] { Projects.Project().LastName.Set("Walnut"); }, {}},
      {"the labor costs typed", [&] { Projects.Controls.LaborCosts = "250"; },
       {nullptr, nullptr, nullptr, nullptr, &laborChanged}},
  };
  const TCabinetRecord cabinet = Session.Cabinet();
  const auto project = std::make_unique<const TProjectRecord>(Projects.Project());
  const TWoodForm lists = Wood;
  for (int k = 0; k < Kinds; ++k) {
    const TKind kind = static_cast<TKind>(k);
    SCOPED_TRACE(kindNames[k]);
    ASSERT_NO_FATAL_FAILURE(make(kind));
    ASSERT_FALSE(Cut1.List.empty());
    const std::vector<std::string> list = Cut1.List;
    ASSERT_EQ(said(kind), "");
    for (const TChange& change : changes) {
      SCOPED_TRACE(change.What);
      change.Do();
      const TWords* words = change.Words[std::size_t(k)];
      EXPECT_EQ(said(kind), words ? words->Notice : "");
      EXPECT_EQ(Cut1.OutdatedNotice(), words ? words->Notice : "");  // the viewer
      const std::string exported = Commands->ExportCutList();
      if (words) {
        EXPECT_EQ(exported, words->Export);
      } else {
        EXPECT_EQ(exported.rfind("Export saved as", 0), 0u) << exported;
      }
      PersonsEdit(Session) = cabinet;
      Projects.Project() = *project;
      Wood.WoodPrice = lists.WoodPrice;
      Projects.Controls.LaborCosts = "100";
      EXPECT_EQ(said(kind), "") << "undone";
      EXPECT_EQ(Cut1.List, list);
    }
  }
}

// A cabinet's list from its DXF run, then a project list stopped for its
// part sizes: the part table holds the stopped run's rows, which are
// exported as no list, and the list on screen says what the export says,
// whatever its own cabinet does since.
TEST_F(ProjectOutput, AListKeepsWhatItWasMadeFromWhenALaterProjectListIsStopped) {
  MakeProject({24, 1});
  Wood1.FilePath = Data;
  Boxes.Answers = {TBoxButton::No};  // nothing nested
  Runs->SingleCommand(TDxfSingleKind::Full);
  Runs->SingleClockTimer(TDxfSingleKind::Full);
  const std::vector<std::string> list = Cut1.List;
  Boxes.Answers = {TBoxButton::Ok};  // the sizes refused
  Calc->Run(TProjectListCommand::AllCabinets);
  Calc->CutClockTimer();
  ASSERT_FALSE(Calc->ReportWritten);
  ASSERT_EQ(Cut1.List, list);
  const std::string notice =
      "NOT CURRENT: a project list was stopped after this list was made. Make the list again.";
  for (const char* step : {"the cabinet as it was", "the cabinet widened"}) {
    SCOPED_TRACE(step);
    EXPECT_EQ(Cut1.OutdatedNotice(), notice);
    EXPECT_EQ(Commands->ExportCutList(),
              "The cut list was made before a project list was stopped, so it was not exported. Make the list again, "
              "then export it.");
    PersonsEdit(Session).dims[Dim::CabinetWidth] += 6;
  }
}

TEST_F(ProjectOutput, ProjectDxfRunWritesOnlyIntoTheDxfFolderAndASecondRunReplacesIt) {
  MakeProject({15, 60, 30});
  const auto outsideBefore = OutsideDxfFolder();
  ProjectDxfRun(TDxfProjectKind::AllCabinets, TBoxButton::Yes);
  EXPECT_EQ(CutClocks, 1);
  EXPECT_EQ(NestClocks, 1);
  EXPECT_FALSE(Calc->ViewerShown);
  EXPECT_TRUE(Calc->ListViewer);  // for that run only
  EXPECT_EQ(Calc->ProgressMax, static_cast<int>(Dxf.NestPath.size()));

  const std::vector<fs::path> files = DxfFiles();
  const Strings list = PartsList();
  ASSERT_GT(files.size(), 40u);
  EXPECT_EQ(list.size(), files.size());
  EXPECT_EQ(test::AuditDxf(files), "");
  std::set<std::string> cabinets;
  for (const std::string& line : list) {
    EXPECT_EQ(GetField(line, 7, ','), "Untitled.kpJ") << line;
    cabinets.insert(GetField(line, 5, ',') + " " + GetField(line, 6, ','));
  }
  EXPECT_EQ(cabinets, (std::set<std::string>{"A1 Cab1.k3D", "A2 Cab2.k3D", "A3 Cab3.k3D"}));
  EXPECT_EQ(OutsideDxfFolder(), outsideBefore);

  // Faces only, declined: the first run's body, drawer and door files are
  // gone; a file the user put in the folder stays.
  ASSERT_TRUE(WriteFileAtomic(Dxf.OutputFolder() / "Shop notes.txt", "keep"));
  ProjectDxfRun(TDxfProjectKind::AllFaces, TBoxButton::No);
  EXPECT_EQ(ReadWholeFile(Dxf.OutputFolder() / "Shop notes.txt"), std::optional<std::string>("keep"));
  EXPECT_EQ(NestClocks, 1);
  std::vector<fs::path> expected;
  for (const std::string& f : Dxf.Files.FileList) expected.emplace_back(f);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(DxfFiles(), expected);
  EXPECT_LT(expected.size(), files.size());
  EXPECT_EQ(PartsList().size(), expected.size());
  EXPECT_EQ(OutsideDxfFolder(), outsideBefore);
}

// Another copy of the program on the same data folder, in the middle of a
// DXF run: the program's start leaves what that run made, the temporary
// file of its part being written among it, while the copy lives, and clears
// it once the copy is killed.
TEST_F(ProjectOutput, AStartLeavesTheDxfFilesOfACopyStillWriting) {
  const fs::path out = Data / "DXFFolder", made = out / "Oak-0.75" / "A-A1.dxf",
                 writing = out / "Oak-0.75" / "B-A1.dxf.tmp4321";
  ASSERT_EQ(Dxf.OutputFolder(), out);
  test::TLiveRun other([&] {
    TDXF& run = OtherCopysRun();
    run.OpenPartFile("A-A1", "Carcass");
    run.WriteEof();
    run.OpenPartFile("B-A1", "Carcass");
    SetTemporaryNumbers([] { return 4321; });
    std::string tmp;
    const int fd = OpenTemporaryBeside((out / "Oak-0.75" / "B-A1.dxf").string(), tmp);
    if (fd >= 0 && ::write(fd, "0\nSECTION\n", 10) == 10) ::close(fd);
  });
  ASSERT_TRUE(other.Ready());
  ASSERT_TRUE(fs::exists(made));
  Session.FormCreate(Data);
  ASSERT_TRUE(Session.FormShow());
  EXPECT_TRUE(fs::exists(made));
  EXPECT_TRUE(fs::exists(writing));
  other.Kill();
  Session.FormCreate(Data);
  ASSERT_TRUE(Session.FormShow());
  EXPECT_FALSE(fs::exists(made));
  EXPECT_FALSE(fs::exists(writing));
}

// Another copy of the program on the same data folder whose DXF run has
// ended with its files there, the copy idle and still open: a DXF run of
// this copy, for the cabinet or for the project, is turned away in words
// that say what holds (that copy's files, not a write that will finish) and
// what to do, asks nothing, nests nothing and leaves every file there as
// it was. Once the copy is closed (here killed), the next run goes on and
// its list holds only its own files.
TEST_F(ProjectOutput, ADxfRunBesideACopyHoldingFilesThereIsTurnedAwayInWords) {
  MakeProject({15, 30});
  const fs::path out = Dxf.OutputFolder();
  test::TLiveRun other([&] {
    TDXF& run = OtherCopysRun();
    for (const char* name : {"Other-Z1", "Other-Z2"}) {
      run.OpenPartFile(name, "Carcass");
      run.WriteEof();
    }
    run.EndRun();
  });
  ASSERT_TRUE(other.Ready());
  auto contents = [&] {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(out))
      files[fs::relative(e.path(), out).generic_string()] = e.is_directory() ? "/" : *ReadWholeFile(e.path());
    return files;
  };
  const auto before = contents();
  const std::string words = "Another copy of Trevona 3D holds DXF files in this folder:\r" + out.string() +
                            "\r\rRun again once that copy is closed.";
  Runs->SavedCabinetName = [] { return std::string("Base.k3D"); };
  const std::pair<const char*, std::function<void()>> ways[] = {
      {"Full Cutlist DXF",
       [&] {
         Runs->SingleCommand(TDxfSingleKind::Full);
         Runs->SingleClockTimer(TDxfSingleKind::Full);
       }},
      {"All Cabinets Cutlist DXF",
       [&] {
         Runs->ProjectCommand(TDxfProjectKind::AllCabinets);
         Calc->CutClockTimer();
       }},
  };
  for (const auto& [caption, run] : ways) {
    SCOPED_TRACE(caption);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    run();
    EXPECT_EQ(BoxTexts(), Strings{words});
    EXPECT_EQ(NestClocks, 0);
    EXPECT_TRUE(Calc->ListViewer);
    EXPECT_EQ(contents(), before);
  }
  other.Kill();
  Boxes.Shown.clear();
  Boxes.Answers = {TBoxButton::No};
  Runs->SingleCommand(TDxfSingleKind::Full);
  Runs->SingleClockTimer(TDxfSingleKind::Full);
  EXPECT_TRUE(ShownBox(kDxfProcessingQuestion));
  EXPECT_FALSE(fs::exists(out / "Oak-0.75" / "Other-Z1.dxf"));
  ASSERT_FALSE(DxfFiles().empty());
  EXPECT_EQ(PartsList().size(), DxfFiles().size());
}

TEST_F(ProjectOutput, ARefusedProjectEndsTheDxfRunWithoutQuestionOrNesting) {
  MakeProject({24, 1});  // a one-inch face frame leaves rails of negative length
  // The size error, then the toe kick too short for its notches.
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  Runs->ProjectCommand(TDxfProjectKind::AllCabinets);
  Calc->CutClockTimer();
  ASSERT_FALSE(Boxes.Shown.empty());
  EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Error);
  EXPECT_NE(Boxes.Shown[0].Message.find("These parts were left out of the cutlist and the part files:\r\r"),
            std::string::npos)
      << Boxes.Shown[0].Message;
  EXPECT_EQ(PartsList().size(), Dxf.Files.FileList.size());  // no file of a part left out
  EXPECT_FALSE(ShownBox(kDxfProcessingQuestion));
  EXPECT_EQ(NestClocks, 0);
  EXPECT_EQ(Calc->ProgressPosition, 0);
  // The viewer switch was for that run only: the next list shows again.
  EXPECT_TRUE(Calc->ListViewer);
  Projects.Project().CabinetCount = 1;
  Calc->Run(TProjectListCommand::AllCabinets);
  Calc->CutClockTimer();
  EXPECT_TRUE(Calc->ViewerShown);
}

TEST_F(ProjectOutput, ADxfCommandWithoutProjectLeavesTheViewerOn) {
  Boxes.Answers = {TBoxButton::Ok};
  Runs->ProjectCommand(TDxfProjectKind::AllDoors);
  Calc->CutClockTimer();
  EXPECT_EQ(LastBox(), "No project to calculate, please open a project, or add a cabinet to this project.");
  EXPECT_TRUE(Calc->ListViewer);
  EXPECT_EQ(NestClocks, 0);
}

TEST_F(ProjectOutput, SingleCabinetRunsAskOnlyWhereTheyShould) {
  for (const TDxfSingleRow& row : DxfSingleCommands()) {
    SCOPED_TRACE(std::string(row.Caption));
    Boxes.Answers.clear();
    Boxes.Shown.clear();
    NestClocks = 0;
    if (row.Asks) Boxes.Answers.push_back(TBoxButton::No);
    std::optional<TDxfSingleKind> armed;
    Runs->ArmSingleClock = [&](TDxfSingleKind k) { armed = k; };
    Runs->SavedCabinetName = [] { return std::string("Base.k3D"); };
    Runs->SingleCommand(row.Kind);
    ASSERT_EQ(armed, row.Kind);
    Runs->SingleClockTimer(row.Kind);
    EXPECT_EQ(ShownBox(kDxfProcessingQuestion), row.Asks);
    EXPECT_EQ(NestClocks, row.Asks ? 0 : 1);
    EXPECT_EQ(Dxf.DXFProject, "Base.k3D");
    // The parts-list lines carry no project name.
    for (const std::string& line : PartsList()) EXPECT_EQ(GetField(line, 7, ','), "") << line;
    EXPECT_EQ(PartsList().size(), DxfFiles().size());
  }
}

// A DXF run whose cut list holds no part writes nothing, asks nothing and
// says so, for one cabinet and for a project; it never tells of folders of
// files it did not make.
TEST_F(ProjectOutput, ADxfRunThatWritesNoFileSaysSo) {
  for (int s = 0; s < Session.Cabinet().SectionCount; ++s) {
    std::uint8_t* b = PersonsEdit(Session).Block(s);
    b[SectionByte::LowerDrawers] = b[SectionByte::BankedDrawers] = b[SectionByte::PullOuts] = 0;
    b[SectionByte::UpperDrawers] = 0;
  }
  Model->Rebuild();
  Runs->SavedCabinetName = [] { return std::string("Base.k3D"); };
  Boxes.Answers.push_back(TBoxButton::Ok);
  Runs->SingleCommand(TDxfSingleKind::Drawers);
  Runs->SingleClockTimer(TDxfSingleKind::Drawers);
  EXPECT_EQ(BoxTexts(), Strings{kDxfNothingWrittenCabinet});
  EXPECT_EQ(NestClocks, 0);
  EXPECT_FALSE(fs::exists(Dxf.PartsListPath()));
  EXPECT_TRUE(DxfFiles().empty());

  // The same cabinet as a project's only one.
  MakeProject({30});
  Boxes.Shown.clear();
  ProjectDxfRun(TDxfProjectKind::AllDrawers, TBoxButton::Ok);
  ASSERT_EQ(BoxTexts().size(), 1u) << BoxTexts().back();
  EXPECT_EQ(BoxTexts()[0].rfind("No DXF files were written", 0), 0u) << BoxTexts()[0];
  EXPECT_EQ(NestClocks, 0);
  EXPECT_FALSE(fs::exists(Dxf.PartsListPath()));

  // A run that writes its files still asks before the nesting.
  Boxes.Shown.clear();
  Boxes.Answers.clear();
  ProjectDxfRun(TDxfProjectKind::AllBodies, TBoxButton::Yes);
  EXPECT_TRUE(ShownBox(kDxfProcessingQuestion));
  EXPECT_EQ(NestClocks, 1);
}

// A project's DXF run in place of the last one, its cabinet an inch
// narrower (the same part names, other sizes), under a limit on file size
// (`ulimit -f`) that stops it writing: every part file left in the folder
// is the drawing this run makes, as the same run without the limit makes
// it, and the parts list names only files the run wrote.
TEST_F(ProjectOutput, ADxfRunThatStopsWritingLeavesNoPartOfTheLastRunsSizes) {
  const fs::path out = Dxf.OutputFolder(), lastRun = Data.parent_path() / "LastRun";
  int status = 0;
  // Both runs in a child: a run of this copy would hold the folder.
  const std::string told = test::AnswerOfChild(
      [&] {
        MakeProject({48});
        ProjectDxfRun(TDxfProjectKind::AllCabinets, TBoxButton::No);
        fs::copy(out, lastRun, fs::copy_options::recursive);
        MakeProject({47});
        // The next run's record names the last run's files and folders
        // first, each with the field that tells its file, then its own
        // files: a few of them fit under the limit.
        rlim_t named = 300;
        for (const auto& e : fs::recursive_directory_iterator(out))
          named += fs::relative(e.path(), out).native().size() + kRecordField + 3;
        const rlimit limit{named, named};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        Boxes.Shown.clear();
        std::string shown;
        try {
          ProjectDxfRun(TDxfProjectKind::AllCabinets, TBoxButton::No);
        } catch (const std::exception& e) {
          shown = e.what();
        }
        for (const std::string& text : BoxTexts()) shown += "|" + text;
        return shown;
      },
      status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_NE(told.find("The run stopped writing at"), std::string::npos) << told;
  std::map<fs::path, std::string> last, left;
  for (const auto& e : fs::recursive_directory_iterator(lastRun))
    if (e.path().extension() == ".dxf") last[out / fs::relative(e.path(), lastRun)] = *ReadWholeFile(e.path());
  for (const fs::path& f : DxfFiles()) left[f] = ReadWholeFile(f).value_or("");
  const Strings listed = PartsList();

  // The same run without the limit.
  MakeProject({47});
  ProjectDxfRun(TDxfProjectKind::AllCabinets, TBoxButton::No);
  std::size_t resized = 0;
  for (const fs::path& f : DxfFiles()) resized += last.count(f) != 0 && last[f] != ReadWholeFile(f);
  ASSERT_GT(resized, 0u);
  EXPECT_LT(left.size(), DxfFiles().size()) << "the run did not stop";
  for (const auto& [file, bytes] : left)
    EXPECT_EQ(ReadWholeFile(file), std::optional<std::string>(bytes))
        << file << (last[file] == bytes ? ": the last run's drawing" : "");
  for (const std::string& line : listed) {
    const std::string name = GetField(line, 0, ','), stock = GetField(line, 4, ',');
    EXPECT_TRUE(left.count(out / stock / name) != 0 || left.count(out / (stock + "-Rev") / name) != 0) << line;
  }
}

// A DXF run whose material folders all lead outside the output folder
// writes nothing: it counts the part files it could not write, names each
// folder once on its own, and neither offers to nest nor tells of folders
// of files made; for a project and for one cabinet.
TEST_F(ProjectOutput, ADxfRunWhoseFoldersAreAllRefusedToldNothingWasMade) {
  MakeProject({30});
  ProjectDxfRun(TDxfProjectKind::AllBodies, TBoxButton::No);
  const fs::path out = Dxf.OutputFolder(), elsewhere = Data.parent_path() / "Elsewhere";
  fs::create_directories(elsewhere);
  Strings folders;
  for (const auto& e : fs::directory_iterator(out))
    if (e.is_directory()) folders.push_back(e.path().string());
  std::sort(folders.begin(), folders.end());
  ASSERT_FALSE(folders.empty());
  for (const std::string& f : folders) {
    fs::remove_all(f);
    fs::create_directory_symlink(elsewhere, f);
  }
  auto told = [&] {
    std::string text = std::to_string(Dxf.Files.PartFileCount) +
                       " DXF file(s) could not be written, the first: " + Dxf.Files.FileList.front();
    for (const std::string& f : Dxf.RefusedFolders)
      text += "\r\rNothing was written in the folder " + f + ": it leads outside the output folder " + out.string() + ".";
    return text;
  };
  for (const bool project : {true, false}) {
    SCOPED_TRACE(project ? "project" : "one cabinet");
    Boxes.Shown.clear();
    Boxes.Answers.assign({TBoxButton::Ok, TBoxButton::Yes});
    NestClocks = 0;
    if (project) {
      Runs->ProjectCommand(TDxfProjectKind::AllBodies);
      Calc->CutClockTimer();
    } else {
      Runs->SavedCabinetName = [] { return std::string("Cab1.k3D"); };
      Runs->SingleCommand(TDxfSingleKind::Body);
      Runs->SingleClockTimer(TDxfSingleKind::Body);
    }
    Strings refused = Dxf.RefusedFolders;
    std::sort(refused.begin(), refused.end());
    EXPECT_EQ(refused, folders);
    EXPECT_GT(Dxf.Files.PartFileCount, 0);
    EXPECT_EQ(Dxf.Files.WrittenPartFiles, 0);
    EXPECT_EQ(BoxTexts(), Strings{told()});
    EXPECT_EQ(NestClocks, 0);
    EXPECT_TRUE(fs::is_empty(elsewhere));
  }
}

TEST_F(ProjectOutput, AQuoteAfterADxfRunLeavesTheRunsOutputAsItWas) {
  MakeProject({15, 60, 30});
  ProjectDxfRun(TDxfProjectKind::AllCabinets, TBoxButton::No);
  std::map<std::string, std::string> before;
  for (const fs::path& f : DxfFiles()) before[f.string()] = *ReadWholeFile(f);
  const auto listBefore = ReadWholeFile(Dxf.PartsListPath());

  Projects.Controls.LaborCosts = "250.00";
  Quote->PrintQuoteFormExecute();
  EXPECT_EQ(QuoteClocks, 1);
  ASSERT_TRUE(Quote->QuoteClockTimer());
  std::map<std::string, std::string> after;
  for (const fs::path& f : DxfFiles()) after[f.string()] = *ReadWholeFile(f);
  EXPECT_EQ(after, before);
  EXPECT_EQ(ReadWholeFile(Dxf.PartsListPath()), listBefore);
  EXPECT_TRUE(Dxf.Enable);  // the switch stays as the DXF run left it
}

TEST_F(ProjectOutput, TheQuotePricesTheProjectsOwnMaterialsWhetherShownOrNot) {
  MakeProject({15, 60, 30});
  // Price every stock of the project at $2.
  Calc->Run(TProjectListCommand::AllCabinets);
  Calc->CutClockTimer();
  for (int i = 0; i < Wood1.PartCount; ++i) Book.Prices.emplace_back(Wood1.PartTable[i].TextStock, 2.0);
  Projects.Controls.LaborCosts = "100";

  auto price = [&](bool shown) {
    Calc->ShowEstimation = shown;
    Printed.clear();
    Quote->PrintQuoteFormExecute();
    EXPECT_TRUE(Quote->QuoteClockTimer());
    EXPECT_EQ(Printed.size(), 1u);
    if (Printed.empty()) return std::string();
    std::string line = Printed[0][1];
    line.erase(line.find_last_not_of(' ') + 1);
    return line.substr(line.find("Quote: $"));
  };
  const std::string shown = price(true);
  const double total = Engine->MaterialsTotal();
  EXPECT_GT(total, 0);
  Fraction1.RealValue = 100 + total;
  Fraction1.FormatDecimal();
  EXPECT_EQ(shown, "Quote: $" + Fraction1.ReturnData);
  EXPECT_EQ(price(false), shown);

  // The printed quote: the customer block and one line per cabinet.
  const Strings& q = Printed[0];
  EXPECT_EQ(q[1].substr(0, 25), "Todays Date: 12/25/2026  ");
  EXPECT_TRUE(std::any_of(q.begin(), q.end(), [](const std::string& l) { return l.rfind("Customer:", 0) == 0; }));
  Strings cabinets;
  for (const std::string& l : q)
    if (l.rfind("Cab", 0) == 0 && l.rfind("Cabinet(s):", 0) != 0) cabinets.push_back(l.substr(0, 30));
  EXPECT_EQ(cabinets.size(), 3u);
  EXPECT_EQ(q[q.size() - 3].substr(0, 30), "Cab2.k3D                      ");
  const std::string size = "60 x 34 1/2 x 24";  // one blank after a whole inch
  EXPECT_EQ(q[q.size() - 3].substr(30, size.size() + 1), size + " ");
}

TEST_F(ProjectOutput, AQuoteOfNothingOrLessIsZero) {
  MakeProject({24});
  Projects.Controls.LaborCosts = "-500";
  Quote->PrintQuoteFormExecute();
  ASSERT_TRUE(Quote->QuoteClockTimer());
  ASSERT_EQ(Printed.size(), 1u);
  std::string line = Printed[0][1];
  line.erase(line.find_last_not_of(' ') + 1);
  EXPECT_EQ(line.substr(60), "Quote: $0");
}

// A project list stopped by a 45 corner cabinet whose face has no opening
// names that cabinet and its face, first, middle or last.
TEST_F(ProjectOutput, AProjectListStoppedByAClosedCornerFaceNamesTheCabinet) {
  struct Case {
    std::vector<int> closed;  // the slots of corner cabinets as wide as they are deep
    const char* words;
  } cases[] = {
      {{1},
       "The 45 corner cabinet A2 is too narrow for its depth: the face has no opening between the stiles. Make the "
       "\"Cabinet Width\" larger or the \"Cabinet Depth\" smaller, and save it in the project."},
      {{0, 2},
       "The 45 corner cabinets A1 and A3 are too narrow for their depth: the face has no opening between the "
       "stiles. Make the \"Cabinet Width\" larger or the \"Cabinet Depth\" smaller, and save them in the project."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    MakeProject({30, 30, 30});
    for (int slot : c.closed) {
      TCabinetRecord corner = test::EvenFaceFrameCabinet();
      corner.Milling[MillingItem::Corner45] = 1;
      corner.dims[Dim::CabinetWidth] = corner.dims[Dim::CabinetDepth];
      corner.FileName.Set("Corner" + std::to_string(slot + 1) + ".k3D");
      ASSERT_TRUE(CopyCabinetToSlot(corner, Projects.Project(), slot, TSlotCopy::All));
    }
    Projects.FillCabinetList();
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    Calc->Run(TProjectListCommand::AllCabinets);
    Calc->CutClockTimer();
    EXPECT_FALSE(Calc->ReportWritten);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    const std::string said = Boxes.Shown[0].Message;
    ASSERT_GE(said.size(), std::string(c.words).size());
    EXPECT_EQ(said.substr(said.size() - std::string(c.words).size()), c.words) << said;
  }
}

TEST_F(ProjectOutput, AStoppedCalculationPrintsNoQuote) {
  MakeProject({24, 1});
  Boxes.Answers = {TBoxButton::Ok};
  Quote->PrintQuoteFormExecute();
  EXPECT_FALSE(Quote->QuoteClockTimer());
  EXPECT_TRUE(Printed.empty());
  EXPECT_TRUE(Calc->ListViewer);
}

TEST_F(ProjectOutput, LaborCostsTakeOnlyNumbersWithAPoint) {
  struct Case {
    const char* Text;
    double Stored;
    bool Warned;
  } cases[] = {{"250.50", 250.5, false}, {"80", 80, false},    {"12,5", 80, true},     {"abc", 80, true},
               {"nan", 80, true},       {"NAN", 80, true},     {"inf", 80, true},      {"-Infinity", 80, true},
               {"1e999", 80, true},     {"", 80, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Boxes.Shown.clear();
    if (c.Warned) Boxes.Answers.push_back(TBoxButton::Ok);
    Quote->LaborCostsChange(c.Text);
    EXPECT_EQ(Projects.Project().LaborCost, c.Stored);
    // Warned once the person is done with the edit, not at the key.
    EXPECT_FALSE(ShownBox(kLaborNotNumeric));
    Quote->LaborCostsDone();
    EXPECT_EQ(ShownBox(kLaborNotNumeric), c.Warned);
  }
  // A quote on a text of letters stops before the calculation.
  MakeProject({15});
  Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  Quote->LaborCostsChange("abc");
  EXPECT_FALSE(Quote->QuoteClockTimer());
  EXPECT_TRUE(Printed.empty());
  // So does one on "nan" or "inf", which would price the job at nothing.
  for (const char* text : {"nan", "inf"}) {
    SCOPED_TRACE(text);
    Boxes.Answers = {TBoxButton::Ok, TBoxButton::Ok};
    Boxes.Shown.clear();
    Quote->LaborCostsChange(text);
    EXPECT_FALSE(Quote->QuoteClockTimer());
    EXPECT_TRUE(ShownBox(kLaborNotNumeric));
    EXPECT_TRUE(Printed.empty());
  }
}

std::string Trim(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

TEST_F(ProjectOutput, LinearFeetListEachBoardInWholeFeetRoundedUp) {
  Strings shown;
  Quote->ShowViewer = [&](const Strings& lines) { shown = lines; };
  Boxes.Answers = {TBoxButton::Ok};
  Quote->LinearFeetExecute();
  EXPECT_EQ(LastBox(), "Please select the desired cutlist first.");
  EXPECT_TRUE(shown.empty());

  // Four oak boards 1 1/2 x 3/4 x 36 with 5% waste: 12.6 feet, bought as 13.
  auto oak = [&] {
    Wood1.PartTable.assign(1, TPartRowRecord{4, 36, 0.75, 1.5, "Oak-3/4", "Top Rail(s)", "A1"});
    Wood1.PartCount = 1;
    Wood1.Waste = 5;
  };
  oak();
  Quote->LinearFeetExecute();
  std::string width = Session.LengthText(Session.Cabinet().dims[Dim::CabinetWidth]);
  width.erase(width.find_last_not_of(' ') + 1);  // one blank before the "x", a whole inch too
  const Strings expected = {"Todays Date: 12/25/2026",
                            "Cabinet Name: " + Session.Cabinet().FileName.Get(),
                            "Cabinet Size: " + width + " x 34 1/2 x 24",
                            std::string(95, '-'),
                            "Linear Feet Calculation:",
                            "Feet:                         Material Type:                Selection:",
                            std::string(95, '-'),
                            "13                            Oak                           1 x 2",
                            std::string(95, '-')};
  Strings trimmed;
  for (const std::string& l : shown) trimmed.push_back(Trim(l));
  EXPECT_EQ(trimmed, expected);

  // The exact list asks for the machine loss, names it and adds it to the
  // width; after a project list the customer block stands in place of the
  // cabinet.
  MakeProject({24, 60});
  Calc->Run(TProjectListCommand::AllCabinets);
  Calc->CutClockTimer();
  oak();
  TScriptedFractionWindow window;
  window.Steps.push_back([](TFractionInput& in) {
    in.EditChanged("1");
    in.AbortClick();
  });
  IFractionWindow* previous = SetDefaultFractionWindow(&window);
  Quote->ExactLinearFeetExecute();
  SetDefaultFractionWindow(previous);
  EXPECT_EQ(window.Captions, Strings{"Machine Loss:"});
  EXPECT_EQ(Wood1.MachineLoss, 1.0);
  ASSERT_GT(shown.size(), 8u);
  EXPECT_EQ(shown[1], std::string(95, '-'));
  EXPECT_EQ(Trim(shown[2]), "Customer:                                                   Wood Shop:");
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& l) {
    return Trim(l) == "Exact Linear Feet Calculation: Plus Machine Loss: 1";
  }));
  EXPECT_EQ(Trim(shown[shown.size() - 2]),
            "13                            Oak                           1 x " + Trim(Session.LengthText(2.5)));
}

// The decimal numbers of a text: its runs of digits with a point inside.
Strings DecimalsIn(const std::string& text) {
  Strings numbers;
  for (std::size_t i = 0; i < text.size();) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && (std::isdigit(static_cast<unsigned char>(text[i])) || text[i] == '.')) ++i;
    std::string number = text.substr(start, i - start);
    while (!number.empty() && number.back() == '.') number.pop_back();
    if (number.find('.') != std::string::npos) numbers.push_back(number);
  }
  return numbers;
}

// The float a number names, widened: the value a size the drawing kept in a
// float has in the part table.
double AsFloat(const std::string& number) { return static_cast<float>(std::stod(number)); }
// A size written in the digits of the float's binary neighbour
// ("22.6219997406006") in place of the decimal it was stored as.
bool FloatTail(const std::string& number) {
  return FloatText(AsFloat(number)) == number && StoredText(AsFloat(number)) != number;
}
// A size written as it was stored ("22.622") whose float has such a tail.
bool StoredFloat(const std::string& number) {
  return StoredText(AsFloat(number)) == number && FloatText(AsFloat(number)) != number;
}

// A project whose part sizes the drawing keeps in floats (a 61 in. cabinet
// in three sections: thirds, such as 18.333334), in decimals: every
// text output writes each size as it was stored, none in the digits of the
// float's binary neighbour; and the nesting, which takes the part sizes from
// the parts list, still places every part.
TEST_F(ProjectOutput, EveryOutputWritesTheSizesAsTheyWereStored) {
  Fraction1.FractionOn = false;
  Fraction1.DecimalOn = true;
  Wood1.FilePath = Data;
  MakeProject({24, 61});
  struct TOutput {
    std::string Name;
    std::string Text;
    bool HoldsStoredFloats;  // sizes of the drawing's floats are written in it as numbers
  };
  std::vector<TOutput> outputs;
  const auto joined = [](const Strings& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
  };

  // The three-section cabinet's own full list, with its milling reports.
  Session.ProjectSlot = 1;
  ASSERT_TRUE(Projects.LoadProjectSlot());
  Model->Rebuild();
  Commands->Driver.ProjectSlot = 1;
  Commands->RunSingleCabinet(TCutListKind::Full);
  // The fixture is what it says: sizes of the part table are floats whose
  // binary tail differs from the decimal they were stored as.
  int floats = 0;
  for (int i = 0; i < Wood1.PartCount; ++i)
    for (double v : {Wood1.PartTable[std::size_t(i)].Length, Wood1.PartTable[std::size_t(i)].Width})
      if (FloatText(v) != StoredText(v)) ++floats;
  ASSERT_GT(floats, 0) << "no size of the cabinet is a float's neighbour";
  outputs.push_back({"full cut list", joined(Cut1.List), false});

  Calc->Run(TProjectListCommand::AllCabinets);
  Calc->CutClockTimer();
  outputs.push_back({"project cut list", joined(Calc->Cut1.List) + joined(Calc->DadoList.List), false});
  ASSERT_EQ(Commands->ExportCutList().rfind("Export saved as", 0), 0u);
  outputs.push_back({"Cutlist.csv", ReadWholeFile(Data / "Cutlist.csv").value_or(""), true});
  Strings feet;
  Quote->ShowViewer = [&](const Strings& lines) { feet = lines; };
  Quote->LinearFeetExecute();
  outputs.push_back({"linear feet", joined(feet), false});
  Calc->Run(TProjectListCommand::AllCabinetsRipList);
  Calc->CutClockTimer();
  outputs.push_back({"project rip list", joined(Calc->Cut1.List), false});
  Projects.Controls.LaborCosts = "100";
  Quote->PrintQuoteFormExecute();
  ASSERT_TRUE(Quote->QuoteClockTimer());
  ASSERT_EQ(Printed.size(), 1u);
  outputs.push_back({"quote", joined(Printed[0]), false});

  ProjectDxfRun(TDxfProjectKind::AllCabinets, TBoxButton::Yes);
  ASSERT_EQ(NestClocks, 1);
  outputs.push_back({"DXFParts.txt", ReadWholeFile(Dxf.PartsListPath()).value_or(""), true});
  // The nesting, as its clock runs it, on the list just written.
  const std::size_t sheetParts = Dxf.NestPath.size();
  ASSERT_GT(sheetParts, 0u);
  ASSERT_TRUE(Dxf.NestSheets()) << Dxf.NestMessage;
  EXPECT_TRUE(Dxf.NestPath.empty()) << Dxf.NestPath.size() << " of " << sheetParts << " parts were not placed";
  EXPECT_EQ(joined(Dxf.NestSkipped), "");
  outputs.push_back({"nest sheets and labels", joined(Dxf.NestedFiles) + joined(Dxf.DXFLable), false});

  for (const TOutput& o : outputs) {
    SCOPED_TRACE(o.Name);
    ASSERT_FALSE(o.Text.empty());
    int tails = 0, stored = 0;
    Strings tailed;  // the first lines that hold a tail
    std::istringstream lines(o.Text);
    for (std::string line; std::getline(lines, line);) {
      const Strings numbers = DecimalsIn(line);
      const auto n = std::count_if(numbers.begin(), numbers.end(), FloatTail);
      tails += static_cast<int>(n);
      stored += static_cast<int>(std::count_if(numbers.begin(), numbers.end(), StoredFloat));
      if (n > 0 && tailed.size() < 3) tailed.push_back(line);
    }
    EXPECT_EQ(tails, 0) << "sizes written in the digits of the float's tail, as in:\n" << joined(tailed);
    if (o.HoldsStoredFloats) {
      EXPECT_GT(stored, 0) << "no float's size written as it was stored";
    }
  }
}

// Line boring a cabinet's "Hole Spacing" cannot step is left out of the part
// files: the run that drew it says so in one box, naming the cabinet, before
// its nesting question; the next run, over good cabinets, says nothing.
TEST_F(ProjectOutput, LineBoringLeftOutIsToldOnceByItsOwnRunOnly) {
  // The rebuild hands the cabinet's line-boring values to the writer, as the
  // main window's does.
  Session.Services.RebuildCabinetModel = [this] {
    Model->Rebuild();
    SetLineBoring(Dxf, Model->Layout().LineBoring);
  };
  auto bored = [](const char* name, double spacing) {
    TCabinetRecord c = test::ThreeSectionsWhole();
    c.Milling[MillingItem::ShelvesAdjustable] = 1;  // adjustable shelves
    c.Milling[MillingSwitch::LineBoreEnable] = 1;
    c.thk[Machining::HoleSpacing] = spacing;
    c.FileName.Set(name);
    return c;
  };
  const double good = 32 / 25.4;
  struct Case {
    const char* label;
    std::function<void(double badSpacing)> run;  // a run over Cab1 (that spacing) and, in a project, Cab2
  };
  const Case cases[] = {
      {"Full Cutlist DXF",
       [&](double spacing) {
         PersonsEdit(Session) = bored("Cab1.k3D", spacing);
         Session.RebuildCabinetModel();
         Runs->SingleCommand(TDxfSingleKind::Full);
         Runs->SingleClockTimer(TDxfSingleKind::Full);
       }},
      {"All Bodies DXF",
       [&](double spacing) {
         TProjectRecord& p = Projects.Project();
         p.CabinetCount = 2;
         ASSERT_TRUE(CopyCabinetToSlot(bored("Cab1.k3D", spacing), p, 0, TSlotCopy::All));
         ASSERT_TRUE(CopyCabinetToSlot(bored("Cab2.k3D", good), p, 1, TSlotCopy::All));
         Projects.FillCabinetList();
         Runs->ProjectCommand(TDxfProjectKind::AllBodies);
         Calc->CutClockTimer();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    for (double bad : {0.0, -1.25}) {
      SCOPED_TRACE(bad);
      Boxes.Shown.clear();
      Boxes.Answers = {TBoxButton::Ok, TBoxButton::No};
      c.run(bad);
      const Strings shown = BoxTexts();
      ASSERT_EQ(shown.size(), 2u);
      EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Warning);
      EXPECT_EQ(shown[0], "The line-boring rows of Cab1.k3D were not drawn: the cabinet's \"Hole Spacing\" is 0, "
                          "less than 0 or too small to step along a row.");
      EXPECT_EQ(Boxes.Shown[1].Kind, TBoxKind::Question);
      EXPECT_TRUE(Form.Messages.empty());
      // The files are written all the same, without the rows.
      EXPECT_FALSE(DxfFiles().empty());
    }
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::No};
    c.run(good);
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Question);
  }
}

// "Job.kpJ" of a 24 in. and a 30 in. cabinet, the first in the editor and
// widened to 26 in., not saved; then each command that reads or writes the
// project, its question answered Yes, No or left by Escape, and the step of
// the command that follows declined (its file dialog cancelled, its own
// question answered No). Yes saves the edit into the project and the
// command goes on with it; No goes on with the project's saved cabinet and
// a box says so; Escape stops the command before it reads or writes a
// thing. The prints, lists and files show which cabinet was used, and the
// edit is on screen when the command is done, also where the command
// loads the project's cabinet afresh.
TEST_F(ProjectOutput, EveryCommandOnTheProjectAsksAboutTheEditOnScreenAndUsesTheAnswer) {
  MakeCabinet("Left.k3D", 24);
  MakeCabinet("Right.k3D", 30);
  MakeCabinet("Extra.k3D", 18);
  SelectCabinets({"Left.k3D", "Right.k3D"});
  Projects.AddCabinetsClick();
  Projects.CabinetLoadClockTimer();
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  Projects.SaveJobAsExecute();
  const fs::path job = Data / "Projects" / "Job.kpJ";
  const auto jobFile = ReadWholeFile(job);
  ASSERT_TRUE(jobFile);
  ASSERT_EQ(ReadProject("Job.kpJ")->Dims[Dim::CabinetWidth][0], 24);
  // The project as its file has it, its first cabinet in the editor.
  const auto reopen = [&] {
    Session.MarkSaved();
    Projects.CloseProjectExecute();
    ASSERT_TRUE(WriteFileAtomic(job, *jobFile));
    fs::remove(Data / "Projects" / "Job3.kpJ");
    Projects.RefreshProjectList();
    OpenFromList("Job.kpJ");
    ASSERT_TRUE(Projects.EditorHoldsProjectCabinet());
  };
  // The lists and the DXF parts list of the project as its file has it.
  std::vector<Row> savedRows;
  Strings savedParts;
  const std::string words = "The project's saved cabinet \"A1-Left.k3D\" will be used, not the change on screen, "
                            "which is not saved in the project.";
  const std::string question =
      "This cabinet has not been saved, do you wish to save it into the project \"Job.kpJ\"?";
  double placed = 0;  // the width of the cabinet Set Cabinet In Room took
  const auto printedWidth = [this] {
    for (const Strings& print : Printed)
      for (const std::string& l : print)
        if (l.rfind("Left.k3D", 0) == 0) return l.substr(30, l.find(" x ", 30) - 30);
    return std::string("(nothing printed)");
  };

  struct TCommand {
    const char* what;
    std::vector<TBoxButton> before;  // answers to the command's boxes before the question
    std::vector<TBoxButton> after;   // and after it, declining its next step
    std::function<void()> act;
    // What the command used, by what it printed, listed or wrote: true for
    // the edit on screen. Nothing to tell: none.
    std::function<std::optional<bool>()> used;
    // After No, says the project's saved cabinet will be used; Delete
    // Cabinet uses none: it deletes one.
    bool usesTheSaved = true;
  };
  const TCommand commands[] = {
      {"Save Project File As", {}, {},
       [&] {
         Files.Answers.push_back(Data / "Projects" / "Job3.kpJ");
         Projects.SaveJobAsExecute();
       },
       [&]() -> std::optional<bool> {
         if (!fs::exists(Data / "Projects" / "Job3.kpJ")) return std::nullopt;
         return ReadProject("Job3.kpJ")->Dims[Dim::CabinetWidth][0] == 26;
       }},
      {"the Quote Form", {}, {},
       [&] {
         Printed.clear();
         const int clocks = QuoteClocks;
         Quote->PrintQuoteFormExecute();
         if (QuoteClocks != clocks) Quote->QuoteClockTimer();
       },
       [&]() -> std::optional<bool> {
         if (Printed.empty()) return std::nullopt;
         std::string width = Session.LengthText(26);
         return printedWidth() == width.erase(width.find_last_not_of(' ') + 1);  // no blank before the "x" but one
       }},
      {"the project cut list", {}, {},
       [&] {
         Wood1.PartCount = 0;
         const int clocks = CutClocks;
         Calc->Run(TProjectListCommand::AllCabinets);
         if (CutClocks != clocks) Calc->CutClockTimer();
       },
       [&]() -> std::optional<bool> {
         if (Wood1.PartCount == 0) return std::nullopt;
         return ListedRows() != savedRows;
       }},
      {"the All Cabinets DXF run, nesting declined", {}, {TBoxButton::No},
       [&] {
         fs::remove(Dxf.PartsListPath());
         const int clocks = CutClocks;
         Runs->ProjectCommand(TDxfProjectKind::AllCabinets);
         if (CutClocks != clocks) Calc->CutClockTimer();
       },
       [&]() -> std::optional<bool> {
         if (!fs::exists(Dxf.PartsListPath())) return std::nullopt;
         return PartsList() != savedParts;
       }},
      {"Change Part In Project, declined", {}, {TBoxButton::No}, [&] { Projects.ChangeProjectPartClick(); }, {}},
      {"Change Part In Project, done", {}, {TBoxButton::Yes},
       [&] {
         const int loads = CabinetLoads;
         Projects.ChangeProjectPartClick();
         if (CabinetLoads != loads) Projects.CabinetLoadClockTimer();
       },
       {}},
      {"Change Project Grain, declined", {}, {TBoxButton::No}, [&] { Projects.GrainChangeProjectClick(); }, {}},
      {"Add Cabinets to this project, its dialog cancelled", {TBoxButton::No}, {},
       [&] {
         Files.Selections.push_back(std::nullopt);
         Projects.AddCabinetsClick();
       },
       {}},
      {"Add Cabinets to this project, a cabinet added", {TBoxButton::No}, {},
       [&] {
         SelectCabinets({"Extra.k3D"});
         const int loads = CabinetLoads;
         Projects.AddCabinetsClick();
         if (CabinetLoads != loads) Projects.CabinetLoadClockTimer();
       },
       {}},
      {"Delete Cabinet, declined", {}, {TBoxButton::No}, [&] { Projects.DeleteCabinetClick(); }, {}, false},
      {"Attach Project Information", {}, {},
       [&] {
         Session.Controls.ProjectIndex = ListIndex("Job.kpJ");
         Projects.AttachProjectNoteExecute();
       },
       [&]() -> std::optional<bool> {
         if (!InfoAttached(*ReadProject("Job.kpJ"))) return std::nullopt;
         return ReadProject("Job.kpJ")->Dims[Dim::CabinetWidth][0] == 26;
       }},
      {"Set Cabinet In Room", {}, {},
       [&] {
         Projects.PlaceEditedCabinet([&] {
           // The room builds the cabinet as the project holds it, in a model of its own.
           placed = Projects.Project().Dims[Dim::CabinetWidth][Projects.EditedSlot()];
           return true;
         });
       },
       [&]() -> std::optional<bool> {
         if (placed == 0) return std::nullopt;
         return placed == 26;
       }},
  };
  for (const char* unit : {"inches", "millimetres"}) {
    // Millimetres: fractions off, the unit choice moved on from inches.
    if (std::string(unit) == "millimetres") {
      ASSERT_TRUE(FractionSelectExecute(Units, Fraction1, Desktop));
    }
    reopen();
    Calc->Run(TProjectListCommand::AllCabinets);
    Calc->CutClockTimer();
    savedRows = ListedRows();
    ProjectDxfRun(TDxfProjectKind::AllCabinets, TBoxButton::No);
    savedParts = PartsList();
    ASSERT_FALSE(savedParts.empty());
    ASSERT_TRUE(Boxes.Answers.empty());
    for (const TCommand& c : commands) {
      for (TBoxButton answer : {TBoxButton::Yes, TBoxButton::No, TBoxButton::None}) {
        SCOPED_TRACE(std::string(c.what) + (answer == TBoxButton::Yes ? ", Yes" : answer == TBoxButton::No ? ", No" : ", Escape") +
                     ", in " + unit);
        // The project as its file has it, its first cabinet widened on screen.
        reopen();
        if (HasFatalFailure()) return;
        PersonsEdit(Session).dims[Dim::CabinetWidth] = 26;
        placed = 0;
        Boxes.Shown.clear();
        Boxes.Answers.assign(c.before.begin(), c.before.end());
        Boxes.Answers.push_back(answer);
        if (answer == TBoxButton::No && c.usesTheSaved) Boxes.Answers.push_back(TBoxButton::Ok);
        if (answer != TBoxButton::None) Boxes.Answers.insert(Boxes.Answers.end(), c.after.begin(), c.after.end());
        const std::size_t dialogs = Files.Titles.size();
        c.act();
        Files.Answers.clear();
        Files.Selections.clear();
        EXPECT_TRUE(Boxes.Answers.empty()) << "unanswered: " << Boxes.Answers.size() << ", last box: " << LastBox();
        const Strings shown = BoxTexts();
        ASSERT_GT(shown.size(), c.before.size()) << "no question";
        EXPECT_EQ(shown[c.before.size()], question);
        if (answer == TBoxButton::No) {
          ASSERT_GT(shown.size(), c.before.size() + 1);
          EXPECT_EQ(shown[c.before.size() + 1] == words, c.usesTheSaved) << shown[c.before.size() + 1];
        }
        if (answer == TBoxButton::None) {
          EXPECT_EQ(shown.size(), c.before.size() + 1) << "the command went on: " << LastBox();
          EXPECT_EQ(Files.Titles.size(), dialogs) << Files.Titles.back();
          EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 26);
        }
        EXPECT_EQ(ReadProject("Job.kpJ")->Dims[Dim::CabinetWidth][0], answer == TBoxButton::Yes ? 26 : 24);
        // Whatever the command showed or loaded meanwhile, the edit is on
        // screen when it ends: saved by Yes, kept unsaved by No or Escape.
        EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 26) << "the edit left the editor";
        EXPECT_EQ(Session.UpdateSavedState(), answer != TBoxButton::Yes);
        EXPECT_EQ(Projects.EditedSlot(), 0);
        if (c.used) {
          const std::optional<bool> onScreen = c.used();
          if (answer == TBoxButton::None) {
            EXPECT_FALSE(onScreen) << "the command read the project";
          } else {
            ASSERT_TRUE(onScreen) << "the command did not go on";
            EXPECT_EQ(*onScreen, answer == TBoxButton::Yes) << "the edit on screen used: " << *onScreen;
          }
        }
      }
    }
  }
}

// "Job.kpJ" of three cabinets, and each output command run over them with
// the editor holding a library file, the project's first, middle or last
// cabinet, the middle one widened and given a door and kept out of the
// command by No, or a template that belongs nowhere; each command done,
// stopped on the way (a cabinet of the project whose parts do not fit, a
// job print whose project lost cabinets meanwhile, a room that failed) or
// refused (the question about the edit left without an answer, a labour
// cost that is no number, a room that took nothing). Whatever the command
// loaded to make its output, the editor holds what the person left there
// when it ends: the same record, origin, kept edit, undo steps, chosen
// dimension and name. Change Part In Project, done, changes only that part
// of the project's cabinet in the editor and of the edit kept there.
TEST_F(ProjectOutput, EveryOutputGivesTheEditorBackAsThePersonLeftIt) {
  MakeJob({{"Left.k3D", 24}, {"Middle.k3D", 30}, {"Right.k3D", 36}});
  const fs::path job = Data / "Projects" / "Job.kpJ";
  const auto jobFile = ReadWholeFile(job);
  ASSERT_TRUE(jobFile);
  ASSERT_EQ(ReadProject("Job.kpJ")->Count(), 3);

  // The job print on a recording printer, its clocks run by the case.
  TRecordingPrinter printer;
  Cut1.Printer = &printer;
  TPrintCommands print(Cut1, Desktop, Dialog, Projects);
  bool armedA = false, armedB = false;
  print.ArmJobPrintingA = [&] { armedA = true; };
  print.DisarmJobPrintingA = [&] { armedA = false; };
  print.ArmJobPrintingB = [&] { armedB = true; };
  print.DisarmJobPrintingB = [&] { armedB = false; };
  TImage picture;
  picture.Width = 4;
  picture.Height = 3;
  picture.Pixels.assign(4 * 3 * 3, 0xFF);
  print.RequestPrintFrame = [&] { print.PrintCaptured(picture); };
  int shown = 0;
  print.ShowJobCabinet = [&](int i) { shown = i; };
  print.CutJobCabinet = [&] { Cut1.List = {"Cut list of " + Projects.Project().FileName[shown].Get()}; };
  const auto runJob = [&](bool cut) {
    print.AllCabinetsJobCutListExecute();
    for (int tick = 0; (armedA || armedB) && tick < 20; ++tick) {
      if (armedB) {
        print.JobPrintingBTimer();
        // The project loses its last two cabinets while the first prints.
        if (cut) Projects.Project().CabinetCount = 1;
      } else {
        print.JobPrintingATimer();
      }
    }
    EXPECT_FALSE(armedA || armedB) << "the job did not end";
  };

  struct TEditor {
    const char* what;
    std::function<void()> make;
    bool asked;  // each project command asks about the edit first
  };
  const auto pick = [this](int slot) {
    Projects.CabinetListChange(slot);
    Projects.CabinetLoadClockTimer();
    ASSERT_EQ(Projects.EditedSlot(), slot);
  };
  const TEditor editors[] = {
      {"a library file",
       [&] {
         // The project's middle cabinet saved into the library: the file's.
         pick(1);
         fs::remove(Data / "Cabinets" / "Mine.k3D");
         Files.Answers.push_back(Data / "Cabinets" / "Mine.k3D");
         Session.SaveFileExecute();
         ASSERT_EQ(Session.Origin().Kind, TCabinetOrigin::TKind::LibraryFile);
       },
       false},
      {"the first cabinet", [&] { pick(0); }, false},
      {"the middle cabinet", [&] { pick(1); }, false},
      {"the last cabinet", [&] { pick(2); }, false},
      {"the middle cabinet edited, the edit kept by No",
       [&] {
         pick(1);
         PersonsEdit(Session).dims[Dim::CabinetWidth] = 26;
         Session.Interior.Run(TInteriorCommand::AddDoor);
         ASSERT_FALSE(Session.Interior.UndoStore.Empty());
         // No to Change Project Grain's question keeps it; its own is declined.
         Boxes.Answers = {TBoxButton::No, TBoxButton::Ok, TBoxButton::No};
         Projects.GrainChangeProjectClick();
         ASSERT_NE(Session.KeptOrigin(), nullptr);
       },
       true},
      {"a template of neither",
       [&] {
         Boxes.Answers = {TBoxButton::Yes};  // the cabinet in memory goes
         Session.LoadTemplateExecute(false);
         ASSERT_EQ(Session.Origin().Kind, TCabinetOrigin::TKind::None);
       },
       false},
  };

  enum class TEnd { Done, Stopped, Refused };
  struct TCommand {
    const char* what;
    // Runs the command to its end `end`; false: it has no such end for
    // this editor. `asked`: the edit on screen is asked about first.
    std::function<bool(TEnd end, bool asked)> run;
    // Done, what the command sets on the project's cabinets, the one in the
    // editor among them; nothing else of the editor changes.
    std::function<void(TCabinetRecord&)> sets = nullptr;
  };
  // The answers to the question about a kept edit: No and the words after
  // it, or no answer at all, which refuses the command.
  const auto question = [this](TEnd end, bool asked) {
    if (!asked) return;
    if (end == TEnd::Refused) {
      Boxes.Answers.push_back(TBoxButton::None);
    } else {
      Boxes.Answers.insert(Boxes.Answers.end(), {TBoxButton::No, TBoxButton::Ok});
    }
  };
  // A cabinet of the project whose face frame leaves no room for its rails.
  const auto misfit = [this] { Projects.Project().Dims[Dim::CabinetWidth][2] = 1; };
  // The part Change Part In Project sets in every cabinet.
  const auto choosePart = [this] {
    Wood.Controls.WoodKind = "Walnut-Ply";
    Wood.Controls.Thickness = "Thick: 11/16";
    Wood.CurrentThickness = 0.6875;
    Wood.Controls.CabinetPartsSortIndex = 0;
    return Wood.SelectedCategory();
  };
  const int category = choosePart();
  ASSERT_GE(category, 0);
  const TCommand commands[] = {
      {"the project cut list",
       [&](TEnd end, bool asked) {
         if (end == TEnd::Refused && !asked) return false;
         question(end, asked);
         if (end == TEnd::Stopped) {
           misfit();
           Boxes.Answers.push_back(TBoxButton::Ok);
         }
         const int clocks = CutClocks;
         Calc->Run(TProjectListCommand::AllCabinets);
         if (CutClocks != clocks) Calc->CutClockTimer();
         return true;
       }},
      {"a DXF run of the project",
       [&](TEnd end, bool asked) {
         if (end == TEnd::Refused && !asked) return false;
         question(end, asked);
         if (end == TEnd::Stopped) {
           misfit();
           Boxes.Answers.insert(Boxes.Answers.end(), {TBoxButton::Ok, TBoxButton::Ok});
         } else if (end == TEnd::Done) {
           Boxes.Answers.push_back(TBoxButton::No);  // nothing nested
         }
         const int clocks = CutClocks;
         Runs->ProjectCommand(TDxfProjectKind::AllCabinets);
         if (CutClocks != clocks) Calc->CutClockTimer();
         return true;
       }},
      {"the quote",
       [&](TEnd end, bool asked) {
         question(end, asked);
         if (end == TEnd::Stopped) {
           misfit();
           Boxes.Answers.push_back(TBoxButton::Ok);
         }
         if (end == TEnd::Refused && !asked) {
           Projects.Controls.LaborCosts = "fifty";
           Boxes.Answers.push_back(TBoxButton::Ok);
         }
         const int clocks = QuoteClocks;
         Quote->PrintQuoteFormExecute();
         if (QuoteClocks != clocks) Quote->QuoteClockTimer();
         return true;
       }},
      {"a job print",
       [&](TEnd end, bool asked) {
         if (end == TEnd::Refused && !asked) return false;
         question(end, asked);
         if (end != TEnd::Refused) Boxes.Answers.push_back(TBoxButton::Ok);  // paper
         runJob(end == TEnd::Stopped);
         return true;
       }},
      {"Set Cabinet In Room",
       [&](TEnd end, bool asked) {
         if (Session.Origin().Kind != TCabinetOrigin::TKind::ProjectSlot) {
           // Set nowhere, with words: a cabinet of no project.
           if (end != TEnd::Refused) return false;
           Boxes.Answers.push_back(TBoxButton::Ok);
         }
         question(end, asked);
         try {
           Projects.PlaceEditedCabinet([&] {
             // What the room takes is built in a model of the room's own:
             // the editor's is not rebuilt.
             if (end == TEnd::Stopped) throw std::runtime_error("the room failed");
             return end == TEnd::Done;
           });
         } catch (const std::runtime_error&) {
           EXPECT_EQ(end, TEnd::Stopped);
         }
         return true;
       }},
      {"Change Part In Project",
       [&](TEnd end, bool asked) {
         if (end == TEnd::Stopped) return false;
         question(end, asked);
         // Refused by the question about the edit, or else by No to Proceed.
         if (end == TEnd::Done || !asked) Boxes.Answers.push_back(end == TEnd::Done ? TBoxButton::Yes : TBoxButton::No);
         EXPECT_EQ(choosePart(), category);
         const int loads = CabinetLoads;
         Projects.ChangeProjectPartClick();
         if (CabinetLoads != loads) Projects.CabinetLoadClockTimer();
         const auto file = ReadProject("Job.kpJ");
         for (int s = 0; s < 3; ++s) {
           EXPECT_EQ(file->Mat[category][s].Get() == "Walnut-Ply", end == TEnd::Done) << "slot " << s;
           EXPECT_EQ(file->Thick[category][s] == 0.6875, end == TEnd::Done) << "slot " << s;
         }
         // The project takes the part, not the edit kept out of it.
         EXPECT_EQ(file->Dims[Dim::CabinetWidth][1], 30);
         return true;
       },
       [&](TCabinetRecord& r) {
         r.mat[category].Set("Walnut-Ply");
         r.thk[category] = 0.6875;
       }},
  };

  // What the person sees of the editor and works on in it.
  struct TSeen {
    TCabinetRecord record;
    std::string wood, name, dimension;
    TCabinetOrigin origin;
    std::optional<TCabinetOrigin> kept;
    int undoSteps = 0, chosen = 0;
    bool unsaved = false, showsKept = false;
  };
  const auto seen = [this] {
    auto s = std::make_unique<TSeen>();
    s->record = Session.Cabinet();
    s->wood = Wood.CurrentWood;
    s->name = Session.Controls.StatusBar3Panel1;
    s->dimension = Session.Controls.DimsSortText + " " + Session.Controls.StatusSettings1;
    s->origin = Session.Origin();
    if (const TCabinetOrigin* k = Session.KeptOrigin()) s->kept = *k;
    s->undoSteps = Session.Interior.UndoStore.Count();
    s->chosen = Session.State().CurrentDimension;
    s->unsaved = Session.UpdateSavedState();
    s->showsKept = Session.ShowsKeptEdit();
    return s;
  };
  for (const TCommand& c : commands)
    for (const TEditor& e : editors)
      for (TEnd end : {TEnd::Done, TEnd::Stopped, TEnd::Refused}) {
        SCOPED_TRACE(std::string(c.what) + " over " + e.what + ", " +
                     (end == TEnd::Done ? "done" : end == TEnd::Stopped ? "stopped" : "refused"));
        // The project as its file has it, its first cabinet in the editor.
        Session.MarkSaved();
        Projects.CloseProjectExecute();
        ASSERT_TRUE(WriteFileAtomic(job, *jobFile));
        Projects.RefreshProjectList();
        OpenFromList("Job.kpJ");
        const std::string labour = Projects.Controls.LaborCosts;
        Session.SelectDimension(Dim::CabinetDepth);
        e.make();
        if (HasFatalFailure()) return;
        // Chosen again: the cabinet picked chose the first dimension.
        Session.SelectDimension(Dim::CabinetDepth);
        Boxes.Answers.clear();
        Boxes.Shown.clear();
        const auto before = seen();
        const bool ran = c.run(end, e.asked);
        Projects.Controls.LaborCosts = labour;
        if (!ran) continue;
        Files.Answers.clear();
        EXPECT_TRUE(Boxes.Answers.empty()) << "unanswered: " << Boxes.Answers.size() << ", last box: " << LastBox();
        const auto after = seen();
        if (c.sets && end == TEnd::Done && before->origin.Kind == TCabinetOrigin::TKind::ProjectSlot)
          c.sets(before->record);
        EXPECT_EQ(after->record.dims[Dim::CabinetWidth], before->record.dims[Dim::CabinetWidth]);
        EXPECT_EQ(after->record.FileName.Get(), before->record.FileName.Get());
        EXPECT_EQ(std::memcmp(&after->record, &before->record, sizeof(TCabinetRecord)), 0) << "the record changed";
        EXPECT_EQ(after->wood, before->wood);
        EXPECT_EQ(after->name, before->name);
        EXPECT_EQ(after->origin, before->origin);
        EXPECT_EQ(after->kept, before->kept);
        EXPECT_EQ(after->undoSteps, before->undoSteps);
        EXPECT_EQ(after->chosen, before->chosen);
        EXPECT_EQ(after->dimension, before->dimension);
        EXPECT_EQ(after->unsaved, before->unsaved);
        EXPECT_EQ(after->showsKept, before->showsKept) << "the kept edit is no longer the one shown";
      }
}

// "Job.kpJ" of three cabinets, its middle one widened on screen, and a run
// over the project commanded: No to the question keeps the edit out of it.
// Widened once more before the run's clock comes, the cabinet on screen is
// not the edit the person answered for: the run reads no cabinet and says
// so, and the editor holds the second width where it came from.
// So for the project cut list and for the quote.
TEST_F(ProjectOutput, ARunThatFindsAnEditNobodyAnsweredForReadsNothingAndSaysSo) {
  MakeJob({{"Left.k3D", 24}, {"Middle.k3D", 30}, {"Right.k3D", 36}});
  Projects.CabinetListChange(1);
  Projects.CabinetLoadClockTimer();
  ASSERT_EQ(Projects.EditedSlot(), 1);
  struct TRun {
    const char* what;
    std::function<void()> command, clock;
  };
  const TRun runs[] = {
      {"the project cut list", [this] { Calc->Run(TProjectListCommand::AllCabinets); },
       [this] { Calc->CutClockTimer(); }},
      {"the quote", [this] { Quote->PrintQuoteFormExecute(); }, [this] { EXPECT_FALSE(Quote->QuoteClockTimer()); }},
  };
  double width = 31;
  for (const TRun& run : runs) {
    SCOPED_TRACE(run.what);
    PersonsEdit(Session).dims[Dim::CabinetWidth] = ++width;
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::No, TBoxButton::Ok};
    run.command();
    ASSERT_EQ(BoxTexts(), (Strings{"This cabinet has not been saved, do you wish to save it into the project "
                                   "\"Job.kpJ\"?",
                                   "The project's saved cabinet \"A2-Middle.k3D\" will be used, not the change on "
                                   "screen, which is not saved in the project."}));
    PersonsEdit(Session).dims[Dim::CabinetWidth] = width + 0.5;
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    Cut1.List.clear();
    Printed.clear();
    run.clock();
    EXPECT_EQ(BoxTexts(), Strings{"Nothing was made: the cabinet \"A2-Middle.k3D\" on screen has a change that is "
                                  "not saved in the project \"Job.kpJ\". Save it into the project, or leave it, "
                                  "then give the command again."});
    EXPECT_FALSE(Calc->ReportWritten);
    EXPECT_TRUE(Cut1.List.empty()) << Cut1.List.front();
    EXPECT_TRUE(Printed.empty());
    EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], width + 0.5);
    EXPECT_EQ(Session.Origin(), TCabinetOrigin::ProjectSlot("Job.kpJ", 1));
    EXPECT_EQ(ReadProject("Job.kpJ")->Dims[Dim::CabinetWidth][1], 30);
  }
}

}  // namespace
}  // namespace trevona
