// The model side of a room build: the editor's working cabinet and model
// over a project, sized, copied into a room slot and drawn as a plan symbol.
#include "room/RoomBuild.h"

#include <algorithm>

#include "projects/ProjectRecord.h"
#include "room/LabelLine.h"
#include "room/CabForm.h"
#include "room/CabinetCopy.h"

namespace trevona {

// ---- the model side -----------------------------------------------------------

std::shared_ptr<void> TModelRoomCabinets::BorrowWorking() {
  if (OwnsWorking) return std::make_shared<int>(0);
  // The grain goes back with its cabinet: a save after a room build must
  // not write this cabinet into another cabinet's wood.
  auto backup = std::make_shared<TCabinetRecord>(Working_);
  return std::shared_ptr<void>(nullptr, [this, backup, wood = CurrentWood_](void*) {
    Working_ = *backup;
    CurrentWood_ = wood;
    if (ApplyWoodTextures) ApplyWoodTextures(Working_, CurrentWood_);
    Rebuild();
  });
}

std::optional<int> TModelRoomCabinets::FindProjectSlot(const std::string& name) const {
  return FindProjectCabinetIndex(Project_, name);
}

std::string TModelRoomCabinets::ProjectCabinetName(int slot) const {
  return slot >= 0 && slot < Project_.Count() ? Project_.FileName[slot].Get() : std::string();
}

bool TModelRoomCabinets::LoadProjectSlot(int slot) {
  if (slot < 0 || slot >= Project_.Count()) return false;
  if (!CopySlotToCabinet(Project_, slot, Working_, TSlotCopy::KeepReserved)) return false;
  ClampCabinetRecord(Working_);
  return true;
}

void TModelRoomCabinets::BuildModel(const std::string& wood) {
  CurrentWood_ = wood;
  if (ApplyWoodTextures) ApplyWoodTextures(Working_, wood);
  Rebuild();
}

void TModelRoomCabinets::Rebuild() {
  if (RebuildModel) RebuildModel();
  else Model_.Rebuild();
}

TRoomCabinetSize TModelRoomCabinets::Size() {
  TRoomCabinetSize s;
  s.Width = Working_.dims[Dim::CabinetWidth];
  s.Depth = Working_.dims[Dim::CabinetDepth];
  s.Height = Working_.dims[Dim::CabinetHeight];
  TCabinetLayout& L = Model_.State().Layout;
  ComputeCornerDepth(Working_, L);
  s.FaceDepth = L.FaceDepth;
  s.KickAllowance = L.KickAllowance;
  s.Corner45 = Working_.Milling[MillingItem::Corner45] != 0;
  return s;
}

void TModelRoomCabinets::CopyInto(TCabinetSlot& slot, int k, int roomCabinetNo, double labelTextHeight,
                                  bool roomGrain) {
  TCopySources from{Model_.Scene(), Model_.Layout(), Model_.DividedDoors(), Working_};
  from.CurrentStock = CurrentStock;
  from.RoomCabinetArrow = RoomCabinetArrow;
  from.MaterialTemplate = MaterialTemplate;
  from.RoomGrain = roomGrain;
  from.RoomCabinetNo = roomCabinetNo;
  from.LabelTextHeight = labelTextHeight;
  from.KeptShape = &Model_.State().RoomCopyShape;
  CopyCabinetToRoom(from, slot, k);
}

namespace {
void TakeMaterial(scene::TNode& to, const scene::TNode* swatch, const scene::TNode* fallback) {
  if (swatch) to.Material = swatch->Material;
  else if (fallback) to.Material = fallback->Material;
}
}  // namespace

void TModelRoomCabinets::DrawFloorPlanCabinet(TFloorSlot& slot, int k, const TFloorPlanLook& look) {
  using namespace scene;
  const TCabinetScene& m = Model_.Scene();
  TGroup& fl = *slot.FL;
  // The plan texts lie on the floor facing the camera above, reading along
  // the cabinet's width away from its +Z side with their tops towards the
  // wall (its -X), so a cabinet on the front wall reads left to right.
  // The frame is set outright: a quarter pitch from a new text's +Z would
  // turn its face down (right-handed), and the camera would see it from
  // behind, mirrored. The angles are only stored for whoever reads them.
  auto layFlat = [](TSpaceText& t, double turn, double pitch, double roll) {
    t.SetOrientation({0, 1, 0}, {-1, 0, 0});
    t.SetStoredAngles(turn, pitch, roll);
  };
  // The label and the width read as one line across the middle of the
  // symbol, meeting at one point: the label right-aligned up to it, the
  // width left-aligned from it. To fit its cabinet the line may be set
  // smaller, down to kLeastPlanLineShare of the plan's text height; the plan's
  // height is chosen for the view it is framed in so that at that share its
  // figures still stand the 8 pixels that read. A cabinet too narrow for
  // the line at that share keeps the plan's height and takes its width on
  // a second line under the label, each line centred.
  const std::string labelText = RoomCabinetLabel(look.RoomCabinetNo);
  const bool widthShown = m.WDText && m.WDArrow && m.WDText->Visible;
  const std::string widthText = widthShown ? m.WDText->Text : "";
  const double cabinetWidth = m.WDArrow ? double(m.WDArrow->Height) + 1.0 : 0.0;
  const double height = look.LabelTextHeight;
  TLabelLine line = FitLabelLine(labelText, widthText, height, cabinetWidth, 0.5);
  double labelZ = -line.Split, widthZ = -line.Split, widthRow = 0;
  if (line.TextHeight < kLeastPlanLineShare * height) {
    line.TextHeight = height;
    labelZ = -TextWidth(labelText, height) / 2;
    widthZ = TextWidth(widthText, height) / 2;
    widthRow = 1.2 * height;
  }
  auto flatText = [&](TSpaceText& t, const TSpaceText& like) {
    t.Extrusion = 0.1f;
    t.TextHeight = float(line.TextHeight);
    layFlat(t, like.TurnAngle(), like.PitchAngle() + 90, like.RollAngle());
    t.Bold = true;
  };
  if (widthShown) {
    auto& t = fl.AddChild<TSpaceText>("");
    t.Position = m.WDArrow->Position;
    t.SetPosition(0, double(m.WDArrow->Position.x) + 4.0 + widthRow);
    t.SetPosition(2, double(m.WDArrow->Position.z) + widthZ);
    t.SetPosition(1, look.FloorY + 1.0);
    t.Text = m.WDText->Text;
    t.HorizontalAlign = THorizontalAlign::Left;
    flatText(t, *m.WDText);
    t.Visible = true;
    TakeMaterial(t, look.Width, m.WDText);
  }
  if (m.DPText && m.DPArrow && m.DPText->Visible) {
    auto& t = fl.AddChild<TSpaceText>("");
    t.Position = m.DPArrow->Position;
    // Just inside the cabinet's right end, reading up to it: a text beyond
    // the end would lie on the outline of a cabinet standing next to it.
    t.SetPosition(2, double(m.DPArrow->Position.z) + 0.5);
    t.SetPosition(0, double(m.DPArrow->Position.x) + (look.Upper ? 1.0 : 8.0));
    t.SetPosition(1, look.FloorY + 1.0);
    t.Text = m.DPText->Text;
    t.HorizontalAlign = THorizontalAlign::Right;
    t.VerticalAlign = TVerticalAlign::Baseline;
    t.Extrusion = 0.1f;
    t.TextHeight = float(look.LabelTextHeight);
    layFlat(t, 90, 90, 0);
    t.Bold = true;
    t.Visible = true;
    TakeMaterial(t, look.Depth, m.DPText);
  }
  auto& label = fl.AddChild<TSpaceText>(FloorLabelName(k));
  if (m.WDArrow) {
    label.Position = m.WDArrow->Position;
    label.SetPosition(0, double(m.WDArrow->Position.x) + 4.0);
    label.SetPosition(2, double(m.WDArrow->Position.z) + labelZ);
  }
  label.SetPosition(1, look.FloorY + 1.0);
  label.Text = labelText;
  label.HorizontalAlign = THorizontalAlign::Right;
  if (m.WDText) flatText(label, *m.WDText);
  else label.TextHeight = float(line.TextHeight);
  label.Visible = true;
  TakeMaterial(label, look.Label, m.WDText);
  const TCube* panel = m.CBott && m.CBott->Visible ? m.CBott : m.CTop && m.CTop->Visible ? m.CTop : nullptr;
  if (panel) {
    TCube& c = fl.AddCube("");
    c.Position = panel->Position;
    c.SetPosition(1, look.FloorY);
    c.SetPosition(0, 0);
    c.CubeDepth = float(double(panel->CubeDepth) + Model_.Layout().FaceFrameThickness);
    c.CubeWidth = panel->CubeWidth;
    c.CubeHeight = panel->CubeHeight;
    c.SetStoredAngles(panel->TurnAngle(), panel->PitchAngle(), panel->RollAngle());
    c.CopyDirection(*panel);
    c.CopyUp(*panel);
    c.Visible = true;
    TakeMaterial(c, look.Outline, panel);
  }
  TExtrusionSolid& x = *slot.CXFloor;
  if (m.CXBott && m.CXBott->Visible) {
    for (int c = 0; c < 3; ++c)
      for (int j = 0; j < 3; ++j) {
        const auto& contours = m.CXBott->Contours;
        const bool has = c < int(contours.size()) && j < int(contours[std::size_t(c)].Nodes.size());
        const TVec3f p = has ? contours[std::size_t(c)].Nodes[std::size_t(j)] : TVec3f{};
        x.SetNode(c, j, p.x, p.y, p.z);
      }
    x.Position = m.CXBott->Position;
    x.SetPosition(1, look.FloorY);
    x.Visible = true;
    TakeMaterial(x, look.CornerLine, m.CXBott);
  } else {
    x.Visible = false;
  }
}

}  // namespace trevona
