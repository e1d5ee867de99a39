#pragma once
// A copy of the default data folder with a started cabinet session and the
// project commands on it; every box and file dialog answers from a script.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "support/DataCopy.h"
#include "support/OutputRig.h"

namespace trevona::test {

class ProjectFixture : public ::testing::Test, public TProjectRig {
 protected:
  void SetUp() override {
    // One folder per fixture, also when a test starts a second program.
    static int instances = 0;
    Root = fs::temp_directory_path() / ("trevona_project_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                                        std::to_string(++instances));
    fs::remove_all(Root);
    Data = Root / "data";
    fs::create_directories(Root);
    CopyDefaultData(Data);
    Dialog.SetPresenter(&Boxes);
    Session.StandardMessages = &Boxes;
    Session.Services.RefreshProjectList = [this] { Projects.RefreshProjectList(); };
    SetDefaultFileDialogPresenter(&Files);
    Session.FormCreate(Data);
    ASSERT_TRUE(Session.FormShow());
    Projects.Services.ArmCabinetLoadClock = [this] { ++CabinetLoads; };
  }
  void TearDown() override {
    SetDefaultFileDialogPresenter(nullptr);
    fs::remove_all(Root);
  }

  // A library cabinet of the given width under `name`.
  void MakeCabinet(const std::string& name, double width) {
    TCabinetRecord c = Session.Cabinet();
    c.dims[Dim::CabinetWidth] = width;
    c.FileName.Set(name);
    ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / name, c));
  }
  void SelectCabinets(std::vector<std::string> names) {
    std::vector<fs::path> paths;
    for (auto& n : names) paths.push_back(Data / "Cabinets" / n);
    Files.Selections.push_back(paths);
  }
  // "Job.kpJ" made of library cabinets of these names and widths, added
  // in that order, and saved.
  void MakeJob(const std::vector<std::pair<std::string, double>>& cabinets) {
    std::vector<std::string> names;
    for (const auto& [name, width] : cabinets) {
      MakeCabinet(name, width);
      names.push_back(name);
    }
    SelectCabinets(names);
    Projects.AddCabinetsClick();
    Projects.CabinetLoadClockTimer();
    Files.Answers.push_back(Data / "Projects" / "Job.kpJ");
    Projects.SaveJobAsExecute();
  }
  std::unique_ptr<TProjectRecord> ReadProject(const std::string& name) {
    auto p = std::make_unique<TProjectRecord>();
    EXPECT_TRUE(ReadProjectFile(Data / "Projects" / name, *p)) << name;
    return p;
  }
  static std::vector<std::string> Names(const TProjectRecord& p) {
    std::vector<std::string> v;
    for (int i = 0; i < p.Count(); ++i) v.push_back(p.FileName[i].Get());
    return v;
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> v;
    for (const auto& b : Boxes.Shown) v.push_back(b.Message);
    return v;
  }
  std::string LastBox() const { return Boxes.Shown.empty() ? "" : Boxes.Shown.back().Message; }
  int ListIndex(const std::string& name) const {
    for (std::size_t i = 0; i < Projects.Controls.ProjectListing.size(); ++i)
      if (Projects.Controls.ProjectListing[i].Text == name) return static_cast<int>(i);
    return -1;
  }
  void OpenFromList(const std::string& name) {
    ASSERT_GE(ListIndex(name), 0) << name;
    Projects.ProjectListingChange(ListIndex(name));
    Projects.ProjectListChangeClockTimer();
  }
  // Every file under the data folder outside Projects, with its contents.
  std::map<std::string, std::string> FilesOutsideProjects() const {
    std::map<std::string, std::string> m;
    for (auto& e : fs::recursive_directory_iterator(Data)) {
      if (!e.is_regular_file()) continue;
      const std::string rel = fs::relative(e.path(), Data).generic_string();
      if (rel.rfind("Projects/", 0) == 0) continue;
      m[rel] = *ReadWholeFile(e.path());
    }
    return m;
  }

  fs::path Root, Data;
  TScriptedMessages Boxes;
  TScriptedFileDialogs Files;
  int CabinetLoads = 0;
};

}  // namespace trevona::test
