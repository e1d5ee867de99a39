// A project and its room file are read together, so every command that
// writes both replaces them as one: a run killed at any rename of such a
// save leaves, for the next start and the next opening, both old or both
// new.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "room/CabForm.h"
#include "support/DataCopy.h"
#include "support/KilledRun.h"
#include "support/OutputRig.h"

namespace trevona {
namespace {

using test::KilledBeforeRename;

// The program on a data folder: the project commands with the room
// designer behind them, as the main window joins them.
struct TRoomJob : test::TProjectRig {
  explicit TRoomJob(const fs::path& data) {
    Dialog.SetPresenter(&Boxes);
    Session.StandardMessages = &Boxes;
    Session.Services.RefreshProjectList = [this] { Projects.RefreshProjectList(); };
    SetDefaultFileDialogPresenter(&Files);
    Rooms.RoomOpen = &Session.RoomOpen;
    Rooms.RoomFilePlace = [this]() -> std::optional<fs::path> {
      if (!Projects.IsOpen() || !Projects.MayWriteProjectFile()) return std::nullopt;
      return Session.ProjectsFolder / RoomFileName(Projects.SaveJob.FileName);
    };
    Rooms.ReportError = [this](const std::string& m) { Errors.push_back(m); };
    Projects.Rooms = &Rooms;
    Session.FormCreate(data);
    Started = Session.FormShow();
  }
  ~TRoomJob() { SetDefaultFileDialogPresenter(nullptr); }
  TRoomJob(const TRoomJob&) = delete;
  TRoomJob& operator=(const TRoomJob&) = delete;

  void AddCabinets(const fs::path& library, const std::string& name) {
    Files.Selections.push_back(std::vector<fs::path>{library / name});
    Projects.AddCabinetsClick();
  }
  // The project chosen in the project box, as a person opens one; what the
  // open project holds unsaved is left behind ("No" to the question).
  bool OpenFromList(const std::string& name) {
    const auto& list = Projects.Controls.ProjectListing;
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i].Text != name) continue;
      if (Projects.HasUnsavedChanges()) Boxes.Answers.push_back(TBoxButton::No);
      Projects.ProjectListingChange(static_cast<int>(i));
      Projects.ProjectListChangeClockTimer();
      return true;
    }
    return false;
  }
  // What the program holds of the open project and its rooms.
  std::string Held() {
    std::string held = Projects.Project().LastName.Get();
    for (int i = 0; i < Projects.Project().Count(); ++i) {
      held += ' ';
      held += Projects.Project().FileName[i].Get();
    }
    if (Session.RoomOpen != 1) return held += " no room";
    held += " room ";
    return held += std::to_string(Rooms.Rooms().Width[0]);
  }

  TScriptedMessages Boxes;
  TScriptedFileDialogs Files;
  TCabForm Rooms;
  std::vector<std::string> Errors;
  bool Started = false;
};

class ProjectRoomSave : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = "trevona_project_room_";
    name += std::to_string(::getpid());
    Root = fs::temp_directory_path() / name;
    fs::remove_all(Root);
    fs::create_directories(Root);
    test::CopyDefaultData(Root / "data");
    for (auto [name, width] : {std::pair{"Base12.k3D", 12.0}, std::pair{"Base18.k3D", 18.0}}) {
      TRoomJob job(Data());
      ASSERT_TRUE(job.Started);
      TCabinetRecord c = job.Session.Cabinet();
      c.dims[Dim::CabinetWidth] = width;
      c.FileName.Set(name);
      ASSERT_TRUE(WriteCabinetFile(Library() / name, c));
    }
    fs::copy(Data(), Root / "pristine", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(Root); }

  fs::path Data() const { return Root / "data"; }
  fs::path Library() const { return Data() / "Cabinets"; }
  fs::path Projects() const { return Data() / "Projects"; }
  // The data folder as it was before any project.
  void Restore() {
    fs::remove_all(Data());
    fs::copy(Root / "pristine", Data(), fs::copy_options::recursive);
  }
  // The files of a project and its rooms: contents, or nothing.
  std::pair<std::optional<std::string>, std::optional<std::string>> Pair(const std::string& project) const {
    return {ReadWholeFile(Projects() / project), ReadWholeFile(Projects() / RoomFileName(project))};
  }

  // Project "Job" with rooms 100 wide, open; project "Other" with its own
  // rooms, 300 wide, and rooms left beside "Untitled.kpJ"; then the
  // customer's last name and the room's width changed, unsaved.
  void MakeJob(TRoomJob& job) {
    ASSERT_TRUE(job.Started);
    job.AddCabinets(Library(), "Base12.k3D");
    job.Files.Answers.push_back(Projects() / "Job.kpJ");
    job.Projects.SaveJobAsExecute();
    job.Rooms.RoomSize.Width = 100;
    job.Rooms.StoreRoomSettings();
    ASSERT_TRUE(job.Rooms.WriteRoomFile());
    auto other = std::make_unique<TProjectRecord>(job.Projects.Project());
    other->LastName.Set("Other");
    ASSERT_TRUE(WriteProjectFile(Projects() / "Other.kpJ", *other));
    auto rooms = std::make_unique<TRoomRecord>(job.Rooms.Rooms());
    rooms->Width[0] = 300;
    ASSERT_TRUE(WriteRoomRecord(Projects() / "Other.krm", *rooms));
    ASSERT_TRUE(WriteRoomRecord(Projects() / "Untitled.krm", *rooms));
    job.Projects.CustomerChange(TCustomerField::LastName, "Newer");
    job.Rooms.RoomSize.Width = 200;
    job.Projects.RefreshProjectList();
  }

  fs::path Root;
};

TEST_F(ProjectRoomSave, AKillAtAnyRenameOfASaveLeavesTheProjectAndItsRoomBothOldOrBothNew) {
  struct Command {
    const char* what;
    std::string project;  // the file it saves, with its room file
    std::function<void(TRoomJob&)> run;
  };
  const Command commands[] = {
      {"Save", "Job.kpJ", [](TRoomJob& job) { job.Projects.QuickJobSaveClick(); }},
      {"Save As over another project", "Other.kpJ",
       [this](TRoomJob& job) {
         job.Files.Answers.push_back(Projects() / "Other.kpJ");
         job.Projects.SaveJobAsExecute();
       }},
      {"New over the file of another project", "Untitled.kpJ",
       [this](TRoomJob& job) {
         // A new project; Job's unsaved name left behind; replace the file.
         job.Boxes.Answers = {TBoxButton::Yes, TBoxButton::No, TBoxButton::Yes};
         job.AddCabinets(Library(), "Base18.k3D");
       }},
  };
  enum class TAfter { Start, Open };
  for (const Command& c : commands) {
    SCOPED_TRACE(c.what);
    // What the files and the program hold before and after a whole save.
    Restore();
    std::pair<std::optional<std::string>, std::optional<std::string>> before, after;
    std::string heldBefore, heldAfter;
    {
      TRoomJob job(Data());
      MakeJob(job);
      before = Pair(c.project);
      ASSERT_FALSE(KilledBeforeRename(-1, [&] { c.run(job); }));
      after = Pair(c.project);
      ASSERT_NE(before, after);
      ASSERT_TRUE(after.first);
    }
    {
      TRoomJob job(Data());
      ASSERT_TRUE(job.OpenFromList(c.project));
      heldAfter = job.Held();
    }
    Restore();
    {
      TRoomJob job(Data());
      MakeJob(job);
      ASSERT_TRUE(job.OpenFromList(c.project));
      heldBefore = job.Held();
    }
    ASSERT_NE(heldBefore, heldAfter);

    int renames = 0;
    for (TAfter then : {TAfter::Start, TAfter::Open}) {
      for (int kill = 0;; ++kill) {
        std::string trace = then == TAfter::Start ? "started again" : "opened";
        trace += ", killed before rename ";
        trace += std::to_string(kill);
        SCOPED_TRACE(trace);
        Restore();
        auto job = std::make_unique<TRoomJob>(Data());
        MakeJob(*job);
        if (!KilledBeforeRename(kill, [&] { c.run(*job); })) {
          renames = kill;
          break;
        }
        if (then == TAfter::Start) {
          job.reset();
          job = std::make_unique<TRoomJob>(Data());
          const auto found = Pair(c.project);
          EXPECT_TRUE(found == before || found == after) << "the project is " << (found.first == after.first ? "new" : "old")
                                                          << ", its rooms are " << (found.second == after.second ? "new" : "old");
        }
        ASSERT_TRUE(job->OpenFromList(c.project));
        const std::string held = job->Held();
        EXPECT_TRUE(held == heldBefore || held == heldAfter) << held;
        EXPECT_TRUE(job->Errors.empty());
      }
    }
    // Every save here puts two files in place.
    EXPECT_GE(renames, 2);
  }
}

// What a person keeps at the name of the project save's commit record in
// the projects folder (notes that name files, an empty file, a link, a
// pipe, a folder) is the person's: a Save As over another project and its
// rooms is not kept from either, nor is the opening of any project there,
// and it stays as the person left it.
TEST_F(ProjectRoomSave, WhatAPersonKeepsAtTheSaveRecordsNameIsNeverTakenAndBlocksNoProject) {
  const fs::path record = Projects() / kProjectSaveRecord, elsewhere = Root / "Notes.txt";
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a file of notes",
       [&] { std::ofstream(record, std::ios::binary) << "MyNotes.txt\nTemplates/Door.dxf\n"; }},
      {"an empty file", [&] { std::ofstream(record).close(); }},
      {"a link to a file elsewhere", [&] { fs::create_symlink(elsewhere, record); }},
      {"a pipe", [&] { ASSERT_EQ(::mkfifo(record.c_str(), 0644), 0); }},
      {"a folder", [&] { fs::create_directory(record); }},
  };
  // What stands at the record's name: its kind, its inode and its bytes.
  const auto standing = [&] {
    struct stat st {};
    if (::lstat(record.c_str(), &st) != 0) return std::string("nothing");
    return std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
           (S_ISREG(st.st_mode) ? ReadWholeFile(record).value_or("?") : std::string());
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore();
    std::ofstream(elsewhere) << "the person's";
    std::pair<std::optional<std::string>, std::optional<std::string>> before;
    std::string planted;
    {
      TRoomJob job(Data());
      MakeJob(job);
      c.plant();
      planted = standing();
      before = Pair("Other.kpJ");
      job.Files.Answers.push_back(Projects() / "Other.kpJ");
      job.Projects.SaveJobAsExecute();
      EXPECT_EQ(job.Boxes.Shown.size(), 0u) << job.Boxes.Shown.back().Message;
      const auto saved = Pair("Other.kpJ");
      EXPECT_NE(saved.first, before.first);
      EXPECT_NE(saved.second, before.second);
    }
    // The next start, and each project of the folder opened.
    for (const char* project : {"Other.kpJ", "Job.kpJ"}) {
      TRoomJob job(Data());
      ASSERT_TRUE(job.Started);
      ASSERT_TRUE(job.OpenFromList(project)) << project;
      EXPECT_EQ(job.Boxes.Shown.size(), 0u) << job.Boxes.Shown.back().Message;
      EXPECT_EQ(job.Projects.SaveJob.FileName, project);
      EXPECT_TRUE(job.Errors.empty());
    }
    EXPECT_EQ(standing(), planted);
    EXPECT_EQ(ReadWholeFile(elsewhere), "the person's");
    fs::remove_all(record);
  }
}

// A save whose room file cannot be put in place once the project file is
// (a folder stands at the room file's name for that moment) is refused and
// leaves both files old; the edit stays in memory and the next save writes
// both.
TEST_F(ProjectRoomSave, ASaveWhoseRoomFileCannotBePutInPlaceLeavesBothOld) {
  Restore();
  TRoomJob job(Data());
  MakeJob(job);
  const auto before = Pair("Job.kpJ");
  const fs::path room = Projects() / "Job.krm", held = Root / "held";
  int step = 0;
  // The record, the project file, the room file.
  SetBeforeRename([&] {
    if (step == 2) {
      fs::rename(room, held);
      fs::create_directory(room);
    } else if (step == 3) {
      fs::remove(room);
      fs::rename(held, room);
    }
    ++step;
  });
  job.Boxes.Answers = {TBoxButton::Ok};
  job.Projects.QuickJobSaveClick();
  SetBeforeRename(nullptr);
  ASSERT_GE(step, 3);
  // The folder goes once the save is over, whatever it did next.
  if (fs::is_directory(room)) {
    fs::remove(room);
    fs::rename(held, room);
  }
  ASSERT_FALSE(job.Boxes.Shown.empty());
  EXPECT_EQ(job.Boxes.Shown.back().Message,
            "The project \"Job.kpJ\" was not saved. Cannot write the file \"Job.krm\". A folder stands at its name.");
  EXPECT_TRUE(Pair("Job.kpJ") == before) << "the project is " << (ReadWholeFile(Projects() / "Job.kpJ") == before.first ? "old" : "new");
  for (const auto& e : fs::directory_iterator(Projects())) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(!IsTemporaryName(name) && name.find(".replacing") == std::string::npos) << name;
  }
  job.Projects.QuickJobSaveClick();
  const auto after = Pair("Job.kpJ");
  EXPECT_NE(after.first, before.first);
  EXPECT_NE(after.second, before.second);
}

// A room file refused as damaged when its project opens is a person's
// rooms, part of which may still be read: the first room command that
// writes the rooms keeps it aside under a name of its own beside it, says
// where, and never writes over it.
TEST_F(ProjectRoomSave, ADamagedRoomFileIsKeptAsideAndNamedBeforeTheRoomsAreWritten) {
  // The project's Save first, which writes no rooms that were not read, or
  // a room command at once.
  for (const bool saveFirst : {false, true}) {
    SCOPED_TRACE(saveFirst ? "saved first" : "a room command at once");
    Restore();
    {
      TRoomJob job(Data());
      MakeJob(job);
      job.Projects.QuickJobSaveClick();
    }
    // The first 60,000 bytes of the rooms, the cabinets' entries among them;
    // and a file of that name already beside it, which is no one's to take.
    const std::string whole = ReadWholeFile(Projects() / "Job.krm").value_or("");
    ASSERT_GT(whole.size(), 60000u);
    const std::string damaged = whole.substr(0, 60000);
    ASSERT_TRUE(WriteFileAtomic(Projects() / "Job.krm", damaged));
    ASSERT_TRUE(WriteFileAtomic(Projects() / "Job.krm.damaged", "a person's own"));

    TRoomJob job(Data());
    ASSERT_TRUE(job.OpenFromList("Job.kpJ"));
    ASSERT_EQ(job.Errors.size(), 1u);
    EXPECT_EQ(job.Errors[0], "The file \"Job.krm\" is damaged: it holds 60000 bytes instead of " +
                                 std::to_string(whole.size()) + ".");
    EXPECT_TRUE(ReadWholeFile(Projects() / "Job.krm") == damaged);  // opening takes nothing and writes nothing

    if (saveFirst) {
      job.Projects.QuickJobSaveClick();
      EXPECT_TRUE(ReadWholeFile(Projects() / "Job.krm") == damaged);
      EXPECT_EQ(job.Errors.size(), 1u);
    }
    job.Rooms.RoomSize.Width = 150;
    job.Rooms.StoreRoomSettings();
    job.Rooms.WriteRoomFile();
    EXPECT_TRUE(ReadWholeFile(Projects() / "Job.krm.damaged2") == damaged);
    EXPECT_EQ(ReadWholeFile(Projects() / "Job.krm.damaged"), std::optional<std::string>("a person's own"));
    ASSERT_EQ(job.Errors.size(), 2u) << job.Errors.back();
    EXPECT_EQ(job.Errors[1], "The file \"Job.krm\" could not be read when its project was opened: it is damaged. "
                             "It is kept as \"Job.krm.damaged2\" in the folder \"" +
                                 Projects().string() + "\", and the rooms are saved in a new \"Job.krm\".");
    // The new file holds the rooms as they now are, and is read again.
    auto rooms = std::make_unique<TRoomRecord>();
    ASSERT_TRUE(ReadRoomRecord(Projects() / "Job.krm", *rooms));
    EXPECT_EQ(rooms->Width[0], 150);
    // Later writes go on as any: nothing more is moved or said.
    job.Rooms.WriteRoomFile();
    EXPECT_EQ(job.Errors.size(), 2u);
    EXPECT_FALSE(fs::exists(Projects() / "Job.krm.damaged3"));
  }
}

// A damaged room file with every name beside it taken (Job.krm.damaged up
// to Job.krm.damaged999, files of the person's): it cannot be kept aside,
// so no room command writes over it, the project's Save neither, and the
// words say why. Once a name is free, the next write keeps it there.
TEST_F(ProjectRoomSave, ADamagedRoomFileThatCannotBeKeptAsideIsNotWrittenOver) {
  Restore();
  {
    TRoomJob job(Data());
    MakeJob(job);
    job.Projects.QuickJobSaveClick();
  }
  const std::string whole = ReadWholeFile(Projects() / "Job.krm").value_or("");
  ASSERT_GT(whole.size(), 60000u);
  const std::string damaged = whole.substr(0, 60000);
  ASSERT_TRUE(WriteFileAtomic(Projects() / "Job.krm", damaged));
  for (int n = 1; n <= 999; ++n) {
    const std::string aside = "Job.krm.damaged" + (n == 1 ? std::string() : std::to_string(n));
    ASSERT_TRUE(WriteFileAtomic(Projects() / aside, "a person's own " + std::to_string(n)));
  }

  TRoomJob job(Data());
  ASSERT_TRUE(job.OpenFromList("Job.kpJ"));
  ASSERT_EQ(job.Errors.size(), 1u);
  job.Rooms.RoomSize.Width = 150;
  job.Rooms.StoreRoomSettings();
  EXPECT_FALSE(job.Rooms.WriteRoomFile());
  ASSERT_EQ(job.Errors.size(), 2u);
  EXPECT_EQ(job.Errors[1], "The rooms were not saved: the file \"Job.krm\" is damaged and could not be kept aside "
                           "(File exists), so it was not written over.");
  EXPECT_TRUE(ReadWholeFile(Projects() / "Job.krm") == damaged);
  job.Projects.QuickJobSaveClick();
  EXPECT_TRUE(ReadWholeFile(Projects() / "Job.krm") == damaged);
  for (int n : {1, 500, 999}) {
    const std::string aside = "Job.krm.damaged" + (n == 1 ? std::string() : std::to_string(n));
    EXPECT_EQ(ReadWholeFile(Projects() / aside), std::optional<std::string>("a person's own " + std::to_string(n)));
  }

  // A name made free: the next write keeps the damaged file there.
  fs::remove(Projects() / "Job.krm.damaged500");
  EXPECT_TRUE(job.Rooms.WriteRoomFile());
  EXPECT_TRUE(ReadWholeFile(Projects() / "Job.krm.damaged500") == damaged);
  ASSERT_FALSE(job.Errors.empty());
  EXPECT_EQ(job.Errors.back(), "The file \"Job.krm\" could not be read when its project was opened: it is damaged. "
                               "It is kept as \"Job.krm.damaged500\" in the folder \"" +
                                   Projects().string() + "\", and the rooms are saved in a new \"Job.krm\".");
  auto rooms = std::make_unique<TRoomRecord>();
  ASSERT_TRUE(ReadRoomRecord(Projects() / "Job.krm", *rooms));
  EXPECT_EQ(rooms->Width[0], 150);
}

}  // namespace
}  // namespace trevona
