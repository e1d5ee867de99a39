/*
 * Builds the fixed emit orders of part member codes once, resolves them once to part descriptors,
 * and runs them through the part emitter for the cabinet in the context. Each single-group Emit
 * method resets the wood's counts, takes the cabinet's unmade parts, runs one order and ends the
 * run. EmitAllParts also clears the part text and sets the shared group flags before
 * EmitGroupParts runs the enabled groups. A null descriptor is an empty slot that Run skips, so
 * each resolved order keeps one entry per code. The drawer order is split so the drawer sides are
 * emitted before the carcass and the other drawer parts after it.
 */
#include "cutlist/CutListDriver.h"

#include <algorithm>

#include "cabinet/CabinetRecord.h"
#include "cutlist/MadeParts.h"
#include "cutlist/Wood.h"

namespace trevona {

namespace {

using TNames = std::vector<std::string>;

// Appends word, the number, suffix and after for each number from `from` to `to` inclusive. Add(o,
// "MidRail", 1, 4, "A") gives MidRail1A through MidRail4A, and a range with from above to adds
// nothing.
void Add(TNames& names, const std::string& word, int from, int to, const std::string& suffix,
         const std::string& after = "") {
  for (int n = from; n <= to; ++n) names.push_back(word + std::to_string(n) + suffix + after);
}

// The frame parts come first, then the mid rails and the door and drawer mullions by area, and the
// scribe stiles last; a code's place here is its emit position.
TNames MakeFaceFrameOrder() {
  TNames o{"TopRail", "BotRail", "LeftStile", "RightStile", "MullionA", "MullionB", "PRailA", "PRailB", "PRailC"};
  for (const char* s : {"A", "B", "C"}) Add(o, "MidRail", 1, 4, s);
  for (const char* s : {"A", "B", "C"}) Add(o, "DrMullion", 1, 3, s);
  for (const char* s : {"AP", "BP", "CP"}) Add(o, "DrMullion", 1, 4, s);
  for (const char* s : {"AP", "BP", "CP"}) Add(o, "DwMullion", 1, 2, s);
  o.insert(o.end(), {"LScribeStile", "RScribeStile"});
  return o;
}

TNames MakeCarcassOrder() {
  TNames o{"Top45X", "Bottom45X"};
  for (const char* s : {"A", "B"})
    for (const char* p : {"", "TRail", "BRail", "LStile", "RStile"}) o.push_back(std::string("Back") + s + p);
  o.push_back("BPanel");
  o.insert(o.end(), {"DivA1", "DivA2", "DivB1", "DivB2", "DivC1", "DivC2", "Partition45X"});
  for (const char* s : {"A", "B", "C"}) Add(o, "DwPart", 1, 4, s);
  Add(o, "Shelve", 1, 4, "A", "45X");
  Add(o, "Shelve", 1, 4, "AP", "45X");
  for (const char* s : {"A", "B", "C", "AP", "BP", "CP"}) Add(o, "Shelve", 1, 4, s);
  o.insert(o.end(), {"PartitionA", "PartitionB", "PartitionC", "DividerA", "DividerB", "DwRunL", "DwRunR", "DwRunPL",
                     "DwRunPR", "PartDivA", "PartDivB", "Top", "Bottom"});
  for (const char* side : {"LSide", "RSide"})
    for (const char* p : {"", "TRail", "BRail", "LStile", "RStile"}) o.push_back(std::string(side) + p);
  o.insert(o.end(), {"ToekickA", "ToekickB", "ToekickC", "LSleeper", "RSleeper", "NailerA", "NailerB", "FCarcRail",
                     "RCarcRail"});
  return o;
}

const char* const kDrawerFamilies[10] = {"DwFace",   "DwFront",  "DwBack",    "DwLSide",   "DwRSide",
                                         "DwBott",   "DwTFRail", "DwBFRail",  "DwRFStile", "DwLFStile"};

// The empty word leaves just number and area: "1A" to "4A" for each front area and "1AP" to "3AP"
// for each P area, 21 in all.
TNames MakeDrawerOrderPositions() {
  TNames o;
  for (const char* s : {"A", "B", "C"}) Add(o, "", 1, 4, s);
  for (const char* s : {"AP", "BP", "CP"}) Add(o, "", 1, 3, s);
  return o;
}

// The list is family-major: all 21 positions of DwFace, then of DwFront, and so on. Family f
// therefore fills entries f*21 to f*21+20, and Orders slices the sides out by that layout.
TNames MakeDrawerOrder() {
  TNames o;
  for (const char* family : kDrawerFamilies)
    for (const std::string& position : DrawerOrderPositions()) o.push_back(family + position);
  return o;
}

TNames MakeDoorOrder() {
  TNames o{"PullPanelAPL", "PullPanelBPL", "PullPanelCPL", "DrPanelA", "DrPanelB",
           "DrPanelC",     "DrPanelAP",    "DrPanelBP",    "DrPanelCP"};
  for (const std::string s : {"A", "B", "C"})
    for (const char* member : {"DrTRail", "DrBRail", "DrLStile", "DrRStile"}) {
      Add(o, member, 1, 4, s);
      Add(o, member, 5, 6, s + "PL");
    }
  for (const char* s : {"AP", "BP", "CP"})
    for (const char* member : {"DrTRail", "DrBRail", "DrLStile", "DrRStile"}) Add(o, member, 1, 5, s);
  return o;
}

// Keeps one entry per name, null where FindMember finds no descriptor, so positions stay aligned
// with the name lists.
std::vector<const TPartDescriptor*> Resolve(const TNames& names) {
  std::vector<const TPartDescriptor*> order;
  order.reserve(names.size());
  for (const std::string& name : names) order.push_back(FindMember(name));
  return order;
}

// The resolved orders, made once: a run looks up no names.
struct TResolvedOrders {
  std::vector<const TPartDescriptor*> FaceFrame, Carcass, DrawerSides, DrawerRest, Drawer, DoorSizes, Doors;
};

// Built on the first call by a function-local static, which C++ initialises once even with
// concurrent callers.
const TResolvedOrders& Orders() {
  static const TResolvedOrders orders = [] {
    TResolvedOrders o;
    o.FaceFrame = Resolve(FaceFrameOrder());
    o.Carcass = Resolve(CarcassOrder());
    o.Drawer = Resolve(DrawerOrder());
    const std::size_t per = DrawerOrderPositions().size();
    // Cuts the drawer entries into ten runs of `per` (21). With f = 3 and 4 (DwLSide and DwRSide,
    // entries 63 to 104), the runs go to DrawerSides; the other eight go to DrawerRest, each in
    // family order.
    for (std::size_t f = 0; f < 10; ++f) {
      const bool side = f == 3 || f == 4;  // the sides record the slide positions the carcass draws
      auto& into = side ? o.DrawerSides : o.DrawerRest;
      into.insert(into.end(), o.Drawer.begin() + static_cast<long>(f * per),
                  o.Drawer.begin() + static_cast<long>((f + 1) * per));
    }
    o.DoorSizes = Resolve(DoorSizeOrder());
    o.Doors = Resolve(DoorOrder());
    return o;
  }();
  return orders;
}

}  // namespace

const std::vector<std::string>& FaceFrameOrder() {
  static const TNames names = MakeFaceFrameOrder();
  return names;
}
const std::vector<std::string>& CarcassOrder() {
  static const TNames names = MakeCarcassOrder();
  return names;
}
const std::vector<std::string>& DrawerOrderPositions() {
  static const TNames names = MakeDrawerOrderPositions();
  return names;
}
const std::vector<std::string>& DrawerOrder() {
  static const TNames names = MakeDrawerOrder();
  return names;
}
const std::vector<std::string>& DoorSizeOrder() {
  static const TNames names{"DoorSizeAPL", "DoorSizeBPL", "DoorSizeCPL", "DoorSizeA", "DoorSizeB",
                            "DoorSizeC",   "DoorSizeAP",  "DoorSizeBP",  "DoorSizeCP"};
  return names;
}
const std::vector<std::string>& DoorOrder() {
  static const TNames names = MakeDoorOrder();
  return names;
}

TCutListDriver::TCutListDriver(TEmitContext& context, TCutGroupFlags& flags) : Context_(context), Flags_(flags) {}

// Zeroes the run's counts and estimate, copies the cabinet's waste into the wood, and tags the run
// with the project slot and, when RunSource is set, its source. Only EmitAllParts passes true.
void TCutListDriver::Reset(bool clearText) {
  TWood& wood = Context_.Wood;
  wood.ClearEstimate();
  if (clearText) wood.ClearPartText();
  wood.PartCount = 0;
  wood.PlyWoodCT = 0;
  wood.HardWoodCT = 0;
  wood.GlassCT = 0;
  wood.Waste = Context_.Cabinet.Waste;
  wood.FileCount = ProjectSlot;
  wood.Source = RunSource ? RunSource() : nullptr;
}

void TCutListDriver::TakeUnmade() {
  Unmade_ = UnmadeDoorsAndDrawers(Context_.Cabinet, Context_.Layout, Context_.Scene);
  // Almost every cabinet makes all its doors, drawers and rails: its parts
  // then skip the look for an unmade one.
  Context_.Unmade = Unmade_.Any() ? &Unmade_ : nullptr;
  // A closed corner face needs both the corner-45 milling byte and a face with no opening.
  Context_.Wood.CornerFaceClosed = Context_.Cabinet.Milling[MillingItem::Corner45] != 0 &&
                                   Corner45FaceHasNoOpening(Context_.Cabinet, Context_.Layout);
  if (Context_.Wood.CornerFaceClosed) Context_.Wood.NoteClosedCornerFace();
  const std::uint8_t* m = Context_.Cabinet.Milling;
  // Only ever ORed in: once a run sets it, later runs here never clear it.
  Context_.Wood.CornerOrDetachedKick = Context_.Wood.CornerOrDetachedKick || m[MillingItem::Corner45] != 0 ||
                                       m[MillingItem::Corner90Left] != 0 || m[MillingItem::Corner90Right] != 0 ||
                                       m[MillingItem::Corner90Mate] != 0 || m[MillingItem::ToekickDetached] != 0;
}

void TCutListDriver::EndRun() {
  // A project run (mode 1) makes its own size check, so only a cabinet run checks here.
  if (ProjectListMode == 0) Context_.Wood.CheckCabinetSizes();
  if (Context_.Drawing) Context_.Drawing->EndRun();
}

void TCutListDriver::Run(const TOrder& order) {
  for (const TPartDescriptor* part : order)
    if (part) EmitPart(*part, Context_);
}

void TCutListDriver::RunDoors() {
  Run(Orders().Doors);
  // The mid parts follow all the door frames; an empty hook emits none.
  if (EmitDoorMidParts) EmitDoorMidParts(Context_);
}

// Every cabinet run tells of the parts it left out; a project run tells
// once, after all its cabinets.
void TCutListDriver::EmitFaceFrameParts() {
  Reset(false);
  TakeUnmade();
  Run(Orders().FaceFrame);
  EndRun();
}
void TCutListDriver::EmitCarcassParts() {
  Reset(false);
  TakeUnmade();
  Run(Orders().Carcass);
  EndRun();
}
void TCutListDriver::EmitDrawerParts() {
  Reset(false);
  TakeUnmade();
  Run(Orders().Drawer);
  EndRun();
}
void TCutListDriver::EmitDoorSizeParts() {
  Reset(false);
  TakeUnmade();
  Run(Orders().DoorSizes);
  EndRun();
}
void TCutListDriver::EmitDoorParts() {
  Reset(false);
  TakeUnmade();
  RunDoors();
  EndRun();
}

void TCutListDriver::EmitAllParts() {
  Reset(true);
  // A full list never holds door sizes, whatever a project action left.
  Flags_ = {1, 1, 1, 1, 0};
  EmitGroupParts();
}

// Does no Reset, so the caller must, as EmitAllParts does. The drawer sides run before the carcass
// because they record the slide positions it reads.
void TCutListDriver::EmitGroupParts() {
  const TResolvedOrders& o = Orders();
  TakeUnmade();
  if (Flags_.FaceFrame == 1) Run(o.FaceFrame);
  if (Flags_.Drawers == 1) Run(o.DrawerSides);
  if (Flags_.Body == 1) Run(o.Carcass);
  if (Flags_.Drawers == 1) Run(o.DrawerRest);
  if (Flags_.DoorSizes == 1) Run(o.DoorSizes);
  if (Flags_.Doors == 1) RunDoors();
  EndRun();
}

}  // namespace trevona
