/*
 * Tests the project index and the customer and shop records as they are kept on disk. Each test
 * writes project files into the fixture's Projects folder through WriteProject, calls
 * RefreshProjectList to rebuild the Projects.inf text index and the listing controls, then reads
 * back the index or the project files. The index holds four lines for each project in listing
 * order: name, job date, phone, and "Yes" or "No" for attached information. Note and information
 * commands act on the open project, and customer and shop edits are written when their panel is
 * hidden.
 */
#include <cstring>

#include "ProjectFixture.h"

namespace trevona {
namespace {

using test::ProjectFixture;
using Strings = std::vector<std::string>;
constexpr TBoxButton Ok = TBoxButton::Ok, Yes = TBoxButton::Yes;

class ProjectIndex : public ProjectFixture {
 protected:
  // Writes one single-cabinet project. When marked is false, SetInfoAttached is skipped, so the
  // flag is left as the record already holds it.
  void WriteProject(const std::string& name, const std::string& first, const std::string& last, bool info,
                    bool lineBoring, bool marked = true) {
    auto p = std::make_unique<TProjectRecord>();
    p->CabinetCount = 1;
    p->FileName[0].Set("Base.k3D");
    p->FirstName.Set(first);
    p->LastName.Set(last);
    p->JobDate.Set("03/14/2026");
    p->Phone.Set("555-123-4567");
    // Line boring is set on its own so tests can show it is never read as attached information.
    p->Milling[MillingSwitch::LineBoreEnable][0] = lineBoring ? 1 : 0;
    if (marked) SetInfoAttached(*p, info);
    ASSERT_TRUE(WriteProjectFile(Data / "Projects" / name, *p));
  }
  // A missing or unreadable index yields {"missing"}, so it fails every comparison instead of
  // matching an empty list.
  Strings Index() { return ReadTextList(Data / "Projects" / "Projects.inf").value_or(Strings{"missing"}); }
};

// Broken.kpJ is only 500 bytes, so it keeps its place in the order with empty name, date and phone
// lines and "No". Old.kpj is still listed despite its lower-case extension.
TEST_F(ProjectIndex, TwoProjectsAndADamagedFile) {
  WriteProject("Adams.kpJ", "Ann", "Adams", true, false);
  ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Broken.kpJ", std::string(500, 'x')));
  WriteProject("Cole.kpJ", "Carl", "Cole", false, true);
  WriteProject("Old.kpj", "Olga", "Old", false, true, /*marked=*/false);  // flag still in the old byte
  Projects.RefreshProjectList();

  // The two trailing comment markers only keep the four lines of each project on one row.
  EXPECT_EQ(Index(), (Strings{"Ann Adams", "03/14/2026", "555-123-4567", "Yes",  //
                              "", "", "", "No",                                  //
                              "Carl Cole", "03/14/2026", "555-123-4567", "No",   //
                              "Olga Old", "03/14/2026", "555-123-4567", "Yes"}));
  const auto& list = Projects.Controls.ProjectListing;
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], (TListEntry{"Adams.kpJ", ListImage::ProjectInfo, "Ann Adams: Date: 03/14/2026: Phone: 555-123-4567"}));
  EXPECT_EQ(list[1], (TListEntry{"Broken.kpJ", ListImage::ProjectNoInfo, ""}));
  EXPECT_EQ(list[2], (TListEntry{"Cole.kpJ", ListImage::ProjectNoInfo, ""}));
  EXPECT_EQ(Session.Controls.ProjectListing, (Strings{"Adams.kpJ", "Broken.kpJ", "Cole.kpJ", "Old.kpj"}));
}

// A project file of the right size that opening refuses as damaged (here
// random bytes) is listed without data, as a short one is: none of its
// bytes reach the index as names.
TEST_F(ProjectIndex, AProjectFileOpeningRefusesListsNoData) {
  WriteProject("Adams.kpJ", "Ann", "Adams", true, false);
  // A file of exactly the record's size, so only its content and not its length can make opening
  // refuse it.
  std::string noise(sizeof(TProjectRecord), '\0');
  std::uint32_t seed = 109;
  for (char& c : noise) {
    // The fixed seed makes the noise identical on every run, and each byte is the top eight bits
    // of the generator's state.
    seed = seed * 1664525u + 1013904223u;
    c = static_cast<char>(seed >> 24);
  }
  ASSERT_TRUE(WriteFileAtomic(Data / "Projects" / "Binary.kpJ", noise));
  auto refused = std::make_unique<TProjectRecord>();
  // Checks the precondition that opening really refuses this file; without it the test could pass
  // on a file that reads as valid.
  ASSERT_FALSE(ReadProjectFile(Data / "Projects" / "Binary.kpJ", *refused));
  Projects.RefreshProjectList();
  EXPECT_EQ(Index(), (Strings{"Ann Adams", "03/14/2026", "555-123-4567", "Yes",  //
                              "", "", "", "No"}));
  EXPECT_EQ(Projects.Controls.ProjectListing[1], (TListEntry{"Binary.kpJ", ListImage::ProjectNoInfo, ""}));
}

TEST_F(ProjectIndex, InformationGoesIntoTheOpenProjectsOwnFile) {
  WriteProject("Adams.kpJ", "Ann", "Adams", false, true);
  WriteProject("Cole.kpJ", "Carl", "Cole", false, false);
  Projects.RefreshProjectList();
  OpenFromList("Cole.kpJ");
  const auto adams = ReadWholeFile(Data / "Projects" / "Adams.kpJ");

  // The selection points at Adams while Cole is open, so comparing Adams's bytes afterwards shows
  // that attaching writes only the open project's file.
  Session.Controls.ProjectIndex = ListIndex("Adams.kpJ");  // another entry selected
  Projects.AttachProjectNoteExecute();
  EXPECT_EQ(ReadWholeFile(Data / "Projects" / "Adams.kpJ"), adams);
  auto cole = ReadProject("Cole.kpJ");
  EXPECT_TRUE(InfoAttached(*cole));
  EXPECT_EQ(cole->Milling[MillingSwitch::LineBoreEnable][0], 0);  // no line boring added
  EXPECT_EQ(Projects.Controls.ProjectListing[ListIndex("Cole.kpJ")].Image, ListImage::ProjectInfo);
  EXPECT_EQ(Session.Controls.ProjectIndex, ListIndex("Adams.kpJ"));

  Projects.RemoveProjectNoteExecute();
  EXPECT_FALSE(InfoAttached(*ReadProject("Cole.kpJ")));
  Projects.RefreshProjectList();
  // With four lines a project and Adams listed first, index 3 is Adams's flag and index 7 is
  // Cole's.
  EXPECT_EQ(Index()[3], "No");  // Adams: line boring is not information
  EXPECT_EQ(Index()[7], "No");
}

// The flag is the project's: a project started after one with information
// attached starts without it.
TEST_F(ProjectIndex, ANewProjectStartsWithoutTheInformationOfTheOneBefore) {
  TCabinetRecord c = Session.Cabinet();
  c.FileName.Set("Alpha.k3D");
  ASSERT_TRUE(WriteCabinetFile(Data / "Cabinets" / "Alpha.k3D", c));
  // Each pass adds the Alpha cabinet to a new project, names it, saves it under that name and
  // closes it. Only First gets information attached.
  for (const char* name : {"First.kpJ", "Second.kpJ"}) {
    Files.Selections.push_back(std::vector<fs::path>{Data / "Cabinets" / "Alpha.k3D"});
    if (fs::exists(Data / "Projects" / "Untitled.kpJ")) Boxes.Answers = {Yes};  // First's first file
    Projects.AddCabinetsClick();
    Projects.CustomerChange(TCustomerField::FirstName, name);
    Files.Answers.push_back(Data / "Projects" / name);
    Projects.SaveJobAsExecute();
    if (std::string(name) == "First.kpJ") Projects.AttachProjectNoteExecute();
    Projects.CloseProjectExecute();
  }
  Projects.RefreshProjectList();
  const auto index = Index();
  // Twelve lines are three projects at four lines each.
  ASSERT_EQ(index.size(), 12u);  // Second, then Untitled
  EXPECT_EQ(index[0], "First.kpJ Last");
  EXPECT_EQ(index[3], "Yes");
  EXPECT_EQ(index[4], "Second.kpJ Last");
  EXPECT_EQ(index[7], "No");
  // Entry 1 is Second, whose empty hint shows it carries no information.
  EXPECT_EQ(Projects.Controls.ProjectListing[1].Hint, "");
}

// Hiding the panel with no open project writes no Untitled.kpJ. With Cole open, hiding it writes
// the edits into Cole.kpJ and rewrites the index without a refresh, as the last check shows.
TEST_F(ProjectIndex, HidingTheCustomerPanelWritesOnlyAnOpenProject) {
  Projects.ShowCustomerClick(true);
  Projects.CustomerChange(TCustomerField::FirstName, "Nobody");
  Projects.ShowCustomerClick(false);
  EXPECT_FALSE(fs::exists(Data / "Projects" / "Untitled.kpJ"));

  WriteProject("Cole.kpJ", "Carl", "Cole", false, false);
  Projects.RefreshProjectList();
  OpenFromList("Cole.kpJ");
  Projects.ShowCustomerClick(true);
  EXPECT_EQ(Projects.Controls.Customer[0], "Carl");
  Projects.CustomerChange(TCustomerField::LastName, "Coleman");
  Projects.CustomerChange(TCustomerField::State, "Massachusetts");  // cut to 10
  Projects.ShowCustomerClick(false);
  auto p = ReadProject("Cole.kpJ");
  EXPECT_EQ(p->LastName.Get(), "Coleman");
  EXPECT_EQ(p->State.Get(), "Massachuse");
  EXPECT_EQ(Index()[0], "Carl Coleman");
}

TEST_F(ProjectIndex, ShopRecordRoundTrip) {
  Projects.ShowShopClick(true);
  Projects.ShopChange(TShopField::First, "Maker");
  Projects.ShopChange(TShopField::Fax, "555-000-1111");
  Projects.ShopChange(TShopField::Zip, "0123456789012345678");  // cut to 15
  Projects.ShowShopClick(false);
  // The shop record is written as a fixed 273-byte file.
  ASSERT_EQ(fs::file_size(Data / "Shop.inf"), 273u);

  // The record is reset first, so every expected value must come from reading the file.
  Shop = TShopRecord{};
  Projects.ReadShopRecord();
  EXPECT_EQ(Shop.First.Get(), "Maker");
  EXPECT_EQ(Shop.Fax.Get(), "555-000-1111");
  EXPECT_EQ(Shop.Zip.Get(), "012345678901234");

  // A damaged Shop.inf is reported and leaves the record alone.
  ASSERT_TRUE(WriteFileAtomic(Data / "Shop.inf", "short"));
  Boxes.Answers = {Ok};
  Projects.ReadShopRecord();
  EXPECT_EQ(Shop.First.Get(), "Maker");
  EXPECT_NE(LastBox().find("Shop.inf"), std::string::npos);
}

// NoteHalves puts up to 25 characters in the first half and the rest in the second; a 26-character
// note splits into 25 "a" and "b".
TEST(NoteHalvesTest, SplitAt25) {
  struct Case {
    std::string Note, First, Second;
  };
  const std::string a25(25, 'a');
  const Case cases[] = {
      {"", "", ""},
      {a25, a25, ""},
      {a25 + "b", a25, "b"},
      {a25 + std::string(25, 'b'), a25, std::string(25, 'b')},
  };
  for (const Case& c : cases) {
    auto [first, second] = NoteHalves(c.Note);
    EXPECT_EQ(first, c.First) << c.Note;
    EXPECT_EQ(second, c.Second) << c.Note;
  }
}

TEST_F(ProjectIndex, ProjectCabinetNotesShowInTheList) {
  WriteProject("Cole.kpJ", "Carl", "Cole", false, false);
  Projects.RefreshProjectList();
  OpenFromList("Cole.kpJ");
  // The 26-character note splits across Mat[48] and Mat[49]. The cabinet's hint starts with both
  // halves joined, then a space.
  Projects.Services.NoteEditor = [](const std::string&) { return std::string(25, 'n') + "x"; };
  Projects.AddNoteExecute();
  auto p = ReadProject("Cole.kpJ");
  EXPECT_EQ(p->Mat[48][0].Get(), std::string(25, 'n'));
  EXPECT_EQ(p->Mat[49][0].Get(), "x");
  const TListEntry& e = Projects.Controls.CabinetList[0];
  EXPECT_EQ(e.Image, ListImage::CabinetNote);
  EXPECT_EQ(e.Hint.rfind(std::string(25, 'n') + "x ", 0), 0u) << e.Hint;

  Projects.RemoveNoteExecute();
  EXPECT_EQ(ReadProject("Cole.kpJ")->Mat[48][0].Length, 0);
  // Removing the note clears the stored text and restores the entry's no-note image and empty
  // hint.
  EXPECT_EQ(Projects.Controls.CabinetList[0], (TListEntry{"A1-Base.k3D", ListImage::CabinetNoNote, ""}));

  // The library note is refused while the project is open.
  Boxes.Answers = {Ok};
  Projects.AddNoteCabinetExecute();
  EXPECT_EQ(LastBox().rfind("Cannot attach note to cabinet in library", 0), 0u);
}

// Each CR and LF in a name becomes a space, so "Ann\r\nMarie" becomes "Ann  Marie" and "Adams\n"
// becomes "Adams ". No name can split a project's four index lines.
TEST_F(ProjectIndex, NamesWithLineBreaksKeepFourLinesAProject) {
  WriteProject("Adams.kpJ", "Ann\r\nMarie", "Adams\n", true, false);
  WriteProject("Cole.kpJ", "Carl", "Cole", true, false);
  Projects.RefreshProjectList();
  EXPECT_EQ(Index(), (Strings{"Ann  Marie Adams ", "03/14/2026", "555-123-4567", "Yes",  //
                              "Carl Cole", "03/14/2026", "555-123-4567", "Yes"}));
}

}  // namespace
}  // namespace trevona
