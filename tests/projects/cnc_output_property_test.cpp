// Random cabinets made through the editor's commands, run through "Full
// Cutlist DXF" and read back: no part file machines off its part, every
// outline is the listed part, the rows do not depend on DXF output, every
// panel the model shows reaches the cut list at the size it is shown, a
// part it shows at no size is named and not cut, and the list does not
// depend on how the cabinet was edited.
#include <cstdlib>
#include <functional>
#include <regex>

#include "CncRunFixture.h"
#include "cutlist/DoorParts.h"
#include "cutlist/DrawerParts.h"
#include "cutlist/MadeParts.h"
#include "cutlist/PartEmitter.h"
#include "model/CabinetRebuild.h"
#include "model/CabinetScene.h"
#include "model/DoorBuilder.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

using test::CncRunFixture;

class CncOutputProperty : public CncRunFixture {
 protected:
  // A cabinet as a person makes one: a template, its sizes, corner 45 or
  // not, sections, then a run of interior commands and option clicks.
  std::string MakeRandomCabinet(std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto chance = [&](int percent) { return pick(1, 100) <= percent; };
    std::ostringstream log;
    const bool frameless = chance(35);
    Session.LoadTemplateExecute(frameless);
    log << (frameless ? "frameless" : "face frame");
    const double height = pick(12 * 16, 96 * 16) / 16.0, width = pick(9 * 16, 48 * 16) / 16.0,
                 depth = pick(10 * 16, 30 * 16) / 16.0;
    SetDimension("Cabinet Height", height);
    SetDimension("Cabinet Width", width);
    SetDimension("Cabinet Depth", depth);
    log << " " << height << " x " << width << " x " << depth;
    if (!frameless && chance(25)) {
      Click(false, 2, true);  // Corner 45
      log << " corner45";
    }
    for (int n = pick(0, 2); n > 0; --n) Run(TInteriorCommand::AddMullion);
    static constexpr TInteriorCommand kCommands[] = {
        TInteriorCommand::AddDrawer,    TInteriorCommand::AddFace,       TInteriorCommand::AddOpening,
        TInteriorCommand::AddPullOut,   TInteriorCommand::AddDoor,       TInteriorCommand::AddShelf,
        TInteriorCommand::BankDrawers,  TInteriorCommand::AddPartition,  TInteriorCommand::PartitionUp,
        TInteriorCommand::PartitionDown, TInteriorCommand::CenterPartition, TInteriorCommand::AddDrawer,
        TInteriorCommand::AddShelf,     TInteriorCommand::AddDoor};
    log << " |";
    for (int n = pick(2, 12); n > 0; --n) {
      SelectSection(pick(1, std::max(1, static_cast<int>(Session.Cabinet().SectionCount))));
      const int c = pick(0, static_cast<int>(std::size(kCommands)) - 1);
      Run(kCommands[c]);
      log << ' ' << Session.State().SelectedSection << ':' << c;
    }
    // Option clicks, each as the check list gives it: the item and its new state.
    log << " | options";
    for (int n = pick(0, 14); n > 0; --n) {
      // Now and then the kick height between the clicks, whose pieces the
      // clicks show and hide.
      if (chance(12)) {
        const double kick = pick(2 * 4, 6 * 4) / 4.0;
        SetDimension("Toekick Height", kick);
        log << " kick " << kick;
        continue;
      }
      const bool parts = chance(50);
      const int item = parts ? pick(0, kPartsItemCount - 1) : pick(0, kMillingItemCount - 1);
      if (!parts && item == 2) continue;  // corner 45 was chosen above
      const bool on = (parts ? Session.Cabinet().Parts[item] : Session.Cabinet().Milling[item]) == 0;
      Click(parts, item, on);
      log << ' ' << (parts ? 'P' : 'M') << item << (on ? '+' : '-');
    }
    // Now and then a stock other than 3/4 for the panels of the box.
    for (const char* category : {"Partitions/Dividers", "Cabinet Top", "Cabinet Bottom", "Cabinet Shelves",
                                 "Cabinet Toekick"})
      if (chance(12)) {
        SetPartThickness(category, 0, "1/2");
        log << " " << category << " 1/2";
      }
    Session.Interior.NumberPanelsChange(pick(0, 3));
    // "Line Bore Enable (Shelves Adjustable)": the action's check mark is the byte.
    if (chance(40)) {
      PersonsEdit(Session).Milling[MillingSwitch::LineBoreEnable] = 1;
      Session.RebuildCabinetModel();
      log << " linebore";
    }
    return log.str();
  }

  // A member of a door or drawer the cabinet leaves no room to make: the
  // run named the doors and drawers it did not make, and cut none of their
  // parts.
  bool OfUnmade(const TPartDescriptor& m) const {
    if (Wood1.Unmade.empty()) return false;
    const TUnmadeParts unmade = UnmadeDoorsAndDrawers(Session.Cabinet(), Model->Layout(), Model->Scene());
    if (m.OfDrawer >= 0) return unmade.Drawers[std::size_t(m.OfDrawer)];
    return m.OfDoor >= 0 && unmade.Doors[std::size_t(m.OfDoor)];
  }

  // A member whose part came out with no length or width is left out of the
  // run and named in its warning, not cut.
  bool LeftOutBySize(const std::vector<const TPartDescriptor*>& ms) const {
    auto closed = [](const std::string& text) {
      std::string out;
      for (char c : text)
        if (c != ' ' || (!out.empty() && out.back() != ' ')) out += c;
      while (!out.empty() && out.back() == ' ') out.pop_back();
      return out;
    };
    for (const TPartDescriptor* m : ms) {
      if (OfUnmade(*m)) return true;
      for (const std::string& group : {m->Group, m->GroupUncompressed})
        if (!group.empty())
          for (const std::string& name : Wood1.LeftOut)
            if (name.rfind(closed(group) + " ", 0) == 0) return true;
    }
    return false;
  }

  // Every shown panel of the box and the base, and the members that list it.
  std::vector<std::string> PanelsWithoutFiles(const std::vector<test::TPartFile>& files) {
    std::map<const scene::TNode*, std::vector<const TPartDescriptor*>> members;
    const TCabinetScene& s = Model->Scene();
    for (const auto* list : {&FaceFrameMembers(), &CarcassPanelMembers(), &CarcassFrameMembers(), &DrawerMembers(),
                             &DoorPartMembers()})
      for (const TPartDescriptor& m : *list) {
        const scene::TNode* node = m.Corner.Get ? static_cast<const scene::TNode*>(m.Corner(s))
                                                : static_cast<const scene::TNode*>(m.Object(s));
        if (node) members[node].push_back(&m);
      }
    std::vector<std::string> missing;
    // Pieces the model shows that are cut as part of another panel: the
    // filler in toe kick A's notch, the kick-height fillers under the sides
    // and, below an attached toe kick, the sleepers standing in for the
    // sides. MergedSizeFaults checks those panels instead.
    std::set<std::string> notCut = {"NTKick", "LSleepA", "RSleepA"};
    if (Session.Cabinet().Milling[MillingItem::ToekickDetached] == 0) notCut.insert({"LSleep", "RSleep"});
    std::function<void(const scene::TNode&)> walk = [&](const scene::TNode& n) {
      if (!n.Visible) return;
      const bool panel = n.Kind() == scene::TNodeKind::Cube || n.Kind() == scene::TNodeKind::ExtrusionSolid;
      if (panel && !notCut.count(n.Name())) {
        const auto it = members.find(&n);
        if (it == members.end()) {
          missing.push_back(n.Name() + " has no cut-list member");
        } else if (!LeftOutBySize(it->second)) {
          bool listed = false;
          for (const TPartDescriptor* m : it->second) {
            std::vector<std::string> codes{m->Code};
            for (const TPieceFile& p : m->Pieces) codes.push_back(p.Code);
            for (const test::TPartFile& f : files)
              for (const std::string& code : codes)
                listed = listed || f.Name.rfind(code + "-", 0) == 0;
          }
          if (!listed) missing.push_back(n.Name() + " has no part file");
        }
      }
      for (const auto& child : n.Children()) walk(*child);
    };
    for (const scene::TNode* root : {static_cast<const scene::TNode*>(s.Box), static_cast<const scene::TNode*>(s.ToeKickA),
                                     static_cast<const scene::TNode*>(s.Base)})
      if (root) walk(*root);
    return missing;
  }

  // The sizes of the panels that take in a piece the model shows beside
  // them, and of the plain panels of the dividers' stock, as the model
  // shows them; and every row as thick as the stock it names.
  std::vector<std::string> MergedSizeFaults(const std::vector<test::TPartFile>& files) const {
    std::vector<std::string> faults;
    const TCabinetScene& s = Model->Scene();
    const TCabinetRecord& r = Session.Cabinet();
    auto file = [&](const std::string& code) -> const test::TPartFile* {
      for (const test::TPartFile& f : files)
        if (f.Name.rfind(code + "-", 0) == 0) return &f;
      return nullptr;
    };
    auto shown = [](const scene::TCube* c) { return c && c->IsShown(); };
    auto check = [&](const std::string& code, const char* what, double listed, double expected,
                     const char* truth = "the model shows") {
      if (std::fabs(listed - expected) > 1e-5 * std::max(1.0, std::fabs(expected))) {
        std::ostringstream t;
        t << code << ": " << what << " " << listed << ", " << truth << " " << expected;
        faults.push_back(t.str());
      }
    };
    if (shown(s.TKickA))
      if (const test::TPartFile* f = file("ToekickA"))
        check("ToekickA", "width", f->Width,
              double(s.TKickA->CubeWidth) + (shown(s.NTKick) ? double(s.NTKick->CubeWidth) : 0.0));
    // A raised side is a frame with tenons; the others reach down over the
    // piece the model shows under them.
    struct TSide {
      const char* Code;
      const scene::TCube *Side, *Filler, *Sleeper;
      int Raised;
    };
    for (const TSide& side : {TSide{"LSide", s.LSide, s.LSleepA, s.LSleep, 65}, TSide{"RSide", s.RSide, s.RSleepA, s.RSleep, 66}}) {
      if (!shown(side.Side) || r.Parts[side.Raised]) continue;
      const test::TPartFile* f = file(side.Code);
      if (!f) continue;
      double below = 0;
      if (shown(side.Filler))
        below = side.Filler->CubeWidth;
      else if (r.Milling[MillingItem::ToekickDetached] == 0 && shown(side.Sleeper))
        below = side.Sleeper->CubeWidth;
      check(side.Code, "length", f->Length, double(side.Side->CubeHeight) + below);
    }
    for (auto [code, cube] : {std::pair{"PartDivA", s.PartDivA}, std::pair{"PartDivB", s.PartDivB},
                              std::pair{"DwRunL", s.DwRunL}, std::pair{"DwRunR", s.DwRunR},
                              std::pair{"DwRunPL", s.DwRunPL}, std::pair{"DwRunPR", s.DwRunPR}}) {
      if (!shown(cube)) continue;
      if (const test::TPartFile* f = file(code)) {
        check(code, "length", f->Length, cube->CubeHeight);
        check(code, "width", f->Width, cube->CubeWidth);
      }
      check(code, "thickness", cube->CubeDepth, r.thk[Category::PartitionsDividers], "its stock");
    }
    // The stock key ends in the thickness as the unit mode shows it.
    for (int i = 0; i < Wood1.PartCount; ++i) {
      const TPartRowRecord& row = Wood1.PartTable[static_cast<std::size_t>(i)];
      const std::string said = Fraction1.LengthText(row.Depth);
      if (row.PartNames.empty() || row.TextStock.empty()) continue;
      if (!row.TextStock.ends_with("-" + said))
        faults.push_back(row.PartNames + " is " + said + " thick, its stock " + row.TextStock);
    }
    return faults;
  }

  // Parts the model shows at a length or width of 0 or less, whatever their
  // tenons and dados would add: none reaches a part file, and the run's
  // warning names each.
  std::vector<std::string> SizelessFaults(const std::vector<test::TPartFile>& files) const {
    std::vector<std::string> faults;
    const TCabinetScene& s = Model->Scene();
    const TCabinetRecord& r = Session.Cabinet();
    const std::string said = RunProblems();
    auto named = [&](const std::string& group) {
      std::string closed;
      for (char c : group)
        if (c != ' ' || (!closed.empty() && closed.back() != ' ')) closed += c;
      while (!closed.empty() && closed.back() == ' ') closed.pop_back();
      return said.find("\r" + closed + " A") != std::string::npos;
    };
    auto cut = [&](const std::regex& code) {
      for (const test::TPartFile& f : files)
        if (std::regex_search(f.Name, code)) return f.Name;
      return std::string();
    };
    auto report = [&](const std::string& code, double length, double width, const std::string& file, bool told) {
      std::ostringstream t;
      t << code << " is shown " << length << " x " << width;
      if (!file.empty()) faults.push_back(t.str() + " and cut as " + file);
      if (!told) faults.push_back(t.str() + " and named in no warning");
    };
    for (const auto* list : {&FaceFrameMembers(), &CarcassPanelMembers(), &CarcassFrameMembers(), &DrawerMembers(),
                             &DoorPartMembers()})
      for (const TPartDescriptor& m : *list) {
        const scene::TCube* cube = m.Object(s);
        if (!cube || !cube->Visible || (cube->CubeHeight > 0 && cube->CubeWidth > 0)) continue;
        std::string codes = m.Code;
        for (const TPieceFile& p : m.Pieces) codes += "|" + p.Code;
        const std::string file = cut(std::regex("^(" + codes + ")-"));
        const bool told =
            m.Gate || named(m.Group) || (!m.GroupUncompressed.empty() && named(m.GroupUncompressed)) || OfUnmade(m);
        report(m.Code, cube->CubeHeight, cube->CubeWidth, file, told);
      }
    // Raised door panels are measured from the door's opening.
    if (r.Parts[PartsItem::RaisedDoor])
      for (const TPartDescriptor& m : DoorPartMembers()) {
        for (const std::string word : {"DrPanel", "PullPanel"}) {
          if (m.Door < 0 || m.Code.rfind(word, 0) != 0) continue;
          const TDoorRow& row = kDoorRows[std::size_t(m.Door)];
          if (r.Sections[row.Section][row.CountByte] == 0) continue;
          // A lower door whose drawer slots take its whole area is not made.
          const TDoorShape shape = DoorShape(r, Model->Layout(), s, m.Door);
          if (!shape.Exists) continue;
          const TDoorRect panel = shape.Members.Panel;
          if (panel.Across > 0 && panel.Height > 0) continue;
          const std::string suffix = m.Code.substr(word.size());
          report(m.Code, panel.Height, panel.Across, cut(std::regex("^" + word + "[0-9]+" + suffix + "-")),
                 named(m.Group) || OfUnmade(m));
        }
      }
    return faults;
  }

  // Every check of one cabinet: its part files, the shown panels, the sizes
  // of the merged ones, the rows with DXF output off and, when `fresh`, the
  // list of the saved cabinet opened in a program just started.
  std::vector<std::string> CheckCabinet(bool audit, bool fresh) {
    Answers.Shown.clear();
    const std::vector<test::TPartFile> files = FullDxfRun();
    const std::vector<std::string> dxfRows = ListedRows();
    const std::string dxfEstimate = Estimate();
    std::vector<std::string> faults;
    for (const test::TPartFile& f : files)
      for (std::string& fault : Faults(f)) faults.push_back(std::move(fault));
    for (std::string& m : PanelsWithoutFiles(files)) faults.push_back(std::move(m));
    for (std::string& m : MergedSizeFaults(files)) faults.push_back(std::move(m));
    for (std::string& m : SizelessFaults(files)) faults.push_back(std::move(m));
    if (audit) {
      std::vector<std::string> paths;
      for (const test::TPartFile& f : files) paths.push_back(f.Path);
      EXPECT_EQ(test::AuditDxf(paths), "");
    }
    Commands->RunSingleCabinet(TCutListKind::Full);
    const std::vector<std::string> rows = ListedRows();
    if (rows != dxfRows) faults.push_back("the rows differ with DXF output off");
    if (Estimate() != dxfEstimate) faults.push_back("the estimate differs with DXF output off");
    if (fresh) {
      const fs::path file = Data / "Cabinets" / "Checked.k3D";
      EXPECT_TRUE(WriteCabinetFile(file, Session.Cabinet()));
      const std::vector<std::string> opened = test::TFreshProgram().RowsOf(file);
      if (opened != rows) {
        std::string diff = "the rows differ from the saved file's opened fresh:";
        for (std::size_t k = 0; k < std::max(rows.size(), opened.size()); ++k) {
          const std::string a = k < rows.size() ? rows[k] : "", b = k < opened.size() ? opened[k] : "";
          if (a != b) diff += "\n    " + a + "  /  " + b;
        }
        faults.push_back(diff);
      }
    }
    return faults;
  }
};

int CaseCount() {
  const char* more = std::getenv("TREVONA_CNC_CASES");
  const int n = more ? std::atoi(more) : 0;
  return n > 0 ? n : 200;
}

TEST_F(CncOutputProperty, NoPartFileMachinesOffItsPartAndEveryShownPanelIsCut) {
  std::mt19937 rng(4242);
  int failures = 0;
  const int cases = CaseCount();
  for (int i = 0; i < cases && failures < 8; ++i) {
    const std::string made = MakeRandomCabinet(rng);
    SCOPED_TRACE("cabinet " + std::to_string(i) + ": " + made);
    const std::vector<std::string> faults = CheckCabinet(i % 50 == 0, i % 20 == 0);
    if (!faults.empty()) {
      ++failures;
      std::string text;
      for (std::size_t k = 0; k < faults.size() && k < 10; ++k) text += "\n  " + faults[k];
      ADD_FAILURE() << faults.size() << " faults:" << text << "\nrun said:\n" << RunProblems();
    }
  }
}

// The cabinets of the faults found by hand go through the same checks.
TEST_F(CncOutputProperty, TheCabinetsOfKnownFaultsPassTheChecks) {
  struct TCase {
    const char* Name;
    std::function<void()> Make;
  };
  const TCase cases[] = {
      {"corner 45, three sections, partitions in A, B and C, two partition drawers in B",
       [this] { MakeCornerPartitionDrawerCabinet(); }},
      {"a kick filler hidden by Scribe Left, then the kick height changed",
       [this] {
         Click(false, 42, true);
         SetDimension("Toekick Height", 3);
         Click(false, 35, true);
         SetDimension("Toekick Height", 4.25);
       }},
      {"the mirror: the right filler hidden by Scribe Right",
       [this] {
         Click(false, 41, true);
         SetDimension("Toekick Height", 3);
         Click(false, 36, true);
         SetDimension("Toekick Height", 4.25);
       }},
      {"corner 45 with a top, a partition and shelves, their stock 1/2 thick",
       [this] {
         for (const char* category : {"Cabinet Top", "Cabinet Bottom", "Cabinet Shelves", "Partitions/Dividers"})
           SetPartThickness(category, 0, "1/2");
         Click(false, 2, true);
         SelectSection(1);
         Run(TInteriorCommand::AddShelf);
         Run(TInteriorCommand::AddPartition);
         Run(TInteriorCommand::AddShelf);
       }},
      {"corner 45 with drawers beside the runners, dividers 1/2 thick",
       [this] {
         SetPartThickness("Partitions/Dividers", 0, "1/2");
         CornerCabinet(true);
       }},
      {"a partition-area shelf in a section without a partition, after a cabinet whose divider B stood elsewhere",
       [this] {
         SetDimension("Cabinet Width", 30);
         Run(TInteriorCommand::AddMullion);
         Run(TInteriorCommand::AddMullion);
         SelectSection(3);
         Run(TInteriorCommand::AddShelf);
         Session.LoadTemplateExecute(false);
         SetDimension("Cabinet Width", 42.125);
         Run(TInteriorCommand::AddMullion);
         Run(TInteriorCommand::AddMullion);
         SelectSection(1);
         Run(TInteriorCommand::AddPartition);  // the button stays down
         SelectSection(3);
         Run(TInteriorCommand::AddShelf);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Session.LoadTemplateExecute(false);
    c.Make();
    const std::vector<std::string> faults = CheckCabinet(true, true);
    std::string text;
    for (const std::string& f : faults) text += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << text << "\nrun said:\n" << RunProblems();
  }
}

}  // namespace
}  // namespace trevona
