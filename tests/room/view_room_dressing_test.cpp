// The room dressed through the 3D view: the room designer's calls land on
// the room scene's planes and on the furnishing objects, with the pictures
// of the default data folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/MaterialImage.h"
#include "room/ViewRoomDressing.h"
#include "view3d/View3D.h"
#include "view3d/ViewModes.h"

namespace trevona {
namespace {

using namespace scene;
namespace fs = std::filesystem;

// A furnishing object per name the dressing knows, some left out on purpose
// (a missing object is skipped).
constexpr const char* kFurnishing[] = {
    "FTable",  "FLeg1",   "FLeg4",   "Seat",     "SBPost3", "FBoxA",    "FDoorA",  "FDoorB",  "FHandleA", "FHandleB",
    "FGasket", "RBoxA",   "RWindow", "Burner2",  "LFinger3", "Knob1",   "Knob4",   "RPanel",  "RLDoor",   "Clock",
    "OClock",  "OBoxA",   "OName",   "OKnob2",   "OLDoorB", "DCounter", "DWTRail", "DWash",   "DDoorB",   "DGasket",
    "DHandle3", "DPanelR", "DTRailR", "UVRailL", "DKnobR",  "WFrameB1", "WFrameT1", "WCenter3", "WHCenter1",
    "WCenter1", "Plane1",  "Plane2",  "Plane3",  "Teapot"};

class DressingTest : public ::testing::Test {
 protected:
  DressingTest() {
    Room = TRoomScene::Build(Scene.Root());
    View = TViewScene::Build(Scene.Root(), nullptr);
    TNode& furnishings = *Room.Furnishings;
    // The furnishing models hold most of these; the rest stand in for them.
    for (const char* name : kFurnishing)
      if (!Scene.Find(name)) furnishings.AddCube(name).Material.Texture.Enabled = true;
    LoadSwatchTextures(View, Data, Cache);
    Dressing = std::make_unique<TViewRoomDressing>(Room, View, Cache);
    Dressing->DataFolder = Data;
    Dressing->ReportError = [this](const std::string& m) { Errors.push_back(m); };
    Dressing->WireFrameOn = [this] { return WireFrame; };
    Dressing->LengthText = [](double v) { return std::to_string(int(v)); };
    Dressing->BindFurnishings([this](const std::string& n) { return Scene.Find(n); });
  }
  TNode& N(const char* name) { return *Scene.Find(name); }
  // The picture a node shows, as the data folder's relative path.
  std::string Picture(const char* name) {
    const std::string full = N(name).Material.Texture.ImageName;
    const std::string root = Data.string() + "/";
    return full.rfind(root, 0) == 0 ? full.substr(root.size()) : full;
  }

  fs::path Data = TREVONA_TEST_DATA;
  TScene Scene;
  TRoomScene Room;
  TViewScene View;
  TImageCache Cache;
  std::unique_ptr<TViewRoomDressing> Dressing;
  std::vector<std::string> Errors;
  bool WireFrame = false;
};

TEST_F(DressingTest, StartPicturesDressEveryFurnishingFromItsSource) {
  ASSERT_TRUE(Dressing->LoadStartPictures("Oak", "White"));
  EXPECT_TRUE(Errors.empty());
  const std::pair<const char*, const char*> expected[] = {
      // sources
      {"FBoxA", "Room/Gold.jpg"}, {"FTable", "Wood/ChestNut.jpg"}, {"DPanelR", "Wood/Oak.jpg"},
      {"WFrameB1", "Room/White.jpg"},
      // appliance bodies and doors follow the fridge box, the range's follow its box
      {"FDoorA", "Room/Gold.jpg"}, {"RBoxA", "Room/Gold.jpg"}, {"RLDoor", "Room/Gold.jpg"},
      {"OBoxA", "Room/Gold.jpg"}, {"OLDoorB", "Room/Gold.jpg"}, {"DWash", "Room/Gold.jpg"},
      {"DDoorB", "Room/Gold.jpg"},
      // details
      {"FHandleA", "White.jpg"}, {"Burner2", "White.jpg"}, {"LFinger3", "White.jpg"}, {"OKnob2", "White.jpg"},
      {"DHandle3", "White.jpg"}, {"FGasket", "Black.jpg"}, {"Knob4", "Black.jpg"}, {"RWindow", "Black.jpg"},
      {"OName", "Black.jpg"}, {"DGasket", "Black.jpg"},
      {"Clock", "Room/Clock.jpg"}, {"OClock", "Room/Clock.jpg"},
      {"DCounter", "Wood/ChestNut.jpg"}, {"DWTRail", "Wood/ChestNut.jpg"},
      // table and chair, windows, doors
      {"FLeg1", "Wood/ChestNut.jpg"}, {"SBPost3", "Wood/ChestNut.jpg"}, {"Plane1", "Room/Winter.jpg"},
      {"Plane3", "Room/Winter.jpg"}, {"WFrameT1", "Room/White.jpg"}, {"WCenter3", "Room/White.jpg"},
      {"DTRailR", "Wood/Oak.jpg"}, {"UVRailL", "Wood/Oak.jpg"}};
  for (auto [node, picture] : expected) EXPECT_EQ(Picture(node), picture) << node;
  // Details take the swatch's whole material; knobs of the doors and the
  // teapot are not dressed.
  EXPECT_EQ(N("Knob1").Material.Texture.Mode, View.BlackModFill->Material.Texture.Mode);
  EXPECT_EQ(Picture("DKnobR"), "");
  EXPECT_EQ(Picture("Teapot"), "");
}

// A picture on a part that does not draw it leaves the part grey or white:
// every furnishing part that holds a picture after the start-up dressing
// draws with it, as do the details given a swatch's material.
TEST_F(DressingTest, EveryFurnishingPartWithAPictureDrawsIt) {
  ASSERT_TRUE(Dressing->LoadStartPictures("Oak", "White"));
  int pictured = 0;
  std::vector<const TNode*> open{Room.Furnishings};
  while (!open.empty()) {
    const TNode* n = open.back();
    open.pop_back();
    for (const auto& child : n->Children()) open.push_back(child.get());
    if (n->Material.Texture.ImageName.empty()) continue;
    ++pictured;
    EXPECT_TRUE(n->Material.Texture.Enabled) << n->Name();
    EXPECT_NE(n->Material.Texture.Image, nullptr) << n->Name();
  }
  EXPECT_GT(pictured, 100);
}

// Each wall's grid lies on its own wall, a foot between lines, just off the
// wall on the room's side, for the usual room and a small odd one.
TEST_F(DressingTest, WallGridsLieOnTheirWallsAFootApart) {
  for (TRoomSize size : {TRoomSize{216, 180, 96}, TRoomSize{100, 75, 90}}) {
    Dressing->SizeRoom(size);
    for (auto [wall, grid] : {std::pair{Room.FrontWall, Room.FrontGrid}, {Room.LeftWall, Room.LeftGrid},
                              {Room.RearWall, Room.RearGrid}, {Room.RightWall, Room.RightGrid}}) {
      SCOPED_TRACE(grid->Name() + " " + std::to_string(size.Width));
      EXPECT_EQ(grid->Parent(), wall);
      EXPECT_FLOAT_EQ(grid->XRange.Step, 12);
      EXPECT_FLOAT_EQ(grid->YRange.Step, 12);
      const TBox own = grid->LocalBounds();
      const TAffine m = grid->LocalMatrix();
      TBox onWall;
      for (int i = 0; i < 8; ++i)
        onWall.Add(m.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y, i & 4 ? own.Max.z : own.Min.z}));
      EXPECT_NEAR(onWall.Min.x, -wall->Width / 2.0, 1e-3);
      EXPECT_NEAR(onWall.Max.x, wall->Width / 2.0, 1e-3);
      EXPECT_NEAR(onWall.Min.y, -wall->Height / 2.0, 1e-3);
      EXPECT_NEAR(onWall.Max.y, wall->Height / 2.0, 1e-3);
      EXPECT_GT(onWall.Min.z, 0);  // the wall's front faces the room
      EXPECT_LT(onWall.Max.z, 1);
      // In the room: within the wall's span.
      const TBox w = wall->WorldBounds(false), g = grid->WorldBounds(false);
      for (int a = 0; a < 3; ++a) {
        EXPECT_GE(g.Min[a], w.Min[a] - 0.05) << a;
        EXPECT_LE(g.Max[a], w.Max[a] + 0.05) << a;
      }
    }
  }
}

TEST_F(DressingTest, ChoicesReachTheirGroupsAndTheWireFrameHoldsWoodAndFinishes) {
  ASSERT_TRUE(Dressing->LoadStartPictures("Oak", "White"));
  WireFrame = true;
  for (auto [group, item] : {std::pair{TGammaGroup::Wood, "Maple"}, {TGammaGroup::Appliances, "Stainless"},
                             {TGammaGroup::Doors, "Cherry"}, {TGammaGroup::Windows, "Black"}}) {
    Dressing->LoadGroupImage(group, item);
    Dressing->ApplyGroupImage(group);
  }
  // The sources change; wood and finishes wait for the wire frame to end,
  // doors and windows follow at once.
  EXPECT_EQ(Picture("FTable"), "Wood/Maple.jpg");
  EXPECT_EQ(Picture("FLeg4"), "Wood/ChestNut.jpg");
  EXPECT_EQ(Picture("FDoorB"), "Room/Gold.jpg");
  EXPECT_EQ(Picture("UVRailL"), "Wood/Cherry.jpg");
  EXPECT_EQ(Picture("WCenter3"), "Room/Black.jpg");
  WireFrame = false;
  Dressing->ApplyGroupImage(TGammaGroup::Wood);
  Dressing->ApplyGroupImage(TGammaGroup::Appliances);
  EXPECT_EQ(Picture("FLeg4"), "Wood/Maple.jpg");
  EXPECT_EQ(Picture("FDoorB"), "Room/Stainless.jpg");
  EXPECT_EQ(Picture("OLDoorB"), "Room/Stainless.jpg");
  // The dishwasher's counter keeps the furnishing wood of the start.
  EXPECT_EQ(Picture("DCounter"), "Wood/ChestNut.jpg");
  EXPECT_TRUE(Errors.empty());
}

TEST_F(DressingTest, SceneryAndWindowBarsFollowTheirSwitches) {
  Dressing->ApplyWindowTextures(true);
  for (const char* pane : {"Plane1", "Plane2", "Plane3"}) EXPECT_EQ(Picture(pane), "Room/River.jpg");
  Dressing->ApplyWindowTextures(false);
  for (const char* pane : {"Plane1", "Plane2", "Plane3"}) EXPECT_EQ(Picture(pane), "Room/Winter.jpg");
  // The wood or colour of another group brings back the scenery in force.
  Dressing->ApplyWindowTextures(true);
  Dressing->ApplyGroupImage(TGammaGroup::Windows);
  EXPECT_EQ(Picture("Plane2"), "Room/River.jpg");
  Dressing->SetWindowBars(true, false);
  EXPECT_TRUE(N("WHCenter1").Visible);
  EXPECT_FALSE(N("WCenter1").Visible);
}

TEST_F(DressingTest, BadChoicesLeaveThePicturesAndSayWhy) {
  ASSERT_TRUE(Dressing->LoadStartPictures("Oak", "White"));
  struct TCase {
    TGammaGroup Group;
    std::string Item;
    const char* Source;
    const char* Kept;
    const char* Message;
  };
  const TCase cases[] = {
      {TGammaGroup::Appliances, "Lilac", "FBoxA", "Room/Gold.jpg", "Could not open file: "},
      {TGammaGroup::Doors, "../Black", "DPanelR", "Wood/Oak.jpg", "Could not open file: "},
      {TGammaGroup::Wood, "", "FTable", "Wood/ChestNut.jpg", "\"Furniture wood\""},
      {TGammaGroup::Windows, "", "WFrameB1", "Room/White.jpg", "\"Window frames\""},
  };
  for (const TCase& c : cases) {
    Errors.clear();
    Dressing->LoadGroupImage(c.Group, c.Item);
    EXPECT_EQ(Picture(c.Source), c.Kept) << c.Item;
    ASSERT_EQ(Errors.size(), 1u) << c.Item;
    EXPECT_NE(Errors[0].find(c.Message), std::string::npos) << Errors[0];
  }
  // A missing picture at start-up stops the load at that object.
  Errors.clear();
  EXPECT_FALSE(Dressing->LoadStartPictures("Bogwood", "Black"));
  EXPECT_EQ(Picture("DPanelR"), "Wood/Oak.jpg");
  EXPECT_EQ(Picture("WFrameB1"), "Room/White.jpg");
  EXPECT_EQ(Errors.size(), 1u);
}

// Each picture list of the Room tab without a selection: the message names
// the list by the words the tab shows beside it, and nothing is loaded.
TEST_F(DressingTest, AListWithoutASelectionIsNamedAsTheRoomTabShowsIt) {
  ASSERT_TRUE(Dressing->LoadStartPictures("Oak", "White"));
  const struct {
    TGammaGroup Group;
    const char* Caption;
  } lists[] = {
      {TGammaGroup::Walls, "Wall picture"},       {TGammaGroup::Floor, "Floor picture"},
      {TGammaGroup::Wood, "Furniture wood"},      {TGammaGroup::Appliances, "Appliance color"},
      {TGammaGroup::Doors, "Doorway wood"},       {TGammaGroup::Windows, "Window frames"},
  };
  for (const auto& l : lists) {
    Errors.clear();
    Dressing->LoadGroupImage(l.Group, "");
    ASSERT_EQ(Errors.size(), 1u) << l.Caption;
    EXPECT_EQ(Errors[0], std::string("No picture is selected in the list \"") + l.Caption +
                             "\"; the room keeps the picture it has.");
  }
  EXPECT_EQ(Picture("FTable"), "Wood/ChestNut.jpg");
  EXPECT_EQ(Picture("DPanelR"), "Wood/Oak.jpg");
  // At start-up, too, the doorway and window lists are named by their captions.
  Errors.clear();
  EXPECT_FALSE(Dressing->LoadStartPictures("", "White"));
  EXPECT_EQ(Errors, std::vector<std::string>{"No picture is selected in the list \"Doorway wood\"; the room keeps the "
                                             "picture it has."});
  Errors.clear();
  EXPECT_FALSE(Dressing->LoadStartPictures("Oak", ""));
  EXPECT_EQ(Errors, std::vector<std::string>{"No picture is selected in the list \"Window frames\"; the room keeps the "
                                             "picture it has."});
}

TEST_F(DressingTest, GammasSitOnEachGroupsObjectsAndTheFirstIsRead) {
  Dressing->SetFirstGamma(TGammaGroup::Wood, 0.5);
  Dressing->SetOtherGammas(TGammaGroup::Wood, 0.3);
  Dressing->SetFirstGamma(TGammaGroup::Walls, 0.7);
  Dressing->SetOtherGammas(TGammaGroup::Walls, 0.2);
  EXPECT_FLOAT_EQ(N("FTable").Material.Texture.ImageGamma, 0.5f);
  EXPECT_FLOAT_EQ(N("Seat").Material.Texture.ImageGamma, 0.3f);
  EXPECT_FLOAT_EQ(Room.FrontWall->Material.Texture.ImageGamma, 0.7f);
  EXPECT_FLOAT_EQ(Room.LeftWall->Material.Texture.ImageGamma, 0.2f);
  EXPECT_NEAR(Dressing->FirstGamma(TGammaGroup::Wood), 0.5, 1e-6);
  EXPECT_NEAR(Dressing->FirstGamma(TGammaGroup::Walls), 0.7, 1e-6);
  // Gamma belongs to the texture: a new picture keeps it.
  Dressing->LoadGroupImage(TGammaGroup::Wood, "Maple");
  Dressing->ApplyGroupImage(TGammaGroup::Wood);
  EXPECT_FLOAT_EQ(N("Seat").Material.Texture.ImageGamma, 0.3f);
}

// The room's planes stand on its axes (X front to rear, Y up, Z right to
// left) facing its centre; from outside, the near wall lets the eye through
// to the far one, and the wall labels stand high on their walls.
TEST_F(DressingTest, RoomPlanesFaceTheCentreAndTheNearWallLetsTheEyeIn) {
  Room.Room->Visible = true;
  Room.Furnishings->Visible = false;
  Dressing->SizeRoom({216, 180, 96});  // width, depth, height
  struct Case {
    const char* name;
    TVec3d min, max;  // inches, room frame
  };
  for (const Case& c : {Case{"FrontWall", {-90, -48, -108}, {-90, 48, 108}},
                        Case{"RearWall", {90, -48, -108}, {90, 48, 108}},
                        Case{"LeftWall", {-90, -48, 108}, {90, 48, 108}},
                        Case{"RightWall", {-90, -48, -108}, {90, 48, -108}},
                        Case{"Floor", {-90, -48, -108}, {90, -48, 108}},
                        Case{"Ceiling", {-90, 48, -108}, {90, 48, 108}}}) {
    SCOPED_TRACE(c.name);
    const TBox b = N(c.name).WorldBounds(false);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(b.Min[axis] * 32, c.min[axis], 1e-3);
      EXPECT_NEAR(b.Max[axis] * 32, c.max[axis], 1e-3);
    }
  }
  struct Ray {
    TVec3d origin, direction;
    const char* hit;
  };
  for (const Ray& r : {Ray{{4, 0, 0}, {-1, 0, 0}, "FrontWall"}, Ray{{-4, 0, 0}, {1, 0, 0}, "RearWall"},
                       Ray{{0, 0, -4}, {0, 0, 1}, "LeftWall"}, Ray{{0, 0, 4}, {0, 0, -1}, "RightWall"},
                       Ray{{0, 3, 0.5}, {0, -1, 0}, "Floor"}, Ray{{0, -3, 0.5}, {0, 1, 0}, "Ceiling"}}) {
    SCOPED_TRACE(r.hit);
    const auto hit = Scene.RayCast(r.origin, r.direction, Room.Room);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Node->Name(), r.hit);
  }
  struct Label {
    const char* name;
    TVec3d at;  // inches, room frame
  };
  // High on their walls, an inch off them, the side walls' near the front;
  // the rear wall's, which the room's camera looks through, on the floor
  // by it, and from overhead high on its wall.
  for (const Label& l : {Label{"FrontText", {-89, 40.75, 0}}, Label{"RearText", {89, -47.75, 0}},
                         Label{"LeftText", {-72, 40.75, 107}}, Label{"RightText", {-72, 40.75, -107}}}) {
    SCOPED_TRACE(l.name);
    const TVec3d at = N(l.name).WorldMatrix().Apply({0, 0, 0}) * 32.0;
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(at[axis], l.at[axis], 1e-3);
  }
  Dressing->ShowOverheadView(true, {216, 180, 96});
  const TVec3d overhead = N("RearText").WorldMatrix().Apply({0, 0, 0}) * 32.0;
  EXPECT_NEAR(overhead.x, 89, 1e-3);
  EXPECT_NEAR(overhead.y, 40.75, 1e-3);
  Dressing->ShowOverheadView(false, {216, 180, 96});
  EXPECT_NEAR(N("RearText").WorldMatrix().Apply({0, 0, 0}).y * 32.0, -47.75, 1e-3);
}

TEST_F(DressingTest, RoomTexturesDressPlanesAndMarkTheFrontWallsLabel) {
  TRoomTab tab;
  tab.WallTexture.Items = {"Brick", "Sage"};
  tab.WallTexture.ItemIndex = 1;
  tab.FloorTexture.Items = {"Slate"};
  tab.FloorTexture.ItemIndex = 0;
  Dressing->SizeRoom({216, 180, 96});
  Dressing->ApplyRoomTextures(tab);
  EXPECT_TRUE(Errors.empty());
  EXPECT_FLOAT_EQ(Room.FrontWall->Position.x, -90);
  EXPECT_FLOAT_EQ(Room.FTWArrow->Height, 215);
  EXPECT_EQ(Room.FTWText->Text, "216");
  EXPECT_FLOAT_EQ(Room.RearWall->XTiles, 5);
  EXPECT_FLOAT_EQ(Room.Floor->YTiles, 8);
  EXPECT_EQ(Picture("RightWall"), "Room/Sage.jpg");
  EXPECT_EQ(Picture("Floor"), "Room/Slate.jpg");
  EXPECT_EQ(Picture("Ceiling"), "Room/Ceiling.jpg");
  EXPECT_EQ(Picture("FrontText"), "Red.jpg");
  for (const char* label : {"LeftText", "RearText", "RightText"}) EXPECT_EQ(Picture(label), "White.jpg");
  Dressing->MarkWallLabel(*Room.FrontText, false);
  Dressing->MarkWallLabel(*Room.RearText, true);
  EXPECT_EQ(Picture("FrontText"), "White.jpg");
  EXPECT_EQ(Picture("RearText"), "Red.jpg");
}

TEST_F(DressingTest, ShowingARoomAppliesItsStoredLook) {
  TRoomSlots slots(Room);
  TCabForm form;
  form.Slots = &slots;
  form.Dressing = Dressing.get();
  form.Tab.WallTexture.Items = {"Brick", "Sage"};
  form.Tab.FloorTexture.Items = {"Cork", "Slate"};
  form.Tab.ApplianceColor.Items = {"Almond", "Stainless"};
  ASSERT_TRUE(Dressing->LoadStartPictures("Oak", "White"));
  TRoomRecord& R = form.Rooms();
  R.Width[0] = 240;
  R.WallTexture[0].Set("Brick");
  R.FloorTexture[0].Set("Cork");
  R.ApplianceColor[0].Set("Almond");
  R.WoodGamma[0] = 0.4;
  form.ApplyRoomSettings();
  EXPECT_TRUE(Errors.empty());
  EXPECT_FLOAT_EQ(Room.Floor->Width, 240);
  EXPECT_EQ(Picture("LeftWall"), "Room/Brick.jpg");
  EXPECT_EQ(Picture("Floor"), "Room/Cork.jpg");
  EXPECT_EQ(Picture("DDoorB"), "Room/Almond.jpg");
  EXPECT_FLOAT_EQ(N("FTable").Material.Texture.ImageGamma, 0.4f);
  EXPECT_FLOAT_EQ(N("FLeg1").Material.Texture.ImageGamma, 0.4f);
  // What the room stores back is what the scene shows.
  form.StoreRoomSettings();
  EXPECT_NEAR(R.WoodGamma[0], 0.4, 1e-6);
}

// The room's arrows and labels follow the colour templates; the wall labels
// stay white and flat.
TEST(RoomDimensionColour, RoomArrowsAndLabelsFollowTheirTemplates) {
  TView3D view(true);
  view.DataFolder = TREVONA_TEST_DATA;
  TRoomScene room = TRoomScene::Build(view.Scene.Root());
  AddRoomDimensionTargets(view.Dims, room);
  LoadSwatchTextures(view.View, view.DataFolder, *view.Images);
  LoadDataPicture(view, view.Cab.WDArrow, "Blue.jpg");
  LoadDataPicture(view, view.Cab.WDText, "Black.jpg");
  LoadDataPicture(view, room.CabinetSlots[0].MArrow, "Red.jpg");
  LoadDataPicture(view, room.FurnishSlots[0].FWDText, "Yellow.jpg");
  ApplyDimensionColour(view, view.Dims);
  auto picture = [&](const TNode* n) {
    const std::string name = n->Material.Texture.ImageName;
    return name.substr(name.find_last_of('/') + 1);
  };
  const std::pair<const TNode*, const char*> expected[] = {
      {room.FTWArrow, "Blue.jpg"},
      {room.LFWArrow, "Blue.jpg"},
      {room.FurnishSlots[0].FWDArrow, "Blue.jpg"},
      {room.FurnishSlots[14].FHTArrow, "Blue.jpg"},
      {room.CabinetSlots[19].MText, "Black.jpg"},
      {room.FurnishSlots[14].FText, "Black.jpg"},
      {room.CabinetSlots[1].MArrow, "Red.jpg"},
      {room.CabinetSlots[19].MArrow, "Red.jpg"},
      {room.FurnishSlots[7].FArrow, "Red.jpg"},
      {room.FurnishSlots[14].FWDText, "Yellow.jpg"},
      {room.FurnishSlots[0].FHTText, "Yellow.jpg"},
      {room.FurnishSlots[14].FurnLabel, "Yellow.jpg"},
      {room.FTWText, "White.jpg"},
      {room.LFWText, "White.jpg"},
  };
  for (auto [node, file] : expected) EXPECT_EQ(picture(node), file) << node->Name();
  EXPECT_EQ(room.LFWText->Material.Texture.Mode, TTextureMode::Decal);
  // The templates are no targets of their own copies.
  EXPECT_EQ(picture(room.CabinetSlots[0].MArrow), "Red.jpg");
}

}  // namespace
}  // namespace trevona
