// Random cabinets made through the editor's commands, run through "Full
// Cutlist DXF" and read back: no part file machines off its part, every
// outline is the listed part, the rows do not depend on DXF output, and every
// panel the model shows reaches the cut list.
#include <cstdlib>

#include "CncRunFixture.h"
#include "cutlist/DoorParts.h"
#include "cutlist/DrawerParts.h"
#include "cutlist/PartEmitter.h"
#include "model/CabinetScene.h"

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
      SelectSection(pick(1, std::max(1, static_cast<int>(Session.CurrentCabinet.SectionCount))));
      const int c = pick(0, static_cast<int>(std::size(kCommands)) - 1);
      Run(kCommands[c]);
      log << ' ' << Session.State().SelectedSection << ':' << c;
    }
    // Option clicks, each as the check list gives it: the item and its new state.
    log << " | options";
    for (int n = pick(0, 14); n > 0; --n) {
      const bool parts = chance(50);
      const int item = parts ? pick(0, kPartsItemCount - 1) : pick(0, kMillingItemCount - 1);
      if (!parts && item == 2) continue;  // corner 45 was chosen above
      const bool on = (parts ? Session.CurrentCabinet.Parts[item] : Session.CurrentCabinet.Milling[item]) == 0;
      Click(parts, item, on);
      log << ' ' << (parts ? 'P' : 'M') << item << (on ? '+' : '-');
    }
    Session.Interior.NumberPanelsChange(pick(0, 3));
    // "Line Bore Enable (Shelves Adjustable)": the action's check mark is the byte.
    if (chance(40)) {
      Session.CurrentCabinet.Milling[MillingSwitch::LineBoreEnable] = 1;
      Session.RebuildCabinetModel();
      log << " linebore";
    }
    return log.str();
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
    std::set<std::string> notCut = {
        // Shown by the model but no member of the cut list: the corner-45
        // partition-area panels behind the mullions, the filler in toe kick
        // A's notch and the kick-height fillers under the sides.
        "PartDivA", "PartDivB", "NTKick", "LSleepA", "RSleepA",
    };
    // Sleepers are listed for a detached toe kick only, whatever the model shows.
    if (Session.CurrentCabinet.Milling[38] == 0) notCut.insert({"LSleep", "RSleep"});
    std::function<void(const scene::TNode&)> walk = [&](const scene::TNode& n) {
      if (!n.Visible) return;
      const bool panel = n.Kind() == scene::TNodeKind::Cube || n.Kind() == scene::TNodeKind::ExtrusionSolid;
      if (panel && !notCut.count(n.Name())) {
        const auto it = members.find(&n);
        if (it == members.end()) {
          missing.push_back(n.Name() + " has no cut-list member");
        } else {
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
    Answers.Shown.clear();
    const std::vector<test::TPartFile> files = FullDxfRun();
    const std::vector<std::string> dxfRows = ListedRows();
    const std::string dxfEstimate = Estimate();
    std::vector<std::string> faults;
    for (const test::TPartFile& f : files)
      for (std::string& fault : Faults(f)) faults.push_back(std::move(fault));
    for (std::string& m : PanelsWithoutFiles(files)) faults.push_back(std::move(m));
    if (i % 50 == 0) {
      std::vector<std::string> paths;
      for (const test::TPartFile& f : files) paths.push_back(f.Path);
      EXPECT_EQ(test::AuditDxf(paths), "");
    }

    Commands->RunSingleCabinet(TCutListKind::Full);
    if (ListedRows() != dxfRows) faults.push_back("the rows differ with DXF output off");
    if (Estimate() != dxfEstimate)
      faults.push_back("the estimate differs with DXF output off");

    if (!faults.empty()) {
      ++failures;
      std::string text;
      for (std::size_t k = 0; k < faults.size() && k < 10; ++k) text += "\n  " + faults[k];
      ADD_FAILURE() << faults.size() << " faults:" << text << "\nrun said:\n" << RunProblems();
    }
  }
}

}  // namespace
}  // namespace trevona
