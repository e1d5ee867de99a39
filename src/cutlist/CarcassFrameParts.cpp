// The frame members of raised backs and sides, the nailers and the carcass
// rails. Each back frame follows its back, each side frame its side, the
// nailers and carcass rails close the carcass order.
#include "cnc/DXFForm.h"
#include "cabinet/CabinetRecord.h"
#include "cutlist/PartEmitter.h"
#include "cutlist/Wood.h"
#include "model/CabinetLayout.h"
#include "model/CabinetScene.h"

namespace trevona {

namespace {

// Adapts a scene member pointer to the object-lookup signature. The index argument is ignored
// because each of these members is a single cube.
template <scene::TCube* TCabinetScene::*Member>
scene::TCube* Single(const TCabinetScene& scene, int) {
  return scene.*Member;
}

// Each back rail grows by one BackTenon from the layout; the side rails and nailers likewise add
// their own tenon or rabbet.
void BackRail(TEmitContext& c) { c.Wood.Length += c.Layout.BackTenon; }
void LeftSideRail(TEmitContext& c) { c.Wood.Length += c.Layout.LeftSideTenon; }
void RightSideRail(TEmitContext& c) { c.Wood.Length += c.Layout.RightSideTenon; }
void Nailer(TEmitContext& c) { c.Wood.Length += c.Layout.NailerRabbet; }
void CarcassRail(TEmitContext& c) {
  const TCabinetLayout& l = c.Layout;
  c.Wood.Length = 2 * l.CarcassRailDado + c.Wood.Length + 2 * l.CarcassRailRabbet;
}

// A stile drills at its own side's hole positions; the drawing hands the
// cabinet's values back when the stile's file ends.
void LeftSideHoles(TEmitContext& c) {
  if (c.Drawing) c.Drawing->SetFileHoles(c.Layout.LeftSideHoleFront, c.Layout.LeftSideHoleBack);
}
void RightSideHoles(TEmitContext& c) {
  if (c.Drawing) c.Drawing->SetFileHoles(c.Layout.RightSideHoleFront, c.Layout.RightSideHoleBack);
}

// Builds the descriptors in list order: the four members of back A, then those of back B, the
// eight side-frame members, the two nailers and the two carcass rails.
std::vector<TPartDescriptor> BuildCarcassFrameMembers() {
  std::vector<TPartDescriptor> members;
  // Appends a descriptor and returns a reference for further settings. Each caller uses it before
  // the next add, because emplace_back may reallocate and leave older references dangling.
  auto add = [&](TSceneObjectOf object, const char* group, const char* code, const char* kind, int category,
                 const char* label, TEmitStep allowance) -> TPartDescriptor& {
    TPartDescriptor& part = members.emplace_back();
    // Index 0, which Single ignores.
    part.Object = {object, 0};
    part.Group = group;
    part.Code = code;
    part.Kind = kind;
    part.Category = category;
    part.Label = label;
    // "BackTRail A" reads "BackTRail A1" in cabinet 1: the emitter appends the "A" and the number.
    if (part.Label.ends_with(" A"))
      part.Label.pop_back();
    else
      part.NumberPrefix.clear();  // "NailerA" reads "NailerA1"
    // Rails pass their allowance step; stiles pass nullptr.
    part.Allowances = allowance;
    return part;
  };
  using S = TCabinetScene;
  add(&Single<&S::BackATRail>, "Back Top Rail(s)    A", "BackATRail", "BackFrame", Category::CabinetBackFrame, "BackTRail A", &BackRail);
  add(&Single<&S::BackABRail>, "Back Bottom Rail(s) A", "BackABRail", "BackFrame", Category::CabinetBackFrame, "BackBRail A",
      &BackRail);
  add(&Single<&S::BackALStile>, "Back Left Stile(s)  A", "BackALStile", "BackFrame", Category::CabinetBackFrame, "BackLStile A",
      nullptr);
  add(&Single<&S::BackARStile>, "Back Right Stile(s) A", "BackARStile", "BackFrame", Category::CabinetBackFrame, "BackRStile A",
      nullptr);
  // Back B labels carry the B inside the code ("BackBTRail"), so after stripping they differ from
  // back A's "BackTRail ".
  add(&Single<&S::BackBTRail>, "Back Top Rail(s)    B", "BackBTRail", "BackFrame", Category::CabinetBackFrame, "BackBTRail A",
      &BackRail);
  add(&Single<&S::BackBBRail>, "Back Bottom Rail(s) B", "BackBBRail", "BackFrame", Category::CabinetBackFrame, "BackBBRail A",
      &BackRail);
  add(&Single<&S::BackBLStile>, "Back Left Stile(s)  B", "BackBLStile", "BackFrame", Category::CabinetBackFrame, "BackBLStile A",
      nullptr);
  add(&Single<&S::BackBRStile>, "Back Right Stile(s) B", "BackBRStile", "BackFrame", Category::CabinetBackFrame, "BackBRStile A",
      nullptr);

  // One row per side-frame member. A rail has an Allowance and no Holes, and a stile has Holes and
  // no Allowance; the loop tells them apart by this.
  struct TSideMember {
    TSceneObjectOf Object;
    const char *Group, *Code;
    TEmitStep Allowance, Holes, Mill;
  };
  const TSideMember sides[8] = {
      {&Single<&S::LSideTRail>, "Left Side Top Rail(s)", "LSideTRail", &LeftSideRail, nullptr,
       MachiningStep(TMillRoutine::MillLeftSideTopRail)},
      {&Single<&S::LSideBRail>, "Left Side Bottom Rail(s)", "LSideBRail", &LeftSideRail, nullptr,
       MachiningStep(TMillRoutine::MillLeftSideBottomRail)},
      {&Single<&S::LSideLStile>, "Left Side Left Stile(s)", "LSideLStile", nullptr, &LeftSideHoles,
       MachiningStep(TMillRoutine::MillLeftSideLeftStile)},
      {&Single<&S::LSideRStile>, "Left Side Right Stile(s)", "LSideRStile", nullptr, &LeftSideHoles,
       MachiningStep(TMillRoutine::MillLeftSideRightStile)},
      {&Single<&S::RSideTRail>, "Right Side Top Rail(s)", "RSideTRail", &RightSideRail, nullptr,
       MachiningStep(TMillRoutine::MillRightSideTopRail)},
      {&Single<&S::RSideBRail>, "Right Side Bottom Rail(s)", "RSideBRail", &RightSideRail, nullptr,
       MachiningStep(TMillRoutine::MillRightSideBottomRail)},
      {&Single<&S::RSideLStile>, "Right Side Left Stile(s)", "RSideLStile", nullptr, &RightSideHoles,
       MachiningStep(TMillRoutine::MillRightSideLeftStile)},
      {&Single<&S::RSideRStile>, "Right Side Right Stile(s)", "RSideRStile", nullptr, &RightSideHoles,
       MachiningStep(TMillRoutine::MillRightSideRightStile)},
  };
  // Rows 0-3 belong to the left side, so i < 4 picks them out.
  for (int i = 0; i < 8; ++i) {
    const TSideMember& m = sides[i];
    // With the " A" ending, add strips the A and keeps NumberPrefix, so "LSideTRail A" becomes
    // "LSideTRail " ahead of the emitter's suffix.
    const std::string label = std::string(m.Code) + " A";
    TPartDescriptor& part = add(m.Object, m.Group, m.Code, "SideFrame", Category::CabinetSideFrame, label.c_str(), m.Allowance);
    part.ExtraWork = m.Holes;
    part.Machining = {m.Mill};
    // Rails get 0.65 as their second placement and left stiles get 2 as their first; right stiles
    // keep the default placements.
    const bool rail = m.Allowance != nullptr, left = i < 4;
    // The placements are made and moved in: GCC 12 takes a C string copied
    // into a string for one that may overlap it, and warns (-Wrestrict).
    if (rail)
      part.Placement[1] = std::string("0.65");
    else if (left)
      part.Placement[0] = std::string("2");
  }

  // Both nailers share one group, as do both carcass rails; only the codes tell them apart.
  add(&Single<&S::NailerA>, "Nailer(s)", "NailerA", "Nailer", Category::CabinetNailers, "NailerA", &Nailer);
  add(&Single<&S::NailerB>, "Nailer(s)", "NailerB", "Nailer", Category::CabinetNailers, "NailerB", &Nailer);
  add(&Single<&S::FCarc>, "Carcass Rail(s)", "FCarcRail", "Carcass Rail", Category::CabinetRailCarcass, "FCarcRail", &CarcassRail);
  add(&Single<&S::RCarc>, "Carcass Rail(s)", "RCarcRail", "Carcass Rail", Category::CabinetRailCarcass, "RCarcRail", &CarcassRail);
  return members;
}

}  // namespace

const std::vector<TPartDescriptor>& CarcassFrameMembers() {
  // Built once on the first call, using the thread-safe initialisation C++ gives function-local
  // statics. Every caller then shares the same vector.
  static const std::vector<TPartDescriptor> members = BuildCarcassFrameMembers();
  return members;
}

}  // namespace trevona
