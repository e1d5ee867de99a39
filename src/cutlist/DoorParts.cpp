#include "cutlist/DoorParts.h"

#include <algorithm>
#include <string>

#include "cabinet/CabinetRecord.h"
#include "cutlist/Wood.h"
#include "model/CabinetLayout.h"
#include "model/CabinetScene.h"
#include "model/DoorBuilder.h"

namespace trevona {

namespace {

constexpr int kGlass = Machining::GlassThickness;
// Without space balls a raised panel needs a sixteenth of play along its
// length to move with the seasons.
constexpr double kPanelPlay = 0.0625;

bool On(std::uint8_t option) { return option == 1; }

// First door of each area in the door rows: lower doors of a section start
// at 6s, the doors over its pull-outs at 6s + 4, its partition area at 18 + 5s.
int FirstDoor(TDoorArea area, int s) {
  switch (area) {
    case TDoorArea::Lower: return 6 * s;
    case TDoorArea::PullOut: return 6 * s + 4;
    default: return 18 + 5 * s;
  }
}

// The suffix of a door's part codes and groups: A, AP, and APL for the doors
// over the pull-outs, whose objects carry the letter alone.
std::string Suffix(const TDoorRow& row) {
  std::string s(row.Name.substr(1));
  if (row.Kind == TDoorKind::PullOut) s += "PL";
  return s;
}

std::string Padded(const std::string& word, const std::string& suffix) {
  std::string text = word;
  if (text.size() < 20) text.append(20 - text.size(), ' ');
  return text + suffix;
}

int DoorCount(const TCabinetRecord& cab, const TDoorRow& row) { return cab.Sections[row.Section][row.CountByte]; }
// The doors of the row's area as built: none in a lower area whose drawer
// slots leave it no opening.
int BuiltDoorCount(const TEmitContext& c, const TDoorRow& row) {
  if (row.Kind == TDoorKind::Lower && !LowerOpeningThere(c.Layout, row.Section)) return 0;
  return DoorCount(c.Cabinet, row);
}

// Glass stands in for the panel of an area whose panel option is off; the
// doors over the pull-outs always take the panel material.
bool Glazed(const TCabinetRecord& cab, const TDoorRow& row) {
  return row.PanelItem >= 0 && !On(cab.Parts[row.PanelItem]);
}

template <auto Member>
scene::TCube* DoorCube(const TCabinetScene& scene, int index) {
  const auto& family = scene.*Member;
  return index >= 0 && index < static_cast<int>(family.size()) ? family[static_cast<std::size_t>(index)] : nullptr;
}

// A rail reaches into the mortise of each stile.
void RailTenons(TEmitContext& c) { c.Wood.Length += c.Layout.DoorTenon; }

// False when the part has no usable size: it is left out, files and all.
bool FinishRow(const std::string& group, TEmitContext& c) {
  TWood& wood = c.Wood;
  wood.SearchWood = c.StockKey;
  wood.AddToEstimate();
  wood.PartNames = group;
  wood.TextStock = wood.SearchWood;
  return wood.AddPart();
}

void SetThickness(TEmitContext& c, double thickness) {
  c.Wood.Thick = thickness > 1.0 ? thickness : 1.0;
  c.Wood.Depth = thickness;
}

// Door sizes: the whole door as the model builds it, one row per area with
// the door count. The row names the panel stock (or the glass) but keeps
// the panel thickness: it describes the door, not the glass.
void EmitDoorSize(const TPartDescriptor& part, TEmitContext& c) {
  const TDoorRow& row = kDoorRows[std::size_t(part.Door)];
  const int count = BuiltDoorCount(c, row);
  if (count == 0) return;
  c.Part = &part;
  c.EmitDoorCount = count;
  SetStockForm(c, Glazed(c.Cabinet, row) ? kGlass : Category::DoorPanel);
  c.Wood.Quantity = count;
  c.EmitSection = row.Section + 1;
  const TDoorRect outline = DoorShape(c.Cabinet, c.Layout, c.Scene, part.Door).Members.Outline;
  SetThickness(c, c.Cabinet.thk[Category::DoorPanel]);
  c.Wood.Length = outline.Height;
  c.Wood.Width = outline.Across;
  c.Wood.ShownSize(outline.Height, outline.Across);
  FinishRow(part.Group, c);
}

// Door panels: a flat door is its whole outline; a raised panel fills the
// panel opening of the model's door (or one cell of its division), reaches a
// tenon into the frame and is cut smaller by the slack, along its length by
// the play when space balls are not used. One file per panel.
void EmitDoorPanels(const TPartDescriptor& part, TEmitContext& c) {
  const TCabinetRecord& cab = c.Cabinet;
  const TDoorRow& row = kDoorRows[std::size_t(part.Door)];
  const int count = BuiltDoorCount(c, row);
  if (count == 0) return;
  c.Part = &part;
  c.EmitDoorCount = count;
  const int k = Glazed(cab, row) ? kGlass : Category::DoorPanel;
  SetStockForm(c, k);
  const bool raised = On(cab.Parts[PartsItem::RaisedDoor]), multi = On(cab.Parts[PartsItem::RaisedDoorMultiPanels]);
  const bool vertical = On(cab.Milling[MillingItem::VerticalDoorMidRailStile]);
  const int n = DoorPanelCount(cab.NumberPanels);
  TWood& wood = c.Wood;
  wood.Quantity = raised ? count * n * (multi ? n : 1) : count;
  c.EmitSection = row.Section + 1;

  // A pane is cut, and its groove milled, at the glass's own thickness.
  SetThickness(c, cab.thk[k]);
  const TDoorShape shape = DoorShape(cab, c.Layout, c.Scene, part.Door);
  if (!raised) {
    wood.Length = shape.Members.Outline.Height;
    wood.Width = shape.Members.Outline.Across;
    wood.ShownSize(wood.Length, wood.Width);
  } else {
    const TDoorRect& opening = shape.Members.Panel;
    const bool rows = n > 1 && (multi || !vertical);     // mid rails divide the height
    const bool columns = n > 1 && (multi || vertical);   // mid stiles divide the width
    const double length =
        rows ? DoorRailDivision(cab, c.Layout, c.Scene, part.Door).PanelExtent : opening.Height;
    const double width =
        columns ? DoorStileDivision(cab, c.Layout, c.Scene, part.Door).PanelExtent : opening.Across;
    const double play = On(cab.Milling[MillingSwitch::SpaceBallsOff]) ? kPanelPlay : c.Layout.DoorSlack;
    wood.Length = length + c.Layout.DoorTenon - play;
    wood.Width = width + c.Layout.DoorTenon - c.Layout.DoorSlack;
    // A panel the door's frame leaves no room for is not cut at its tenons' size.
    wood.ShownSize(length, width);
  }
  if (!FinishRow(part.Group, c)) return;

  std::vector<TPieceFile> pieces;
  if (c.Drawing) {
    const std::string word = row.Kind == TDoorKind::PullOut ? "PullPanel" : "DrPanel";
    const std::string suffix = Suffix(row);
    pieces.reserve(std::size_t(std::max(wood.Quantity, 0)));
    for (int p = 1; p <= wood.Quantity; ++p) pieces.push_back({word + std::to_string(p) + suffix});
  }
  WritePartFiles(part, c, k, pieces);
}

// The mid members of one kind for the doors of one area of section s.
struct TMidKind {
  TPartDescriptor Part;  // kind word, label and placement of the files
  std::string Groups[3][3];  // [area][section]
  std::string Codes[3][3];
};

const TMidKind& MidKind(bool stiles) {
  static const std::array<TMidKind, 2> kinds = [] {
    std::array<TMidKind, 2> k;
    for (int i = 0; i < 2; ++i) {
      TPartDescriptor& part = k[i].Part;
      part.Category = Category::DoorFaceFrame;
      part.Kind = "DoorsFrames";
      part.Label = i ? "DrStile" : "DrRail";
      const char* word = i ? "Door Mid Stile(s)" : "Door Mid Rail(s)";
      const char* code = i ? "DrMStile" : "DrMRail";
      for (TDoorArea area : {TDoorArea::Lower, TDoorArea::Upper, TDoorArea::PullOut})
        for (int s = 0; s < 3; ++s) {
          const std::string suffix = Suffix(kDoorRows[std::size_t(FirstDoor(area, s))]);
          k[i].Groups[int(area)][s] = Padded(word, suffix);
          k[i].Codes[int(area)][s] = code + suffix;
        }
    }
    return k;
  }();
  return kinds[stiles ? 1 : 0];
}

// A full member spans the panel opening of its door; a short one, the kind
// that stops at the through members of a grid, spans one cell. Both reach a
// tenon into the frame at each end.
void EmitDoorMid(TEmitContext& c, TDoorArea area, int s, bool stiles) {
  const TCabinetRecord& cab = c.Cabinet;
  const int door = FirstDoor(area, s);
  const TDoorRow& row = kDoorRows[std::size_t(door)];
  const int count = BuiltDoorCount(c, row);
  if (count == 0) return;
  const int quantity = c.DoorMidCounts[std::size_t(DoorMidEntry(area, s, stiles))];
  if (quantity <= 0) return;  // counts of a rebuild without this door
  const TMidKind& kind = MidKind(stiles);
  TPartDescriptor ofDoor;
  ofDoor.OfDoor = door;
  if (OfUnmadeDoorOrDrawer(ofDoor, c)) return;
  if (area != TDoorArea::PullOut) c.EmitDoorCount = count;
  c.Part = &kind.Part;
  SetStockForm(c, Category::DoorFaceFrame);

  const bool multi = On(cab.Parts[PartsItem::RaisedDoorMultiPanels]), vertical = On(cab.Milling[MillingItem::VerticalDoorMidRailStile]);
  const TDoorShape shape = DoorShape(cab, c.Layout, c.Scene, door);
  double length;
  if (stiles)
    length = multi && !vertical ? DoorRailDivision(cab, c.Layout, c.Scene, door).PanelExtent
                                : shape.Members.Panel.Height;
  else
    length = multi && vertical ? DoorStileDivision(cab, c.Layout, c.Scene, door).PanelExtent
                               : shape.Members.Panel.Across;
  TWood& wood = c.Wood;
  SetThickness(c, cab.thk[Category::DoorFaceFrame]);
  wood.Length = length + c.Layout.DoorTenon;
  wood.Width = cab.dims[Dim::RailStileDoorMidWidth];
  wood.ShownSize(length, wood.Width);
  wood.Quantity = quantity;
  if (!FinishRow(kind.Groups[int(area)][s], c)) return;

  // Every piece the row counts gets its own file, so none goes uncut.
  std::vector<TPieceFile> pieces;
  if (c.Drawing) {
    const std::string& code = kind.Codes[int(area)][s];
    pieces.reserve(std::size_t(quantity));
    for (int p = 1; p <= quantity; ++p) pieces.push_back({code + std::to_string(p)});
  }
  WritePartFiles(kind.Part, c, Category::DoorFaceFrame, pieces);
}

std::vector<TPartDescriptor> BuildDoorMembers() {
  std::vector<TPartDescriptor> members;
  auto area = [&](const char* word, const char* group, TEmitMember emit, int door) -> TPartDescriptor& {
    const TDoorRow& row = kDoorRows[std::size_t(door)];
    TPartDescriptor& part = members.emplace_back();
    part.Emit = emit;
    part.Door = door;
    part.OfDoor = door;
    part.Category = Category::DoorPanel;
    part.Code = word + Suffix(row);
    part.Group = Padded(group, Suffix(row));
    return part;
  };
  const TDoorArea areas[3] = {TDoorArea::PullOut, TDoorArea::Lower, TDoorArea::Upper};
  for (TDoorArea a : areas)
    for (int s = 0; s < 3; ++s) {
      const int door = FirstDoor(a, s);
      TPartDescriptor& panel = area(a == TDoorArea::PullOut ? "PullPanel" : "DrPanel", "Door Panels(s)",
                                    &EmitDoorPanels, door);
      panel.Kind = "DoorPanels";
      panel.Label = "Panel";
      panel.Placement[0] = "0.5";
      TPartDescriptor& size = area("DoorSize", "Door Size", &EmitDoorSize, door);
      size.HasPartFile = false;
    }

  struct TFrameMember {
    const char* Code;
    const char* Group;
    TSceneObjectOf Object;
    bool Rail;
  };
  const TFrameMember frame[4] = {
      {"DrTRail", "Door Top Rail(s)", &DoorCube<&TCabinetScene::DoorTRail>, true},
      {"DrBRail", "Door Bottom Rail(s)", &DoorCube<&TCabinetScene::DoorBRail>, true},
      {"DrLStile", "Door Left Stile(s)", &DoorCube<&TCabinetScene::DoorLStile>, false},
      {"DrRStile", "Door Right Stile(s)", &DoorCube<&TCabinetScene::DoorRStile>, false},
  };
  for (const TFrameMember& m : frame)
    for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
      const TDoorRow& row = kDoorRows[d];
      const std::string suffix = Suffix(row);
      TPartDescriptor& part = members.emplace_back();
      part.Object = {m.Object, int(d)};
      part.OfDoor = int(d);
      part.Category = Category::DoorFaceFrame;
      part.Group = Padded(m.Group, suffix);
      part.Code = m.Code + std::to_string(row.Number) + suffix;
      part.Kind = "DoorsFrames";
      // One label for every rail; stiles name their section letter.
      part.Label = m.Rail ? "DrRail" : "DrStile" + std::string(1, row.Name[1]) + " ";
      if (m.Rail) part.Allowances = &RailTenons;
    }
  return members;
}

// Without N above 1 no door is divided; without the grid only the kind the
// direction chooses is emitted, with it both.
void TryEmitMid(TEmitContext& c, TDoorArea area, int s, bool stiles) {
  const TCabinetRecord& cab = c.Cabinet;
  if (DoorPanelCount(cab.NumberPanels) == 1) return;
  const bool multi = On(cab.Parts[PartsItem::RaisedDoorMultiPanels]), vertical = On(cab.Milling[MillingItem::VerticalDoorMidRailStile]);
  if (multi || vertical == stiles) EmitDoorMid(c, area, s, stiles);
}

}  // namespace

const std::vector<TPartDescriptor>& DoorPartMembers() {
  static const std::vector<TPartDescriptor> members = BuildDoorMembers();
  return members;
}

int DoorMidEntry(TDoorArea area, int section, bool stiles) {
  switch (area) {
    case TDoorArea::Lower: return (stiles ? 6 : 0) + section;
    case TDoorArea::Upper: return (stiles ? 9 : 3) + section;
    default: return (stiles ? 15 : 12) + section;
  }
}

void CalcDoorMidCounts(const TCabinetRecord& cab, std::array<std::int32_t, 18>& counts) {
  const int n = DoorPanelCount(cab.NumberPanels);
  const bool multi = On(cab.Parts[PartsItem::RaisedDoorMultiPanels]), vertical = On(cab.Milling[MillingItem::VerticalDoorMidRailStile]);
  const int rails = multi && vertical ? n * (n - 1) : n - 1;
  const int stiles = multi && !vertical ? n * (n - 1) : n - 1;
  for (TDoorArea area : {TDoorArea::Lower, TDoorArea::Upper, TDoorArea::PullOut})
    for (int s = 0; s < 3; ++s) {
      const int d = DoorCount(cab, kDoorRows[std::size_t(FirstDoor(area, s))]);
      counts[std::size_t(DoorMidEntry(area, s, false))] = rails * d;
      counts[std::size_t(DoorMidEntry(area, s, true))] = stiles * d;
    }
}

void EmitDoorMidParts(TEmitContext& c) {
  if (!On(c.Cabinet.Parts[PartsItem::RaisedDoor])) return;
  for (TDoorArea area : {TDoorArea::Lower, TDoorArea::Upper, TDoorArea::PullOut})
    for (int s = 0; s < 3; ++s) EmitDoorMidPartsOf(c, area, s);
}

void EmitDoorMidPartsOf(TEmitContext& c, TDoorArea area, int s) {
  if (!On(c.Cabinet.Parts[PartsItem::RaisedDoor])) return;
  c.EmitSection = s + 1;
  TryEmitMid(c, area, s, false);
  TryEmitMid(c, area, s, true);
}

int FirstDoorOf(TDoorArea area, int section) { return FirstDoor(area, section); }

}  // namespace trevona
