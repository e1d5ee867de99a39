/*
 * Tests the room settings of TCabForm against a fake 3D view that logs each dressing call as a
 * string, so a test can compare the whole sequence of calls or look for one call in it. The
 * fixture plugs the fake into the form, fills the wall, floor and furnishing-wood lists, and
 * counts the form's refresh and file-location requests. The tests follow values from the Room tab
 * into the room record and back, and check room selection, island centring, loaded placements,
 * gamma bars, size edits, lights and window styles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "room/CabForm.h"

namespace trevona {
namespace {

// Remembers what the room routines asked of the 3D view.
class TRecordingDressing : public IRoomDressing {
 public:
  // Each call becomes one entry, for example ApplyWallTiling(5) becomes "WallTiling 5" and
  // LoadGroupImage becomes "Load", the group's integer value, then the item.
  std::vector<std::string> Calls;
  // Holds the last size passed to SizeRoom, so a test can read one dimension without parsing
  // Calls.
  TRoomSize Size;
  void SizeRoom(const TRoomSize& s) override {
    Size = s;
    Calls.push_back("SizeRoom");
  }
  void ApplyWallTiling(int t) override { Calls.push_back("WallTiling " + std::to_string(t)); }
  void ApplyFloorTiling(int t) override { Calls.push_back("FloorTiling " + std::to_string(t)); }
  void ApplyWallTexture(const std::string& i) override { Calls.push_back("Wall " + i); }
  void ApplyFloorTexture(const std::string& i) override { Calls.push_back("Floor " + i); }
  void LoadGroupImage(TGammaGroup g, const std::string& i) override {
    Calls.push_back("Load " + std::to_string(int(g)) + " " + i);
  }
  void ApplyGroupImage(TGammaGroup g) override { Calls.push_back("Apply " + std::to_string(int(g))); }
  // Window bars are kept as a pair instead of being logged, so they never appear in Calls. They
  // start as both true.
  void SetWindowBars(bool v, bool h) override { Bars = {v, h}; }
  std::pair<bool, bool> Bars{true, true};
};

class RoomSettings : public ::testing::Test {
 protected:
  // The selected items are Plaster for walls, Oak for the floor and ChestNut for wood; later tests
  // expect these names back from the record.
  RoomSettings() {
    Form.Dressing = &Dressing;
    Form.Tab.WallTexture.Items = {"Brick", "Plaster", "Stone"};
    Form.Tab.WallTexture.ItemIndex = 1;
    Form.Tab.FloorTexture.Items = {"Oak", "Tile"};
    Form.Tab.FloorTexture.ItemIndex = 0;
    Form.Tab.FurnishWood.Items = {"ChestNut", "Maple"};
    Form.Tab.FurnishWood.ItemIndex = 0;
    Form.ArmReFreshRoomClock = [this] { ++Refreshes; };
    // Returning no path means nothing is saved. Writes still counts every time the form asks where
    // to save, which shows which edits would write the room file.
    Form.RoomFilePlace = [this]() -> std::optional<fs::path> {
      ++Writes;
      return std::nullopt;
    };
  }
  TRecordingDressing Dressing;
  TCabForm Form;
  int Refreshes = 0;
  int Writes = 0;
};

TEST_F(RoomSettings, StoreAndApplyMoveTheTabThroughTheRecord) {
  Form.RoomSize = {300, 200, 100};
  Form.Tab.WallTile = 2;
  Dressing.SetFirstGamma(TGammaGroup::Floor, 0.6);
  Form.StoreRoomSettings();
  const TRoomRecord& R = Form.Rooms();
  EXPECT_EQ(R.Width[0], 300);
  EXPECT_EQ(R.WallTexture[0].Get(), "Plaster");
  EXPECT_EQ(R.WallTile[0], 2);
  // The record takes the floor gamma from the dressing's first floor gamma, not from the tab.
  EXPECT_EQ(R.FloorGamma[0], 0.6);

  // A room never stored keeps the size shown before it and gets the tile
  // defaults; its gammas become 1.0 in the record.
  Form.CurrentRoom = 1;
  Form.RoomSize = {300, 200, 100};
  Form.Tab.WallTexture.ItemIndex = 2;
  Dressing.Calls.clear();
  // Room 1 has never been stored, so this applies an empty record slot.
  Form.ApplyRoomSettings();
  EXPECT_EQ(Form.RoomSize.Width, 300);
  EXPECT_EQ(Form.Tab.RoomWidthEdit, "300");
  EXPECT_EQ(Form.Tab.WallTile, 4);
  EXPECT_EQ(Form.Tab.FloorTile, 7);
  EXPECT_EQ(R.Width[1], 0) << "stored at its first change only";
  EXPECT_EQ(R.FloorGamma[1], 1.0);
  EXPECT_EQ(Dressing.FirstGamma(TGammaGroup::Floor), 1.0);
  EXPECT_EQ(Form.Tab.WallTexture.ItemIndex, 2) << "an empty stored name changes nothing";
  // The tab shows tiles 4 and 7 while the dressing receives 5 and 8, and both tilings are sent
  // before SizeRoom.
  const std::vector<std::string> order = {"WallTiling 5", "FloorTiling 8", "SizeRoom"};
  EXPECT_EQ(Dressing.Calls, order);

  // Back in room 0: its size and texture come back; a stored wall tile of
  // "1" stays while the room has cabinets, and turns "5" when it has none.
  Form.CurrentRoom = 0;
  // A stored tile of 0 is the "1" named above. The cabinet count decides whether it is kept, as
  // the two applies show.
  Form.Rooms().WallTile[0] = 0;
  Form.Rooms().CabinetCount[0] = 1;
  // The size is set to something else first, so the check below proves the stored 300 comes back.
  Form.RoomSize = {10, 10, 10};
  Dressing.Calls.clear();
  Form.ApplyRoomSettings();
  EXPECT_EQ(Form.RoomSize.Width, 300);
  EXPECT_EQ(Form.Tab.WallTexture.Text(), "Plaster");
  EXPECT_EQ(Form.Tab.WallTile, 0);
  EXPECT_EQ(Dressing.Size.Depth, 200);
  EXPECT_NE(std::find(Dressing.Calls.begin(), Dressing.Calls.end(), "Wall Plaster"), Dressing.Calls.end());
  EXPECT_NE(std::find(Dressing.Calls.begin(), Dressing.Calls.end(), "Load 2 ChestNut"), Dressing.Calls.end());
  Form.Rooms().CabinetCount[0] = 0;
  Form.ApplyRoomSettings();
  EXPECT_EQ(Form.Tab.WallTile, 4);

  // In wire frame the furnishing wood is not loaded, but still spread.
  Form.WireFrame = true;
  // With wire frame on, the group image is still applied but not reloaded.
  Dressing.Calls.clear();
  Form.ApplyRoomSettings();
  EXPECT_EQ(std::find(Dressing.Calls.begin(), Dressing.Calls.end(), "Load 2 ChestNut"), Dressing.Calls.end());
  EXPECT_NE(std::find(Dressing.Calls.begin(), Dressing.Calls.end(), "Apply 2"), Dressing.Calls.end());
}

// The wall and floor lists hold Windows-1252 names of any length; the room
// record keeps 40 bytes of each. A stored choice comes back as the item it
// was, not as no choice at all.
TEST_F(RoomSettings, ChosenNamesComeBackThroughTheRecordWhateverTheirBytesOrLength) {
  const std::string accented = "Ros\xE9 Tile";  // Windows-1252, as the list file holds it
  const std::string longName = "Reclaimed Heart Pine Plank, Wide, Oiled Finish";
  // The long name must be longer than the record's field, so it is actually cut when stored.
  ASSERT_GT(longName.size(), TRoomText40::Capacity);
  for (const std::string& wall : {accented, longName}) {
    SCOPED_TRACE(wall);
    Form.Tab.WallTexture.Items = {"Brick", wall, "Stone"};
    Form.Tab.WallTexture.ItemIndex = 1;
    Form.Tab.FloorTexture.Items = {"Oak", wall};
    Form.Tab.FloorTexture.ItemIndex = 1;
    Form.StoreRoomSettings();
    Form.Tab.WallTexture.ItemIndex = 0;
    Form.Tab.FloorTexture.ItemIndex = 0;
    Dressing.Calls.clear();
    Form.ApplyRoomSettings();
    EXPECT_EQ(Form.Tab.WallTexture.Text(), wall);
    EXPECT_EQ(Form.Tab.FloorTexture.Text(), wall);
    EXPECT_NE(std::find(Dressing.Calls.begin(), Dressing.Calls.end(), "Wall " + wall), Dressing.Calls.end());
  }
  // An item that is the stored text itself wins over one it could be cut from.
  Form.Tab.WallTexture.Items = {longName, longName.substr(0, TRoomText40::Capacity)};
  Form.Tab.WallTexture.ItemIndex = 1;
  Form.StoreRoomSettings();
  Form.Tab.WallTexture.ItemIndex = 0;
  Form.ApplyRoomSettings();
  EXPECT_EQ(Form.Tab.WallTexture.ItemIndex, 1);
}

TEST_F(RoomSettings, RoomActions) {
  Form.Placement.DistanceA = 12;
  // Selecting the room that is already current returns false and leaves placement and refresh
  // untouched.
  EXPECT_FALSE(Form.Settings().SelectRoom(0)) << "the Kitchen is already marked";
  EXPECT_EQ(Form.Placement.DistanceA, 12);
  EXPECT_EQ(Refreshes, 0);
  Form.Placement.FromLeft = false;
  EXPECT_TRUE(Form.Settings().SelectRoom(3));
  EXPECT_EQ(Form.CurrentRoom, 3);
  EXPECT_EQ(Form.Tab.CheckedRoom, 3);
  // A real change of room resets distance A to 0, its text to "0", measuring from the left, and
  // refreshes once.
  EXPECT_EQ(Form.Placement.DistanceA, 0);
  EXPECT_EQ(Form.Placement.PositionA, "0");
  EXPECT_TRUE(Form.Placement.FromLeft);
  EXPECT_EQ(Refreshes, 1);
  // Room 10 is refused.
  EXPECT_FALSE(Form.Settings().SelectRoom(10));
}

TEST_F(RoomSettings, DeferredRoomDisplayRunsAPendingRefreshOnlyForOpenRooms) {
  std::uint8_t pending = 1;
  // The pending flag is cleared even when no room is open, but the refresh runs only when
  // *RoomOpen is set and something was pending.
  Form.Settings().SelectRoomClockTimer(false, pending);
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(Refreshes, 0) << "rooms not open";
  pending = 1;
  *Form.RoomOpen = 1;
  Form.Settings().SelectRoomClockTimer(false, pending);
  EXPECT_EQ(Refreshes, 1);
  Form.Settings().SelectRoomClockTimer(false, pending);
  EXPECT_EQ(Refreshes, 1) << "nothing pending";
}

TEST_F(RoomSettings, IslandTogglesCentreTheItem) {
  TPlacementState& p = Form.Placement;
  p.DistanceA = 5;
  // With Island off, nothing is centred and the island controls are disabled.
  Form.Placing().ApplyIslandButton(30, 24);
  EXPECT_EQ(p.DistanceA, 5) << "up: nothing is centred";
  EXPECT_FALSE(p.IslandLook.ControlsEnabled);
  p.Island = true;
  Form.Placing().ApplyIslandButton(30, 24);
  // The texts equal the leftover room length halved, e.g. (216 − 30) / 2 = 93 across the front
  // wall's width.
  EXPECT_EQ(p.PositionA, "93");
  EXPECT_EQ(p.PositionB, "78");
  EXPECT_EQ(p.IslandLook.Glyph, 54);
  EXPECT_EQ(p.IslandLook.Hint, "Press for wall position");
  p.CurrentWall = "Left";
  p.IslandFurnish = true;
  p.FromFrontF = false;
  Form.Placing().ApplyIslandFurnishButton(30, 24);
  EXPECT_EQ(p.FPositionA, "75");
  EXPECT_EQ(p.FPositionB, "96");
  // The furnishing toggle forces measuring from the front. On the Left wall, the 96 is (216 − 24)
  // / 2.
  EXPECT_TRUE(p.FromFrontF);
  p.CurrentWall = "front";
  p.DistanceA = 1;
  Form.Placing().ApplyIslandButton(30, 24);
  // Wall names are compared exactly, so lowercase "front" is not the Front wall.
  EXPECT_EQ(p.DistanceA, 1) << "an unknown wall leaves the distances";
}

// Both tabs place by one pair of distances: whatever sets them, either
// island toggle or the measure of an island cabinet, leaves both tabs
// showing them.
TEST_F(RoomSettings, DistancesSetShowOnBothTabs) {
  TPlacementState& p = Form.Placement;
  auto shown = [&] { return std::vector<std::string>{p.PositionA, p.PositionB, p.FPositionA, p.FPositionB}; };
  using Texts = std::vector<std::string>;
  p.Island = true;
  Form.Placing().ApplyIslandButton(30, 24);
  EXPECT_EQ(shown(), (Texts{"93", "78", "93", "78"}));
  p.CurrentWall = "Left";
  p.IslandFurnish = true;
  Form.Placing().ApplyIslandFurnishButton(30, 24);
  EXPECT_EQ(shown(), (Texts{"75", "96", "75", "96"}));
  // An island 40 from the front wall's left end, 30 from the wall: its
  // far side stands 70 along it.
  p.CurrentWall = "Front";
  p.DistanceA = 40;
  p.DistanceB = 30;
  // The cabinet is 30 wide, so measuring from its far side moves A from 40 to 40 + 30 = 70. B
  // stays 30.
  Form.AddCabinetEntry({1, "C", 30, 24, 34.5});
  Form.Measures().MeasureCabinet();
  EXPECT_EQ(p.DistanceA, 70);
  EXPECT_EQ(shown(), (Texts{"70", "30", "70", "30"}));
}

// A project cabinet loaded while the room is open brings its own entry's
// placement: an island its distance from the wall as well, a cabinet of
// another room nothing.
TEST_F(RoomSettings, ALoadedCabinetBringsItsEntrysPlacement) {
  TPlacementState& p = Form.Placement;
  *Form.RoomOpen = 1;
  // Room and placement are set before AddCabinetEntry because the entry records them when it is
  // added.
  auto add = [&](const char* name, int room, bool island, double a, double b, double elevate, double reveal) {
    Form.CurrentRoom = room;
    p.Island = island;
    p.DistanceA = a;
    p.DistanceB = b;
    p.ElevateDepth = elevate;
    p.RevealHeight = reveal;
    Form.AddCabinetEntry({1, name, 30, 24, 34.5});
  };
  add("Wall.k3D", 0, false, 12, 5, 20, 84);
  add("Island.k3D", 0, true, 50, 40, 10, 70);
  add("Bath.k3D", 3, false, 33, 0, 13, 60);
  Form.CurrentRoom = 0;
  p.DistanceA = p.DistanceB = 1;
  p.ElevateDepth = p.RevealHeight = 2;
  auto shown = [&] {
    return std::vector<std::string>{p.PositionA, p.FPositionA, p.PositionB, p.FPositionB,
                                    Form.Placing().ElevateText, Form.Placing().RevealText};
  };
  using Texts = std::vector<std::string>;
  EXPECT_TRUE(Form.LoadRoomPlacement("Wall.k3D"));
  // For a wall cabinet, B and both B texts keep the 1 set above instead of the stored 5.
  EXPECT_EQ(shown(), (Texts{"12", "12", "1", "1", "20", "84"})) << "a wall cabinet's B is not its";
  // The slot number is the entry's 1-based position among the added cabinets.
  EXPECT_EQ(Form.LastCabinetSlotNo, 1);
  EXPECT_TRUE(Form.LoadRoomPlacement("Island.k3D"));
  EXPECT_EQ(shown(), (Texts{"50", "50", "40", "40", "10", "70"}));
  EXPECT_EQ(Form.LastCabinetSlotNo, 2);
  // Bath belongs to room 3 while room 0 is current, and None was never added, so neither loads.
  EXPECT_FALSE(Form.LoadRoomPlacement("Bath.k3D"));
  EXPECT_FALSE(Form.LoadRoomPlacement("None.k3D"));
  *Form.RoomOpen = 0;
  // With the room closed, nothing loads and the texts stay as they were.
  EXPECT_FALSE(Form.LoadRoomPlacement("Wall.k3D"));
  EXPECT_EQ(shown(), (Texts{"50", "50", "40", "40", "10", "70"}));
}

TEST_F(RoomSettings, GammaBarsChangeTheRecordButWriteNothing) {
  // A bar value of 25 ends up as gamma 0.5, both in the record and on the group's other objects.
  Form.Tab.Gamma[int(TGammaGroup::Walls)] = 25;
  Form.Settings().GammaChange(TGammaGroup::Walls);
  EXPECT_EQ(Form.Rooms().WallGamma[0], 0.5);
  EXPECT_EQ(Dressing.OtherGamma(TGammaGroup::Walls), 0.5);
  // Moving a gamma bar saves nothing, while a wall-tile change asks for the file once.
  EXPECT_EQ(Writes, 0);
  Form.Settings().WallTileChange();
  EXPECT_EQ(Writes, 1);
}

TEST_F(RoomSettings, SizeEditsTakeTheEnteredLength) {
  std::vector<std::string> titles, errors;
  double answer = 240;
  Form.AskLength = [&](const std::string& title, double) -> std::optional<double> {
    titles.push_back(title);
    return answer;
  };
  Form.ReportError = [&](const std::string& m) { errors.push_back(m); };
  // The entered length goes to the size, the edit text and the record, and triggers one refresh.
  Form.Settings().RoomSizeEditClick(TRoomSettings::TSizeEdit::Depth);
  EXPECT_EQ(titles.back(), "Room Depth:");
  EXPECT_EQ(Form.RoomSize.Depth, 240);
  EXPECT_EQ(Form.Tab.RoomDepthEdit, "240");
  EXPECT_EQ(Form.Rooms().Depth[0], 240);
  EXPECT_EQ(Refreshes, 1);
  // Zero and negative lengths are rejected with one error each, leaving the width at 216.
  for (double bad : {0.0, -12.0}) {
    answer = bad;
    Form.Settings().RoomSizeEditClick(TRoomSettings::TSizeEdit::Width);
    EXPECT_EQ(Form.RoomSize.Width, 216) << bad;
  }
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(RoomSettings, LightsAndWindows) {
  Form.Settings().RoomLightAttenuation = 1.0;
  // Ten steps from 1.0 stop at 0.0, so attenuation is clamped. Twelve DownHead steps likewise stop
  // at 1.0.
  for (int i = 0; i < 10; ++i) Form.Settings().UpLightClick();
  EXPECT_EQ(Form.Settings().RoomLightAttenuation, 0.0);
  EXPECT_TRUE(Form.Tab.UpLight);
  Form.Settings().DownLightClick();
  EXPECT_FALSE(Form.Tab.UpLight);
  EXPECT_FALSE(Form.Tab.DownLight);
  for (int i = 0; i < 12; ++i) Form.Settings().DownHeadClick();
  EXPECT_EQ(Form.Settings().HeadLightAttenuation, 1.0);
  EXPECT_TRUE(Form.Tab.DownHead);
  Form.Tab.RoomLight = false;
  // Clicking while RoomLight is false disables the up and down light buttons and shows glyph 64.
  Form.Settings().RoomLightClick();
  EXPECT_FALSE(Form.Tab.UpDownLightEnabled);
  EXPECT_EQ(Form.Tab.RoomLightGlyph, 64);

  struct TCase {
    TWindowStyle Style;
    bool Vertical, Horizontal;
  } cases[] = {{TWindowStyle::Vertical, true, false},
               {TWindowStyle::Horizontal, false, true},
               {TWindowStyle::Frame, false, false},
               {TWindowStyle::Cross, true, true}};
  // Each style sets the vertical and horizontal bars as listed. Frame hides both and Cross shows
  // both.
  for (const TCase& c : cases) {
    EXPECT_TRUE(Form.Settings().SetWindowStyle(c.Style));
    EXPECT_EQ(Dressing.Bars, std::make_pair(c.Vertical, c.Horizontal));
  }
  // Cross returns true even when already chosen, while choosing Frame a second time returns false.
  EXPECT_TRUE(Form.Settings().SetWindowStyle(TWindowStyle::Cross)) << "Cross always runs";
  EXPECT_TRUE(Form.Settings().SetWindowStyle(TWindowStyle::Frame));
  EXPECT_FALSE(Form.Settings().SetWindowStyle(TWindowStyle::Frame));
  // Winter scenery is selected at start, so choosing it again returns false.
  EXPECT_FALSE(Form.Settings().SetWindowScenery(false)) << "Winter is marked at start";
  EXPECT_TRUE(Form.Settings().SetWindowScenery(true));
}

}  // namespace
}  // namespace trevona
