#include "cutlist/DrawerParts.h"

#include <string>
#include <utility>

#include "cnc/DXFForm.h"
#include "cnc/MillingPositions.h"
#include "cabinet/CabinetRecord.h"
#include "cutlist/Wood.h"
#include "model/CabinetLayout.h"
#include "model/CabinetScene.h"

namespace trevona {

namespace {

template <auto Member>
scene::TCube* Drawer(const TCabinetScene& scene, int index) {
  const auto& family = scene.*Member;
  return index >= 0 && index < static_cast<int>(family.size()) ? family[static_cast<std::size_t>(index)] : nullptr;
}

std::string Padded(const std::string& word, const std::string& suffix) {
  std::string text = word;
  if (text.size() < 20) text.append(20 - text.size(), ' ');
  return text + suffix;
}

// A raised face is the panel: it reaches into the frame on both sides, less
// the slack, and loses the panel groove along its length.
void FaceAllowances(TEmitContext& c) {
  c.Wood.Length += c.Layout.DrawerFaceTenon - c.Layout.DrawerFacePanelGroove;
  c.Wood.Width += c.Layout.DrawerFaceTenon - c.Layout.DrawerFaceSlack;
}

// The bottom is cut to reach the bottom of every groove that holds it.
void BottomAllowances(TEmitContext& c) {
  c.Wood.Length += c.Layout.DrawerFrontDado + c.Layout.DrawerBackDado;
  c.Wood.Width += c.Layout.DrawerSideDado;
}

// Rabbeted into the sides, fronts and backs gain the sides' thickness and
// lose what of their own thickness stands outside the rabbets.
void FrontBackAllowances(TEmitContext& c) {
  c.Wood.Length += c.Layout.DrawerBoxRabbetSides - c.Layout.DrawerBoxRabbetEnds;
}

// A rail's tenons enter the stiles at both ends.
void RailAllowances(TEmitContext& c) { c.Wood.Length += c.Layout.DrawerFaceTenon; }

TDXFForm* Form(TEmitContext& c) { return c.Drawing ? c.Drawing->Form() : nullptr; }
void MillFront(TEmitContext& c) {
  if (TDXFForm* f = Form(c)) f->DrawDrawerFrontDado();
}
void MillBack(TEmitContext& c) {
  if (TDXFForm* f = Form(c)) f->DrawDrawerBackDado();
}
void MillLeftSide(TEmitContext& c) {
  if (TDXFForm* f = Form(c)) f->MillDrawerLeftSide();
}
void MillRightSide(TEmitContext& c) {
  if (TDXFForm* f = Form(c)) f->MillDrawerRightSide();
}

struct TPosition {
  int N;
  TArea Area;
};

// The drawer position of an index of the 21-member families.
TPosition PositionOf(int index) {
  if (index < 12) return {index % 4 + 1, static_cast<TArea>(index / 4)};
  return {(index - 12) % 3 + 1, static_cast<TArea>(AreaAP + (index - 12) / 3)};
}

// The side's slide line on the panel beside it, for the panel drawings later
// in the run; written whatever DXF output.
void RecordSlide(TEmitContext& c, bool rightSide) {
  if (!c.Milling || !c.Part) return;
  const scene::TCube* cube = c.Part->Object(c.Scene);
  if (!cube) return;
  const TPosition p = PositionOf(c.Part->Object.Index);
  const int sections = c.Cabinet.SectionCount;
  const double y = cube->Position[1];
  if (p.Area < AreaAP) {
    WriteLowerSlide(*c.Milling, c.Layout, p.Area, sections, p.N, rightSide, y);
  } else {
    const int section = p.Area - AreaAP;
    WritePartitionSlide(*c.Milling, c.Layout, section, sections, c.Cabinet.Block(section)[SectionByte::UpperDrawers], p.N,
                        rightSide, y);
  }
}
void SlideLeft(TEmitContext& c) { RecordSlide(c, false); }
void SlideRight(TEmitContext& c) { RecordSlide(c, true); }

std::vector<TPosition> Positions() {
  std::vector<TPosition> out;
  for (TArea a : {AreaA, AreaB, AreaC})
    for (int n = 1; n <= 4; ++n) out.push_back({n, a});
  for (TArea a : {AreaAP, AreaBP, AreaCP})
    for (int n = 1; n <= 3; ++n) out.push_back({n, a});
  return out;
}

std::vector<TPartDescriptor> BuildDrawerMembers() {
  std::vector<TPartDescriptor> members;
  auto add = [&](TSceneObjectOf object, TPosition p, const char* word, const char* code) -> TPartDescriptor& {
    const std::string suffix = kAreaSuffix[p.Area];
    const std::string position = std::to_string(p.N) + suffix;
    TPartDescriptor& part = members.emplace_back();
    part.Object = {object, DrawerIndex(p.N, p.Area)};
    part.Group = Padded(word, suffix);
    part.GroupUncompressed = Padded(word, position);
    part.Code = code + position;
    part.OfDrawer = part.Object.Index;
    return part;  // placed at "1", "1", the descriptor's own first placement
  };
  for (TPosition p : Positions()) {
    TPartDescriptor& face = add(&Drawer<&TCabinetScene::DrawerFace>, p, "Drawer Face(s)", "DwFace");
    face.Category = 18;
    face.Kind = "Face";
    const bool upper = p.Area >= AreaAP;
    // The partition-area faces share one label word, half an inch in.
    face.Label = upper ? "Face " : "Face" + std::to_string(p.N) + kAreaSuffix[p.Area] + " ";
    if (upper) face.Placement[0] = "0.5";
    face.Allowances = &FaceAllowances;
  }
  auto box = [&](TSceneObjectOf object, TPosition p, const char* word, const char* code, int k, const char* kind,
                 const char* label, std::string x, std::string y) -> TPartDescriptor& {
    TPartDescriptor& part = add(object, p, word, code);
    part.Category = k;
    part.Kind = kind;
    part.Label = label;
    // Moved in whole: GCC 12 takes a copy of a C string into a string for
    // one that may overlap it and warns (-Wrestrict) where it cannot.
    part.Placement[0] = std::move(x);
    part.Placement[1] = std::move(y);
    return part;
  };
  for (TPosition p : Positions()) {
    TPartDescriptor& front =
        box(&Drawer<&TCabinetScene::Front>, p, "Drawer Front(s)", "DwFront", 14, "FrontBack", "Ft ", "0.5", "1.5");
    front.Allowances = &FrontBackAllowances;
    front.Machining = {&MillFront};
    TPartDescriptor& back =
        box(&Drawer<&TCabinetScene::Back>, p, "Drawer Back(s)", "DwBack", 15, "FrontBack", "Bk ", "0.5", "1.5");
    back.Allowances = &FrontBackAllowances;
    back.Machining = {&MillBack};
    TPartDescriptor& left =
        box(&Drawer<&TCabinetScene::DrawerLSide>, p, "Drawer Side(s)", "DwLSide", 16, "Sides", "DwSide ", "1", "1.5");
    left.Machining = {&MillLeftSide};
    left.ExtraWork = &SlideLeft;
    TPartDescriptor& right =
        box(&Drawer<&TCabinetScene::DrawerRSide>, p, "Drawer Side(s)", "DwRSide", 16, "Sides", "DwSide ", "1", "1.5");
    right.Machining = {&MillRightSide};
    right.ExtraWork = &SlideRight;
    box(&Drawer<&TCabinetScene::TFRail>, p, "Face Top Rail(s)", "DwTFRail", 19, "DrawerFrames", "DwRail", "0.5", "1")
        .Allowances = &RailAllowances;
    box(&Drawer<&TCabinetScene::BFRail>, p, "Face Bottom Rail(s)", "DwBFRail", 19, "DrawerFrames", "DwRail", "0.5",
        "1")
        .Allowances = &RailAllowances;
    box(&Drawer<&TCabinetScene::RFStile>, p, "Face Right Stile(s)", "DwRFStile", 19, "DrawerFrames", "DwStile", "0.5",
        "1");
    box(&Drawer<&TCabinetScene::LFStile>, p, "Face Left Stile(s)", "DwLFStile", 19, "DrawerFrames", "DwStile", "0.5",
        "1");
  }
  for (TPosition p : Positions()) {
    TPartDescriptor& bottom = add(&Drawer<&TCabinetScene::Bott>, p, "Drawer Bottom(s)", "DwBott");
    bottom.Category = 17;
    bottom.Kind = "Bottoms";
    bottom.Label = "DwBott ";
    bottom.Allowances = &BottomAllowances;
  }
  return members;
}

}  // namespace

const std::vector<TPartDescriptor>& DrawerMembers() {
  static const std::vector<TPartDescriptor> members = BuildDrawerMembers();
  return members;
}

}  // namespace trevona
