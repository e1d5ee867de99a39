#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <unistd.h>
#include <vector>

#include "cabinet/TypedLength.h"
#include "projects/ProjectRecord.h"

namespace trevona {
namespace {

TEST(ProjectRecord, FieldOffsets) {
  struct Case {
    const char* Name;
    std::size_t Offset, Expected;
  };
  const Case cases[] = {
      {"Dims", offsetof(TProjectRecord, Dims), 0},
      {"Thick", offsetof(TProjectRecord, Thick), 53448},
      {"Mat", offsetof(TProjectRecord, Mat), 74256},
      {"Layout", offsetof(TProjectRecord, Layout), 141882},
      {"Parts", offsetof(TProjectRecord, Parts), 149583},
      {"Milling", offsetof(TProjectRecord, Milling), 153714},
      {"Padding1", offsetof(TProjectRecord, Padding1), 157335},
      {"NumberPanels", offsetof(TProjectRecord, NumberPanels), 157336},
      {"Reserved", offsetof(TProjectRecord, Reserved), 157540},
      {"Waste", offsetof(TProjectRecord, Waste), 157744},
      {"Wood", offsetof(TProjectRecord, Wood), 157948},
      {"FileName", offsetof(TProjectRecord, FileName), 159274},
      {"FirstName", offsetof(TProjectRecord, FirstName), 160855},
      {"LastName", offsetof(TProjectRecord, LastName), 160906},
      {"Street", offsetof(TProjectRecord, Street), 160957},
      {"City", offsetof(TProjectRecord, City), 161008},
      {"State", offsetof(TProjectRecord, State), 161059},
      {"Zip", offsetof(TProjectRecord, Zip), 161070},
      {"Phone", offsetof(TProjectRecord, Phone), 161086},
      {"JobDate", offsetof(TProjectRecord, JobDate), 161107},
      {"JobNumber", offsetof(TProjectRecord, JobNumber), 161128},
      {"ReservedBytes", offsetof(TProjectRecord, ReservedBytes), 161139},
      {"LaborCost", offsetof(TProjectRecord, LaborCost), 161176},
      {"CabinetCount", offsetof(TProjectRecord, CabinetCount), 161184},
      {"Padding2", offsetof(TProjectRecord, Padding2), 161188},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Offset, c.Expected) << c.Name;
  EXPECT_EQ(sizeof(TProjectRecord), 161192u);

  // Element e of slot s lies at array + e * 51 * size + s * size: the old
  // information byte is Milling element 68 of slot 0.
  auto p = std::make_unique<TProjectRecord>();
  const auto* base = reinterpret_cast<const unsigned char*>(p.get());
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&p->Milling[68][0]) - base, 157182);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&p->Dims[2][7]) - base, (2 * 51 + 7) * 8);
  EXPECT_EQ(reinterpret_cast<const unsigned char*>(&p->Mat[48][3]) - base, 74256 + (48 * 51 + 3) * 26);
}

class ProjectFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() / ("trevona_projrec_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  void WriteBytes(const fs::path& p, const std::string& bytes) { ASSERT_TRUE(WriteFileAtomic(p, bytes)); }
  fs::path Dir;
};

// Every byte of the record, padding and reserved bytes included, comes back.
TEST_F(ProjectFileTest, ByteRoundTrip) {
  std::string bytes(sizeof(TProjectRecord), '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
  const std::int32_t count = 7;
  std::memcpy(bytes.data() + offsetof(TProjectRecord, CabinetCount), &count, 4);
  // The cabinets' lengths must be lengths, or the file is refused; every
  // other byte keeps the pattern.
  {
    auto sound = std::make_unique<TProjectRecord>();
    std::memcpy(sound.get(), bytes.data(), bytes.size());
    // A cabinet's slot holds its file name and a slot beyond the count none.
    for (int s = 0; s < kMaxProjectCabinets; ++s)
      if (s >= count) sound->FileName[s].Length = 0;
      else if (sound->FileName[s].Length == 0) sound->FileName[s].Length = 1;
    for (int s = 0; s < count; ++s) {
      for (auto& d : sound->Dims)
        if (!IsLength(d[s])) d[s] = 24;
      for (auto& t : sound->Thick)
        if (!IsLength(t[s])) t[s] = 0.75;
    }
    std::memcpy(bytes.data(), sound.get(), bytes.size());
  }
  WriteBytes(Dir / "In.kpJ", bytes);

  auto p = std::make_unique<TProjectRecord>();
  ASSERT_TRUE(ReadProjectFile(Dir / "In.kpJ", *p));
  EXPECT_EQ(std::memcmp(p.get(), bytes.data(), bytes.size()), 0);
  ASSERT_TRUE(WriteProjectFile(Dir / "Out.kpJ", *p));
  EXPECT_EQ(ReadWholeFile(Dir / "Out.kpJ"), bytes);
}

// The labour cost goes through its field's text at every save: one whose
// text cannot be read back is refused on opening, with the value, rather
// than making the project unsaveable.
TEST_F(ProjectFileTest, ALabourCostThatCannotComeBackFromItsFieldIsRefused) {
  const double most = std::numeric_limits<double>::max();
  struct TCase {
    double Cost;
    const char* Shown;  // empty: the file is read
  } cases[] = {{-most, "-1.79769313486232E308"}, {most, "1.79769313486232E308"}, {1e300, ""}, {-250.5, ""}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Cost);
    auto written = std::make_unique<TProjectRecord>();
    std::memset(written.get(), 0, sizeof(TProjectRecord));
    written->LaborCost = c.Cost;
    ASSERT_TRUE(WriteProjectFile(Dir / "Job.kpJ", *written));
    auto held = std::make_unique<TProjectRecord>();
    std::memset(held.get(), 0, sizeof(TProjectRecord));
    held->LaborCost = 75;
    const FileResult r = ReadProjectFile(Dir / "Job.kpJ", *held);
    if (*c.Shown) {
      ASSERT_FALSE(r);
      EXPECT_NE(r.Error.find("\"Job.kpJ\""), std::string::npos) << r.Error;
      EXPECT_NE(r.Error.find(std::string("labour cost, ") + c.Shown + ","), std::string::npos) << r.Error;
      EXPECT_EQ(held->LaborCost, 75);
    } else {
      ASSERT_TRUE(r) << r.Error;
      EXPECT_EQ(held->LaborCost, c.Cost);
    }
  }
}

TEST_F(ProjectFileTest, WrongSizesAreRefusedWithTheNameAndChangeNothing) {
  auto p = std::make_unique<TProjectRecord>();
  p->CabinetCount = 3;
  p->FirstName.Set("Kept");
  const auto before = std::make_unique<TProjectRecord>(*p);
  for (std::size_t size : {std::size_t{0}, std::size_t{161191}, std::size_t{161193}}) {
    SCOPED_TRACE(size);
    WriteBytes(Dir / "Short.kpJ", std::string(size, '\x01'));
    FileResult r = ReadProjectFile(Dir / "Short.kpJ", *p);
    EXPECT_FALSE(r);
    EXPECT_NE(r.Error.find("Short.kpJ"), std::string::npos) << r.Error;
    EXPECT_EQ(std::memcmp(p.get(), before.get(), sizeof(TProjectRecord)), 0);
  }
}

// A count outside 0-50 is damage: the file is refused by name with the
// count it gives, and the project in memory stays as it was.
TEST_F(ProjectFileTest, ACabinetCountOutsideTheLimitIsDamage) {
  for (std::int32_t stored : {0, 50, 51, -1, 2000000000}) {
    SCOPED_TRACE(stored);
    auto w = std::make_unique<TProjectRecord>();
    w->CabinetCount = stored;
    for (int s = 0; s < std::clamp(stored, 0, kMaxProjectCabinets); ++s) w->FileName[s].Set("Base.k3D");
    ASSERT_TRUE(WriteProjectFile(Dir / "C.kpJ", *w));
    auto p = std::make_unique<TProjectRecord>();
    p->CabinetCount = 7;
    const FileResult r = ReadProjectFile(Dir / "C.kpJ", *p);
    if (stored >= 0 && stored <= 50) {
      ASSERT_TRUE(r) << r.Error;
      EXPECT_EQ(p->CabinetCount, stored);
    } else {
      EXPECT_EQ(r.Error, "The file \"C.kpJ\" is damaged: it gives its cabinet count as " + std::to_string(stored) +
                             ", and a project holds 0 to 50 cabinets.");
      EXPECT_EQ(p->CabinetCount, 7);
    }
  }
}

// A count that disagrees with the named slots the file holds, and a labour
// cost that is no finite number, are damage: refused in words, with the
// project in memory and the file as they were.
TEST_F(ProjectFileTest, ACountOtherThanItsCabinetsAndALabourCostThatIsNoNumberAreDamage) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct TCase {
    std::int32_t Count;
    std::vector<int> Named;  // the slots with a cabinet name
    double Labour;
    const char* Error;  // empty: the file is read
  } cases[] = {
      {3, {0, 1, 2}, 40, ""},
      {4, {0, 1, 2}, 40, "it gives its cabinet count as 4, and it holds 3 cabinets."},
      {50, {0, 1, 2}, 40, "it gives its cabinet count as 50, and it holds 3 cabinets."},
      {0, {0, 1, 2}, 40, "it gives its cabinet count as 0, and it holds 3 cabinets."},
      {2, {0, 1, 2}, 40, "it gives its cabinet count as 2, and it holds 3 cabinets."},
      {1, {49}, 40, "it gives its cabinet count as 1, and its cabinet number 1 has no cabinet name."},
      {3, {0, 2, 3}, 40, "it gives its cabinet count as 3, and its cabinet number 2 has no cabinet name."},
      {3, {0, 1, 49}, 40, "it gives its cabinet count as 3, and its cabinet number 3 has no cabinet name."},
      {3, {0, 1, 2}, nan, "its labour cost is not a number, which the program cannot price with."},
      {3, {0, 1, 2}, inf, "its labour cost is infinity, which the program cannot price with."},
      {3, {0, 1, 2}, -inf, "its labour cost is minus infinity, which the program cannot price with."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Error);
    auto w = std::make_unique<TProjectRecord>();
    w->CabinetCount = c.Count;
    w->LaborCost = c.Labour;
    for (int s : c.Named) {
      w->FileName[s].Set("Base" + std::to_string(s) + ".k3D");
      w->Dims[Dim::CabinetWidth][s] = 24;
    }
    ASSERT_TRUE(WriteProjectFile(Dir / "Counted.kpJ", *w));
    const auto file = ReadWholeFile(Dir / "Counted.kpJ");
    auto p = std::make_unique<TProjectRecord>();
    p->CabinetCount = 1;
    p->FileName[0].Set("Open.k3D");
    p->LaborCost = 75;
    const auto held = std::make_unique<TProjectRecord>(*p);
    const FileResult r = ReadProjectFile(Dir / "Counted.kpJ", *p);
    EXPECT_EQ(ReadWholeFile(Dir / "Counted.kpJ"), file);
    if (!*c.Error) {
      ASSERT_TRUE(r) << r.Error;
      EXPECT_EQ(p->CabinetCount, c.Count);
      continue;
    }
    EXPECT_EQ(r.Error, std::string("The file \"Counted.kpJ\" is damaged: ") + c.Error);
    EXPECT_EQ(std::memcmp(p.get(), held.get(), sizeof(TProjectRecord)), 0);
  }
}

TEST(ProjectFileName, PlainKpjNamesOnly) {
  for (const char* ok : {"Job.kpJ", "Job.kpj", "JOB.KPJ", "Untitled.kpJ"}) EXPECT_TRUE(IsProjectFileName(ok)) << ok;
  for (const char* bad : {"", "Job.k3D", "../Job.kpJ", "sub/Job.kpJ", "Job.kpJx"})
    EXPECT_FALSE(IsProjectFileName(bad)) << bad;
  EXPECT_EQ(RoomFileName("Job.kpJ"), "Job.krm");
}

// A cabinet whose every byte differs from its neighbours, with counts the
// clamp leaves alone.
TCabinetRecord PatternCabinet(int seed) {
  TCabinetRecord c{};
  auto* b = reinterpret_cast<unsigned char*>(&c);
  for (std::size_t i = 0; i < sizeof c; ++i) b[i] = static_cast<unsigned char>((i * 7 + seed) & 0xFF);
  c.SectionCount = 2;
  for (auto& block : c.Sections) std::memset(block, 0, sizeof block);
  c.NumberPanels = 2;
  c.Waste = 10;
  c.Reserved = 1000 + seed;
  for (double& d : c.dims) d = seed + 0.25;
  for (double& d : c.thk) d = seed + 0.5;
  c.FileName.Set("Cab" + std::to_string(seed) + ".k3D");
  ClampCabinetRecord(c);
  return c;
}

bool SameExcept(const TCabinetRecord& a, const TCabinetRecord& b, int skippedField) {
  const auto* pa = reinterpret_cast<const unsigned char*>(&a);
  const auto* pb = reinterpret_cast<const unsigned char*>(&b);
  for (int i = 0; i < 11; ++i) {
    if (i == skippedField) continue;
    const TSlotField& f = kSlotFields[i];
    if (std::memcmp(pa + f.CabinetOffset, pb + f.CabinetOffset, f.ElementSize * f.Elements) != 0) return false;
  }
  return true;
}

TEST(ProjectSlots, CopiesFollowTheTableAndTheirReservedRule) {
  auto p = std::make_unique<TProjectRecord>();
  const TCabinetRecord a = PatternCabinet(1), b = PatternCabinet(2);

  // Into slot 3 and back: the transposed slot holds every field.
  ASSERT_TRUE(CopyCabinetToSlot(a, *p, 3, TSlotCopy::All));
  EXPECT_EQ(p->Dims[Dim::StileFaceRightWidth][3], a.dims[Dim::StileFaceRightWidth]);
  EXPECT_EQ(p->Layout[0][3], a.SectionCount);
  EXPECT_EQ(p->Reserved[3], a.Reserved);
  TCabinetRecord back = b;
  ASSERT_TRUE(CopySlotToCabinet(*p, 3, back, TSlotCopy::KeepReserved));
  EXPECT_TRUE(SameExcept(back, a, kReservedField));
  EXPECT_EQ(back.Reserved, b.Reserved);  // the working cabinet keeps its own

  // Storing keeps the slot's reserved integer; a shift carries it along.
  ASSERT_TRUE(CopyCabinetToSlot(b, *p, 3, TSlotCopy::KeepReserved));
  EXPECT_EQ(p->Reserved[3], a.Reserved);
  ASSERT_TRUE(CopySlot(*p, 3, 50));
  EXPECT_EQ(p->Reserved[50], a.Reserved);
  EXPECT_EQ(p->Dims[130][50], b.dims[130]);

  // An append keeps the slot's file name (the caller sets it).
  p->FileName[4].Set("Kept.k3D");
  ASSERT_TRUE(CopyCabinetToSlot(a, *p, 4, TSlotCopy::KeepFileName));
  EXPECT_EQ(p->FileName[4].Get(), "Kept.k3D");
  EXPECT_EQ(p->Reserved[4], a.Reserved);

  // Backup and restore skip the reserved integer too.
  TCabinetRecord backup = b;
  CopyCabinet(a, backup, TSlotCopy::KeepReserved);
  EXPECT_TRUE(SameExcept(backup, a, kReservedField));
  EXPECT_EQ(backup.Reserved, b.Reserved);
}

TEST(ProjectSlots, SlotsOutsideTheRecordAreRefused) {
  auto p = std::make_unique<TProjectRecord>();
  const auto before = std::make_unique<TProjectRecord>(*p);
  TCabinetRecord c = PatternCabinet(3);
  const TCabinetRecord cBefore = c;
  for (int slot : {-1, 51, 1000}) {
    SCOPED_TRACE(slot);
    EXPECT_FALSE(CopyCabinetToSlot(c, *p, slot, TSlotCopy::All));
    EXPECT_FALSE(CopySlotToCabinet(*p, slot, c, TSlotCopy::All));
    EXPECT_FALSE(CopySlot(*p, slot, 0));
    EXPECT_FALSE(CopySlot(*p, 0, slot));
  }
  EXPECT_EQ(std::memcmp(p.get(), before.get(), sizeof(TProjectRecord)), 0);
  EXPECT_EQ(std::memcmp(&c, &cBefore, sizeof c), 0);
  EXPECT_TRUE(CopySlot(*p, 50, 49));
}

// The information flag and the first cabinet's line boring no longer change
// each other; a file written before the flag had its own byte still reads it
// from the line-boring byte.
TEST(ProjectInformation, FlagAndLineBoringAreIndependent) {
  auto p = std::make_unique<TProjectRecord>();
  p->Milling[MillingSwitch::LineBoreEnable][0] = 1;
  EXPECT_TRUE(InfoAttached(*p));  // an older file: the old byte counts

  SetInfoAttached(*p, false);
  EXPECT_FALSE(InfoAttached(*p));
  EXPECT_EQ(p->Milling[MillingSwitch::LineBoreEnable][0], 1);  // line boring stays on

  SetInfoAttached(*p, true);
  p->Milling[MillingSwitch::LineBoreEnable][0] = 0;  // line boring off on cabinet 1
  EXPECT_TRUE(InfoAttached(*p));
  EXPECT_EQ(p->ReservedBytes[kInfoMarkerByte], kInfoMarker);
}

}  // namespace
}  // namespace trevona
