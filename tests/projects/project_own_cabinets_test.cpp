// A project's list and DXF run build each cabinet as that cabinet, whatever
// the editor holds: its rows and part files are those the cabinet's own
// Full Cutlist and Full Cutlist DXF give, with the cabinet opened alone.
#include <algorithm>
#include <functional>
#include <map>

#include "CncRunFixture.h"

namespace trevona {
namespace {

using test::CncRunFixture;
using TPartFiles = std::map<std::string, std::string>;  // part file name, bytes

class ProjectOwnCabinets : public CncRunFixture {
 protected:
  // The empty template of either kind, loaded through the editor's command.
  void Template(bool frameless) { Session.LoadTemplateExecute(frameless); }
  // The editor's cabinet saved into the library under `name`.
  void SaveAs(const std::string& name) {
    Files.Answers.push_back(Data / "Cabinets" / name);
    Session.SaveFileExecute();
    ASSERT_TRUE(fs::exists(Data / "Cabinets" / name)) << name;
  }
  // A library cabinet opened in the editor, as a person opens one.
  void Open(const std::string& name) {
    Session.OpenCabinet.FileName = name;
    Session.OpenCabinet.FilePath = Data / "Cabinets" / name;
    Session.OpenCabinet.Directory = Data / "Cabinets";
    Session.OpenCabinetClockTimer();
    ASSERT_EQ(Session.Cabinet().FileName.Get(), name);
  }
  // The rows of the part table labelled `label`, sorted, one a line: the
  // project's list orders them by part over all its cabinets.
  std::string RowsOf(const std::string& label) const {
    std::vector<std::string> rows;
    for (const std::string& row : ListedRows())
      if (row.rfind(label + "|", 0) == 0) rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    std::string text;
    for (const std::string& row : rows) text += row + "\n";
    return text;
  }
  // The part files of the last DXF run that the parts list gives `cabinet`,
  // read where the run wrote them (each in its material's folder).
  TPartFiles PartFilesOf(const std::string& cabinet) const {
    std::map<std::string, fs::path> written;
    for (const std::string& f : Dxf.Files.FileList) written[fs::path(f).filename().string()] = f;
    TPartFiles files;
    const std::vector<std::string> lines = test::SplitCrLf(ReadWholeFile(Dxf.PartsListPath()).value_or(""));
    for (const std::string& line : lines)
      if (GetField(line, 6, ',') == cabinet) {
        const std::string name = GetField(line, 0, ',');
        const auto at = written.find(name);
        const std::optional<std::string> bytes = at == written.end() ? std::nullopt : ReadWholeFile(at->second);
        EXPECT_TRUE(bytes && !bytes->empty()) << name << " of " << cabinet << " was not read back";
        files[name] = bytes.value_or("");
      }
    return files;
  }
};

// In a project: a face-frame cabinet whose drawer sides are not dadoed, a
// frameless one, a frameless two-section cabinet with a blind corner on its
// right (its blind panel stands behind section B's shelf), a face-frame
// two-section cabinet, and a drawer base whose drawer sides are dadoed. A
// frameless cabinet of three sections, its drawer sides not dadoed, stands
// in the editor while the project's list and DXF run are made.
TEST_F(ProjectOwnCabinets, EachCabinetsRowsAndPartFilesAreItsOwnFullCutlists) {
  struct Cabinet {
    const char* name;
    std::function<void()> make;
  };
  const Cabinet cabinets[] = {
      {"Face frame.k3D",
       [&] {
         Template(false);
         Click(false, MillingItem::DadoDrawerSides, false);
       }},
      {"Frameless.k3D", [&] { Template(true); }},
      {"Blind corner.k3D",
       [&] {
         Template(true);
         SetDimension("Cabinet Width", 36);
         Run(TInteriorCommand::AddMullion);
         Click(false, MillingItem::Corner90Right, true);
         SelectSection(2);
         Run(TInteriorCommand::AddShelf);
       }},
      {"Two sections.k3D",
       [&] {
         Template(false);
         SetDimension("Cabinet Width", 36);
         Run(TInteriorCommand::AddMullion);
       }},
      {"Drawer base.k3D",
       [&] {
         Template(false);
         Run(TInteriorCommand::AddDrawer);
         Run(TInteriorCommand::AddDrawer);
         Click(false, MillingItem::DadoDrawerSides, true);
       }},
  };
  std::vector<std::string> names;
  for (const Cabinet& c : cabinets) {
    c.make();
    SaveAs(c.name);
    names.push_back(c.name);
  }
  ASSERT_TRUE(Session.Cabinet().Milling[MillingItem::DadoDrawerSides]);
  Template(true);
  SetDimension("Cabinet Width", 40);
  Run(TInteriorCommand::AddMullion);
  Run(TInteriorCommand::AddMullion);
  Click(false, MillingItem::DadoDrawerSides, false);
  SaveAs("In the editor.k3D");
  ASSERT_EQ(Session.Cabinet().SectionCount, 3);
  ASSERT_EQ(Session.Cabinet().Parts[kFaceFrameCabinetByte], 0);
  ASSERT_FALSE(Session.Cabinet().Milling[MillingItem::DadoDrawerSides]);

  SelectCabinets(names);
  Projects.AddCabinetsClick();
  Projects.CabinetLoadClockTimer();
  const int count = static_cast<int>(names.size());
  ASSERT_EQ(Projects.Project().Count(), count);

  // Each cabinet opened alone from the project's cabinet list: its Full
  // Cutlist and its Full Cutlist DXF.
  std::vector<std::string> ownRows;
  std::vector<TPartFiles> ownFiles;
  for (int slot = 0; slot < count; ++slot) {
    Projects.CabinetListChange(slot);
    Projects.CabinetLoadClockTimer();
    ASSERT_EQ(Session.Cabinet().FileName.Get(), names[static_cast<std::size_t>(slot)]);
    Commands->Driver.ProjectSlot = Session.ProjectSlot;
    Commands->RunSingleCabinet(TCutListKind::Full);
    ownRows.push_back(RowsOf("A" + std::to_string(slot + 1)));
    ASSERT_FALSE(FullDxfRun().empty());
    ownFiles.push_back(PartFilesOf(names[static_cast<std::size_t>(slot)]));
  }

  Open("In the editor.k3D");
  Calc->Run(TProjectListCommand::AllCabinets);
  Calc->CutClockTimer();
  std::vector<std::string> projectRows;
  for (int slot = 0; slot < count; ++slot) projectRows.push_back(RowsOf("A" + std::to_string(slot + 1)));
  Runs->ProjectCommand(TDxfProjectKind::AllCabinets);
  Calc->CutClockTimer();
  EXPECT_EQ(Session.Cabinet().FileName.Get(), "In the editor.k3D");

  for (int slot = 0; slot < count; ++slot) {
    const std::size_t i = static_cast<std::size_t>(slot);
    SCOPED_TRACE(names[i]);
    EXPECT_FALSE(ownRows[i].empty());
    EXPECT_EQ(projectRows[i], ownRows[i]);
    EXPECT_FALSE(ownFiles[i].empty());
    const TPartFiles projectFiles = PartFilesOf(names[i]);
    std::vector<std::string> ownNames, projectNames;
    for (const auto& [name, bytes] : ownFiles[i]) ownNames.push_back(name);
    for (const auto& [name, bytes] : projectFiles) projectNames.push_back(name);
    ASSERT_EQ(projectNames, ownNames);
    for (const auto& [name, bytes] : ownFiles[i])
      EXPECT_EQ(projectFiles.at(name), bytes) << name << " of the project's run is not the cabinet's own";
  }
}

}  // namespace
}  // namespace trevona
