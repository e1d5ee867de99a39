#include "view3d/Dimensions.h"

#include <algorithm>
#include <cctype>

namespace trevona {

namespace {

using scene::TArrowLine;
using scene::TCube;
using scene::TSpaceText;
using scene::TVec3d;

bool On(std::uint8_t option) { return option == 1; }

// The largest text height of a section's name.
constexpr double kSectionNameHeight = 3.0;

// An arrow's tips stand half a unit beyond each end of its line; a measure
// shorter than that gets no line at all rather than a negative one.
float ArrowHeight(double length) { return float(std::max(0.0, length - 1.0)); }

std::string Text(const TDimensionInputs& in, double value) {
  return in.LengthText ? in.LengthText(value) : std::to_string(value);
}

void Label(const TDimensionInputs& in, TSpaceText* label, double value) {
  label->Text = Text(in, value);
  label->TextHeight = float(in.DimTextHeight);
}

// One cabinet dimension member: text, text height, length and position.
// `z` is left alone when `setZ` is false; `labelZ0` puts the label back on
// the arrow's middle.
void Place(const TDimensionInputs& in, TArrowLine* arrow, TSpaceText* label, double length, double x, double y,
           double z, bool setZ = true, bool labelZ0 = false) {
  Label(in, label, length);
  arrow->Height = ArrowHeight(length);
  arrow->SetPosition(0, x);
  arrow->SetPosition(1, y);
  if (setZ) arrow->SetPosition(2, z);
  if (labelZ0) label->SetPosition(2, 0.0);
}

struct TCabDimContext {
  const TCabinetScene& c;
  const TDimensionInputs& in;
  const TCabinetRecord& r;
  const TCabinetLayout& L;
  double H, W, D, KD, KA, Xf, RailShift;
  double Edge[3];
  int Sections;
  bool Exists(int s) const { return Sections >= s + 1; }
  int Byte(int s, int b) const { return r.Sections[s][b]; }
};

}  // namespace

void SizeEndLabels(const TCabinetScene& c, double textHeight) {
  for (TSpaceText* t : {c.FinshedL, c.FinshedR, c.FinshedBA, c.FinshedBB, c.ScribeLeft, c.ScribeRight, c.ScribeBkA,
                        c.ScribeBkB})
    t->TextHeight = float(textHeight);
}

namespace {

// How far an end label's letters stand off the face they name: clear of the
// wood by more than their own depth (0.1), so no part covers them.
constexpr double kEndLabelStandOff = 0.2;

// One face of the box that carries labels: the panel, the raised frame
// round it (which stands proud of a thinner panel), and which way its own
// Z points out of the cabinet.
struct TEndFace {
  const TCube* Panel;
  const TCube* Frame[4];
  TSpaceText* Finished;
  TSpaceText* Scribe;
  double Out;
};

// Each end label stands just off the outer face of its panel (or of the
// frame round it) and faces out, so it reads the right way from outside
// that face; the scribe label stands a line and a half below its finished
// label. The labels are children of their panels and go where they go.
void PlaceEndLabels(const TCabinetScene& c) {
  // The left side's own Z points out of its end, square or turned across
  // the corner-45 cabinet's front; the right side's and both backs' point
  // in.
  const TEndFace faces[] = {
      {c.LSide, {c.LSideRStile, c.LSideLStile, c.LSideTRail, c.LSideBRail}, c.FinshedL, c.ScribeLeft, 1},
      {c.RSide, {c.RSideRStile, c.RSideLStile, c.RSideTRail, c.RSideBRail}, c.FinshedR, c.ScribeRight, -1},
      {c.CBackA, {c.BackARStile, c.BackALStile, c.BackATRail, c.BackABRail}, c.FinshedBA, c.ScribeBkA, -1},
      {c.CBackB, {c.BackBRStile, c.BackBLStile, c.BackBTRail, c.BackBBRail}, c.FinshedBB, c.ScribeBkB, -1},
  };
  for (const TEndFace& f : faces) {
    double face = double(f.Panel->CubeDepth) / 2;
    for (const TCube* member : f.Frame)
      if (member->Visible) face = std::max(face, double(member->CubeDepth) / 2);
    const double z = f.Out * (face + kEndLabelStandOff);
    const double line = 1.5 * double(f.Finished->TextHeight);
    for (TSpaceText* label : {f.Finished, f.Scribe}) {
      label->SetOrientation({0, 0, f.Out}, {0, 1, 0});
      label->SetPosition(0.0, label == f.Scribe ? -line : 0.0, z);
    }
  }
}

}  // namespace

void LabelCabinetEnds(const TCabinetScene& c, const TDimensionInputs& in) {
  PlaceEndLabels(c);
  if (!in.DimsDown) {
    for (TSpaceText* t : {c.FinshedL, c.FinshedR, c.FinshedBA, c.FinshedBB, c.ScribeLeft, c.ScribeRight})
      t->Visible = false;
    return;
  }
  const TCabinetRecord& r = *in.Cabinet;
  auto unfinished = [&](int category) {
    std::string name = r.mat[category].Get();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    return name.find("ply") != std::string::npos || name.find("mdf") != std::string::npos;
  };
  const bool left = unfinished(2) && !On(r.Milling[MillingItem::ToekickSleeperLeft]) && !On(r.Parts[PartsItem::RaisedCabinetLeftSide]);
  const bool right = unfinished(3) && !On(r.Milling[MillingItem::ToekickSleeperRight]) && !On(r.Parts[PartsItem::RaisedCabinetRightSide]);
  const bool back = unfinished(4) && !On(r.Milling[MillingItem::ToekickIsland]) && !On(r.Parts[PartsItem::RaisedCabinetBack]);
  c.FinshedL->Text = left ? "UnFinished" : "Finished";
  c.FinshedR->Text = right ? "UnFinished" : "Finished";
  c.FinshedBA->Text = back ? "UnFinished A" : "Finished A";
  c.FinshedBB->Text = back ? "UnFinished B" : "Finished B";

  auto scribe = [&](TSpaceText* label, bool on, double value) {
    if (on) label->Text = "Scribe: " + Text(in, value);
    label->Visible = on;
  };
  const bool scribeBack = On(r.Milling[MillingItem::ScribeBack]);
  scribe(c.ScribeBkA, scribeBack, r.dims[Dim::ScribeBack]);
  scribe(c.ScribeBkB, scribeBack && On(r.Milling[MillingItem::Corner45]), r.dims[Dim::ScribeBack]);
  scribe(c.ScribeLeft, On(r.Milling[MillingItem::ScribeLeft]), r.dims[Dim::ScribeLeft]);
  scribe(c.ScribeRight, On(r.Milling[MillingItem::ScribeRight]), r.dims[Dim::ScribeRight]);
  for (TSpaceText* t : {c.FinshedL, c.FinshedR, c.FinshedBA, c.FinshedBB}) t->Visible = true;
}

void LayoutCabinetDimensions(const TCabinetScene& c, const TDimensionInputs& in) {
  const TCabinetRecord& r = *in.Cabinet;
  const TCabinetLayout& L = *in.Layout;
  SizeEndLabels(c, in.DimTextHeight);
  if (!in.SmallViewVisible) c.Arrows->Visible = in.DimsDown;

  TCabDimContext x{c, in, r, L, r.dims[Dim::CabinetHeight], r.dims[Dim::CabinetWidth], r.dims[Dim::CabinetDepth], r.dims[Dim::ToekickDepth], L.KickAllowance,
                   L.FaceDepth / 2 + in.PartDimArrowOffset,
                   (double(c.TRail->CubeWidth) - double(c.BRail->CubeWidth)) / 2,
                   {double(c.LStile->Position.z) - double(c.LStile->CubeWidth) / 2,
                    L.MullionA - double(c.Mullion[0]->CubeWidth) / 2, L.MullionB - double(c.Mullion[1]->CubeWidth) / 2},
                   int(r.SectionCount)};
  const double CFD = L.CornerFaceDiagonal;

  // Overall width, height and depth.
  Place(in, c.WDArrow, c.WDText, x.W, x.D / 2 - CFD / 2, x.H / 2 - x.KA / 2 + (in.ShopDrawing ? 0.3 : 0.0), 0,
        false, true);
  Place(in, c.HTArrow, c.HTText, x.H, x.D / 2 - CFD / 2, -x.KA / 2, -x.W / 2);
  Place(in, c.DPArrow, c.DPText, x.D, -CFD / 2, x.H / 2 - x.KA / 2, -x.W / 2);

  TArrowLine* const low[3] = {c.Low1Arrow, c.Low2Arrow, c.Low3Arrow};
  TSpaceText* const lowText[3] = {c.Low1Text, c.Low2Text, c.Low3Text};
  TArrowLine* const up[3] = {c.Upper1Arrow, c.Upper2Arrow, c.Upper3Arrow};
  TSpaceText* const upText[3] = {c.Upper1Text, c.Upper2Text, c.Upper3Text};
  TArrowLine* const door[3] = {c.Sec1Door, c.Sec2Door, c.Sec3Door};
  TSpaceText* const doorText[3] = {c.Sec1Text, c.Sec2Text, c.Sec3Text};
  TArrowLine* const doorP[3] = {c.Sec1DoorP, c.Sec2DoorP, c.Sec3DoorP};
  TSpaceText* const doorPText[3] = {c.Sec1TextP, c.Sec2TextP, c.Sec3TextP};
  TArrowLine* const drawer[3][4] = {{c.Sec1DrawerA, c.Sec1DrawerB, c.Sec1DrawerC, c.Sec1DrawerD},
                                    {c.Sec2DrawerA, c.Sec2DrawerB, c.Sec2DrawerC, c.Sec2DrawerD},
                                    {c.Sec3DrawerA, c.Sec3DrawerB, c.Sec3DrawerC, c.Sec3DrawerD}};
  TSpaceText* const drawerText[3][4] = {{c.Sec1TextA, c.Sec1TextB, c.Sec1TextC, c.Sec1TextD},
                                        {c.Sec2TextA, c.Sec2TextB, c.Sec2TextC, c.Sec2TextD},
                                        {c.Sec3TextA, c.Sec3TextB, c.Sec3TextC, c.Sec3TextD}};
  TArrowLine* const upDrawer[3][3] = {
      {c.Sec1PA, c.Sec1PB, c.Sec1PC}, {c.Sec2PA, c.Sec2PB, c.Sec2PC}, {c.Sec3PA, c.Sec3PB, c.Sec3PC}};
  TSpaceText* const upDrawerText[3][3] = {{c.UD1AText, c.UD2AText, c.UD3AText},
                                          {c.UD1BText, c.UD2BText, c.UD3BText},
                                          {c.UD1CText, c.UD2CText, c.UD3CText}};
  TArrowLine* const section[3] = {c.SectionA, c.SectionB, c.SectionC};
  TSpaceText* const sectionText[3] = {c.Sec1Width, c.Sec2Width, c.Sec3Width};
  const TArea area[3] = {AreaA, AreaB, AreaC};
  const TArea upperArea[3] = {AreaAP, AreaBP, AreaCP};
  auto dwMull = [&](int n, int s) { return c.DwMull[std::size_t(FamilyIndex(TFamilySpace::Lower6, n, area[s]))]; };
  auto drMull = [&](int s, bool upper) {
    return c.DrMull[std::size_t(FamilyIndex(TFamilySpace::DrMull21, 1, upper ? upperArea[s] : area[s]))];
  };

  // Heights of the lower and partition areas.
  for (int s = 0; s < 3; ++s) Label(in, lowText[s], L.LowerOpeningHeight[s]);
  for (int s = 0; s < 3; ++s) {
    const bool shown = x.Exists(s) && L.FirstEqualOpening[s] == 5 && LowerOpeningThere(L, s);
    low[s]->Visible = shown;
    if (shown)
      Place(in, low[s], lowText[s], L.LowerOpeningHeight[s], x.Xf, L.LowerDoorCentre[s] - x.RailShift,
            x.Edge[s] - L.LowerDoorWidth[s] / 2);
  }
  for (int s = 0; s < 3; ++s) Label(in, upText[s], L.UpperOpeningHeight[s]);
  for (int s = 0; s < 3; ++s) {
    const bool shown = L.HasPartition[s] == 1 && x.Exists(s);
    up[s]->Visible = shown;
    if (!shown) continue;
    const double z = x.Byte(s, SectionByte::UpperDrawers) > 1 ? double(dwMull(1, s)->Position.z)
                                                               : x.Edge[s] - L.UpperDoorWidth[s] / 2;
    Place(in, up[s], upText[s], L.UpperOpeningHeight[s], x.Xf, L.UpperDoorCentre[s] + x.RailShift, z);
  }

  // Door widths of the lower and partition areas.
  c.LowDoor->Visible = On(r.Parts[PartsItem::MullionDoor]);
  for (int s = 0; s < 3; ++s) Label(in, doorText[s], L.LowerDoorWidth[s]);
  for (int s = 0; s < 3; ++s) {
    const bool shown = x.Byte(s, SectionByte::LowerDoors) > 1 && LowerOpeningThere(L, s);  // doors made
    door[s]->Visible = shown;
    if (!shown) continue;
    const TCube* m = drMull(s, false);
    Place(in, door[s], doorText[s], L.LowerDoorWidth[s], x.Xf, L.LowerDoorCentre[s] - x.RailShift,
          double(m->Position.z) - double(m->CubeWidth) / 2 - L.LowerDoorWidth[s] / 2, true, true);
  }
  c.HiDoor->Visible = On(r.Parts[PartsItem::MullionDoor]);
  for (int s = 0; s < 3; ++s) Label(in, doorPText[s], L.UpperDoorWidth[s]);
  for (int s = 0; s < 3; ++s) {
    const bool shown = x.Byte(s, SectionByte::UpperDoors) > 1;
    doorP[s]->Visible = shown;
    if (!shown) continue;
    const TCube* m = drMull(s, true);
    Place(in, doorP[s], doorPText[s], L.UpperDoorWidth[s], x.Xf, L.UpperDoorCentre[s] + x.RailShift,
          double(m->Position.z) - double(m->CubeWidth) / 2 - L.UpperDoorWidth[s] / 2, true, true);
  }

  // Drawer openings of the lower areas, at the height of their faces.
  for (int s = 0; s < 3; ++s)
    for (int n = 0; n < 4; ++n) Label(in, drawerText[s][n], L.DrawerOpeningHeight[s][n]);
  for (int s = 0; s < 3; ++s)
    for (int n = 0; n < 4; ++n) {
      const bool shown = x.Byte(s, SectionByte::LowerDrawers) >= n + 1;
      drawer[s][n]->Visible = shown;
      if (!shown) continue;
      const TCube* face = c.DrawerFace[std::size_t(DrawerIndex(n + 1, area[s]))];
      Place(in, drawer[s][n], drawerText[s][n], L.DrawerOpeningHeight[s][n], x.Xf, double(face->Position.y),
            x.Edge[s] - L.SectionWidth[s] / 2);
    }

  // Section widths; section A's is always there. The section's name above
  // it is what a person clicks to choose the section: as large as its
  // section's width lets it be (nine letters take about 5.4 text heights),
  // never smaller than the other labels.
  TSpaceText* const sectionName[3] = {c.SectTextA, c.SectTextB, c.SectTextC};
  for (int s = 0; s < 3; ++s) {
    const bool shown = s == 0 || x.Exists(s);
    if (s > 0) section[s]->Visible = shown;
    if (shown)
      Place(in, section[s], sectionText[s], L.SectionWidth[s], L.FaceDepth / 2,
            x.H / 2 - x.KA / 2 + 2 * in.DimTextHeight + 0.5, x.Edge[s] - L.SectionWidth[s] / 2, true, true);
    sectionName[s]->TextHeight =
        float(std::max(in.DimTextHeight, std::min(kSectionNameHeight, 0.9 * L.SectionWidth[s] / 5.4)));
    // Above the section's width, clear of its arrow and its text.
    sectionName[s]->SetPosition(1, 1.0 + in.DimTextHeight);
  }

  // Widths of side-by-side partition-area drawers (face-frame cabinets only).
  c.HiDrawer->Visible = On(r.Parts[kFaceFrameCabinetByte]);
  for (int s = 0; s < 3; ++s)
    for (int n = 0; n < 3; ++n) Label(in, upDrawerText[s][n], L.UpperDrawerWidth[s][n]);
  for (int s = 0; s < 3; ++s)
    for (int n = 0; n < 3; ++n) {
      const int drawers = x.Byte(s, SectionByte::UpperDrawers);
      const bool shown = n < 2 ? drawers >= 2 : drawers >= 3;
      upDrawer[s][n]->Visible = shown;
      if (!shown) continue;
      double e = x.Edge[s];
      if (n > 0) {
        const TCube* m = dwMull(n, s);
        e = double(m->Position.z) - double(m->CubeWidth) / 2;
      }
      Place(in, upDrawer[s][n], upDrawerText[s][n], L.UpperDrawerWidth[s][n], x.Xf,
            L.UpperDoorCentre[s] + x.RailShift, e - L.UpperDrawerWidth[s][n] / 2, true, true);
    }

  // Stile height, toe kick, mullion height, island kick depth.
  Place(in, c.StileHeight, c.StileText, double(c.LStile->CubeHeight), x.Xf, double(c.LStile->Position.y),
        double(c.LStile->Position.z) + double(c.LStile->CubeWidth) / 2);
  const bool kick = On(r.Parts[PartsItem::Toekick]), corner45 = On(r.Milling[MillingItem::Corner45]);
  c.KickHeight->Visible = kick;
  if (kick)
    Place(in, c.KickHeight, c.KickTextA, x.KA, corner45 ? x.W - L.FaceDepth / 2 + 1.0 : L.FaceDepth / 2 + 1.5,
          -x.H / 2,
          corner45 ? x.W / 2 - (L.FaceDepth - x.KD) : double(c.LStile->Position.z) + double(c.LStile->CubeWidth) / 2);
  c.KickDepth->Visible = kick;
  if (kick)
    Place(in, c.KickDepth, c.KickTextB, x.KD, x.D / 2 - x.KD / 2 - L.CornerKickDiagonal / 2, -x.H / 2 - x.KA / 2,
          -x.W / 2);
  c.MullHeight->Visible = x.Sections > 1;
  if (x.Sections > 1)
    Place(in, c.MullHeight, c.MullText, double(c.Mullion[0]->CubeHeight), x.Xf, -x.RailShift, L.MullionA);
  const bool island = kick && On(r.Milling[MillingItem::ToekickIsland]);
  c.KickDepthA->Visible = island;
  if (island)
    Place(in, c.KickDepthA, c.KickTextC, x.KD, L.FaceDepth / 2 - x.KD, -x.H / 2 - x.KA / 2, -x.W / 2 + x.KD / 2,
          true, true);

  LabelCabinetEnds(c, in);
}

// ---- part dimensions ----

namespace {

using TPartOf = const TCube* (*)(const TCabinetScene&);
using TValue = double (*)(const TCube& part, const TCabinetLayout& L);
using TLength = double (*)(const TCabinetScene& c, const TCube& part);
using TPosition = TVec3d (*)(const TCabinetScene& c, const TCube& part);

// One arrow of the part dimension table: the part it hangs under, its
// label's value, the size its line spans and where it stands in the part's
// frame.
struct TPartRow {
  TArrowLine* TCabinetScene::*Arrow;
  TSpaceText* TCabinetScene::*Label;
  TPartOf Part;
  TValue Value;
  TLength Length;
  TPosition Position;
};

double W(const TCube& p) { return double(p.CubeWidth); }
double H(const TCube& p) { return double(p.CubeHeight); }
double D(const TCube& p) { return double(p.CubeDepth); }
double Pz(const TCube& p) { return double(p.Position.z); }

double ShelfLength(const TCube& p, const TCabinetLayout& L) {
  // The trim marks an adjustable shelf; a fixed one sits in its dados.
  return L.ShelfWidthTrim != 0 ? H(p) - L.ShelfLengthTrim : H(p) + 2 * L.ShelfDado;
}

#define PART(expr) [](const TCabinetScene& c) -> const TCube* { return expr; }
#define VALUE(expr) [](const TCube& p, const TCabinetLayout& L) -> double { (void)L; return expr; }
#define LEN(expr) [](const TCabinetScene& c, const TCube& p) -> double { (void)c; (void)p; return expr; }
#define POS(x, y, z) [](const TCabinetScene& c, const TCube& p) -> TVec3d { (void)c; (void)p; return {x, y, z}; }
#define ROW(arrow, part, value, length, pos) \
  TPartRow{&TCabinetScene::arrow, &TCabinetScene::arrow##Text, part, value, length, pos}

const double G = 0.125;  // gap between an arrow and its part's edge

const TPartRow kPartRows[] = {
    // Carcass rails, top and bottom lie on the board's face.
    ROW(FCarcW, PART(c.FCarc), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2, D(p) / 2 + Pz(p))),
    ROW(FCarcL, PART(c.FCarc), VALUE(H(p) + 2 * L.CarcassRailRabbet + 2 * L.CarcassRailDado), LEN(H(p)),
        POS(-W(p) / 2, 0, D(p) / 2 + Pz(p))),
    ROW(RCarcW, PART(c.RCarc), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2, D(p) / 2 + Pz(p))),
    ROW(RCarcL, PART(c.RCarc), VALUE(H(p) + 2 * L.CarcassRailRabbet + 2 * L.CarcassRailDado), LEN(H(p)),
        POS(W(p) / 2, 0, D(p) / 2 + Pz(p))),
    ROW(CTopW, PART(c.CTop), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2, D(p) / 2 + Pz(p))),
    ROW(CTopL, PART(c.CTop), VALUE(H(p) + 2 * L.TopRabbet + 2 * L.TopDado), LEN(H(p)),
        POS(W(p) / 2, 0, D(p) / 2 + Pz(p))),
    ROW(CBottW, PART(c.CBott), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2 + G, D(p) / 2 + Pz(p))),
    ROW(CBottL, PART(c.CBott), VALUE(H(p) + 2 * L.BottomDado), LEN(H(p)), POS(W(p) / 2 + G, 0, D(p) / 2 + Pz(p))),
    // Sides and backs.
    ROW(RSideW, PART(c.RSide), VALUE(W(p) + L.RightSideTenon - L.RightSideSlack + L.FaceRabbet), LEN(W(p)),
        POS(0, H(p) / 2 + G, 0)),
    ROW(RSideL, PART(c.RSide), VALUE(H(p) + L.RightSideTenon - L.RightSidePanelGroove), LEN(H(p)),
        POS(W(p) / 2 + G, 0, 0)),
    ROW(LSideW, PART(c.LSide), VALUE(W(p) + L.LeftSideTenon - L.LeftSideSlack + L.FaceRabbet), LEN(W(p)),
        POS(0, H(p) / 2 + G, 0)),
    ROW(LSideL, PART(c.LSide), VALUE(H(p) + L.LeftSideTenon - L.LeftSidePanelGroove), LEN(H(p)),
        POS(W(p) / 2 + G, 0, 0)),
    ROW(CBackAW, PART(c.CBackA),
        VALUE(W(p) + 2 * L.BackDado + 2 * L.BackRabbetHalf + 2 * L.BackRabbetFull + L.BackTenon - L.BackSlack),
        LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
    // Without a top the back runs past the sides' top edge: one dado, one rabbet.
    ROW(CBackAL, PART(c.CBackA),
        VALUE(H(p) + (2 * L.BackRabbetFull - L.BackRabbetNoTop) + (2 * L.BackDado - L.BackDadoNoTop) + L.BackTenon -
              L.BackPanelGroove),
        LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(CBackBW, PART(c.CBackB),
        VALUE(W(p) + 2 * L.BackDado + 2 * L.BackRabbetHalf + 2 * L.BackRabbetFull + L.BackTenon - L.BackSlack),
        LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
    ROW(CBackBL, PART(c.CBackB),
        VALUE(H(p) + 2 * L.BackRabbetFull + 2 * L.BackDado + L.BackTenon - L.BackPanelGroove), LEN(H(p)),
        POS(W(p) / 2 + G, 0, 0)),
    // Raised back and side frames.
    ROW(BackARailW, PART(c.BackATRail), VALUE(H(p) + L.BackTenon), LEN(H(p)), POS(-(W(p) / 2) - 0.25, 0, 0)),
    ROW(BackAStileL, PART(c.BackALStile), VALUE(H(p)), LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(BackBRailW, PART(c.BackBTRail), VALUE(H(p) + L.BackTenon), LEN(H(p)), POS(-(W(p) / 2) - 0.25, 0, 0)),
    ROW(BackBStileL, PART(c.BackBLStile), VALUE(H(p)), LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(LSideRailW, PART(c.LSideTRail), VALUE(H(p) + L.LeftSideTenon), LEN(H(p)), POS(-(W(p) / 2) - 0.25, 0, 0)),
    // The side frames' stile arrows hang under the right stile but span the left one.
    ROW(LSideStileL, PART(c.LSideRStile), VALUE(H(p)), LEN(H(*c.LSideLStile)),
        POS(-(W(*c.LSideLStile) / 2) - G, 0, 0)),
    ROW(RSideRailW, PART(c.RSideTRail), VALUE(H(p) + L.RightSideTenon), LEN(H(p)), POS(-(W(p) / 2) - 0.25, 0, 0)),
    ROW(RSideStileL, PART(c.RSideRStile), VALUE(H(p)), LEN(H(*c.RSideLStile)),
        POS(-(1.5 * W(*c.RSideLStile) + H(*c.RSideTRail) + G), 0, 0)),
    // Base.
    ROW(RSleepL, PART(c.RSleep), VALUE(H(p) + L.KickRabbetRight), LEN(H(p)), POS(W(p) / 2 + G, 0, -D(p) / 2)),
    ROW(TKickAL, PART(c.TKickA), VALUE(H(p)), LEN(H(p)), POS(-(W(p) / 2) - G, 0, D(p) / 2)),
    ROW(LSleepL, PART(c.LSleep), VALUE(H(p) + L.KickRabbetLeft), LEN(H(p)), POS(W(p) / 2 + G, 0, D(p) / 2 + G)),
    // Partitions.
    ROW(PartAW, PART(c.Partition[0]), VALUE(W(p)), LEN(W(p)), POS(0, -(H(p) / 2) - G, 0)),
    ROW(PartAL, PART(c.Partition[0]), VALUE(H(p) + 2 * L.PartitionDado), LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(PartBL, PART(c.Partition[1]), VALUE(H(p) + 2 * L.PartitionDado), LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(PartCL, PART(c.Partition[2]), VALUE(H(p) + 2 * L.PartitionDado), LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(PartCW, PART(c.Partition[2]), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
    // Drawer dividers and the divider.
    ROW(DwDivAW, PART(c.DwDiv[0]), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
    ROW(DwDivAL, PART(c.DwDiv[0]), VALUE(H(p) + L.DrawerDividerDado), LEN(H(p)), POS(-(W(p) / 2) - G, 0, 0)),
    ROW(DwDivBW, PART(c.DwDiv[2]), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
    ROW(DwDivBL, PART(c.DwDiv[2]), VALUE(H(p) + L.DrawerDividerDado), LEN(H(p)), POS(-(W(p) / 2) - G, 0, 0)),
    ROW(DwDivCW, PART(c.DwDiv[4]), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
    ROW(DwDivCL, PART(c.DwDiv[4]), VALUE(H(p) + L.DrawerDividerDado), LEN(H(p)), POS(-(W(p) / 2) - G, 0, 0)),
    ROW(DivAW, PART(c.DividerA), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
    ROW(DivAL, PART(c.DividerA), VALUE(H(p) + L.DividerDado), LEN(H(p)), POS(-(W(p) / 2) - G, 0, 0)),
    // Drawer partitions.
    ROW(DwPartAW, PART(c.DwPart[0]), VALUE(W(p)), LEN(W(p)), POS(0, -(H(p) / 2) - G, 0)),
    ROW(DwPartAL, PART(c.DwPart[0]), VALUE(H(p) + 2 * L.PartitionDado), LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(DwPartBL, PART(c.DwPart[4]), VALUE(H(p) + 2 * L.PartitionDado), LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(DwPartCL, PART(c.DwPart[8]), VALUE(H(p) + 2 * L.PartitionDado), LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(DwPartCW, PART(c.DwPart[8]), VALUE(W(p)), LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
    // Shelves.
    ROW(ShelfAW, PART(c.Shelf[0]), VALUE(W(p) - L.ShelfWidthTrim), LEN(W(p)), POS(0, -(H(p) / 2) - G, 0)),
    ROW(ShelfAL, PART(c.Shelf[0]), ShelfLength, LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(ShelfBL, PART(c.Shelf[4]), ShelfLength, LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(ShelfCL, PART(c.Shelf[8]), ShelfLength, LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(ShelfCW, PART(c.Shelf[8]), VALUE(W(p) - L.ShelfWidthTrim), LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
    ROW(ShelfAPW, PART(c.Shelf[12]), VALUE(W(p) - L.ShelfWidthTrim), LEN(W(p)), POS(0, -(H(p) / 2) - G, 0)),
    ROW(ShelfAPL, PART(c.Shelf[12]), ShelfLength, LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(ShelfBPL, PART(c.Shelf[16]), ShelfLength, LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(ShelfCPL, PART(c.Shelf[20]), ShelfLength, LEN(H(p)), POS(W(p) / 2 + G, 0, 0)),
    ROW(ShelfCPW, PART(c.Shelf[20]), VALUE(W(p) - L.ShelfWidthTrim), LEN(W(p)), POS(0, H(p) / 2 + G, 0)),
};

#undef PART
#undef VALUE
#undef LEN
#undef POS
#undef ROW

}  // namespace

std::vector<TPartArrow> PartDimensionArrows(const TCabinetScene& c) {
  std::vector<TPartArrow> arrows;
  for (const TPartRow& row : kPartRows) arrows.push_back({c.*row.Arrow, c.*row.Label});
  return arrows;
}

TPartDimensionResult LayoutPartDimensions(const TCabinetScene& c, const TDimensionInputs& in) {
  TPartDimensionResult out;
  out.PartDimArrowOffset = in.ShopDrawing || in.ExplodeDown ? 0.25 : 1.5;
  if (in.ExplodeOffset != 0) {
    out.DimsTurnedOn = true;
    c.Arrows->Visible = true;
    c.Section->Visible = true;
  }
  const TCabinetLayout& L = *in.Layout;
  // Labels always take the part's present size; the arrows show only in the
  // exploded view.
  for (const TPartRow& row : kPartRows) {
    const TCube& part = *row.Part(c);
    (c.*row.Label)->Text = Text(in, row.Value(part, L));
  }
  for (const TPartRow& row : kPartRows) {
    TArrowLine* arrow = c.*row.Arrow;
    if (!in.ExplodeDown) {
      arrow->Visible = false;
      continue;
    }
    const TCube& part = *row.Part(c);
    TSpaceText* label = c.*row.Label;
    label->TextHeight = float(in.DimTextHeight);
    label->SetPosition(2, 0.0);
    arrow->Height = ArrowHeight(row.Length(c, part));
    const TVec3d p = row.Position(c, part);
    arrow->SetPosition(p.x, p.y, p.z);
    arrow->Visible = true;
  }
  return out;
}

}  // namespace trevona
