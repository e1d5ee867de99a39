/*
 * Implements the room dressing on the room scene. Most overrides turn a room-tab request into a
 * call on the shared dressing routines, passing the room's planes or the furnishing dressing with
 * the data folder and the image cache, and send any failure through Report to ReportError. Gamma
 * group slots 0 and 1 hold the walls and the floor from construction on; BindFurnishings replaces
 * the rest of the furnishing dressing but carries those two slots over. Planes is rebuilt on every
 * call, so sizing and tiling always see the current overhead flag. AddRoomDimensionTargets lists
 * the room's arrows and labels for the dimension colours.
 */
#include "room/ViewRoomDressing.h"

namespace trevona {

namespace {

// Gives the name of a group's picture list for the "nothing selected" message; the empty string
// after the switch is reached only for a value outside the six enumerators.
const char* ListName(TGammaGroup g) {
  switch (g) {
    case TGammaGroup::Wood: return "FurnishWood";
    case TGammaGroup::Appliances: return "ApplianceColor";
    case TGammaGroup::Doors: return "DoorWay";
    case TGammaGroup::Windows: return "WindowFrame";
    case TGammaGroup::Walls: return "WallTexture";
    case TGammaGroup::Floor: return "FloorTexture";
  }
  return "";
}

// The result that LoadGroupImage and LoadStartPictures report when a list has no selection; its
// message is NoPictureSelected's text for that list.
TDressResult NothingSelected(const char* list) { return {NoPictureSelected(list)}; }

}  // namespace

// CameraLight starts as the view's room camera light, which may be null; SetCameraLight checks for
// that. GammaGroup reaches a slot by the enumerator's value, so slots 0 and 1, filled here with
// the four walls and the floor, belong to the groups whose values are 0 and 1.
TViewRoomDressing::TViewRoomDressing(TRoomScene& room, const TViewScene& view, TImageCache& cache)
    : Room_(room), View_(view), Cache_(cache) {
  CameraLight = View_.RoomCameraLight;
  Furnishing_.GammaGroups[0] = {Room_.FrontWall, Room_.RearWall, Room_.RightWall, Room_.LeftWall};
  Furnishing_.GammaGroups[1] = {Room_.Floor};
}

// Resolve builds a whole new furnishing dressing from the lookup, which would drop the wall and
// floor groups set by the constructor. They are moved out first and moved back afterwards; without
// this, wall and floor gamma changes would reach no node.
void TViewRoomDressing::BindFurnishings(const std::function<scene::TNode*(const std::string&)>& find) {
  auto planes = std::move(Furnishing_.GammaGroups[0]);
  auto floor = std::move(Furnishing_.GammaGroups[1]);
  Furnishing_ = TFurnishingDressing::Resolve(find);
  Furnishing_.GammaGroups[0] = std::move(planes);
  Furnishing_.GammaGroups[1] = std::move(floor);
}

// Built afresh from the room scene on each call, so it carries the scene's current nodes and the
// Overhead_ flag last set by ShowOverheadView.
TRoomPlanes TViewRoomDressing::Planes() const {
  TRoomPlanes p;
  p.Floor = Room_.Floor;
  p.Ceiling = Room_.Ceiling;
  p.FrontWall = Room_.FrontWall;
  p.RearWall = Room_.RearWall;
  p.LeftWall = Room_.LeftWall;
  p.RightWall = Room_.RightWall;
  p.FrontGrid = Room_.FrontGrid;
  p.RearGrid = Room_.RearGrid;
  p.LeftGrid = Room_.LeftGrid;
  p.RightGrid = Room_.RightGrid;
  p.GLLightSource2 = Room_.GLLightSource2;
  p.GLLightSource4 = Room_.GLLightSource4;
  p.FTWArrow = Room_.FTWArrow;
  p.LFWArrow = Room_.LFWArrow;
  p.FTWText = Room_.FTWText;
  p.LFWText = Room_.LFWText;
  p.FrontText = Room_.FrontText;
  p.LeftText = Room_.LeftText;
  p.RearText = Room_.RearText;
  p.RightText = Room_.RightText;
  p.Overhead = Overhead_;
  return p;
}

// Returns Ok so callers can stop at the first failed step; the message goes to ReportError only
// when one is set.
bool TViewRoomDressing::Report(const TDressResult& result) {
  if (!result.Ok() && ReportError) ReportError(result.Message);
  return result.Ok();
}

const std::vector<scene::TNode*>& TViewRoomDressing::GammaGroup(TGammaGroup g) const {
  return Furnishing_.GammaGroups[std::size_t(g)];
}

// Reads the image gamma of the group's first node. An empty group, such as a furnishing group
// before BindFurnishings, falls back to the base class's value.
double TViewRoomDressing::FirstGamma(TGammaGroup g) const {
  const auto& group = GammaGroup(g);
  return group.empty() ? IRoomDressing::FirstGamma(g) : group.front()->Material.Texture.ImageGamma;
}

// The base class keeps the value first; the group's first node, if there is one, then gets it
// narrowed to float.
void TViewRoomDressing::SetFirstGamma(TGammaGroup g, double v) {
  IRoomDressing::SetFirstGamma(g, v);
  const auto& group = GammaGroup(g);
  if (!group.empty()) group.front()->Material.Texture.ImageGamma = float(v);
}

// Only nodes from index 1 on get the value, so the first keeps its own gamma and a group of one
// node is left unchanged in the scene.
void TViewRoomDressing::SetOtherGammas(TGammaGroup g, double v) {
  IRoomDressing::SetOtherGammas(g, v);
  const auto& group = GammaGroup(g);
  for (std::size_t i = 1; i < group.size(); ++i) group[i]->Material.Texture.ImageGamma = float(v);
}

void TViewRoomDressing::SizeRoom(const TRoomSize& size) {
  trevona::SizeRoom(Planes(), size.Width, size.Depth, size.Height, LengthText);
}

// Overhead_ must be set before the resize, because Planes copies it into the planes that SizeRoom
// hands on.
void TViewRoomDressing::ShowOverheadView(bool overhead, const TRoomSize& size) {
  Overhead_ = overhead;
  SizeRoom(size);
}

// The tile count goes on as text, so 3 becomes "3".
void TViewRoomDressing::ApplyWallTiling(int tiles) {
  Report(trevona::ApplyWallTiling(Planes(), std::to_string(tiles)));
}

void TViewRoomDressing::ApplyFloorTiling(int tiles) {
  Report(trevona::ApplyFloorTiling(Planes(), std::to_string(tiles)));
}

// A one-item picture list: the item is selected at index 0, or the index is -1 when the item is
// empty, so the shared routine is never given an empty name as its choice.
void TViewRoomDressing::ApplyWallTexture(const std::string& item) {
  const TPictureList list{"WallTexture", {item}, item.empty() ? -1 : 0};
  Report(trevona::ApplyWallTexture(Planes(), list, DataFolder, Cache_));
}

void TViewRoomDressing::ApplyFloorTexture(const std::string& item) {
  const TPictureList list{"FloorTexture", {item}, item.empty() ? -1 : 0};
  Report(trevona::ApplyFloorTexture(Planes(), list, DataFolder, Cache_));
}

// An empty item reports the group's list as having no selection and stops. Each furnishing group
// loads its picture into one source node (FTable, FBoxA, DPanelR or WFrameB1) with a "Wood" or
// "Room" argument; walls and floor go straight to the texture steps.
void TViewRoomDressing::LoadGroupImage(TGammaGroup group, const std::string& item) {
  if (item.empty()) {
    Report(NothingSelected(ListName(group)));
    return;
  }
  const TFurnishingDressing& d = Furnishing_;
  switch (group) {
    case TGammaGroup::Wood: Report(LoadNamedPicture(d.FTable, "Wood", item, DataFolder, Cache_)); break;
    case TGammaGroup::Appliances: Report(LoadNamedPicture(d.FBoxA, "Room", item, DataFolder, Cache_)); break;
    case TGammaGroup::Doors: Report(LoadNamedPicture(d.DPanelR, "Wood", item, DataFolder, Cache_)); break;
    case TGammaGroup::Windows: Report(LoadNamedPicture(d.WFrameB1, "Room", item, DataFolder, Cache_)); break;
    case TGammaGroup::Walls: ApplyWallTexture(item); break;
    case TGammaGroup::Floor: ApplyFloorTexture(item); break;
  }
}

// Runs the group's routine over the furnishing dressing; the windows use the scenery last stored
// in River. Walls and floor have nothing to do here, since their texture steps already set the
// planes. Only the appliance and window results are reported.
void TViewRoomDressing::ApplyGroupImage(TGammaGroup group) {
  const TFurnishingDressing& d = Furnishing_;
  switch (group) {
    case TGammaGroup::Wood: ApplyFurnitureWood(d, WireFrame()); break;
    case TGammaGroup::Appliances:
      Report(ApplyApplianceMaterials(d, WireFrame(), *View_.WhiteModFill, *View_.BlackModFill, FurnishWoodName,
                                     DataFolder, Cache_));
      break;
    case TGammaGroup::Doors: ApplyRoomDoorTextures(d); break;
    case TGammaGroup::Windows: Report(trevona::ApplyWindowTextures(d, River, DataFolder, Cache_)); break;
    case TGammaGroup::Walls:
    case TGammaGroup::Floor: break;
  }
}

// Without a camera light the call does nothing; the attenuation is narrowed to float.
void TViewRoomDressing::SetCameraLight(bool shining, double attenuation) {
  if (!CameraLight) return;
  CameraLight->Shining = shining;
  CameraLight->LinearAttenuation = float(attenuation);
}

void TViewRoomDressing::SetOverLight(bool shining, double attenuation) {
  Room_.OverLight->Shining = shining;
  Room_.OverLight->LinearAttenuation = float(attenuation);
}

// River is stored so that later window steps from ApplyGroupImage and LoadStartPictures use the
// same scenery.
void TViewRoomDressing::ApplyWindowTextures(bool river) {
  River = river;
  Report(trevona::ApplyWindowTextures(Furnishing_, river, DataFolder, Cache_));
}

// Each bar node is changed only when the lookup found it.
void TViewRoomDressing::SetWindowBars(bool vertical, bool horizontal) {
  if (Furnishing_.WHCenter1) Furnishing_.WHCenter1->Visible = vertical;
  if (Furnishing_.WCenter1) Furnishing_.WCenter1->Visible = horizontal;
}

void TViewRoomDressing::MarkWallLabel(scene::TSpaceText& label, bool current) {
  Report(trevona::MarkWallLabel(label, current, DataFolder, Cache_));
}

// The tab's tile indexes count from 0, so index 2 asks for 3 tiles. Failures of the tiling and
// texture steps are reported but do not stop the rest; a failed ceiling skips the wall labels.
void TViewRoomDressing::ApplyRoomTextures(const TRoomTab& tab) {
  ApplyFloorTiling(tab.FloorTile + 1);
  ApplyWallTiling(tab.WallTile + 1);
  ApplyWallTexture(tab.WallTexture.Text());
  ApplyFloorTexture(tab.FloorTexture.Text());
  if (!Report(ApplyCeilingTexture(Planes(), DataFolder, Cache_))) return;
  Report(ApplyWallLabels({Room_.FrontText, Room_.LeftText, Room_.RearText, Room_.RightText}, DataFolder, Cache_));
}

// The four source pictures are loaded first, the white and black detail materials copied next, and
// only then do the appliance, furniture, window and door routines run. An empty door or window
// choice returns whatever Report gives for the no-selection result and skips every step after it.
bool TViewRoomDressing::LoadStartPictures(const std::string& doorWay, const std::string& windowFrame) {
  const TFurnishingDressing& d = Furnishing_;
  if (!Report(LoadNamedPicture(d.FBoxA, "Room", "Gold", DataFolder, Cache_))) return false;
  if (!Report(LoadNamedPicture(d.FTable, "Wood", "ChestNut", DataFolder, Cache_))) return false;
  if (doorWay.empty()) return Report(NothingSelected("DoorWay"));
  if (!Report(LoadNamedPicture(d.DPanelR, "Wood", doorWay, DataFolder, Cache_))) return false;
  if (windowFrame.empty()) return Report(NothingSelected("WindowFrame"));
  if (!Report(LoadNamedPicture(d.WFrameB1, "Room", windowFrame, DataFolder, Cache_))) return false;
  for (scene::TNode* n : d.WhiteDetails) n->CopyMaterial(*View_.WhiteModFill);
  for (scene::TNode* n : d.BlackDetails) n->CopyMaterial(*View_.BlackModFill);
  if (!Report(ApplyApplianceMaterials(d, WireFrame(), *View_.WhiteModFill, *View_.BlackModFill, FurnishWoodName,
                                      DataFolder, Cache_)))
    return false;
  ApplyFurnitureWood(d, WireFrame());
  if (!Report(trevona::ApplyWindowTextures(d, River, DataFolder, Cache_))) return false;
  ApplyRoomDoorTextures(d);
  return true;
}

// Arrow and label targets are appended to, while the measure arrow and furnishing label targets
// are cleared and refilled. Slot 0's MArrow and FWDText are the sources and only slots from 1 on
// become their targets, so a source is never its own target. The code reads slot 0 of both the
// cabinet and furnishing slots, so each list must hold at least one.
void AddRoomDimensionTargets(TDimensionObjects& o, const TRoomScene& room) {
  o.ArrowTargets.push_back(room.FTWArrow);
  o.ArrowTargets.push_back(room.LFWArrow);
  for (const TFurnishSlot& f : room.FurnishSlots) {
    o.ArrowTargets.push_back(f.FWDArrow);
    o.ArrowTargets.push_back(f.FHTArrow);
  }
  for (const TCabinetSlot& c : room.CabinetSlots) o.LabelTargets.push_back(c.MText);
  for (const TFurnishSlot& f : room.FurnishSlots) o.LabelTargets.push_back(f.FText);
  o.MeasureArrowSource = room.CabinetSlots[0].MArrow;
  o.MeasureArrowTargets.clear();
  for (std::size_t k = 1; k < room.CabinetSlots.size(); ++k) o.MeasureArrowTargets.push_back(room.CabinetSlots[k].MArrow);
  for (const TFurnishSlot& f : room.FurnishSlots) o.MeasureArrowTargets.push_back(f.FArrow);
  o.FurnishLabelSource = room.FurnishSlots[0].FWDText;
  o.FurnishLabelTargets.clear();
  for (std::size_t k = 1; k < room.FurnishSlots.size(); ++k) o.FurnishLabelTargets.push_back(room.FurnishSlots[k].FWDText);
  for (const TFurnishSlot& f : room.FurnishSlots) {
    o.FurnishLabelTargets.push_back(f.FHTText);
    o.FurnishLabelTargets.push_back(f.FurnLabel);
  }
  o.WallLabels = {room.FTWText, room.LFWText};
}

}  // namespace trevona
