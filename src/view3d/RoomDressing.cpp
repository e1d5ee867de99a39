/*
 * Lays out and dresses the room around the cabinets. SizeRoom sizes and places the planes, grids,
 * lights, size arrows and wall names from the room size. The list functions fill a picture list
 * and read its selection. Each Apply function loads one picture through LoadNamedPicture into a
 * single object, then copies that object's image onto its companions. TFurnishingDressing::Resolve
 * looks the furnishing objects up by name once, so later calls work on stored pointers. A null
 * handle is skipped, and a failed load ends the call with its message.
 */
#include "view3d/RoomDressing.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/Files.h"
#include "platform/render/MaterialImage.h"

namespace trevona {

void SizeRoom(const TRoomPlanes& r, double W, double D, double H,
              const std::function<std::string(double)>& lengthText) {
  // Writes both sizes as float, the type the plane stores; a null plane is skipped so a room
  // without that object still sizes.
  auto plane = [](scene::TPlane* p, double width, double height) {
    if (!p) return;
    p->Width = float(width);
    p->Height = float(height);
  };
  plane(r.Floor, W, D);
  plane(r.Ceiling, W, D);
  // Front and rear walls span width by height, side walls depth by height; the grids below rely on
  // that equality when they read a wall's size.
  plane(r.FrontWall, W, H);
  plane(r.RearWall, W, H);
  plane(r.LeftWall, D, H);
  plane(r.RightWall, D, H);
  // Each wall is moved along a single axis to half the room's extent, so with W=120, D=60 the
  // front wall sits at -30 and the left wall at 60.
  if (r.FrontWall) r.FrontWall->SetPosition(0, -D / 2);
  if (r.RearWall) r.RearWall->SetPosition(0, D / 2);
  if (r.LeftWall) r.LeftWall->SetPosition(2, W / 2);
  if (r.RightWall) r.RightWall->SetPosition(2, -W / 2);
  // A grid covers its wall (the wall plane is centred on its own origin),
  // its lines a step apart from the wall's lower left corner as seen from
  // inside the room, lifted a little off the wall towards the room so the
  // wall's picture does not hide them.
  auto grid = [](scene::TGrid* g, const scene::TPlane* wall) {
    // A grid without its wall has no size to copy, so both must exist.
    if (!g || !wall) return;
    g->XRange.Min = 0;
    g->XRange.Max = wall->Width;
    g->YRange.Min = 0;
    g->YRange.Max = wall->Height;
    // Shifting by half the wall's size moves the grid's 0..Width by 0..Height range onto the wall,
    // whose plane is centred on its own origin.
    g->SetPosition(-double(wall->Width) / 2, -double(wall->Height) / 2, kGridLift);
  };
  grid(r.FrontGrid, r.FrontWall);
  // The rear grid is sized from the front wall; SizeRoom gives both walls the same W by H, so it
  // covers the rear wall too.
  grid(r.RearGrid, r.FrontWall);
  grid(r.LeftGrid, r.LeftWall);
  // Likewise the right grid reads the left wall, which has the same D by H size.
  grid(r.RightGrid, r.LeftWall);
  // Floor and ceiling sit half the height below and above the centre, e.g. H=96 gives -48 and 48.
  if (r.Floor) r.Floor->SetPosition(1, -H / 2);
  if (r.Ceiling) r.Ceiling->SetPosition(1, H / 2);
  // Each light is placed only when both walls it reads exist, since it reads their current widths.
  if (r.GLLightSource2 && r.LeftWall && r.FrontWall) {
    r.GLLightSource2->SetPosition(0, -double(r.LeftWall->Width) / 2);
    r.GLLightSource2->SetPosition(2, double(r.FrontWall->Width) / 2);
  }
  if (r.GLLightSource4 && r.RightWall && r.RearWall) {
    r.GLLightSource4->SetPosition(0, double(r.RightWall->Width) / 2);
    r.GLLightSource4->SetPosition(2, -double(r.RearWall->Width) / 2);
  }
  // The size arrows run along the top of their wall just under the ceiling
  // and a little off the wall, their lengths below them: above the wall's
  // top the ceiling hides them from the room's camera.
  double along = 0;  // where the text stands along its arrow
  // Captures `along` by reference, so each call uses the value set just before it: 0 for the width
  // text, the offset for the depth text.
  auto arrow = [&](scene::TArrowLine* a, scene::TSpaceText* t, double length) {
    if (a) {
      // The arrow is one inch shorter than the length it marks, floored at zero: W=120 gives 119,
      // a length under 1 gives 0.
      a->Height = float(std::max(0.0, length - 1.0));
      a->SetPosition(1, H / 2 - kSizeArrowDrop);
      a->SetPosition(2, kSizeArrowLift);
    }
    if (t) {
      // In the arrow's frame its X points out of the room, its Z along the
      // wall (on the left wall towards the front wall).
      t->SetPosition(0, -0.25);
      t->SetPosition(1, -1.25);
      t->SetPosition(2, along);
      // Without a formatter the text keeps whatever it showed before.
      if (lengthText) t->Text = lengthText(length);
    }
  };
  // The width in the middle of the front wall; the depth near the left
  // wall's front end, the part of it the room's camera sees.
  arrow(r.FTWArrow, r.FTWText, W);
  // Places the depth text kSideTextIn short of the half depth: D=60 gives 30-18=12, and any D up
  // to 36 gives 0.
  along = std::max(0.0, D / 2 - kSideTextIn);
  arrow(r.LFWArrow, r.LFWText, D);
  // The wall names a line below the size texts, just off their walls (in the
  // floor's frame: X the room's Z, Y the room's X, Z the height above the
  // floor); a side wall's name as far from the front wall as the depth.
  const double row = (r.FTWText ? double(r.FTWText->TextHeight) : 3.0) + 1.0;
  // The name row's height: H=96 with TextHeight 3 gives row=4 and top=96-2-1.25-4=88.75.
  const double top = H - kSizeArrowDrop - 1.25 - row;
  // Caps the side names' offset at half the depth, so in a shallow room (D=24 gives 12) they stay
  // inside the side wall's length.
  const double in = std::min(kSideTextIn, D / 2);
  if (r.FrontText) r.FrontText->SetPosition(0, -D / 2 + kSizeArrowLift, top);
  // The room's camera stands beyond the rear wall and looks through it. In
  // the normal view, whose wide views show the air over the rear wall's
  // top, the rear's stands upright on the floor along the wall, facing the
  // camera, its feet at the wall (the view draws it forward to the floor it
  // shows, TRoomCamera::LayRearNameInSight); from
  // overhead, where the cabinets standing against the wall hide the floor
  // by it, it stands upright at the wall's top facing the camera, as the
  // others do.
  if (r.RearText && r.Overhead) {
    // Both branches set the same orientation; only the alignment and the height differ.
    r.RearText->SetOrientation({0, 1, 0}, {0, 0, 1});
    // Top alignment hangs the text down from `top`, at the wall's upper edge.
    r.RearText->VerticalAlign = scene::TVerticalAlign::Top;
    r.RearText->SetPosition(0, D / 2 - kSizeArrowLift, top);
  } else if (r.RearText) {
    r.RearText->SetOrientation({0, 1, 0}, {0, 0, 1});
    // Bottom alignment lets the text rise from kGridLift, just above the floor.
    r.RearText->VerticalAlign = scene::TVerticalAlign::Bottom;
    r.RearText->SetPosition(0, D / 2 - kSizeArrowLift, kGridLift);
  }
  if (r.LeftText) r.LeftText->SetPosition(W / 2 - kSizeArrowLift, -D / 2 + in, top);
  if (r.RightText) r.RightText->SetPosition(-W / 2 + kSizeArrowLift, -D / 2 + in, top);
}

std::string PictureListCaption(const std::string& listName) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kCaptions{{
      {"WallTexture", "Wall picture"},
      {"FloorTexture", "Floor picture"},
      {"FurnishWood", "Furniture wood"},
      {"ApplianceColor", "Appliance color"},
      {"DoorWay", "Doorway wood"},
      {"WindowFrame", "Window frames"},
  }};
  // Linear search over six entries; an unknown name falls through and is returned unchanged.
  for (const auto& [name, caption] : kCaptions)
    if (name == listName) return std::string(caption);
  return listName;
}

std::string NoPictureSelected(const std::string& listName) {
  // Builds the message from the caption, so the user sees the list named as on the Room tab.
  return "No picture is selected in the list \"" + PictureListCaption(listName) +
         "\"; the room keeps the picture it has.";
}

bool LoadPictureList(TPictureList& list, const std::filesystem::path& file, int index) {
  // A read failure returns before `list` is touched, so the old items and selection remain.
  auto lines = ReadTextList(file);
  if (!lines) return false;
  std::vector<std::string> items;
  for (std::string& line : *lines)
    if (!line.empty()) items.push_back(std::move(line));
  std::sort(items.begin(), items.end());
  list.Items = std::move(items);
  // The index refers to the sorted list; an out-of-range index selects nothing, e.g. 20 items with
  // index 29 gives -1.
  list.ItemIndex = index >= 0 && index < int(list.Items.size()) ? index : -1;
  return true;
}

namespace {

std::optional<std::string> Selected(const TPictureList& list) {
  // Treats a negative or too-large index as no selection, so an index left over from a longer list
  // never reads past the end.
  if (list.ItemIndex < 0 || list.ItemIndex >= int(list.Items.size())) return std::nullopt;
  return list.Items[std::size_t(list.ItemIndex)];
}

TDressResult NoSelection(const TPictureList& list) { return {NoPictureSelected(list.Name)}; }

// Loads Room/<name>.jpg into `target`; the name comes from a list file and
// must stay a picture of the Room folder.
TDressResult LoadRoomPicture(scene::TNode* target, const std::string& name, const std::filesystem::path& dataFolder,
                             TImageCache& cache) {
  // The name passes through LoadNamedPicture's plain-file-name check, which keeps it inside the
  // Room folder.
  return LoadNamedPicture(target, "Room", name, dataFolder, cache);
}

TDressResult Tiles(const std::string& text, int& tiles) {
  // On a parse failure `tiles` is left untouched and the caller returns the message before using
  // it.
  const std::optional<int> n = ParseWhole(text, kExactNumber);
  if (!n) return {"'" + text + "' is not a valid integer value"};
  tiles = *n;
  return {};
}

}  // namespace

TDressResult ApplyWallTexture(const TRoomPlanes& r, const TPictureList& walls, const std::filesystem::path& dataFolder,
                              TImageCache& cache) {
  const auto name = Selected(walls);
  // The selection is checked before the wall, so a missing selection is reported even when the
  // room has no front wall.
  if (!name) return NoSelection(walls);
  if (!r.FrontWall) return {};
  // Only the front wall loads from disk; the others take its image afterwards, so one failed load
  // changes no wall.
  TDressResult result = LoadRoomPicture(r.FrontWall, *name, dataFolder, cache);
  if (!result.Ok()) return result;
  for (scene::TPlane* wall : {r.LeftWall, r.RightWall, r.RearWall})
    if (wall) wall->Material.CopyImageFrom(r.FrontWall->Material);
  return {};
}

TDressResult ApplyFloorTexture(const TRoomPlanes& r, const TPictureList& floors,
                               const std::filesystem::path& dataFolder, TImageCache& cache) {
  const auto name = Selected(floors);
  if (!name) return NoSelection(floors);
  if (!r.Floor) return {};
  return LoadRoomPicture(r.Floor, *name, dataFolder, cache);
}

TDressResult ApplyWallTiling(const TRoomPlanes& r, const std::string& tileText) {
  int tiles = 0;
  TDressResult result = Tiles(tileText, tiles);
  if (!result.Ok()) return result;
  // The same count is used for both directions on every wall, so the pattern repeats equally
  // across and up.
  for (scene::TPlane* wall : {r.FrontWall, r.LeftWall, r.RightWall, r.RearWall})
    if (wall) wall->XTiles = wall->YTiles = float(tiles);
  return {};
}

TDressResult ApplyFloorTiling(const TRoomPlanes& r, const std::string& tileText) {
  int tiles = 0;
  TDressResult result = Tiles(tileText, tiles);
  if (!result.Ok()) return result;
  if (r.Floor) r.Floor->XTiles = r.Floor->YTiles = float(tiles);
  return {};
}

}  // namespace trevona

namespace trevona {

// Loads a picture into a copy of the material and assigns it back only after success; a thrown
// TImageError leaves the original material in place.
TDressResult LoadNamedPicture(scene::TNode* target, const std::string& folder, const std::string& name,
                              const std::filesystem::path& dataFolder, TImageCache& cache) {
  const std::filesystem::path path = dataFolder / folder / (name + ".jpg");
  // The name check comes before the null-target check, so an unusable name is reported even with
  // no object to dress.
  if (!IsPlainFileName(name + ".jpg")) return {CouldNotOpenFileText(path)};
  // A null target is a success with nothing loaded, matching the skip-null rule of the callers.
  if (!target) return {};
  try {
    scene::TMaterial loaded = target->Material;
    LoadMaterialImage(loaded, path, cache);
    target->Material = loaded;
  } catch (const TImageError& error) {
    return {error.what()};
  }
  return {};
}

TDressResult ApplyCeilingTexture(const TRoomPlanes& r, const std::filesystem::path& dataFolder, TImageCache& cache) {
  return LoadNamedPicture(r.Ceiling, "Room", "Ceiling", dataFolder, cache);
}

TDressResult ApplyWallLabels(const TWallLabels& l, const std::filesystem::path& dataFolder, TImageCache& cache) {
  if (!l.Front) return {};
  // Front is loaded white first so the other labels copy a white material, then Front alone is
  // turned red; reversing the order would make every label red.
  TDressResult result = LoadNamedPicture(l.Front, "", "White", dataFolder, cache);
  if (!result.Ok()) return result;
  for (scene::TSpaceText* other : {l.Left, l.Rear, l.Right})
    if (other) other->CopyMaterial(*l.Front);
  return LoadNamedPicture(l.Front, "", "Red", dataFolder, cache);
}

TDressResult MarkWallLabel(scene::TSpaceText& label, bool current, const std::filesystem::path& dataFolder,
                           TImageCache& cache) {
  // Switching the highlight reloads the whole picture rather than tinting, so each call is a file
  // load through the cache.
  return LoadNamedPicture(&label, "", current ? "Red" : "White", dataFolder, cache);
}

TFurnishingDressing TFurnishingDressing::Resolve(const std::function<scene::TNode*(const std::string&)>& find) {
  TFurnishingDressing d;
  // Collects only the names `find` resolves, so every vector holds non-null pointers and the Apply
  // loops need no checks.
  auto list = [&](std::initializer_list<const char*> names) {
    std::vector<scene::TNode*> nodes;
    for (const char* n : names)
      if (scene::TNode* node = find(n)) nodes.push_back(node);
    return nodes;
  };
  d.FTable = find("FTable");
  d.FBoxA = find("FBoxA");
  d.DPanelR = find("DPanelR");
  d.WFrameB1 = find("WFrameB1");
  d.Plane1 = find("Plane1");
  d.WHCenter1 = find("WHCenter1");
  d.WCenter1 = find("WCenter1");
  d.TableAndChair = list({"FLeg1", "FLeg2", "FLeg3", "FLeg4", "Seat", "CLeg1", "CLeg2", "CLeg3", "CLeg4", "SBack",
                          "SBPost1", "SBPost2", "SBPost3"});
  d.WindowPanes = list({"Plane2", "Plane3"});
  d.WindowBars = list({"WFrameT1", "WFrameR1", "WFrameL1", "WHCenter1", "WCenter1", "WFrameB2", "WFrameT2",
                       "WFrameR2", "WFrameL2", "WHCenter2", "WCenter2", "WFrameB3", "WFrameT3", "WFrameR3",
                       "WFrameL3", "WHCenter3", "WCenter3"});
  d.DoorParts = list({"DTRailR", "DBRailR", "DLRailR", "DRRailR", "UHRailR", "LHRailR", "LVRailR", "MVRailR",
                      "UVRailR", "DPanelL", "DTRailL", "DBRailL", "DLRailL", "DRRailL", "UHRailL", "LHRailL",
                      "LVRailL", "MVRailL", "UVRailL"});
  d.WhiteDetails = list({"FHandleA", "FHandleB"});
  d.BlackDetails = list({"FGasket", "Knob1", "Knob2", "Knob3", "Knob4"});

  using F = TFinish;
  struct TRow {
    const char* Target;
    F Finish;
    const char* Source;  // CopyImage: the object; LoadRoom: the file name
  };
  // Table order matters: RBoxA copies FBoxA before the oven and range parts copy RBoxA, and Clock
  // is loaded before OClock copies it.
  static constexpr TRow kAppliance[] = {
      // Fridge
      {"FDoorA", F::CopyImage, "FBoxA"}, {"FDoorB", F::CopyImage, "FBoxA"}, {"FHandleA", F::White, nullptr},
      {"FGasket", F::Black, nullptr}, {"FHandleB", F::White, nullptr},
      // Range
      {"RBoxA", F::CopyImage, "FBoxA"}, {"RWindow", F::Black, nullptr}, {"RGasket", F::Black, nullptr},
      {"Burner1", F::White, nullptr}, {"Burner2", F::White, nullptr}, {"Burner3", F::White, nullptr},
      {"Burner4", F::White, nullptr},
      {"FFinger1", F::White, nullptr}, {"BFinger1", F::White, nullptr}, {"LFinger1", F::White, nullptr},
      {"RFinger1", F::White, nullptr}, {"FFinger2", F::White, nullptr}, {"BFinger2", F::White, nullptr},
      {"LFinger2", F::White, nullptr}, {"RFinger2", F::White, nullptr}, {"FFinger3", F::White, nullptr},
      {"BFinger3", F::White, nullptr}, {"LFinger3", F::White, nullptr}, {"RFinger3", F::White, nullptr},
      {"FFinger4", F::White, nullptr}, {"BFinger4", F::White, nullptr}, {"LFinger4", F::White, nullptr},
      {"RFinger4", F::White, nullptr},
      {"RName", F::Black, nullptr},
      {"RKnob1", F::White, nullptr}, {"RKnob2", F::White, nullptr}, {"RKnob3", F::White, nullptr},
      {"RKnob4", F::White, nullptr},
      {"Knob1", F::Black, nullptr}, {"Knob2", F::Black, nullptr}, {"Knob3", F::Black, nullptr},
      {"Knob4", F::Black, nullptr},
      {"RHandle1", F::White, nullptr}, {"RHandle2", F::White, nullptr}, {"RHandle3", F::White, nullptr},
      {"RPanel", F::CopyImage, "RBoxA"}, {"RTDoor", F::CopyImage, "RBoxA"}, {"RBDoor", F::CopyImage, "RBoxA"},
      {"RRDoor", F::CopyImage, "RBoxA"}, {"RLDoor", F::CopyImage, "RBoxA"},
      {"Clock", F::LoadRoom, "Clock"},
      // Oven
      {"OClock", F::CopyImage, "Clock"}, {"OBoxA", F::CopyImage, "RBoxA"},
      {"OWindowA", F::Black, nullptr}, {"OGasketA", F::Black, nullptr}, {"OWindowB", F::Black, nullptr},
      {"OGasketB", F::Black, nullptr}, {"OName", F::Black, nullptr},
      {"OKnob1", F::White, nullptr}, {"OKnob2", F::White, nullptr},
      {"OKnobA1", F::Black, nullptr}, {"OKnobA2", F::Black, nullptr},
      {"OHandle1A", F::White, nullptr}, {"OHandle2A", F::White, nullptr}, {"OHandle3A", F::White, nullptr},
      {"OHandle1B", F::White, nullptr}, {"OHandle2B", F::White, nullptr}, {"OHandle3B", F::White, nullptr},
      {"OTDoorA", F::CopyImage, "RBoxA"}, {"OBDoorA", F::CopyImage, "RBoxA"}, {"ORDoorA", F::CopyImage, "RBoxA"},
      {"OLDoorA", F::CopyImage, "RBoxA"}, {"OTDoorB", F::CopyImage, "RBoxA"}, {"OBDoorB", F::CopyImage, "RBoxA"},
      {"ORDoorB", F::CopyImage, "RBoxA"}, {"OLDoorB", F::CopyImage, "RBoxA"},
      // Dishwasher
      {"DCounter", F::LoadFurnishWood, nullptr}, {"DWTRail", F::LoadFurnishWood, nullptr},
      {"DWash", F::CopyImage, "FBoxA"}, {"DDoorA", F::CopyImage, "FBoxA"}, {"DDoorB", F::CopyImage, "FBoxA"},
      {"DGasket", F::Black, nullptr}, {"DBPanel1", F::White, nullptr}, {"DBPanel2", F::White, nullptr},
      {"DButton1", F::Black, nullptr}, {"DButton2", F::Black, nullptr}, {"DWKnob", F::White, nullptr},
      {"DWKnob1", F::Black, nullptr}, {"DHandle1", F::White, nullptr}, {"DHandle2", F::White, nullptr},
      {"DHandle3", F::White, nullptr},
  };
  for (const TRow& row : kAppliance) {
    scene::TNode* target = find(row.Target);
    // Rows whose target is missing are dropped at resolve time, so the stored steps always have a
    // target.
    if (!target) continue;
    TApplianceStep step{target, row.Finish, nullptr, nullptr};
    if (row.Finish == F::CopyImage) {
      step.Source = find(row.Source);
      // A CopyImage step without its source is dropped too, so every stored CopyImage step has a
      // non-null Source.
      if (!step.Source) continue;
    }
    // For LoadRoom rows the Source column holds the file name, not an object name.
    if (row.Finish == F::LoadRoom) step.File = row.Source;
    d.Appliance.push_back(step);
  }

  // Groups 0 and 1 are not filled here and stay empty after Resolve.
  d.GammaGroups[2] = list({"FTable", "FLeg1", "FLeg2", "FLeg3", "FLeg4", "Seat", "CLeg1", "CLeg2", "CLeg3", "CLeg4",
                           "SBack", "SBPost1", "SBPost2", "SBPost3"});
  d.GammaGroups[3] = list({"FBoxA", "RBoxA", "FDoorA", "FDoorB", "RPanel", "RTDoor", "RBDoor", "RRDoor", "RLDoor",
                           "DWash", "DDoorA", "DDoorB"});
  d.GammaGroups[4] = list({"WFrameB1", "WFrameT1", "WFrameR1", "WFrameL1", "WHCenter1", "WCenter1", "WFrameB2",
                           "WFrameT2", "WFrameR2", "WFrameL2", "WHCenter2", "WCenter2", "WFrameB3", "WFrameT3",
                           "WFrameR3", "WFrameL3", "WHCenter3", "WCenter3"});
  d.GammaGroups[5] = list({"DPanelR", "DTRailR", "DBRailR", "DLRailR", "DRRailR", "UHRailR", "LHRailR", "LVRailR",
                           "MVRailR", "UVRailR", "DPanelL", "DTRailL", "DBRailL", "DLRailL", "DRRailL", "UHRailL",
                           "LHRailL", "LVRailL", "MVRailL", "UVRailL"});
  // A group whose first object is missing has no first object to read from.
  if (!d.FTable) d.GammaGroups[2].clear();
  if (!d.FBoxA) d.GammaGroups[3].clear();
  if (!d.WFrameB1) d.GammaGroups[4].clear();
  if (!d.DPanelR) d.GammaGroups[5].clear();
  return d;
}

void ApplyFurnitureWood(const TFurnishingDressing& d, bool wireFrame) {
  // A missing FTable leaves TableAndChair unchanged, since they have no picture to copy.
  if (wireFrame || !d.FTable) return;
  for (scene::TNode* n : d.TableAndChair) n->Material.CopyImageFrom(d.FTable->Material);
}

TDressResult ApplyWindowTextures(const TFurnishingDressing& d, bool river, const std::filesystem::path& dataFolder,
                                 TImageCache& cache) {
  if (d.Plane1) {
    // A failed scenery load returns before the panes are touched, and before the bars are
    // processed.
    TDressResult result = LoadNamedPicture(d.Plane1, "Room", river ? "River" : "Winter", dataFolder, cache);
    if (!result.Ok()) return result;
    for (scene::TNode* n : d.WindowPanes) n->Material.CopyImageFrom(d.Plane1->Material);
  }
  // Bars copy whatever image WFrameB1 has now; this function loads nothing into it.
  if (d.WFrameB1)
    for (scene::TNode* n : d.WindowBars) n->Material.CopyImageFrom(d.WFrameB1->Material);
  return {};
}

void ApplyRoomDoorTextures(const TFurnishingDressing& d) {
  if (!d.DPanelR) return;
  for (scene::TNode* n : d.DoorParts) n->Material.CopyImageFrom(d.DPanelR->Material);
}

TDressResult ApplyApplianceMaterials(const TFurnishingDressing& d, bool wireFrame, const scene::TNode& white,
                                     const scene::TNode& black, const std::string& furnishWoodName,
                                     const std::filesystem::path& dataFolder, TImageCache& cache) {
  if (wireFrame) return {};
  using F = TFurnishingDressing::TFinish;
  // Steps run in Resolve's table order, so a copied source already has its own finish from an
  // earlier step.
  for (const TFurnishingDressing::TApplianceStep& s : d.Appliance) {
    TDressResult result;
    switch (s.Finish) {
      // Source is non-null here because Resolve drops CopyImage rows without one.
      case F::CopyImage: s.Target->Material.CopyImageFrom(s.Source->Material); break;
      case F::White: s.Target->CopyMaterial(white); break;
      case F::Black: s.Target->CopyMaterial(black); break;
      case F::LoadRoom: result = LoadNamedPicture(s.Target, "Room", s.File, dataFolder, cache); break;
      case F::LoadFurnishWood: result = LoadNamedPicture(s.Target, "Wood", furnishWoodName, dataFolder, cache); break;
    }
    // The first failed load stops the run; earlier steps stay applied and later ones are skipped.
    if (!result.Ok()) return result;
  }
  return {};
}

}  // namespace trevona
