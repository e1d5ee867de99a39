#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <ostream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "ProjectFixture.h"
#include "cabinet/PresetBuilder.h"
#include "support/Unprivileged.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

using test::ProjectFixture;
using Strings = std::vector<std::string>;
constexpr TBoxButton Ok = TBoxButton::Ok, Yes = TBoxButton::Yes, No = TBoxButton::No;

class ProjectCommands : public ProjectFixture {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    MakeCabinet("Base12.k3D", 12);
    MakeCabinet("Base18.k3D", 18);
    MakeCabinet("Base24.k3D", 24);
  }
  void ExpectFile(const std::string& name, const Strings& names, const std::vector<double>& widths) {
    auto p = ReadProject(name);
    EXPECT_EQ(Names(*p), names);
    ASSERT_EQ(static_cast<std::size_t>(p->Count()), widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_EQ(p->Dims[Dim::CabinetWidth][i], widths[i]) << i;
  }
  void LoadCabinet(int index) {
    Projects.CabinetListChange(index);
    Projects.CabinetLoadClockTimer();
  }
  // `name` of the projects folder opened with Open Project File.
  void OpenJobFile(const std::string& name) {
    ASSERT_EQ(Projects.OpenJobFileExecute(), TDeferred::Armed);
    Files.Answers.push_back(Data / "Projects" / name);
    Projects.OpenJobClockTimer();
  }
  // The new project of the three cabinets, saved as Job.kpJ.
  void MakeJob() {
    SelectCabinets({"Base12.k3D", "Base18.k3D", "Base24.k3D"});
    Projects.AddCabinetsClick();
    Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
    Projects.SaveJobAsExecute();
  }
};

TEST_F(ProjectCommands, AProjectThroughEveryFileCommand) {
  const auto outside = FilesOutsideProjects();
  const Strings three = {"Base12.k3D", "Base18.k3D", "Base24.k3D"};

  SelectCabinets(three);
  Projects.AddCabinetsClick();
  EXPECT_TRUE(Boxes.Shown.empty());
  ExpectFile("Untitled.kpJ", three, {12, 18, 24});
  EXPECT_FALSE(Session.Controls.LibraryEnabled);
  EXPECT_EQ(Projects.Controls.CabinetList[2].Text, "A3-Base24.k3D");
  EXPECT_EQ(CabinetLoads, 1);

  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  Projects.SaveJobAsExecute();
  ExpectFile("Job.kpJ", three, {12, 18, 24});
  EXPECT_EQ(Projects.OpenJob.FileName, "Job.kpJ");
  EXPECT_EQ(Session.Controls.ProjectIndex, ListIndex("Job.kpJ"));

  Projects.CloseProjectExecute();
  EXPECT_FALSE(Projects.IsOpen());
  EXPECT_EQ(Projects.SaveJob.FileName, "Untitled.kpJ");
  EXPECT_TRUE(Session.Controls.LibraryEnabled);

  OpenFromList("Job.kpJ");
  EXPECT_EQ(Projects.Project().Count(), 3);
  EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 12);
  EXPECT_EQ(Projects.SaveJob.FileName, "Job.kpJ");
  Projects.CloseProjectExecute();

  ASSERT_EQ(Projects.OpenJobFileExecute(), TDeferred::Armed);
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  Projects.OpenJobClockTimer();
  EXPECT_EQ(Projects.Project().Count(), 3);
  EXPECT_TRUE(Projects.Controls.ViewerEnabled == false);  // enabled again by the 750 ms step

  // An edit of slot 2 goes back into slot 2 only.
  LoadCabinet(1);
  EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 18);
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 30;
  Projects.QuickJobSaveClick();
  ExpectFile("Job.kpJ", three, {12, 30, 24});

  // Slot 1 deleted; the cabinet in the editor moved down with its slot.
  Projects.Controls.CabinetIndex = 0;
  Boxes.Answers = {Yes};
  Projects.DeleteCabinetClick();
  ExpectFile("Job.kpJ", {"Base18.k3D", "Base24.k3D"}, {30, 24});
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 33;
  Projects.QuickJobSaveClick();
  ExpectFile("Job.kpJ", {"Base18.k3D", "Base24.k3D"}, {33, 24});

  // Adding to the open project.
  Boxes.Answers = {No};
  SelectCabinets({"Base12.k3D"});
  Projects.AddCabinetsClick();
  ExpectFile("Job.kpJ", {"Base18.k3D", "Base24.k3D", "Base12.k3D"}, {33, 24, 12});

  EXPECT_EQ(FilesOutsideProjects(), outside);
}

// A file-size limit (ulimit -f) below the project's size: the save of an
// added cabinet is refused in the words of any write that cannot be made,
// the program goes on (the limit's signal does not end it), the old file
// stays with no temporary beside it, and the edit, kept in memory, is saved
// once the limit is raised.
TEST_F(ProjectCommands, AFileSizeLimitRefusesTheSaveAndTheProgramGoesOn) {
  MakeJob();
  MakeCabinet("Base30.k3D", 30);
  const fs::path job = Data / "Projects" / "Job.kpJ";
  const std::uintmax_t size = fs::file_size(job);
  int words[2];
  ASSERT_EQ(::pipe(words), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(words[0]);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = static_cast<rlim_t>(size / 2);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string said;
    try {
      Boxes.Answers = {No, Ok};  // added to the open project; the refusal seen
      SelectCabinets({"Base30.k3D"});
      Projects.AddCabinetsClick();
      TProjectRecord onDisk;
      said = LastBox() + "|" + std::to_string(Projects.Project().Count()) + " in memory|";
      said += ReadProjectFile(job, onDisk) ? std::to_string(onDisk.Count()) + " on disk" : "unreadable";
      ::setrlimit(RLIMIT_FSIZE, &old);
      Projects.QuickJobSaveClick();
    } catch (const std::exception& e) {
      said += e.what();
    }
    (void)!::write(words[1], said.data(), said.size());
    ::_exit(0);
  }
  ::close(words[1]);
  const std::string said = test::ReadAllAndClose(words[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(said, "The project \"Job.kpJ\" was not saved. Cannot write the file \"Job.kpJ\". The file would be larger "
                  "than the system lets a file be.|4 in memory|3 on disk");
  ExpectFile("Job.kpJ", {"Base12.k3D", "Base18.k3D", "Base24.k3D", "Base30.k3D"}, {12, 18, 24, 30});
  for (const auto& e : fs::directory_iterator(Data / "Projects"))
    EXPECT_FALSE(IsTemporaryName(e.path().filename().native())) << e.path();
}

TEST_F(ProjectCommands, FiftyCabinetsAtMost) {
  Strings names;
  for (int i = 0; i < 50; ++i) {
    names.push_back(std::string("C").append(std::to_string(i)).append(".k3D"));
    MakeCabinet(names.back(), 10 + i);
  }
  SelectCabinets(Strings(names.begin(), names.begin() + 48));
  Projects.AddCabinetsClick();
  ASSERT_EQ(Projects.Project().Count(), 48);
  const auto before = ReadWholeFile(Data / "Projects" / "Untitled.kpJ");

  Boxes.Answers = {No, Ok};
  SelectCabinets({names[48], names[49], "Base12.k3D"});
  Projects.AddCabinetsClick();
  EXPECT_EQ(LastBox(), "Cabinet limit of 50 per project has been reached.");
  EXPECT_EQ(Projects.Project().Count(), 48);
  EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Untitled.kpJ"), before);

  Boxes.Answers = {No};
  SelectCabinets({names[48], names[49]});
  Projects.AddCabinetsClick();
  auto p = ReadProject("Untitled.kpJ");
  EXPECT_EQ(p->Count(), 50);
  EXPECT_EQ(Names(*p), names);

  // Deleting slot 3 of a full project moves the others down, slot 50 into 49.
  Projects.Controls.CabinetIndex = 3;
  Boxes.Answers = {Yes};
  Projects.DeleteCabinetClick();
  p = ReadProject("Untitled.kpJ");
  EXPECT_EQ(p->Count(), 49);
  EXPECT_EQ(p->FileName[3].Get(), "C4.k3D");
  EXPECT_EQ(p->FileName[48].Get(), "C49.k3D");
  EXPECT_EQ(p->Dims[Dim::CabinetWidth][48], 59);
}

// A file that is not read whole leaves everything as it was.
TEST_F(ProjectCommands, DamagedFilesAreRefusedAndChangeNothing) {
  MakeJob();
  ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Broken.kpJ", std::string(1000, 'x')));
  ASSERT_TRUE(WriteFileAtomic(Data / "Cabinets" / "Broken.k3D", std::string(100, 'x')));
  const auto project = std::make_unique<TProjectRecord>(Projects.Project());
  auto same = [&] { return std::memcmp(&Projects.Project(), project.get(), sizeof(TProjectRecord)) == 0; };

  Boxes.Answers = {Ok};
  Projects.OpenJobFileExecute();
  Files.Answers.push_back(Data / "Projects" / "Broken.kpJ");
  Projects.OpenJobClockTimer();
  EXPECT_NE(LastBox().find("Broken.kpJ"), std::string::npos) << LastBox();
  EXPECT_TRUE(same());
  EXPECT_EQ(Projects.SaveJob.FileName, "Job.kpJ");

  Boxes.Answers = {Ok};
  OpenFromList("Broken.kpJ");
  EXPECT_TRUE(same());
  EXPECT_EQ(Projects.SaveJob.FileName, "Job.kpJ");
  EXPECT_EQ(Session.Controls.ProjectIndex, ListIndex("Job.kpJ"));

  // The next write still goes to the open project's own file.
  Projects.QuickJobSaveClick();
  EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Broken.kpJ"), std::string(1000, 'x'));

  Boxes.Answers = {No, Ok};
  SelectCabinets({"Base12.k3D", "Broken.k3D"});
  Files.Selections.back() = {Data / "Cabinets" / "Broken.k3D"};
  Projects.AddCabinetsClick();
  EXPECT_NE(LastBox().find("Broken.k3D"), std::string::npos) << LastBox();
  EXPECT_TRUE(same());
}

// Deleting the cabinet that is in the editor: the next quick save must not
// put it over the cabinet that moved into its slot, and the editor goes on
// with the cabinet the list shows, whose edits are saved.
TEST_F(ProjectCommands, ADeletedCabinetIsNeverSavedOverItsSuccessor) {
  MakeJob();
  LoadCabinet(1);
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 40;
  Projects.Controls.CabinetIndex = 1;
  const int loads = CabinetLoads;
  Boxes.Answers = {No, Yes};  // the edit left out of the project; the delete
  Projects.DeleteCabinetClick();
  EXPECT_TRUE(Boxes.Answers.empty());
  // No box says the saved cabinet will be used: it is deleted.
  for (const TMessageBoxLayout& box : Boxes.Shown) EXPECT_EQ(box.Message.find("will be used"), std::string::npos);
  Projects.QuickJobSaveClick();  // before the load: nothing of the deleted one is stored
  ExpectFile("Job.kpJ", {"Base12.k3D", "Base24.k3D"}, {12, 24});
  EXPECT_FALSE(Session.CabinetFromProject());

  ASSERT_EQ(CabinetLoads, loads + 1);  // the window's clock loads the list's selection
  Projects.CabinetLoadClockTimer();
  EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 12);
  EXPECT_TRUE(Session.CabinetFromProject());
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 13;
  Projects.QuickJobSaveClick();
  ExpectFile("Job.kpJ", {"Base12.k3D", "Base24.k3D"}, {13, 24});

  // Deleting another cabinet than the one in the editor loads nothing.
  MakeCabinet("Base30.k3D", 30);
  Boxes.Answers = {No};
  SelectCabinets({"Base30.k3D"});
  Projects.AddCabinetsClick();
  Projects.CabinetLoadClockTimer();
  const int before = CabinetLoads;
  Projects.Controls.CabinetIndex = 2;
  Boxes.Answers = {Yes};
  Projects.DeleteCabinetClick();
  EXPECT_EQ(CabinetLoads, before);
}

// After an open the editor shows slot 0: its edits are saved, every time.
TEST_F(ProjectCommands, TheSlotShownAfterAnOpenIsSaved) {
  MakeJob();
  Projects.CloseProjectExecute();
  for (bool byList : {true, false}) {
    SCOPED_TRACE(byList);
    if (byList) {
      OpenFromList("Job.kpJ");
    } else {
      Projects.OpenJobFileExecute();
      Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
      Projects.OpenJobClockTimer();
    }
    PersonsEdit(Session).dims[Dim::CabinetWidth] = 14;
    Projects.QuickJobSaveClick();
    PersonsEdit(Session).dims[Dim::CabinetWidth] = 15;
    Projects.QuickJobSaveClick();
    ExpectFile("Job.kpJ", {"Base12.k3D", "Base18.k3D", "Base24.k3D"}, {15, 18, 24});
    EXPECT_TRUE(Session.CabinetFromProject());
    Projects.CloseProjectExecute();
  }
}

TEST_F(ProjectCommands, ANewProjectAsksBeforeReplacingAnotherProjectsFile) {
  SelectCabinets({"Base12.k3D"});
  Projects.AddCabinetsClick();
  ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Untitled.krm", "room"));
  const auto old = ReadWholeFile(Data / "Projects" / "Untitled.kpJ");

  // A new project over the open one: No keeps the old file and its rooms.
  Boxes.Answers = {Yes, No};
  SelectCabinets({"Base18.k3D"});
  Projects.AddCabinetsClick();
  EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Untitled.kpJ"), old);
  EXPECT_TRUE(fs::exists(Data / "Projects" / "Untitled.krm"));
  EXPECT_EQ(Names(Projects.Project()), Strings{"Base18.k3D"});

  // Yes replaces both.
  Projects.CloseProjectExecute();
  Boxes.Answers = {Yes};
  SelectCabinets({"Base24.k3D"});
  Projects.AddCabinetsClick();
  ExpectFile("Untitled.kpJ", {"Base24.k3D"}, {24});
  EXPECT_FALSE(fs::exists(Data / "Projects" / "Untitled.krm"));
  EXPECT_NE(LastBox().find("Untitled.kpJ"), std::string::npos);
}

// A new project that may not replace the old file, or may not take the old
// project's read-only rooms away, changes nothing on disk: the refusal is
// said, and the old project and its rooms stay as they were.
TEST_F(ProjectCommands, ARefusedReplacementKeepsTheOldProjectAndItsRooms) {
  const fs::path job = Data / "Projects" / "Untitled.kpJ", room = Data / "Projects" / "Untitled.krm";
  struct Case {
    const char* what;
    fs::path readOnly;
    std::string refusal;
  };
  const Case cases[] = {
      {"project read-only", job,
       "The project \"Untitled.kpJ\" was not saved. Cannot write the file \"Untitled.kpJ\". It is read-only."},
      {"rooms read-only", room,
       "The project \"Untitled.kpJ\" was not saved. Cannot write the file \"Untitled.krm\". It is read-only."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Projects.CloseProjectExecute();
    fs::remove(job);
    fs::remove(room);
    SelectCabinets({"Base12.k3D"});
    Projects.AddCabinetsClick();
    Projects.CloseProjectExecute();
    ASSERT_TRUE(WriteFileAtomic(room, "room"));
    const auto old = ReadWholeFile(job);
    ASSERT_TRUE(old);
    test::GiveToUnprivileged(Data);
    ASSERT_EQ(::chmod(c.readOnly.c_str(), 0444), 0);
    const std::string answer = test::RunUnprivileged([&] {
      Boxes.Answers = {Yes, Ok};
      SelectCabinets({"Base24.k3D"});
      Projects.AddCabinetsClick();
      return LastBox() + "|" + (Projects.MayWriteProjectFile() ? "may write" : "may not write");
    });
    EXPECT_EQ(answer, c.refusal + "|may not write");
    EXPECT_TRUE(ReadWholeFile(job) == old) << "the old project was replaced";
    EXPECT_EQ(ReadWholeFile(room), std::optional<std::string>("room"));
    (void)::chmod(c.readOnly.c_str(), 0644);
  }
}

// Leaving a project whose cabinet was changed in the editor asks as the exit
// does: Yes saves the change into the project first, No drops it; a save
// that fails keeps the project open with the change.
TEST_F(ProjectCommands, LeavingAProjectAsksAboutItsUnsavedChange) {
  MakeJob();
  Files.Answers.push_back(Data / "Projects" / "JobA.kpJ");
  Projects.SaveJobAsExecute();
  const auto jobFile = ReadWholeFile(Data / "Projects" / "Job.kpJ");
  struct Case {
    const char* what;
    std::vector<TBoxButton> answers;  // the question's answer among them
    std::function<void()> leave;
  };
  const auto openJobA = [&] {
    if (Projects.OpenJobFileExecute() != TDeferred::Armed) return;
    Files.Answers.push_back(Data / "Projects" / "JobA.kpJ");
    Projects.OpenJobClockTimer();
  };
  const auto newProject = [&] {
    SelectCabinets({"Base12.k3D"});
    Projects.AddCabinetsClick();
    // The load the command arms: the new project's cabinet in the editor.
    if (Projects.IsOpen()) Projects.CabinetLoadClockTimer();
  };
  const Case cases[] = {
      {"list", {Yes}, [&] { OpenFromList("JobA.kpJ"); }},
      {"list", {No}, [&] { OpenFromList("JobA.kpJ"); }},
      {"open", {Yes}, openJobA},
      {"new", {Yes, Yes, Yes}, newProject},
      {"new", {Yes, No, Yes}, newProject},
      {"close", {Yes}, [&] { Projects.CloseProjectExecute(); }},
      {"close", {No}, [&] { Projects.CloseProjectExecute(); }},
  };
  for (const Case& c : cases) {
    const bool save = c.answers[c.answers.size() > 1 ? 1 : 0] == Yes;
    SCOPED_TRACE(std::string(c.what) + (save ? " saving" : " dropping"));
    ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Job.kpJ", *jobFile));
    Projects.CloseProjectExecute();
    OpenFromList("Job.kpJ");
    LoadCabinet(1);
    PersonsEdit(Session).dims[Dim::CabinetWidth] = 33.5;
    Boxes.Shown.clear();
    Boxes.Answers.assign(c.answers.begin(), c.answers.end());
    c.leave();
    EXPECT_TRUE(Boxes.Answers.empty());
    const auto texts = BoxTexts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(),
                         std::string("This cabinet has not been saved, do you wish to save it into the project "
                                     "\"Job.kpJ\"?")),
              1);
    EXPECT_NE(Projects.SaveJob.FileName, "Job.kpJ") << "the project was left";
    ExpectFile("Job.kpJ", {"Base12.k3D", "Base18.k3D", "Base24.k3D"}, {12, save ? 33.5 : 18, 24});
    // Saved or dropped, the change is not left in the editor to be asked
    // about again.
    EXPECT_FALSE(Session.UpdateSavedState());
  }

  // A save that fails leaves the project open with its change. (The closed
  // project's cabinet is in the editor as the project holds it: opening the
  // project again asks nothing.)
  Boxes.Shown.clear();
  OpenFromList("Job.kpJ");
  EXPECT_TRUE(Boxes.Shown.empty()) << LastBox();
  LoadCabinet(1);
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 33.5;
  Session.Controls.ShopDrawing = true;
  Boxes.Answers = {Yes, Ok};
  Projects.CloseProjectExecute();
  EXPECT_TRUE(Boxes.Answers.empty());
  EXPECT_EQ(Projects.SaveJob.FileName, "Job.kpJ");
  EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 33.5);
  EXPECT_TRUE(Projects.HasUnsavedChanges());
  Session.Controls.ShopDrawing = false;
  // Saved, nothing is left to ask about.
  Projects.QuickJobSaveClick();
  Boxes.Shown.clear();
  Projects.CloseProjectExecute();
  EXPECT_TRUE(Boxes.Shown.empty());
  ExpectFile("Job.kpJ", {"Base12.k3D", "Base18.k3D", "Base24.k3D"}, {12, 33.5, 24});
}


// Customer fields or a labour cost typed into the open project, and each way
// out of it: a pick in the project list, Open, New and Close. The project is
// asked about by its name: Yes writes what was typed into its file before
// the project is left, No leaves the file as it was, and a box closed
// without an answer keeps the project with what was typed.
TEST_F(ProjectCommands, TypedCustomerFieldsAreAskedAboutBeforeTheProjectIsLeft) {
  MakeJob();
  Projects.Controls.LaborCosts = "850.5";
  Projects.QuickJobSaveClick();
  Files.Answers.push_back(Data / "Projects" / "JobA.kpJ");
  Projects.SaveJobAsExecute();
  const auto jobFile = ReadWholeFile(Data / "Projects" / "Job.kpJ");
  const std::string question = "The project \"Job.kpJ\" has not been saved, do you wish to save it?";
  struct Typed {
    const char* what;
    std::function<void()> type;
    std::function<void(const TProjectRecord&, bool saved)> expect;
  };
  const Typed typed[] = {
      {"first name", [&] { Projects.CustomerChange(TCustomerField::FirstName, "Bob"); },
       [](const TProjectRecord& p, bool saved) { EXPECT_EQ(p.FirstName.Get(), saved ? "Bob" : "First"); }},
      // As the labour field takes what is typed.
      {"labour",
       [&] {
         Projects.Controls.LaborCosts = "920.75";
         Projects.Project().LaborCost = 920.75;
       },
       [](const TProjectRecord& p, bool saved) { EXPECT_EQ(p.LaborCost, saved ? 920.75 : 850.5); }},
  };
  struct Way {
    const char* what;
    std::vector<TBoxButton> before, after;  // the answers around the question's
    std::function<void()> leave;
  };
  const Way ways[] = {
      {"list", {}, {}, [&] {
         if (Projects.ProjectListingChange(ListIndex("JobA.kpJ")) == TDeferred::Armed)
           Projects.ProjectListChangeClockTimer();
       }},
      {"open", {}, {}, [&] {
         if (Projects.OpenJobFileExecute() != TDeferred::Armed) return;
         Files.Answers.push_back(Data / "Projects" / "JobA.kpJ");
         Projects.OpenJobClockTimer();
       }},
      {"new", {Yes}, {Yes}, [&] {
         SelectCabinets({"Base12.k3D"});
         Projects.AddCabinetsClick();
       }},
      {"close", {}, {}, [&] { Projects.CloseProjectExecute(); }},
  };
  for (const Typed& t : typed) {
    for (const Way& w : ways) {
      for (TBoxButton answer : {Yes, No, TBoxButton::None}) {
        const bool saved = answer == Yes, left = answer != TBoxButton::None;
        SCOPED_TRACE(std::string(t.what) + ", " + w.what + ", " + (saved ? "Yes" : left ? "No" : "no answer"));
        ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Job.kpJ", *jobFile));
        Projects.CloseProjectExecute();
        OpenFromList("Job.kpJ");
        t.type();
        Boxes.Shown.clear();
        Boxes.Answers.assign(w.before.begin(), w.before.end());
        Boxes.Answers.push_back(answer);
        if (left) Boxes.Answers.insert(Boxes.Answers.end(), w.after.begin(), w.after.end());
        w.leave();
        EXPECT_TRUE(Boxes.Answers.empty());
        const auto texts = BoxTexts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), question), 1);
        EXPECT_EQ(Projects.SaveJob.FileName != "Job.kpJ", left);
        t.expect(*ReadProject("Job.kpJ"), saved);
        if (!left) {
          // Still typed in: leaving asks again, and Yes keeps it.
          Boxes.Shown.clear();
          Boxes.Answers = {Yes};
          Projects.CloseProjectExecute();
          EXPECT_EQ(BoxTexts(), Strings{question});
          t.expect(*ReadProject("Job.kpJ"), true);
        }
      }
    }
  }

  // No, and the open then cancelled or its file refused: nothing was left,
  // so the project keeps what was typed, still unsaved and not written;
  // leaving it later asks again, and No then leaves the file as it was.
  const fs::path damaged = Data / "Projects" / "Short.kpJ";
  ASSERT_TRUE(WriteFileAtomic(damaged, std::string(10, 'x')));
  for (const std::optional<fs::path>& pick : {std::optional<fs::path>{}, std::optional<fs::path>{damaged}}) {
    SCOPED_TRACE(pick ? "the open refused" : "the open cancelled");
    ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Job.kpJ", *jobFile));
    Projects.CloseProjectExecute();
    OpenFromList("Job.kpJ");
    Projects.CustomerChange(TCustomerField::FirstName, "Bob");
    Boxes.Shown.clear();
    Boxes.Answers = {No};
    ASSERT_EQ(Projects.OpenJobFileExecute(), TDeferred::Armed);
    Files.Answers.push_back(pick);
    if (pick) Boxes.Answers.push_back(TBoxButton::Ok);
    Projects.OpenJobClockTimer();
    EXPECT_EQ(Projects.SaveJob.FileName, "Job.kpJ");
    EXPECT_EQ(Projects.Controls.Customer[0], "Bob");
    EXPECT_EQ(*ReadWholeFile(Data / "Projects" / "Job.kpJ"), *jobFile);
    Boxes.Shown.clear();
    Boxes.Answers = {No};
    Projects.CloseProjectExecute();
    EXPECT_EQ(BoxTexts(), Strings{question});
    EXPECT_EQ(*ReadWholeFile(Data / "Projects" / "Job.kpJ"), *jobFile);
  }
}

// Shop fields typed in and the program ended: the shop is asked about. A
// box closed without an answer keeps the program and what was typed, No
// leaves Shop.inf as it was and the fields as it has them, Yes writes it.
TEST_F(ProjectCommands, TypedShopFieldsAreAskedAboutAtTheEnd) {
  const fs::path shop = Data / "Shop.inf";
  const std::string question = "The shop information has not been saved, do you wish to save it?";
  EXPECT_TRUE(Projects.MayEndWithShop()) << "nothing typed, nothing asked";
  EXPECT_TRUE(Boxes.Shown.empty());
  const auto before = ReadWholeFile(shop);
  const std::string city = Shop.City.Get();
  ASSERT_NE(city, "Truro");
  for (TBoxButton answer : {TBoxButton::None, No, Yes}) {
    SCOPED_TRACE(static_cast<int>(answer));
    Projects.ShopChange(TShopField::City, "Truro");
    Boxes.Shown.clear();
    Boxes.Answers = {answer};
    EXPECT_EQ(Projects.MayEndWithShop(), answer != TBoxButton::None);
    EXPECT_EQ(BoxTexts(), Strings{question});
    if (answer == Yes) {
      TShopRecord read{};
      ASSERT_TRUE(ReadRecordFile(shop, read));
      EXPECT_EQ(read.City.Get(), "Truro");
    } else {
      EXPECT_EQ(ReadWholeFile(shop), before);
      EXPECT_EQ(Shop.City.Get(), answer == No ? city : "Truro");
      EXPECT_EQ(Projects.Controls.Shop[static_cast<int>(TShopField::City)], answer == No ? city : "Truro");
    }
  }
  Boxes.Shown.clear();
  EXPECT_TRUE(Projects.MayEndWithShop());
  EXPECT_TRUE(Boxes.Shown.empty()) << LastBox();
}

// After "No" to replacing another project's file the new project has no
// file: every command that saves leaves that file (and its rooms) alone
// and says how to save; Save As gives the project its own file.
TEST_F(ProjectCommands, ANewProjectRefusedAnotherFileNeverWritesIt) {
  SelectCabinets({"Base12.k3D"});
  Projects.AddCabinetsClick();
  ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Untitled.krm", "room"));
  const auto old = ReadWholeFile(Data / "Projects" / "Untitled.kpJ");
  Boxes.Answers = {Yes, No};
  SelectCabinets({"Base18.k3D", "Base24.k3D"});
  Projects.AddCabinetsClick();
  ASSERT_EQ(Names(Projects.Project()), (Strings{"Base18.k3D", "Base24.k3D"}));
  EXPECT_FALSE(Projects.MayWriteProjectFile());

  Projects.Services.NoteEditor = [](const std::string&) { return std::string("sink left"); };
  struct Case {
    const char* what;
    std::vector<TBoxButton> answers;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"quick save", {Ok}, [&] { Projects.QuickJobSaveClick(); }},
      {"customer panel", {Ok}, [&] {
         Projects.ShowCustomerClick(true);
         Projects.CustomerChange(TCustomerField::LastName, "Walnut");
         Projects.ShowCustomerClick(false);
       }},
      {"note", {Ok}, [&] { Projects.AddNoteExecute(); }},
      {"information", {Ok}, [&] { Projects.AttachProjectNoteExecute(); }},
      {"part change", {Yes, Ok}, [&] { Projects.ChangeProjectPartClick(); }},
      {"delete", {Yes, Ok}, [&] {
         Projects.Controls.CabinetIndex = 1;
         Projects.DeleteCabinetClick();
       }},
  };
  Wood.Controls.CabinetPartsSortIndex = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Boxes.Answers.assign(c.answers.begin(), c.answers.end());
    c.run();
    EXPECT_TRUE(Boxes.Answers.empty());
    EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Untitled.kpJ"), old);
    EXPECT_EQ(LastBox(), "The project was not saved: the file \"Untitled.kpJ\" belongs to another project and was "
                         "left as it is. Use \"Save Project File As...\" to save this project under a name of its own.");
  }
  EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Untitled.krm"), std::optional<std::string>("room"));

  Files.Answers.push_back(Data / "Projects" / "Second.kpJ");
  Projects.SaveJobAsExecute();
  ExpectFile("Second.kpJ", {"Base18.k3D"}, {18});
  LoadCabinet(0);
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 19;
  Projects.QuickJobSaveClick();
  ExpectFile("Second.kpJ", {"Base18.k3D"}, {19});
  EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Untitled.kpJ"), old);
}

// Save As over another project's file replaces its room file too; over the
// project's own file the rooms stay.
TEST_F(ProjectCommands, SaveAsOverAnotherProjectTakesItsRoomFileAway) {
  MakeJob();
  ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Job.krm", "rooms of Job"));
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  Projects.SaveJobAsExecute();
  EXPECT_TRUE(fs::exists(Data / "Projects" / "Job.krm"));

  Projects.CloseProjectExecute();
  Boxes.Answers = {Yes};  // Untitled.kpJ, the first file of Job, is replaced
  SelectCabinets({"Base18.k3D"});
  Projects.AddCabinetsClick();
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  Projects.SaveJobAsExecute();
  ExpectFile("Job.kpJ", {"Base18.k3D"}, {18});
  EXPECT_FALSE(fs::exists(Data / "Projects" / "Job.krm"));
}

// The record's text holds Windows-1252 only: a name beyond it would be kept
// as another name, so it is refused when it is added.
TEST_F(ProjectCommands, ACabinetNameTheProjectCannotHoldIsRefused) {
  MakeCabinet("北京.k3D", 20);
  SelectCabinets({"Base12.k3D", "北京.k3D"});
  Boxes.Answers = {Ok};
  Projects.AddCabinetsClick();
  EXPECT_NE(LastBox().find("\"北京.k3D\""), std::string::npos) << LastBox();
  EXPECT_FALSE(Projects.IsOpen());
  EXPECT_FALSE(fs::exists(Data / "Projects" / "Untitled.kpJ"));

  MakeCabinet("Café.k3D", 21);  // in the code page: kept as it is
  SelectCabinets({"Café.k3D"});
  Projects.AddCabinetsClick();
  ExpectFile("Untitled.kpJ", {"Café.k3D"}, {21});
}

// A cabinet slot holding a length that is no number is refused as the
// cabinet file would be, by the slot's name; the open project stays.
TEST_F(ProjectCommands, AProjectWithALengthThatIsNoNumberIsRefused) {
  MakeJob();
  auto p = ReadProject("Job.kpJ");
  p->Dims[Dim::CabinetWidth][1] = std::nan("");
  ASSERT_TRUE(WriteProjectFile(Data / "Projects" / "Bad.kpJ", *p));
  p = ReadProject("Job.kpJ");
  p->Thick[Category::CabinetSideRight][2] = INFINITY;
  p->Dims[Dim::CabinetWidth][5] = std::nan("");  // past the cabinet count: never read
  ASSERT_TRUE(WriteProjectFile(Data / "Projects" / "BadThickness.kpJ", *p));
  // A damaged slot that lost its cabinet name is named by its place.
  p = ReadProject("Job.kpJ");
  p->FileName[2].Set("");
  p->Dims[Dim::CabinetHeight][2] = std::nan("");
  ASSERT_TRUE(WriteProjectFile(Data / "Projects" / "NoName.kpJ", *p));
  // A length longer than the longest the program takes is refused alike.
  p = ReadProject("Job.kpJ");
  p->Dims[Dim::CabinetWidth][1] = 1e300;
  ASSERT_TRUE(WriteProjectFile(Data / "Projects" / "Huge.kpJ", *p));
  // So is a negative one, or a denormal: the cut list would leave parts out.
  p = ReadProject("Job.kpJ");
  p->Dims[Dim::CabinetHeight][1] = -30;
  ASSERT_TRUE(WriteProjectFile(Data / "Projects" / "Negative.kpJ", *p));
  p = ReadProject("Job.kpJ");
  p->Thick[Category::CabinetTop][1] = 5e-324;
  ASSERT_TRUE(WriteProjectFile(Data / "Projects" / "Denormal.kpJ", *p));
  Projects.RefreshProjectList();
  const auto open = std::make_unique<TProjectRecord>(Projects.Project());

  Boxes.Answers = {Ok};
  Projects.OpenJobFileExecute();
  Files.Answers.push_back(Data / "Projects" / "Bad.kpJ");
  Projects.OpenJobClockTimer();
  EXPECT_EQ(LastBox(), "The project \"Bad.kpJ\" cannot be opened. The file \"Bad.kpJ\" is damaged: the dimension "
                       "\"" + std::string(kDimensionNames[1]) + "\" of cabinet A2-Base18.k3D is not a number.");
  Boxes.Answers = {Ok};
  OpenFromList("BadThickness.kpJ");
  EXPECT_NE(LastBox().find("of cabinet A3-Base24.k3D"), std::string::npos) << LastBox();
  Boxes.Answers = {Ok};
  OpenFromList("NoName.kpJ");
  EXPECT_EQ(LastBox(), "The project \"NoName.kpJ\" cannot be opened. The file \"NoName.kpJ\" is damaged: the dimension "
                       "\"" + std::string(kDimensionNames[0]) + "\" of cabinet number 3 of the project (a slot with no "
                       "cabinet name) is not a number.");
  Boxes.Answers = {Ok};
  OpenFromList("Huge.kpJ");
  EXPECT_EQ(LastBox(), "The project \"Huge.kpJ\" cannot be opened. The file \"Huge.kpJ\" is damaged: the dimension "
                       "\"" + std::string(kDimensionNames[1]) + "\" of cabinet A2-Base18.k3D is 1e+300, longer than "
                       "3937 inch, the longest length the program takes.");
  Boxes.Answers = {Ok};
  OpenFromList("Negative.kpJ");
  EXPECT_EQ(LastBox(), "The project \"Negative.kpJ\" cannot be opened. The file \"Negative.kpJ\" is damaged: the "
                       "dimension \"Cabinet Height\" of cabinet A2-Base18.k3D is -30, which is no length: a length "
                       "is never negative.");
  Boxes.Answers = {Ok};
  OpenFromList("Denormal.kpJ");
  EXPECT_NE(LastBox().find("is 5e-324, which is no length"), std::string::npos) << LastBox();
  EXPECT_EQ(std::memcmp(&Projects.Project(), open.get(), sizeof(TProjectRecord)), 0);
  EXPECT_EQ(Projects.SaveJob.FileName, "Job.kpJ");
}

TEST_F(ProjectCommands, DuplicatesAreFoundInTheStoredForm) {
  const std::string longName = "A very long cabinet file name 36.k3D";  // 36 characters
  MakeCabinet(longName, 36);
  SelectCabinets({longName, "Base12.k3D"});
  Projects.AddCabinetsClick();
  ASSERT_EQ(Names(Projects.Project()), (Strings{longName.substr(0, 30), "Base12.k3D"}));

  // The one that is not a duplicate is added, written and listed; the
  // warning names the one left out.
  Boxes.Answers = {No, Ok};
  SelectCabinets({longName, "Base18.k3D"});
  Projects.AddCabinetsClick();
  EXPECT_EQ(LastBox().rfind("Duplicate file names are not allowed", 0), 0u);
  EXPECT_NE(LastBox().find("Already in the project, not added: \"" + longName + "\"."), std::string::npos) << LastBox();
  const Strings three = {longName.substr(0, 30), "Base12.k3D", "Base18.k3D"};
  EXPECT_EQ(Names(Projects.Project()), three);
  ExpectFile("Untitled.kpJ", three, {36, 12, 18});
  ASSERT_EQ(Projects.Controls.CabinetList.size(), 3u);
  EXPECT_EQ(Projects.Controls.CabinetList[2].Text, "A3-Base18.k3D");

  // Only duplicates: nothing is added, and the words say so.
  Boxes.Answers = {No, Ok};
  SelectCabinets({"Base12.k3D"});
  Projects.AddCabinetsClick();
  EXPECT_NE(LastBox().find("not added: \"Base12.k3D\". No cabinet was added."), std::string::npos) << LastBox();
  ExpectFile("Untitled.kpJ", three, {36, 12, 18});
}

// A folder picked with cabinets adds none of them: they would sit in the
// project unsaved and unlisted.
TEST_F(ProjectCommands, AFolderAmongThePickedAddsNothing) {
  MakeJob();
  Boxes.Answers = {No, Ok};
  SelectCabinets({"Base12.k3D", "Drawers"});
  Projects.AddCabinetsClick();
  EXPECT_EQ(LastBox(), "Cannot select a folder, must be a cabinet. No cabinet was added.");
  EXPECT_EQ(Projects.Project().Count(), 3);
  ExpectFile("Job.kpJ", {"Base12.k3D", "Base18.k3D", "Base24.k3D"}, {12, 18, 24});
}

TEST_F(ProjectCommands, RefusalsWithoutAProjectTouchNoFile) {
  const auto before = FilesOutsideProjects();
  const auto listing = fs::exists(Data / "Projects" / "Untitled.kpJ");
  struct Case {
    std::function<void()> Run;
    std::string Message;
  };
  const Case cases[] = {
      {[&] { Projects.QuickJobSaveClick(); }, "There must be a project open to use this quick save button."},
      {[&] { Projects.SaveJobAsExecute(); }, "Sorry, cannot save project file until at least one cabinet"},
      {[&] { Projects.DeleteCabinetClick(); }, "There must be an open project to delete a cabinet file from it."},
      {[&] { Projects.ChangeProjectPartClick(); }, "Please open a project first, or start a new project."},
      {[&] { Projects.GrainChangeProjectClick(); }, "Please open a project first, or start a new project."},
      {[&] { Projects.AddNoteExecute(); }, "Please open a project to attach a note to a cabinet in a project."},
      {[&] { Projects.AttachProjectNoteExecute(); }, "Cannot attach project information while project is not open."},
  };
  for (const Case& c : cases) {
    Boxes.Answers = {Ok};
    c.Run();
    EXPECT_EQ(LastBox().rfind(c.Message, 0), 0u) << LastBox();
  }
  EXPECT_EQ(FilesOutsideProjects(), before);
  EXPECT_EQ(fs::exists(Data / "Projects" / "Untitled.kpJ"), listing);
}

// A save-as name that is not a project file name is refused; the project
// keeps its own file and name, and, as saved as before, asks nothing when
// it is closed.
TEST_F(ProjectCommands, SaveAsRefusesANameThatIsNoProject) {
  MakeJob();
  const auto before = ReadWholeFile(Data / "Projects" / "Job.kpJ");
  ASSERT_FALSE(Projects.HasUnsavedChanges());
  Boxes.Answers = {Ok};
  Files.Answers.push_back(Data / "Projects" / "Notes.txt");
  Projects.SaveJobAsExecute();
  EXPECT_NE(LastBox().find("Notes.txt"), std::string::npos);
  EXPECT_FALSE(fs::exists(Data / "Projects" / "Notes.txt"));
  EXPECT_EQ(Projects.SaveJob.FileName, "Job.kpJ");
  EXPECT_FALSE(Projects.HasUnsavedChanges()) << Projects.UnsavedQuestion();
  Projects.QuickJobSaveClick();
  EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Job.kpJ"), before);

  // A labour cost that is no number stops the save before anything is written.
  Projects.Controls.LaborCosts = "ten";
  Boxes.Answers = {Ok};
  Files.Answers.push_back(Data / "Projects" / "Other.kpJ");
  Projects.SaveJobAsExecute();
  EXPECT_EQ(LastBox(), "'ten' is not a valid floating point value.");
  EXPECT_FALSE(fs::exists(Data / "Projects" / "Other.kpJ"));
  // So does one that reads as a number the project file could not hold:
  // the program would refuse its own file when it is opened again.
  for (const char* text : {"nan", "inf", "-INF"}) {
    SCOPED_TRACE(text);
    Projects.Controls.LaborCosts = text;
    Boxes.Answers = {Ok};
    Files.Answers.push_back(Data / "Projects" / "Other.kpJ");
    Projects.SaveJobAsExecute();
    EXPECT_EQ(LastBox(), "'" + std::string(text) + "' is not a valid floating point value.");
    EXPECT_FALSE(fs::exists(Data / "Projects" / "Other.kpJ"));
  }
  EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Job.kpJ"), before);
}

// Every new project is written as "Untitled.kpJ": Save As neither offers
// that name nor takes it, and the project is saved under the next name.
TEST_F(ProjectCommands, SaveAsNeitherOffersNorTakesTheScratchName) {
  SelectCabinets({"Base12.k3D", "Base18.k3D"});
  Projects.AddCabinetsClick();
  ASSERT_EQ(Projects.SaveJob.FileName, "Untitled.kpJ");
  Files.Refusals.clear();
  Files.Answers.push_back(Data / "Projects" / "Untitled.kpJ");
  Files.Answers.push_back(Data / "Projects" / "Kitchen.kpJ");
  Projects.SaveJobAsExecute();
  EXPECT_EQ(Files.Refusals, (Strings{"Untitled.kpJ is the scratch project that every new project is written to; "
                                     "choose another name."}));
  ExpectFile("Kitchen.kpJ", {"Base12.k3D", "Base18.k3D"}, {12, 18});
  EXPECT_EQ(Projects.SaveJob.FileName, "Kitchen.kpJ");

  // A cancelled Save As of a new project keeps its name for the saves that follow.
  Projects.CloseProjectExecute();
  SelectCabinets({"Base24.k3D"});
  Boxes.Answers = {Yes};  // the first new project's "Untitled.kpJ" is replaced
  Projects.AddCabinetsClick();
  Files.Answers.push_back(std::nullopt);
  Projects.SaveJobAsExecute();
  EXPECT_EQ(Projects.SaveJob.FileName, "Untitled.kpJ");
}

// An edit recorded on one project cabinet is never undone onto another: every
// way a project's cabinet comes into the editor empties the undo store, and
// an Undo there changes neither the cabinet nor the project file.
TEST_F(ProjectCommands, UndoStaysWithTheCabinetItWasRecordedOn) {
  MakeJob();
  struct Way {
    const char* what;
    std::function<void()> load;  // puts slot 1 (Base18) in the editor
  };
  const Way ways[] = {
      {"the cabinet list", [&] { LoadCabinet(1); }},
      {"the project list", [&] {
         Projects.CloseProjectExecute();
         OpenFromList("Job.kpJ");
         LoadCabinet(1);
       }},
      {"Open Project File", [&] {
         Projects.CloseProjectExecute();
         Projects.OpenJobFileExecute();
         Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
         Projects.OpenJobClockTimer();
         LoadCabinet(1);
       }},
  };
  const auto job = ReadWholeFile(Data / "Projects" / "Job.kpJ");
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    Projects.CloseProjectExecute();
    ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Job.kpJ", *job));
    OpenFromList("Job.kpJ");
    LoadCabinet(0);
    ASSERT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 12);
    Session.Interior.Run(TInteriorCommand::AddMullion);
    ASSERT_FALSE(Session.State().UndoButtonDown) << "the mullion left no undo step";
    Projects.QuickJobSaveClick();  // the mullion saved into the project: nothing to ask
    Boxes.Shown.clear();
    w.load();
    EXPECT_TRUE(Boxes.Shown.empty()) << LastBox();
    ASSERT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 18);
    const auto file = ReadWholeFile(Data / "Projects" / "Job.kpJ");
    const TLayoutBytes layout = LayoutBytes(Session.Cabinet());
    EXPECT_TRUE(Session.State().UndoButtonDown);
    EXPECT_TRUE(Session.State().ClearCabinetDown);
    Session.Interior.Run(TInteriorCommand::Undo);
    EXPECT_TRUE(LayoutBytes(Session.Cabinet()) == layout) << "an undo step of Base12 landed on Base18";
    EXPECT_FALSE(Session.UpdateSavedState());
    EXPECT_TRUE(ReadWholeFile(Data / "Projects" / "Job.kpJ") == file);
  }
}

// A project's cabinet put in the editor without the cabinet list, by a pick
// in the project list or by Open Project File, comes in with nothing to
// undo: the step recorded on the cabinet there before (a mullion on Job's
// Base18) is never undone onto it (Job2's Base12, which has a mullion of
// its own).
TEST_F(ProjectCommands, APickedOrOpenedProjectsCabinetComesInWithNothingToUndo) {
  MakeJob();
  LoadCabinet(0);
  Session.Interior.Run(TInteriorCommand::AddMullion);
  Projects.QuickJobSaveClick();
  Files.Answers.push_back(Data / "Projects" / "Job2.kpJ");
  Projects.SaveJobAsExecute();
  Projects.CloseProjectExecute();
  const auto job = ReadWholeFile(Data / "Projects" / "Job.kpJ");
  const auto job2 = ReadWholeFile(Data / "Projects" / "Job2.kpJ");
  struct Way {
    const char* what;
    std::function<void()> load;  // puts Job2's first cabinet in the editor
  };
  const Way ways[] = {
      {"the project list", [&] { OpenFromList("Job2.kpJ"); }},
      {"Open Project File", [&] { OpenJobFile("Job2.kpJ"); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    Boxes.Answers = {No};  // a cabinet left unsaved by a failed case before
    Projects.CloseProjectExecute();
    Boxes.Answers.clear();
    ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Job.kpJ", *job));
    OpenFromList("Job.kpJ");
    LoadCabinet(1);
    ASSERT_EQ(static_cast<int>(Session.Cabinet().SectionCount), 1);
    Session.Interior.Run(TInteriorCommand::AddMullion);
    ASSERT_FALSE(Session.State().UndoButtonDown) << "the mullion left no undo step";
    Projects.QuickJobSaveClick();
    Boxes.Shown.clear();
    w.load();
    EXPECT_TRUE(Boxes.Shown.empty()) << LastBox();
    ASSERT_EQ(Projects.OpenJob.FileName, "Job2.kpJ");
    ASSERT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], 12);
    ASSERT_EQ(static_cast<int>(Session.Cabinet().SectionCount), 2);
    EXPECT_TRUE(Session.State().UndoButtonDown) << "Undo is offered on the cabinet just loaded";
    Session.Interior.Run(TInteriorCommand::Undo);
    EXPECT_EQ(static_cast<int>(Session.Cabinet().SectionCount), 2) << "Base18's undo step took Base12's mullion away";
    EXPECT_FALSE(Session.UpdateSavedState());
    EXPECT_TRUE(ReadWholeFile(Data / "Projects" / "Job2.kpJ") == job2);
  }
}

// A preset running on its timer stops when a project's cabinet comes into
// the editor, whichever way it comes (the cabinet list, the project list,
// Open Project File): its next ticks build nothing on that cabinet.
TEST_F(ProjectCommands, AProjectCabinetLoadStopsARunningPreset) {
  MakeJob();
  IPresetWindow window;
  TPresetBuilder builder{Session, Dialog, window};
  builder.BuilderMessage = false;
  const auto job = ReadWholeFile(Data / "Projects" / "Job.kpJ");
  struct Way {
    const char* what;
    std::function<void()> load;
  };
  const Way ways[] = {
      {"the cabinet list", [&] { LoadCabinet(1); }},
      {"the project list", [&] { OpenFromList("Job.kpJ"); }},
      {"Open Project File", [&] { OpenJobFile("Job.kpJ"); }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.what);
    Boxes.Answers = {No, No, No};
    Projects.CloseProjectExecute();
    ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Job.kpJ", *job));
    OpenFromList("Job.kpJ");
    LoadCabinet(2);
    builder.Start(0);
    for (int i = 0; i < 3; ++i) builder.BuilderTimer();
    ASSERT_TRUE(builder.BuilderTimerRuns()) << "the preset is not running";
    Boxes.Answers = {No, No, No};
    w.load();
    ASSERT_TRUE(Projects.IsOpen());
    if (builder.BuilderTimerRuns()) {
      ADD_FAILURE() << "the preset runs on after the load";
      builder.Stop();  // the next way starts without it
      continue;
    }
    const double width = Session.Cabinet().dims[Dim::CabinetWidth];
    const TLayoutBytes layout = LayoutBytes(Session.Cabinet());
    for (int i = 0; i < 10; ++i) builder.BuilderTimer();
    EXPECT_EQ(Session.Cabinet().dims[Dim::CabinetWidth], width);
    EXPECT_EQ(static_cast<int>(Session.Cabinet().SectionCount), static_cast<int>(layout[0]));
    EXPECT_TRUE(LayoutBytes(Session.Cabinet()) == layout) << "the preset built on the project's cabinet";
  }
}

TEST_F(ProjectCommands, PartAndGrainChangesReachEverySlot) {
  MakeJob();
  Wood.Controls.WoodKind = "Maple-Ply";
  Wood.Controls.Thickness = "Thick: 3/4";
  Wood.CurrentThickness = 0.75;
  Wood.Controls.CabinetPartsSortIndex = 0;
  const int category = Wood.SelectedCategory();
  ASSERT_GE(category, 0);
  Boxes.Answers = {Yes};
  Projects.ChangeProjectPartClick();
  EXPECT_EQ(LastBox(), "This will set the \"" + std::string(kMaterialCategoryNames[category]) +
                           "\" in each cabinet of project \"Job.kpJ\" to: Maple-Ply Thick: 3/4. Proceed?");
  auto p = ReadProject("Job.kpJ");
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(p->Mat[category][s].Get(), "Maple-Ply");
    EXPECT_EQ(p->Thick[category][s], 0.75);
  }

  Wood.CurrentWood = "Cherry";
  Wood.Build().CategoryMaterial[5].Set("Cherry-Solid");
  Boxes.Answers = {Yes};
  Projects.GrainChangeProjectClick();
  p = ReadProject("Job.kpJ");
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(p->Wood[s].Get(), "Cherry");
    EXPECT_EQ(p->Mat[5][s].Get(), "Cherry-Solid");
  }
}


// The note editor opens on the cabinet's note, for a library cabinet and
// for a project cabinet alike. Closed unchanged it writes nothing and the
// note stays in the file and in the list; an emptied text takes the note
// off; a new text replaces it.
TEST_F(ProjectCommands, TheNoteEditorOpensOnTheNoteAndReadingItKeepsIt) {
  const std::string note = "Sink left of range, 36 wide";  // both halves
  std::vector<std::string> shown;
  std::optional<std::string> typed;  // nothing: closed as it opened
  Projects.Services.NoteEditor = [&](const std::string& now) {
    shown.push_back(now);
    return typed ? *typed : now;
  };
  auto libraryNote = [&] {
    TCabinetRecord r{};
    EXPECT_TRUE(ReadCabinetFile(Data / "Cabinets" / "Sink.k3D", r));
    return r.Note();
  };
  auto listNote = [&] {
    for (const auto& e : Session.Controls.LibraryListing)
      if (e.FileName == "Sink.k3D") return e.Note;
    return std::string("(not listed)");
  };

  // A library cabinet with a note, in the editor, no project open.
  PersonsEdit(Session).SetNote(note);
  Files.Answers.push_back(Data / "Cabinets" / "Sink.k3D");
  Session.SaveFileExecute();
  ASSERT_EQ(Session.Origin(), TCabinetOrigin::LibraryFile(Data / "Cabinets" / "Sink.k3D"));
  Session.RefreshLibraryList();
  ASSERT_EQ(libraryNote(), note);
  Projects.AddNoteCabinetExecute();
  EXPECT_EQ(shown, Strings{note});
  EXPECT_EQ(libraryNote(), note);
  EXPECT_EQ(listNote().substr(0, note.size()), note);
  typed = "";
  Projects.AddNoteCabinetExecute();
  EXPECT_EQ(libraryNote(), "");
  EXPECT_EQ(listNote(), "");

  // The same cabinet in a project, its note attached there.
  SelectCabinets({"Base12.k3D", "Sink.k3D"});
  Projects.AddCabinetsClick();
  Projects.Controls.CabinetIndex = 1;
  shown.clear();
  typed = note;
  Projects.AddNoteExecute();
  EXPECT_EQ(shown, Strings{""});
  auto projectNote = [&] {
    auto p = ReadProject("Untitled.kpJ");
    return p->Mat[48][1].Get() + p->Mat[49][1].Get();
  };
  ASSERT_EQ(projectNote(), note);
  typed.reset();
  Projects.AddNoteExecute();
  EXPECT_EQ(shown, (Strings{"", note}));
  EXPECT_EQ(projectNote(), note);
  EXPECT_EQ(Projects.Controls.CabinetList[1].Image, ListImage::CabinetNote);
  typed = "Sink right";
  Projects.AddNoteExecute();
  EXPECT_EQ(projectNote(), "Sink right");
  typed = "";
  Projects.AddNoteExecute();
  EXPECT_EQ(projectNote(), "");
  EXPECT_EQ(Projects.Controls.CabinetList[1].Image, ListImage::CabinetNoNote);
  EXPECT_TRUE(Boxes.Shown.empty()) << LastBox();
}

// What another command wrote to the slot of the cabinet in the editor stays
// through the quick save: a note attached with the cabinet edited before it,
// after it, both or neither, and taken off again; and a grain given to every
// cabinet. The editor's own edits go with it.
TEST_F(ProjectCommands, TheQuickSaveKeepsWhatOtherCommandsWroteToTheEditorsSlot) {
  MakeJob();
  const auto jobFile = ReadWholeFile(Data / "Projects" / "Job.kpJ");
  const std::string note = "Sink left of range";
  Projects.Services.NoteEditor = [&](const std::string&) { return note; };
  struct Case {
    bool editBefore, editAfter;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string(c.editBefore ? "edited before" : "unedited before") +
                 (c.editAfter ? ", edited after" : ", unedited after"));
    ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Job.kpJ", *jobFile));
    Projects.CloseProjectExecute();
    OpenFromList("Job.kpJ");
    LoadCabinet(2);
    double width = 24;
    if (c.editBefore) PersonsEdit(Session).dims[Dim::CabinetWidth] = width = 30;
    Projects.AddNoteExecute();
    if (c.editAfter) PersonsEdit(Session).dims[Dim::CabinetWidth] = width = 31;
    Projects.QuickJobSaveClick();
    EXPECT_TRUE(Boxes.Shown.empty()) << LastBox();
    auto p = ReadProject("Job.kpJ");
    EXPECT_EQ(p->Mat[48][2].Get() + p->Mat[49][2].Get(), note);
    EXPECT_EQ(p->Dims[Dim::CabinetWidth][2], width);
    EXPECT_EQ(Projects.Controls.CabinetList[2].Image, ListImage::CabinetNote);
    // A second save, edited again, keeps it too.
    PersonsEdit(Session).dims[Dim::CabinetWidth] = 32;
    Projects.QuickJobSaveClick();
    p = ReadProject("Job.kpJ");
    EXPECT_EQ(p->Mat[48][2].Get() + p->Mat[49][2].Get(), note);
    EXPECT_EQ(p->Dims[Dim::CabinetWidth][2], 32);
  }

  // Remove Note takes it off for good: the save does not bring back the
  // note the cabinet had when the editor took it.
  Projects.CloseProjectExecute();
  OpenFromList("Job.kpJ");
  Projects.Controls.CabinetIndex = 2;  // the editor holds the first cabinet
  Projects.AddNoteExecute();
  LoadCabinet(2);
  ASSERT_EQ(Session.Cabinet().Note(), note);
  Projects.RemoveNoteExecute();
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 33;
  Projects.QuickJobSaveClick();
  auto p = ReadProject("Job.kpJ");
  EXPECT_EQ(p->Mat[48][2].Length, 0);
  EXPECT_EQ(p->Dims[Dim::CabinetWidth][2], 33);
  EXPECT_EQ(Projects.Controls.CabinetList[2].Image, ListImage::CabinetNoNote);

  // The grain given to every cabinet stays in the one in the editor. The
  // grain chosen is the editor's own change, saved first.
  Wood.CurrentWood = "Cherry";
  Wood.Build().CategoryMaterial[5].Set("Cherry-Solid");
  Boxes.Answers = {Yes, Yes};
  Projects.GrainChangeProjectClick();
  EXPECT_TRUE(Boxes.Answers.empty());
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 34;
  Projects.QuickJobSaveClick();
  p = ReadProject("Job.kpJ");
  EXPECT_EQ(p->Wood[2].Get(), "Cherry");
  EXPECT_EQ(p->Mat[5][2].Get(), "Cherry-Solid");
  EXPECT_EQ(p->Dims[Dim::CabinetWidth][2], 34);
}

// What each command tells the views that show the project: once, what it
// changed, and the status line's words. By then the lists they draw are the
// record's: a note's hint with the size just saved, the project's entry
// with the customer just typed. A command answered No tells nothing.
struct TTold {
  TProjectChange::TKind Kind = TProjectChange::TKind::Changed;
  int Slot = -1;
  bool EverySlot = false;
  std::string Status{};
  bool operator==(const TTold&) const = default;
};
std::ostream& operator<<(std::ostream& out, const TTold& t) {
  constexpr const char* kinds[] = {"Changed", "Opened", "Closed"};
  return out << kinds[static_cast<int>(t.Kind)] << " slot " << t.Slot << (t.EverySlot ? " every slot" : "") << " \""
             << t.Status << "\"";
}

TEST_F(ProjectCommands, EachCommandThatChangesTheProjectTellsTheViewsOnce) {
  using K = TProjectChange::TKind;
  std::vector<TTold> told;
  Projects.Changes.Listen(this, [&](const TProjectChange& c) {
    told.push_back({c.Kind, c.Slot, c.EverySlot, c.Status});
  });
  auto expectTold = [&](const char* command, const std::vector<TTold>& expected) {
    EXPECT_EQ(told, expected) << command;
    EXPECT_TRUE(Boxes.Answers.empty()) << command;
    told.clear();
  };
  const std::string saved = "Saved the project \"Job.kpJ\".";

  SelectCabinets({"Base12.k3D", "Base18.k3D", "Base24.k3D"});
  Projects.AddCabinetsClick();
  expectTold("New", {{K::Opened}});
  Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
  Projects.SaveJobAsExecute();
  expectTold("Save As", {{K::Changed, -1, false, saved}});

  Projects.Services.NoteEditor = [](const std::string&) { return std::string("Sink"); };
  Projects.Controls.CabinetIndex = 2;
  Projects.AddNoteExecute();
  expectTold("Attach Note", {{K::Changed, 2}});
  LoadCabinet(2);
  PersonsEdit(Session).dims[Dim::CabinetWidth] = 31;
  Projects.QuickJobSaveClick();
  expectTold("Save", {{K::Changed, 2, false, saved}});
  ASSERT_EQ(Projects.Controls.CabinetList.size(), 3u);
  EXPECT_EQ(Projects.Controls.CabinetList[2].Hint.rfind("Sink 31 x ", 0), 0u)
      << Projects.Controls.CabinetList[2].Hint;
  EXPECT_EQ(Projects.Controls.CabinetIndex, 2);

  Projects.CustomerChange(TCustomerField::FirstName, "Ada");
  Projects.AttachProjectNoteExecute();
  expectTold("Attach Project Information", {{K::Changed}});
  ASSERT_GE(ListIndex("Job.kpJ"), 0);
  EXPECT_EQ(Projects.Controls.ProjectListing[ListIndex("Job.kpJ")].Hint.rfind("Ada Last: Date: ", 0), 0u)
      << Projects.Controls.ProjectListing[ListIndex("Job.kpJ")].Hint;

  Wood.Controls.WoodKind = "Maple-Ply";
  Wood.Controls.Thickness = "Thick: 3/4";
  Wood.Controls.CabinetPartsSortIndex = 0;
  Boxes.Answers = {Yes};
  Projects.ChangeProjectPartClick();
  expectTold("Change Part In Project", {{K::Changed, -1, true}});
  Boxes.Answers = {No};
  Projects.GrainChangeProjectClick();
  expectTold("Change Project Grain, No", {});
  Boxes.Answers = {Yes};
  Projects.GrainChangeProjectClick();
  expectTold("Change Project Grain", {{K::Changed, -1, true}});
  Projects.Controls.CabinetIndex = 0;
  Boxes.Answers = {Yes};
  Projects.DeleteCabinetClick();
  expectTold("Delete", {{K::Changed, -1, true}});

  Projects.CloseProjectExecute();
  expectTold("Close", {{K::Closed}});
  OpenFromList("Job.kpJ");
  expectTold("Open", {{K::Opened, -1, false, "Opened the project \"Job.kpJ\"."}});
  Boxes.Answers = {Yes};  // a new project
  Files.Selections.push_back(std::nullopt);
  Projects.AddCabinetsClick();
  expectTold("New, its files not chosen", {{K::Closed}});
  Projects.Changes.Forget(this);
}

// A cabinet file whose section count no editor makes is refused by every
// command that reads it, in the same words: Open Cabinet File, and the Add
// of the question Open asks while a project is open.
TEST_F(ProjectCommands, ACabinetFileOfADamagedSectionCountIsRefusedByOpenAndByAdd) {
  for (const int count : {4, 200, 255}) {
    SCOPED_TRACE(count);
    TCabinetRecord c = Session.Cabinet();
    c.SectionCount = static_cast<std::uint8_t>(count);
    c.FileName.Set("Many.k3D");
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Many.k3D", c));
    const std::string damage = "The file \"Many.k3D\" is damaged: it gives its section count as " +
                               std::to_string(count) + ", and a cabinet has 1 to 3 sections.";

    const TCabinetRecord before = Session.Cabinet();
    Session.OpenCabinet.FileName = "Many.k3D";
    Session.OpenCabinet.FilePath = Data / "Cabinets" / "Many.k3D";
    Boxes.Answers = {Ok};
    EXPECT_FALSE(Session.OpenCabinetFile());
    EXPECT_EQ(LastBox(), "This cabinet: Many.k3D cannot be opened. " + damage);
    EXPECT_EQ(std::memcmp(&before, &Session.Cabinet(), sizeof before), 0);

    SelectCabinets({"Base12.k3D", "Many.k3D"});
    Boxes.Answers = {Ok};
    Projects.AddCabinetsClick();
    EXPECT_EQ(LastBox(), "The cabinet \"Many.k3D\" cannot be added. " + damage + " No cabinet was added.");
    EXPECT_EQ(Projects.Project().Count(), 0);
  }
}

}  // namespace
}  // namespace trevona
