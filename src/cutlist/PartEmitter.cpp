/*
 * Turns part descriptors into cut-list rows and part drawings for a built cabinet. EmitPart is the
 * path each descriptor takes: it names and skips rails, doors and drawers the room judgement left
 * unmade, finds the part's cube or corner solid in the scene, measures it into the shared TWood,
 * adds the row, then runs extra work and writes one drawing file per piece through IPartDrawing.
 * Machining steps are function pointers made from TMillRoutine values by MachiningStep. The
 * face-frame descriptors are built once into a static table, and FindMember indexes it by code
 * together with the carcass, drawer and door tables.
 */
#include "cutlist/PartEmitter.h"

#include <algorithm>
#include <utility>
#include <unordered_map>

#include "cnc/DXFForm.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
#include "cutlist/DoorParts.h"
#include "cutlist/DrawerParts.h"
#include "cutlist/Wood.h"
#include "model/CabinetLayout.h"
#include "model/CabinetRebuild.h"
#include "model/DoorBuilder.h"
#include "model/DrawerBuilder.h"
#include "model/CabinetScene.h"
#include "platform/NumberText.h"

namespace trevona {

namespace {

// The scene holds one cube in this member, so the index is ignored.
template <scene::TCube* TCabinetScene::*Member>
scene::TCube* Single(const TCabinetScene& scene, int) {
  return scene.*Member;
}

// Returns nullptr for an index outside the family, and EmitPart then emits nothing for the part.
template <auto Member>
scene::TCube* Family(const TCabinetScene& scene, int index) {
  const auto& family = scene.*Member;
  return index >= 0 && index < static_cast<int>(family.size()) ? family[static_cast<std::size_t>(index)] : nullptr;
}

// Does nothing without a drawing, so the steps can run in a pass that only lists parts.
template <TMillRoutine Routine>
void Mill(TEmitContext& c) {
  if (c.Drawing) c.Drawing->Mill(Routine, c);
}

// Makes one Mill instance per routine value 0..Count-1, so kMillSteps[i] runs routine i.
// MachiningStep relies on this match of index and value.
template <std::size_t... I>
constexpr std::array<TEmitStep, sizeof...(I)> MillSteps(std::index_sequence<I...>) {
  return {&Mill<static_cast<TMillRoutine>(I)>...};
}
constexpr auto kMillSteps = MillSteps(std::make_index_sequence<static_cast<std::size_t>(TMillRoutine::Count)>{});

// Pads `word` with spaces to 20 characters, then adds the suffix. "Mid Rail(s)" has 11 characters,
// so 9 spaces come before the suffix; a longer word is not cut.
std::string Padded(const std::string& word, const std::string& suffix) {
  std::string text = word;
  if (text.size() < 20) text.append(20 - text.size(), ' ');
  return text + suffix;
}

// A corner panel is as big as its own pair of the layout says and as thick
// as the stock its row names: the model draws the corner top, bottom and
// shelves at a fixed height, which is no thickness to cut or list.
void MeasureCorner(const TPartDescriptor& part, TEmitContext& c) {
  TWood& wood = c.Wood;
  const double thickness = c.Cabinet.thk[part.Category];
  const double(&pair)[2] = c.Layout.*(part.Corner.Pair);
  // Board measure counts at least an inch, while Depth keeps the real thickness. Stock of 0.75
  // gives Thick 1.0 and Depth 0.75.
  wood.Thick = thickness > 1.0 ? thickness : 1.0;
  wood.Quantity = part.Quantity;
  wood.Width = pair[0];
  wood.Length = pair[1];
  wood.ShownSize(pair[1], pair[0]);
  wood.Depth = thickness;
  wood.SearchWood = c.StockKey;
  wood.AddToEstimate();
}

void Measure(const TPartDescriptor& part, const scene::TCube& cube, TEmitContext& c) {
  TWood& wood = c.Wood;
  const double depth = cube.CubeDepth;
  wood.Thick = depth > 1.0 ? depth : 1.0;  // the board measure never counts less than an inch
  wood.Quantity = part.Quantity;
  wood.Length = cube.CubeHeight;
  // A rail with mortised ends gains one mortise at each end. Height 30 with a mortise of 1 lists a
  // length of 32.
  if (part.Measure == TMeasureRule::MortiseEnds) wood.Length += 2 * c.Layout.FaceFrameMortise;
  wood.Width = cube.CubeWidth;
  wood.Depth = depth;
  // Tenons and dados lengthen a part the model shows; they make none of a
  // part it shows at no size.
  wood.ShownSize(cube.CubeHeight, cube.CubeWidth);
  // Allowances act after the shown size is fixed, and Resize sees the stock key already set.
  if (part.Allowances) part.Allowances(c);
  wood.SearchWood = c.StockKey;
  if (part.Resize) part.Resize(c);
  wood.AddToEstimate();
}

std::vector<TPartDescriptor> BuildFaceFrameMembers() {
  std::vector<TPartDescriptor> members;
  auto add = [&](TSceneHandle object, std::string group, std::string code, std::string label) -> TPartDescriptor& {
    TPartDescriptor& part = members.emplace_back();
    part.Object = object;
    part.Group = std::move(group);
    part.Code = std::move(code);
    part.Label = std::move(label);
    return part;
  };
  auto outer = [&](TSceneObjectOf object, const char* group, const char* code, const char* label, TEmitStep mill,
                   TMeasureRule rule) -> TPartDescriptor& {
    TPartDescriptor& part = add({object, 0}, group, code, label);
    part.Machining = {mill};
    part.Measure = rule;
    return part;
  };
  // Only the top and bottom rails are measured with mortise ends; the stiles are plain.
  outer(&Single<&TCabinetScene::TRail>, "Top Rail(s)", "TopRail", "TopRail ", MachiningStep(TMillRoutine::MillTopRail),
        TMeasureRule::MortiseEnds);
  outer(&Single<&TCabinetScene::BRail>, "Bottom Rail(s)", "BotRail", "BottomRail ", MachiningStep(TMillRoutine::MillBottomRail),
        TMeasureRule::MortiseEnds)
      .Placement[1] = "0.80";
  outer(&Single<&TCabinetScene::LStile>, "Left Stile(s)", "LeftStile", "LFStile ", MachiningStep(TMillRoutine::MillLeftStile),
        TMeasureRule::Plain);
  outer(&Single<&TCabinetScene::RStile>, "Right Stile(s)", "RightStile", "RFStile ", MachiningStep(TMillRoutine::MillRightStile),
        TMeasureRule::Plain);

  const TArea lower[3] = {AreaA, AreaB, AreaC};
  const TArea upper[3] = {AreaAP, AreaBP, AreaCP};
  for (int s = 0; s < 2; ++s) {
    const std::string code = std::string("Mullion") + kAreaSuffix[s];
    add({&Family<&TCabinetScene::Mullion>, FamilyIndex(TFamilySpace::Section2, 0, lower[s])}, "Mullion(s)", code,
        code + " ");
  }
  for (int s = 0; s < 3; ++s) {
    const std::string code = std::string("PRail") + kAreaSuffix[s];
    add({&Family<&TCabinetScene::PRail>, FamilyIndex(TFamilySpace::Section3, 0, lower[s])},
        Padded("Partition Rail(s)", kAreaSuffix[s]), code, code + " ");
  }
  // Four mid rails per lower section. OfRail takes the same family index as the object, so
  // EmitPart can test it against Unmade->Rails.
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 4; ++n) {
      const int rail = FamilyIndex(TFamilySpace::Lower12, n, lower[s]);
      add({&Family<&TCabinetScene::MidRail>, rail}, Padded("Mid Rail(s)", kAreaSuffix[s]),
          "MidRail" + std::to_string(n) + kAreaSuffix[s], "MidRail")
          .OfRail = rail;
    }
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 3; ++n) {
      const std::string code = "DrMullion" + std::to_string(n) + kAreaSuffix[s];
      add({&Family<&TCabinetScene::DrMull>, FamilyIndex(TFamilySpace::DrMull21, n, lower[s])},
          Padded("Door Mullion(s)", kAreaSuffix[s]), code, code + " ");
    }
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 4; ++n) {
      const std::string code = "DrMullion" + std::to_string(n) + kAreaSuffix[upper[s]];
      add({&Family<&TCabinetScene::DrMull>, FamilyIndex(TFamilySpace::DrMull21, n, upper[s])},
          Padded("Door Mullion(s)", kAreaSuffix[upper[s]]), code, code + " ");
    }
  // The drawer-mullion objects are named by their lower section letter.
  for (int s = 0; s < 3; ++s)
    for (int n = 1; n <= 2; ++n)
      add({&Family<&TCabinetScene::DwMull>, FamilyIndex(TFamilySpace::Lower6, n, lower[s])},
          Padded("Drawer Mullion(s)", kAreaSuffix[upper[s]]), "DwMullion" + std::to_string(n) + kAreaSuffix[upper[s]],
          "DwM")
          .Placement[0] = "0.5";
  // The scribe stiles are labelled by code alone, without a file number, and their text follows
  // the drawing's text setting.
  for (auto [object, group, code] :
       {std::tuple{&Single<&TCabinetScene::LScribeStile>, "Left Scribe Stile(s)", "LScribeStile"},
        std::tuple{&Single<&TCabinetScene::RScribeStile>, "Right Scribe Stile(s)", "RScribeStile"}}) {
    TPartDescriptor& part = add({object, 0}, group, code, code);
    part.LabelNumbered = false;
    part.ForceText = false;
    part.Placement = {"10", "10", "2", "2", "2", "2", "2", "0"};
  }
  return members;
}

}  // namespace

std::string DecimalThickness(double inches) { return FloatText(inches); }

// Returns nullptr for a value at or beyond Count.
TEmitStep MachiningStep(TMillRoutine routine) {
  const auto i = static_cast<std::size_t>(routine);
  return i < kMillSteps.size() ? kMillSteps[i] : nullptr;
}

// Built on the first call and shared afterwards; FindMember keeps pointers into it.
const std::vector<TPartDescriptor>& FaceFrameMembers() {
  static const std::vector<TPartDescriptor> members = BuildFaceFrameMembers();
  return members;
}

const TPartDescriptor* FindMember(const std::string& code) {
  // emplace keeps the first descriptor met for a code, so the face-frame table wins over any later
  // table that repeats one.
  static const std::unordered_map<std::string, const TPartDescriptor*> byCode = [] {
    std::unordered_map<std::string, const TPartDescriptor*> map;
    for (const TPartDescriptor& part : FaceFrameMembers()) map.emplace(part.Code, &part);
    for (const TPartDescriptor& part : CarcassPanelMembers()) map.emplace(part.Code, &part);
    for (const TPartDescriptor& part : CarcassFrameMembers()) map.emplace(part.Code, &part);
    for (const TPartDescriptor& part : DrawerMembers()) map.emplace(part.Code, &part);
    for (const TPartDescriptor& part : DoorPartMembers()) map.emplace(part.Code, &part);
    return map;
  }();
  const auto it = byCode.find(code);
  return it == byCode.end() ? nullptr : it->second;
}

// The key joins the material name and the formatted thickness with "-". In a measure-only pass it
// is left as it was.
void SetStockForm(TEmitContext& c, int k) {
  if (c.Wood.MeasureOnly) return;  // the stock names only the estimate and the files
  c.Fraction.RealValue = c.Cabinet.thk[k];
  c.Fraction.FormatLength();
  c.StockKey = c.Cabinet.mat[k].Get() + "-" + c.Fraction.ReturnData;
}

// Gives an empty name when no drawer position has that index.
std::string UnmadeDrawerName(int drawer) {
  for (const TDrawerPosition& p : DrawerPositions())
    if (p.Index == drawer) return "Drawer " + std::string(p.Suffix);
  return {};
}

// The first character of the row's name is dropped. A pull-out row numbered 5 is named as door 1
// with "PL" added.
std::string UnmadeDoorName(int door) {
  if (door < 0 || door >= int(kDoorRows.size())) return {};
  const TDoorRow& row = kDoorRows[std::size_t(door)];
  // The doors over the pull-outs are 1 and 2 of their area, as the list names them ("APL").
  const bool pullOut = row.Kind == TDoorKind::PullOut;
  return "Door " + std::to_string(pullOut ? row.Number - 4 : row.Number) + std::string(row.Name.substr(1)) +
         (pullOut ? "PL" : "");
}

// The rail index runs kLowerSlots per area. Index kLowerSlots + 1 names rail 2 of the second area,
// and the area is clamped to the three suffixes.
std::string UnmadeRailName(int rail) {
  return "Mid Rail " + std::to_string(rail % kLowerSlots + 1) + kAreaSuffix[std::clamp(rail / kLowerSlots, 0, 2)];
}

// A part of a drawer is judged only by its drawer. A door part is left out when any door of its
// section and kind is unmade, and every such door is named on the list.
bool OfUnmadeDoorOrDrawer(const TPartDescriptor& part, TEmitContext& c) {
  if (!c.Unmade) return false;
  if (part.OfDrawer >= 0 && part.OfDrawer < int(c.Unmade->Drawers.size())) {
    if (!c.Unmade->Drawers[std::size_t(part.OfDrawer)]) return false;
    c.Wood.NoteUnmade(UnmadeDrawerName(part.OfDrawer));
    return true;
  }
  if (part.OfDoor < 0 || part.OfDoor >= int(kDoorRows.size())) return false;
  const TDoorRow& row = kDoorRows[std::size_t(part.OfDoor)];
  bool unmade = false;
  for (std::size_t d = 0; d < kDoorRows.size(); ++d) {
    const TDoorRow& other = kDoorRows[d];
    if (other.Section != row.Section || other.Kind != row.Kind || !c.Unmade->Doors[d]) continue;
    unmade = true;
    c.Wood.NoteUnmade(UnmadeDoorName(int(d)));
  }
  return unmade;
}

// The order matters: an unmade rail is named before anything else, custom emitters only pass the
// unmade test, and a hidden or missing object or a failed Gate ends the part before it is named as
// unmade.
void EmitPart(const TPartDescriptor& part, TEmitContext& c) {
  // A rail with no room is not made, so the model shows none: the list
  // names it in its place.
  if (part.OfRail >= 0 && c.Unmade && part.OfRail < int(c.Unmade->Rails.size()) &&
      c.Unmade->Rails[std::size_t(part.OfRail)]) {
    c.Wood.NoteUnmade(UnmadeRailName(part.OfRail));
    return;
  }
  if (part.Emit) {
    if (OfUnmadeDoorOrDrawer(part, c)) return;
    part.Emit(part, c);
    return;
  }
  const scene::TCube* cube = nullptr;
  const scene::TExtrusionSolid* corner = nullptr;
  if (part.Corner.Get) {
    corner = part.Corner(c.Scene);
    if (!corner || !corner->Visible || !part.Corner.Pair) return;
  } else {
    cube = part.Object(c.Scene);
    if (!cube || !cube->Visible) return;
  }
  if (part.Gate && !part.Gate(c)) return;
  if (OfUnmadeDoorOrDrawer(part, c)) return;
  c.Part = &part;

  SetStockForm(c, part.Category);
  TWood& wood = c.Wood;
  if (corner)
    MeasureCorner(part, c);
  else
    Measure(part, *cube, c);
  // The uncompressed group name is used only when compression is off and one is set.
  wood.PartNames = !c.Compression && !part.GroupUncompressed.empty() ? part.GroupUncompressed : part.Group;
  wood.TextStock = wood.SearchWood;
  if (!wood.AddPart() || wood.MeasureOnly) return;  // no size: no row, no work, no file
  if (part.ExtraWork) part.ExtraWork(c);
  if (!part.HasPartFile) return;
  // Every piece a row counts must reach the saw and the nesting.
  const bool split = !part.Pieces.empty() && (!part.Split || part.Split(c));
  WritePartFiles(part, c, part.Category, split ? part.Pieces : std::vector<TPieceFile>{});
}

// Rewrites StockKey into file form. The row was already added with the earlier key through
// TextStock.
void WritePartFiles(const TPartDescriptor& part, TEmitContext& c, int k, const std::vector<TPieceFile>& pieces) {
  if (c.Wood.MeasureOnly) return;
  const double thickness = c.Cabinet.thk[k];
  const std::string material = c.Cabinet.mat[k].Get();
  const std::string decimal = DecimalThickness(thickness);
  std::string segment = decimal;
  // A decimal such as 0.75 becomes 0-75, so the key has no dot inside the file name.
  std::replace(segment.begin(), segment.end(), '.', '-');
  c.StockKey = "-" + material + "-" + segment + "-";
  c.DXFOut = material + "-" + decimal;
  // Every piece of the part shares one file number, FileCount + 1.
  const std::string number = std::to_string(c.Wood.FileCount + 1);
  if (!c.Drawing) return;
  IPartDrawing& dxf = *c.Drawing;
  auto writeFile = [&](const TPieceFile& piece) {
    dxf.SetFolder(c.DXFOut);
    if (piece.Flip) dxf.SetFlip(true);
    dxf.SetPartName(c.Wood.ListedName());
    dxf.OpenPartFile(piece.Code + c.StockKey + "A" + number, part.Kind);
    if (part.Outline)
      part.Outline(c);
    else
      dxf.DrawOutlineOf(piece.Outline.value_or(part.OutlineKind));
    for (TEmitStep mill : piece.Machining.empty() ? part.Machining : piece.Machining) mill(c);
    const std::string& prefix = piece.Label.empty() ? part.Label : piece.Label;
    const std::string label = (part.LabelNumbered ? prefix + part.NumberPrefix + number : prefix) + piece.LabelSuffix;
    const auto& p = part.Placement;
    const std::string y = part.LabelYFromWidth ? SnappedText(c.Wood.Width - 1.0) : piece.LabelY.empty() ? p[1] : piece.LabelY;
    const std::array<std::string, 9> text{label, p[0], y,
                                          p[2],  p[3], p[4], p[5], p[6], p[7]};
    if (part.ForceText) {
      // Keeps the drawing's text setting and restores it, so forcing text here leaves later parts
      // unchanged.
      const bool kept = dxf.TextEnabled();
      dxf.SetTextEnabled(true);
      dxf.WriteText(text);
      dxf.SetTextEnabled(kept);
    } else {
      dxf.WriteText(text);
    }
    dxf.EndPartFile();
  };
  if (pieces.empty()) {
    writeFile({part.Code});
  } else {
    for (const TPieceFile& piece : pieces) writeFile(piece);
  }
  // Resets the outline steps after all the pieces, so the next part starts from 0.
  dxf.SetOutlineStep(0, 0);
  dxf.SetOutlineEndStep(0, 0);
}

}  // namespace trevona
