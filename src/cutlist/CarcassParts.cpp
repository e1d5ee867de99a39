// The panels of the cabinet box and its base: toekicks, sleepers, top,
// bottom, backs, sides, the blind panel, the partitions between a section's
// areas and between its drawers, and the shelves.
#include <utility>

#include "cnc/DXFForm.h"
#include "cnc/MillingPositions.h"
#include "cabinet/CabinetRecord.h"
#include "cutlist/PartEmitter.h"
#include "cutlist/Wood.h"
#include "model/CabinetLayout.h"
#include "model/CabinetScene.h"

namespace trevona {

namespace {

template <scene::TCube* TCabinetScene::*Member>
scene::TCube* Single(const TCabinetScene& scene, int) {
  return scene.*Member;
}

template <scene::TExtrusionSolid* TCabinetScene::*Member>
scene::TExtrusionSolid* SingleCorner(const TCabinetScene& scene, int) {
  return scene.*Member;
}

scene::TExtrusionSolid* CornerShelf(const TCabinetScene& scene, int index) {
  return index >= 0 && index < static_cast<int>(scene.CXShelf.size()) ? scene.CXShelf[std::size_t(index)] : nullptr;
}

template <auto Member>
scene::TCube* Family(const TCabinetScene& scene, int index) {
  const auto& family = scene.*Member;
  return index >= 0 && index < static_cast<int>(family.size()) ? family[static_cast<std::size_t>(index)] : nullptr;
}

void ResizeDivider(TEmitContext& c) { c.Wood.Length += c.Layout.DividerDado; }
void ResizeDrawerDivider(TEmitContext& c) { c.Wood.Length += c.Layout.DrawerDividerDado; }

// A shelf is let into its panels at both ends; adjustable shelves are
// trimmed to drop between them.
void ResizeShelf(TEmitContext& c) {
  const TCabinetLayout& l = c.Layout;
  c.Wood.Length = 2 * l.ShelfDado + c.Wood.Length - l.ShelfLengthTrim;
  c.Wood.Width -= l.ShelfWidthTrim;
}

// A partition is let into the panels at both ends.
void ResizePartition(TEmitContext& c) { c.Wood.Length = 2 * c.Layout.PartitionDado + c.Wood.Length; }

double WidthOf(const scene::TCube* cube) { return cube ? cube->CubeWidth : 0.0; }
bool Shown(const scene::TCube* cube) { return cube && cube->Visible; }

void ResizeToekickA(TEmitContext& c) {
  if (Shown(c.Scene.NTKick)) c.Wood.Width += c.Scene.NTKick->CubeWidth;
}

void ResizeTop(TEmitContext& c) {
  const TCabinetLayout& l = c.Layout;
  c.Wood.Length = 2 * l.TopRabbet + c.Wood.Length + 2 * l.TopDado;
  c.Wood.Width += l.FaceRabbet;
}

void ResizeBottom(TEmitContext& c) {
  c.Wood.Length = 2 * c.Layout.BottomDado + c.Wood.Length;
  c.Wood.Width += c.Layout.FaceRabbet;
}

// A back is sheet goods more often than not: split it, then turn it to the
// stock sheet when it is wider than the sheet but fits across it.
void FinishBack(TEmitContext& c) {
  TWood& w = c.Wood;
  if (c.Cabinet.Milling[MillingItem::BackSplit]) {
    w.Width /= 2;
    w.Quantity = 2;
  }
  if (c.SetStockSheetSize) c.SetStockSheetSize();
  w.FitSheetWidth();
}

void ResizeBackA(TEmitContext& c) {
  const TCabinetLayout& l = c.Layout;
  TWood& w = c.Wood;
  w.Length = 2 * l.BackRabbetFull - l.BackRabbetNoTop + w.Length + (2 * l.BackDado - l.BackDadoNoTop) + l.BackTenon -
             l.BackPanelGroove;
  w.Width = 2 * l.BackRabbetHalf + w.Width + 2 * l.BackRabbetFull + 2 * l.BackDado + l.BackTenon - l.BackSlack;
  FinishBack(c);
}

void ResizeBackB(TEmitContext& c) {
  const TCabinetLayout& l = c.Layout;
  c.Wood.Length += l.BackTenon - l.BackPanelGroove;
  c.Wood.Width += l.BackTenon - l.BackSlack;
  FinishBack(c);
}

// What lengthens a side down to the floor: the sleeper standing in for the
// side below an attached toe kick, or the kick-height filler under it on a
// detached base (the left side reads the right sleeper switch and the right
// side the left one, as the model's fillers do). Only a piece the model
// shows counts: a hidden one keeps the size of an older cabinet.
const scene::TCube* SideFiller(const TEmitContext& c, bool left) {
  const TCabinetRecord& r = c.Cabinet;
  if (r.Parts[left ? PartsItem::RaisedCabinetLeftSide : PartsItem::RaisedCabinetRightSide] || !r.Parts[PartsItem::Toekick]) return nullptr;
  const scene::TCube* sleeper = left ? c.Scene.LSleep : c.Scene.RSleep;
  const scene::TCube* filler = left ? c.Scene.LSleepA : c.Scene.RSleepA;
  if (r.Milling[left ? MillingItem::ToekickSleeperRight : MillingItem::ToekickSleeperLeft] && Shown(filler)) return filler;
  if (!r.Milling[MillingItem::ToekickDetached] && Shown(sleeper)) return sleeper;
  return nullptr;
}

// A raised side carries its frame's tenons instead of any toekick
// extension.
void ResizeSide(TEmitContext& c, bool left, bool raised, double tenon, double groove, double slack) {
  TWood& w = c.Wood;
  w.Width += c.Layout.FaceRabbet;
  if (raised) {
    w.Length += tenon - groove;
    w.Width += tenon - slack;
    return;
  }
  if (const scene::TCube* filler = SideFiller(c, left)) w.Length += WidthOf(filler);
}

// A side is notched for the kick only where something lengthens it to the
// floor; otherwise it ends at the box and is cut square.
void LeftSideOutline(TEmitContext& c) {
  if (c.Drawing) c.Drawing->DrawOutlineOf(SideFiller(c, true) ? TOutlineKind::LeftSide : TOutlineKind::Plain);
}
void RightSideOutline(TEmitContext& c) {
  if (c.Drawing) c.Drawing->DrawOutlineOf(SideFiller(c, false) ? TOutlineKind::RightSide : TOutlineKind::Plain);
}

void ResizeLeftSide(TEmitContext& c) {
  const TCabinetLayout& l = c.Layout;
  ResizeSide(c, true, c.Cabinet.Parts[PartsItem::RaisedCabinetLeftSide] != 0, l.LeftSideTenon, l.LeftSidePanelGroove,
             l.LeftSideSlack);
}

void ResizeRightSide(TEmitContext& c) {
  const TCabinetLayout& l = c.Layout;
  ResizeSide(c, false, c.Cabinet.Parts[PartsItem::RaisedCabinetRightSide] != 0, l.RightSideTenon, l.RightSidePanelGroove,
             l.RightSideSlack);
}

// Frameless cabinets stop their dados short of the front edge, so the
// panels let into them get a relief step as long as the dado is deep.
void Relief(TEmitContext& c, double length) {
  if (!c.Drawing) return;
  const bool frameless = !c.Cabinet.IsFaceFrame();
  c.Drawing->SetOutlineStep(frameless ? c.Cabinet.thk[Machining::BlindEndPoint] : 0, frameless ? length : 0);
}
void TopRelief(TEmitContext& c) { Relief(c, c.Layout.TopRabbet != 0 ? c.Layout.TopRabbet : c.Layout.TopDado); }
void BottomRelief(TEmitContext& c) { Relief(c, c.Layout.BottomDado); }
void PartitionRelief(TEmitContext& c) { Relief(c, c.Layout.PartitionDado); }
// Adjustable shelves drop between the panels and need none.
void ShelfRelief(TEmitContext& c) {
  if (!c.Cabinet.Milling[MillingItem::ShelvesAdjustable])
    Relief(c, c.Layout.ShelfDado);
  else if (c.Drawing)
    c.Drawing->SetOutlineStep(0, 0);
}

// A divider's steps take the dado's own depth, not the allowance doubled
// for the top; with its dado switched off it butts flat and gets none. The
// far end is let into the top unless the front carcass rail takes its place.
void DividerRelief(TEmitContext& c, int dadoSwitch, int dadoDimension) {
  if (!c.Drawing || c.Cabinet.IsFaceFrame()) return;
  const double depth = c.Cabinet.thk[Machining::BlindEndPoint];
  const double length = c.Cabinet.Milling[dadoSwitch] ? c.Cabinet.dims[dadoDimension] : 0.0;
  c.Drawing->SetOutlineStep(depth, length);
  if (Shown(c.Scene.CTop) && !Shown(c.Scene.FCarc)) c.Drawing->SetOutlineEndStep(depth, length);
}

// Where the member stands, for the panels that carry it: its centre height
// (parts meeting sides and dividers) or its centre across (parts meeting the
// top, the bottom or a partition). Recorded only for the run's own table.
double CentreY(const TEmitContext& c) { return c.Part->Object(c.Scene)->Position.y; }
double CentreZ(const TEmitContext& c) { return c.Part->Object(c.Scene)->Position.z; }
int Section(const TEmitContext& c) { return c.Part->Area % 3; }

void TopWork(TEmitContext& c) {
  TopRelief(c);
  if (c.Milling) WriteTopDado(*c.Milling, c.Layout, c.Cabinet.Milling[MillingItem::DadoTop] != 0, CentreY(c));
}
void BottomWork(TEmitContext& c) {
  BottomRelief(c);
  if (c.Milling) WriteBottomDado(*c.Milling, c.Layout, CentreY(c));
}
// Partitions take entry 0 of their faces, drawer partitions their number.
void PartitionWork(TEmitContext& c) {
  PartitionRelief(c);
  if (c.Milling)
    WritePartitionDado(*c.Milling, c.Layout, Section(c), c.Cabinet.SectionCount, c.Part->Number, CentreY(c));
}
void ShelfWork(TEmitContext& c) {
  ShelfRelief(c);
  if (c.Milling)
    WriteShelfDado(*c.Milling, c.Layout, Section(c), c.Cabinet.SectionCount, c.Part->Area >= AreaAP, c.Part->Number,
                   CentreY(c));
}
void BoxDividerWork(TEmitContext& c) {
  DividerRelief(c, MillingItem::DadoDividers, Dim::DadoDivider);
  if (c.Milling) WriteDividerDado(*c.Milling, c.Layout, c.Part->Number, CentreZ(c));
  if (c.Drawing) c.Drawing->SetDividerNotchMode(1);
}
void DrawerDividerWork(TEmitContext& c) {
  DividerRelief(c, MillingItem::DadoDrawerDividers, Dim::DadoDrawerDivider);
  if (c.Milling) WriteDrawerDividerDado(*c.Milling, c.Layout, Section(c), c.Part->Number, CentreZ(c));
  if (c.Drawing) {
    c.Drawing->SetDrawerDividerSection(Section(c) + 1);
    c.Drawing->SetDividerNotchMode(0);
  }
}

using M = TMillRoutine;

bool Detached(const TEmitContext& c) { return c.Cabinet.Milling[MillingItem::ToekickDetached] != 0; }
bool HalfDadoBottom(const TEmitContext& c) { return c.Cabinet.Milling[MillingSwitch::FiftyPercentDado] != 0; }
bool BackSplit(const TEmitContext& c) { return c.Cabinet.Milling[MillingItem::BackSplit] != 0; }

std::vector<TPartDescriptor> BuildCarcassPanelMembers() {
  std::vector<TPartDescriptor> members;
  auto add = [&](TSceneObjectOf object, int category, const char* group, const char* code, const char* kind,
                 const char* label, TEmitStep resize) -> TPartDescriptor& {
    TPartDescriptor& part = members.emplace_back();
    part.Object = {object, 0};
    part.Category = category;
    part.Group = group;
    part.Code = code;
    part.Kind = kind;
    part.Label = label;
    // The labels end in the cabinet's "A" + number, which the emitter appends.
    if (part.Label.size() > 1 && part.Label.ends_with(" A")) part.Label.pop_back();
    part.Resize = resize;
    part.Placement = {"1", "1", "2", "2", "2", "2", "0.5", "0"};
    return part;
  };
  TPartDescriptor& kickA = add(&Single<&TCabinetScene::TKickA>, Category::CabinetToekick, "Toekick(s)          A", "ToekickA",
                               "Toekick", "Toekick A", &ResizeToekickA);
  kickA.OutlineKind = TOutlineKind::ToekickA;
  kickA.Machining = {MachiningStep(M::DrawToekickEndRabbets)};
  add(&Single<&TCabinetScene::TKickB>, Category::CabinetToekick, "Toekick(s)          B", "ToekickB", "Toekick", "Toekick A",
      nullptr);
  add(&Single<&TCabinetScene::TKickC>, Category::CabinetToekick, "Toekick(s)          C", "ToekickC", "Toekick", "Toekick A",
      nullptr);
  add(&Single<&TCabinetScene::LSleep>, Category::CabinetToekick, "Left Sleeper(s)", "LSleeper", "Toekick", "LSleep A", nullptr)
      .Gate = &Detached;
  add(&Single<&TCabinetScene::RSleep>, Category::CabinetToekick, "Right Sleeper(s)", "RSleeper", "Toekick", "RSleep A",
      nullptr)
      .Gate = &Detached;
  TPartDescriptor& top = add(&Single<&TCabinetScene::CTop>, Category::CabinetTop, "Top(s)", "Top", "Top", "Top A", &ResizeTop);
  top.Placement[1] = "2";
  top.ExtraWork = &TopWork;
  top.OutlineKind = TOutlineKind::Top;
  top.Machining = {MachiningStep(M::MillTop)};
  TPartDescriptor& bottom =
      add(&Single<&TCabinetScene::CBott>, Category::CabinetBottom, "Bottom(s)", "Bottom", "Bottom", "Bottom A", &ResizeBottom);
  bottom.Placement[1] = "2";
  bottom.ExtraWork = &BottomWork;
  // Dadoed half from each face: the reverse-side drawing of the same part
  // follows the material-folder one.
  bottom.Split = &HalfDadoBottom;
  bottom.Machining = {MachiningStep(M::MillBottom)};
  bottom.Pieces = {{"Bottom", "", " Rev", "", false, std::nullopt, {MachiningStep(M::MillBottom)}},
                   {"Bottom", "", "", "", true, std::nullopt, {MachiningStep(M::DrawBottomHalfDado)}}};
  TPartDescriptor& backA =
      add(&Single<&TCabinetScene::CBackA>, Category::CabinetBack, "Back(s)             A", "BackA", "Back", "Back A", &ResizeBackA);
  backA.Split = &BackSplit;
  backA.Pieces = {{"Back1A"}, {"Back2A"}};
  TPartDescriptor& backB =
      add(&Single<&TCabinetScene::CBackB>, Category::CabinetBack, "Back(s)             B", "BackB", "Back", "BackB A", &ResizeBackB);
  backB.Split = &BackSplit;
  backB.Pieces = {{"Back1B"}, {"Back2B"}};
  TPartDescriptor& left =
      add(&Single<&TCabinetScene::LSide>, Category::CabinetSideLeft, "Left Side(s)", "LSide", "LSide", "LSide A", &ResizeLeftSide);
  left.Placement[0] = "6";
  left.Placement[1] = "2";
  left.Outline = &LeftSideOutline;
  left.Machining = {MachiningStep(M::MillLeftSide), MachiningStep(M::DrawSlideHolesLeftSide)};
  TPartDescriptor& right =
      add(&Single<&TCabinetScene::RSide>, Category::CabinetSideRight, "Right Side(s)", "RSide", "RSide", "RSide A", &ResizeRightSide);
  right.Placement[1] = "2";
  right.Outline = &RightSideOutline;
  right.Machining = {MachiningStep(M::MillRightSide), MachiningStep(M::DrawSlideHolesRightSide)};
  TPartDescriptor& blind =
      add(&Single<&TCabinetScene::BPanel>, Category::CabinetBlindPanel, "Blind Panel(s)", "BPanel", "Blind Panel", "B Panel", nullptr);
  blind.LabelNumbered = false;
  blind.ForceText = false;
  blind.Placement = {"10", "10", "2", "2", "2", "2", "2", "0"};

  // The 45-degree corner panels: sized by their own pair of the layout,
  // labelled an inch inside the far edge, nothing let into them.
  auto corner = [&](TCornerObjectOf object, int index, double (TCabinetLayout::*pair)[2], int category,
                    const char* group, const char* code, const char* kind, const char* label) -> TPartDescriptor& {
    TPartDescriptor& part = add(nullptr, category, group, code, kind, label, nullptr);
    part.Corner = {object, index, pair};
    part.OutlineKind = TOutlineKind::Corner;
    part.LabelYFromWidth = true;
    part.Placement[6] = "2";
    return part;
  };
  corner(&SingleCorner<&TCabinetScene::CXTop>, 0, &TCabinetLayout::Corner45TopDiagonal, Category::CabinetTop,
         "Top(s)        45 Angle 2 x", "Top45X", "Top", "Top45 A");
  corner(&SingleCorner<&TCabinetScene::CXBott>, 0, &TCabinetLayout::Corner45BottomDiagonal, Category::CabinetBottom,
         "Bottom(s)     45 Angle 2 x", "Bottom45X", "Bottom", "Bottom45 A");
  corner(&SingleCorner<&TCabinetScene::CXPartition>, 0, &TCabinetLayout::Corner45Diagonal, Category::PartitionsDividers,
         "Partition(s)  45 Angle 2 x", "Partition45X", "DividerPartition", "Partition45 A");
  for (TArea area : {AreaA, AreaAP})
    for (int n = 1; n <= 4; ++n) {
      const std::string name = "Shelve" + std::to_string(n) + kAreaSuffix[area] + "45";
      corner(&CornerShelf, FamilyIndex(TFamilySpace::CXShelf8, n, area), &TCabinetLayout::Corner45Diagonal, Category::CabinetShelves,
             "Shelve(s)     45 Angle 2 x", (name + "X").c_str(), "Shelve", (name + " A").c_str());
    }

  const TArea sections[3] = {AreaA, AreaB, AreaC};
  for (int s = 0; s < 3; ++s) {
    const std::string letter = kAreaSuffix[s];
    TPartDescriptor& part = add(&Family<&TCabinetScene::Partition>, Category::PartitionsDividers, "", "", "DividerPartition", "",
                                &ResizePartition);
    part.Object.Index = FamilyIndex(TFamilySpace::Section3, 0, sections[s]);
    part.Group = "Partition(s)        " + letter;
    part.Code = "Partition" + letter;
    part.Label = "Part" + letter + " ";
    part.Area = s;
    part.ExtraWork = &PartitionWork;
    const M mill[3] = {M::MillPartitionA, M::MillPartitionB, M::MillPartitionC};
    part.Machining = {MachiningStep(mill[s])};
  }
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 4; ++n) {
      const std::string letter = kAreaSuffix[s];
      TPartDescriptor& part = add(&Family<&TCabinetScene::DwPart>, Category::PartitionsDividers, "", "", "DividerPartition", "",
                                  &ResizePartition);
      part.Object.Index = FamilyIndex(TFamilySpace::Lower12, n, sections[s]);
      part.Group = "Drawer Partition(s) " + letter;
      part.Code = "DwPart" + std::to_string(n) + letter;
      part.Pieces = {{"Dw Part" + std::to_string(n) + letter}};  // the file name keeps its blank
      part.Label = "DwPart" + letter + " ";
      part.Area = s;
      part.Number = n;
      part.ExtraWork = &PartitionWork;
    }
  const TArea areas[6] = {AreaA, AreaB, AreaC, AreaAP, AreaBP, AreaCP};
  for (int a = 0; a < 6; ++a)
    for (int n = 1; n <= 4; ++n) {
      const std::string area = kAreaSuffix[a];
      TPartDescriptor& part =
          add(&Family<&TCabinetScene::Shelf>, Category::CabinetShelves, "", "", "Shelve", "", &ResizeShelf);
      part.Object.Index = FamilyIndex(TFamilySpace::Shelf24, n, areas[a]);
      part.Group = "Shelve(s)           " + area;
      part.Code = "Shelve" + std::to_string(n) + area;
      part.Label = "Shelve" + area.substr(0, 1) + " ";  // upper shelves carry their section's label
      part.Area = a;
      part.Number = n;
      part.ExtraWork = &ShelfWork;
    }
  // Dividers are machined on both faces: the right face's file is the
  // reverse-side copy, written first.
  for (int d = 0; d < 2; ++d) {
    const std::string letter = kAreaSuffix[d];
    TPartDescriptor& part = add(d == 0 ? &Single<&TCabinetScene::DividerA> : &Single<&TCabinetScene::DividerB>,
                                Category::PartitionsDividers, "Divider(s)", "", "DividerPartition", "", &ResizeDivider);
    part.Code = "Divider" + letter;
    part.Number = d;
    part.ExtraWork = &BoxDividerWork;
    const bool a = d == 0;
    part.Pieces = {{"Divider" + letter + "RS", letter + "RSDiv ", "", "1", true, TOutlineKind::NotchedDivider,
                    {MachiningStep(a ? M::MillDividerARightFace : M::MillDividerBRightFace),
                     MachiningStep(a ? M::DrawSlideHolesDividerARightFace : M::DrawSlideHolesDividerBRightFace)}},
                   {"Divider" + letter + "LS", letter + "LSDiv ", "R", "3", false, std::nullopt,
                    {MachiningStep(a ? M::MillDividerALeftFace : M::MillDividerBLeftFace),
                     MachiningStep(a ? M::DrawSlideHolesDividerALeftFace : M::DrawSlideHolesDividerBLeftFace)}}};
  }
  // The corner-45 drawer runners: vertical panels behind the face-frame
  // stiles, as large as a divider and cut from the dividers' stock, with
  // nothing let into them.
  for (auto [object, code] : {std::pair{&Single<&TCabinetScene::DwRunL>, "DwRunL"},
                              std::pair{&Single<&TCabinetScene::DwRunR>, "DwRunR"},
                              std::pair{&Single<&TCabinetScene::DwRunPL>, "DwRunPL"},
                              std::pair{&Single<&TCabinetScene::DwRunPR>, "DwRunPR"}})
    add(object, Category::PartitionsDividers, "Drawer Runner(s)", code, "DividerPartition", (std::string(code) + " ").c_str(), nullptr);
  // The corner-45 partition dividers: vertical panels of the partition area
  // behind the mullions, carrying the partition drawers on either side;
  // sized as the partition-area runners, from the same stock, plain.
  for (auto [object, code] : {std::pair{&Single<&TCabinetScene::PartDivA>, "PartDivA"},
                              std::pair{&Single<&TCabinetScene::PartDivB>, "PartDivB"}})
    add(object, Category::PartitionsDividers, "Partition Divider(s)", code, "DividerPartition", (std::string(code) + " ").c_str(),
        nullptr);
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 2; ++n) {
      const std::string letter = kAreaSuffix[s], number = std::to_string(n);
      TPartDescriptor& part = add(&Family<&TCabinetScene::DwDiv>, Category::PartitionsDividers, "", "", "DividerPartition", "Div ",
                                  &ResizeDrawerDivider);
      part.Object.Index = FamilyIndex(TFamilySpace::Lower6, n, sections[s]);
      part.Group = "Drawer Divider(s)   " + std::string(kAreaSuffix[AreaAP + s]);
      part.Code = "Div" + letter + number;
      part.Area = s;
      part.Number = n;
      part.ExtraWork = &DrawerDividerWork;
      part.Placement = {"0.5", "3", "2", "2", "2", "2", "0.37", "0"};
      const bool first = n == 1;
      part.Pieces = {{"Div" + letter + "RS" + number, "", "", "", true, TOutlineKind::NotchedDivider,
                      {MachiningStep(first ? M::DrawSlideHolesDrawerDivider1RightFace
                                           : M::DrawSlideHolesDrawerDivider2RightFace)}},
                     {"Div" + letter + "LS" + number, "", "R", "", false, std::nullopt,
                      {MachiningStep(first ? M::DrawSlideHolesDrawerDivider1LeftFace
                                           : M::DrawSlideHolesDrawerDivider2LeftFace)}}};
    }
  return members;
}

}  // namespace

const std::vector<TPartDescriptor>& CarcassPanelMembers() {
  static const std::vector<TPartDescriptor> members = BuildCarcassPanelMembers();
  return members;
}

}  // namespace trevona
