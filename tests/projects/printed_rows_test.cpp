// Every part the shop cuts is on the list it cuts from: the rows of the full
// cut list (which the job print prints for each cabinet) and of the project
// list by part name are the rows of "Cutlist.csv", in every unit mode, for
// the cabinets whose parts a block used to leave out: the blind-corner
// stile of a frameless corner cabinet, the scribe stiles of frameless
// cabinets in a project that also holds a face-frame cabinet.
#include <algorithm>
#include <functional>
#include <iterator>
#include <tuple>

#include "CncRunFixture.h"
#include "cutlist/CutListCommands.h"

namespace trevona {
namespace {

using test::CncRunFixture;
using Strings = std::vector<std::string>;
// Label, group, quantity, width, length (as the unit mode writes them),
// material.
using Row = std::tuple<std::string, std::string, std::string, std::string, std::string, std::string>;

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool IsLabel(const std::string& text) {
  return text.size() > 1 && text[0] == 'A' &&
         std::all_of(text.begin() + 1, text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class PrintedRows : public CncRunFixture {
 protected:
  void SetUp() override {
    CncRunFixture::SetUp();
    StillClocks();
    Wood1.FilePath = Data;
  }

  // The part rows of a printed list: quantity (6), label (8), group (28),
  // width (15), length (15), stock; the headings, rules, estimate and
  // milling reports aside.
  std::vector<Row> ListRows(const Strings& list) const {
    std::vector<Row> rows;
    for (const std::string& line : list) {
      if (line.size() <= 72) continue;
      const std::string quantity = Trimmed(line.substr(0, 6)), label = Trimmed(line.substr(6, 8));
      if (quantity.empty() || quantity.find_first_not_of("0123456789") != std::string::npos || !IsLabel(label))
        continue;
      rows.emplace_back(label, Trimmed(line.substr(14, 28)), quantity, Trimmed(line.substr(42, 15)),
                        Trimmed(line.substr(57, 15)), TWood::MaterialName(Trimmed(line.substr(72))));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // The rows of "Cutlist.csv" as "Export Cutlist To File" writes it now,
  // their inches in the unit mode.
  std::vector<Row> CsvRows() {
    const std::string said = Commands->ExportCutList();
    EXPECT_EQ(said.rfind("Export saved as", 0), 0u) << said;
    const auto text = ReadWholeFile(Wood1.FilePath / "Cutlist.csv");
    EXPECT_TRUE(text.has_value());
    std::vector<Row> rows;
    if (!text) return rows;
    const Strings lines = test::SplitCrLf(*text);
    EXPECT_FALSE(lines.empty());
    for (std::size_t i = 1; i < lines.size(); ++i) {
      Strings f;
      for (std::size_t k = 0; k < 8; ++k) f.push_back(GetField(lines[i], static_cast<int>(k), ','));
      // The list's columns are read without their padding, the whole
      // inches of a fraction included ("23 ").
      rows.emplace_back(f[0], f[1], f[2], Trimmed(Fraction1.LengthText(std::stod(f[5]))),
                        Trimmed(Fraction1.LengthText(std::stod(f[4]))), f[7]);
    }
    std::sort(rows.begin(), rows.end());
    return rows;
  }

  // The rows of `a` that `b` lacks, one text a row.
  static Strings Lacking(const std::vector<Row>& a, const std::vector<Row>& b) {
    std::vector<Row> only;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(only));
    Strings text;
    for (const auto& [label, group, quantity, width, length, material] : only)
      text.push_back(quantity + " " + label + " " + group + " " + width + " x " + length + " " + material);
    return text;
  }
  // The list's rows are the CSV's: nothing cut is missing, nothing listed
  // is not cut.
  static void ExpectSameRows(const std::vector<Row>& list, const std::vector<Row>& csv) {
    EXPECT_EQ(Lacking(csv, list), Strings{}) << "cut, but on no list";
    EXPECT_EQ(Lacking(list, csv), Strings{}) << "listed, but not in the CSV";
    EXPECT_GE(list.size(), 10u);  // the list was read
  }

  static Strings Headings(const Strings& list) {
    Strings h;
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
      if (list[i + 1] == " " && !list[i].empty() && list[i].back() == ':') h.push_back(list[i]);
    return h;
  }
  static bool HasGroup(const std::vector<Row>& rows, const std::string& group) {
    return std::any_of(rows.begin(), rows.end(), [&](const Row& r) { return std::get<1>(r) == group; });
  }

  // The dimension editor: pick the item, type the length, press Enter.
  void TypeDimension(const std::string& item, const std::string& text) {
    Input.Steps.push_back([text](TFractionInput& in) {
      in.EditChanged(text);
      in.PressEnter();
    });
    Session.Controls.DimsSortText = item;
    Session.DimsSortChange();
  }

  // The cabinet kinds, made through the editor as a person makes them.
  void Frameless() { Session.LoadTemplateExecute(true); }
  void FaceFrame() { Session.LoadTemplateExecute(false); }
  void Milling(int item) { Click(false, item, true); }
  // Two sections: drawers in A, doors in B.
  void DrawersAndDoors() {
    Run(TInteriorCommand::AddMullion);
    SelectSection(1);
    Run(TInteriorCommand::AddDrawer);
    Run(TInteriorCommand::AddDrawer);
    SelectSection(2);
    Run(TInteriorCommand::AddDoor);
  }

  struct Kind {
    const char* Name;
    std::function<void()> Make;
    Strings Groups;  // cut (in the CSV), so on the list under their heading
    const char* Heading;
  };
  std::vector<Kind> Kinds() {
    return {
        {"frameless, Corner 90 Left", [this] { Frameless(), Milling(MillingItem::Corner90Left); }, {"Left Stile(s)"},
         "Face Frame(s):"},
        {"frameless, Corner 90 Right", [this] { Frameless(), Milling(MillingItem::Corner90Right); },
         {"Right Stile(s)"}, "Face Frame(s):"},
        {"frameless, Corner 90 Left, Scribe Right",
         [this] { Frameless(), Milling(MillingItem::Corner90Left), Milling(MillingItem::ScribeRight); },
         {"Left Stile(s)", "Right Scribe Stile(s)"}, "Scribe Stile(s):"},
        {"frameless, scribe stiles both sides, drawers and doors",
         [this] {
           Frameless(), Milling(MillingItem::ScribeLeft), Milling(MillingItem::ScribeRight);
           DrawersAndDoors();
         },
         {"Left Scribe Stile(s)", "Right Scribe Stile(s)"}, "Scribe Stile(s):"},
        {"face frame, drawers and doors",
         [this] {
           FaceFrame();
           DrawersAndDoors();
         },
         {"Left Stile(s)", "Right Stile(s)"}, "Face Frame(s):"},
    };
  }

  // "Cutlist.csv" mode by mode: fractions, decimals, millimetres.
  void ForEachUnitMode(const std::function<void(const char*)>& body) {
    body("fraction");
    ASSERT_TRUE(DecimalOnExecute(Units, Fraction1, Desktop));
    body("decimal");
    ASSERT_TRUE(DecimalOnExecute(Units, Fraction1, Desktop));  // back to fractions
    ASSERT_TRUE(FractionSelectExecute(Units, Fraction1, Desktop));
    body("millimetre");
  }
};

// "Full Cutlist", the list the job print prints for each cabinet, with and
// without "Compression".
TEST_F(PrintedRows, TheFullCutListHoldsEveryRowOfTheCsv) {
  ForEachUnitMode([&](const char* mode) {
    for (const bool compression : {true, false}) {
      for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(std::string(kind.Name) + ", " + mode + (compression ? "" : ", Compression off"));
        Commands->Options.Compression = compression;
        kind.Make();
        Commands->RunSingleCabinet(TCutListKind::Full);
        const std::vector<Row> csv = CsvRows();
        for (const std::string& g : kind.Groups) ASSERT_TRUE(HasGroup(csv, g)) << g;
        ExpectSameRows(ListRows(Cut1.List), csv);
        const Strings headings = Headings(Cut1.List);
        EXPECT_EQ(std::count(headings.begin(), headings.end(), kind.Heading), 1) << kind.Heading;
      }
    }
  });
}

// The project lists by part name ("All Cabinets (Part Names)", "Create
// Cutlist Of Project") of projects mixing the kinds.
TEST_F(PrintedRows, TheProjectListByPartNameHoldsEveryRowOfTheCsv) {
  const std::vector<Kind> kinds = Kinds();
  std::vector<TCabinetRecord> made;
  for (const Kind& kind : kinds) {
    kind.Make();
    made.push_back(Session.Cabinet());
    made.back().FileName.Set("Cab" + std::to_string(made.size()) + ".k3D");
  }
  struct Project {
    const char* Name;
    std::vector<int> Kinds;  // of Kinds(), in slot order
    Strings Headings;        // the first headings
  };
  const Project projects[] = {
      {"frameless corner cabinets only", {0, 1}, {"Face Frame(s):", "Cabinet(s):"}},
      {"frameless with scribe stiles and one face-frame cabinet", {3, 4},
       {"Face Frame(s):", "Scribe Stile(s):", "Cabinet(s):"}},
      {"every kind", {0, 1, 2, 3, 4}, {"Face Frame(s):", "Scribe Stile(s):", "Cabinet(s):"}},
  };
  ForEachUnitMode([&](const char* mode) {
    for (const Project& project : projects) {
      for (const TProjectListCommand command : {TProjectListCommand::AllCabinets, TProjectListCommand::FullJobCutList}) {
        SCOPED_TRACE(std::string(project.Name) + ", " + mode);
        TProjectRecord& p = Projects.Project();
        p.CabinetCount = static_cast<int>(project.Kinds.size());
        for (std::size_t i = 0; i < project.Kinds.size(); ++i)
          ASSERT_TRUE(CopyCabinetToSlot(made[static_cast<std::size_t>(project.Kinds[i])], p, static_cast<int>(i),
                                        TSlotCopy::All));
        Projects.FillCabinetList();
        Calc->Run(command);
        Calc->CutClockTimer();
        ASSERT_TRUE(Calc->ReportWritten);
        const std::vector<Row> csv = CsvRows();
        for (const int k : project.Kinds)
          for (const std::string& g : kinds[static_cast<std::size_t>(k)].Groups) ASSERT_TRUE(HasGroup(csv, g)) << g;
        ExpectSameRows(ListRows(Calc->Cut1.List), csv);
        const Strings headings = Headings(Calc->Cut1.List);
        ASSERT_GE(headings.size(), project.Headings.size());
        EXPECT_EQ(Strings(headings.begin(), headings.begin() + static_cast<long>(project.Headings.size())),
                  project.Headings);
      }
    }
  });
}

// Sizes worked out of a length typed in decimals or in millimetres and the
// template's fractions are written in every file as the short decimal they
// are, not as the float a step beside it (32.182503, 16.057499, 32.033897),
// and the printed list still shows what the CSV says.
TEST_F(PrintedRows, ASizeWorkedOutOfTypedLengthsIsWrittenAsItsShortDecimal) {
  struct Case {
    const char* Mode;
    std::vector<std::pair<std::string, std::string>> Typed;  // dimension, text
    std::string CsvRow, PartsListLine, PartFile, InPartFile;
  };
  const Case cases[] = {
      {"decimal",
       {{"Cabinet Width", "20.87"}, {"Toekick Height", "1.13"}},
       "A1,Back(s)             A,1,0.25,32.1825,19.87,Sheet Goods,Oak ply",
       "BackA-Oak ply-0-25-A1.dxf,19.87,32.1825,0.25,Oak ply-0.25,A1,Untitled.k3D,",
       "Birch ply-0.5/DwBack1A-Birch ply-0-5-A1.dxf",
       "16.0575"},
      {"millimetre",
       {{"Rail Face Bottom Width", "720"}},
       "A1,Toekick(s)          A,1,0.75,24,32.0339,Sheet Goods,Oak ply",
       "ToekickA-Oak ply-0-75-A1.dxf,32.0339,24,0.75,Oak ply-0.75,A1,Untitled.k3D,",
       "Oak ply-0.75/ToekickA-Oak ply-0-75-A1.dxf",
       "32.0339"},
  };
  ASSERT_TRUE(DecimalOnExecute(Units, Fraction1, Desktop));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Mode);
    if (std::string(c.Mode) == "millimetre") {
      ASSERT_TRUE(DecimalOnExecute(Units, Fraction1, Desktop));  // off, then millimetres
      ASSERT_TRUE(FractionSelectExecute(Units, Fraction1, Desktop));
    }
    FaceFrame();
    for (const auto& [item, text] : c.Typed) TypeDimension(item, text);
    Commands->RunSingleCabinet(TCutListKind::Full);
    const std::vector<Row> csv = CsvRows();
    ExpectSameRows(ListRows(Cut1.List), csv);
    const Strings csvLines = test::SplitCrLf(ReadWholeFile(Wood1.FilePath / "Cutlist.csv").value_or(""));
    EXPECT_TRUE(Holds(csvLines, c.CsvRow)) << "no row " << c.CsvRow << " in Cutlist.csv:\n" << Joined(csvLines);

    FullDxfRun();
    const Strings parts = test::SplitCrLf(ReadWholeFile(Dxf.PartsListPath()).value_or(""));
    EXPECT_TRUE(Holds(parts, c.PartsListLine)) << "no line " << c.PartsListLine << " in the parts list:\n" << Joined(parts);
    const Strings drawing = test::SplitCrLf(ReadWholeFile(fs::path(Dxf.PartsListPath()).parent_path() / c.PartFile).value_or(""));
    ASSERT_FALSE(drawing.empty()) << c.PartFile;
    EXPECT_TRUE(Holds(drawing, c.InPartFile)) << "no value " << c.InPartFile << " in " << c.PartFile << ":\n" << Joined(drawing);
  }
}

}  // namespace
}  // namespace trevona
