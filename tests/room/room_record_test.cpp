/*
 * Tests that pin the byte layout of TRoomRecord, how room file names follow project names, and how
 * TCabForm reads, checks, clamps, writes and edits room records. The layout test fixes every field
 * offset and the total size, because the record goes to disk as raw bytes. RoomFileTest gives each
 * test its own temporary folder. It routes the form's RoomFilePlace and ReportError callbacks
 * through ProjectOpen, ProjectName and Errors. The tests write raw or damaged records, call
 * ReadRoomFile or WriteRoomFile, and compare form state, messages and disk bytes. SoundRooms and
 * SoundenUsedNumbers build records whose used numbers are all valid lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <random>

#include "projects/ProjectRecord.h"
#include "room/CabForm.h"
#include "room/RoomRecord.h"

namespace trevona {
namespace {

// Each row measures a field's offset against a fixed number. The steps show 16 room columns: Width
// to Depth is 128 bytes, 16 doubles of 8. Cab.X to Cab.Y is 3328 bytes, 16 columns of 26 doubles.
TEST(RoomRecord, FieldOffsets) {
  // Name only labels a failure; Offset is measured and Expected is the file format's value.
  struct TRow {
    const char* Name;
    std::size_t Offset, Expected;
  };
  const TRow rows[] = {
      {"Width", offsetof(TRoomRecord, Width), 0},
      {"Depth", offsetof(TRoomRecord, Depth), 128},
      {"Height", offsetof(TRoomRecord, Height), 256},
      {"Cab.X", offsetof(TRoomRecord, Cab.X), 384},
      {"Cab.Y", offsetof(TRoomRecord, Cab.Y), 3712},
      {"Cab.Z", offsetof(TRoomRecord, Cab.Z), 7040},
      {"Cab.Turn", offsetof(TRoomRecord, Cab.Turn), 10368},
      {"Cab.DistanceA", offsetof(TRoomRecord, Cab.DistanceA), 13696},
      {"Cab.DistanceB", offsetof(TRoomRecord, Cab.DistanceB), 17024},
      {"Cab.Width", offsetof(TRoomRecord, Cab.Width), 20352},
      {"Cab.Depth", offsetof(TRoomRecord, Cab.Depth), 23680},
      {"Cab.Height", offsetof(TRoomRecord, Cab.Height), 27008},
      {"Cab.Reveal", offsetof(TRoomRecord, Cab.Reveal), 30336},
      {"Cab.Elevate", offsetof(TRoomRecord, Cab.Elevate), 33664},
      {"Cab.Upper", offsetof(TRoomRecord, Cab.Upper), 36992},
      {"Cab.Corner45", offsetof(TRoomRecord, Cab.Corner45), 37408},
      {"Cab.Island", offsetof(TRoomRecord, Cab.Island), 37824},
      {"Cab.FromLeft", offsetof(TRoomRecord, Cab.FromLeft), 38240},
      {"Cab.FromFront", offsetof(TRoomRecord, Cab.FromFront), 38656},
      {"Cab.Name", offsetof(TRoomRecord, Cab.Name), 39072},
      {"Cab.Number", offsetof(TRoomRecord, Cab.Number), 60288},
      {"Cab.Wall", offsetof(TRoomRecord, Cab.Wall), 61952},
      {"Furn.X", offsetof(TRoomRecord, Furn.X), 68608},
      {"Furn.Y", offsetof(TRoomRecord, Furn.Y), 71296},
      {"Furn.Z", offsetof(TRoomRecord, Furn.Z), 73984},
      {"Furn.Turn", offsetof(TRoomRecord, Furn.Turn), 76672},
      {"Furn.DistanceA", offsetof(TRoomRecord, Furn.DistanceA), 79360},
      {"Furn.DistanceB", offsetof(TRoomRecord, Furn.DistanceB), 82048},
      {"Furn.Width", offsetof(TRoomRecord, Furn.Width), 84736},
      {"Furn.Depth", offsetof(TRoomRecord, Furn.Depth), 87424},
      {"Furn.Height", offsetof(TRoomRecord, Furn.Height), 90112},
      {"Furn.Island", offsetof(TRoomRecord, Furn.Island), 92800},
      {"Furn.FromLeft", offsetof(TRoomRecord, Furn.FromLeft), 93136},
      {"Furn.FromFront", offsetof(TRoomRecord, Furn.FromFront), 93472},
      {"Furn.Upper", offsetof(TRoomRecord, Furn.Upper), 93808},
      {"Furn.Elevation", offsetof(TRoomRecord, Furn.Elevation), 94144},
      {"Furn.Kind", offsetof(TRoomRecord, Furn.Kind), 96832},
      {"Furn.Spare", offsetof(TRoomRecord, Furn.Spare), 107248},
      {"Furn.Wall", offsetof(TRoomRecord, Furn.Wall), 108592},
      {"WallTexture", offsetof(TRoomRecord, WallTexture), 113968},
      {"FloorTexture", offsetof(TRoomRecord, FloorTexture), 114624},
      {"FurnishWood", offsetof(TRoomRecord, FurnishWood), 115280},
      {"ApplianceColor", offsetof(TRoomRecord, ApplianceColor), 115936},
      {"DoorWay", offsetof(TRoomRecord, DoorWay), 116592},
      {"WindowFrame", offsetof(TRoomRecord, WindowFrame), 117248},
      {"TextureSpare", offsetof(TRoomRecord, TextureSpare), 117904},
      {"WallTile", offsetof(TRoomRecord, WallTile), 124464},
      {"FloorTile", offsetof(TRoomRecord, FloorTile), 124528},
      {"WallGamma", offsetof(TRoomRecord, WallGamma), 124592},
      {"FloorGamma", offsetof(TRoomRecord, FloorGamma), 124720},
      {"WoodGamma", offsetof(TRoomRecord, WoodGamma), 124848},
      {"ApplianceGamma", offsetof(TRoomRecord, ApplianceGamma), 124976},
      {"WindowGamma", offsetof(TRoomRecord, WindowGamma), 125104},
      {"DoorWayGamma", offsetof(TRoomRecord, DoorWayGamma), 125232},
      {"CabinetCount", offsetof(TRoomRecord, CabinetCount), 125360},
      {"FurnishCount", offsetof(TRoomRecord, FurnishCount), 125424},
  };
  // Streaming the name makes a failing row say which field moved.
  for (const TRow& r : rows) EXPECT_EQ(r.Offset, r.Expected) << r.Name;
  // The file-size checks in WrongSizesAreRefused rely on this total.
  EXPECT_EQ(sizeof(TRoomRecord), 125488u);
  // Entry-major [entry][room]: element (e, r) at offset + (e * 16 + r) * size.
  auto rooms = std::make_unique<TRoomRecord>();
  // Byte distances from this base are offsets within the record.
  const auto* base = reinterpret_cast<const unsigned char*>(rooms.get());
  // Number[3][7] lies at 60288 + (48 + 7) * 4 = 60508, so the entry index is the outer one and
  // each element takes 4 bytes.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&rooms->Cab.Number[3][7]) - base, 60288 + (3 * 16 + 7) * 4);
  // Kind[2][5] lies at 96832 + 37 * 31 = 97979, so each Kind element takes 31 bytes.
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&rooms->Furn.Kind[2][5]) - base, 96832 + (2 * 16 + 5) * 31);
}

// Set keeps at most 50 characters, so 60 'x' come back as 50. Length holds the stored character
// count, 5 for "Front".
TEST(RoomRecord, TextsAreCutToTheirCapacity) {
  auto rooms = std::make_unique<TRoomRecord>();
  rooms->Cab.Name[0][0].Set(std::string(60, 'x'));
  EXPECT_EQ(rooms->Cab.Name[0][0].Get().size(), 50u);
  rooms->Cab.Wall[0][0].Set("Front");
  EXPECT_EQ(rooms->Cab.Wall[0][0].Length, 5);
}

// A project named like a room file must never be overwritten by its rooms,
// and every project name keeps one room file beside it.
TEST(RoomFileNames, NeverNameAProjectFile) {
  // An empty Room means RoomFileName gives no room file for that project name.
  struct TCase {
    const char* Project;
    const char* Room;
  } cases[] = {
      {"Job.kpJ", "Job.krm"},          {"Job.kpj", "Job.krm"},   {"JOB.KPJ", "JOB.krm"},
      {"Untitled.kpJ", "Untitled.krm"}, {"x.krm", "x.krm.krm"},   {"Job", "Job.krm"},
      {"a.b.kpJ", "a.b.krm"},           {"../x.kpJ", ""},          {"", ""},
  };
  // The cases give these rules. The project extension is matched in any letter case and replaced
  // by ".krm", while the stem keeps its case ("JOB.KPJ" gives "JOB.krm"). A name without that
  // extension gets ".krm" appended, so "x.krm" becomes "x.krm.krm". A path part or an empty name
  // gives "".
  for (const TCase& c : cases) EXPECT_EQ(RoomFileName(c.Project), c.Room) << c.Project;
  // Every project name gives a room file that is not itself a project file.
  for (const char* project : {"Job.kpJ", "Job.kpj", "JOB.KPJ", "Untitled.kpJ"}) {
    // Each letter case of the extension counts as a project file, and the derived room name never
    // does.
    EXPECT_TRUE(IsProjectFileName(project));
    EXPECT_FALSE(IsProjectFileName(RoomFileName(project))) << project;
  }
}

// Every size and place of the ten rooms' entries in use made a length.
void SoundenUsedNumbers(TRoomRecord& r, double base) {
  // Only rows below each room's counts are filled, so the counts must be set first. Sizes become
  // 96 + room. Cabinet fields become base + 30 + e and furnishing fields base + 20 + e. With base
  // 0, cabinet row 1 gets 31.
  for (int room = 0; room < kRooms; ++room) {
    for (double* size : {r.Width, r.Depth, r.Height}) size[room] = 96 + room;
    for (int e = 0; e < r.Cabinets(room); ++e)
      for (auto* f : {&r.Cab.X, &r.Cab.Y, &r.Cab.Z, &r.Cab.Turn, &r.Cab.DistanceA, &r.Cab.DistanceB, &r.Cab.Width,
                      &r.Cab.Depth, &r.Cab.Height, &r.Cab.Reveal, &r.Cab.Elevate})
        (*f)[e][room] = base + 30 + e;
    for (int e = 0; e < r.Furnishings(room); ++e)
      for (auto* f : {&r.Furn.X, &r.Furn.Y, &r.Furn.Z, &r.Furn.Turn, &r.Furn.DistanceA, &r.Furn.DistanceB,
                      &r.Furn.Width, &r.Furn.Depth, &r.Furn.Height, &r.Furn.Elevation})
        (*f)[e][room] = base + 20 + e;
  }
}

// A kitchen of two cabinets and a fridge, as the program writes it.
std::unique_ptr<TRoomRecord> SoundRooms() {
  auto r = std::make_unique<TRoomRecord>();
  // Every byte starts at zero, so unused rows and columns hold zeros.
  std::memset(r.get(), 0, sizeof(TRoomRecord));
  // Set before SoundenUsedNumbers, which walks only the rows below these counts.
  r->CabinetCount[0] = 2;
  r->FurnishCount[0] = 1;
  SoundenUsedNumbers(*r, 0);
  // A negative turn and a negative X still make a sound file, since only non-finite or oversized
  // places are refused.
  r->Cab.Turn[1][0] = -90;
  r->Cab.X[0][0] = -108;
  return r;
}

class RoomFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep parallel runs and separate tests out of each other's
    // folders.
    Folder = fs::temp_directory_path() / ("trevona_rooms_" + std::to_string(::getpid()) + "_" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears anything left by an earlier run under the same name.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    // With no open project the form gets no place, so it must write nothing. Otherwise the room
    // file sits in Folder under the name RoomFileName derives.
    Form.RoomFilePlace = [this]() -> std::optional<fs::path> {
      if (!ProjectOpen) return std::nullopt;
      return Folder / RoomFileName(ProjectName);
    };
    // Errors are collected here so tests can count them and compare their text.
    Form.ReportError = [this](const std::string& m) { Errors.push_back(m); };
  }
  void TearDown() override { fs::remove_all(Folder); }

  void WriteBytes(const fs::path& p, const std::string& bytes) {
    // The temporary stream is flushed and closed at the end of the statement, before any read.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // Reads the whole file as bytes; a missing file gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path Folder;
  TCabForm Form;
  bool ProjectOpen = true;
  std::string ProjectName = "Job.kpJ";
  std::vector<std::string> Errors;
};

// A fixed seed makes the random bytes repeat from run to run.
TEST_F(RoomFileTest, ByteRoundTripKeepsSparesAndUnusedColumns) {
  std::mt19937 rng(25);
  auto record = std::make_unique<TRoomRecord>();
  auto* raw = reinterpret_cast<unsigned char*>(record.get());
  // Every byte is random, spares and rows past the counts included, so a lost or rewritten byte
  // shows in the comparison.
  for (std::size_t i = 0; i < sizeof(TRoomRecord); ++i) raw[i] = static_cast<unsigned char>(rng());
  // Counts and tiles in range and the kitchen's gammas stored, so reading
  // and applying the kitchen changes nothing.
  for (int r = 0; r < kRoomColumns; ++r) {
    // The counts stay in 0..20 and 0..15 and the tiles in 0..9. Clamping on read, shown in
    // CountsAndTilesAreClampedOnRead, then alters nothing.
    record->CabinetCount[r] = (r + 1) % 21;
    record->FurnishCount[r] = r % 16;
    record->WallTile[r] = r % 10;
    record->FloorTile[r] = (r + 3) % 10;
  }
  for (double* g : {record->WallGamma, record->FloorGamma, record->WoodGamma, record->ApplianceGamma,
                    record->WindowGamma, record->DoorWayGamma})
    g[0] = 0.5;
  // The sizes and places the rooms use are lengths, or the file is refused;
  // the rows past the counts and the unused columns keep their random bytes.
  SoundenUsedNumbers(*record, 0);
  const std::string bytes(reinterpret_cast<const char*>(raw), sizeof(TRoomRecord));
  const fs::path file = Folder / "Job.krm";
  WriteBytes(file, bytes);
  Form.ReadRoomFile(file);
  EXPECT_EQ(*Form.RoomOpen, 1);
  EXPECT_TRUE(Errors.empty());
  // Removing the file makes the write below create it anew. A stale copy could otherwise pass the
  // comparison.
  fs::remove(file);
  // Without an argument the form writes to RoomFilePlace, which is Folder / "Job.krm".
  ASSERT_TRUE(Form.WriteRoomFile());
  EXPECT_TRUE(ReadBytes(file) == bytes) << "the record written back differs from the one read";
}

// Sizes of zero, one byte short and one byte long are each refused. The state is set again on
// every pass because a refusal resets it.
TEST_F(RoomFileTest, WrongSizesAreRefusedAndLeaveTheRoomsEmpty) {
  for (std::size_t size : {std::size_t(0), sizeof(TRoomRecord) - 1, sizeof(TRoomRecord) + 1}) {
    Form.Rooms().CabinetCount[3] = 5;
    Form.Rooms().Width[2] = 300;
    Form.CurrentRoom = 4;
    *Form.RoomOpen = 1;
    Errors.clear();
    const fs::path file = Folder / "Job.krm";
    WriteBytes(file, std::string(size, '\x07'));
    Form.ReadRoomFile(file);
    // A refusal gives exactly one message, closes the rooms and moves CurrentRoom back to 0. It
    // zeroes the counts but keeps Width, which shows no part of the bad file was taken in.
    EXPECT_EQ(Errors.size(), 1u) << size;
    EXPECT_EQ(*Form.RoomOpen, 0) << size;
    EXPECT_EQ(Form.CurrentRoom, 0);
    EXPECT_EQ(Form.Rooms().CabinetCount[3], 0) << size;
    EXPECT_EQ(Form.Rooms().Width[2], 300) << "nothing half read, size " << size;
  }
}

TEST_F(RoomFileTest, CountsAndTilesAreClampedOnRead) {
  auto record = std::make_unique<TRoomRecord>();
  std::memset(record.get(), 0, sizeof(TRoomRecord));
  record->CabinetCount[0] = 30;
  record->FurnishCount[0] = -1;
  record->CabinetCount[1] = -1;
  record->FurnishCount[1] = 30;
  record->WallTile[0] = 12;
  record->FloorTile[1] = -3;
  // WriteRoomRecord stores the out-of-range counts and tiles unchanged, so the clamping seen below
  // happens on read.
  ASSERT_TRUE(WriteRoomRecord(Folder / "Job.krm", *record));
  Form.ReadRoomFile(Folder / "Job.krm");
  // Too many cabinets become kMaxRoomCabinets and negative counts become 0. Tile 12 becomes 9 and
  // tile -3 becomes 0.
  EXPECT_EQ(Form.Rooms().CabinetCount[0], kMaxRoomCabinets);
  EXPECT_EQ(Form.Rooms().FurnishCount[0], 0);
  EXPECT_EQ(Form.Rooms().CabinetCount[1], 0);
  EXPECT_EQ(Form.Rooms().FurnishCount[1], kMaxRoomFurnish);
  EXPECT_EQ(Form.Rooms().WallTile[0], 9);
  EXPECT_EQ(Form.Rooms().FloorTile[1], 0);
  // The tab shows the clamped tile, so it is filled after clamping.
  EXPECT_EQ(Form.Tab.WallTile, 9);
}

// A size or place that is no length (not finite, a negative size, or more
// than any input gives) refuses the whole file with a message naming the
// file and the value; the rooms in memory and the file stay as they were.
TEST_F(RoomFileTest, NumbersThatAreNoLengthsRefuseTheFile) {
  const double inf = std::numeric_limits<double>::infinity();
  struct TCase {
    const char* Field;
    // Damage spoils one value of an otherwise sound record.
    std::function<void(TRoomRecord&)> Damage;
    const char* Shown;  // the value as the message names it
  };
  // A width of -96 is refused as a negative size, yet the X of -108 in SoundRooms is accepted.
  // Values of 1e8 and more are refused, and so are non-finite ones.
  const TCase cases[] = {
      {"room width", [](TRoomRecord& r) { r.Width[0] = 1e300; }, "1e+300"},
      {"room width", [inf](TRoomRecord& r) { r.Width[0] = inf; }, "infinity"},
      {"room width", [](TRoomRecord& r) { r.Width[0] = std::nan(""); }, "not a number"},
      {"room depth", [](TRoomRecord& r) { r.Depth[0] = 5e-324; }, "5e-324, which is no length: it is nearer 0"},
      {"cabinet depth", [](TRoomRecord& r) { r.Cab.Depth[0][0] = -1e-314; }, "-1e-314, which is no length: a length is never negative"},
      {"room width", [](TRoomRecord& r) { r.Width[0] = -96; }, "-96"},
      {"room height, last room", [inf](TRoomRecord& r) { r.Height[kLastRoom] = -inf; }, "minus infinity"},
      {"cabinet width", [](TRoomRecord& r) { r.Cab.Width[1][0] = 1e8; }, "1e+08"},
      {"cabinet X", [](TRoomRecord& r) { r.Cab.X[0][0] = std::nan(""); }, "not a number"},
      {"cabinet turn", [](TRoomRecord& r) { r.Cab.Turn[1][0] = 1e300; }, "1e+300"},
      {"furnishing height", [](TRoomRecord& r) { r.Furn.Height[0][0] = -66; }, "-66"},
      {"furnishing elevation", [inf](TRoomRecord& r) { r.Furn.Elevation[0][0] = inf; }, "infinity"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.Field) + " " + c.Shown);
    // A fresh record each pass keeps exactly one value spoiled.
    auto record = SoundRooms();
    c.Damage(*record);
    const fs::path file = Folder / "Job.krm";
    ASSERT_TRUE(WriteRoomRecord(file, *record));
    // Kept to prove below that refusing the file leaves it as it was.
    const std::string onDisk = ReadBytes(file);

    // The record reader takes nothing of it.
    auto held = SoundRooms();
    held->Width[3] = 300;
    held->CabinetCount[3] = 4;
    // Non-default values in held show that a failed ReadRoomRecord writes none of the file's bytes
    // into its target.
    const std::string before(reinterpret_cast<const char*>(held.get()), sizeof(TRoomRecord));
    const FileResult read = ReadRoomRecord(file, *held);
    // FileResult tests false on failure and carries the message in Error.
    ASSERT_FALSE(read);
    EXPECT_NE(read.Error.find("\"Job.krm\""), std::string::npos) << read.Error;
    // The message names the file in quotes and the bad value after " is ".
    EXPECT_NE(read.Error.find(std::string(" is ") + c.Shown), std::string::npos) << read.Error;
    EXPECT_TRUE(std::string(reinterpret_cast<const char*>(held.get()), sizeof(TRoomRecord)) == before);

    // Opened as a project opens it: one message, the rooms empty and
    // closed, the settings kept, the file untouched.
    Errors.clear();
    // These settings must survive the refusal.
    Form.RoomSize = {240, 200, 96};
    Form.Rooms().Width[0] = 240;
    *Form.RoomOpen = 1;
    Form.ReadRoomFile(file);
    ASSERT_EQ(Errors.size(), 1u);
    // ReadRoomFile reports the same text that ReadRoomRecord returns.
    EXPECT_EQ(Errors[0], read.Error);
    EXPECT_EQ(*Form.RoomOpen, 0);
    EXPECT_EQ(Form.Rooms().CabinetCount[0], 0);
    EXPECT_EQ(Form.Rooms().FurnishCount[0], 0);
    EXPECT_EQ(Form.Rooms().Width[0], 240);
    EXPECT_EQ(Form.RoomSize.Width, 240);
    // The refused file is not rewritten on disk.
    EXPECT_TRUE(ReadBytes(file) == onDisk);
  }

  // Random bytes of the right size: refused the same way.
  {
    std::mt19937 rng(54);
    std::string noise(sizeof(TRoomRecord), '\0');
    for (char& b : noise) b = static_cast<char>(rng());
    WriteBytes(Folder / "Job.krm", noise);
    Errors.clear();
    Form.ReadRoomFile(Folder / "Job.krm");
    ASSERT_EQ(Errors.size(), 1u);
    // rfind at position 0 checks only that the message starts with this prefix.
    EXPECT_EQ(Errors[0].rfind("The file \"Job.krm\" is damaged: the ", 0), 0u) << Errors[0];
    EXPECT_EQ(*Form.RoomOpen, 0);
    EXPECT_TRUE(ReadBytes(Folder / "Job.krm") == noise);
  }

  // A sound file is read, whatever the rows past the counts and the unused
  // columns hold: they are never looked at.
  auto record = SoundRooms();
  // Cabinet row 2 and furnishing row 1 lie past the counts of 2 and 1, and the last column is
  // unused. None of them is checked on read.
  record->Cab.Width[2][0] = std::nan("");
  record->Furn.X[1][0] = -1e300;
  record->Width[kRoomColumns - 1] = std::numeric_limits<double>::infinity();
  record->Width[0] = 300;
  ASSERT_TRUE(WriteRoomRecord(Folder / "Job.krm", *record));
  Errors.clear();
  Form.ReadRoomFile(Folder / "Job.krm");
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_EQ(*Form.RoomOpen, 1);
  EXPECT_EQ(Form.Rooms().CabinetCount[0], 2);
  // 31 is base 0 + 30 + row 1, as set by SoundenUsedNumbers.
  EXPECT_EQ(Form.Rooms().Cab.Width[1][0], 31);
  // A successful read updates RoomSize from room 0's width of 300, while a refused read left it at
  // 240.
  EXPECT_EQ(Form.RoomSize.Width, 300);
}

// A missing file empties the counts and sends the room and checked-room choices back to 0, but it
// keeps the sizes.
TEST_F(RoomFileTest, MissingFileEmptiesTheRoomsAndKeepsTheSettings) {
  Form.Rooms().Width[1] = 300;
  Form.Rooms().CabinetCount[1] = 3;
  Form.Tab.CheckedRoom = 1;
  Form.CurrentRoom = 1;
  Form.ReadRoomFile(Folder / "Gone.krm");
  EXPECT_EQ(*Form.RoomOpen, 0);
  EXPECT_EQ(Form.CurrentRoom, 0);
  EXPECT_EQ(Form.Tab.CheckedRoom, 0);
  EXPECT_EQ(Form.Rooms().CabinetCount[1], 0);
  EXPECT_EQ(Form.Rooms().Width[1], 300);
}

TEST_F(RoomFileTest, NoRoomFileWithoutAnOpenProjectOrOutsideTheFolder) {
  ProjectOpen = false;
  Form.Tab.WallTexture.Items = {"Brick", "Plaster"};
  Form.Tab.WallTexture.ItemIndex = 1;
  // The change is kept in room 0's WallTexture, but with no place for the room file it writes
  // nothing.
  Form.Settings().WallTextureChange();
  EXPECT_TRUE(fs::is_empty(Folder));
  EXPECT_EQ(*Form.RoomOpen, 0);
  EXPECT_EQ(Form.Rooms().WallTexture[0].Get(), "Plaster") << "the setting is still kept in memory";
  // Names the project commands could hand over that do not name a room file.
  for (const fs::path& bad : {Folder / "Job.kpJ", Folder / "..", Folder / "Job.txt", Folder}) {
    Errors.clear();
    Form.WriteRoomFile(bad);
    EXPECT_EQ(Errors.size(), 1u) << bad;
  }
  EXPECT_TRUE(fs::is_empty(Folder));
  // Once a project is open, the same setting change saves Job.krm and marks the rooms open.
  ProjectOpen = true;
  Form.Settings().WallTextureChange();
  EXPECT_TRUE(fs::exists(Folder / "Job.krm"));
  EXPECT_EQ(*Form.RoomOpen, 1);
}

TEST_F(RoomFileTest, FailedWriteIsReported) {
  ProjectName = "Job.kpJ";
  // A folder holding another folder takes the room file's path, so the save must fail.
  fs::create_directories(Folder / "Job.krm" / "blocker");  // a folder where the file belongs
  EXPECT_FALSE(Errors.size());
  // A tile change saves the rooms, and the failed save is reported once.
  Form.Settings().WallTileChange();
  ASSERT_EQ(Errors.size(), 1u);
  EXPECT_NE(Errors[0].find("could not be saved"), std::string::npos);
}

TEST_F(RoomFileTest, AppendShiftAndLookups) {
  Form.CurrentRoom = 2;
  Form.Placement.CurrentWall = "Left";
  Form.Placement.DistanceA = 12;
  // Each entry goes into CurrentRoom 2 and takes its wall from Placement. The names cycle through
  // Cab0 to Cab3.
  for (int i = 0; i < 20; ++i) Form.AddCabinetEntry({i + 1, "Cab" + std::to_string(i % 4), 30, 24, 34.5, false, 1, 2, 3, 90});
  EXPECT_EQ(Form.Rooms().CabinetCount[2], 20);
  // The twenty-first entry is dropped and the count stays at 20.
  Form.AddCabinetEntry({21, "Over", 1, 1, 1});  // no slot left
  EXPECT_EQ(Form.Rooms().CabinetCount[2], 20);
  EXPECT_EQ(Form.Rooms().Cab.Wall[0][2].Get(), "Left");
  // The last value of each entry, 90, lands in Reveal.
  EXPECT_EQ(Form.Rooms().Cab.Reveal[5][2], 90);
  // Cab1 is added at i = 1, 5, 9, 13 and 17, and the search returns the last of these, 17.
  EXPECT_EQ(*Form.FindCabinetEntry("Cab1"), 17) << "the last entry of a name wins";
  // Deleting entry 0 copies rows 1-20 down and leaves 19 entries.
  Form.Rooms().Cab.Number[20][2] = 99;
  Form.RemoveCabinetEntry(0);
  EXPECT_EQ(Form.Rooms().CabinetCount[2], 19);
  // Row 0 now holds the entry added at i = 1, numbered 2. Row 18 holds i = 19, numbered 20, and
  // row 19 takes the 99 from row 20.
  EXPECT_EQ(Form.Rooms().Cab.Number[0][2], 2);
  EXPECT_EQ(Form.Rooms().Cab.Number[18][2], 20);
  EXPECT_EQ(Form.Rooms().Cab.Number[19][2], 99);
  // The room with the higher index wins when a name stands in two rooms.
  Form.CurrentRoom = 7;
  Form.AddCabinetEntry({1, "Cab2", 30, 24, 34.5});
  // Cab2 stands in rooms 2 and 7, and the lookup gives the name of room 7.
  EXPECT_EQ(Form.FindCabinetRoom("Cab2").value_or(""), "Bed Room B");
  EXPECT_FALSE(Form.FindCabinetRoom("cab2")) << "names compare with letter case";
  // Furnishings of one kind share one size; the last gives it.
  Form.AddFurnishEntry({"Fridge", 36, 30, 66});
  Form.AddFurnishEntry({"Range", 30, 24, 36});
  Form.AddFurnishEntry({"Fridge", 33, 30, 70});
  double w = 0, h = 0, d = 0;
  ASSERT_TRUE(Form.GetFurnishSize("Fridge", w, h, d));
  EXPECT_EQ(w, 33);
  EXPECT_EQ(h, 70);
  // Every Fridge row, 0 and 2, gets width 40, while the Range at row 1 keeps 30.
  Form.SetFurnishSize("Fridge", 40, 80, 31);
  EXPECT_EQ(Form.Rooms().Furn.Width[0][7], 40);
  EXPECT_EQ(Form.Rooms().Furn.Width[2][7], 40);
  EXPECT_EQ(Form.Rooms().Furn.Width[1][7], 30);
}

// Unlike the room lookups, this search keeps the first match: "B.k3D" in slots 1 and 2 gives 1. A
// name not found gives an empty optional.
TEST(ProjectCabinetIndex, FirstSlotOfTheNameWins) {
  auto project = std::make_unique<TProjectRecord>();
  std::memset(project.get(), 0, sizeof(TProjectRecord));
  project->CabinetCount = 3;
  project->FileName[0].Set("A.k3D");
  project->FileName[1].Set("B.k3D");
  project->FileName[2].Set("B.k3D");
  EXPECT_EQ(FindProjectCabinetIndex(*project, "B.k3D").value_or(-1), 1);
  EXPECT_FALSE(FindProjectCabinetIndex(*project, "C.k3D"));
}

}  // namespace
}  // namespace trevona
