// The arrow look and the view modes on the cabinet scene, without a display.
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

#include "platform/render/MaterialImage.h"
#include "view3d/MaterialTemplates.h"
#include "view3d/ViewModes.h"

namespace trevona {
namespace {

using namespace scene;
namespace fs = std::filesystem;

const void* Img(const TNode* n) { return n->Material.Texture.Image.get(); }

class ViewModesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Data = fs::temp_directory_path() / ("trevona-viewmodes-" + std::to_string(::getpid()));
    fs::create_directories(Data);
    std::uint8_t shade = 20;
    for (const char* swatch : {"White", "Red", "Black", "Blue", "DkGreen", "Yellow"})
      ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(4, 4, shade += 30, 100, 100), Data / (std::string(swatch) + ".jpg")));
    View.DataFolder = Data;
    View.Images = &Cache;
    LoadSwatchTextures(View.View, Data, Cache);
    Objects = TDimensionObjects::Resolve(View.Cab);
    std::memset(&Cabinet, 0, sizeof Cabinet);
    std::memset(&Desktop, 0, sizeof Desktop);
    Desktop.ArrowTexture.Set("Red.jpg");
  }
  void TearDown() override { fs::remove_all(Data); }
  const void* Picture(const char* file) {
    TMaterial m;
    LoadMaterialImage(m, Data / file, Cache);
    return m.Texture.Image.get();
  }

  fs::path Data;
  TImageCache Cache;
  TView3D View;
  TDimensionObjects Objects;
  TCabinetRecord Cabinet;
  TDesktopRecord Desktop;
  TViewModeControls Controls;
};

TEST_F(ViewModesTest, DimensionObjectListsHaveTheirSizes) {
  EXPECT_EQ(Objects.Arrows.size(), 99u);
  EXPECT_EQ(Objects.FlatArrows.size(), 94u);
  EXPECT_EQ(Objects.ArrowTargets.size(), 98u);  // the room adds its 32
  EXPECT_EQ(Objects.LabelTargets.size(), 106u);  // the room adds its 35
}

TEST_F(ViewModesTest, ArrowColourReachesTheOtherArrowsOnlyWithTheCopy) {
  ChooseArrowColour(View, 1, Desktop);
  EXPECT_EQ(Desktop.ArrowTexture.Get(), "Blue.jpg");
  EXPECT_EQ(Img(View.Cab.WDArrow), Picture("Blue.jpg"));
  EXPECT_NE(Img(View.Cab.ShelfAW), Picture("Blue.jpg"));
  ApplyDimensionColour(View, Objects);
  for (TNode* n : Objects.ArrowTargets) EXPECT_EQ(Img(n), Picture("Blue.jpg")) << n->Name();
  // A name from a file never leaves the data folder.
  Desktop.ArrowTexture.Set("../Blue.jpg");
  EXPECT_THROW(RestoreViewLookAfterCapture(View, Objects, Desktop.ArrowTexture.Get()), TImageError);
}

TEST_F(ViewModesTest, ShopDrawingIsFlatThinAndDarkGreenThenBackInTheStoredColour) {
  View.ShopDrawing = true;
  ApplyShopDrawing(View, Controls, Objects, "Red.jpg", false);
  EXPECT_FALSE(View.Cab.Box->Visible);
  EXPECT_FALSE(View.Cab.SectTextA->Visible);
  EXPECT_FALSE(Controls.WireFrameEnabled);
  EXPECT_EQ(View.Cab.HTArrow->Material.Texture.Mode, TTextureMode::Decal);
  EXPECT_EQ(View.Cab.DwDivBL->Material.Texture.Mode, TTextureMode::Modulate);
  EXPECT_EQ(View.Cab.DwDivAL->Material.Texture.Mode, TTextureMode::Decal);
  EXPECT_FLOAT_EQ(View.Cab.ShelfAW->TopRadius, 0.075f);
  EXPECT_EQ(Img(View.Cab.KickDepth), Picture("DkGreen.jpg"));

  // A print capture in the shop drawing puts its own look back.
  View.Cab.WDArrow->Material.SetImage("", {});
  RestoreViewLookAfterCapture(View, Objects, "Red.jpg");
  EXPECT_EQ(Img(View.Cab.HTArrow), Picture("DkGreen.jpg"));
  EXPECT_EQ(View.Cab.HTArrow->Material.Texture.Mode, TTextureMode::Decal);
  EXPECT_EQ(Img(View.Cab.HTText), Img(View.View.BlackPlanFill));

  Controls.OpeningsDown = true;
  View.ShopDrawing = false;
  ApplyShopDrawing(View, Controls, Objects, "Red.jpg", false);
  EXPECT_TRUE(View.Cab.Box->Visible);
  EXPECT_FALSE(View.Cab.Drawers->Visible);  // openings only stays
  EXPECT_FALSE(Controls.DrawerOpenEnabled);  // and the drawers it hides stay shut
  EXPECT_EQ(View.Cab.HTArrow->Material.Texture.Mode, TTextureMode::Modulate);
  EXPECT_FLOAT_EQ(View.Cab.ShelfAW->TopRadius, 0.1f);
  EXPECT_EQ(Img(View.Cab.HTArrow), Picture("Red.jpg"));
  EXPECT_EQ(Desktop.ArrowTexture.Get(), "Red.jpg");

  RestoreViewLookAfterCapture(View, Objects, "Red.jpg");
  EXPECT_EQ(Img(View.Cab.HTText), Picture("White.jpg"));
  EXPECT_EQ(View.Cab.HTArrow->Material.Texture.Mode, TTextureMode::Modulate);
}

// Black dimension labels, chosen by hand or put back after a print: the
// section names are no dimension labels and keep their marks, the chosen
// one red and the others white, whichever section is chosen next.
TEST_F(ViewModesTest, SectionNamesKeepTheirMarksWhenTheLabelsTurnBlack) {
  const void* red = Img(View.View.RedSection);
  const void* white = Img(View.View.WhiteSection);
  ASSERT_NE(red, white);
  const TNode* names[3] = {View.Cab.SectTextA, View.Cab.SectTextB, View.Cab.SectTextC};
  HighlightSelectedSection(View, 1);
  SetLabelColour(View, Objects, false);
  EXPECT_EQ(Img(View.Cab.HTText), Picture("Black.jpg"));
  for (int chosen : {1, 2}) {
    if (chosen == 2) {
      HighlightSelectedSection(View, 2);
      RestoreViewLookAfterCapture(View, Objects, "Red.jpg", false);
      EXPECT_EQ(Img(View.Cab.HTText), Picture("Black.jpg"));
    }
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(Img(names[s - 1]), s == chosen ? red : white) << chosen << " " << s;
  }
  // A light screen, where white does not read, turns the names not chosen
  // black; white dimension labels chosen then leave them so.
  const void* black = Img(View.View.BlackPlanFill);
  ASSERT_NE(black, white);
  SetSectionNameColour(View, false);
  SetLabelColour(View, Objects, true);
  HighlightSelectedSection(View, 3);
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(Img(names[s - 1]), s == 3 ? red : black) << s;
}

TEST_F(ViewModesTest, ShopDrawingStaysDisabledWhileAnyExcludingViewIsOn) {
  // Wire frame off while the inside view is on: still no shop drawing.
  InsideViewExecute(View, Controls, Cabinet);
  EXPECT_FALSE(Controls.ShopDrawingEnabled);
  EXPECT_FALSE(Controls.FaceFrameEnabled);
  WireFrameModeExecute(View, Controls);
  WireFrameModeExecute(View, Controls);
  EXPECT_FALSE(Controls.ShopDrawingEnabled);
  InsideViewExecute(View, Controls, Cabinet);
  EXPECT_TRUE(Controls.ShopDrawingEnabled);

  FaceFrameViewExecute(View, Controls);
  WireFrameModeExecute(View, Controls);
  EXPECT_FALSE(Controls.InsideEnabled);
  FaceFrameViewExecute(View, Controls);
  EXPECT_FALSE(Controls.ShopDrawingEnabled);  // the wire frame is still on
  WireFrameModeExecute(View, Controls);
  EXPECT_TRUE(Controls.ShopDrawingEnabled);
}

TEST_F(ViewModesTest, InsideViewBringsBackOnlyTheBackTheCabinetHas) {
  Cabinet.Parts[PartsItem::CabinetBack] = 1;
  View.Cab.CBackA->Visible = true;
  View.Cab.BackATRail->Visible = false;
  InsideViewExecute(View, Controls, Cabinet);
  EXPECT_FALSE(View.Cab.CBackA->Visible);
  EXPECT_FALSE(View.Cab.Doors->Visible);
  InsideViewExecute(View, Controls, Cabinet);
  EXPECT_TRUE(View.Cab.CBackA->Visible);
  EXPECT_FALSE(View.Cab.BackATRail->Visible);  // no raised back
  EXPECT_TRUE(View.Cab.Doors->Visible);
}

TEST(TextSize, StepsWithinItsRangeAndCaptionsTheUpAction) {
  const struct {
    double from;
    bool up;
    const char* caption;
  } cases[] = {{1.5, true, "3D Cabinet Text Size Up: 1.5"},
               {0.8, false, "3D Cabinet Text Size Up: 0.8"},
               {0.9, true, "3D Cabinet Text Size Up: 1"},
               {1.0, true, "3D Cabinet Text Size Up: 1.1"}};
  for (const auto& k : cases) EXPECT_EQ(TextSizeUpCaption(StepTextSize(k.from, k.up)), k.caption) << k.from;
}

}  // namespace
}  // namespace trevona
