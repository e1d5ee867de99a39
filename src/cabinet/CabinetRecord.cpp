#include "cabinet/CabinetRecord.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "cabinet/TypedLength.h"

namespace trevona {

std::string TCabinetRecord::Note() const { return Cp1252ToUtf8(mat[48].Raw() + mat[49].Raw()); }

void TCabinetRecord::SetNote(std::string_view utf8) {
  std::string raw = Utf8ToCp1252(utf8);
  if (raw.size() > 50) raw.resize(50);
  mat[48].SetRaw(std::string_view(raw).substr(0, std::min<std::size_t>(25, raw.size())));
  mat[49].SetRaw(raw.size() > 25 ? std::string_view(raw).substr(25) : std::string_view());
}

int DimensionIndex(std::string_view name) {
  for (int i = 0; i < kNamedDimensionCount; ++i)
    if (kDimensionNames[i] == name) return i;
  return -1;
}

namespace {
bool ClampByte(std::uint8_t& b, int lo, int hi) {
  int v = std::clamp<int>(b, lo, hi);
  if (v == b) return false;
  b = static_cast<std::uint8_t>(v);
  return true;
}
bool ClampInt(std::int32_t& v, int lo, int hi) {
  int c = std::clamp<std::int32_t>(v, lo, hi);
  if (c == v) return false;
  v = c;
  return true;
}
}  // namespace

namespace {
// Two lengths are the same when their values are; two not-a-numbers alike.
bool Same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
template <typename T>
bool Same(const T& a, const T& b) {
  return a == b;
}
template <typename T, std::size_t N>
bool SameAll(const T (&a)[N], const T (&b)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    if (!Same(a[i], b[i])) return false;
  return true;
}
}  // namespace

bool SameCabinetValues(const TCabinetRecord& a, const TCabinetRecord& b) {
  // Equal bytes hold equal values: the usual answer, found at once.
  if (std::memcmp(&a, &b, sizeof a) == 0) return true;
  return SameAll(a.dims, b.dims) && SameAll(a.thk, b.thk) && SameAll(a.mat, b.mat) &&
         a.SectionCount == b.SectionCount && std::memcmp(a.Sections, b.Sections, sizeof a.Sections) == 0 &&
         SameAll(a.Parts, b.Parts) && SameAll(a.Milling, b.Milling) && a.NumberPanels == b.NumberPanels &&
         a.Reserved == b.Reserved && a.Waste == b.Waste && a.WoodName == b.WoodName && a.FileName == b.FileName;
}

void TakeEditorChanges(const TCabinetRecord& base, const TCabinetRecord& edited, TCabinetRecord& slot) {
  const auto take = [](const auto& b, const auto& e, auto& s) {
    if (!Same(b, e)) s = e;
  };
  for (int i = 0; i < kDimensionCount; ++i) take(base.dims[i], edited.dims[i], slot.dims[i]);
  for (int i = 0; i < kThicknessCount; ++i) take(base.thk[i], edited.thk[i], slot.thk[i]);
  for (int i = 0; i < kMaterialCount; ++i) take(base.mat[i], edited.mat[i], slot.mat[i]);
  if (base.SectionCount != edited.SectionCount ||
      std::memcmp(base.Sections, edited.Sections, sizeof base.Sections) != 0) {
    slot.SectionCount = edited.SectionCount;
    std::memcpy(slot.Sections, edited.Sections, sizeof slot.Sections);
  }
  for (int i = 0; i < kPartsCount; ++i) take(base.Parts[i], edited.Parts[i], slot.Parts[i]);
  for (int i = 0; i < kMillingCount; ++i) take(base.Milling[i], edited.Milling[i], slot.Milling[i]);
  take(base.NumberPanels, edited.NumberPanels, slot.NumberPanels);
  take(base.Waste, edited.Waste, slot.Waste);
  take(base.WoodName, edited.WoodName, slot.WoodName);
  take(base.FileName, edited.FileName, slot.FileName);
}

bool ClampCabinetRecord(TCabinetRecord& r) {
  using namespace SectionByte;
  bool changed = ClampByte(r.SectionCount, 1, 3);
  for (auto& blk : r.Sections) {
    changed |= ClampByte(blk[LowerShelves], 0, 4);
    changed |= ClampByte(blk[LowerDrawers], 0, 4);
    changed |= ClampByte(blk[LowerDoors], 0, 4);
    changed |= ClampByte(blk[UpperShelves], 0, 4);
    changed |= ClampByte(blk[UpperDoors], 0, 5);
    changed |= ClampByte(blk[UpperDrawers], 0, 3);
    changed |= ClampByte(blk[LowerOpenings], 0, blk[LowerDrawers]);
    changed |= ClampByte(blk[UpperOpenings], 0, blk[UpperDrawers]);
    changed |= ClampByte(blk[PullOuts], 0, blk[LowerDrawers]);
    changed |= ClampByte(blk[PullOutDoors], 0, 2);
    changed |= ClampByte(blk[BankedDrawers], 0, blk[LowerDrawers]);
  }
  changed |= ClampInt(r.NumberPanels, 1, 4);
  changed |= ClampInt(r.Waste, 0, 25);
  return NormaliseSwitches(r) || changed;
}

bool NormaliseSwitches(TCabinetRecord& r) {
  // A switch is on only when it holds 1. Any other value is brought to 0
  // here so that every reader of the record sees the same cabinet.
  bool changed = false;
  auto off = [&changed](std::uint8_t& b) {
    if (b > 1) {
      b = 0;
      changed = true;
    }
  };
  for (int i = 0; i < kPartsItemCount; ++i) off(r.Parts[i]);
  off(r.Parts[kFaceFrameCabinetByte]);
  for (int i = 0; i < kMillingItemCount; ++i) off(r.Milling[i]);
  for (int i = MillingSwitch::SpaceBallsOff; i <= MillingSwitch::OneNailer; ++i) off(r.Milling[i]);
  return changed;
}

namespace {
double LengthAt(const TCabinetRecord& r, int index) {
  return index < kDimensionCount ? r.dims[index] : r.thk[index - kDimensionCount];
}
}  // namespace

int FirstDamagedLength(const TCabinetRecord& r) {
  for (int i = 0; i < kNamedDimensionCount; ++i)
    if (!IsLength(r.dims[i])) return i;
  for (int i = 0; i < kThicknessCount; ++i) {
    if (i >= kCategoryCount && i < Machining::OverCut) continue;  // reserved: never read
    if (!IsLength(r.thk[i])) return kDimensionCount + i;
  }
  return -1;
}

std::string DamagedLengthText(const TCabinetRecord& r, int index) { return NoLengthText(LengthAt(r, index)); }

std::string LengthName(int index) {
  const int t = index - kDimensionCount;
  return index < kDimensionCount ? "dimension \"" + std::string(kDimensionNames[index]) + "\""
         : t < kCategoryCount    ? "thickness of \"" + std::string(kMaterialCategoryNames[t]) + "\""
                                 : "machining value " + std::to_string(t);
}

FileResult ReadCabinetFile(const fs::path& path, TCabinetRecord& record) {
  TCabinetRecord loaded;
  if (auto res = ReadRecordFile(path, loaded); !res) return res;
  // A length that is no number would show as 0, build nothing and be saved
  // back unchanged; one beyond any input becomes an infinity in the drawn
  // model; a negative or denormal one leaves parts out of the cut list:
  // such a file is as unusable as one of the wrong size.
  if (const int bad = FirstDamagedLength(loaded); bad >= 0)
    return {"The file \"" + path.filename().string() + "\" is damaged: its " + LengthName(bad) + " " +
            DamagedLengthText(loaded, bad) + "."};
  // The section count says which blocks hold a section: one beyond 3 is no
  // cabinet the editor made, whichever command reads the file. (A record of
  // zeros, a count of 0, is a blank cabinet of one section.)
  if (loaded.SectionCount > 3)
    return {"The file \"" + path.filename().string() + "\" is damaged: it gives its section count as " +
            std::to_string(loaded.SectionCount) + ", and a cabinet has 1 to 3 sections."};
  ClampCabinetRecord(loaded);
  record = loaded;
  return {};
}

FileResult WriteCabinetFile(const fs::path& path, const TCabinetRecord& record) {
  return WriteRecordFile(path, record);
}

}  // namespace trevona
