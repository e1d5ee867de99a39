// The room's planes from the room size, and the wall and floor pictures
// chosen from their lists, on a small room of our own making.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "cabinet/Fraction.h"
#include "platform/render/MaterialImage.h"
#include "support/RoomPlanes.h"
#include "view3d/RoomDressing.h"

namespace trevona {
namespace {

using namespace scene;
namespace fs = std::filesystem;

// Fixture with a dressed room scene and a private data folder; each test sizes the room or loads
// picture lists written into that folder by List.
class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TNode& root = Scene.Root();
    // The grids are looked up by name, and the arrows, their texts and the second light are added
    // here, so SizeRoom has every object it places.
    R = test::AddRoomPlanes(root);
    R.FrontGrid = Scene.FindAs<TGrid>("FrontGrid");
    R.LeftGrid = Scene.FindAs<TGrid>("LeftGrid");
    R.FTWArrow = &R.FrontWall->AddChild<TArrowLine>("FTWArrow");
    R.FTWText = &R.FTWArrow->AddChild<TSpaceText>("FTWText");
    R.LFWArrow = &R.LeftWall->AddChild<TArrowLine>("LFWArrow");
    R.LFWText = &R.LFWArrow->AddChild<TSpaceText>("LFWText");
    R.GLLightSource2 = &root.AddChild<TLight>("GLLightSource2");

    // The process id keeps the folder apart from other test processes running at once; TearDown
    // removes it with everything written inside.
    Data = fs::temp_directory_path() / ("trevona-room-" + std::to_string(::getpid()));
    fs::create_directories(Data / "Room");
  }
  void TearDown() override { fs::remove_all(Data); }
  // A list file of `n` names, written in reverse order, each with its picture.
  fs::path List(const char* file, int n) {
    // Binary mode keeps the "\r\n" endings exactly as written on every platform.
    std::ofstream out(Data / file, std::ios::binary);
    for (int i = n; i >= 1; --i) {
      // Names below 10 get a leading zero, so "Finish 01" sorts before "Finish 10" once the list
      // is sorted.
      const std::string name = "Finish " + std::string(i < 10 ? "0" : "") + std::to_string(i);
      out << name << "\r\n";
      EXPECT_TRUE(WriteJpegFile(*MakeSolidImage(2, 2, std::uint8_t(i * 7), 90, 90), Data / "Room" / (name + ".jpg")));
    }
    return Data / file;
  }

  TScene Scene;
  TRoomPlanes R;
  fs::path Data;
  TImageCache Cache;
};

TEST_F(RoomTest, DefaultRoomStandsRoundTheCabinet) {
  // A 216 by 180 by 96 room: each wall stands half the other span from the centre, so 180/2 gives
  // x = ±90 and 216/2 gives z = ±108, and the floor and ceiling sit at ±48.
  SizeRoom(R, 216, 180, 96, [](double v) { return LengthText(v, TUnitMode::Fractions, false); });
  EXPECT_FLOAT_EQ(R.Floor->Width, 216);
  EXPECT_FLOAT_EQ(R.Floor->Height, 180);
  EXPECT_FLOAT_EQ(R.LeftWall->Width, 180);
  EXPECT_FLOAT_EQ(R.RearWall->Height, 96);
  EXPECT_FLOAT_EQ(R.FrontWall->Position.x, -90);
  EXPECT_FLOAT_EQ(R.RearWall->Position.x, 90);
  EXPECT_FLOAT_EQ(R.LeftWall->Position.z, 108);
  EXPECT_FLOAT_EQ(R.RightWall->Position.z, -108);
  EXPECT_FLOAT_EQ(R.Floor->Position.y, -48);
  EXPECT_FLOAT_EQ(R.Ceiling->Position.y, 48);
  // Each arrow is one unit shorter than its wall, 216 - 1 and 180 - 1, and sits two below the
  // ceiling, at 48 - 2.
  EXPECT_FLOAT_EQ(R.FTWArrow->Height, 215);
  EXPECT_FLOAT_EQ(R.LFWArrow->Height, 179);
  // Just under the ceiling, where the room's camera sees them.
  EXPECT_FLOAT_EQ(R.FTWArrow->Position.y, 46);
  EXPECT_FLOAT_EQ(R.LFWArrow->Position.y, 46);
  EXPECT_EQ(R.FTWText->Text, LengthText(216, TUnitMode::Fractions, false));
  // A grid spans its wall from the wall's corner (its own origin there).
  EXPECT_FLOAT_EQ(R.FrontGrid->XRange.Min, 0);
  EXPECT_FLOAT_EQ(R.FrontGrid->XRange.Max, 216);
  EXPECT_FLOAT_EQ(R.LeftGrid->Position.x, -90);
  EXPECT_FLOAT_EQ(R.LeftGrid->Position.y, -48);
  EXPECT_FLOAT_EQ(R.GLLightSource2->Position.x, -90);
  EXPECT_FLOAT_EQ(R.GLLightSource2->Position.z, 108);
}

TEST_F(RoomTest, ShortListsLeaveNoSelectionAndTheWallsKeepTheirPicture) {
  TPictureList walls{"WallTexture", {}}, floors{"FloorTexture", {}};
  ASSERT_TRUE(LoadPictureList(walls, List("Wall.inf", 20), kStartWallItem));
  EXPECT_EQ(walls.Items.front(), "Finish 01");  // sorted
  // With 20 names the wall's start item falls inside the list.
  EXPECT_EQ(walls.ItemIndex, 14);
  ASSERT_TRUE(ApplyWallTexture(R, walls, Data, Cache).Ok());
  const auto picture = R.FrontWall->Material.Texture.Image;
  EXPECT_EQ(R.RearWall->Material.Texture.Image, picture);

  ASSERT_TRUE(LoadPictureList(walls, List("Wall.inf", 14), kStartWallItem));
  // With 14 names the same start item lies past the end, so the list is left with no selection.
  EXPECT_EQ(walls.ItemIndex, -1);
  const TDressResult r = ApplyWallTexture(R, walls, Data, Cache);
  EXPECT_EQ(r.Message, "No picture is selected in the list \"Wall picture\"; the room keeps the picture it has.");
  EXPECT_EQ(R.FrontWall->Material.Texture.Image, picture);

  // Twenty-nine names still fall short of the floor's start item.
  ASSERT_TRUE(LoadPictureList(floors, List("Floor.inf", 29), kStartFloorItem));
  EXPECT_EQ(floors.ItemIndex, -1);
  EXPECT_EQ(ApplyFloorTexture(R, floors, Data, Cache).Message,
            "No picture is selected in the list \"Floor picture\"; the room keeps the picture it has.");

  // A listed name without its picture: the error names the file, nothing changes.
  walls.Items = {"Missing"};
  walls.ItemIndex = 0;
  EXPECT_EQ(ApplyWallTexture(R, walls, Data, Cache).Message,
            "Could not open file: " + (Data / "Room" / "Missing.jpg").string());
  EXPECT_EQ(R.FrontWall->Material.Texture.Image, picture);
  // A list file that cannot be read returns false and keeps the names already loaded.
  EXPECT_FALSE(LoadPictureList(walls, Data / "None.inf", 0));
  EXPECT_EQ(walls.Items.size(), 1u);
}

TEST_F(RoomTest, TilingTakesWholeNumbersOnly) {
  EXPECT_TRUE(ApplyWallTiling(R, "5").Ok());
  EXPECT_TRUE(ApplyFloorTiling(R, "8").Ok());
  EXPECT_FLOAT_EQ(R.LeftWall->YTiles, 5);
  EXPECT_FLOAT_EQ(R.Floor->XTiles, 8);
  for (const char* bad : {"", "x", "5.5"}) {
    // Each rejected text leaves the tiling of 5 set just before in place.
    EXPECT_EQ(ApplyWallTiling(R, bad).Message, std::string("'").append(bad).append("' is not a valid integer value"));
    EXPECT_FLOAT_EQ(R.FrontWall->XTiles, 5);
  }
}

}  // namespace
}  // namespace trevona
