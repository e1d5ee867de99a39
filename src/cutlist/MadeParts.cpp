#include "cutlist/MadeParts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
#include "cutlist/DoorParts.h"
#include "cutlist/DrawerParts.h"
#include "cutlist/PartEmitter.h"
#include "cutlist/Wood.h"
#include "model/CabinetLayout.h"
#include "model/CabinetModel.h"
#include "model/DoorBuilder.h"
#include "model/DrawerBuilder.h"
#include "platform/scene/Scene.h"

namespace trevona {

namespace {

// The part as the refusal names it: the group word of its rows without the
// door or drawer before it ("Drawer Side(s)" a "side", "Door Top Rail(s)" a
// "top rail").
std::string PartWord(const std::string& group) {
  std::string word = group.substr(0, group.find("  "));
  if (const std::size_t s = word.find("(s)"); s != std::string::npos) word.erase(s);
  for (const char* lead : {"Door ", "Drawer "})
    if (word.rfind(lead, 0) == 0) word.erase(0, std::string(lead).size());
  for (char& ch : word) ch = char(std::tolower(static_cast<unsigned char>(ch)));
  if (word == "panels") return "panel";
  if (word == "size") return "width or height";
  return word;
}

// The area index of a door (as TShortOpening::Index): 0 lower, 1 over the
// pull outs, 2 partition.
int AreaIndex(const TDoorRow& row) {
  switch (row.Kind) {
    case TDoorKind::Lower: return 0;
    case TDoorKind::PullOut: return 1;
    default: return 2;
  }
}

// The table the probes measure on. Made once a thread and emptied for each
// cabinet: a part table is costly to make, and every cabinet of a list and
// every edit is probed.
struct TProbeTable {
  TWood Wood;
  TFraction Fraction;
  TProbeTable() { Wood.MeasureOnly = true; }
};
TProbeTable& ProbeTable() {
  thread_local TProbeTable table;
  return table;
}

// Measures one member, or one area's mid members, as the list does, with a
// table of its own: nothing is listed, drawn or recorded.
struct TProbe {
  TWood& Wood;
  TEmitContext Context;
  TProbe(TProbeTable& table, const TCabinetRecord& cabinet, const TCabinetLayout& layout,
         const TCabinetScene& scene)
      : Wood(table.Wood), Context{table.Wood, table.Fraction, cabinet, layout, scene} {
    Wood.ClearEstimate();
    CalcDoorMidCounts(cabinet, Context.DoorMidCounts);
  }
  // The size of what `emit` left out; none: all came out larger than 0.
  template <typename F>
  std::optional<double> LeftOut(F&& emit) {
    Wood.LeftOut.clear();
    Wood.PartCount = 0;  // the rows measured are of no use: the table stays small
    emit();
    if (Wood.LeftOut.empty()) return std::nullopt;
    return Wood.LeftOutSize;
  }
};

}  // namespace

TRoomJudgement JudgeRoom(const TCabinetRecord& cabinet, const TCabinetLayout& layout, const TCabinetScene& scene,
                         bool words) {
  TRoomJudgement judged;
  TUnmadeParts& unmade = judged.Unmade;
  // The doors and drawers that are not made, with the words of each door
  // area and drawer: its smallest part, or what leaves it no room.
  std::vector<TShortOpening> parts;
  std::vector<TShortOpening>* found = words ? &parts : nullptr;
  TProbe probe(ProbeTable(), cabinet, layout, scene);
  const int sections = std::clamp<int>(cabinet.SectionCount, 1, kSections);
  const double zero = RoomTolerance(layout);
  // The smallest part of each door area and drawer that is left out. The
  // blocks of sections the cabinet does not have hold no doors or drawers.
  auto note = [&](int door, int drawer, double size, const std::string& group, double least = 0,
                  TOpeningKind drawerKind = TOpeningKind::DrawerPart) {
    const TDoorRow* row = door >= 0 ? &kDoorRows[std::size_t(door)] : nullptr;
    const TDrawerPosition* at = nullptr;
    if (!row)
      for (const TDrawerPosition& p : DrawerPositions())
        if (p.Index == drawer) at = &p;
    const int section = row ? row->Section : at ? at->Section : 0;
    if (section >= sections) return;
    if (door >= 0) unmade.Doors[std::size_t(door)] = true;
    if (drawer >= 0) unmade.Drawers[std::size_t(drawer)] = true;
    // The words of what is not made are for the check that asks for them;
    // a list only marks it.
    if (!found) return;
    // How many doors the area holds: one more in an unmade area is one more
    // that is not made.
    TShortOpening o =
        row ? TShortOpening{TOpeningKind::DoorPart, section, size, AreaIndex(*row),
                            cabinet.Sections[section][row->CountByte], PartWord(group)}
            : TShortOpening{drawerKind, section, size, drawer, at ? at->N : 0, PartWord(group)};
    o.Least = least;
    for (TShortOpening& was : *found)
      if (was.Kind == o.Kind && was.Section == o.Section && was.Index == o.Index) {
        if (!(was.Size <= o.Size)) {
          was.Size = o.Size;
          was.Part = o.Part;
          was.Least = o.Least;
        }
        return;
      }
    found->push_back(std::move(o));
  };

  for (const auto* members : {&DrawerMembers(), &DoorPartMembers()})
    for (const TPartDescriptor& m : *members)
      if (const std::optional<double> size = probe.LeftOut([&] { EmitPart(m, probe.Context); }))
        note(m.OfDoor, m.OfDrawer, *size, m.Group);
  for (TDoorArea area : {TDoorArea::Lower, TDoorArea::Upper, TDoorArea::PullOut})
    for (int s = 0; s < kSections; ++s)
      if (const std::optional<double> size =
              probe.LeftOut([&] { EmitDoorMidPartsOf(probe.Context, area, s); }))
        note(FirstDoorOf(area, s), -1, *size, probe.Wood.LeftOut.front());

  // A drawer is made in its opening: in one that comes out at 0 or less
  // none is, whatever parts it shows (a face alone still stands its overlay
  // over the slot), nor in a lower slot that reaches past the bottom of its
  // area, under the slots above it. An opening shows no part and makes
  // nothing.
  for (const TDrawerPosition& p : DrawerPositions()) {
    const int s = p.Section;
    const std::uint8_t* b = cabinet.Sections[s];
    if (s >= sections || (p.Upper ? b[SectionByte::UpperDrawers] : b[SectionByte::LowerDrawers]) < p.N) continue;
    if (cabinet.Parts[p.BoxItem] == 0 && cabinet.Parts[p.FaceItem] == 0) continue;
    const double height = p.Upper                               ? layout.UpperOpeningHeight[s]
                          : p.N < layout.FirstEqualOpening[s] ? cabinet.dims[p.OpeningDim]
                                                                : layout.EqualOpeningHeight[s];
    const double width = p.Upper ? layout.UpperDrawerWidth[s][p.N - 1] : layout.SectionWidth[s];
    if (!(height > zero && width > zero))
      note(-1, p.Index, !(width < height) ? height : width, "Drawer Opening");
    else if (!p.Upper && !LowerSlotHasRoom(layout, s, p.N))
      note(-1, p.Index, layout.RoomUnderSlot[s][p.N - 1], "Drawer Opening", 0, TOpeningKind::DrawerBelowArea);
  }
  // A mid rail the stack asks for that reaches past the bottom of its area
  // is not made (the model leaves it out); what leaves it no room is said
  // with the area.
  for (int s = 0; s < sections; ++s)
    for (int k = 1; k <= kLowerSlots; ++k)
      unmade.Rails[std::size_t(s * kLowerSlots + k - 1)] =
          MidRailAskedFor(layout, cabinet.Sections[s][SectionByte::LowerDrawers], s, k) &&
          !MidRailHasRoom(layout, s, k);
  // A lower door hangs in the opening its drawer slots leave under them.
  // Slots that fill the area, or leave less than the least opening, leave
  // none: no door is built there, and one the record holds is never cut.
  // What is left within the lengths' tolerance of 0 is 0; a door's
  // opening under the least is said with that least.
  for (int s = 0; s < sections; ++s)
    if (cabinet.Sections[s][SectionByte::LowerDoors] > 0 && !LowerOpeningThere(layout, s)) {
      const double left = layout.LowerOpeningHeight[s];
      note(FirstDoorOf(TDoorArea::Lower, s), -1, std::fabs(left) <= zero ? 0.0 : left, "Door Opening",
           kLeastOpening);
    }

  // The doors there are: a made one has a row of its own or of its area.
  std::array<bool, 33> there{};
  for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
    const TDoorRow& row = kDoorRows[d];
    const int count = cabinet.Sections[row.Section][row.CountByte];
    const int number = row.Kind == TDoorKind::PullOut ? row.Number - 4 : row.Number;
    there[d] = row.Section < sections && count >= number;
  }
  // A closed corner-45 face has no opening for any door or drawer it holds
  // (a file may hold them): none of them is made. The face is what is said
  // of them.
  if (Corner45FaceHasNoOpening(cabinet, layout)) {
    parts.clear();
    for (std::size_t d = 0; d < kDoorRows.size(); ++d) unmade.Doors[d] = unmade.Doors[d] || there[d];
    for (const TDrawerPosition& p : DrawerPositions()) {
      const std::uint8_t* b = cabinet.Sections[p.Section];
      if ((p.Upper ? b[SectionByte::UpperDrawers] : b[SectionByte::LowerDrawers]) >= p.N)
        unmade.Drawers[std::size_t(p.Index)] = true;
    }
  }
  // The doors of one area are listed together: when one of them cannot be
  // made, none of the area's is.
  for (std::size_t d = 0; d < kDoorRows.size(); ++d)
    if (unmade.Doors[d])
      for (std::size_t e = 0; e < kDoorRows.size(); ++e)
        if (there[e] && kDoorRows[e].Section == kDoorRows[d].Section && kDoorRows[e].Kind == kDoorRows[d].Kind)
          unmade.Doors[e] = true;

  // The areas short of room come first: a refusal names the first that is
  // new, and an area short of room is what leaves its doors and drawers
  // none. Each door, drawer and rail not made comes last, by the name the
  // lists give it: one newly unmade is refused and told, whatever else is.
  if (words) {
    judged.NoRoom = ShortAreasOf(cabinet, layout);
    judged.NoRoom.insert(judged.NoRoom.end(), parts.begin(), parts.end());
    auto notMade = [&](int section, int index, std::string name) {
      TShortOpening o{TOpeningKind::NotMade, section, 0, index};
      o.Part = std::move(name);
      judged.NoRoom.push_back(std::move(o));
    };
    // The lower drawers first, as the drawer families hold them.
    for (int i = 0; i < int(unmade.Drawers.size()); ++i)
      for (const TDrawerPosition& p : DrawerPositions())
        if (p.Index == i && unmade.Drawers[std::size_t(i)]) notMade(p.Section, i, UnmadeDrawerName(i));
    for (std::size_t d = 0; d < kDoorRows.size(); ++d)
      if (unmade.Doors[d]) notMade(kDoorRows[d].Section, 100 + int(d), UnmadeDoorName(int(d)));
    for (std::size_t r = 0; r < unmade.Rails.size(); ++r)
      if (unmade.Rails[r]) notMade(int(r) / kLowerSlots, 200 + int(r), UnmadeRailName(int(r)));
  }
  return judged;
}

void JudgeEveryRebuild(TCabinetModel& model) {
  model.JudgeRoomWith([](const TCabinetRecord& cabinet, const TCabinetLayout& layout, const TCabinetScene& scene) {
    return JudgeRoom(cabinet, layout, scene, false).Unmade;
  });
}

struct TRoomCheck::TSpare {
  scene::TScene Scene;
  TCabinetRecord Record{};
  TEditorState State;
  TCabinetModel Model{Scene.Root(), Record, State};
  bool Checked = false;
  TCabinetRecord LastAsked{};
  std::vector<TShortOpening> LastFound;
};

TRoomCheck::TRoomCheck() : Spare_(std::make_unique<TSpare>()) {}
TRoomCheck::~TRoomCheck() = default;

std::vector<TShortOpening> TRoomCheck::operator()(const TCabinetRecord& record) {
  TSpare& s = *Spare_;
  if (s.Checked && std::memcmp(&s.LastAsked, &record, sizeof record) == 0) return s.LastFound;
  s.Record = record;
  s.State = TEditorState{};
  s.State.SectionCount = std::clamp<int>(record.SectionCount, 1, kSections);
  s.Model.Rebuild();
  s.LastAsked = record;
  s.LastFound = JudgeRoom(s.Record, s.Model.Layout(), s.Model.Scene()).NoRoom;
  s.Checked = true;
  return s.LastFound;
}

}  // namespace trevona
