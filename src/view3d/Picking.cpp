/*
 * Turns a picked scene object into editor actions. BuildRows lists each part once as a row of
 * exact names or a name prefix, with its effect; PartPickRows caches that list.
 * TPickTable::Resolve maps those names to the node pointers of one scene and records the
 * mid-member groups, and Find looks a node up by pointer, so Resolve has to run on the scene in
 * use before Find. PickObject casts a ray from a pixel, SectionBehindOpening swaps a carcass hit
 * seen through a section opening for that section's label, and ApplyPick drives the session from
 * the effect and refreshes the section highlight.
 */
#include "view3d/Picking.h"

#include <algorithm>
#include <string_view>

#include "cabinet/CabinetSession.h"
#include "view3d/MaterialTemplates.h"
#include "view3d/View3D.h"

namespace trevona {

namespace {

// Each effect brace reads dimension, category, section, category-first and section-label, matching
// how ApplyPick reads them.
std::vector<TPickRow> BuildRows() {
  std::vector<TPickRow> rows;
  auto exact = [&](std::vector<std::string> names, int dim, int cat, bool categoryFirst = false) {
    rows.push_back({std::move(names), "", {dim, cat, 0, categoryFirst, false}});
  };
  auto prefix = [&](const char* p, int dim, int cat, bool categoryFirst = false) {
    rows.push_back({{}, p, {dim, cat, 0, categoryFirst, false}});
  };
  const char* const sections = "ABC";
  // Names word<n><S>[P] for n in [1, last] of every section.
  auto family = [&](const char* word, int last, bool upper) {
    std::vector<std::string> names;
    for (int s = 0; s < 3; ++s)
      for (int n = 1; n <= last; ++n)
        names.push_back(std::string(word) + std::to_string(n) + sections[s] + (upper ? "P" : ""));
    return names;
  };
  auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };

  exact({"TRail"}, 7, 7);
  exact({"BRail"}, 8, 7);
  exact({"LStile"}, 6, 7);
  exact({"RStile"}, 5, 7);
  exact({"CBott"}, 47, 1);
  exact({"FCarc", "RCarc"}, 46, 9);
  exact({"NailerA", "NailerB"}, 37, 5);
  exact({"CBackA"}, 94, 4);
  exact({"TKickA", "TKickB"}, 3, 6);
  exact({"LSleep", "RSleep"}, 4, 6);
  exact({"MullionA", "MullionB"}, 13, 7);
  exact({"PRailA", "PRailB", "PRailC"}, 35, 7);
  exact(family("MidRail", 4, false), 12, 7);
  // Drawer fronts and faces select their section too.
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 4; ++n) {
      const std::string tail = std::to_string(n) + sections[s];
      // Front3B has s = 1 and n = 3, so it gets dimension 14 + 4 + 2 = 20, category 14 and section
      // 2. Face3B gets the same dimension with category 18.
      rows.push_back({{"Front" + tail}, "", {14 + 4 * s + (n - 1), 14, s + 1, false, false}});
    }
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 4; ++n)
      rows.push_back({{"Face" + std::to_string(n) + sections[s]}, "", {14 + 4 * s + (n - 1), 18, s + 1, false, false}});
  // Face2CP has s = 2 and n = 2, giving dimension 70 + 6 + 1 = 77.
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 3; ++n)
      rows.push_back(
          {{"Face" + std::to_string(n) + sections[s] + "P"}, "", {70 + 3 * s + (n - 1), 18, s + 1, false, false}});
  exact({"BPanel"}, 9, 10);
  // Prefix rows match every named node whose name begins with the text. These three set the
  // material before the dimension.
  prefix("DwMull", 68, 7, true);
  prefix("DrMull", 43, 7, true);
  prefix("Panel", 42, 21, true);
  exact(family("LStile", 5, false), 38, 20);
  exact(family("RStile", 5, false), 39, 20);
  exact(family("TRail", 5, false), 40, 20);
  exact(family("BRail", 5, false), 41, 20);
  exact(family("LStile", 5, true), 38, 20);
  exact(family("RStile", 5, true), 39, 20);
  exact(family("TRail", 5, true), 40, 20);
  exact(family("BRail", 5, true), 41, 20);
  exact({"CTop"}, 61, 0);
  exact({"RSideLStile", "LSideRStile"}, 80, 11);
  exact({"RSideRStile", "LSideLStile"}, 79, 11);
  exact({"RSideTRail", "LSideTRail"}, 81, 11);
  exact({"RSideBRail", "LSideBRail"}, 82, 11);
  exact(join(family("Bott", 4, false), family("Bott", 3, true)), 27, 17);
  exact({"BackLStile", "BackALStile", "BackBLStile"}, 83, 12);
  exact({"BackRStile", "BackARStile", "BackBRStile"}, 84, 12);
  exact({"BackTRail", "BackATRail", "BackBTRail"}, 85, 12);
  exact({"BackBRail", "BackABRail", "BackBBRail"}, 86, 12);
  exact(join(family("Back", 4, false), family("Back", 3, true)), 26, 15);
  exact(join(join(family("LSide", 4, false), family("RSide", 4, false)),
             join(family("LSide", 3, true), family("RSide", 3, true))),
        29, 16);
  // A dimension of -1 makes ApplyPick's dimension step do nothing, so these picks only select a
  // material.
  exact({"RSide"}, -1, 3);
  exact({"LSide"}, -1, 2);
  exact({"DividerA", "DividerB", "PartitionA", "PartitionB", "PartitionC"}, -1, 13);
  prefix("Shelf", -1, 8);
  prefix("DwPart", -1, 13);
  // MDoorRail / MDoorStile: recognised by their group (TPickTable::Find).
  for (int s = 0; s < 3; ++s)
    rows.push_back({{std::string("SectText") + sections[s]}, "", {-1, -1, s + 1, false, true}});
  return rows;
}

void Walk(const scene::TNode& node, const std::function<void(const scene::TNode&)>& visit) {
  visit(node);
  for (const auto& child : node.Children()) Walk(*child, visit);
}

}  // namespace

const std::vector<TPickRow>& PartPickRows() {
  // A function-local static: the list is built on the first call and shared afterwards.
  static const std::vector<TPickRow> rows = BuildRows();
  return rows;
}

void TPickTable::Resolve(const scene::TScene& scene, const TCabinetScene& cab) {
  Rows_.clear();
  // The named nodes are gathered once, so each prefix row scans this list rather than the whole
  // tree.
  std::vector<const scene::TNode*> named;
  Walk(scene.Root(), [&](const scene::TNode& n) {
    if (!n.Name().empty()) named.push_back(&n);
  });
  for (const TPickRow& row : PartPickRows()) {
    for (const std::string& name : row.Names)
      if (const scene::TNode* n = scene.Find(name)) Rows_.emplace(n, row.Effect);
    if (!row.Prefix.empty())
      for (const scene::TNode* n : named)
        if (std::string_view(n->Name()).substr(0, row.Prefix.size()) == row.Prefix) Rows_.emplace(n, row.Effect);
  }
  MidMemberGroups_.clear();
  for (scene::TGroup* g : cab.MRails) MidMemberGroups_.insert(g);
  for (scene::TGroup* g : cab.MStiles) MidMemberGroups_.insert(g);
  // Every mid rail and stile selects dimension 44 and category 20, with no section.
  MidMember_ = {44, 20, 0, false, false};
}

const TPickEffect* TPickTable::Find(const scene::TNode* node) const {
  if (!node) return nullptr;
  auto it = Rows_.find(node);
  if (it != Rows_.end()) return &it->second;
  // The mid rails and stiles of divided doors are made at every rebuild in
  // their door's MRails/MStiles group.
  if (node->Parent() && MidMemberGroups_.count(node->Parent())) return &MidMember_;
  return nullptr;
}

const TPickTable::TRoomRow* TPickTable::FindRoomRow(const scene::TNode* node) const {
  // Unnamed nodes never match a room row.
  if (!node || node->Name().empty()) return nullptr;
  auto it = RoomRows.find(node->Name());
  return it == RoomRows.end() ? nullptr : &it->second;
}

scene::TNode* PickObject(const scene::TScene& scene, const scene::TCamera& camera, int x, int y, int width,
                         int height) {
  const auto [origin, direction] = camera.PixelRay(x, y, width, height);
  const auto hit = scene.RayCast(origin, direction);
  return hit ? const_cast<scene::TNode*>(hit->Node) : nullptr;
}

const scene::TNode* SectionBehindOpening(const TView3D& view, const scene::TNode* hit, const scene::TVec3d& origin,
                                         const scene::TVec3d& direction, double distance) {
  const TCabinetScene& c = view.Cab;
  // The hit stands unchanged without a cabinet, in the exploded view, or while the frame is
  // hidden.
  if (!hit || !c.Cabinet || !view.Cabinet || view.ExplodeDown || !c.Frame->IsShown()) return hit;
  const scene::TNode* const body[] = {c.CBott, c.CXBott, c.CTop,    c.CXTop,   c.CBackA,
                                      c.CBackB, c.LSide, c.RSide, c.NailerA, c.NailerB};
  // Only carcass body parts are replaced; hits on any other object stand.
  if (std::find(std::begin(body), std::end(body), hit) == std::end(body)) return hit;
  // In the cabinet's own frame the front faces +X, up is +Y and the left
  // end lies towards +Z; the sections run from the left stile to the right.
  const auto toCabinet = c.Cabinet->WorldMatrix().Inverse();
  // If the world matrix has no inverse, the hit is kept.
  if (!toCabinet) return hit;
  const scene::TVec3d o = toCabinet->Apply(origin), d = toCabinet->ApplyVector(direction);
  const scene::TBox top = c.TRail->BoundsIn(*toCabinet), bottom = c.BRail->BoundsIn(*toCabinet);
  // A ray seen from the front travels towards -X. When d.x is zero or positive, the face frame is
  // never crossed from the front.
  if (top.Empty() || bottom.Empty() || d.x >= 0) return hit;
  // Where the ray crosses the front of the face frame, before the part.
  const double front = top.Max.x;
  // For example, with front = 12, o.x = 40 and d.x = -2, t = 14. This counts only if it is no
  // farther than the part hit at `distance`.
  const double t = (front - o.x) / d.x;
  if (t < 0 || t > distance) return hit;
  const scene::TVec3d at = o + d * t;
  // The crossing has to lie strictly between the top of the bottom rail and the bottom of the top
  // rail.
  if (at.y <= bottom.Max.y || at.y >= top.Min.y) return hit;
  const int sections = std::clamp(int(view.Cabinet->SectionCount), 1, 3);
  std::vector<const scene::TNode*> members = {c.LStile};
  // With two sections the bounding members are LStile, Mullion[0] and RStile, giving two
  // consecutive pairs.
  for (int m = 0; m + 1 < sections; ++m) members.push_back(c.Mullion[std::size_t(m)]);
  members.push_back(c.RStile);
  const scene::TNode* const labels[3] = {c.SectTextA, c.SectTextB, c.SectTextC};
  for (int s = 0; s < sections; ++s) {
    const scene::TBox left = members[std::size_t(s)]->BoundsIn(*toCabinet);
    const scene::TBox right = members[std::size_t(s) + 1]->BoundsIn(*toCabinet);
    if (left.Empty() || right.Empty()) continue;
    // Since the left end lies towards +Z, an opening lies below the left member's Min.z and above
    // the right member's Max.z.
    if (at.z < left.Min.z && at.z > right.Max.z) return labels[s];
  }
  return hit;
}

void ApplyPick(TView3D& view, const TPickTable& table, TCabinetSession& session, const scene::TNode* picked,
               bool viewDims) {
  if (!picked) return;
  TEditorState& editor = session.State();
  const TPickEffect* e = table.Find(picked);
  auto dimension = [&] {
    if (e->Dimension < 0) return;
    editor.CurrentDimension = e->Dimension;
    session.SelectDimension();
  };
  auto material = [&] {
    if (e->Category < 0) return;
    session.CurrentCategory = e->Category;
    session.SelectPartMaterial();
  };
  // A section label only selects its section. Its dimension is chosen after the highlight.
  if (e && e->SectionLabel) {
    editor.SelectedSection = e->Section;
    editor.AddPartitionDown = false;
  } else if (e && e->Section > 0) {
    dimension();
    editor.SelectedSection = e->Section;
    material();
  } else if (e && e->CategoryFirst) {
    material();
    dimension();
  } else if (e) {
    dimension();
    material();
  }
  // Only objects without a part row try the room rows. A wall row runs only while viewDims is set.
  if (!e) {
    const TPickTable::TRoomRow* room = table.FindRoomRow(picked);
    if (room && (!room->Wall || viewDims) && room->Run) room->Run();
  }
  // The highlight is refreshed on every pick while a cabinet exists, room picks included.
  if (view.Cab.Cabinet) HighlightSelectedSection(view, editor.SelectedSection);
  if (e && e->SectionLabel) {
    // The label's dimension is the section plus 64; for example, section 2 selects 66.
    editor.CurrentDimension = editor.SelectedSection + 64;
    session.SelectDimension();
  }
}

}  // namespace trevona
