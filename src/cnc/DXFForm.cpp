/*
 * Turns the outcome of a DXF run into the texts its owner shows, and draws each part's closed
 * cut-out outline into the part file DXF1 has open. The run texts read the TDXF's lists of files
 * not written, where writing stopped and the folders it refused; EndRunAndTakeProblems also takes
 * the form's Messages, which the drawings fill through Say. BeginPart forgets the last outline. A
 * deciding routine (OutlineLeftSide, OutlineToekickA, DrawNotchedDividerOutline…) sets the notch
 * fields that its Draw*Outline writer reads. WriteOutline keeps the outline it wrote so that later
 * hole checks test against what is actually cut. Lengths in messages come out in the user's unit
 * mode, each with its unit named.
 */
#include "cnc/DXFForm.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "cabinet/Fraction.h"
#include "platform/NumberText.h"

namespace trevona {

// Five values copied as they are; WriteHole and DrawHolePair read them from the TDXF for every
// hole, and MillSideFrame swaps HoleFront and HoleBack only for the length of one stile.
void SetLineBoring(TDXF& dxf, const TLineBoring& v) {
  dxf.HoleRadius = v.HoleRadius;
  dxf.HoleFront = v.HoleFront;
  dxf.HoleBack = v.HoleBack;
  dxf.HoleDepth = v.HoleDepth;
  dxf.HoleSpacing = v.HoleSpacing;
}

namespace {
// The reason the file `path` of the run was not written, after the sentence
// that names it; nothing where none is known.
std::string Because(const TDXF& dxf, const std::string& path) {
  const std::string why = dxf.NotWrittenReason(path);
  // The reason goes right after the sentence that names the file, joined by a full stop, so that
  // sentence itself carries none.
  return why.empty() ? std::string() : "." + why;
}
}  // namespace

// EndRun has to come first, because WriteFailures and FilesNotWritten are only final once it has
// written the parts list.
std::string EndRunAndTakeProblems(TDXF& dxf, TDXFForm* form) {
  dxf.EndRun();  // a failed list write is one of the problems
  std::string text;
  // Entries are separated by a blank line ("\r\r"), with nothing before the first, so an empty
  // result means there was nothing to report.
  auto add = [&text](const std::string& line) { text += (text.empty() ? "" : "\r\r") + line; };
  if (dxf.WriteFailures > 0) {
    // Counted as the closing question counts them: every file of the run
    // not on disk now, each once, the parts list first. The list is no
    // drawing: it is named on its own, and the DXF files counted after it.
    // A file written again after a failure is no problem.
    std::vector<std::string> missing = dxf.FilesNotWritten();
    // The parts list, when it is missing, comes first in FilesNotWritten. It is reported alone and
    // then removed, so the count covers drawings only: {list, a.dxf, b.dxf} gives the list's
    // sentence, then "2 DXF file(s)… the first: a.dxf".
    if (!missing.empty() && missing.front() == dxf.ListPath()) {
      add("The parts list " + dxf.ListPath() + " was not written." + dxf.NotWrittenReason(dxf.ListPath()));
      missing.erase(missing.begin());
    }
    // The first file's reason, as the system gave it.
    if (!missing.empty())
      add(std::to_string(missing.size()) + " DXF file(s) could not be written, the first: " + missing.front() +
          Because(dxf, missing.front()));
  }
  // The full path is used here; NestedRunQuestion shows it relative to the output folder instead.
  if (!dxf.StoppedAt.empty()) add(StoppedWritingText(dxf, dxf.StoppedAt));
  for (const std::string& folder : dxf.FailedFolders) add("The folder " + folder + " could not be made.");
  for (const std::string& folder : dxf.RefusedFolders)
    add("Nothing was written in the folder " + folder + ": it leads outside the output folder " +
        dxf.OutputFolder().string() + ".");
  // A null form reports only the run's own problems. Clearing Messages after copying them means
  // each drawing problem is reported only once.
  if (form) {
    for (const std::string& m : form->Messages) add(m);
    form->Messages.clear();
  }
  return text;
}

// `at` is shown exactly as the caller passes it, whether it is a full path or one relative to the
// output folder.
std::string StoppedWritingText(const TDXF& dxf, const std::string& at) {
  return "The run stopped writing at " + at + ": the file in " + dxf.OutputFolder().string() +
         " that names the files it writes could not grow (the disk is full, or a limit on the size of a file was "
         "met). No file after it was written.";
}

std::string NestedSheetProblems(const TDXF& dxf) {
  const std::vector<std::string> missing = dxf.SheetsNotWritten();
  // An empty result means every sheet was written; otherwise the result is the count plus the
  // first sheet with its reason.
  if (missing.empty()) return {};
  return std::to_string(missing.size()) + " nest sheet file(s) could not be written, the first: " + missing.front() +
         Because(dxf, missing.front());
}

std::string NestedRunQuestion(const TDXF& dxf) {
  const std::string out = dxf.OutputFolder().string();
  // What becomes of the files, not an order to the person: the program
  // removes them itself when it closes, and a new run replaces them.
  const std::string remove =
      "\r\rThe files are in " + out + ": the program removes them when it is closed, and at its next DXF run.";
  const std::vector<std::string> missing = dxf.FilesNotWritten();
  // Every file was written: the confirmation text, followed by the note about removal.
  if (missing.empty())
    return "DXF folders with files have been created for cutlist selected. Do not quit the program or the files "
           "will be deleted." +
           remove;
  // Named as the output folder holds them; the folder itself is named below.
  auto shown = [&out](const std::string& path) {
    // Only a path strictly inside the output folder loses its prefix. With out "/o", "/o/a/b.dxf"
    // shows as "a/b.dxf", while "/ox/b.dxf" stays whole because the character after the prefix is
    // not '/'.
    return path.size() > out.size() + 1 && path.compare(0, out.size(), out) == 0 && path[out.size()] == '/'
               ? path.substr(out.size() + 1)
               : path;
  };
  // At most five files are named. With 8 missing, five lines follow, then "and 3 more.".
  constexpr std::size_t kNamed = 5;
  std::string text = "Not every DXF file for cutlist selected has been written: " + std::to_string(missing.size()) +
                     " file(s) are missing.";
  // Each with the system's reason, where one is known.
  for (std::size_t i = 0; i < missing.size() && i < kNamed; ++i) {
    text += '\r';
    text += shown(missing[i]);
    // Here the reason follows the name after a colon, one file per line.
    if (const std::string why = dxf.NotWrittenReason(missing[i]); !why.empty()) text += ":" + why;
  }
  if (missing.size() > kNamed) {
    text += "\rand ";
    text += std::to_string(missing.size() - kNamed);
    text += " more.";
  }
  if (!dxf.StoppedAt.empty()) text += "\r\r" + StoppedWritingText(dxf, shown(dxf.StoppedAt));
  return text + "\r\rDo not quit the program or the files that were written will be deleted." + remove;
}

std::string FolderInUseMessage(const TDXF& dxf) {
  return "Another copy of Trevona 3D holds DXF files in this folder:\r" + dxf.OutputFolder().string() +
         "\r\rRun again once that copy is closed.";
}

// Half the router bit. The outlines and the machining use it as the clearance a cut needs to run
// fully past an edge.
double TDXFForm::HalfBit() const { return DXF1->BitDiameter / 2; }
// A non-zero byte at the index means the part is switched on; the index is not range-checked.
bool TDXFForm::PartsOn(int index) const { return Cabinet->Parts[index] != 0; }
bool TDXFForm::MillingOn(int index) const { return Cabinet->Milling[index] != 0; }

// Clearing the outline makes Outline() fall back to the plain L x W rectangle until this part's
// outline has been written.
void TDXFForm::BeginPart(std::string name) {
  PartName = std::move(name);
  Outline_.clear();
}

// With no LengthUnits set, the mode is inch fractions, which matches Number's fallback.
TUnitMode TDXFForm::Units() const { return LengthUnits ? LengthUnits() : TUnitMode::Fractions; }

std::string TDXFForm::Number(double inches) const {
  // With no LengthText set, FractionText is used, and the trailing blank it keeps for the reports'
  // columns is removed.
  std::string text = LengthText ? LengthText(inches) : FractionText(inches, true);
  // A whole-inch fraction keeps a trailing blank for the reports' columns.
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string TDXFForm::Length(double inches) const { return Number(inches) + " " + UnitWord(Units()); }

// Starts with the mode's normal texts. Only when two unequal lengths print alike does it try a
// finer text: for fractions, FractionText; then fixed decimals in the mode's unit. The decimals
// start at 1 place for millimetres or 3 for inches and go up to 9. If the lengths still match at 9
// places, the 9-place texts are used.
std::pair<std::string, std::string> TDXFForm::Compared(double a, double b) const {
  const std::string unit = std::string(" ") + UnitWord(Units());
  std::pair<std::string, std::string> texts{Number(a), Number(b)};
  auto named = [&] { return std::pair{texts.first + unit, texts.second + unit}; };
  // Texts that differ, or lengths that are truly equal, need no more precision.
  if (texts.first != texts.second || a == b) return named();
  const TUnitMode units = Units();
  auto trimmed = [](std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  };
  if (units == TUnitMode::Fractions) {
    texts = {trimmed(FractionText(a, true)), trimmed(FractionText(b, true))};
    if (texts.first != texts.second) return named();
  }
  // Decimals of the mode's own unit, one place more at a time.
  const bool metric = units == TUnitMode::Millimetres;
  auto fixed = [metric](double inches, int places) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, metric ? inches / InchPerMillimetre : inches,
                                 std::chars_format::fixed, places);
    return std::string(buf, r.ptr);
  };
  // For example, 0.5 and 0.5004 inch give "0.500" twice at 3 places, then "0.5000" against
  // "0.5004" at 4.
  for (int places = metric ? 1 : 3; places <= 9; ++places) {
    texts = {fixed(a, places), fixed(b, places)};
    if (texts.first != texts.second) break;
  }
  return named();
}

std::string TDXFForm::Named() const {
  const std::string& cabinet = DXF1->DXFName;
  // An empty DXFName adds nothing; otherwise the prefix is "Name: ".
  return cabinet.empty() ? std::string() : cabinet + ": ";
}

std::string TDXFForm::PartWord() const { return PartName.empty() ? std::string("the part") : PartName; }

std::span<const TPlanePoint> TDXFForm::Outline() {
  // The span points into a member: Outline_, or Plain_ rebuilt from the current Part. It stays
  // valid until the next call or the next outline written.
  if (!Outline_.empty()) return Outline_;
  // No outline drawn in this file: the part as listed.
  const double L = Part->Length, W = Part->Width;
  Plain_ = {{{0, 0}, {L, 0}, {L, W}, {0, W}}};
  return Plain_;
}

void TDXFForm::WriteOutline(const TPlanePoint* points, int count, double reach) {
  TDXF& dxf = *DXF1;
  const double L = Part->Length, W = Part->Width;
  std::vector<TPlanePoint> outline(points, points + count);
  // The sheet and the parts list must agree: the outline fills reach x W and
  // never leaves it, else the part is cut as its plain rectangle.
  double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  // Bounding box of the proposed outline, to compare with the box the part occupies.
  for (const TPlanePoint& p : outline) {
    x0 = std::min(x0, p.X);
    x1 = std::max(x1, p.X);
    y0 = std::min(y0, p.Y);
    y1 = std::max(y1, p.Y);
  }
  // The outline must touch X = 0, X = reach, Y = 0 and Y = W, each within kPlaneTolerance. For
  // reach 30 and W 12, a step that lifts the whole Y = 0 edge to 0.5 fails this test.
  const bool fills = std::fabs(x0) <= kPlaneTolerance && std::fabs(y0) <= kPlaneTolerance &&
                     std::fabs(x1 - reach) <= kPlaneTolerance && std::fabs(y1 - W) <= kPlaneTolerance;
  // The fallback rectangle uses reach rather than L, so the corner shape falls back to a W x W
  // square.
  const TPlanePoint plain[] = {{0, 0}, {reach, 0}, {reach, W}, {0, W}};
  // A part of no size is the cut list's size warning's to tell.
  const bool sized = L > 0 && W > 0;
  // Both the written points and the kept outline switch to the rectangle, so later hole checks
  // match what is cut.
  if (!fills || !IsSimpleOutline(outline)) {
    points = plain;
    count = 4;
    outline.assign(plain, plain + 4);
    if (sized)
      Say(Named() + PartWord() + " is drawn as a plain " + Number(reach) + " x " + Length(W) +
        " rectangle: the notches and steps of its outline do not fit the part.");
  }
  const double bit = dxf.BitDiameter;
  // Compared makes the two lengths read differently even when the unit mode rounds them alike.
  if (sized && W < bit) {
    const auto [w, b] = Compared(W, bit);
    Say(Named() + PartWord() + " (" + w + " wide) is narrower than the router bit (" + b + ").");
  }
  if (sized && L < bit) {
    const auto [l, b] = Compared(L, bit);
    Say(Named() + PartWord() + " (" + l + " long) is shorter than the router bit (" + b + ").");
  }
  // Stored before writing, so Outline() returns this shape to PlaceHole for the rest of the part.
  Outline_ = std::move(outline);

  dxf.WriteSection("ENTITIES");
  // The Z of the cut lies below the top face by the part's thickness plus OverBore: a Depth of
  // 0.75 with OverBore 0.02 gives -0.77.
  const double depth = (0 - Part->Depth) - dxf.OverBore;
  // The corners as the lengths they mean: a part "DXFParts.txt" lists 12.05
  // long ends at 12.05, not at the float step below it.
  dxf.WritePolyline("CutOut", "0", "0", "0", SnappedText(depth));
  for (int i = 0; i < count; ++i)
    dxf.WriteVertex("CutOut", SnappedText(points[i].X), SnappedText(points[i].Y), "0");
  dxf.WriteSeqEnd("CutOut");
}

void TDXFForm::DrawOutline() {
  // Relief steps at both ends of the Y = 0 edge, each S long and D + b high. For L 30, W 12, S 1,
  // D 0.5 and b 0.125, the run from (1,0) to (29,0) is the only part of that edge at Y = 0.
  const double L = Part->Length, W = Part->Width, b = HalfBit();
  const double D = OutlineStep.Depth, S = OutlineStep.Length;
  const TPlanePoint p[] = {{0, W},         {0, b + D},     {S, b + D}, {S, 0}, {L - S, 0},
                      {L - S, b + D}, {L, b + D}, {L, W},     {0, W}};
  WriteOutline(p);
}

void TDXFForm::DrawTopOutline() {
  const double L = Part->Length, W = Part->Width, b = HalfBit();
  const double D = OutlineStep.Depth, S = OutlineStep.Length;
  // The same relief steps as DrawOutline, but on the Y = W edge, going down to W - D - b.
  const TPlanePoint p[] = {{S, W},         {S, W - D - b},     {0, W - D - b}, {0, 0},
                      {L, 0},         {L, W - D - b},     {L - S, W - D - b}, {L - S, W}};
  WriteOutline(p);
}

void TDXFForm::DrawCornerOutline() {
  const double L = Part->Length, W = Part->Width;
  // A W x W square with the corner at the origin cut off by a diagonal. W 24 and L 12 give a
  // chamfer from (0,12) to (12,0). Reach is W, so the fit check measures against the square.
  const TPlanePoint p[] = {{0, W}, {0, W - L}, {W - L, 0}, {W, 0}, {W, W}, {0, W}};
  WriteOutline(p, 6, W);
}

void TDXFForm::DrawLeftSideKickOutline() {
  const double L = Part->Length, W = Part->Width, n = SideKickNotchDepth, K = Layout->KickAllowance;
  // A notch n deep from Y = W over X 0..K. SideKickNotchDepth must have been set before this call.
  const TPlanePoint p[] = {{0, W - n}, {0, 0}, {L, 0}, {L, W}, {K, W}, {K, W - n}};
  WriteOutline(p);
}

void TDXFForm::DrawRightSideKickOutline() {
  const double L = Part->Length, W = Part->Width, n = SideKickNotchDepth, K = Layout->KickAllowance;
  // The mirror of the left side: the notch lies over X L-K..L.
  const TPlanePoint p[] = {{0, W}, {0, 0}, {L, 0}, {L, W - n}, {L - K, W - n}, {L - K, W}};
  WriteOutline(p);
}

void TDXFForm::DrawToekickNotchedOutline() {
  const double L = Part->Length, W = Part->Width, t = ToekickNotchDepth;
  const double Tl = Layout->LeftSideThickness, Tr = Layout->RightSideThickness;
  // Over the side thicknesses at each end (Tl at X 0, Tr at X L), the edge drops to W - t; between
  // them the part keeps its full width.
  const TPlanePoint p[] = {{0, W - t},      {0, 0},  {L, 0},  {L, W - t},
                      {L - Tr, W - t}, {L - Tr, W}, {Tl, W}, {Tl, W - t}};
  WriteOutline(p);
}

// Reads DividerNotches as DrawNotchedDividerOutline left them. The X = 0 end carries the relief
// step at Y = W and the bottom nailer notch at Y = 0. The X = L end carries the nailer and back
// rail steps at Y = 0, and the front rail notch and end step at Y = W. A zero field collapses its
// notch onto the edge.
void TDXFForm::DrawDividerOutline() {
  const double L = Part->Length, W = Part->Width, b = HalfBit();
  const double D = OutlineStep.Depth, S = OutlineStep.Length;
  const double D2 = OutlineEndStep.Depth, S2 = OutlineEndStep.Length;
  const TDividerNotches& n = DividerNotches;
  const double FR = n.FrontRailLength, BR = n.BackRailLength, BN = n.BottomNailerLength;
  const double BT = n.BottomNailerThickness, RW = n.RailWidth, NT = n.NailerThickness, NL = n.NailerLength;
  const TPlanePoint p[] = {{S, W},
                      {S, W - D - b},
                      {0, W - D - b},
                      {0, BT},
                      {BN, BT},
                      {BN, 0},
                      {L - NL - BR, 0},
                      {L - NL - BR, NT},
                      {L - BR, NT},
                      {L - BR, NT + RW},
                      {L, NT + RW},
                      {L, W - RW - D2 - b},
                      {L - FR, W - RW - D2 - b},
                      {L - FR, W - D2 - b},
                      {L - FR - S2, W - D2 - b},
                      {L - FR - S2, W}};
  WriteOutline(p);
}

bool TDXFForm::SideReachesFloor(bool left) const {
  // A raised side, or no toe kick, never reaches the floor.
  if (PartsOn(left ? PartsItem::RaisedCabinetLeftSide : PartsItem::RaisedCabinetRightSide) ||
      !PartsOn(PartsItem::Toekick))
    return false;
  // A detached toe kick notches the side for the sleeper item named after
  // the other side, as the model's filler under that side does.
  return !MillingOn(MillingItem::ToekickDetached) ||
         MillingOn(left ? MillingItem::ToekickSleeperRight : MillingItem::ToekickSleeperLeft);
}

void TDXFForm::OutlineLeftSide() {
  if (SideReachesFloor(true))
    OutlineLeftSideWithKick();
  else
    DrawOutline();
}

void TDXFForm::OutlineRightSide() {
  if (SideReachesFloor(false))
    OutlineRightSideWithKick();
  else
    DrawOutline();
}

void TDXFForm::OutlineLeftSideWithKick() {
  const TCabinetLayout& L = *Layout;
  // The notch depth is the toe-kick depth beyond the face frame, plus how far the kick's end
  // passes its rabbet. Toe kick 3.5, frame 0.75, end 0.75 and rabbet 0.375 give 2.75 + 0.375 =
  // 3.125.
  SideKickNotchDepth = (Cabinet->dims[Dim::ToekickDepth] - L.FaceFrameThickness) + (L.KickEndLeft - L.KickRabbetLeft);
  DrawLeftSideKickOutline();
}

void TDXFForm::OutlineRightSideWithKick() {
  const TCabinetLayout& L = *Layout;
  SideKickNotchDepth =
      (Cabinet->dims[Dim::ToekickDepth] - L.FaceFrameThickness) + (L.KickEndRight - L.KickRabbetRight);
  DrawRightSideKickOutline();
}

void TDXFForm::OutlineToekickA() {
  const double K = Layout->KickAllowance;
  // ToekickEndRabbets later reads ToekickNotchDepth. Setting it to 0 in the plain cases makes the
  // end rabbets run the full width.
  if (MillingOn(MillingItem::ToekickDetached)) {
    ToekickNotchDepth = 0;
    DrawOutline();
  } else if (Part->Width > K) {
    // The middle keeps its width while the ends drop to KickAllowance: W 4.5 and K 4 give a notch
    // 0.5 deep.
    ToekickNotchDepth = Part->Width - K;
    DrawToekickNotchedOutline();
  } else {
    ToekickNotchDepth = 0;
    DrawOutline();
  }
}

void TDXFForm::DrawNotchedDividerOutline() {
  const TCabinetRecord& c = *Cabinet;
  TDividerNotches& n = DividerNotches;
  // Reset so that notches from the previous divider never carry over; every field the cases below
  // leave alone draws no notch.
  n = {};
  const bool carcassRail = PartsOn(PartsItem::CarcassRail);
  const bool notchDividers = MillingOn(MillingItem::NotchDividers);
  const bool nailers = PartsOn(PartsItem::Nailers);
  const bool scribeBack = MillingOn(MillingItem::ScribeBack);
  const double railThickness = c.thk[Category::CabinetRailCarcass];
  const double nailerThickness = c.thk[Category::CabinetNailers];
  const bool oneRail = c.Milling[MillingSwitch::OneCarcassRail] != 0;
  const bool oneNailer = c.Milling[MillingSwitch::OneNailer] != 0;

  // Rail notches only when the carcass rail is on and dividers are notched. The back rail matches
  // the front rail unless there is one carcass rail.
  if (carcassRail && notchDividers) {
    n.FrontRailLength = railThickness + Layout->DividerTopDado;
    n.RailWidth = c.dims[Dim::RailCarcassWidth];
    if (!oneRail) n.BackRailLength = n.FrontRailLength;
  }
  // A scribed back leaves no nailer notch.
  if (nailers && !scribeBack) {
    n.NailerThickness = nailerThickness;
    n.NailerLength = c.dims[Dim::NailerWidth];
    // One carcass rail not notched into the divider sits in the nailer's notch.
    if (!notchDividers && carcassRail && oneRail) n.NailerLength -= railThickness;
  }
  // Only a full divider (mode 1) with two nailers gets the bottom nailer notch. DividerDado 0.5
  // and NailerLength 3 give BN 3.25.
  if (DividerNotchMode == 1 && !oneNailer && nailers && !scribeBack) {
    n.BottomNailerLength = Layout->DividerDado / 2 + n.NailerLength;
    n.BottomNailerThickness = nailerThickness;
  }
  DrawDividerOutline();
}

}  // namespace trevona
