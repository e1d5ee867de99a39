#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
#include "platform/Files.h"
#include "platform/render/ViewCamera.h"
#include "dialogs/XiDialog.h"
#include "model/CabinetModel.h"
#include "projects/ProjectRecord.h"
#include "room/CabForm.h"
#include "room/FurnishModels.h"
#include "room/LabelLine.h"
#include "room/RoomBuild.h"
#include "room/RoomCamera.h"
#include "room/RoomScene.h"
#include "support/DrawnShape.h"
#include "support/SampleCabinets.h"
#include "support/LongestLength.h"
#include "view3d/Dimensions.h"

namespace trevona {
namespace {

using namespace scene;

TCabinetRecord Named(const std::string& name, const std::string& wood, double width, double depth, double height) {
  TCabinetRecord r = test::FaceFrameTemplate();
  r.FileName.Set(name);
  r.WoodName.Set(wood);
  r.dims[Dim::CabinetWidth] = width;
  r.dims[Dim::CabinetDepth] = depth;
  r.dims[Dim::CabinetHeight] = height;
  return r;
}

// The room's length questions asked through the fraction window, as its
// pages ask them, answered by what a test types into it.
struct TTypedLengths {
  TFraction Fraction;
  TScriptedFractionWindow Window;
  TFractionInput Input;
  std::vector<std::string> Said;  // what each Enter said; empty: taken

  explicit TTypedLengths(TCabForm& form) {
    Fraction.SetWindow(&Window);
    Fraction.SetInput(&Input);
    form.AskLength = [this](const std::string& title, double value) -> std::optional<double> {
      Fraction.Title = title;
      Fraction.DataWhole = std::trunc(value);
      Fraction.DataFraction = value - Fraction.DataWhole;
      if (!Fraction.Execute()) return std::nullopt;
      return Fraction.RealValue;
    };
  }
  TTypedLengths(const TTypedLengths&) = delete;
  TTypedLengths& operator=(const TTypedLengths&) = delete;

  // The next question answered with `text` typed in `mode`, then Enter.
  void Type(TUnitMode mode, const std::string& text) {
    Fraction.FractionOn = mode == TUnitMode::Fractions;
    Fraction.DecimalOn = mode == TUnitMode::Decimals;
    Window.Steps.push_back([this, text](TFractionInput& in) {
      in.EditChanged(text);
      Said.push_back(in.PressEnter());
    });
  }
};

// A project of three cabinets (a base, a hanging wall cabinet and an
// island), a room scene, the editor's working cabinet and model.
class RoomBuild : public ::testing::Test {
 protected:
  RoomBuild() {
    Folder = fs::temp_directory_path() / ("trevona_room_build_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Working = Named("Working.dat", "Maple", 30, 24, 34.5);
    CurrentWood = "Maple";
    Project = std::make_unique<TProjectRecord>();
    std::memset(Project.get(), 0, sizeof(TProjectRecord));
    const TCabinetRecord cabs[] = {Named("Base.dat", "Oak", 36, 24, 34.5), Named("Wall.dat", "Cherry", 30, 12, 30),
                                   Named("Island.dat", "Oak", 48, 24, 34.5)};
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(CopyCabinetToSlot(cabs[i], *Project, i, TSlotCopy::KeepReserved));
    Project->CabinetCount = 3;
    Model = std::make_unique<TCabinetModel>(S.Root(), Working, Editor);
    Model->Rebuild();
    Room = std::make_unique<TRoomScene>(TRoomScene::Build(S.Root()));
    Slots = std::make_unique<TRoomSlots>(*Room);
    Source = std::make_unique<TModelRoomCabinets>(*Model, Working, *Project, CurrentWood);
    Source->ApplyWoodTextures = [this](const TCabinetRecord&, const std::string& wood) { TexturedWith = wood; };
    Form.Slots = Slots.get();
    Form.Cabinets = Source.get();
    Form.Dialog = &Dialog;
    Dialog.SetPresenter(&Script);
    Form.RoomFilePlace = [this]() -> std::optional<fs::path> {
      ++Writes;
      return Folder / "Job.krm";
    };
    Form.ReportError = [this](const std::string& m) { Errors.push_back(m); };
    Form.ArmReFreshRoomClock = [this] { ++RoomRefreshes; };
    Form.ArmReFreshFurnishClock = [this] { ++FurnishRefreshes; };
    Form.LengthText = [](double v) { return std::to_string(int(v)); };
    Form.Placement.CurrentWall = "Front";
    Form.Placement.DistanceA = 10;
    Form.AddCabinetEntry({1, "Base.dat", 36, 24, 34.5});
    Form.Placement.CurrentWall = "Left";
    Form.Placement.DistanceA = 20;
    Form.AddCabinetEntry({2, "Wall.dat", 30, 12, 30});
    Form.Placement.CurrentWall = "Front";
    Form.Placement.Island = true;
    Form.Placement.DistanceA = 60;
    Form.Placement.DistanceB = 50;
    Form.AddCabinetEntry({3, "Island.dat", 48, 24, 34.5, false, 0, 0, 0, 180});
    Form.Placement.Island = false;
    Writes = 0;
  }
  ~RoomBuild() override { fs::remove_all(Folder); }

  TRoomRecord::TCabinetEntries& Cab() { return Form.Rooms().Cab; }
  TCabinetSlot& Slot(int k) { return Room->CabinetSlots[std::size_t(k - 1)]; }
  std::string Label(int k) {
    auto* t = S.FindAs<TSpaceText>("RMCabinet" + std::to_string(k));
    return t ? t->Text : "";
  }
  void Build() {
    Form.Building().RefreshRoom();
    Form.Building().BuildRoomCabinets();
  }
  // Each rebuild lays out the width arrow and text the plan reads, as the
  // program's own rebuild does, each length written by `text`.
  void LayOutDimensionsOnRebuild(std::function<std::string(double)> text) {
    Source->RebuildModel = [this, text = std::move(text)] {
      Model->Rebuild();
      TDimensionInputs in;
      in.Cabinet = &Working;
      in.Layout = &Model->Layout();
      in.DimsDown = true;
      in.LengthText = text;
      LayoutCabinetDimensions(Model->Scene(), in);
    };
  }
  // A node's box in the floor plan's own inches.
  TBox InPlan(const TNode& n) const {
    const std::optional<TAffine> toPlan = Room->FloorPlan->WorldMatrix().Inverse();
    EXPECT_TRUE(toPlan);
    if (!toPlan) return {};
    const TBox local = n.LocalBounds();
    const TAffine m = *toPlan * n.WorldMatrix();
    TBox box;
    for (int i = 0; i < 8; ++i)
      box.Add(m.Apply({i & 1 ? local.Max.x : local.Min.x, i & 2 ? local.Max.y : local.Min.y,
                       i & 4 ? local.Max.z : local.Min.z}));
    return box;
  }

  fs::path Folder;
  TScene S;
  TEditorState Editor;
  TCabinetRecord Working{};
  std::string CurrentWood;
  std::string TexturedWith;
  std::unique_ptr<TProjectRecord> Project;
  std::unique_ptr<TCabinetModel> Model;
  std::unique_ptr<TRoomScene> Room;
  std::unique_ptr<TRoomSlots> Slots;
  std::unique_ptr<TModelRoomCabinets> Source;
  TScriptedMessages Script;
  TXiDialog Dialog;
  TCabForm Form;
  int Writes = 0, RoomRefreshes = 0, FurnishRefreshes = 0;
  std::vector<std::string> Errors;
};

TEST_F(RoomBuild, EntriesFillTheirSlotsWherePlacementPutsThemAndTheEditorIsLeftAsItWas) {
  const TCabinetRecord before = Working;
  Build();
  EXPECT_EQ(FurnishRefreshes, 1);
  const TRoomSize room = Form.RoomSize;
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const int e = k - 1;
    EXPECT_TRUE(Slot(k).Cabinet->Visible);
    EXPECT_EQ(Form.Building().CabinetHints[std::size_t(e)], Cab().Name[e][0].Get());
    EXPECT_EQ(Label(k), std::string("A").append(std::to_string(k)).append(": "));
    EXPECT_EQ(Cab().Number[e][0], k);
    const TGroup& g = *Slot(k).Cabinet;
    EXPECT_EQ(Cab().X[e][0], double(g.Position.x));
    EXPECT_EQ(Cab().Y[e][0], double(g.Position.y));
    EXPECT_EQ(Cab().Z[e][0], double(g.Position.z));
    EXPECT_EQ(Cab().Turn[e][0], double(g.TurnAngle()));
  }
  EXPECT_FALSE(Slot(4).Cabinet->Visible);
  // The base stands on its kick against the front wall, 10 from its left end.
  const double kick = Model->Layout().KickAllowance;
  auto base = WallPlacement("Front", true, 10, 36, 24, room);
  EXPECT_NEAR(Cab().X[0][0], base->X, 1e-4);
  EXPECT_NEAR(Cab().Z[0][0], base->Z, 1e-4);
  EXPECT_NEAR(Cab().Y[0][0], -room.Height / 2 + 34.5 / 2 + kick / 2, 1e-4);
  // The wall cabinet is no deeper than 15: it hangs with its top at 90.
  auto wall = WallPlacement("Left", true, 20, 30, 12, room);
  EXPECT_NEAR(Cab().Z[1][0], wall->Z, 1e-4);
  EXPECT_NEAR(Cab().Turn[1][0], 90, 1e-4);
  EXPECT_NEAR(Cab().Y[1][0], -room.Height / 2 - 15 + 90, 1e-4);
  // The island keeps its stored turn.
  EXPECT_NEAR(Cab().Turn[2][0], 180, 1e-4);

  // The editor's cabinet, grain and model are back.
  EXPECT_EQ(std::memcmp(&Working, &before, sizeof Working), 0);
  EXPECT_EQ(CurrentWood, "Maple");
  EXPECT_EQ(TexturedWith, "Maple");
  EXPECT_DOUBLE_EQ(Model->Layout().FaceDepth, 24);

  // A second build gives the same scene: no leaked children or names.
  const std::size_t names = S.NamedCount();
  std::vector<int> children;
  for (int k = 1; k <= 3; ++k) children.push_back(Slot(k).Body->ChildCount() + Slot(k).Door->ChildCount());
  const TRoomRecord first = Form.Rooms();
  Build();
  EXPECT_EQ(S.NamedCount(), names);
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(Slot(k).Body->ChildCount() + Slot(k).Door->ChildCount(), children[std::size_t(k - 1)]);
  EXPECT_EQ(std::memcmp(&first, &Form.Rooms(), sizeof first), 0);
}

TEST_F(RoomBuild, RoomGrainBuildsEveryCabinetWithTheChosenGrain) {
  std::vector<std::string> woods;
  Source->ApplyWoodTextures = [&](const TCabinetRecord&, const std::string& wood) { woods.push_back(wood); };
  Build();
  EXPECT_EQ(woods, (std::vector<std::string>{"Oak", "Cherry", "Oak", "Maple"}));
  woods.clear();
  Form.Building().RoomGrain = true;
  Form.Building().GrainSelected = "Walnut";
  Build();
  EXPECT_EQ(woods, (std::vector<std::string>{"Walnut", "Walnut", "Walnut", "Maple"}));
  EXPECT_EQ(CurrentWood, "Maple");
}

TEST_F(RoomBuild, AnEntryWhoseCabinetLeftTheProjectShowsOnlyItsLabel) {
  // The wall cabinet's slot is taken over by the island's cabinet: the
  // project now holds two cabinets and no "Wall.dat".
  ASSERT_TRUE(CopyCabinetToSlot(Named("Island.dat", "Oak", 48, 24, 34.5), *Project, 1, TSlotCopy::KeepReserved));
  Project->CabinetCount = 2;
  Build();
  EXPECT_EQ(Cab().Number[1][0], 0);
  EXPECT_TRUE(Slot(2).Cabinet->Visible);
  EXPECT_EQ(Slot(2).Body->ChildCount(), 0);
  EXPECT_NE(Label(2).find("Wall.dat"), std::string::npos);
  EXPECT_EQ(Label(3), "A2: ");  // the island, now in project slot 2
  EXPECT_EQ(Cab().Number[2][0], 2);
  Build();
  EXPECT_EQ(Errors.size(), 1u) << "reported once";
  // The plan does the same.
  Form.FloorPlan().BuildFloorPlan();
  auto* planLabel = S.FindAs<TSpaceText>("RMFloor2");
  ASSERT_NE(planLabel, nullptr);
  EXPECT_NE(planLabel->Text.find("Wall.dat"), std::string::npos);
  EXPECT_EQ(Room->FloorSlots[1].FL->ChildCount(), 1);
  Form.FloorPlan().ClearFloorSlots();
  // Its label can be picked and deleted.
  Script.Answers = {TBoxButton::No};
  EXPECT_EQ(Form.Placing().Pick(TSlotFamily::Cabinet, 2), TPickAnswer::Delete);
  EXPECT_EQ(Form.Rooms().Cabinets(0), 2);
  EXPECT_EQ(Cab().Name[1][0].Get(), "Island.dat");
}

TEST_F(RoomBuild, AnEditRenewsOnlyThatCabinetsOwnEntry) {
  Build();
  // The wall cabinet made wider and saved into the project.
  ASSERT_TRUE(CopyCabinetToSlot(Named("Wall.dat", "Cherry", 33, 12, 30), *Project, 1, TSlotCopy::KeepReserved));
  Form.RebuildRoomCabinet("Wall.dat");
  EXPECT_EQ(Writes, 1);
  EXPECT_DOUBLE_EQ(Cab().Width[1][0], 33);
  EXPECT_EQ(Slots->CabinetSlotNo, 2);
  EXPECT_EQ(Label(2), "A2: ");
  EXPECT_EQ(Cab().X[1][0], double(Slot(2).Cabinet->Position.x));
  EXPECT_NEAR(Cab().Z[1][0], WallPlacement("Left", true, 20, 33, 12, Form.RoomSize)->Z, 1e-4);

  // A cabinet standing in another room (or no longer in this one) leaves
  // this room's slots and entries as they are.
  const TRoomRecord before = Form.Rooms();
  const int slotBefore = Slots->CabinetSlotNo;
  const std::size_t names = S.NamedCount();
  Form.RebuildRoomCabinet("Elsewhere.dat");
  EXPECT_EQ(std::memcmp(&before, &Form.Rooms(), sizeof before), 0);
  EXPECT_EQ(Slots->CabinetSlotNo, slotBefore);
  EXPECT_EQ(S.NamedCount(), names);
  EXPECT_EQ(Label(1), "A1: ");
  EXPECT_EQ(Writes, 1);
}

TEST_F(RoomBuild, UndoTakesTheHighestShownItem) {
  EXPECT_FALSE(Form.Building().UndoLastCabinet()) << "nothing shown yet";
  EXPECT_EQ(Writes, 0);
  Build();
  EXPECT_TRUE(Form.Building().UndoLastCabinet());
  EXPECT_FALSE(Slot(3).Cabinet->Visible);
  EXPECT_TRUE(Slot(2).Cabinet->Visible);
  EXPECT_EQ(Form.Rooms().Cabinets(0), 2);
  EXPECT_EQ(Writes, 1);
  TRoomRecord onDisk{};
  ASSERT_TRUE(ReadRoomRecord(Folder / "Job.krm", onDisk));
  EXPECT_EQ(onDisk.Cabinets(0), 2);
}

TEST_F(RoomBuild, PickBoxMovesMeasuresOrDeletesOnlyByItsButtons) {
  Build();
  // The cabinet the build holds each time the move asks its distance.
  std::vector<std::string> heldWhenAsked;
  Form.AskLength = [&](const std::string& prompt, double) -> std::optional<double> {
    heldWhenAsked.push_back(Working.FileName.Get());
    return prompt == "Wall To Left Side:" ? 40.0 : 99.0;
  };
  struct Case {
    TBoxButton Button;
    TPickAnswer Answer;
  };
  for (Case c : {Case{TBoxButton::None, TPickAnswer::None}, Case{TBoxButton::Ok, TPickAnswer::Measure},
                 Case{TBoxButton::Yes, TPickAnswer::Move}}) {
    SCOPED_TRACE(int(c.Answer));
    const TRoomRecord before = Form.Rooms();
    Script.Answers = {c.Button};
    EXPECT_EQ(Form.Placing().Pick(TSlotFamily::Cabinet, 1), c.Answer);
    EXPECT_EQ(Form.Rooms().Cabinets(0), 3);
    if (c.Answer != TPickAnswer::Move) {
      EXPECT_EQ(std::memcmp(&before, &Form.Rooms(), sizeof before), 0);
    }
  }
  const TMessageBoxLayout& box = Script.Shown.back();
  EXPECT_EQ(box.Message,
            "\"Delete\" will remove it from the room only.\r\"Move\" if you would like to reposition this "
            "cabinet.\r\"Measure\" to next position, show the remaining space.");
  EXPECT_EQ(Dialog.ButtonYes, "Yes") << "captions last one box";
  // The move re-placed the base 40 from the left end and wrote the file;
  // the editor's cabinet is back.
  EXPECT_DOUBLE_EQ(Cab().DistanceA[0][0], 40);
  EXPECT_NEAR(Cab().X[0][0], WallPlacement("Front", true, 40, 36, 24, Form.RoomSize)->X, 1e-4);
  EXPECT_EQ(Working.FileName.Get(), "Working.dat");
  // The distance is asked before the move reads its cabinet: while the
  // question waits, nothing of the room's is loaded or built.
  EXPECT_EQ(heldWhenAsked, std::vector<std::string>{"Working.dat"});
  EXPECT_GE(Writes, 1);

  // Delete compacts the entries, writes the file and rebuilds the room.
  Writes = 0;
  const int projectSlot = Form.Building().ProjectSlot;
  Script.Answers = {TBoxButton::No};
  EXPECT_EQ(Form.Placing().Pick(TSlotFamily::Cabinet, 1), TPickAnswer::Delete);
  EXPECT_EQ(Form.Rooms().Cabinets(0), 2);
  EXPECT_EQ(Cab().Name[0][0].Get(), "Wall.dat");
  EXPECT_EQ(Cab().Name[1][0].Get(), "Island.dat");
  EXPECT_EQ(Writes, 1);
  EXPECT_EQ(RoomRefreshes, 1);
  EXPECT_EQ(Form.Building().ProjectSlot, projectSlot);
  Build();
  EXPECT_EQ(Form.Building().CabinetHints[0], "Wall.dat");
  EXPECT_FALSE(Slot(3).Cabinet->Visible);
}

TEST_F(RoomBuild, PlacingRefusesADuplicateNameAndA21stCabinetWithNothingChanged) {
  ASSERT_TRUE(CopyCabinetToSlot(Named("Fresh.dat", "Oak", 24, 24, 34.5), *Project, 3, TSlotCopy::KeepReserved));
  Project->CabinetCount = 4;
  Build();
  Writes = 0;
  const TRoomRecord before = Form.Rooms();
  Script.Answers = {TBoxButton::Ok, TBoxButton::Ok};
  EXPECT_FALSE(Form.Placing().SetCabinetClick(1, 1, 1, 0));
  EXPECT_EQ(Script.Shown.back().Message,
            "This cabinet is in the " + std::string(kRoomKinds[0]) +
                ".\r\rYou can have two identical cabinets, but not two identical cabinet names. Choose save cabinet "
                "file as, from files, then add this cabinet to your project.");
  for (int k = 4; k <= 20; ++k) Slot(k).Cabinet->Visible = true;
  EXPECT_FALSE(Form.Placing().SetCabinetClick(3, 3, 3, 0));
  EXPECT_EQ(Script.Shown.back().Message, "I have reached the limit amount of cabinets that can be placed in this room.");
  EXPECT_EQ(std::memcmp(&before, &Form.Rooms(), sizeof before), 0);
  EXPECT_EQ(Writes, 0);

  // With a slot free the editor's cabinet goes in as entry 4 and is written.
  Slot(20).Cabinet->Visible = false;
  Form.Placement.CurrentWall = "Rear";
  Form.Placement.DistanceA = 5;
  ASSERT_TRUE(Form.Placing().SetCabinetClick(3, 3, 3, 0));
  EXPECT_EQ(Slots->CabinetSlotNo, 20);
  EXPECT_EQ(Form.Rooms().Cabinets(0), 4);
  EXPECT_EQ(Cab().Name[3][0].Get(), "Fresh.dat");
  EXPECT_EQ(Cab().Number[3][0], 4);
  EXPECT_EQ(Cab().Wall[3][0].Get(), "Rear");
  EXPECT_EQ(Cab().X[3][0], double(Slot(20).Cabinet->Position.x));
  EXPECT_EQ(Writes, 1);
}

TEST_F(RoomBuild, ClearingTheCabinetsKeepsTheFurnishingsAndOtherRooms) {
  Form.Placement.CurrentWall = "Front";
  Form.AddFurnishEntry({"Range", 36, 27, 36});
  Build();
  Writes = 0;
  Script.Answers = {TBoxButton::No, TBoxButton::Yes};
  EXPECT_FALSE(Form.Placing().ClearRoomClick(TSlotFamily::Cabinet, true));
  EXPECT_EQ(Form.Rooms().Cabinets(0), 3);
  EXPECT_TRUE(Form.Placing().ClearRoomClick(TSlotFamily::Cabinet, true));
  EXPECT_FALSE(Slot(1).Cabinet->Visible);
  TRoomRecord onDisk{};
  ASSERT_TRUE(ReadRoomRecord(Folder / "Job.krm", onDisk));
  EXPECT_EQ(onDisk.Cabinets(0), 0);
  EXPECT_EQ(onDisk.Furnishings(0), 1);
  EXPECT_EQ(onDisk.Furn.Kind[0][0].Get(), "Range");

  Script.Answers = {TBoxButton::Ok};
  EXPECT_FALSE(Form.Placing().UndoSetClick(TSlotFamily::Cabinet, false));
  EXPECT_EQ(Script.Shown.back().Message, "There must be a project opened to use this delete button.");
  Script.Answers = {TBoxButton::Yes, TBoxButton::Ok};
  EXPECT_FALSE(Form.Placing().UndoSetClick(TSlotFamily::Cabinet, true));
  EXPECT_EQ(Script.Shown.back().Message, "No more cabinets to undo.");
  EXPECT_EQ(Writes, 1);
}

TEST_F(RoomBuild, DistanceAndElevateEditsRenewOnlyAnEntryOfThisRoom) {
  std::uint8_t open = 1;
  Form.RoomOpen = &open;
  Build();
  Working = Named("Base.dat", "Oak", 36, 24, 34.5);
  Model->Rebuild();
  Form.AskLength = [](const std::string&, double) -> std::optional<double> { return 30.0; };
  // From the Furnish tab a distance only serves the next placement.
  using E = TRoomPlacing::TPlacementEdit;
  EXPECT_EQ(Form.Placing().PlacementEditClick(E::PositionA, 0, true, false), "");
  EXPECT_DOUBLE_EQ(Form.Placement.DistanceA, 30);
  EXPECT_EQ(Form.Placement.PositionA, "30");
  EXPECT_DOUBLE_EQ(Cab().DistanceA[0][0], 10);
  EXPECT_EQ(Writes, 0);
  // From the Position tab it moves the chosen cabinet standing in the room,
  // and says which; the same distance again moves nothing.
  EXPECT_EQ(Form.Placing().PlacementEditClick(E::PositionA, 0, true, true), "Base.dat");
  EXPECT_DOUBLE_EQ(Cab().DistanceA[0][0], 30);
  EXPECT_NEAR(Cab().X[0][0], WallPlacement("Front", true, 30, 36, 24, Form.RoomSize)->X, 1e-4);
  EXPECT_EQ(Writes, 1);
  EXPECT_EQ(Form.Placing().PlacementEditClick(E::PositionA, 0, true, true), "");
  // Elevate above the base's depth: it hangs, from whatever page.
  EXPECT_EQ(Form.Placing().PlacementEditClick(E::Elevate, 0, true, false), "Base.dat");
  EXPECT_DOUBLE_EQ(Cab().Elevate[0][0], 30);
  EXPECT_NEAR(Cab().Y[0][0], -Form.RoomSize.Height / 2 - 34.5 / 2 + 90, 1e-4);
  EXPECT_EQ(Form.Placing().ElevateText, "30");
}

// A distance, an elevate depth, a reveal height, a move's distance (a
// cabinet's, an island's, a furnishing's) or a room size typed past the
// longest length the program takes, in each unit, is refused in words
// naming the longest in that unit: the room, the room file and the tabs as
// the person left them (their ends, distances, levels and furnishing size)
// stay as they were. The longest itself is taken.
TEST_F(RoomBuild, ALengthPastTheLongestMovesNothingAndWritesNoRoomFile) {
  std::uint8_t open = 1;
  Form.RoomOpen = &open;
  Build();
  Working = Named("Base.dat", "Oak", 36, 24, 34.5);
  Model->Rebuild();
  TTypedLengths typed(Form);
  std::vector<std::string>& said = typed.Said;
  const auto type = [&typed](TUnitMode mode, const std::string& text) { typed.Type(mode, text); };
  using E = TRoomPlacing::TPlacementEdit;
  const struct {
    const char* Field;
    double* Held;
    const char* AskedFirst;  // typed into the question before it; null: none
    bool Picked;             // asked through the pick box
    std::function<void()> Edit;
  } fields[] = {
      {"the side distance", &Cab().DistanceA[0][0], nullptr, false,
       [&] { Form.Placing().PlacementEditClick(E::PositionA, 0, true, true); }},
      {"the room width", &Form.RoomSize.Width, nullptr, false,
       [&] { Form.Settings().RoomSizeEditClick(TRoomSettings::TSizeEdit::Width); }},
      {"a moved cabinet's side distance", &Cab().DistanceA[1][0], nullptr, true,
       [&] {
         Script.Answers.push_front(TBoxButton::Yes);  // the pick box's Move
         Form.Placing().Pick(TSlotFamily::Cabinet, 2);
       }},
      {"a moved island's back distance", &Cab().DistanceB[2][0], "60", true,
       [&] {
         Script.Answers.push_front(TBoxButton::Yes);
         Form.Placing().Pick(TSlotFamily::Cabinet, 3);
       }},
      {"the elevate depth", &Cab().Elevate[0][0], nullptr, false,
       [&] { Form.Placing().PlacementEditClick(E::Elevate, 0, true, true); }},
      {"the reveal height, from the Furnish tab", &Cab().Reveal[0][0], nullptr, false,
       [&] { Form.Placing().PlacementEditClick(E::Reveal, 0, true, false); }},
      {"a moved furnishing's side distance", &Form.Rooms().Furn.DistanceA[0][0], nullptr, true,
       [&] {
         Script.Answers.push_front(TBoxButton::Yes);
         Form.Placing().Pick(TSlotFamily::Furnish, 1);
       }},
  };
  // A range on the rear wall, measured from its left end.
  Form.Placement.CurrentWall = "Rear";
  Form.AddFurnishEntry({"Range", 36, 27, 36});
  // The tabs as a person leaves them before each refused step: another
  // wall, other ends and another furnishing size than any item in the room
  // has, which a step that took an item's own would change. (The distances
  // stay: the length box opens as wide as the one it offers.)
  TPlacementState& P = Form.Placement;
  TRoomFurnishing& furnishing = Form.Furnishing();
  const auto leaveTheTabs = [&] {
    P.CurrentWall = "Right";
    P.FromLeft = P.FromFront = P.FromLeftF = P.FromRearF = false;
    P.FromFrontF = true;
    furnishing.FurnishName = "Fridge";
    furnishing.FurnishWidth = 30;
    furnishing.FurnishHeight = 66;
    furnishing.FurnishDepth = 28;
  };
  const auto& cases = test::kPastTheLongest;
  const fs::path file = Folder / "Job.krm";
  for (const auto& f : fields) {
    SCOPED_TRACE(f.Field);
    // The longest, typed in millimetres as the whole number it comes to; a
    // cabinet that far out stands outside the room and is named.
    Script.Answers = {TBoxButton::Ok, TBoxButton::Ok};
    if (f.AskedFirst) type(TUnitMode::Millimetres, f.AskedFirst);
    type(TUnitMode::Millimetres, "100000");
    f.Edit();
    ASSERT_EQ(said.back(), "");
    EXPECT_DOUBLE_EQ(*f.Held, 3937.0);
    Script.Answers.clear();
    for (const auto& c : cases) {
      SCOPED_TRACE(c.Typed);
      const auto onDisk = ReadWholeFile(file);
      ASSERT_TRUE(onDisk);
      leaveTheTabs();
      const TRoomRecord before = Form.Rooms();
      const TPlacementState placement = Form.Placement;
      const std::string elevateText = Form.Placing().ElevateText, revealText = Form.Placing().RevealText;
      const double width = Form.RoomSize.Width;
      const std::size_t shown = Script.Shown.size();
      Writes = 0;
      if (f.AskedFirst) type(c.Mode, f.AskedFirst);
      type(c.Mode, c.Typed);
      f.Edit();
      EXPECT_EQ(said.back(), c.Says);
      EXPECT_TRUE(std::memcmp(&before, &Form.Rooms(), sizeof before) == 0) << "the room changed";
      EXPECT_EQ(Form.Placement.DistanceA, placement.DistanceA);
      EXPECT_EQ(Form.Placement.DistanceB, placement.DistanceB);
      EXPECT_EQ(Form.Placement.PositionA, placement.PositionA);
      EXPECT_EQ(Form.Placement.PositionB, placement.PositionB);
      EXPECT_EQ(Form.Placement.FPositionA, placement.FPositionA);
      EXPECT_EQ(Form.Placement.CurrentWall, placement.CurrentWall);
      EXPECT_EQ(Form.Placement.ElevateDepth, placement.ElevateDepth);
      EXPECT_EQ(Form.Placement.RevealHeight, placement.RevealHeight);
      EXPECT_EQ(Form.Placing().ElevateText, elevateText);
      EXPECT_EQ(Form.Placing().RevealText, revealText);
      // The tabs' ends: the pressed buttons stay as they were left.
      EXPECT_EQ(Form.Placement.FromLeft, placement.FromLeft);
      EXPECT_EQ(Form.Placement.FromFront, placement.FromFront);
      EXPECT_EQ(Form.Placement.FromLeftF, placement.FromLeftF);
      EXPECT_EQ(Form.Placement.FromFrontF, placement.FromFrontF);
      EXPECT_EQ(Form.Placement.FromRearF, placement.FromRearF);
      EXPECT_EQ(furnishing.FurnishName, "Fridge");
      EXPECT_EQ(furnishing.FurnishWidth, 30);
      EXPECT_EQ(furnishing.FurnishHeight, 66);
      EXPECT_EQ(furnishing.FurnishDepth, 28);
      EXPECT_EQ(Form.RoomSize.Width, width);
      EXPECT_EQ(Writes, 0);
      EXPECT_EQ(ReadWholeFile(file), onDisk);
      // The pick box only: no word of a room or of items outside it.
      EXPECT_EQ(Script.Shown.size(), shown + (f.Picked ? 1u : 0u));
    }
  }
}

// An item moved through a wall of the 216 in. room stays where it was put
// and the warning names it by its label in the room; one moved to a place
// inside says nothing.
TEST_F(RoomBuild, AnItemMovedThroughAWallIsNamedByItsLabel) {
  std::uint8_t open = 1;
  Form.RoomOpen = &open;
  Form.Placement.CurrentWall = "Rear";
  Form.Placement.DistanceA = 10;
  Form.AddFurnishEntry({"Table", 48, 36, 30});
  Form.AddFurnishEntry({"Table", 48, 36, 30});
  Build();
  Form.Building().RefreshRoomFurnish();
  Working = Named("Base.dat", "Oak", 36, 24, 34.5);
  Model->Rebuild();
  double answer = 0;
  Form.AskLength = [&](const std::string&, double) -> std::optional<double> { return answer; };
  using E = TRoomPlacing::TPlacementEdit;
  const struct {
    const char* how;
    double distance;
    std::function<void()> move;
    std::string named;  // empty: nothing said
  } cases[] = {
      {"the side distance", 200, [&] { Form.Placing().PlacementEditClick(E::PositionA, 0, true, true); },
       "A1: Base.dat"},
      {"Move, inside", 10, [&] { Form.Placing().Pick(TSlotFamily::Cabinet, 1); }, ""},
      {"Move", 190, [&] { Form.Placing().Pick(TSlotFamily::Cabinet, 1); }, "A1: Base.dat"},
      {"a table's Move", 180, [&] { Form.Placing().Pick(TSlotFamily::Furnish, 2); }, "F2: Table"},
      {"a table's Move, inside", 100, [&] { Form.Placing().Pick(TSlotFamily::Furnish, 1); }, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    Script.Shown.clear();
    // The pick box's Move, then the warning's Ok.
    Script.Answers = {TBoxButton::Ok};
    if (std::string(c.how) != "the side distance") Script.Answers.push_front(TBoxButton::Yes);
    answer = c.distance;
    c.move();
    const std::vector<std::string> warnings = [&] {
      std::vector<std::string> w;
      for (const auto& box : Script.Shown)
        if (box.Message.rfind("These items", 0) == 0) w.push_back(box.Message);
      return w;
    }();
    if (c.named.empty()) {
      EXPECT_TRUE(warnings.empty()) << warnings.front();
    } else {
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_EQ(warnings[0], "These items now stand outside the room: " + c.named +
                                 ". Move them into the room, or make the room larger.");
    }
  }
  EXPECT_DOUBLE_EQ(Cab().DistanceA[0][0], 190);
  EXPECT_DOUBLE_EQ(Form.Rooms().Furn.DistanceA[1][0], 180);
}

// A room size changed says which placed items its walls or ceiling now
// cut, each as the next build places it from its wall and distances.
TEST_F(RoomBuild, ARoomSizeChangedNamesTheItemsNowOutsideIt) {
  Cab().DistanceA[2][0] = 96;  // the island at 96/78 from the front wall
  Cab().DistanceB[2][0] = 78;
  Form.Placement.CurrentWall = "Left";
  Form.Placement.DistanceA = 130;
  Form.AddFurnishEntry({"Range", 36, 27, 36});
  Build();
  double answer = 0;
  Form.AskLength = [&](const std::string&, double) -> std::optional<double> { return answer; };
  using T = TRoomSettings::TSizeEdit;
  const struct {
    T edit;
    double size;
    std::string outside;  // empty: nothing said
  } cases[] = {
      {T::Depth, 96, "A3: Island.dat, F1: Range"},
      {T::Width, 120, "A3: Island.dat, F1: Range"},  // 120 x 96
      {T::Height, 80, "A2: Wall.dat, A3: Island.dat, F1: Range"},  // the wall cabinet's top hangs at 90
      {T::Height, 96, "A3: Island.dat, F1: Range"},
      {T::Width, 216, "A3: Island.dat, F1: Range"},
      {T::Depth, 180, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    Script.Shown.clear();
    Script.Answers = {TBoxButton::Ok};
    answer = c.size;
    Form.Settings().RoomSizeEditClick(c.edit);
    if (c.outside.empty()) {
      EXPECT_TRUE(Script.Shown.empty());
    } else {
      ASSERT_EQ(Script.Shown.size(), 1u);
      EXPECT_EQ(Script.Shown[0].Message, "These items now stand outside the room: " + c.outside +
                                             ". Move them into the room, or make the room larger.");
    }
    Build();  // the refresh the size change armed
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(RoomBuild, FloorPlanDrawsOneLabelledSymbolPerCabinetWhereItStands) {
  Build();
  const TCabinetRecord before = Working;
  const TPlacementState placement = Form.Placement;
  Form.FloorPlan().ClearFloorSlots();
  Form.FloorPlan().BuildFloorPlan();
  for (int k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    const TFloorSlot& f = Room->FloorSlots[std::size_t(k - 1)];
    EXPECT_TRUE(f.Floor->Visible);
    auto* label = S.FindAs<TSpaceText>("RMFloor" + std::to_string(k));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text, std::string("A").append(std::to_string(k)).append(": "));
    EXPECT_EQ(label->Parent(), f.FL);
    EXPECT_EQ(f.Floor->Position.x, Slot(k).Cabinet->Position.x);
    EXPECT_EQ(f.Floor->Position.z, Slot(k).Cabinet->Position.z);
    EXPECT_EQ(f.Floor->Position.y, 0.0f);
  }
  EXPECT_FALSE(Room->FloorSlots[3].Floor->Visible);
  EXPECT_EQ(std::memcmp(&Working, &before, sizeof Working), 0);
  EXPECT_EQ(Form.Placement.DistanceA, placement.DistanceA);
  EXPECT_EQ(Form.Placement.PositionB, placement.PositionB);
  // Drawn again after clearing: the same names, nothing left over.
  const std::size_t names = S.NamedCount();
  Form.FloorPlan().ClearFloorSlots();
  EXPECT_EQ(S.FindAs<TSpaceText>("RMFloor1"), nullptr);
  Form.FloorPlan().BuildFloorPlan();
  EXPECT_EQ(S.NamedCount(), names);
}

// A cabinet's label and width meet at one point on one line, the label
// right-aligned and the width left-aligned, while that line fits the
// cabinet at a size that reads; a narrower cabinet keeps the plan's size
// and takes its width on a second line.
TEST_F(RoomBuild, FloorPlanSetsALabelAndItsWidthOnOneLineWhereTheyFitAtAReadableSize) {
  LayOutDimensionsOnRebuild([](double v) { return std::to_string(int(v)) + " "; });
  Build();
  struct Case {
    double RoomWidth, RoomDepth, CabinetWidth;
    bool OneLine;
  };
  for (Case c : {Case{216, 180, 24, true}, Case{300, 200, 24, true}, Case{300, 200, 36, true},
                 Case{300, 200, 12, false}, Case{120, 96, 12, true}}) {
    SCOPED_TRACE(std::to_string(int(c.RoomWidth)) + " x " + std::to_string(int(c.RoomDepth)) + ", cabinet " +
                 std::to_string(int(c.CabinetWidth)));
    ASSERT_TRUE(CopyCabinetToSlot(Named("Base.dat", "Oak", c.CabinetWidth, 24, 34.5), *Project, 0,
                                  TSlotCopy::KeepReserved));
    Form.RoomSize.Width = c.RoomWidth;
    Form.RoomSize.Depth = c.RoomDepth;
    Form.FloorPlan().ClearFloorSlots();
    Form.FloorPlan().BuildFloorPlan();
    const double planHeight = Form.FloorPlan().PlanTextHeight();
    const TGroup& fl = *Room->FloorSlots[0].FL;
    const TSpaceText* label = S.FindAs<TSpaceText>("RMFloor1");
    const TSpaceText* width = nullptr;
    for (const auto& child : fl.Children())
      if (auto* t = dynamic_cast<const TSpaceText*>(child.get());
          t && t != label && t->HorizontalAlign == THorizontalAlign::Left)
        width = t;
    ASSERT_TRUE(label && width);
    EXPECT_EQ(label->HorizontalAlign, THorizontalAlign::Right);
    if (c.OneLine) {
      EXPECT_EQ(width->Position, label->Position);
      EXPECT_EQ(width->TextHeight, label->TextHeight);
      EXPECT_GE(label->TextHeight, 0.75 * planHeight - 1e-4);
      EXPECT_LE(label->TextHeight, planHeight + 1e-4);
      // The whole line lies on the cabinet.
      EXPECT_LE(TextWidth(label->Text + width->Text, label->TextHeight), c.CabinetWidth);
    } else {
      EXPECT_NE(width->Position.x, label->Position.x) << "the width on a line of its own";
      EXPECT_FLOAT_EQ(label->TextHeight, float(planHeight));
      EXPECT_FLOAT_EQ(width->TextHeight, float(planHeight));
    }
  }
}

// On the floor plan every cabinet's label, width and depth keeps an inch
// or more from the room's size arrows: an 18 1/2 in. cabinet, whose width
// reads wider than it, at both ends of every wall, beside a hanging one in a
// corner and an island.
TEST_F(RoomBuild, FloorPlanKeepsEveryCabinetsTextsClearOfTheRoomsArrows) {
  LayOutDimensionsOnRebuild([](double v) {
    const int whole = int(v);
    return std::to_string(whole) + (v - whole == 0.5 ? " 1/2" : "");
  });
  ASSERT_TRUE(CopyCabinetToSlot(Named("Base.dat", "Oak", 18.5, 24, 34.5), *Project, 0, TSlotCopy::KeepReserved));
  for (const char* wall : {"Front", "Left", "Rear", "Right"})
    for (const bool fromLeft : {true, false}) {
      Form.Placement.CurrentWall = wall;
      Form.Placement.FromLeft = fromLeft;
      Form.Placement.DistanceA = 0;
      Form.AddCabinetEntry({1, "Base.dat", 18.5, 24, 34.5});
    }
  Form.Placement.FromLeft = true;
  Build();
  Form.FloorPlan().ClearFloorSlots();
  Form.FloorPlan().BuildFloorPlan();
  Form.FloorPlan().ShowFloorPlanRoomSize();
  auto inPlan = [&](const TNode& n) { return InPlan(n); };
  const int entries = Form.Rooms().Cabinets(0);
  ASSERT_EQ(entries, 11);
  for (const TArrowLine* arrow : {Room->FTWArrow1, Room->LFDArrow1}) {
    SCOPED_TRACE(arrow->Name());
    const TBox a = inPlan(*arrow);
    ASSERT_FALSE(a.Empty());
    for (int k = 1; k <= entries; ++k) {
      const TFloorSlot& f = Room->FloorSlots[std::size_t(k - 1)];
      ASSERT_TRUE(f.Floor->Visible) << k;
      for (const auto& child : f.FL->Children()) {
        const auto* t = dynamic_cast<const TSpaceText*>(child.get());
        if (!t || !t->Visible) continue;
        const TBox b = inPlan(*t);
        const double gap = std::max({a.Min.x - b.Max.x, b.Min.x - a.Max.x, a.Min.z - b.Max.z, b.Min.z - a.Max.z});
        EXPECT_GE(gap, 1.0) << "cabinet " << k << " on the " << Cab().Wall[k - 1][0].Get() << " wall: \"" << t->Text
                            << "\" from " << b.Min.x << "," << b.Min.z << " to " << b.Max.x << "," << b.Max.z
                            << ", the arrow from " << a.Min.x << "," << a.Min.z << " to " << a.Max.x << "," << a.Max.z;
      }
    }
  }
}

// The floor plan as a person reads it off the page, in mm. It shows the
// room from above as the room view shows it: the front wall, which the view
// looks at, at the top and the left wall on the left. Each wall's name
// stands outside the room beside its own edge, never upside down, and a
// cabinet stands against the wall it was placed on, as far from the corner
// it was measured from as typed: at a corner, part way and against the far
// corner, from either end of every wall, and as an island.
TEST_F(RoomBuild, FloorPlanNamesEachWallBesideItsEdgeAndDrawsACabinetAsFarFromTheNamedCornerAsTyped) {
  constexpr double kMm = 1 / 25.4;
  Form.RoomSize.Width = 4000 * kMm;
  Form.RoomSize.Depth = 3000 * kMm;
  ASSERT_TRUE(CopyCabinetToSlot(Named("Base.dat", "Oak", 600 * kMm, 560 * kMm, 720 * kMm), *Project, 0,
                                TSlotCopy::KeepReserved));
  TCamera& camera = S.Root().AddChild<TCamera>("RoomCamera");

  // The room view looks at the front wall from beyond the rear one, the
  // left wall on its left.
  TRoomCamera::AimAtRoom(camera, Room->Room);
  {
    const TCamera::TView v = camera.View();
    const TVec3d right = Cross(v.Forward, v.Up);
    const TAffine room = Room->Room->WorldMatrix();
    auto seen = [&](const TVec3d& p, const TVec3d& axis) { return Dot(room.Apply(p) - v.Eye, axis); };
    const double w = Form.RoomSize.Width / 2, d = Form.RoomSize.Depth / 2;
    EXPECT_GT(seen({-d, 0, 0}, v.Forward), seen({d, 0, 0}, v.Forward)) << "the front wall is the far one";
    EXPECT_LT(seen({0, 0, w}, right), seen({0, 0, -w}, right)) << "the left wall is on the left";
  }

  // The plan on, as its button shows it.
  Room->Room->Visible = false;
  Room->FloorPlan->Visible = true;
  TRoomCamera::AimAtFloorPlan(camera, Room->FloorPlan);
  const TCamera::TView v = camera.View();
  const TVec3d right = Cross(v.Forward, v.Up);
  const TAffine plan = Room->FloorPlan->WorldMatrix();
  const double inch = Length(plan.Apply({1, 0, 0}) - plan.Apply({0, 0, 0}));
  // A box of the plan's inches as the page shows it, in mm: x to the
  // right, y up the page.
  auto onPage = [&](const TBox& b) {
    TBox page;
    for (int i = 0; i < 8; ++i) {
      const TVec3d p = plan.Apply({i & 1 ? b.Max.x : b.Min.x, i & 2 ? b.Max.y : b.Min.y, i & 4 ? b.Max.z : b.Min.z});
      page.Add({Dot(p - v.Eye, right) / inch / kMm, Dot(p - v.Eye, v.Up) / inch / kMm, 0});
    }
    return page;
  };
  const double floorY = Room->Floor->Position.y;
  const TBox room = onPage({{-Form.RoomSize.Depth / 2, floorY, -Form.RoomSize.Width / 2},
                            {Form.RoomSize.Depth / 2, floorY, Form.RoomSize.Width / 2}});
  // The edge of the room a text stands beside, outside the room and along
  // the edge's middle part.
  auto besideEdge = [&](const TBox& t) -> std::string {
    const TVec3d c = t.Centre();
    const bool alongX = c.x > room.Min.x && c.x < room.Max.x, alongY = c.y > room.Min.y && c.y < room.Max.y;
    if (alongX && t.Min.y >= room.Max.y && t.Min.y - room.Max.y < 400) return "top";
    if (alongX && t.Max.y <= room.Min.y && room.Min.y - t.Max.y < 400) return "bottom";
    if (alongY && t.Max.x <= room.Min.x && room.Min.x - t.Max.x < 400) return "left";
    if (alongY && t.Min.x >= room.Max.x && t.Min.x - room.Max.x < 400) return "right";
    return "no edge";
  };
  // Where the plan writes `words`, once, facing up, never upside down.
  auto written = [&](const std::string& words) -> std::optional<TBox> {
    std::vector<const TSpaceText*> found;
    std::function<void(const TNode&)> walk = [&](const TNode& n) {
      if (!n.Visible) return;
      if (auto* t = dynamic_cast<const TSpaceText*>(&n); t && t->Text == words) found.push_back(t);
      for (const auto& child : n.Children()) walk(*child);
    };
    walk(*Room->FloorPlan);
    if (found.size() != 1) {
      ADD_FAILURE() << "the plan writes \"" << words << "\" " << found.size() << " times";
      return std::nullopt;
    }
    const TAffine m = found[0]->WorldMatrix();
    const TVec3d reads = Normalized(m.X);
    EXPECT_TRUE(Dot(reads, right) > 0.999 || Dot(reads, v.Up) > 0.999)
        << "\"" << words << "\" reads from left to right, or up the plan as the depth does";
    EXPECT_LT(Dot(Normalized(m.Z), v.Forward), -0.999) << "\"" << words << "\" faces up";
    return onPage(InPlan(*found[0]));
  };

  struct Row {
    const char* wall;
    bool fromLeft, island;
    double from, to;   // typed, and where the far side comes: from the corner
    double back;       // from the wall to the cabinet's back
    const char* against;
    const char* corner;
  };
  const Row rows[] = {
      {"Front", true, false, 0, 600, 0, "Front Wall", "Left Wall"},
      {"Front", false, false, 1700, 2300, 0, "Front Wall", "Right Wall"},
      {"Left", true, false, 2400, 3000, 0, "Left Wall", "Rear Wall"},
      {"Left", false, false, 600, 1200, 0, "Left Wall", "Front Wall"},
      {"Left", false, false, 300, 900, 0, "Left Wall", "Front Wall"},
      {"Rear", true, false, 600, 1200, 0, "Rear Wall", "Right Wall"},
      {"Rear", false, false, 3400, 4000, 0, "Rear Wall", "Left Wall"},
      {"Right", true, false, 0, 600, 0, "Right Wall", "Front Wall"},
      {"Right", false, false, 1200, 1800, 0, "Right Wall", "Rear Wall"},
      {"Front", true, true, 1700, 2300, 1000, "Front Wall", "Left Wall"},
      {"Right", false, true, 1200, 1800, 800, "Right Wall", "Rear Wall"},
  };
  const std::map<std::string, std::string> sides = {
      {"Front Wall", "top"}, {"Rear Wall", "bottom"}, {"Left Wall", "left"}, {"Right Wall", "right"}};
  for (const Row& row : rows) {
    const std::string what = std::string(row.island ? "an island measured from the " : "a cabinet on the ") +
                             row.against + ", " + std::to_string(int(row.from)) + " from the " + row.corner;
    SCOPED_TRACE(what);
    while (Form.Rooms().Cabinets(0) > 0) Form.RemoveCabinetEntry(0);
    Form.Placement.CurrentWall = row.wall;
    Form.Placement.FromLeft = row.fromLeft;
    Form.Placement.Island = row.island;
    Form.Placement.FromFront = true;
    Form.Placement.DistanceA = row.from * kMm;
    Form.Placement.DistanceB = row.back * kMm;
    const std::map<std::string, double> turns = {{"Front", 0}, {"Left", 90}, {"Rear", 180}, {"Right", 270}};
    const double turn = turns.at(row.wall);
    Form.AddCabinetEntry({1, "Base.dat", 600 * kMm, 560 * kMm, 720 * kMm, false, 0, 0, 0, turn});
    Form.Placement.Island = false;
    Form.FloorPlan().ClearFloorSlots();
    Form.FloorPlan().BuildFloorPlan();
    Form.FloorPlan().ShowFloorPlanRoomSize();
    std::map<std::string, std::string> edges;
    for (const auto& [name, side] : sides)
      if (const auto box = written(name)) edges[name] = besideEdge(*box);
    EXPECT_EQ(edges, sides) << "each wall named beside its edge";
    TBox outline;
    for (const auto& child : Room->FloorSlots[0].FL->Children())
      if (const auto* cube = dynamic_cast<const TCube*>(child.get()); cube && cube->Visible)
        outline.Add(onPage(InPlan(*cube)));
    ASSERT_FALSE(outline.Empty());
    // How far the outline's near and far sides lie in from an edge.
    auto inFrom = [&](const std::string& side) -> std::pair<double, double> {
      if (side == "top") return {room.Max.y - outline.Max.y, room.Max.y - outline.Min.y};
      if (side == "bottom") return {outline.Min.y - room.Min.y, outline.Max.y - room.Min.y};
      if (side == "left") return {outline.Min.x - room.Min.x, outline.Max.x - room.Min.x};
      return {room.Max.x - outline.Max.x, room.Max.x - outline.Min.x};
    };
    const auto [backAt, frontAt] = inFrom(sides.at(row.against));
    EXPECT_NEAR(backAt, row.back, 30) << "its back from the " << row.against;
    EXPECT_NEAR(frontAt, row.back + 560, 30) << "its front from the " << row.against;
    // The outline is the cabinet's bottom, a side's thickness and the face
    // frame's overhang in from each side.
    const auto [nearAt, farAt] = inFrom(sides.at(row.corner));
    EXPECT_NEAR((nearAt + farAt) / 2, (row.from + row.to) / 2, 1)
        << "drawn from " << nearAt << " to " << farAt << " mm from the " << row.corner;
    EXPECT_GE(nearAt, row.from);
    EXPECT_LE(farAt, row.to);
    EXPECT_GT(farAt - nearAt, 600 - 60);
  }
}

// A cabinet set against each wall from one end, then the other end's button
// pressed and a distance typed, in millimetres, inches and decimals; an
// island's front and rear buttons and its distance from the wall alike. The
// entry and the room file read back keep the distance with the end whose
// button was down, and the room and the floor plan draw the cabinet that
// far from that end. Chosen again after a cabinet on the right wall and an
// island measured from the other ends, the tabs show the cabinet's own
// wall, ends and distances.
TEST_F(RoomBuild, FloorPlanDrawsEachCabinetWhereTheRoomPutsItFromEitherEndOfEveryWall) {
  constexpr double kMm = 1 / 25.4;
  std::uint8_t open = 1;
  Form.RoomOpen = &open;
  Form.RoomSize.Width = 4000 * kMm;
  Form.RoomSize.Depth = 3000 * kMm;
  // A1 is a Base24; A2 hangs on the right wall, measured from its right
  // end; A3 is an island off the left wall, measured from its left end and
  // from the right wall.
  ASSERT_TRUE(CopyCabinetToSlot(Named("Base.dat", "Oak", 24, 24, 34.5), *Project, 0, TSlotCopy::KeepReserved));
  TTypedLengths typed(Form);
  struct TUnit {
    TUnitMode Mode;
    double Inch;                            // one of the unit, in inches
    double Set, Typed, Other;               // in the unit
    const char *TypedText, *OtherText;      // as the boxes show them
  };
  const TUnit units[] = {{TUnitMode::Millimetres, kMm, 300, 600, 1000, "600", "1000"},
                         {TUnitMode::Fractions, 1, 12, 24, 40, "24", "40"},
                         {TUnitMode::Decimals, 1, 11.5, 23.5, 39.5, "23.5", "39.5"}};
  const TUnit* unit = &units[0];
  // The boxes' texts: whole millimetres, or inches as typed here.
  Form.LengthText = [&unit](double v) {
    std::ostringstream text;
    if (unit->Mode == TUnitMode::Millimetres) text << std::lround(v / unit->Inch);
    else text << v;
    return text.str();
  };
  std::vector<std::string>& said = typed.Said;
  const auto type = [&](const std::string& text) { typed.Type(unit->Mode, text); };
  // How far in from a wall of the room the nearest side of a box stands, in
  // millimetres (x runs from the front wall to the rear, z from the right
  // wall to the left), and how far its far side.
  const auto inFrom = [&](const TBox& b, const std::string& wall) -> std::pair<double, double> {
    const double w = Form.RoomSize.Width / 2, d = Form.RoomSize.Depth / 2;
    if (wall == "Front") return {(b.Min.x + d) / kMm, (b.Max.x + d) / kMm};
    if (wall == "Rear") return {(d - b.Max.x) / kMm, (d - b.Min.x) / kMm};
    if (wall == "Left") return {(w - b.Max.z) / kMm, (w - b.Min.z) / kMm};
    return {(b.Min.z + w) / kMm, (b.Max.z + w) / kMm};
  };
  // The parts the room draws of cabinet slot k, in the room's own frame.
  const auto drawnInRoom = [&](int k) {
    const std::optional<TAffine> toRoom = Room->Room->WorldMatrix().Inverse();
    TBox box;
    if (!toRoom) return box;
    std::function<void(const TNode&)> add = [&](const TNode& n) {
      if (!n.Visible || &n == Slot(k).Dims || &n == Slot(k).MArrow) return;
      if (n.Kind() == TNodeKind::Cube || n.Kind() == TNodeKind::ExtrusionSolid) box.Add(n.BoundsIn(*toRoom));
      for (const auto& child : n.Children()) add(*child);
    };
    add(*Slot(k).Cabinet);
    return box;
  };
  // The outline the plan draws of floor slot k, in the plan's inches.
  const auto drawnInPlan = [&](int k) {
    TBox box;
    for (const auto& child : Room->FloorSlots[std::size_t(k - 1)].FL->Children())
      if (const auto* cube = dynamic_cast<const TCube*>(child.get()); cube && cube->Visible) box.Add(InPlan(*cube));
    return box;
  };

  struct TRow {
    const char* Wall;
    bool Island;
    bool Across;      // the front and rear buttons, and the distance from the wall
    bool SetFrom;     // the left (front) button down when the cabinet was set
    const char* End;  // the wall whose corner, or side, the typed distance now runs from
  };
  const TRow rows[] = {
      {"Front", false, false, true, "Right"}, {"Front", false, false, false, "Left"},
      {"Left", false, false, false, "Rear"},  {"Left", false, false, true, "Front"},
      {"Rear", false, false, true, "Left"},   {"Rear", false, false, false, "Right"},
      {"Right", false, false, true, "Rear"},  {"Right", false, false, false, "Front"},
      // An island's front from the opposite wall, its back from its own.
      {"Front", true, true, true, "Rear"},    {"Right", true, true, false, "Right"},
      {"Rear", true, false, true, "Left"},
  };
  const double w = 24 / kMm;  // the cabinet's width, and its depth, in mm
  for (const TUnit& u : units) {
    unit = &u;
    for (const TRow& row : rows) {
      SCOPED_TRACE(std::string(row.Island ? "an island on the " : "a cabinet on the ") + row.Wall + " wall, " +
                   (row.Across ? "its front or back " : "") + "typed " + u.TypedText + " from the " + row.End);
      Script.Answers = {TBoxButton::Yes};
      ASSERT_TRUE(Form.Placing().ClearRoomClick(TSlotFamily::Cabinet, true));
      const std::size_t shown = Script.Shown.size();
      TPlacementState& P = Form.Placement;
      P.CurrentWall = "Right";
      P.Island = false;
      P.FromLeft = false;
      P.DistanceA = u.Other * u.Inch;
      ASSERT_TRUE(Form.Placing().SetCabinetClick(1, 1, 1, 0));
      P.CurrentWall = "Left";
      P.Island = true;
      P.FromLeft = true;
      P.FromFront = false;
      P.DistanceB = u.Other * u.Inch;
      ASSERT_TRUE(Form.Placing().SetCabinetClick(2, 2, 2, 0));
      P.CurrentWall = row.Wall;
      P.Island = row.Island;
      P.FromLeft = row.Across || row.SetFrom;
      P.FromFront = !row.Across || row.SetFrom;
      P.DistanceA = (row.Across ? u.Other : u.Set) * u.Inch;
      P.DistanceB = (row.Across ? u.Set : u.Other) * u.Inch;
      ASSERT_TRUE(Form.Placing().SetCabinetClick(0, 0, 0, 0));
      ASSERT_EQ(Form.Rooms().Cabinets(0), 3);

      // The other end's button pressed, then the distance typed.
      (row.Across ? P.FromFront : P.FromLeft) = !row.SetFrom;
      type(u.TypedText);
      using E = TRoomPlacing::TPlacementEdit;
      EXPECT_EQ(Form.Placing().PlacementEditClick(row.Across ? E::PositionB : E::PositionA, 0, true, true),
                "Base.dat");
      ASSERT_EQ(said.back(), "");
      const double typed = u.Typed * u.Inch;

      auto back = std::make_unique<TRoomRecord>();
      ASSERT_TRUE(ReadRoomRecord(Folder / "Job.krm", *back));
      for (const TRoomRecord* rooms : {&Form.Rooms(), back.get()}) {
        const auto& C = rooms->Cab;
        EXPECT_EQ(C.Name[2][0].Get(), "Base.dat");
        EXPECT_EQ(C.Wall[2][0].Get(), row.Wall);
        EXPECT_EQ(C.FromLeft[2][0], row.Across ? 1 : !row.SetFrom);
        EXPECT_NEAR(C.DistanceA[2][0], row.Across ? u.Other * u.Inch : typed, 0.001);
        if (row.Island) {
          EXPECT_EQ(C.FromFront[2][0], row.Across ? !row.SetFrom : 1);
          EXPECT_NEAR(C.DistanceB[2][0], row.Across ? typed : u.Other * u.Inch, 0.001);
        }
      }

      // Where the room and the plan draw it: its side nearest that end the
      // typed distance in, and its middle half its width further.
      Form.FloorPlan().ClearFloorSlots();
      Form.FloorPlan().BuildFloorPlan();
      for (const auto& [drawn, where] : {std::pair{drawnInRoom(3), "the room"}, std::pair{drawnInPlan(3), "the plan"}}) {
        ASSERT_FALSE(drawn.Empty()) << where;
        const auto [nearAt, farAt] = inFrom(drawn, row.End);
        const std::string says = std::string(where) + " draws it from " + std::to_string(nearAt) + " to " +
                                 std::to_string(farAt) + " mm from the " + row.End + " wall";
        if (row.Across && std::string(where) == "the room") {
          // The room draws the doors too, proud of the face the island's
          // front is measured to: its back stands at its place.
          const bool fromOwnWall = std::string(row.End) == row.Wall;
          EXPECT_NEAR(fromOwnWall ? nearAt : farAt, typed / kMm + (fromOwnWall ? 0 : w), 1) << says;
        } else {
          EXPECT_NEAR((nearAt + farAt) / 2, typed / kMm + w / 2, 1) << says;
          EXPECT_GE(nearAt, typed / kMm - 0.01) << says;
          EXPECT_LE(farAt, typed / kMm + w + 0.01) << says;
        }
        if (!row.Island) {
          EXPECT_LT(inFrom(drawn, row.Wall).first, 30) << where << " draws it off its wall";
        }
      }

      // A2 and A3 chosen, then A1 again: each brings its own wall, ends
      // and distances.
      ASSERT_TRUE(Form.Placing().LoadRoomPlacement("Wall.dat"));
      EXPECT_EQ(P.CurrentWall, "Right");
      EXPECT_FALSE(P.FromLeft);
      EXPECT_FALSE(P.Island);
      EXPECT_EQ(P.PositionA, u.OtherText);
      ASSERT_TRUE(Form.Placing().LoadRoomPlacement("Island.dat"));
      EXPECT_EQ(P.CurrentWall, "Left");
      EXPECT_TRUE(P.FromLeft);
      EXPECT_TRUE(P.Island);
      EXPECT_FALSE(P.FromFront);
      EXPECT_EQ(P.PositionA, u.OtherText);
      EXPECT_EQ(P.PositionB, u.OtherText);
      ASSERT_TRUE(Form.Placing().LoadRoomPlacement("Base.dat"));
      EXPECT_EQ(P.CurrentWall, row.Wall);
      EXPECT_EQ(P.Island, row.Island);
      EXPECT_EQ(P.FromLeft, row.Across || !row.SetFrom);
      EXPECT_EQ(P.PositionA, row.Across ? u.OtherText : u.TypedText);
      EXPECT_EQ(P.FPositionA, P.PositionA);
      if (row.Island) {
        EXPECT_EQ(P.FromFront, !row.Across || !row.SetFrom);
        EXPECT_EQ(P.PositionB, row.Across ? u.TypedText : u.OtherText);
      }
      // Every step stood inside the room: no box said otherwise.
      EXPECT_EQ(Script.Shown.size(), shown) << Script.Shown.back().Message;
    }
  }
  EXPECT_TRUE(Errors.empty()) << Errors.front();
}

// Wall cabinets hung over base cabinets of the same wall, one at the
// base's own distance (the front wall's first cabinet), one further along
// (on the rear wall, the last entries): on the floor plan no text of one
// cabinet lies on a text of another, and every text stays within the walls.
TEST_F(RoomBuild, FloorPlanKeepsEachCabinetsTextsClearOfTheOtherCabinetsTexts) {
  LayOutDimensionsOnRebuild([](double v) {
    const int whole = int(v);
    return std::to_string(whole) + (v - whole == 0.75 ? ".75" : "");
  });
  ASSERT_TRUE(CopyCabinetToSlot(Named("Wall.dat", "Cherry", 30.75, 12, 30), *Project, 1, TSlotCopy::KeepReserved));
  ASSERT_TRUE(CopyCabinetToSlot(Named("Base.dat", "Oak", 23.75, 24, 34.5), *Project, 0, TSlotCopy::KeepReserved));
  struct Hung {
    const char* wall;
    double base, upper;  // distances from the wall's left end
  };
  for (const Hung h : {Hung{"Front", 10, 10}, Hung{"Rear", 40, 47}}) {
    Form.Placement.CurrentWall = h.wall;
    Form.Placement.UpperItem = 0;
    Form.Placement.DistanceA = h.base;
    if (std::string(h.wall) != "Front") Form.AddCabinetEntry({1, "Base.dat", 23.75, 24, 34.5});
    Form.Placement.UpperItem = 1;
    Form.Placement.DistanceA = h.upper;
    Form.AddCabinetEntry({2, "Wall.dat", 30.75, 12, 30});
  }
  Form.Placement.UpperItem = 0;
  Build();
  Form.FloorPlan().ClearFloorSlots();
  Form.FloorPlan().BuildFloorPlan();
  const int entries = Form.Rooms().Cabinets(0);
  ASSERT_EQ(entries, 6);
  struct Drawn {
    int cabinet;
    std::string text;
    TBox box;
  };
  std::vector<Drawn> texts;
  for (int k = 1; k <= entries; ++k)
    for (const auto& child : Room->FloorSlots[std::size_t(k - 1)].FL->Children())
      if (const auto* t = dynamic_cast<const TSpaceText*>(child.get()); t && t->Visible && !t->Text.empty())
        texts.push_back({k, t->Text, InPlan(*t)});
  const TRoomSize room = Form.RoomSize;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const TBox& a = texts[i].box;
    EXPECT_TRUE(a.Min.x >= -room.Depth / 2 && a.Max.x <= room.Depth / 2 && a.Min.z >= -room.Width / 2 &&
                a.Max.z <= room.Width / 2)
        << "\"" << texts[i].text << "\" of cabinet " << texts[i].cabinet << " passes a wall";
    for (std::size_t j = 0; j < i; ++j) {
      if (texts[j].cabinet == texts[i].cabinet) continue;
      const TBox& b = texts[j].box;
      const bool apart = a.Max.x <= b.Min.x || b.Max.x <= a.Min.x || a.Max.z <= b.Min.z || b.Max.z <= a.Min.z;
      EXPECT_TRUE(apart) << "\"" << texts[i].text << "\" of cabinet " << texts[i].cabinet << " lies on \""
                         << texts[j].text << "\" of cabinet " << texts[j].cabinet;
    }
  }
}

// A length to the sixteenth as the plan writes it: "23 5/8", "30".
std::string Sixteenths(double v) {
  const long n = std::lround(v * 16);
  long whole = n / 16, part = n % 16, den = 16;
  while (part != 0 && part % 2 == 0) {
    part /= 2;
    den /= 2;
  }
  std::string text = std::to_string(whole);
  if (part != 0) text += " " + std::to_string(part) + "/" + std::to_string(den);
  return text;
}

// On the floor plan each cabinet's label line ("A1: 23 5/8") and depth
// stand inside its own outline or beside it (3 in. at most off it), on no
// other cabinet's outline and on no other text, within the walls. A text
// may lie within another cabinet's outline only where that cabinet hangs
// over (or stands under) its own and the text is inside its own too.
// Layouts: the kitchen a person reported (base cabinets along the front
// wall with wall cabinets over them, an 84 in. pantry and a base along the
// left wall measured from its right end), a corner with a filler, narrow
// cabinets under wider wall cabinets on the rear wall, an island beside
// cabinets on the right wall, and a small room with a cabinet in every
// corner.
TEST_F(RoomBuild, FloorPlanSetsEveryCabinetsTextsOnOrBesideItsOwnOutlineAndClearOfAllOthers) {
  LayOutDimensionsOnRebuild([](double v) { return Sixteenths(v); });
  struct Cabinet {
    const char* name;
    double width, depth, height;
  };
  struct Entry {
    int cabinet;  // from 1, as the label reads
    const char* wall;
    bool fromLeft;
    double distance;
    bool upper;
    bool island = false;
    double distanceB = 0, turn = 0;
  };
  struct Layout {
    const char* what;
    double roomWidth, roomDepth;
    std::vector<Cabinet> cabinets;
    std::vector<Entry> entries;
  };
  const std::vector<Layout> layouts = {
      {"the reported kitchen",
       216,
       180,
       {{"Base23.dat", 23.625, 24, 34.5},
        {"Base31.dat", 31.0625, 24, 34.5},
        {"Base30.dat", 30, 24, 34.5},
        {"Pantry.dat", 24, 24, 84},
        {"Base36.dat", 36, 24, 34.5},
        {"Wall30.dat", 30, 12, 30},
        {"Wall30B.dat", 30, 12, 30}},
       {{1, "Front", true, 0, false},
        {2, "Front", true, 23.625, false},
        {5, "Front", true, 54.6875, false},
        {7, "Front", true, 0, true},
        {6, "Front", true, 30, true},
        {4, "Left", false, 24, false},
        {3, "Left", false, 48, false}}},
      {"a corner with a filler",
       180,
       150,
       {{"Corner36.dat", 36, 24, 34.5},
        {"Filler3.dat", 3, 24, 34.5},
        {"Base18.dat", 18.5, 24, 34.5},
        {"Wall24.dat", 24, 12, 30},
        {"Wall18.dat", 18, 12, 30}},
       {{1, "Rear", true, 0, false},
        {2, "Rear", true, 36, false},
        {3, "Rear", true, 39, false},
        {4, "Rear", true, 0, true},
        {5, "Rear", true, 24, true},
        {1, "Left", true, 24, false},
        {4, "Left", true, 12, true}}},
      {"narrow cabinets under wider wall cabinets",
       216,
       180,
       {{"Base12.dat", 12, 24, 34.5},
        {"Base9.dat", 9, 24, 34.5},
        {"Base15.dat", 15, 24, 34.5},
        {"Wall33.dat", 33, 12, 30},
        {"Wall21.dat", 21, 12, 30}},
       {{1, "Right", false, 40, false},
        {2, "Right", false, 52, false},
        {3, "Right", false, 61, false},
        {4, "Right", false, 36, true},
        {5, "Right", false, 69, true},
        {3, "Right", false, 0, false}}},
      {"an island beside cabinets",
       216,
       180,
       {{"Island48.dat", 48, 24, 34.5}, {"Base30.dat", 30, 24, 34.5}, {"Wall30.dat", 30, 12, 30}},
       {{2, "Front", true, 80, false},
        {3, "Front", true, 80, true},
        {1, "Front", true, 70, false, true, 40, 180},
        {2, "Right", true, 0, false},
        {2, "Right", false, 0, false}}},
      {"a small room with a cabinet in every corner",
       96,
       84,
       {{"Base24.dat", 24, 24, 34.5}, {"Wall18.dat", 18, 12, 30}},
       {{1, "Front", true, 0, false},
        {1, "Front", false, 0, false},
        {1, "Rear", true, 0, false},
        {1, "Rear", false, 0, false},
        {2, "Left", true, 24, true},
        {2, "Right", false, 24, true},
        {2, "Front", true, 0, true},
        {2, "Rear", false, 0, true}}},
  };
  // The plan's texts in the view the window opens with, and in a larger
  // one, where they are set smaller.
  for (const auto& [viewWidth, viewHeight] : {std::pair{837, 598}, std::pair{1000, 720}})
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(std::string(layout.what) + " in a view of " + std::to_string(viewWidth) + " x " +
                 std::to_string(viewHeight));
    Form.FloorPlan().ViewWidth = viewWidth;
    Form.FloorPlan().ViewHeight = viewHeight;
    std::memset(Project.get(), 0, sizeof(TProjectRecord));
    for (std::size_t i = 0; i < layout.cabinets.size(); ++i) {
      const Cabinet& c = layout.cabinets[i];
      ASSERT_TRUE(CopyCabinetToSlot(Named(c.name, "Oak", c.width, c.depth, c.height), *Project, int(i),
                                    TSlotCopy::KeepReserved));
    }
    Project->CabinetCount = int(layout.cabinets.size());
    Form.Rooms().CabinetCount[0] = 0;
    Form.RoomSize.Width = layout.roomWidth;
    Form.RoomSize.Depth = layout.roomDepth;
    for (const Entry& e : layout.entries) {
      const Cabinet& c = layout.cabinets[std::size_t(e.cabinet - 1)];
      Form.Placement.CurrentWall = e.wall;
      Form.Placement.FromLeft = e.fromLeft;
      Form.Placement.DistanceA = e.distance;
      Form.Placement.UpperItem = e.upper ? 1 : 0;
      Form.Placement.Island = e.island;
      Form.Placement.FromFront = true;
      Form.Placement.DistanceB = e.distanceB;
      Form.AddCabinetEntry({e.cabinet, c.name, c.width, c.depth, c.height, false, 0, 0, 0, e.turn});
    }
    Form.Placement.UpperItem = 0;
    Form.Placement.Island = false;
    Form.Placement.FromLeft = true;
    Build();
    Form.FloorPlan().ClearFloorSlots();
    Form.FloorPlan().BuildFloorPlan();
    const int entries = Form.Rooms().Cabinets(0);
    ASSERT_EQ(entries, int(layout.entries.size()));
    // Each cabinet's texts as a person reads them: its label with its width
    // (on one line or two), and its depth.
    struct Drawn {
      int slot;
      std::string text;
      TBox box;
    };
    std::vector<TBox> outlines;
    std::vector<Drawn> texts;
    for (int k = 1; k <= entries; ++k) {
      const TFloorSlot& f = Room->FloorSlots[std::size_t(k - 1)];
      TBox outline;
      Drawn line{k, "", {}}, depth{k, "", {}};
      for (const auto& child : f.FL->Children()) {
        if (const auto* cube = dynamic_cast<const TCube*>(child.get()); cube && cube->Visible) outline.Add(InPlan(*cube));
        const auto* t = dynamic_cast<const TSpaceText*>(child.get());
        if (!t || !t->Visible || t->Text.empty()) continue;
        if (t->Name() == "RMFloor" + std::to_string(k)) {
          line.text = t->Text + line.text;
          line.box.Add(InPlan(*t));
        } else if (t->HorizontalAlign == THorizontalAlign::Left) {
          line.text += t->Text;
          line.box.Add(InPlan(*t));
        } else {
          depth.text = t->Text;
          depth.box.Add(InPlan(*t));
        }
      }
      ASSERT_FALSE(outline.Empty()) << "slot " << k;
      ASSERT_FALSE(line.box.Empty()) << "slot " << k;
      outlines.push_back(outline);
      texts.push_back(line);
      if (!depth.box.Empty()) texts.push_back(depth);
    }
    auto overlap = [](const TBox& a, const TBox& b) {
      return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.z < b.Max.z && b.Min.z < a.Max.z;
    };
    auto within = [](const TBox& a, const TBox& in) {
      return a.Min.x >= in.Min.x && a.Max.x <= in.Max.x && a.Min.z >= in.Min.z && a.Max.z <= in.Max.z;
    };
    auto gap = [](const TBox& a, const TBox& b) {
      return std::max({a.Min.x - b.Max.x, b.Min.x - a.Max.x, a.Min.z - b.Max.z, b.Min.z - a.Max.z});
    };
    auto where = [](const TBox& b) {
      std::ostringstream s;
      s << "(" << b.Min.x << "," << b.Min.z << ")-(" << b.Max.x << "," << b.Max.z << ")";
      return s.str();
    };
    auto label = [&](int slot) { return texts[std::size_t(std::find_if(texts.begin(), texts.end(), [&](const Drawn& d) {
                                                        return d.slot == slot;
                                                      }) - texts.begin())].text; };
    const double halfDepth = layout.roomDepth / 2, halfWidth = layout.roomWidth / 2;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const Drawn& d = texts[i];
      const std::string who = "\"" + d.text + "\" of " + label(d.slot) + " at " + where(d.box);
      const TBox& own = outlines[std::size_t(d.slot - 1)];
      EXPECT_TRUE(d.box.Min.x >= -halfDepth && d.box.Max.x <= halfDepth && d.box.Min.z >= -halfWidth &&
                  d.box.Max.z <= halfWidth)
          << who << " passes a wall";
      const bool inOwn = within(d.box, own);
      EXPECT_TRUE(inOwn || (!overlap(d.box, own) && gap(d.box, own) <= 3.01))
          << who << " is neither inside nor beside its own cabinet " << where(own);
      for (int j = 1; j <= entries; ++j) {
        if (j == d.slot) continue;
        const TBox& other = outlines[std::size_t(j - 1)];
        if (!overlap(d.box, other)) continue;
        EXPECT_TRUE(inOwn && overlap(own, other))
            << who << " lies on the outline of " << label(j) << " " << where(other);
      }
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(overlap(d.box, texts[j].box)) << who << " lies on \"" << texts[j].text << "\" of " << label(texts[j].slot);
    }
  }
}

// The reported kitchen, on each wall, written in inches, decimals or mm (the
// rear wall's in mm, "A6: 381"): a 45 corner cabinet in the corner, a 24
// in. base, a 60 in. sink base, and two narrow wall cabinets (12 and 15
// in.) hung over the base and over the base and the sink; and a tall 48 in.
// cabinet set in the middle of the room as an island turned 45, 135, 225
// and 315 degrees, in the usual room and a larger one. In a view of
// 837 x 598 (the window's opening size), 1000 x 720 and 1366 x 768, every
// text of the plan reads from left to right or up the page, never upside
// down; each word stands inside its own cabinet's outline or beside it (3
// in. at most off it), on no other cabinet's outline and, off its own, no
// nearer to another's; no text lies on another, none passes a wall. A wall
// cabinet's text may stand inside its own outline over the base it hangs
// above, never on another cabinet's; no base's text lies on the wall
// cabinet over it.
TEST_F(RoomBuild, FloorPlanTextsOfNarrowWallCabinetsAndTurnedIslandsStandOnTheirOwnCabinet) {
  struct Cabinet {
    const char* name;
    double width, depth, height;
    bool corner45;
  };
  struct Entry {
    int cabinet;  // from 1, as the label reads
    const char* wall;
    double distance;
    bool upper;
    const char* line;   // the label and the width as the plan writes them
    const char* depth;  // the depth
    bool island = false;
    double turn = 0;
  };
  struct Layout {
    std::string what;
    double roomWidth, roomDepth;
    std::function<std::string(double)> length;  // as the lengths are written
    std::vector<Cabinet> cabinets;
    std::vector<Entry> entries;
  };
  const auto inches = [](double v) { return Sixteenths(v); };
  const auto decimals = [](double v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << v;
    return s.str();
  };
  const auto millimetres = [](double v) { return std::to_string(std::lround(v * 25.4)); };
  const std::vector<Cabinet> kitchen = {{"Base24.dat", 24, 24, 34.5, false},  {"Corner45.dat", 36, 24, 34.5, true},
                                        {"Sink60.dat", 60, 24, 34.5, false},  {"Tall48.dat", 48, 24, 84, false},
                                        {"Wall12.dat", 12, 12, 30, false},    {"Wall15.dat", 15, 12, 30, false}};
  // The kitchen on each wall, its lengths in inches, decimals or mm: a 24,
  // a 36 corner and a 60 base, a 12 and a 15 wall cabinet (12 deep).
  struct Written {
    const char* unit;
    std::function<std::string(double)> length;
    const char *a1, *a5, *a6, *a2, *a3, *deep, *shallow;
  };
  const Written in{"inches", inches, "A1: 24", "A5: 12", "A6: 15", "A2: 36", "A3: 60", "24", "12"};
  const Written dec{"decimals", decimals, "A1: 24.00", "A5: 12.00", "A6: 15.00", "A2: 36.00", "A3: 60.00", "24.00", "12.00"};
  const Written mm{"mm", millimetres, "A1: 610", "A5: 305", "A6: 381", "A2: 914", "A3: 1524", "610", "305"};
  std::vector<Layout> layouts;
  for (const auto& [wall, w] : {std::pair{"Front", in}, std::pair{"Front", dec}, std::pair{"Rear", mm},
                                std::pair{"Left", dec}, std::pair{"Right", in}})
    layouts.push_back({std::string("the kitchen on the ") + wall + " wall in " + w.unit,
                       216,
                       180,
                       w.length,
                       kitchen,
                       {{1, wall, 48, false, w.a1, w.deep},
                        {5, wall, 48, true, w.a5, w.shallow},
                        {6, wall, 60, true, w.a6, w.shallow},
                        {2, wall, 0, false, w.a2, w.deep},
                        {3, wall, 72, false, w.a3, w.deep}}});
  for (const auto& [width, depth] : {std::pair{216.0, 180.0}, std::pair{360.0, 240.0}})
    for (const double turn : {45.0, 135.0, 225.0, 315.0})
      layouts.push_back({"the tall island turned " + std::to_string(int(turn)) + " in a room of " +
                             std::to_string(int(width)) + " x " + std::to_string(int(depth)),
                         width,
                         depth,
                         inches,
                         {{"Tall48.dat", 48, 24, 84, false}},
                         {{1, "Front", (width - 48) / 2, false, "A1: 48", "24", true, turn}}});

  TCamera& camera = S.Root().AddChild<TCamera>("RoomCamera");
  for (const auto& [viewWidth, viewHeight] : {std::pair{837, 598}, std::pair{1000, 720}, std::pair{1366, 768}})
    for (const Layout& layout : layouts) {
      SCOPED_TRACE(layout.what + " in a view of " + std::to_string(viewWidth) + " x " + std::to_string(viewHeight));
      LayOutDimensionsOnRebuild(layout.length);
      Form.FloorPlan().ViewWidth = viewWidth;
      Form.FloorPlan().ViewHeight = viewHeight;
      Form.RoomSize.Width = layout.roomWidth;
      Form.RoomSize.Depth = layout.roomDepth;
      std::memset(Project.get(), 0, sizeof(TProjectRecord));
      for (std::size_t i = 0; i < layout.cabinets.size(); ++i) {
        const Cabinet& c = layout.cabinets[i];
        TCabinetRecord r = Named(c.name, "Oak", c.width, c.depth, c.height);
        r.Milling[MillingItem::Corner45] = c.corner45 ? 1 : 0;
        ASSERT_TRUE(CopyCabinetToSlot(r, *Project, int(i), TSlotCopy::KeepReserved));
      }
      Project->CabinetCount = int(layout.cabinets.size());
      Form.Rooms().CabinetCount[0] = 0;
      for (const Entry& e : layout.entries) {
        const Cabinet& c = layout.cabinets[std::size_t(e.cabinet - 1)];
        Form.Placement.CurrentWall = e.wall;
        Form.Placement.FromLeft = true;
        Form.Placement.DistanceA = e.distance;
        Form.Placement.UpperItem = e.upper ? 1 : 0;
        Form.Placement.Island = e.island;
        Form.Placement.FromFront = true;
        Form.Placement.DistanceB = (Form.RoomSize.Depth - c.depth) / 2;
        Form.AddCabinetEntry({e.cabinet, c.name, c.width, c.depth, c.height, c.corner45, 0, 0, 0, e.turn});
      }
      Form.Placement.UpperItem = 0;
      Form.Placement.Island = false;
      Build();
      Form.FloorPlan().ClearFloorSlots();
      Form.FloorPlan().BuildFloorPlan();
      const int entries = Form.Rooms().Cabinets(0);
      ASSERT_EQ(entries, int(layout.entries.size()));

      // The page as the plan's camera shows it: right and up.
      Room->FloorPlan->Visible = true;
      TRoomCamera::AimAtFloorPlan(camera, Room->FloorPlan);
      const TCamera::TView v = camera.View();
      const TVec3d right = Normalized(Cross(v.Forward, v.Up)), up = Normalized(v.Up);
      const std::optional<TAffine> toPlan = Room->FloorPlan->WorldMatrix().Inverse();
      ASSERT_TRUE(toPlan);
      // A node's drawn face on the plan's floor.
      auto onFloor = [&](const TNode& n, bool solid) {
        const TBox b = n.LocalBounds();
        const TAffine m = *toPlan * n.WorldMatrix();
        std::vector<std::pair<double, double>> points;
        for (int i = 0; i < 8; ++i) {
          if (!solid && (i & 4)) continue;  // a text's face, not its extrusion
          const TVec3d p = m.Apply({i & 1 ? b.Max.x : b.Min.x, i & 2 ? b.Max.y : b.Min.y,
                                    solid ? (i & 4 ? b.Max.z : b.Min.z) : b.Max.z});
          points.push_back({p.x, p.z});
        }
        return points;
      };
      struct Drawn {
        int slot;
        std::string text;
        std::vector<std::pair<double, double>> corners;
        std::vector<const TSpaceText*> nodes;
      };
      std::vector<test::TDrawnShape> outlines;
      std::vector<Drawn> texts;
      for (int k = 1; k <= entries; ++k) {
        const TFloorSlot& f = Room->FloorSlots[std::size_t(k - 1)];
        std::vector<std::pair<double, double>> outline;
        Drawn line{k, "", {}, {}}, depth{k, "", {}, {}};
        std::string label, width;
        for (const auto& child : f.FL->Children()) {
          if (const auto* cube = dynamic_cast<const TCube*>(child.get()); cube && cube->Visible)
            for (const auto& p : onFloor(*cube, true)) outline.push_back(p);
          const auto* t = dynamic_cast<const TSpaceText*>(child.get());
          if (!t || !t->Visible || t->Text.empty()) continue;
          Drawn& into = t->Name() == "RMFloor" + std::to_string(k) || t->HorizontalAlign == THorizontalAlign::Left
                            ? line
                            : depth;
          (t->Name() == "RMFloor" + std::to_string(k) ? label : into.text) += t->Text;
          for (const auto& p : onFloor(*t, false)) into.corners.push_back(p);
          into.nodes.push_back(t);
        }
        line.text = label + line.text;
        if (f.CXFloor->Visible) {
          const TAffine m = *toPlan * f.CXFloor->WorldMatrix();
          for (const TContour& c : f.CXFloor->Contours)
            for (const TVec3f& n : c.Nodes) {
              const TVec3d p = m.Apply({n.x, n.y, n.z});
              outline.push_back({p.x, p.z});
            }
        }
        const Entry& e = layout.entries[std::size_t(k - 1)];
        EXPECT_EQ(line.text, e.line) << "slot " << k;
        EXPECT_EQ(depth.text, e.depth) << "slot " << k;
        outlines.push_back(test::TDrawnShape::Around(outline));
        ASSERT_FALSE(outlines.back().Empty()) << "slot " << k;
        texts.push_back(line);
        if (!depth.corners.empty()) texts.push_back(depth);
      }
      const double halfDepth = Form.RoomSize.Depth / 2, halfWidth = Form.RoomSize.Width / 2;
      const test::TDrawnShape room = test::TDrawnShape::Around(
          {{-halfDepth, -halfWidth}, {halfDepth, -halfWidth}, {halfDepth, halfWidth}, {-halfDepth, halfWidth}});
      auto label = [&](int slot) { return layout.entries[std::size_t(slot - 1)].line; };
      std::vector<test::TDrawnShape> boxes;
      for (const Drawn& d : texts) {
        const std::string who = "\"" + d.text + "\" of " + label(d.slot);
        // Each text reads from left to right, or up the page; a text that
        // reads down the page or from right to left is upside down.
        for (const TSpaceText* t : d.nodes) {
          const TVec3d reads = Normalized(t->WorldMatrix().X);
          const double r = Dot(reads, right), u = Dot(reads, up);
          EXPECT_TRUE(r > 1e-6 || (r > -1e-6 && u > 0))
              << who << ": \"" << t->Text << "\" reads at " << std::atan2(u, r) * 180 / M_PI << " degrees";
        }
        const test::TDrawnShape box = test::TDrawnShape::Around(d.corners);
        boxes.push_back(box);
        EXPECT_TRUE(room.Holds(box)) << who << " passes a wall";
        // Each word of it inside its own outline, or beside it, and on no
        // other cabinet's but one its own hangs over or stands under.
        const test::TDrawnShape& own = outlines[std::size_t(d.slot - 1)];
        for (const TSpaceText* t : d.nodes) {
          const test::TDrawnShape word = test::TDrawnShape::Around(onFloor(*t, false));
          const bool inOwn = own.Holds(word);
          EXPECT_TRUE(inOwn || (!own.Meets(word) && own.Gap(word) <= 3.01))
              << who << ": \"" << t->Text << "\""
              << (own.Meets(word) ? " lies across its own outline"
                                  : " stands " + std::to_string(own.Gap(word)) + " in. off its own outline");
          for (int j = 1; j <= entries; ++j) {
            if (j == d.slot) continue;
            const test::TDrawnShape& other = outlines[std::size_t(j - 1)];
            if (other.Meets(word)) {
              const bool hangsOver = layout.entries[std::size_t(d.slot - 1)].upper && !layout.entries[std::size_t(j - 1)].upper;
              EXPECT_TRUE(inOwn && hangsOver && own.Meets(other))
                  << who << ": \"" << t->Text << "\" lies on " << label(j);
            } else if (!inOwn) {
              // Off its own outline, no other cabinet is clearly (an inch)
              // nearer to it: it would read as that cabinet's.
              EXPECT_GE(other.Gap(word) + 1.0, own.Gap(word))
                  << who << ": \"" << t->Text << "\" stands nearer to " << label(j) << " than to its own cabinet";
            }
          }
        }
        for (std::size_t j = 0; j + 1 < boxes.size(); ++j)
          EXPECT_FALSE(boxes[j].Meets(box)) << who << " lies on \"" << texts[j].text << "\" of " << label(texts[j].slot);
      }
    }
}

// Whether `text` reads where `eye` sees it: it faces the eye (seen from its
// back it reads mirrored), and reads from left to right and upright on the
// screen.
void ExpectReadsFrom(const TViewCamera& eye, const TSpaceText& text, const std::string& who) {
  constexpr int kWidth = 1000, kHeight = 720;
  const TAffine world = text.WorldMatrix();
  const TVec3d middle = world.Apply(text.LocalBounds().Centre());
  const double facing = Dot(Normalized(eye.Position - middle), Normalized(world.Z));
  EXPECT_GT(facing, 0.05) << who << " is seen " << std::acos(std::clamp(facing, -1.0, 1.0)) * 180 / M_PI
                          << " degrees off square";
  double x0, y0, xr, yr, xu, yu;
  ASSERT_TRUE(eye.ProjectToPixel(middle, kWidth, kHeight, x0, y0)) << who;
  ASSERT_TRUE(eye.ProjectToPixel(middle + Normalized(world.X) * 0.1, kWidth, kHeight, xr, yr));
  ASSERT_TRUE(eye.ProjectToPixel(middle + Normalized(world.Y) * 0.1, kWidth, kHeight, xu, yu));
  EXPECT_GT(xr - x0, 0) << who << " reads from right to left";
  EXPECT_GT(y0 - yu, std::abs(xu - x0)) << who << " does not stand upright";
}

// What a room cabinet's slot draws of the cabinet itself (no texts or
// arrows), in the slot's frame: every part's eight corners, an extrusion by
// the nodes of its outline at both ends.
void AddDrawnParts(TBox& box, const TNode& node, const TAffine& frame) {
  if (!node.Visible || node.Kind() == TNodeKind::SpaceText || node.Kind() == TNodeKind::ArrowLine) return;
  if (node.Kind() == TNodeKind::ExtrusionSolid) {
    const auto& x = static_cast<const TExtrusionSolid&>(node);
    for (const TContour& c : x.Contours)
      for (const TVec3f& n : c.Nodes)
        for (const double z : {0.0, double(x.Height)}) box.Add(frame.Apply({n.x, n.y, z}));
  } else if (const TBox own = node.LocalBounds(); !own.Empty()) {
    for (int i = 0; i < 8; ++i)
      box.Add(frame.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y, i & 4 ? own.Max.z : own.Min.z}));
  }
  for (const auto& child : node.Children()) AddDrawnParts(box, *child, frame * child->LocalMatrix());
}
TBox DrawnParts(const TCabinetSlot& s) {
  TBox box;
  for (const auto& child : s.Cabinet->Children())
    if (child.get() != s.Dims) AddDrawnParts(box, *child, child->LocalMatrix());
  return box;
}

// The 3D room seen by its camera, normal, from overhead and after a drag
// half round it: every cabinet's label, width, depth and height read from
// left to right and upright where the camera stands, facing it, never
// mirrored; each stands by its own cabinet and touches no other cabinet,
// and along the front and the rear wall none covers another cabinet's text
// on the screen. The kitchen stands on each wall in turn, then on the rear
// wall with a corner cabinet as an island in the middle turned by every
// eighth of a turn, 360 as 0.
TEST_F(RoomBuild, RoomTextsReadFromTheCameraByTheirOwnCabinetAtEveryTurnAndWall) {
  struct Cabinet {
    const char* name;
    double width, depth, height;
    bool corner45;
  };
  const std::vector<Cabinet> kitchen = {{"Base24.dat", 24, 24, 34.5, false}, {"Corner45.dat", 48, 24, 34.5, true},
                                        {"Sink60.dat", 60, 24, 34.5, false}, {"Wall12.dat", 12, 12, 30, false},
                                        {"Wall15.dat", 15, 12, 30, false}};
  struct Entry {
    int cabinet;  // from 1
    std::string wall;
    double distance;
    bool island = false;
    double turn = 0;
  };
  struct Layout {
    std::string what;
    std::vector<Entry> entries;
  };
  // A2 the corner at 0, A1 at 48, A3 the sink at 72, A4 and A5 hung over
  // A1 and the sink's end.
  auto onWall = [](const std::string& wall, bool withCorner) {
    std::vector<Entry> e = {{1, wall, 48}, {3, wall, 72}, {4, wall, 48}, {5, wall, 60}};
    if (withCorner) e.insert(e.begin() + 1, {2, wall, 0});
    return e;
  };
  std::vector<Layout> layouts;
  for (const char* wall : {"Front", "Left", "Rear", "Right"})
    layouts.push_back({std::string("the kitchen on the ") + wall + " wall", onWall(wall, true)});
  for (int turn = 0; turn <= 360; turn += 45) {
    std::vector<Entry> e = onWall("Rear", false);
    e.push_back({2, "Front", (160.0 - 48) / 2, true, double(turn)});
    layouts.push_back({"the corner cabinet an island turned " + std::to_string(turn), e});
  }

  LayOutDimensionsOnRebuild([](double v) { return std::to_string(std::lround(v * 25.4)); });
  Form.RoomSize = {160, 160, 96};
  std::memset(Project.get(), 0, sizeof(TProjectRecord));
  for (std::size_t i = 0; i < kitchen.size(); ++i) {
    const Cabinet& c = kitchen[i];
    TCabinetRecord r = Named(c.name, "Oak", c.width, c.depth, c.height);
    r.Milling[MillingItem::Corner45] = c.corner45 ? 1 : 0;
    ASSERT_TRUE(CopyCabinetToSlot(r, *Project, int(i), TSlotCopy::KeepReserved));
  }
  Project->CabinetCount = int(kitchen.size());
  TCamera& camera = S.Root().AddChild<TCamera>("RoomCamera");
  Form.Camera().RoomCamera = &camera;
  Room->Room->Visible = true;
  constexpr int kWidth = 1000, kHeight = 720;

  // Where the island's texts stand turned 0, which 360 must repeat.
  std::map<std::string, TVec3d> atNought;
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.what);
    Form.Rooms().CabinetCount[0] = 0;
    for (const Entry& e : layout.entries) {
      const Cabinet& c = kitchen[std::size_t(e.cabinet - 1)];
      Form.Placement.CurrentWall = e.wall;
      Form.Placement.FromLeft = true;
      Form.Placement.DistanceA = e.distance;
      Form.Placement.UpperItem = c.depth <= 12 ? 1 : 0;
      Form.Placement.Island = e.island;
      Form.Placement.FromFront = true;
      Form.Placement.DistanceB = (Form.RoomSize.Depth - c.depth) / 2;
      Form.AddCabinetEntry({e.cabinet, c.name, c.width, c.depth, c.height, c.corner45, 0, 0, 0, e.turn});
    }
    Form.Placement.UpperItem = 0;
    Form.Placement.Island = false;
    Build();
    const int entries = Form.Rooms().Cabinets(0);
    ASSERT_EQ(entries, int(layout.entries.size()));
    std::vector<TBox> parts;
    for (int k = 1; k <= entries; ++k) {
      parts.push_back(DrawnParts(Slot(k)));
      // No part reaches past the cabinet's own width.
      const Cabinet& c = kitchen[std::size_t(layout.entries[std::size_t(k - 1)].cabinet - 1)];
      EXPECT_NEAR(parts.back().Size().z, c.width, 0.5) << c.name;
    }

    for (const char* view : {"normal", "overhead", "dragged half round"}) {
      SCOPED_TRACE(std::string("the ") + view + " view");
      TRoomCamera::AimAtRoom(camera, Room->Room);
      Form.Camera().CameraViewClick(std::string(view) == "overhead");
      if (std::string(view) == "dragged half round") camera.MoveAroundTarget(0, 180);
      Form.Camera().TurnTextsToEye();
      const TViewCamera eye = TViewCamera::FromNode(camera);
      for (const Entry& e : layout.entries) {
        if (!e.island || (e.turn != 0 && e.turn != 360)) continue;
        const TCabinetTexts& t = Slot(int(layout.entries.size())).Texts;
        for (const TSpaceText* text : {t.Label, t.Width, t.Height, t.Depth}) {
          const TVec3d at = text->WorldMatrix().Apply(text->LocalBounds().Centre());
          const std::string key = std::string(view) + " " + text->Text;
          if (e.turn == 0) {
            atNought[key] = at;
          } else {
            ASSERT_TRUE(atNought.count(key)) << key;
            EXPECT_NEAR(Length(at - atNought[key]) * 32, 0, 1e-3) << "\"" << text->Text << "\" turned 360 stands elsewhere";
          }
        }
      }

      struct Drawn {
        int slot;
        const TSpaceText* text;
        test::TDrawnShape shape;  // on the screen
      };
      std::vector<Drawn> drawn;
      for (int k = 1; k <= entries; ++k) {
        const TCabinetSlot& slot = Slot(k);
        ASSERT_TRUE(slot.Cabinet->Visible) << "slot " << k;
        const TCabinetTexts& t = slot.Texts;
        ASSERT_NE(t.Label, nullptr) << "slot " << k;
        EXPECT_EQ(t.Label->Text, "A" + std::to_string(layout.entries[std::size_t(k - 1)].cabinet) + ": ");
        ASSERT_NE(t.Width, nullptr);
        ASSERT_NE(t.Height, nullptr);
        ASSERT_NE(t.Depth, nullptr);
        for (const TSpaceText* text : {t.Label, t.Width, t.Height, t.Depth}) {
          const std::string who = "\"" + text->Text + "\" of " + t.Label->Text;
          const TAffine world = text->WorldMatrix();
          const TBox own = text->LocalBounds();
          ExpectReadsFrom(eye, *text, who);
          // By its own cabinet: within an inch of its parts' outline, over
          // no more than a few lines above its top.
          auto corners = [&](const TCabinetSlot& in) {
            const std::optional<TAffine> toSlot = in.Cabinet->WorldMatrix().Inverse();
            std::vector<TVec3d> points;
            for (int i = 0; i < 8; ++i)
              points.push_back(toSlot->Apply(world.Apply({i & 1 ? own.Max.x : own.Min.x,
                                                          i & 2 ? own.Max.y : own.Min.y,
                                                          i & 4 ? own.Max.z : own.Min.z})));
            return points;
          };
          const TBox& ownParts = parts[std::size_t(k - 1)];
          for (const TVec3d& p : corners(slot)) {
            EXPECT_TRUE(p.x >= ownParts.Min.x - 1 && p.x <= ownParts.Max.x + 1 && p.z >= ownParts.Min.z - 1 &&
                        p.z <= ownParts.Max.z + 1)
                << who << " stands off its cabinet, at " << p.x << ", " << p.z;
            EXPECT_TRUE(p.y >= ownParts.Min.y - 1e-3 && p.y <= ownParts.Max.y + 4 * t.TextHeight)
                << who << " stands off its cabinet, at height " << p.y;
          }
          // Touches no other cabinet.
          for (int j = 1; j <= entries; ++j) {
            if (j == k) continue;
            const TBox& other = parts[std::size_t(j - 1)];
            TBox b;
            for (const TVec3d& p : corners(Slot(j))) b.Add(p);
            const bool meets = b.Min.x < other.Max.x - 1e-6 && b.Max.x > other.Min.x + 1e-6 &&
                               b.Min.y < other.Max.y - 1e-6 && b.Max.y > other.Min.y + 1e-6 &&
                               b.Min.z < other.Max.z - 1e-6 && b.Max.z > other.Min.z + 1e-6;
            EXPECT_FALSE(meets) << who << " lies in " << Slot(j).Texts.Label->Text;
          }
          std::vector<std::pair<double, double>> onScreen;
          for (int i = 0; i < 8; ++i) {
            double x, y;
            ASSERT_TRUE(eye.ProjectToPixel(world.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y,
                                                        i & 4 ? own.Max.z : own.Min.z}),
                                           kWidth, kHeight, x, y));
            onScreen.push_back({x, y});
          }
          drawn.push_back({k, text, test::TDrawnShape::Around(onScreen)});
        }
      }
      // No text on the screen over another cabinet's along the front and
      // the rear wall, which the camera sees across. Along a side wall the
      // camera looks down the run, and the island stands beyond the rear
      // wall's cabinets from the camera, or before them dragged round: what
      // is written on the one may stand in front of what is written on the
      // other, as the one stands in front of the other.
      auto notAcross = [&](int slot) {
        const Entry& e = layout.entries[std::size_t(slot - 1)];
        return e.island || e.wall == "Left" || e.wall == "Right";
      };
      for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b) {
          if (drawn[a].slot == drawn[b].slot || notAcross(drawn[a].slot) || notAcross(drawn[b].slot)) continue;
          EXPECT_FALSE(drawn[a].shape.Meets(drawn[b].shape)) << "\"" << drawn[a].text->Text << "\" of " << Slot(drawn[a].slot).Texts.Label->Text
                             << " lies on \"" << drawn[b].text->Text << "\" of "
                             << Slot(drawn[b].slot).Texts.Label->Text;
        }
    }
    Form.Camera().CameraViewClick(false);
  }
}

// A furnishing's label and lengths, the free space measured beside a
// cabinet and beside a furnishing, and the room's own width and depth read
// where the camera sees them, normal, from overhead and dragged half round,
// with the items on each wall in turn; a furnishing's stand within a few
// inches of what it draws, beside their arrows.
TEST_F(RoomBuild, FurnishingTextsAndFreeSpacesReadFromTheCameraOnEveryWall) {
  TCamera& camera = S.Root().AddChild<TCamera>("RoomCamera");
  Form.Camera().RoomCamera = &camera;
  Room->Room->Visible = true;
  Room->FTWText->Text = "216";
  Room->LFWText->Text = "180";
  for (const char* wall : {"Front", "Left", "Rear", "Right"}) {
    SCOPED_TRACE(std::string("on the ") + wall + " wall");
    Form.Rooms().CabinetCount[0] = 0;
    Form.Rooms().FurnishCount[0] = 0;
    Form.Placement.CurrentWall = wall;
    Form.Placement.Island = false;
    Form.Placement.DistanceA = 10;
    Form.AddCabinetEntry({1, "Base.dat", 36, 24, 34.5});
    Form.Placement.CurrentWall = wall;
    Form.Placement.DistanceA = 80;
    Form.AddFurnishEntry({"Range", 30, 27, 36});
    Build();
    Form.Building().RefreshRoomFurnish();
    const TFurnishSlot& f = Room->FurnishSlots[0];
    ASSERT_TRUE(f.Furnish->Visible);
    Slots->Select(TSlotFamily::Cabinet, 1);
    Form.Measures().MeasureCabinet();
    Slots->Select(TSlotFamily::Furnish, 1);
    Form.Measures().MeasureFurnish();
    ASSERT_TRUE(Slot(1).MArrow->Visible);
    ASSERT_TRUE(f.FArrow->Visible);
    TBox drawn = ShownModelBounds(*f.Furnish->Master());
    for (const char* view : {"normal", "overhead", "dragged half round"}) {
      SCOPED_TRACE(std::string("the ") + view + " view");
      TRoomCamera::AimAtRoom(camera, Room->Room);
      Form.Camera().CameraViewClick(std::string(view) == "overhead");
      if (std::string(view) == "dragged half round") camera.MoveAroundTarget(0, 180);
      Form.Camera().TurnTextsToEye();
      const TViewCamera eye = TViewCamera::FromNode(camera);
      for (const TSpaceText* t : {f.FurnLabel, f.FWDText, f.FHTText}) {
        ExpectReadsFrom(eye, *t, "the range's \"" + t->Text + "\"");
        const TAffine toItem = *f.Furnish->WorldMatrix().Inverse() * t->WorldMatrix();
        const TBox own = t->LocalBounds();
        for (int i = 0; i < 8; ++i) {
          const TVec3d p = toItem.Apply({i & 1 ? own.Max.x : own.Min.x, i & 2 ? own.Max.y : own.Min.y,
                                         i & 4 ? own.Max.z : own.Min.z});
          EXPECT_TRUE(p.x >= drawn.Min.x - 8 && p.x <= drawn.Max.x + 8 && p.z >= drawn.Min.z - 8 &&
                      p.z <= drawn.Max.z + 8 && p.y <= drawn.Max.y + 12)
              << "the range's \"" << t->Text << "\" stands off it, at " << p.x << ", " << p.y << ", " << p.z;
        }
      }
      ExpectReadsFrom(eye, *Slot(1).MText, "the free space beside A1, \"" + Slot(1).MText->Text + "\"");
      ExpectReadsFrom(eye, *f.FText, "the free space beside the range, \"" + f.FText->Text + "\"");
      if (std::string(view) != "overhead")
        for (const TSpaceText* t : {Room->FTWText, Room->LFWText})
          ExpectReadsFrom(eye, *t, "the room's \"" + t->Text + "\"");
    }
    Form.Camera().CameraViewClick(false);
  }
}

TEST_F(RoomBuild, FurnishingsStandOnTheFloorOrHangAtTheirElevation) {
  Form.Placement.CurrentWall = "Left";
  Form.Placement.DistanceA = 40;
  Form.AddFurnishEntry({"Range", 36, 27, 36});
  Form.Placement.CurrentWall = "Rear";
  Form.Placement.DistanceA = 12;
  Form.Placement.UpperItem = 1;
  Form.AddFurnishEntry({"Window A", 48, 1, 48, 80});
  Form.Building().RefreshRoomFurnish();
  EXPECT_EQ(Room->FurnishSlots[0].Furnish->Master(), Room->Models.Range);
  EXPECT_EQ(Room->FurnishSlots[1].Furnish->Master(), Room->Models.WindowA);
  const double floor = -Form.RoomSize.Height / 2;
  const auto& F = Form.Rooms().Furn;
  struct Case {
    int Entry;
    const char* Wall;
    double A, W, D, Y;
  };
  for (Case c : {Case{0, "Left", 40, 36, 27, floor + 18}, Case{1, "Rear", 12, 48, 1, floor - 24 + 80}}) {
    SCOPED_TRACE(c.Entry);
    const TProxy& p = *Room->FurnishSlots[std::size_t(c.Entry)].Furnish;
    EXPECT_TRUE(p.Visible);
    const auto at = WallPlacement(c.Wall, true, c.A, c.W, c.D, Form.RoomSize);
    EXPECT_NEAR(p.Position.x, at->X, 1e-4);
    EXPECT_NEAR(p.Position.z, at->Z, 1e-4);
    EXPECT_NEAR(p.Position.y, c.Y, 1e-4);
    EXPECT_EQ(F.X[c.Entry][0], double(p.Position.x));
    EXPECT_EQ(F.Y[c.Entry][0], double(p.Position.y));
    EXPECT_EQ(F.Turn[c.Entry][0], double(p.TurnAngle()));
  }
  EXPECT_FALSE(Room->FurnishSlots[2].Furnish->Visible);
  EXPECT_EQ(Form.Placement.CurrentWall, "Front");
  EXPECT_EQ(Form.Placement.DistanceA, 0);
  // Its label's box: Move asks for the distance along its wall.
  Writes = 0;
  Form.AskLength = [](const std::string& prompt, double) -> std::optional<double> {
    return prompt == "Wall To Left Side:" ? 70.0 : 1.0;
  };
  Script.Answers = {TBoxButton::Yes};
  EXPECT_EQ(Form.Placing().Pick(TSlotFamily::Furnish, 1), TPickAnswer::Move);
  EXPECT_NE(Script.Shown.back().Message.find("reposition this furnishing."), std::string::npos);
  EXPECT_DOUBLE_EQ(F.DistanceA[0][0], 70);
  EXPECT_NEAR(F.Z[0][0], WallPlacement("Left", true, 70, 36, 27, Form.RoomSize)->Z, 1e-4);
  EXPECT_NEAR(F.Y[0][0], floor + 18, 1e-4) << "a move keeps the level";
  EXPECT_EQ(Writes, 1);
  // Undo takes the window, the furnishing placed last.
  Writes = 0;
  EXPECT_TRUE(Form.Building().UndoLastFurnish());
  EXPECT_FALSE(Room->FurnishSlots[1].Furnish->Visible);
  EXPECT_EQ(Form.Rooms().Furnishings(0), 1);
  EXPECT_EQ(Writes, 1);
}

TEST_F(RoomBuild, WallHighlightAndRoomSwitches) {
  Build();
  TCube red, white;
  red.Material.SetImage("Red.jpg");
  white.Material.SetImage("White.jpg");
  Form.RedSwatch = &red;
  Form.WhiteSwatch = &white;
  Form.Placement.CurrentWall = "Rear";
  Form.Building().HighlightCurrentWall();
  EXPECT_TRUE(Room->RearGrid->Visible);
  EXPECT_FALSE(Room->FrontGrid->Visible || Room->LeftGrid->Visible || Room->RightGrid->Visible);
  EXPECT_EQ(Room->RearText->Material.Texture.ImageName, "Red.jpg");
  for (const TSpaceText* t : {Room->FrontText, Room->LeftText, Room->RightText})
    EXPECT_EQ(t->Material.Texture.ImageName, "White.jpg") << t->Name();
  Form.Placement.CurrentWall = "front";
  Form.Building().HighlightCurrentWall();
  EXPECT_TRUE(Room->RearGrid->Visible) << "a wall name in other letter case changes nothing";
  EXPECT_EQ(Room->RearText->Material.Texture.ImageName, "Red.jpg");

  Form.Building().ShowRoomDims(false);
  EXPECT_FALSE(Slot(1).Dims->Visible || Room->FurnishSlots[0].FurnDims->Visible || Room->FloorText->Visible);
  EXPECT_FALSE(Room->RearGrid->Visible || Room->FTWArrow->Visible || Room->LFWArrow->Visible);
  Form.Building().ShowRoomOpenings(true);
  EXPECT_FALSE(Slot(1).Drawers->Visible || Slot(20).Doors->Visible);
}

TEST_F(RoomBuild, IslandToggleAndRotateKeepTheModelsTurnInTheCabinetsOwnEntryOnly) {
  // Project slot 2 is the island, entry 2 of this room.
  Build();
  Form.Placement.Island = true;
  Writes = 0;
  double modelTurn = 30;
  // Down on the cabinet that stands here as an island: it stays as it stands.
  EXPECT_EQ(Form.Placing().IslandClick(2, modelTurn, 48, 24), "");
  EXPECT_DOUBLE_EQ(modelTurn, 30);
  EXPECT_EQ(Cab().Turn[2][0], 180);
  EXPECT_TRUE(Form.Placement.IslandLook.ControlsEnabled);
  EXPECT_EQ(Writes, 0);
  // Released: the model turns back to 0, and the island stands against its
  // wall, turned as the wall is, and the room file says so.
  Form.Placement.Island = false;
  EXPECT_EQ(Form.Placing().IslandClick(2, modelTurn, 48, 24), "Island.dat");
  EXPECT_DOUBLE_EQ(modelTurn, 0);
  EXPECT_EQ(Cab().Island[2][0], 0);
  EXPECT_EQ(Cab().Turn[2][0], 0);
  EXPECT_EQ(Writes, 1);
  Writes = 0;
  struct Case {
    const char* Text;
    std::optional<double> Turn;
  };
  double turn = 0;
  for (Case c : {Case{"45", 45.0}, Case{" 45 ", 90.0}, Case{"-100", -10.0}, Case{"4x", std::nullopt},
                 Case{"", std::nullopt}, Case{"4.5", std::nullopt}, Case{"99999999999", std::nullopt}}) {
    SCOPED_TRACE(c.Text);
    const std::size_t errors = Errors.size();
    const double before = Cab().Turn[2][0];
    const auto t = Form.Placing().RotateClick(c.Text, 2, turn);
    EXPECT_EQ(t, c.Turn);
    if (t) {
      turn = *t;
      EXPECT_EQ(Cab().Turn[2][0], turn);
    } else {
      EXPECT_EQ(Errors.size(), errors + 1);
      EXPECT_EQ(Cab().Turn[2][0], before);
    }
  }
  // A cabinet that stands in no room here (slot 0 is the base, entry 0 of
  // room 0; room 1 holds nothing) keeps every entry as it was.
  Form.CurrentRoom = 1;
  EXPECT_FALSE(Form.Placing().StoreCabinetTurn(0, 77));
  Form.CurrentRoom = 0;
  EXPECT_NE(Cab().Turn[0][0], 77);
  EXPECT_EQ(Writes, 0) << "the turn waits for the next room write";
}

// Rotate on the island standing in this room turns it by the value from
// its own turn, whatever the model's preview was turned to since (a page
// shown again turns the preview back); a cabinet standing in no room here
// turns the preview's turn for the next placement.
TEST_F(RoomBuild, RotateTurnsAPlacedIslandByTheValueFromItsOwnTurn) {
  Build();
  ASSERT_EQ(Cab().Island[2][0], 1);
  ASSERT_EQ(Cab().Turn[2][0], 180);
  EXPECT_EQ(Form.Placing().RotateClick("45", 2, 0), 225.0);
  EXPECT_EQ(Cab().Turn[2][0], 225);
  EXPECT_EQ(Form.Placing().RotateClick("-90", 2, 45), 135.0);
  EXPECT_EQ(Cab().Turn[2][0], 135);
  Form.CurrentRoom = 1;
  EXPECT_EQ(Form.Placing().RotateClick("45", 2, 10), 55.0);
  Form.CurrentRoom = 0;
  EXPECT_EQ(Cab().Turn[2][0], 135);
}

// The island toggle on a wall cabinet standing in the room stands it free
// as an island where it stands, its back against its wall; its distance
// from the wall then moves it out, and a value that leaves it where it
// stands moves nothing; the toggle released stands it against its wall
// again. A distance from the wall typed for a cabinet against a wall is
// refused in words, and nothing is written.
TEST_F(RoomBuild, APlacedWallCabinetStandsFreeWhereItStandsAndMovesByItsDistanceFromTheWall) {
  Build();
  TPlacementState& P = Form.Placement;
  const TGroup& base = *Slot(1).Cabinet;
  const TVec3f onTheWall = base.Position;
  ASSERT_EQ(Cab().Island[0][0], 0);
  ASSERT_EQ(Cab().Wall[0][0].Get(), "Front");
  double modelTurn = 0;
  double typed = 0;
  Form.AskLength = [&typed](const std::string&, double) -> std::optional<double> { return typed; };
  auto typeFromWall = [&](double value) {
    typed = value;
    return Form.Placing().PlacementEditClick(TRoomPlacing::TPlacementEdit::PositionB, 0, true, true);
  };

  // A distance from the wall for a cabinet against it: refused, nothing
  // written, the page as it was.
  P.Island = false;
  P.DistanceB = 7;
  P.PositionB = "7";
  Writes = 0;
  Script.Answers = {TBoxButton::Ok};
  EXPECT_EQ(typeFromWall(500), "");
  EXPECT_TRUE(Script.Answers.empty());
  ASSERT_FALSE(Script.Shown.empty());
  EXPECT_EQ(Script.Shown.back().Message,
            "\"Base.dat\" stands against the Front wall: \"From front/back:\" places only an island, and nothing was "
            "changed. Press for island position first to stand it free in the room.");
  EXPECT_EQ(Writes, 0);
  EXPECT_EQ(Cab().DistanceB[0][0], 0);
  EXPECT_EQ(P.DistanceB, 7);
  EXPECT_EQ(P.PositionB, "7");
  EXPECT_EQ(base.Position, onTheWall);

  P.Island = true;
  EXPECT_EQ(Form.Placing().IslandClick(0, modelTurn, 36, 24), "") << "standing free where it stands is no move";
  EXPECT_EQ(Cab().Island[0][0], 1);
  EXPECT_EQ(Cab().DistanceB[0][0], 0);
  EXPECT_EQ(Cab().FromFront[0][0], 1);
  EXPECT_EQ(Writes, 1);
  EXPECT_EQ(base.Position, onTheWall);
  EXPECT_EQ(P.DistanceA, 10);
  EXPECT_EQ(P.PositionB, "0");
  EXPECT_TRUE(P.IslandLook.ControlsEnabled);

  EXPECT_EQ(typeFromWall(30), "Base.dat");
  EXPECT_EQ(Cab().DistanceB[0][0], 30);
  EXPECT_NEAR(base.Position.x, onTheWall.x + 30, 1e-4);
  EXPECT_EQ(typeFromWall(30), "") << "the same distance moves nothing";
  EXPECT_NEAR(base.Position.x, onTheWall.x + 30, 1e-4);

  P.Island = false;
  EXPECT_EQ(Form.Placing().IslandClick(0, modelTurn, 36, 24), "Base.dat");
  EXPECT_EQ(Cab().Island[0][0], 0);
  EXPECT_EQ(base.Position, onTheWall);
  EXPECT_FALSE(P.IslandLook.ControlsEnabled);
}

TEST_F(RoomBuild, EachCameraViewComesBackAtItsOwnAltitude) {
  TCamera camera;
  Form.Camera().RoomCamera = &camera;
  Form.Camera().CameraViewClick(true);
  EXPECT_EQ(Room->Room->Position.x, -10);
  EXPECT_EQ(camera.Position, (TVec3f{0, 10, 0}));
  EXPECT_EQ(Form.Camera().Altitude, 170);
  Form.Camera().AltitudeChange(120);
  EXPECT_FLOAT_EQ(camera.FocalLength, 120);
  Form.Camera().CameraViewClick(false);
  EXPECT_EQ(Room->Room->Position, (TVec3f{0, 0, 0}));
  EXPECT_EQ(camera.Position, (TVec3f{3.5f, 0, 0}));
  EXPECT_EQ(Form.Camera().Altitude, 85);
  EXPECT_FLOAT_EQ(camera.FocalLength, 85);
  Form.Camera().AltitudeChange(100);
  Form.Camera().CameraViewClick(true);
  EXPECT_EQ(Form.Camera().Altitude, 120);
  // The floor plan brings back the normal view's altitude.
  Form.Camera().RestoreNormalAltitude();
  EXPECT_FALSE(Form.Camera().CameraViewDown);
  EXPECT_FLOAT_EQ(camera.FocalLength, 100);
}

// The room's builds place each stored entry from its own values: the
// distances the tabs show, which the next placement uses, stay as they were.
TEST_F(RoomBuild, BuildsLeaveTheDistancesTheTabsShow) {
  TPlacementState& P = Form.Placement;
  P.Island = true;
  P.CurrentWall = "Rear";
  P.DistanceA = 96;
  P.DistanceB = 78;
  P.PositionA = P.FPositionA = "96";
  P.PositionB = P.FPositionB = "78";
  Build();
  Form.Building().RebuildRoomCabinet("Base.dat");
  // Drawing the plan (the plan switch) places nothing: the typed distances stay.
  Form.FloorPlan().BuildFloorPlan();
  EXPECT_EQ(P.CurrentWall, "Rear");
  EXPECT_TRUE(P.Island);
  EXPECT_EQ(P.DistanceA, 96);
  EXPECT_EQ(P.DistanceB, 78);
  EXPECT_EQ(P.PositionA, "96");
  EXPECT_EQ(P.FPositionA, "96");
  EXPECT_EQ(P.PositionB, "78");
  EXPECT_EQ(P.FPositionB, "78");

  Build();
  EXPECT_EQ(P.DistanceA, 96);
  EXPECT_EQ(P.PositionA, "96");
  EXPECT_EQ(P.DistanceB, 78);
  // The entries themselves stand where they were stored.
  EXPECT_NEAR(Slot(1).Cabinet->Position.z, WallPlacement("Front", true, 10, 36, 24, Form.RoomSize)->Z, 1e-4);

  // Furnishings built again leave 0 in all four fields, the Furnish tab's too.
  Form.Placement.CurrentWall = "Left";
  Form.AddFurnishEntry({"Range", 36, 27, 36});
  P.DistanceA = 130;
  P.PositionA = P.FPositionA = "130";
  Form.Building().RefreshRoomFurnish();
  EXPECT_EQ(P.DistanceA, 0);
  for (const std::string* shown : {&P.PositionA, &P.FPositionA, &P.PositionB, &P.FPositionB}) EXPECT_EQ(*shown, "0");
}

}  // namespace
}  // namespace trevona
