/*
 * Tests the fixed-size cabinet, desktop, wood-build and shop records, and the cabinet file reader
 * and writer built on them. RandomValidCabinet fills a record from a seeded generator, then forces
 * the lengths, counts and switches into readable values, so each file test starts from a
 * reproducible record whose reserved and padding bytes are still random. The RecordFiles fixture
 * gives file tests a temporary folder and removes it afterwards. The read tests check three kinds
 * of result: values the reader clamps or treats as off, values it refuses with a message naming
 * the file, and that a refused read leaves the caller's record byte for byte as it was. The
 * remaining tests cover the fixed-capacity text fields and the value comparison that
 * SameCabinetValues and TakeEditorChanges rely on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "cabinet/CabinetRecord.h"
#include "cabinet/DesktopRecord.h"
#include "cabinet/WoodBuildRecord.h"
#include "projects/ShopRecord.h"

namespace trevona {
namespace {

// One expected placement: the label printed on failure, the offset or size the compiler gives, and
// the byte position the file layout fixes.
struct OffsetCase {
  const char* field;
  std::size_t actual;
  std::size_t expected;
};

// A cabinet record is expected to be exactly 3168 bytes, the same size the round-trip test expects
// on disk, so any shifted or resized field would move every later field's bytes in a file.
TEST(Records, FieldOffsetsMatchTheFileLayouts) {
  const OffsetCase cases[] = {
      {"dims", offsetof(TCabinetRecord, dims), 0},
      {"thk", offsetof(TCabinetRecord, thk), 1048},
      {"mat", offsetof(TCabinetRecord, mat), 1456},
      {"section count", offsetof(TCabinetRecord, SectionCount), 2782},
      {"section blocks", offsetof(TCabinetRecord, Sections), 2783},
      {"Parts", offsetof(TCabinetRecord, Parts), 2933},
      {"Milling", offsetof(TCabinetRecord, Milling), 3014},
      {"NumberPanels", offsetof(TCabinetRecord, NumberPanels), 3088},
      {"reserved", offsetof(TCabinetRecord, Reserved), 3092},
      {"Waste", offsetof(TCabinetRecord, Waste), 3096},
      {"wood name", offsetof(TCabinetRecord, WoodName), 3100},
      {"file name", offsetof(TCabinetRecord, FileName), 3126},
      {"cabinet size", sizeof(TCabinetRecord), 3168},
      {"text spacing", offsetof(TDesktopRecord, TextSpacing), 0},
      {"viewer font", offsetof(TDesktopRecord, ViewerFontSize), 4},
      {"print font", offsetof(TDesktopRecord, PrintFontSize), 8},
      {"print zoom", offsetof(TDesktopRecord, PrintZoom), 12},
      {"3D text size", offsetof(TDesktopRecord, TextSize3D), 16},
      {"skin index", offsetof(TDesktopRecord, SkinIndex), 28},
      {"arrow texture", offsetof(TDesktopRecord, ArrowTexture), 32},
      {"fractions", offsetof(TDesktopRecord, FractionsOn), 133},
      {"low resolution", offsetof(TDesktopRecord, LowResolution), 134},
      {"decimals", offsetof(TDesktopRecord, DecimalsOn), 135},
      {"desktop size", sizeof(TDesktopRecord), 136},
      {"door build", offsetof(TWoodBuildRecord, DoorBuild), 0},
      {"drawer build", offsetof(TWoodBuildRecord, DrawerBuild), 156},
      {"category material", offsetof(TWoodBuildRecord, CategoryMaterial), 312},
      {"divisors", offsetof(TWoodBuildRecord, RaisedDivisors), 1640},
      {"door choice", offsetof(TWoodBuildRecord, DoorBuildChoice), 1680},
      {"drawer choice", offsetof(TWoodBuildRecord, DrawerBuildChoice), 1684},
      {"build size", sizeof(TWoodBuildRecord), 1688},
      {"shop last", offsetof(TShopRecord, Last), 51},
      {"shop street", offsetof(TShopRecord, Street), 102},
      {"shop city", offsetof(TShopRecord, City), 153},
      {"shop state", offsetof(TShopRecord, State), 204},
      {"shop zip", offsetof(TShopRecord, Zip), 215},
      {"shop phone", offsetof(TShopRecord, Phone), 231},
      {"shop fax", offsetof(TShopRecord, Fax), 252},
      {"shop size", sizeof(TShopRecord), 273},
  };
  // EXPECT_EQ keeps going after a mismatch, so one run reports every misplaced field, each named
  // by the label streamed after it.
  for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected) << c.field;
}

// Spot checks at early, middle and late indices of each name table. DimensionIndex matches names
// exactly, including letter case, and gives -1 when nothing matches.
TEST(Records, NameTablesHaveTheirFixedItems) {
  EXPECT_EQ(kDimensionNames[0], "Cabinet Height");
  EXPECT_EQ(kDimensionNames[10], "Shelve Width Trim");
  EXPECT_EQ(kDimensionNames[17], "Opening/Drawer A4");
  EXPECT_EQ(kDimensionNames[78], "Opening/Drawer PC3");
  EXPECT_EQ(kDimensionNames[101], "PullOut Shelve Spacing");
  EXPECT_EQ(kMaterialCategoryNames[13], "Partitions/Dividers");
  EXPECT_EQ(kMaterialCategoryNames[21], "Door Panel");
  EXPECT_EQ(kPartsItemNames[32], "Drawer Box PC3");
  EXPECT_EQ(kPartsItemNames[70], "Toekick");
  EXPECT_EQ(kMillingItemNames[2], "Corner 45");
  EXPECT_EQ(kMillingItemNames[43], "Vertical Door Mid Rail/Stile");
  EXPECT_EQ(DimensionIndex("Drawer Depth"), 27);
  EXPECT_EQ(DimensionIndex("drawer depth"), -1);
}

// The folder name carries the process id, so test processes running side by side never share
// files; TearDown removes the folder and all it holds after each test, so the next test starts
// with an empty folder.
class RecordFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("trevona-records-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// The same seed always gives the same record, and different seeds give different random bytes,
// which lets the tests notice whether a refused read wrote anything into its target.
TCabinetRecord RandomValidCabinet(unsigned seed) {
  TCabinetRecord r;
  std::mt19937 rng(seed);
  auto* bytes = reinterpret_cast<unsigned char*>(&r);
  // Each rng() call gives 32 bits; the cast keeps only the low byte.
  for (std::size_t i = 0; i < sizeof r; ++i) bytes[i] = static_cast<unsigned char>(rng());
  // Random bytes make NaNs; the lengths a builder reads are real numbers in a
  // valid file. Reserved entries keep whatever the bytes made.
  for (int i = 0; i < kNamedDimensionCount; ++i) r.dims[i] = static_cast<double>(rng() % 800) / 16.0;
  // Entries between kCategoryCount and Machining::OverCut keep their random bytes; the
  // not-a-number test expects such entries to be read whatever they hold.
  for (int i = 0; i < kThicknessCount; ++i)
    if (i < kCategoryCount || i >= Machining::OverCut) r.thk[i] = static_cast<double>(rng() % 32) / 32.0;
  // One fixed block is copied into every section, so the section bytes read back exactly as
  // written.
  r.SectionCount = 2;
  const std::uint8_t valid[22] = {2, 3, 1, 2, 1, 1, 0, 1, 1, 2, 1, 1, 1, 1, 0, 0, 0, 0, 2, 1, 0, 1};
  for (auto& blk : r.Sections) std::memcpy(blk, valid, sizeof valid);
  // Both values lie inside the ranges the reader clamps to (1 to 4 panels, 0 to 25 waste), so the
  // round trip leaves them alone.
  r.NumberPanels = 3;
  r.Waste = 10;
  // Masking leaves each switch 0 or 1, the only values the reader keeps; any other value would
  // read back as 0 and break the byte-for-byte round trip. The face-frame byte and the milling
  // switch range are masked too, since the reader treats them as switches as well.
  for (int i = 0; i < kPartsItemCount; ++i) r.Parts[i] &= 1;
  r.Parts[kFaceFrameCabinetByte] &= 1;
  for (int i = 0; i < kMillingItemCount; ++i) r.Milling[i] &= 1;
  for (int i = MillingSwitch::SpaceBallsOff; i <= MillingSwitch::OneNailer; ++i) r.Milling[i] &= 1;
  return r;
}

// Reading into a zeroed record must reproduce every byte, the random reserved and padding bytes
// included.
TEST_F(RecordFiles, CabinetRoundTripKeepsEveryByte) {
  TCabinetRecord original = RandomValidCabinet(7);
  ASSERT_TRUE(WriteCabinetFile(dir / "a.k3D", original));
  EXPECT_EQ(fs::file_size(dir / "a.k3D"), 3168u);
  TCabinetRecord back{};
  ASSERT_TRUE(ReadCabinetFile(dir / "a.k3D", back));
  EXPECT_EQ(std::memcmp(&original, &back, sizeof back), 0);
}

// Sizes of 0, 100, one byte short and one byte long are each refused with an error that names the
// file. The target is filled from another seed first, so a read that wrote even part of it would
// fail the comparison.
TEST_F(RecordFiles, ShortOrLongFileIsRefusedAndRecordKept) {
  TCabinetRecord original = RandomValidCabinet(9);
  std::string bytes(reinterpret_cast<const char*>(&original), sizeof original);
  for (std::size_t size : {std::size_t{0}, std::size_t{100}, std::size_t{3167}, std::size_t{3169}}) {
    std::string data = bytes;
    // resize cuts the copy for the short sizes and, for 3169, appends one 'x'.
    data.resize(size, 'x');
    ASSERT_TRUE(WriteFileAtomic(dir / "bad.k3D", data));
    TCabinetRecord kept = RandomValidCabinet(11);
    TCabinetRecord before = kept;
    FileResult res = ReadCabinetFile(dir / "bad.k3D", kept);
    EXPECT_FALSE(res) << size;
    EXPECT_NE(res.Error.find("bad.k3D"), std::string::npos);
    EXPECT_EQ(std::memcmp(&kept, &before, sizeof kept), 0) << size;
  }
  TCabinetRecord kept = RandomValidCabinet(12);
  EXPECT_FALSE(ReadCabinetFile(dir / "missing.k3D", kept));
}

// Out-of-range counts are clamped rather than refused: lower drawers, pull-outs and banked drawers
// to at most 4, upper doors to 5, upper drawers to 3, panels to at least 1 and waste to at least
// 0. The reserved byte passes through unchanged.
TEST_F(RecordFiles, CountsFromAForeignFileAreClamped) {
  TCabinetRecord r = RandomValidCabinet(13);
  r.SectionCount = 0;  // a blank record's: one section (a count above 3 is damage)
  r.Sections[1][SectionByte::LowerDrawers] = 200;
  r.Sections[1][SectionByte::PullOuts] = 7;
  r.Sections[1][SectionByte::BankedDrawers] = 6;
  r.Sections[2][SectionByte::UpperDoors] = 9;
  r.Sections[2][SectionByte::UpperDrawers] = 5;
  r.NumberPanels = 0;
  r.Waste = -3;
  r.Parts[75] = 0xAB;  // reserved: carried unchanged
  ASSERT_TRUE(WriteCabinetFile(dir / "f.k3D", r));
  TCabinetRecord back{};
  ASSERT_TRUE(ReadCabinetFile(dir / "f.k3D", back));
  EXPECT_EQ(back.SectionCount, 1);
  EXPECT_EQ(back.Sections[1][SectionByte::LowerDrawers], 4);
  EXPECT_EQ(back.Sections[1][SectionByte::PullOuts], 4);
  EXPECT_EQ(back.Sections[1][SectionByte::BankedDrawers], 4);
  EXPECT_EQ(back.Sections[2][SectionByte::UpperDoors], 5);
  EXPECT_EQ(back.Sections[2][SectionByte::UpperDrawers], 3);
  EXPECT_EQ(back.NumberPanels, 1);
  EXPECT_EQ(back.Waste, 0);
  EXPECT_EQ(back.Parts[75], 0xAB);
  // A second write checks the upper ends: 17 panels read as 4, and 99 waste reads as 25.
  r.NumberPanels = 17;
  r.Waste = 99;
  ASSERT_TRUE(WriteCabinetFile(dir / "f.k3D", r));
  ASSERT_TRUE(ReadCabinetFile(dir / "f.k3D", back));
  EXPECT_EQ(back.NumberPanels, 4);
  EXPECT_EQ(back.Waste, 25);
}

// A switch is on only when it holds 1: a file's other values are read as
// off, so no builder or list can take them as on; reserved bytes are carried.
TEST_F(RecordFiles, SwitchesOtherThanOneAreReadAsOff) {
  // Each case points at one byte of r and gives the value written and the value the read must give
  // back.
  TCabinetRecord r = RandomValidCabinet(21);
  struct Case {
    std::uint8_t* Byte;
    std::uint8_t Stored, Read;
  };
  const Case cases[] = {
      {&r.Parts[kFaceFrameCabinetByte], 2, 0},  // "Face Frame"
      {&r.Parts[PartsItem::RaisedDoor], 2, 0},
      {&r.Parts[PartsItem::CabinetBack], 255, 0},
      {&r.Parts[PartsItem::Toekick], 1, 1},
      {&r.Milling[MillingItem::VerticalDoorMidRailStile], 2, 0},
      {&r.Milling[MillingItem::Corner45], 7, 0},
      {&r.Milling[MillingSwitch::OneNailer], 3, 0},
      {&r.Milling[MillingSwitch::SpaceBallsOff], 1, 1},
      {&r.Parts[75], 0xAB, 0xAB},               // reserved
      {&r.Milling[50], 0xCD, 0xCD},             // reserved
      {&r.Padding1[1], 0x77, 0x77},
  };
  // All values are stored before a single write, so one file checks every case together.
  for (const Case& c : cases) *c.Byte = c.Stored;
  ASSERT_TRUE(WriteCabinetFile(dir / "s.k3D", r));
  TCabinetRecord back{};
  ASSERT_TRUE(ReadCabinetFile(dir / "s.k3D", back));
  const auto* from = reinterpret_cast<const std::uint8_t*>(&r);
  const auto* to = reinterpret_cast<const std::uint8_t*>(&back);
  // The pointer difference is the byte's offset in the record, which indexes the read copy; for
  // &r.Parts[75] that is Parts' offset 2933 plus 75, so byte 3008.
  for (const Case& c : cases) EXPECT_EQ(to[c.Byte - from], c.Read) << "byte " << (c.Byte - from);
}

// Set cuts text to its capacity: the 33-character file name keeps 30 characters, the wood name 25.
// SetNote spreads a note over mat[48] and mat[49], 25 characters each, so of 60 characters the
// first 25 'a', then 5 'a' and 20 'b' are kept, 50 in all, and the last ten 'b' are dropped. An
// empty note sets both lengths to 0.
TEST(Records, TextLongerThanItsCapacityIsCut) {
  TCabinetRecord r{};
  r.FileName.Set("A very long cabinet file name.k3D");  // 33 characters
  EXPECT_EQ(r.FileName.Get(), "A very long cabinet file name.");
  r.WoodName.Set("Quartersawn White Oak Select Grade");
  EXPECT_EQ(r.WoodName.Get(), "Quartersawn White Oak Sel");
  r.SetNote(std::string(30, 'a') + std::string(30, 'b'));
  EXPECT_EQ(r.mat[48].Get(), std::string(25, 'a'));
  EXPECT_EQ(r.mat[49].Get(), std::string(5, 'a') + std::string(20, 'b'));
  EXPECT_EQ(r.Note().size(), 50u);
  r.SetNote("");
  EXPECT_EQ(r.mat[48].Length, 0);
  EXPECT_EQ(r.mat[49].Length, 0);
}

// Set stores one Windows-1252 byte per character, so the nine UTF-8 bytes become six: é becomes
// 0xE9 and € becomes 0x80. Get turns them back into the same UTF-8.
TEST(Records, TextIsWindows1252OnDisk) {
  TCabinetRecord r{};
  r.WoodName.Set("Caf\xC3\xA9 \xE2\x82\xAC");  // "Café €"
  EXPECT_EQ(r.WoodName.Length, 6);
  EXPECT_EQ(static_cast<unsigned char>(r.WoodName.Chars[3]), 0xE9);
  EXPECT_EQ(static_cast<unsigned char>(r.WoodName.Chars[5]), 0x80);
  EXPECT_EQ(r.WoodName.Get(), "Caf\xC3\xA9 \xE2\x82\xAC");
}

// A shorter name set over a longer one leaves nothing of it behind: the
// record is byte for byte the one the shorter name set alone makes, so the
// file written is too.
TEST(Records, TextSetOverALongerOneLeavesNothingBehind) {
  // Setting "Oak" over "Oak ply" zero-fills the whole 25-byte buffer after the three letters, so
  // the record equals, byte for byte, one where "Oak" was set directly.
  TCabinetRecord once = RandomValidCabinet(3), twice = once;
  once.mat[Category::CabinetFaceFrame].Set("Oak");
  twice.mat[Category::CabinetFaceFrame].Set("Oak ply");
  twice.mat[Category::CabinetFaceFrame].Set("Oak");
  const TMaterialName& name = twice.mat[Category::CabinetFaceFrame];
  EXPECT_EQ(std::string(name.Chars, sizeof name.Chars), std::string("Oak") + std::string(22, '\0'));
  EXPECT_EQ(std::memcmp(&once, &twice, sizeof once), 0);
}

// A cabinet is changed when a value the program reads is, and only then:
// bytes behind a text's length, between the fields or inside a
// not-a-number change nothing, so a copy that differs only there is the
// same cabinet, and an edit put back takes nothing from it; any one value
// changed is another cabinet. Varied over the first, a middle and the last
// entry of each list.
TEST(Records, ACabinetIsChangedWhenAValueIsNotWhenALeftOverByteIs) {
  // Every name is set so that bytes can be planted behind it, and the last dimension is made a NaN
  // so that the not-a-number case has one to vary.
  TCabinetRecord base = RandomValidCabinet(11);
  for (int i = 0; i < kMaterialCount; ++i) base.mat[i].Set("Oak");
  base.SetNote("Glue blocks");
  base.WoodName.Set("Oak");
  base.FileName.Set("Base30.k3D");
  base.dims[kDimensionCount - 1] = std::numeric_limits<double>::quiet_NaN();  // a reserved entry
  // Writes one byte two places past the text's length: still inside the buffer, but beyond the
  // counted characters, like old letters left by a longer name.
  const auto behind = [](auto& text, char c) { text.Chars[text.Length + 2] = c; };
  struct TCase {
    const char* What;
    bool Same;
    std::function<void(TCabinetRecord&)> Change;
  };
  const TCase cases[] = {
      {"nothing", true, [](TCabinetRecord&) {}},
      {"old characters behind the first material name", true, [&](TCabinetRecord& r) { behind(r.mat[0], 'p'); }},
      {"old characters behind the face frame's", true,
       [&](TCabinetRecord& r) { behind(r.mat[Category::CabinetFaceFrame], 'y'); }},
      {"old characters behind the note's second half", true, [&](TCabinetRecord& r) { behind(r.mat[49], 'x'); }},
      {"old characters behind the wood name", true, [&](TCabinetRecord& r) { behind(r.WoodName, 'l'); }},
      {"old characters behind the file name", true, [&](TCabinetRecord& r) { behind(r.FileName, 'D'); }},
      {"the padding after the switches", true, [](TCabinetRecord& r) { r.Padding1[1] ^= 0xFF; }},
      {"the padding at the end", true, [](TCabinetRecord& r) { r.Padding2[10] ^= 0xFF; }},
      {"a not-a-number of other bits", true,
       [](TCabinetRecord& r) { r.dims[kDimensionCount - 1] = -std::numeric_limits<double>::quiet_NaN(); }},
      {"the first length", false, [](TCabinetRecord& r) { r.dims[0] += 1.0 / 16; }},
      {"the width", false, [](TCabinetRecord& r) { r.dims[Dim::CabinetWidth] += 1.0 / 16; }},
      {"a reserved length", false, [](TCabinetRecord& r) { r.dims[kDimensionCount - 1] = 5; }},
      {"the face frame's thickness", false, [](TCabinetRecord& r) { r.thk[Category::CabinetFaceFrame] = 0.5; }},
      {"the last thickness", false, [](TCabinetRecord& r) { r.thk[kThicknessCount - 1] += 1.0 / 32; }},
      {"the face frame's material name", false,
       [](TCabinetRecord& r) { r.mat[Category::CabinetFaceFrame].Set("Oak ply"); }},
      {"a name of as many characters", false, [](TCabinetRecord& r) { r.mat[0].Set("Ash"); }},
      {"a name cut shorter, its old characters left behind", false,
       [](TCabinetRecord& r) { r.mat[Category::CabinetFaceFrame].Length = 2; }},
      {"the last material name", false, [](TCabinetRecord& r) { r.mat[kMaterialCount - 1].Set("Maple"); }},
      {"the note", false, [](TCabinetRecord& r) { r.SetNote("Glue blocks, two"); }},
      {"the wood name", false, [](TCabinetRecord& r) { r.WoodName.Set("Cherry"); }},
      {"the file name", false, [](TCabinetRecord& r) { r.FileName.Set("Base36.k3D"); }},
      {"the section count", false, [](TCabinetRecord& r) { r.SectionCount = 3; }},
      {"the last section's drawers", false,
       [](TCabinetRecord& r) { r.Sections[2][SectionByte::LowerDrawers] ^= 1; }},
      {"the first switch", false, [](TCabinetRecord& r) { r.Parts[0] ^= 1; }},
      {"the face frame switch", false, [](TCabinetRecord& r) { r.Parts[kFaceFrameCabinetByte] ^= 1; }},
      {"the corner switch", false, [](TCabinetRecord& r) { r.Milling[MillingItem::Corner45] ^= 1; }},
      {"the last switch", false, [](TCabinetRecord& r) { r.Milling[kMillingCount - 1] ^= 1; }},
      {"the number of panels", false, [](TCabinetRecord& r) { r.NumberPanels = 4; }},
      {"the reserved number", false, [](TCabinetRecord& r) { r.Reserved += 1; }},
      {"the waste", false, [](TCabinetRecord& r) { r.Waste = 25; }},
  };
  // Each case is compared both ways round, and each record against itself. Because base holds a
  // NaN, a comparison of doubles with == would call a record unlike itself; the case with other
  // NaN bits shows that any two NaNs count as equal.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TCabinetRecord changed = base;
    c.Change(changed);
    EXPECT_EQ(SameCabinetValues(base, changed), c.Same);
    EXPECT_EQ(SameCabinetValues(changed, base), c.Same);
    EXPECT_TRUE(SameCabinetValues(changed, changed));
    // Only records that hold the same values go on to the editor check.
    if (!c.Same) continue;
    // Another command gave every name another text meanwhile: an edit
    // that changed no value puts none of its old names back.
    TCabinetRecord into = base;
    for (int i = 0; i < kMaterialCount; ++i) into.mat[i].Set("Maple");
    into.WoodName.Set("Maple");
    into.FileName.Set("Other.k3D");
    const TCabinetRecord before = into;
    // Since base and changed hold the same values, TakeEditorChanges must leave into
    // byte-identical, keeping its "Maple" names and "Other.k3D".
    TakeEditorChanges(base, changed, into);
    EXPECT_EQ(std::memcmp(&into, &before, sizeof into), 0);
  }
}

// One value is planted in dims or thk of a valid record. NaN, infinity, values above 3937,
// negatives (even -1e-314) and positive denormals such as 5e-324 are refused; 0, -0 and 1e-300
// pass. The entries dims 102 and 130 and thk 22 and 42 are accepted whatever they hold.
TEST_F(RecordFiles, ALengthThatIsNoNumberIsRefusedWhereItIsUsed) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    bool thickness;
    int index;
    double value;
    bool refused;
  } cases[] = {
      {false, 0, nan, true},   {false, 101, -inf, true}, {true, 0, inf, true},   {true, 21, nan, true},
      {true, 43, nan, true},   {true, 50, -nan, true},   {false, 102, nan, false}, {false, 130, inf, false},
      {true, 22, nan, false},  {true, 42, -inf, false},
      // Beyond the longest length the program takes (3937 in.) is no length either.
      {false, 5, 1e308, true}, {true, 3, -1e8, true},    {false, 5, 99999999, true},
      {false, 5, 3937, false}, {true, 3, 3937.5, true},
      // Below 0, or a denormal nearer 0 than a part can be cut to, is no length;
      // 0 and -0 are.
      {false, 0, -30, true},   {false, 7, -1e-314, true}, {true, 5, 5e-324, true}, {true, 44, -0.5, true},
      {false, 3, 0.0, false},  {false, 9, -0.0, false},   {true, 2, 1e-300, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.thickness ? "thk " : "dims ") + std::to_string(c.index));
    TCabinetRecord r = RandomValidCabinet(21);
    (c.thickness ? r.thk : r.dims)[c.index] = c.value;
    ASSERT_TRUE(WriteCabinetFile(dir / "n.k3D", r));
    TCabinetRecord kept = RandomValidCabinet(22);
    const TCabinetRecord before = kept;
    FileResult res = ReadCabinetFile(dir / "n.k3D", kept);
    EXPECT_EQ(!res, c.refused);
    if (c.refused) {
      EXPECT_NE(res.Error.find("n.k3D"), std::string::npos);
      // Only a finite value has a printed form to look for: " is " followed by FormatNumber's text
      // for it.
      if (std::isfinite(c.value)) {
        EXPECT_NE(res.Error.find(" is " + FormatNumber(c.value)), std::string::npos) << res.Error;
      }
      EXPECT_EQ(std::memcmp(&kept, &before, sizeof kept), 0);
    } else {
      // A file that is read must come back byte for byte, including reserved entries that hold NaN
      // or infinity.
      EXPECT_EQ(std::memcmp(&kept, &r, sizeof kept), 0) << "reserved entries are kept as they are";
    }
  }
}

// The message says what is wrong with the value, in the words the room
// reader uses: a negative height is not "longer than" the longest length.
TEST_F(RecordFiles, ALengthThatIsNoLengthIsNamedWithWhatIsWrong) {
  // Every length holds the bad value, so the message names Cabinet Height, entry 0 of
  // kDimensionNames. FormatNumber prints every digit of -314940620022276.25, and 1e9 as 1e+09. A
  // negative denormal is called negative, while a positive one is called too near 0.
  const struct {
    double Value;
    const char* Says;
  } cases[] = {
      {-30, "its dimension \"Cabinet Height\" is -30, which is no length: a length is never negative."},
      {-314940620022276.25, "its dimension \"Cabinet Height\" is -314940620022276.25, which is no length: a length is "
                            "never negative."},
      {-1e-314, "its dimension \"Cabinet Height\" is -1e-314, which is no length: a length is never negative."},
      {5e-324, "its dimension \"Cabinet Height\" is 5e-324, which is no length: it is nearer 0 than any length the "
               "program takes."},
      {1e9, "its dimension \"Cabinet Height\" is 1e+09, longer than 3937 inch, the longest length the program "
            "takes."},
      {std::nan(""), "its dimension \"Cabinet Height\" is not a number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Says);
    // Every length holds the value: the first one read is named.
    TCabinetRecord r = RandomValidCabinet(23);
    for (double& d : r.dims) d = c.Value;
    for (double& t : r.thk) t = c.Value;
    ASSERT_TRUE(WriteCabinetFile(dir / "Base30.k3D", r));
    TCabinetRecord kept = RandomValidCabinet(24);
    const FileResult res = ReadCabinetFile(dir / "Base30.k3D", kept);
    EXPECT_EQ(res.Error, std::string("The file \"Base30.k3D\" is damaged: ") + c.Says);
  }
}

// A folder named like a cabinet file is refused with "Cannot read" and the record is kept.
// ReadWholeFile and ReadTextList refuse the folder too, and they refuse /dev/zero, a device whose
// reads never end, so a reader cannot trust the reported size alone.
TEST_F(RecordFiles, OnlyRegularFilesAreRead) {
  fs::create_directory(dir / "Folder.k3D");
  TCabinetRecord kept = RandomValidCabinet(23);
  const TCabinetRecord before = kept;
  FileResult res = ReadCabinetFile(dir / "Folder.k3D", kept);
  EXPECT_EQ(res.Error, "Cannot read the file \"Folder.k3D\".");
  EXPECT_EQ(std::memcmp(&kept, &before, sizeof kept), 0);
  EXPECT_FALSE(ReadWholeFile(dir / "Folder.k3D"));
  EXPECT_FALSE(ReadTextList(dir / "Folder.k3D"));
  EXPECT_FALSE(ReadWholeFile("/dev/zero"));  // endless; its size says nothing
}

}  // namespace
}  // namespace trevona
