#include "projects/ProjectRecord.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "cabinet/TypedLength.h"
#include "platform/NumberText.h"

namespace trevona {

#define TREVONA_SLOT_FIELD(name, cab, proj, size, count) \
  TSlotField { name, offsetof(TCabinetRecord, cab), offsetof(TProjectRecord, proj), size, count }

const TSlotField kSlotFields[11] = {
    TREVONA_SLOT_FIELD("dimensions", dims, Dims, sizeof(double), kDimensionCount),
    TREVONA_SLOT_FIELD("thicknesses", thk, Thick, sizeof(double), kThicknessCount),
    TREVONA_SLOT_FIELD("material names", mat, Mat, sizeof(TMaterialName), kMaterialCount),
    TREVONA_SLOT_FIELD("section layout", SectionCount, Layout, 1, kLayoutBytes),
    TREVONA_SLOT_FIELD("Parts", Parts, Parts, 1, kPartsCount),
    TREVONA_SLOT_FIELD("Milling", Milling, Milling, 1, kMillingCount),
    TREVONA_SLOT_FIELD("door panel count", NumberPanels, NumberPanels, sizeof(std::int32_t), 1),
    TREVONA_SLOT_FIELD("reserved integer", Reserved, Reserved, sizeof(std::int32_t), 1),
    TREVONA_SLOT_FIELD("waste index", Waste, Waste, sizeof(std::int32_t), 1),
    TREVONA_SLOT_FIELD("wood name", WoodName, Wood, sizeof(TFixedText<25>), 1),
    TREVONA_SLOT_FIELD("file name", FileName, FileName, sizeof(TFixedText<30>), 1),
};
#undef TREVONA_SLOT_FIELD

static_assert(offsetof(TCabinetRecord, Sections) == offsetof(TCabinetRecord, SectionCount) + 1);

namespace {

bool Skipped(int field, TSlotCopy rule) {
  return (rule == TSlotCopy::KeepReserved && field == kReservedField) ||
         (rule == TSlotCopy::KeepFileName && field == kFileNameField);
}

// Byte address of element e of slot s of a field in the project record.
std::size_t SlotAddress(const TSlotField& f, int e, int s) {
  return f.ProjectOffset + (static_cast<std::size_t>(e) * kProjectSlots + static_cast<std::size_t>(s)) * f.ElementSize;
}

}  // namespace

bool ValidSlot(int slot) { return slot >= 0 && slot < kProjectSlots; }

void CopyCabinet(const TCabinetRecord& from, TCabinetRecord& to, TSlotCopy rule) {
  const auto* src = reinterpret_cast<const unsigned char*>(&from);
  auto* dst = reinterpret_cast<unsigned char*>(&to);
  for (int i = 0; i < 11; ++i) {
    if (Skipped(i, rule)) continue;
    const TSlotField& f = kSlotFields[i];
    std::memmove(dst + f.CabinetOffset, src + f.CabinetOffset, f.ElementSize * f.Elements);
  }
}

bool CopyCabinetToSlot(const TCabinetRecord& from, TProjectRecord& project, int slot, TSlotCopy rule) {
  if (!ValidSlot(slot)) return false;
  const auto* src = reinterpret_cast<const unsigned char*>(&from);
  auto* dst = reinterpret_cast<unsigned char*>(&project);
  for (int i = 0; i < 11; ++i) {
    if (Skipped(i, rule)) continue;
    const TSlotField& f = kSlotFields[i];
    for (int e = 0; e < f.Elements; ++e)
      std::memcpy(dst + SlotAddress(f, e, slot), src + f.CabinetOffset + e * f.ElementSize, f.ElementSize);
  }
  return true;
}

bool CopySlotToCabinet(const TProjectRecord& project, int slot, TCabinetRecord& to, TSlotCopy rule) {
  if (!ValidSlot(slot)) return false;
  const auto* src = reinterpret_cast<const unsigned char*>(&project);
  auto* dst = reinterpret_cast<unsigned char*>(&to);
  for (int i = 0; i < 11; ++i) {
    if (Skipped(i, rule)) continue;
    const TSlotField& f = kSlotFields[i];
    for (int e = 0; e < f.Elements; ++e)
      std::memcpy(dst + f.CabinetOffset + e * f.ElementSize, src + SlotAddress(f, e, slot), f.ElementSize);
  }
  return true;
}

bool CopySlot(TProjectRecord& project, int from, int to) {
  if (!ValidSlot(from) || !ValidSlot(to)) return false;
  if (from == to) return true;
  auto* bytes = reinterpret_cast<unsigned char*>(&project);
  for (const TSlotField& f : kSlotFields)
    for (int e = 0; e < f.Elements; ++e)
      std::memcpy(bytes + SlotAddress(f, e, to), bytes + SlotAddress(f, e, from), f.ElementSize);
  return true;
}

bool InfoAttached(const TProjectRecord& project) {
  if (project.ReservedBytes[kInfoMarkerByte] == kInfoMarker) return project.ReservedBytes[kInfoFlagByte] == 1;
  return project.Milling[MillingSwitch::LineBoreEnable][0] == 1;
}

void SetInfoAttached(TProjectRecord& project, bool attached) {
  project.ReservedBytes[kInfoMarkerByte] = kInfoMarker;
  project.ReservedBytes[kInfoFlagByte] = attached ? 1 : 0;
}

bool IsProjectFileName(std::string_view name) { return IsPlainFileName(name) && MatchesMask(name, "*.kpJ"); }

namespace {
// A slot as the user knows it: by its list name, or, when it has no cabinet
// name, by its place in the project.
std::string SlotWords(int slot, const std::string& name) {
  const std::string number = std::to_string(slot + 1);
  if (name.empty()) return "cabinet number " + number + " of the project (a slot with no cabinet name)";
  return "cabinet A" + number + "-" + name;
}
}  // namespace

FileResult ReadProjectFile(const fs::path& path, TProjectRecord& project) {
  // Read into a copy so that a refused file leaves the open project alone.
  auto read = std::make_unique<TProjectRecord>();
  if (auto r = ReadRecordFile(path, *read); !r) return r;
  // A count the program never writes is damage, not a project: read as
  // far as it goes it would open empty slots as cabinets.
  if (read->CabinetCount < 0 || read->CabinetCount > kMaxProjectCabinets)
    return {"The file \"" + path.filename().string() + "\" is damaged: it gives its cabinet count as " +
            std::to_string(read->CabinetCount) + ", and a project holds 0 to " + std::to_string(kMaxProjectCabinets) +
            " cabinets."};
  // Every cabinet of the project is held to the cabinet file's rule: a
  // length that is no number would build nothing and price "NAN".
  auto cabinet = std::make_unique<TCabinetRecord>();
  for (int s = 0; s < read->Count(); ++s) {
    CopySlotToCabinet(*read, s, *cabinet, TSlotCopy::All);
    if (const int bad = FirstDamagedLength(*cabinet); bad >= 0)
      return {"The file \"" + path.filename().string() + "\" is damaged: the " + LengthName(bad) + " of " +
              SlotWords(s, read->FileName[s].Get()) + " " + DamagedLengthText(*cabinet, bad) + "."};
  }
  // A cabinet of the project always has its file's name in its slot (it is
  // added from a file, and a slot given up has its name cleared), so the
  // named slots are the cabinets the file holds. A count that says more
  // would open empty slots as nameless cabinets of no size; one that says
  // fewer would hide cabinets the file holds. The spare slot, which only a
  // deletion copies from, is no cabinet.
  int held = 0, firstUnnamed = -1;
  for (int s = 0; s < kMaxProjectCabinets; ++s) {
    if (read->FileName[s].Length != 0)
      ++held;
    else if (firstUnnamed < 0)
      firstUnnamed = s;
  }
  if (held != read->CabinetCount)
    return {"The file \"" + path.filename().string() + "\" is damaged: it gives its cabinet count as " +
            std::to_string(read->CabinetCount) + ", and it holds " + std::to_string(held) +
            (held == 1 ? " cabinet." : " cabinets.")};
  if (firstUnnamed >= 0 && firstUnnamed < read->CabinetCount)
    return {"The file \"" + path.filename().string() + "\" is damaged: it gives its cabinet count as " +
            std::to_string(read->CabinetCount) + ", and its cabinet number " + std::to_string(firstUnnamed + 1) +
            " has no cabinet name."};
  // A labour cost that is no number prices every quote at nothing.
  if (!std::isfinite(read->LaborCost))
    return {"The file \"" + path.filename().string() + "\" is damaged: its labour cost is " +
            NumberInWords(read->LaborCost) + ", which the program cannot price with."};
  // The labour cost is shown in its field and read back from it at every
  // save: a cost within a rounding of the largest number shows as a text
  // that is no number any more, and the project could never be saved.
  if (const std::string shown = FloatText(read->LaborCost); !ParseNumber(shown))
    return {"The file \"" + path.filename().string() + "\" is damaged: its labour cost, " + shown +
            ", is beyond any number the program can show and read back."};
  project = *read;
  return {};
}

FileResult WriteProjectFile(const fs::path& path, const TProjectRecord& project) { return WriteRecordFile(path, project); }

namespace {
bool EndsInProjectExtension(const std::string& name) { return MatchesMask(name, "*.kpJ"); }
}  // namespace

std::string RoomFileName(const std::string& projectFile) {
  if (!IsPlainFileName(projectFile)) return {};
  if (EndsInProjectExtension(projectFile)) return projectFile.substr(0, projectFile.size() - 4) + ".krm";
  return projectFile + ".krm";
}

}  // namespace trevona
