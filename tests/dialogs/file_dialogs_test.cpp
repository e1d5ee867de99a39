#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "dialogs/FileDialogs.h"
#include "dialogs/XiDialog.h"

namespace trevona {
namespace {

// A form that does what a person would: types a name, selects entries and
// presses a button. It runs the forms' own accept rules.
class TScriptedForm : public IFileDialogPresenter {
 public:
  enum class TPress { Accept, Cancel, CloseBox };
  TPress Press = TPress::Accept;
  TFormAcceptState State;
  IMessagePresenter* Messages = nullptr;
  TFileDialogExchange Seen;  // the exchange as the form received it

  void ShowForm(const TFileDialog& dialog, TFileDialogExchange& exchange) override {
    Seen = exchange;
    if (State.TypeText.empty()) State.TypeText = exchange.Mask;
    if (Press != TPress::Accept) return;  // cancel and the close box leave Cancelled set
    if (dialog.Kind == TFileDialog::TKind::Save)
      AcceptSave(exchange, State, Messages);
    else
      AcceptOpen(exchange, State);
  }
};

class FileDialogExecute : public ::testing::Test {
 protected:
  void SetUp() override {
    Root = fs::temp_directory_path() / ("trevona_file_dialogs_" + std::to_string(::getpid()));
    fs::remove_all(Root);
    fs::create_directories(Root / "Cabinets");
    std::ofstream(Root / "Cabinets" / "Kitchen.k3D") << "x";
    Form.Messages = &Boxes;
    Form.State.ListDirectory = Root / "Cabinets";
  }
  void TearDown() override { fs::remove_all(Root); }

  template <class D>
  D Prepared(D d) {
    d.InitialDir = Root;
    d.Presenter = &Form;
    return d;
  }

  fs::path Root;
  TScriptedForm Form;
  TScriptedMessages Boxes;
};

TEST_F(FileDialogExecute, OutcomesOfAcceptCancelAndClose) {
  struct Case {
    const char* what;
    bool save;
    TScriptedForm::TPress press;
    std::string typed;  // "=mask" types the type box's text
    bool result;
    std::string fileName;
    bool inListFolder;
  };
  const Case cases[] = {
      {"open, extension added", false, TScriptedForm::TPress::Accept, "Kitchen", true, "Kitchen.k3D", true},
      {"open, other case kept", false, TScriptedForm::TPress::Accept, "Kitchen.K3D", true, "Kitchen.K3D", true},
      {"open, name box holds the mask", false, TScriptedForm::TPress::Accept, "=mask", true, "Untitled.k3D", false},
      {"open, cancel", false, TScriptedForm::TPress::Cancel, "Kitchen", false, "Untitled.k3D", false},
      {"open, close box", false, TScriptedForm::TPress::CloseBox, "Kitchen", false, "Untitled.k3D", false},
      {"save, extension added", true, TScriptedForm::TPress::Accept, "Galley", true, "Galley.k3D", true},
      {"save, other case kept", true, TScriptedForm::TPress::Accept, "Galley.K3D", true, "Galley.K3D", true},
      {"save, cancel", true, TScriptedForm::TPress::Cancel, "Galley", false, "Untitled.k3D", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Form.Press = c.press;
    Form.State.NameText = c.typed == "=mask" ? "*.k3D*" : c.typed;
    std::vector<std::string> events;
    TFileDialog d = c.save ? static_cast<TFileDialog>(Prepared(MakeSaveCabinetDialog()))
                           : static_cast<TFileDialog>(Prepared(MakeOpenCabinetDialog()));
    d.OnClose = [&] { events.push_back("close"); };
    d.OnFolderChange = [&] { events.push_back("folder"); };
    EXPECT_EQ(d.Execute(), c.result);
    EXPECT_EQ(d.FileName, c.fileName);
    const fs::path folder = c.inListFolder ? Root / "Cabinets" : Root;
    EXPECT_EQ(d.Directory, folder);
    EXPECT_EQ(d.FilePath, folder / c.fileName);
    EXPECT_TRUE(d.Files.empty());
    const std::vector<std::string> expected =
        c.inListFolder ? std::vector<std::string>{"close", "folder"} : std::vector<std::string>{"close"};
    EXPECT_EQ(events, expected);
    EXPECT_TRUE(Boxes.Shown.empty());
  }
}

TEST_F(FileDialogExecute, MultiSelectReturnsTheSelectionInListOrder) {
  TXiOpenDialog d = Prepared(MakeGetCabinetsDialog());
  Form.State.Selected = {"A.k3D", "B.k3D", "C.k3D"};
  Form.State.NameText = "A.k3D";
  ASSERT_TRUE(d.Execute());
  EXPECT_TRUE(Form.Seen.MultiSelect);
  EXPECT_EQ(d.Files, Form.State.Selected);
  EXPECT_EQ(d.FileName, "Untitled.k3D");
  EXPECT_EQ(d.Directory, Root / "Cabinets");

  // The next showing starts with an empty selection list.
  Form.Press = TScriptedForm::TPress::Cancel;
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(d.Files.empty());
}

// Names typed into a multi-select form's name box are the pick, the
// extension added where it was left off; a box emptied, or not typed
// into, leaves the selection.
TEST_F(FileDialogExecute, MultiSelectTakesTheNamesTypedIntoTheNameBox) {
  struct Case {
    const char* Typed;
    bool NameTyped;
    std::vector<std::string> Files;
  };
  const Case cases[] = {
      {"Base24", true, {"Base24.k3D"}},
      {" Base24.k3D ", true, {"Base24.k3D"}},
      {"\"Base24.k3D\" \"Wall\"", true, {"Base24.k3D", "Wall.k3D"}},
      {"", true, {"A.k3D"}},
      {"A.k3D", false, {"A.k3D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Typed);
    TXiOpenDialog d = Prepared(MakeGetCabinetsDialog());
    Form.State.Selected = {"A.k3D"};
    Form.State.NameText = c.Typed;
    Form.State.NameTyped = c.NameTyped;
    ASSERT_TRUE(d.Execute());
    EXPECT_EQ(d.Files, c.Files);
    EXPECT_EQ(d.Directory, Root / "Cabinets");
  }
}

// A name with a symbol or a wrong extension is told so; a name box left
// empty, or holding only an extension, is told that the name is missing.
TEST_F(FileDialogExecute, RefusedNamesShowTheNameErrorAndReturnFalse) {
  struct Case {
    const char* typed;
    const char* message;
  };
  for (const Case& c : {Case{"Kit chen", kNameErrorText}, Case{"Kit/chen", kNameErrorText},
                        Case{"Kit\\chen", kNameErrorText}, Case{"Kit\"chen", kNameErrorText},
                        Case{"Kitchen.TXT", kNameErrorText}, Case{"", kNameMissingText},
                        Case{".k3D", kNameMissingText}, Case{".txt", kNameMissingText}}) {
    SCOPED_TRACE(c.typed);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    TXiSaveDialog d = Prepared(MakeSaveCabinetDialog());
    Form.State.NameText = c.typed;
    EXPECT_FALSE(d.Execute());
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Caption, kNameErrorTitle);
    EXPECT_EQ(Boxes.Shown[0].Message, c.message);
    EXPECT_EQ(Boxes.Shown[0].Kind, TBoxKind::Information);
    EXPECT_EQ(Boxes.Shown[0].IconKind, TBoxKind::Warning);  // an Ok box with the warning picture
  }
  EXPECT_FALSE(fs::exists(Root / "Cabinets" / ".k3D"));
}

// A name the caller will not take is refused in the caller's words before
// any overwrite question; the form stays open and nothing is chosen.
TEST_F(FileDialogExecute, ANameTheCallerRefusesKeepsTheFormOpenWithItsReason) {
  std::vector<std::string> asked;
  const auto refuse = [&asked](const std::string& name) -> std::string {
    asked.push_back(name);
    return name == "Kitchen.k3D" ? "Not that one." : "";
  };
  for (const char* typed : {"Kitchen", "Kitchen.k3D"}) {
    SCOPED_TRACE(typed);
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    TXiSaveDialog d = Prepared(MakeSaveCabinetDialog());
    d.RefuseName = refuse;
    d.FileName = "Galley.k3D";
    Form.State.NameText = typed;
    EXPECT_TRUE(d.RefuseName);
    EXPECT_FALSE(d.Execute());
    ASSERT_EQ(Boxes.Shown.size(), 1u);  // no overwrite question for the existing file
    EXPECT_EQ(Boxes.Shown[0].Message, "Not that one.");
    EXPECT_EQ(Boxes.Shown[0].Caption, kNameErrorTitle);
    EXPECT_EQ(d.FileName, "Galley.k3D");
  }
  EXPECT_EQ(asked, (std::vector<std::string>{"Kitchen.k3D", "Kitchen.k3D"}));

  // Another name passes on to the usual rules.
  Boxes.Shown.clear();
  TXiSaveDialog d = Prepared(MakeSaveCabinetDialog());
  d.RefuseName = refuse;
  Form.State.NameText = "Galley";
  EXPECT_TRUE(d.Execute());
  EXPECT_TRUE(Boxes.Shown.empty());
  EXPECT_EQ(d.FileName, "Galley.k3D");
}

TEST_F(FileDialogExecute, OverwriteIsAskedForTheNameThatWillBeWritten) {
  // "Kitchen" becomes Kitchen.k3D, which exists: asked, and No is a false result.
  Boxes.Answers = {TBoxButton::No};
  TXiSaveDialog d = Prepared(MakeSaveCabinetDialog());
  Form.State.NameText = "Kitchen";
  EXPECT_FALSE(d.Execute());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Caption, kOverwriteTitle);
  EXPECT_EQ(Boxes.Shown[0].IconKind, TBoxKind::Warning);
  EXPECT_EQ(Boxes.Shown[0].Message, "Do you wish to overwrite this file?  \"Kitchen.k3D\"");
  // The refused name is handed back nowhere: a caller that saves under the
  // dialog's name saves where it did before.
  EXPECT_EQ(d.FileName, "Untitled.k3D");
  EXPECT_EQ(d.Directory, Root);
  EXPECT_EQ(d.FilePath, Root / "Untitled.k3D");

  Boxes.Answers = {TBoxButton::Yes};
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.FilePath, Root / "Cabinets" / "Kitchen.k3D");

  // Without the prompt nobody is asked.
  Boxes.Shown.clear();
  d.OverwritePrompt = false;
  EXPECT_TRUE(d.Execute());
  EXPECT_TRUE(Boxes.Shown.empty());

  // A folder at the name that will be written is no file to write over:
  // nobody is asked to, the name is refused with the reason, with the
  // prompt or without it, and nothing is chosen.
  fs::create_directory(Root / "Cabinets" / "Galley.k3D");
  for (const bool prompt : {true, false}) {
    SCOPED_TRACE(prompt ? "with the prompt" : "without it");
    Boxes.Shown.clear();
    Boxes.Answers = {TBoxButton::Ok};
    d.OverwritePrompt = prompt;
    Form.State.NameText = "Galley";
    EXPECT_FALSE(d.Execute());
    ASSERT_EQ(Boxes.Shown.size(), 1u);
    EXPECT_EQ(Boxes.Shown[0].Caption, kNameErrorTitle);
    EXPECT_EQ(Boxes.Shown[0].IconKind, TBoxKind::Warning);
    EXPECT_EQ(Boxes.Shown[0].Message,
              "\"Galley.k3D\" is a folder: a file cannot be saved in its place.\r\rPlease type another name.");
    EXPECT_EQ(d.FileName, "Kitchen.k3D");
  }
}

// However a form leaves its exchange, a showing that was not accepted
// changes none of the dialog's outcome: name, folder and files.
TEST_F(FileDialogExecute, ACancelledShowingHandsNothingBack) {
  struct : IFileDialogPresenter {
    void ShowForm(const TFileDialog&, TFileDialogExchange& exchange) override {
      exchange.FileName = "Typed.k3D";
      exchange.Directory = "/elsewhere";
      exchange.Files = {"A.k3D"};
      exchange.Cancelled = true;
    }
  } untidy;
  for (TFileDialog d : {static_cast<TFileDialog>(MakeSaveJobDialog()), static_cast<TFileDialog>(MakeOpenJobDialog()),
                        static_cast<TFileDialog>(MakeGetCabinetsDialog()), static_cast<TFileDialog>(MakeSaveCabinetDialog()),
                        static_cast<TFileDialog>(MakeOpenCabinetDialog()), static_cast<TFileDialog>(MakeDXFNestSaveDialog())}) {
    SCOPED_TRACE(d.Title);
    d.InitialDir = Root;
    d.FileName = "Job2.kpJ";
    d.Presenter = &untidy;
    EXPECT_FALSE(d.Execute());
    EXPECT_EQ(d.FileName, "Job2.kpJ");
    EXPECT_EQ(d.Directory, Root);
    EXPECT_EQ(d.FilePath, Root / "Job2.kpJ");
    EXPECT_TRUE(d.Files.empty());
  }
}

TEST_F(FileDialogExecute, NestFolderPickAcceptsOnlyAnEmptyName) {
  TXiSaveDialog d = Prepared(MakeDXFNestSaveDialog());
  Form.State.NameText = "";
  ASSERT_TRUE(d.Execute());
  EXPECT_EQ(d.Directory, Root / "Cabinets");
  EXPECT_TRUE(Boxes.Shown.empty());

  Boxes.Answers = {TBoxButton::Ok};
  Form.State.NameText = "Sheet1.dxf";  // a file of the list clicked
  std::ofstream(Root / "Cabinets" / "Sheet1.dxf") << "0\r\nEOF\r\n";
  EXPECT_FALSE(d.Execute());
  ASSERT_EQ(Boxes.Shown.size(), 1u);
  EXPECT_EQ(Boxes.Shown[0].Message, "\"Sheet1.dxf\" is a file, not a folder.\r\rChoose the folder in the list, or "
                                    "type the path of a folder, then press Save.");
}

TEST_F(FileDialogExecute, PromptsReachTheFormAsTheirFlags) {
  TXiOpenDialog open = Prepared(TXiOpenDialog{});
  open.SetPrompts({TXiPrompt::wdCreateFolder, TXiPrompt::wdLastFolder});
  Form.Press = TScriptedForm::TPress::Cancel;
  open.Execute();
  EXPECT_TRUE(Form.Seen.CreateFolderPrompt);
  EXPECT_TRUE(Form.Seen.LastFolderPrompt);
  EXPECT_FALSE(Form.Seen.HistoryPrompt);
  EXPECT_FALSE(Form.Seen.OverwritePrompt);

  TXiSaveDialog save = Prepared(TXiSaveDialog{});
  save.SetPrompts({TXiPrompt::wdOverwrite, TXiPrompt::wdHistoryFolder});
  save.Execute();
  EXPECT_TRUE(Form.Seen.OverwritePrompt);
  EXPECT_TRUE(Form.Seen.HistoryPrompt);
  EXPECT_FALSE(Form.Seen.CreateFolderPrompt);
  EXPECT_FALSE(Form.Seen.LastFolderPrompt);
}

TEST(FileDialogColours, TheSchemeSetLastDecidesForEveryDialogOfItsClass) {
  TXiOpenDialog a, b;
  a.WriteButtonScheme(TButtonScheme::bsNeoSky);
  b.WriteButtonScheme(TButtonScheme::bsSilver);
  const TFileDialogColourSet& set = TFileDialog::ClassColours(TFileDialog::TKind::Open);
  EXPECT_EQ(set.Buttons.Normal.Face, 0xE0E0E0u);
  EXPECT_FALSE(set.Buttons.GradientFace);
  b.WriteDialogScheme(TDialogScheme::dsSky);
  a.WriteDialogScheme(TDialogScheme::dsCustom);  // leaves the set as it is
  EXPECT_EQ(set.Panel.Gradient, 0xFFE0C1u);
}

}  // namespace
}  // namespace trevona
