// The wood passes, the line-view templates and the camera rules of the 3D
// view, on the real cabinet scene, without a display.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <unistd.h>

#include "platform/render/MaterialImage.h"
#include "view3d/CameraControl.h"
#include "view3d/MaterialTemplates.h"
#include "view3d/PartTextures.h"

namespace trevona {
namespace {

using namespace scene;
namespace fs = std::filesystem;

const void* Img(const TNode* n) { return n->Material.Texture.Image.get(); }

class View3DTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Data = fs::temp_directory_path() / ("trevona-view3d-" + std::to_string(::getpid()));
    fs::create_directories(Data / "Wood");
    int shade = 40;
    for (const char* wood : {"ChestNut", "Oak", "Maple", "Walnut", "Cherry"})
      ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(8, 8, 150, std::uint8_t(shade += 20), 40),
                                Data / "Wood" / (std::string(wood) + ".jpg")));
    for (const char* swatch : {"White", "Red", "Black", "Blue", "DkGreen"})
      ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(8, 8, 200, 200, 200), Data / (std::string(swatch) + ".jpg")));
    View.DataFolder = Data;
    View.Images = &Cache;
    LoadSwatchTextures(View.View, Data, Cache);
    std::memset(&Cabinet, 0, sizeof Cabinet);
    for (int k = 0; k < kCategoryCount; ++k) Cabinet.mat[k].Set("ChestNut 3/4 Plywood");
  }
  void TearDown() override { fs::remove_all(Data); }

  fs::path Data;
  TImageCache Cache;
  TView3D View;
  TCabinetRecord Cabinet;
};

TEST(SpeciesWord, IsTheTextBeforeTheFirstBlank) {
  const std::pair<const char*, const char*> cases[] = {
      {"ChestNut 3/4 Plywood", "ChestNut"}, {"Oak", "Oak"}, {" Oak 3/4", ""}, {"", ""}, {"Red Oak", "Red"}};
  for (auto [name, word] : cases) EXPECT_EQ(ExtractSpeciesWord(name), word) << name;
}

TEST_F(View3DTest, EachFamilyGetsItsSpeciesAndSharesOneDecodedPicture) {
  Cabinet.mat[Category::CabinetFaceFrame].Set("Maple Face Frame");  // face frame
  Cabinet.mat[Category::DoorFaceFrame].Set("Walnut");  // door frames
  Cabinet.mat[Category::DoorPanel].Set("Walnut 1/4");  // door panels: same foreign species
  Cabinet.mat[Category::DrawerSides].Set("Oak 1/2");
  Cache.ResetCounters();
  const void* glass = Img(View.Cab.Glass);
  ApplyWoodTextures(View, Cabinet, "ChestNut");

  const TCabinetScene& c = View.Cab;
  const void* stock = Img(View.View.CurrentStock);
  ASSERT_NE(stock, nullptr);
  // The current wood's families copy CurrentStock without reading a file.
  for (const TNode* n : {static_cast<const TNode*>(c.CTop), static_cast<const TNode*>(c.Shelf[23]),
                         static_cast<const TNode*>(c.DwRunR), static_cast<const TNode*>(c.DrawerFace[20]),
                         static_cast<const TNode*>(c.Bott[20]), static_cast<const TNode*>(c.BackBBRail)})
    EXPECT_EQ(Img(n), stock) << n->Name();
  // The 50 face-frame members share the maple picture.
  const auto* maple = PictureOf(c.TRail->Material);
  ASSERT_NE(maple, nullptr);
  EXPECT_NE(Img(c.TRail), stock);
  for (const TCube* m : FaceFrameSet(View)) EXPECT_EQ(Img(m), Img(c.TRail)) << m->Name();
  EXPECT_EQ(FaceFrameSet(View).size(), 50u);
  // Door frames, with the divided-door templates, and panels show walnut.
  EXPECT_EQ(Img(c.MRail), Img(c.DoorTRail[0]));
  EXPECT_EQ(Img(c.MStile), Img(c.DoorTRail[0]));
  EXPECT_EQ(Img(c.DoorRStile[32]), Img(c.DoorTRail[0]));
  EXPECT_EQ(Img(c.Panel[32]), Img(c.Panel[0]));
  EXPECT_EQ(PictureOf(c.Panel[0]->Material)->Serial, PictureOf(c.DoorTRail[0]->Material)->Serial);
  // Drawer sides: oak on both sides of every drawer; the box fronts stay chestnut.
  EXPECT_EQ(Img(c.DrawerRSide[20]), Img(c.DrawerLSide[0]));
  EXPECT_NE(Img(c.DrawerLSide[0]), stock);
  EXPECT_EQ(Img(c.Front[5]), stock);
  // The corner-45 extrusions show the white fill, the glass keeps its look.
  for (const TNode* x : {static_cast<const TNode*>(c.CXTop), static_cast<const TNode*>(c.CXBott),
                         static_cast<const TNode*>(c.CXPartition), static_cast<const TNode*>(c.CXShelf[7])})
    EXPECT_EQ(Img(x), Img(View.View.WhiteModFill)) << x->Name();
  EXPECT_EQ(Img(c.Glass), glass);
  EXPECT_EQ(Img(c.DoorGlass[3]), glass);
  // Hundreds of parts, four pictures: each file decoded once.
  EXPECT_EQ(Cache.DecodeCount(), 4u);  // ChestNut, Maple, Walnut, Oak
}

TEST_F(View3DTest, SleepersFollowTheToeKickWhenDetached) {
  Cabinet.mat[Category::CabinetToekick].Set("Cherry kick");
  Cabinet.mat[Category::CabinetSideLeft].Set("Oak left");
  Cabinet.mat[Category::CabinetSideRight].Set("Walnut right");
  const TCabinetScene& c = View.Cab;
  for (std::uint8_t detached : {1, 0, 2}) {
    Cabinet.Milling[MillingItem::ToekickDetached] = detached;
    ApplyCarcassTextures(View, Cabinet, "ChestNut");
    const bool on = detached == 1;
    EXPECT_EQ(Img(c.LSleep), on ? Img(c.TKickA) : Img(c.LSide)) << int(detached);
    EXPECT_EQ(Img(c.RSleep), on ? Img(c.TKickA) : Img(c.RSide)) << int(detached);
    EXPECT_EQ(Img(c.LSleepA), Img(c.LSide));
    EXPECT_EQ(Img(c.RSleepA), Img(c.RSide));
  }
}

// A damaged material or wood name is reported with the cabinet file and the
// field that hold it, and shown without its control characters.
TEST_F(View3DTest, ADamagedPictureNameIsNamedWithItsCabinetAndField) {
  Cabinet.FileName.Set("Base30.k3D");
  Cabinet.mat[Category::DrawerSides].SetRaw(std::string(20, '\x7f') + "\x01 x");
  try {
    ApplyWoodTextures(View, Cabinet, "ChestNut");
    FAIL();
  } catch (const TImageError& e) {
    const std::string shown = std::string(20, '?') + "?";
    const std::string says = "The picture \"Wood/" + shown + ".jpg\" named by the material \"" + shown + " x\" of \"" +
                             std::string(kMaterialCategoryNames[Category::DrawerSides]) +
                             "\" of the cabinet \"Base30.k3D\" could not be opened. Could not open file: ";
    EXPECT_EQ(std::string(e.what()).rfind(says, 0), 0u) << e.what();
    EXPECT_EQ(std::string(e.what()).find_first_of("\x7f\x01"), std::string::npos);
  }
  try {
    ApplyCarcassTextures(View, Cabinet, "Zebra\x7f");
    FAIL();
  } catch (const TImageError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("The picture \"Wood/Zebra?.jpg\" named by the wood \"Zebra?\" of the cabinet "
                                          "\"Base30.k3D\" could not be opened.",
                                          0),
              0u)
        << e.what();
  }
}

TEST_F(View3DTest, AMissingPictureStopsThePassAtItsObject) {
  ApplyWoodTextures(View, Cabinet, "ChestNut");
  const void* before = Img(View.Cab.NailerA);
  Cabinet.mat[Category::CabinetBack].Set("Bubinga back");  // no such file
  Cabinet.mat[Category::CabinetNailers].Set("Oak nailers");
  Cabinet.mat[Category::CabinetFaceFrame].Set("Maple");
  try {
    ApplyWoodTextures(View, Cabinet, "ChestNut");
    FAIL();
  } catch (const TImageError& e) {
    EXPECT_EQ(std::string(e.what()), "The picture \"Wood/Bubinga.jpg\" named by the material \"Bubinga back\" of "
                                     "\"Cabinet Back\" of the cabinet \"\" could not be opened. Could not open file: " +
                                         (Data / "Wood" / "Bubinga.jpg").string());
  }
  EXPECT_EQ(Img(View.Cab.CBackA), nullptr);   // the failing head has no picture
  EXPECT_EQ(Img(View.Cab.NailerA), before);   // later rows and passes untouched
  EXPECT_EQ(Img(View.Cab.TRail), before);

  // The word comparison is exact; a different case reads its own (missing) file.
  Cabinet.mat[Category::CabinetBack].Set("chestnut back");
  EXPECT_THROW(ApplyCarcassTextures(View, Cabinet, "ChestNut"), TImageError);
  // A species word never leads outside the Wood folder.
  fs::create_directories(Data / "Wood" / "sub");
  ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(4, 4, 1, 2, 3), Data / "Evil.jpg"));
  Cabinet.mat[Category::CabinetBack].Set("../Evil back");
  const auto decodes = Cache.DecodeCount();
  EXPECT_THROW(ApplyCarcassTextures(View, Cabinet, "ChestNut"), TImageError);
  EXPECT_EQ(Cache.DecodeCount(), decodes);
  // An empty species word asks for "Wood/.jpg".
  Cabinet.mat[Category::CabinetBack].Set(" back");
  EXPECT_THROW(ApplyCarcassTextures(View, Cabinet, "ChestNut"), TImageError);
}

TEST_F(View3DTest, LineViewsSkipTheWoodPassesButNotAMillingChange) {
  ApplyWoodTextures(View, Cabinet, "ChestNut");
  Cabinet.mat[Category::CabinetFaceFrame].Set("Maple");
  Cabinet.mat[Category::CabinetTop].Set("Oak top");
  for (bool* mode : {&View.WireFrameMode, &View.ShopDrawing}) {
    *mode = true;
    const void* frame = Img(View.Cab.TRail);
    ApplyWoodTextures(View, Cabinet, "ChestNut");
    EXPECT_EQ(Img(View.Cab.TRail), frame);
    ApplyCarcassTextures(View, Cabinet, "ChestNut");  // a Milling click runs it in any view
    EXPECT_NE(Img(View.Cab.CTop), Img(View.View.CurrentStock));
    Cabinet.mat[Category::CabinetTop].Set("ChestNut top");
    ApplyCarcassTextures(View, Cabinet, "ChestNut");
    Cabinet.mat[Category::CabinetTop].Set("Oak top");
    *mode = false;
  }
}

TEST_F(View3DTest, TemplatesDrawPartsInLinesAndTheShopDrawingShowsFrontAndBackOnly) {
  ApplyWoodTextures(View, Cabinet, "ChestNut");
  const TCabinetScene& c = View.Cab;
  const TMaterial glass = c.Glass->Material;
  const TMaterial partDiv = c.PartDivA->Material;

  View.MaterialTemplateCube = View.View.BlackWireFrame;
  ApplyTemplateToAllParts(View);
  const auto set = TemplateSet(View);
  for (const TNode* n : set) EXPECT_EQ(n->Material.PolygonMode, TPolygonMode::Lines) << n->Name();
  EXPECT_NE(std::find(set.begin(), set.end(), c.MRail), set.end());
  EXPECT_NE(std::find(set.begin(), set.end(), View.View.CurrentStock), set.end());
  for (const TNode* n : {static_cast<const TNode*>(c.Glass), static_cast<const TNode*>(c.DoorGlass[0]),
                         static_cast<const TNode*>(c.PartDivA), static_cast<const TNode*>(c.PartDivB)})
    EXPECT_EQ(std::find(set.begin(), set.end(), n), set.end()) << n->Name();
  EXPECT_EQ(c.Glass->Material.Blending, glass.Blending);
  EXPECT_EQ(c.PartDivA->Material.PolygonMode, partDiv.PolygonMode);
  EXPECT_EQ(c.TRail->Parts, CubeAllParts);  // faces untouched

  View.MaterialTemplateCube = View.View.WhiteModFill;
  ApplyTemplateToAllParts(View);
  View.MaterialTemplateCube = View.View.BlackPlan;
  ApplyTemplateToFaceFrame(View);
  for (const TCube* m : FaceFrameSet(View)) {
    EXPECT_EQ(m->Parts, CubeFront | CubeBack) << m->Name();
    EXPECT_EQ(m->Material.PolygonMode, TPolygonMode::Lines);
  }
  EXPECT_EQ(c.CTop->Material.PolygonMode, TPolygonMode::Fill);
  View.MaterialTemplateCube = View.View.WhiteModFill;
  ApplyTemplateToFaceFrame(View);
  EXPECT_EQ(c.MidRail[11]->Parts, CubeAllParts);
  // Leaving the line view: the white fill first, then the wood comes back.
  EXPECT_EQ(Img(c.TRail), Img(View.View.WhiteModFill));
  ApplyWoodTextures(View, Cabinet, "ChestNut");
  EXPECT_EQ(Img(c.TRail), Img(View.View.CurrentStock));
  EXPECT_EQ(c.TRail->Material.Texture.Mode, TTextureMode::Modulate);
}

TEST_F(View3DTest, SelectedSectionLabelIsRed) {
  ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(8, 8, 200, 0, 0), Data / "Red.jpg"));
  LoadMaterialImage(View.View.RedSection->Material, Data / "Red.jpg", Cache);
  const void* red = Img(View.View.RedSection);
  const void* white = Img(View.View.WhiteSection);
  ASSERT_NE(red, white);
  const TNode* labels[3] = {View.Cab.SectTextA, View.Cab.SectTextB, View.Cab.SectTextC};
  for (int selected : {1, 2, 3, 0, 4}) {
    if (selected == 2)
      View.RebuildServices.HighlightSelectedSection(selected);  // the rebuild's first carcass step
    else
      HighlightSelectedSection(View, selected);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(Img(labels[s - 1]), s == selected ? red : white) << selected << s;
  }
}

TEST(View3DScene, ACabinetBuiltByItsModelIsAttached) {
  TView3D view(false);
  EXPECT_EQ(view.Scene.Find("Cabinet"), nullptr);
  EXPECT_NE(view.Scene.Find("WhiteModFill"), nullptr);
  const TCabinetScene cabinet = TCabinetScene::Build(view.Scene.Root());
  view.AttachCabinet(cabinet);
  EXPECT_EQ(view.Cab.TRail, cabinet.TRail);
  EXPECT_EQ(view.View.CabinetCamera->Target(), cabinet.Cabinet);
  EXPECT_EQ(view.View.SmallCabCamera->Target(), cabinet.Cabinet);
}

TEST_F(View3DTest, CameraOrbitsOnlyWhenNothingHoldsItStill) {
  TCamera* cam = View.View.CabinetCamera;
  const TVec3f start = cam->Position;
  NoteMousePress(View, false, true, 100, 100);
  // A press sets the orbit point only when nothing holds the camera still; a
  // right press never does.
  struct Press {
    bool Right, Enabled, Locked, Awaiting;
  };
  for (Press p : {Press{true, true, false, false}, Press{false, true, true, false}, Press{false, false, false, false},
                  Press{false, true, false, true}}) {
    View.CabinetLock = p.Locked;
    View.AwaitingRender = p.Awaiting;
    NoteMousePress(View, p.Right, p.Enabled, 300, 300);
    EXPECT_EQ(View.LastMouseX, 100) << p.Right << p.Enabled << p.Locked << p.Awaiting;
    EXPECT_EQ(View.LastMouseY, 100);
  }
  View.CabinetLock = false;
  View.AwaitingRender = 0;
  // A plain move with no key or button does nothing, not even the orbit point.
  EXPECT_FALSE(OrbitCamera(View, cam, true, false, 110, 100));
  EXPECT_EQ(cam->Position, start);
  EXPECT_EQ(View.LastMouseX, 100);
  // Locked: no orbit, no new orbit point.
  ToggleCabinetLock(View);
  EXPECT_FALSE(OrbitCamera(View, cam, true, true, 110, 100));
  EXPECT_EQ(View.LastMouseX, 100);
  ToggleCabinetLock(View);
  View.AwaitingRender = 1;
  EXPECT_FALSE(OrbitCamera(View, cam, true, true, 110, 100));
  View.AwaitingRender = 0;
  EXPECT_FALSE(OrbitCamera(View, cam, false, true, 110, 100));
  View.ShopDrawing = true;
  EXPECT_FALSE(OrbitCamera(View, cam, true, true, 110, 100));
  View.ShopDrawing = false;
  // Ctrl held (or a button): ten pixels to the right turn the eye ten degrees
  // about the cabinet, keeping its distance.
  const TVec3d target = View.Cab.Cabinet->WorldMatrix().T;
  const double distance = Length(TVec3d(start) - target);
  EXPECT_TRUE(OrbitCamera(View, cam, true, true, 110, 100));
  EXPECT_EQ(View.LastMouseX, 110);
  const TVec3d moved = TVec3d(cam->Position) - target;
  EXPECT_NEAR(Length(moved), distance, 1e-3);
  const TVec3d a = TVec3d(start) - target;
  const double turned = std::acos(Dot(Normalized({a.x, 0, a.z}), Normalized({moved.x, 0, moved.z}))) * 180 / 3.14159265;
  EXPECT_NEAR(turned, 10, 0.1);
  // Another camera (the small view's) does not orbit, but the point moves on.
  EXPECT_FALSE(OrbitCamera(View, View.View.SmallCabCamera, true, true, 120, 100));
  EXPECT_EQ(View.LastMouseX, 120);

  SetCabinetZoom(View, 150);
  EXPECT_EQ(cam->FocalLength, 150);
  SetCabinetZoom(View, 500);
  EXPECT_EQ(cam->FocalLength, kZoomMax);

  EXPECT_FALSE(ToggleOverHeadLight(View));
  EXPECT_FALSE(View.View.GLLightSource1->Shining);
  EXPECT_FALSE(View.View.GLLightSource3->Shining);
  EXPECT_TRUE(ToggleOverHeadLight(View));
  EXPECT_TRUE(View.View.GLLightSource3->Shining);

  // A capture request waits for the next drawing, which clears the flags.
  View.AwaitingRender = 1;
  View.PrintCaptureRequest = 1;
  EXPECT_TRUE(TakeCaptureRequest(View));
  EXPECT_EQ(View.AwaitingRender, 0);
  EXPECT_FALSE(TakeCaptureRequest(View));
  RestoreDimensionPictures(View, "Blue.jpg");
  EXPECT_NE(Img(View.Cab.WDArrow), nullptr);
  EXPECT_THROW(RestoreDimensionPictures(View, "Purple.jpg"), TImageError);
  EXPECT_THROW(RestoreDimensionPictures(View, "../Blue.jpg"), TImageError);
}

}  // namespace
}  // namespace trevona
