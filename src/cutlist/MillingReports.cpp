/*
 * Writes a cabinet's four milling reports (dado positions, rabbets, mortise and tenon, scribe) as
 * columned lines into a TCut list. Each report asks the cabinet record through TAsk, which looks
 * names up in the milling, parts and dimension name lists, and formats every length through the
 * one shared TFraction. Table rows (joint lines, tenon blocks, dado faces) pair a label with a
 * condition and the names of the thickness and depth to print. A report may leave its header
 * pending in Pending_; Open writes it just before the report's first column, rule or line end, and
 * the dado and rabbet reports drop it again when they end.
 */
#include "cutlist/MillingReports.h"

#include <algorithm>
#include <string_view>

#include "cnc/MillingPositions.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
#include "cutlist/Cut.h"
#include "model/CabinetRebuild.h"
#include "model/DrawerBuilder.h"

namespace trevona {

namespace {

// Gives the position of `name` in a name list, or -1 when it is absent. The callers read -1 as a
// switch that is off or a size of 0.
template <typename Names>
int IndexOf(const Names& names, std::string_view name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// What a line of a report asks of the cabinet.
struct TAsk {
  // Held by reference, so a TAsk must not outlive the record it reads.
  const TCabinetRecord& Cabinet;
  // Only the drawer joint conditions read this flag.
  bool DrawerBoxes;

  // A milling switch is on when its name is in kMillingItemNames and its byte in the record is
  // nonzero. An unknown name reads as off.
  bool M(std::string_view name) const {
    const int i = IndexOf(kMillingItemNames, name);
    return i >= 0 && Cabinet.Milling[i] != 0;
  }
  // The parts switches follow the same rule, looked up in kPartsItemNames.
  bool P(std::string_view name) const {
    const int i = IndexOf(kPartsItemNames, name);
    return i >= 0 && Cabinet.Parts[i] != 0;
  }
  // An unknown dimension name reads as 0, which the bottom-rail conditions take as no offset.
  double D(std::string_view name) const {
    const int i = DimensionIndex(name);
    return i >= 0 ? Cabinet.dims[i] : 0.0;
  }
  bool FaceFrame() const { return Cabinet.IsFaceFrame(); }
};

using TCondition = bool (*)(const TAsk&);

// A joint line: label, then the thickness of the part that fits it (with an
// inset for the dado lengths), then the joint's depth.
struct TJointLine {
  const char* Label;
  // Null only in kDrawerRabbetLines, whose lines ReportRabbets writes without asking.
  TCondition When;
  const char* Thickness;  // material category
  const char* Inset;      // dimension; none for rabbets
  const char* Depth;      // dimension
};

// Dado-length lines, in print order. The face-frame lines split against kRabbetLines: a stile
// scribed on its side is dadoed here and rabbeted there when not scribed, the top rail follows
// Dado Top, and the bottom rail is dadoed when Offset Cabinet Bottom is nonzero and rabbeted when
// it is 0. So each face member takes at most one of the two joints.
const TJointLine kDadoLengthLines[] = {
    {"Dado Length Of Right Stile:",
     [](const TAsk& a) { return a.M("Rabbet/Dado Face") && a.M("Scribe Right") && a.FaceFrame(); },
     "Cabinet Side Right", "Scribe Right", "Rabbet/Dado Face"},
    {"Dado Length Of Left Stile:",
     [](const TAsk& a) { return a.M("Rabbet/Dado Face") && a.M("Scribe Left") && a.FaceFrame(); },
     "Cabinet Side Left", "Scribe Left", "Rabbet/Dado Face"},
    {"Dado Length Of Top Rail:",
     [](const TAsk& a) { return a.M("Rabbet/Dado Face") && a.M("Dado Top") && a.FaceFrame(); }, "Cabinet Top",
     "Offset Top/Carcass", "Rabbet/Dado Face"},
    {"Dado Length Of Bottom Rail:",
     [](const TAsk& a) { return a.M("Rabbet/Dado Face") && a.D("Offset Cabinet Bottom") != 0 && a.FaceFrame(); },
     "Cabinet Bottom", "Offset Cabinet Bottom", "Rabbet/Dado Face"},
    {"Dado Length Of Sides For Back:", [](const TAsk& a) { return a.M("Dado Back") && a.P("Cabinet Back"); },
     "Cabinet Back", "Inset Back Cabinet", "Rabbet/Dado Back"},
    {"Dado Length Of Bottom For Back:", [](const TAsk& a) { return a.M("Dado Back") && a.P("Cabinet Back"); },
     "Cabinet Back", "Inset Back Cabinet", "Rabbet/Dado Back"},
    {"Dado Length Of Top For Back:",
     [](const TAsk& a) { return a.M("Dado Back") && a.P("Cabinet Back") && (a.M("Dado Top") || a.M("Rabbet Top")); },
     "Cabinet Back", "Inset Back Cabinet", "Rabbet/Dado Back"},
    {"Dado Top Of Sides For Carcass Rails:",
     [](const TAsk& a) { return a.M("Dado Carcass Rail") && a.P("Carcass Rail"); }, "Cabinet Rail Carcass",
     "Offset Top/Carcass", "Dado Carcass Rail"},
    {"Dado Length Of Drawer Side(s):", [](const TAsk& a) { return a.DrawerBoxes && a.M("Dado Drawer Sides"); },
     "Drawer Bottom", "Offset Drawer Bottom", "Dado Drawer Bottom"},
    {"Dado Length Of Drawer Front(s):", [](const TAsk& a) { return a.DrawerBoxes && a.M("Dado Drawer Fronts"); },
     "Drawer Bottom", "Offset Drawer Bottom", "Dado Drawer Bottom"},
    {"Dado Length Of Drawer Back(s):", [](const TAsk& a) { return a.DrawerBoxes && a.M("Dado Drawer Backs"); },
     "Drawer Bottom", "Offset Drawer Bottom", "Dado Drawer Bottom"},
};

// Rabbet lines. The top, carcass-rail and nailer rabbets of the sides are left out on a corner-45
// cabinet. The top rabbet also needs a Rabbet Top depth above 0.
const TJointLine kRabbetLines[] = {
    {"Rabbet Sides For Top:",
     [](const TAsk& a) {
       return a.M("Rabbet Top") && !a.M("Corner 45") && a.P("Cabinet Top") && a.D("Rabbet Top") > 0;
     },
     "Cabinet Top", nullptr, "Rabbet Top"},
    {"Rabbet Sides For Carcass Rails:",
     [](const TAsk& a) { return a.M("Rabbet Carcass Rail") && !a.M("Corner 45") && a.P("Carcass Rail"); },
     "Cabinet Rail Carcass", nullptr, "Rabbet Carcass Rail"},
    {"Rabbet Sides For Nailers:",
     [](const TAsk& a) { return a.M("Rabbet Nailers") && !a.M("Corner 45") && a.P("Nailers"); }, "Cabinet Nailers",
     nullptr, "Rabbet/Dado Nailer"},
    {"Rabbet Sides For Back:",
     [](const TAsk& a) { return a.M("Rabbet Back Half") || (a.M("Rabbet Back Full") && a.P("Cabinet Back")); },
     "Cabinet Back", nullptr, "Rabbet/Dado Back"},
    {"Rabbet Top For Back:",
     [](const TAsk& a) { return a.M("Rabbet Top") && a.M("Rabbet Back Full") && a.P("Cabinet Back"); },
     "Cabinet Back", nullptr, "Rabbet/Dado Back"},
    {"Rabbet Bottom For Back:", [](const TAsk& a) { return a.M("Rabbet Back Full") && a.P("Cabinet Back"); },
     "Cabinet Back", nullptr, "Rabbet/Dado Back"},
    {"Rabbet Left Side Of Toekick:", [](const TAsk& a) { return a.M("Rabbet Toekick Left") && a.P("Toekick"); },
     "Cabinet Side Left", nullptr, "Rabbet Toekick"},
    {"Rabbet Right Side Of Toekick:", [](const TAsk& a) { return a.M("Rabbet Toekick Right") && a.P("Toekick"); },
     "Cabinet Side Right", nullptr, "Rabbet Toekick"},
    {"Rabbet Length Of Right Stile:",
     [](const TAsk& a) { return a.FaceFrame() && a.M("Rabbet/Dado Face") && !a.M("Scribe Right"); },
     "Cabinet Side Right", nullptr, "Rabbet/Dado Face"},
    {"Rabbet Length Of Left Stile:",
     [](const TAsk& a) { return a.FaceFrame() && a.M("Rabbet/Dado Face") && !a.M("Scribe Left"); },
     "Cabinet Side Left", nullptr, "Rabbet/Dado Face"},
    {"Rabbet Length Of Top Rail:",
     [](const TAsk& a) { return a.FaceFrame() && a.M("Rabbet/Dado Face") && !a.M("Dado Top"); }, "Cabinet Top",
     nullptr, "Rabbet/Dado Face"},
    {"Rabbet Length Of Bottom Rail:",
     [](const TAsk& a) { return a.FaceFrame() && a.M("Rabbet/Dado Face") && a.D("Offset Cabinet Bottom") == 0; },
     "Cabinet Bottom", nullptr, "Rabbet/Dado Face"},
};

// Both lines are written whenever drawer boxes are made and Rabbet Drawer Front/Back is on.
const TJointLine kDrawerRabbetLines[] = {
    {"Rabbet Front End Of Drawer Side(s):", nullptr, "Drawer Front", nullptr, "Rabbet Drawer"},
    {"Rabbet Back End Of Drawer Side(s):", nullptr, "Drawer Back", nullptr, "Rabbet Drawer"},
};

// A mortise-and-tenon block; its lines carry a thickness slot (the glass
// thickness has no category) and a depth.
struct TTenonLine {
  const char* Label;
  TCondition When;  // none: always
  int ThicknessSlot;
  const char* Depth;
};
struct TTenonBlock {
  const char* Title;
  // Indexes the four flags ReportMortiseTenon builds, in the order of the enum below.
  int When;  // which condition of the report (see ReportMortiseTenon)
  // A block has at most two lines. An empty second slot has a null Label and is skipped.
  TTenonLine Lines[2];
};

// Index names for the `on` flags of ReportMortiseTenon. kTenonBlocks has one block per flag, in
// this same order.
enum { kDoors, kSides, kBack, kDrawers };

const TTenonBlock kTenonBlocks[] = {
    {"Mortise Or Tenon For Door Part(s):",
     kDoors,
     {{"Door Frame For Wood Panel(s):", nullptr, 21, "Mortise Door"},
      {"Door Frame For Glass Panel(s):", nullptr, Machining::GlassThickness, "Mortise Door"}}},
    {"Mortise Or Tenon For Cabinet Side(s):",
     kSides,
     {{"Left Side Frame(s) For Cabinet:", [](const TAsk& a) { return a.P("Raised Cabinet Left Side"); }, 2,
       "Mortise Back/Sides"},
      {"Right Side Frame(s) For Cabinet:", [](const TAsk& a) { return a.P("Raised Cabinet Right Side"); }, 3,
       "Mortise Back/Sides"}}},
    {"Mortise Or Tenon For Cabinet Back(s):",
     kBack,
     {{"Back Frame(s) For Cabinet Back:", nullptr, 4, "Mortise Back/Sides"}, {}}},
    {"Mortise Or Tenon For Drawer(s):",
     kDrawers,
     {{"Drawer Frame For Drawer Face(s):", nullptr, 18, "Mortise Drawer"}, {}}},
};

constexpr const char* kDepthCaption = "Position: To Center Of Dado       Depth:";
constexpr const char* kPlainCaption = "Position: To Center Of Dado.";

struct TDadoFace {
  const char* Title;
  const char* Letter;
  const char* Caption;
};
// One face per row of a dado position table. The letter is added to each numbered part, so the
// third nonzero shelf dado on face 3 prints as "For Shelve 3B".
const TDadoFace kDadoFaces[8] = {
    {"Dado: Left Side Of Cabinet", "A", kDepthCaption},     {"Dado: Right Side Of Cabinet", "A", kPlainCaption},
    {"Dado: Left Side Of Divider A", "A", kPlainCaption},   {"Dado: Right Side Of Divider A", "B", kPlainCaption},
    {"Dado: Left Side Of Divider B", "B", kPlainCaption},   {"Dado: Right Side Of Cabinet", "B", kPlainCaption},
    {"Dado: Right Side Of Divider B", "C", kPlainCaption},  {"Dado: Right Side Of Cabinet", "C", kPlainCaption},
};
// The order in which ReportFaceDados visits the eight rows. The shelves keep the table order.
const int kShelfFaceOrder[8] = {0, 1, 2, 3, 4, 5, 6, 7};
// The partitions have always listed the right side of a two-section
// cabinet before the left side of divider B.
const int kPartitionFaceOrder[8] = {0, 1, 2, 3, 5, 4, 6, 7};

// Reads `count` doubles from a row-major table, starting at `values`.
bool AnyNonZero(const double* values, int count) {
  return std::any_of(values, values + count, [](double v) { return v != 0; });
}

}  // namespace

// Walks the drawer positions and stops at the first one the cabinet has, that is not unmade, and
// whose part switch is on. A position counts only when its N is within the section's upper or
// lower drawer count, so N=3 in a section of 2 lower drawers is skipped. The switch name is
// `word`, then " P" for an upper drawer or a space for a lower one, then the section letter and N.
// Upper drawer 2 of section B with "Drawer Box" gives "Drawer Box PB2"; lower drawer 1 of A gives
// "Drawer Box A1".
bool CabinetHasDrawerSwitch(const TCabinetRecord& cabinet, const char* word, const TUnmadeParts* unmade) {
  static const char* const letters[3] = {"A", "B", "C"};
  // Only P is asked here, so the drawer-box flag plays no part.
  const TAsk ask{cabinet, false};
  for (const TDrawerPosition& p : DrawerPositions()) {
    const std::uint8_t* block = cabinet.Block(p.Section);
    if (p.N > block[p.Upper ? SectionByte::UpperDrawers : SectionByte::LowerDrawers]) continue;
    if (unmade && unmade->Drawers[std::size_t(p.Index)]) continue;
    if (ask.P(std::string(word) + (p.Upper ? " P" : " ") + letters[p.Section] + std::to_string(p.N))) return true;
  }
  return false;
}

TMillingReports::TMillingReports(TCut& cut, TFraction& fraction, const TCabinetRecord& cabinet,
                                 const TMillingPositions& positions, const TUnmadeParts* unmade)
    : Cut_(cut), Fraction_(fraction), Cabinet_(cabinet), Positions_(positions), Unmade_(unmade) {}

// ---- small writers ----

std::string TMillingReports::Len(double inches) {
  // Formats through the shared TFraction, overwriting its RealValue and ReturnData. The text is
  // copied out before the next call reuses them.
  Fraction_.RealValue = inches;
  Fraction_.FormatLength();
  return Fraction_.ReturnData;
}

// These readers build a TAsk on the spot, so they keep its rules for unknown names.
double TMillingReports::Dim(const char* name) const { return TAsk{Cabinet_, false}.D(name); }
double TMillingReports::Thick(const char* category) const {
  // An unknown material category reads as thickness 0.
  const int i = IndexOf(kMaterialCategoryNames, category);
  return i >= 0 ? Cabinet_.thk[i] : 0.0;
}
bool TMillingReports::Milling(const char* name) const { return TAsk{Cabinet_, false}.M(name); }
bool TMillingReports::Parts(const char* name) const { return TAsk{Cabinet_, false}.P(name); }

// Writes two rules, then the title, the cabinet's file name and a line of its width, height and
// depth. It writes to Cut_ directly, so it never triggers Open.
void TMillingReports::Header(const char* title) {
  Cut_.AddRule();
  Cut_.AddRule();
  Cut_.List.push_back(title);
  Cut_.List.push_back("Cabinet Name: " + Cabinet_.FileName.Get());
  Cut_.List.push_back("Cabinet Size: " + SizesText(Len(Cabinet_.dims[Dim::CabinetWidth]), Len(Cabinet_.dims[Dim::CabinetHeight]),
                                                   Len(Cabinet_.dims[Dim::CabinetDepth])));
}

// Pending_ is cleared before the header runs. A header that calls Col therefore finds nothing
// pending and does not recurse, and any later Open in the same report does nothing.
void TMillingReports::Open() {
  if (!Pending_) return;
  const auto header = std::move(Pending_);
  Pending_ = nullptr;
  header();
}

void TMillingReports::Col(int width, const std::string& text) {
  // The header is whole lines of its own: it goes out before the first
  // column of a line, never between a line's columns and its end.
  Open();
  // The list takes each column's width and text through its Spacing and Text fields, then
  // AddColumn.
  Cut_.Spacing = width;
  Cut_.Text = text;
  Cut_.AddColumn();
}

void TMillingReports::Line() {
  Open();
  Cut_.EndLine();
}

void TMillingReports::Rule() {
  Open();
  Cut_.AddRule();
}

void TMillingReports::HeadingLine(const char* left, const char* right) {
  Col(LabelWidth, left);
  Col(HeadingWidth, right);
  Line();
}

// Writes one line: the label, the position, and the depth read from the dimension named
// `depthName`.
void TMillingReports::PositionLine(const std::string& label, double position, const char* depthName) {
  Col(LabelWidth, label);
  Col(ValueWidth, Len(position));
  Col(ValueWidth, Len(Dim(depthName)));
  Line();
}

// ---- checks ----

void TMillingReports::CheckDrawerBoxes() { HasDrawerBoxes = CabinetHasDrawerSwitch(Cabinet_, "Drawer Box", Unmade_); }
void TMillingReports::CheckDrawerFaces() { HasDrawerFaces = CabinetHasDrawerSwitch(Cabinet_, "Drawer Face", Unmade_); }

// Starts false, so a cabinet without raised doors reports no door panels whatever its door counts.
void TMillingReports::CheckDoorPanels() {
  HasDoorPanels = false;
  if (!Parts("Raised Door")) return;
  // The doors made, not the counts: those the room judgement of the run left
  // out have no panels.
  HasDoorPanels = Unmade_ ? CabinetHasDoors(Cabinet_, *Unmade_) : CabinetHasDoors(Cabinet_);
}

// ---- the reports ----

void TMillingReports::ReportAll() {
  ReportDadoLocations();
  ReportRabbets();
  ReportMortiseTenon();
  ReportScribe();
}

// `report` decides whether the closing rule is written.
void TMillingReports::ReportDadoLocations() {
  CheckDrawerBoxes();
  const TAsk a{Cabinet_, HasDrawerBoxes};
  const TMillingPositions& m = Positions_;
  const bool face = a.M("Rabbet/Dado Face");
  const bool drawerDados = HasDrawerBoxes && (a.M("Dado Drawer Sides") || a.M("Dado Drawer Fronts") ||
                                              a.M("Dado Drawer Backs"));
  const bool faceDados = face && (a.M("Scribe Right") || a.M("Scribe Left") || a.M("Dado Top") ||
                                  a.D("Offset Cabinet Bottom") != 0);
  const bool backDado = a.M("Dado Back") && a.P("Cabinet Back");
  // The counts are the sizes of the position tables read flat: 8 faces of 8 shelves, 8 of 5
  // partitions, 2 rows of 6 drawer dividers, and 2 by 2 for dividers and for top and bottom.
  const bool report = AnyNonZero(&m.ShelfDados[0][0], 64) || AnyNonZero(&m.PartitionDados[0][0], 40) ||
                      AnyNonZero(&m.DrawerDividerDados[0][0], 12) || AnyNonZero(&m.DividerDados[0][0], 4) ||
                      AnyNonZero(&m.TopBottomDados[0][0], 4) || faceDados || drawerDados || backDado;

  // The header names the cabinet before the first line, whichever line
  // that is: a project report would otherwise list these dados under the
  // cabinet before.
  Pending_ = [this] { Header("Milling Dado Locations For:"); };
  // The header goes out at once only when something is to report and a back, carcass-rail or
  // drawer dado switch is on. Otherwise it waits for the first line, so a cabinet that lists
  // nothing writes no header.
  if (report && (a.M("Dado Back") || a.M("Dado Carcass Rail") || a.M("Dado Drawer Backs") ||
                 a.M("Dado Drawer Fronts") || a.M("Dado Drawer Sides")))
    Open();

  if (a.M("Dado Shelves")) ReportShelfDados();
  if (a.M("Dado Partitions")) ReportPartitionDados();
  if (a.M("Dado Dividers")) ReportDividerDados();
  if (a.M("Dado Drawer Dividers")) ReportDrawerDividerDados();
  if (a.M("Dado Top")) ReportTopDados();
  if (a.M("Dado/Rabbet Bottom")) ReportBottomDados();

  // The column heading is written whenever a dado-length line or a carcass-rail dado can follow.
  if (faceDados || drawerDados || backDado || (a.M("Dado Carcass Rail") && a.P("Carcass Rail"))) {
    Rule();
    Rule();
    Col(LabelWidth, "Cabinet Part(s):");
    Col(ValueWidth, "Width:");
    Col(ValueWidth, "Depth:");
    Line();
    Rule();
  }
  // Each line prints the thickness of the fitting part with " :Inset " and the inset in one
  // column, then the depth.
  for (const TJointLine& l : kDadoLengthLines) {
    if (!l.When(a)) continue;
    Col(LabelWidth, l.Label);
    const std::string thickness = Len(Thick(l.Thickness));
    Col(ValueWidth, thickness + " :Inset " + Len(Dim(l.Inset)));
    Col(ValueWidth, Len(Dim(l.Depth)));
    Line();
  }
  // A header never written is dropped here, so it cannot appear under a later report.
  Pending_ = nullptr;
  if (report) Cut_.AddRule();
}

void TMillingReports::ReportFaceDados(const double* table, int entries, const int* faceOrder, const char* title,
                                      const char* partWord, const char* depthName) {
  // `table` holds 8 rows of `entries` values; a table of all zeros writes nothing. Numbering
  // counts only nonzero entries, so a face row {0, 3.5, 0, 7} on face 0 prints "For Shelve 1A" at
  // 3.5 and "For Shelve 2A" at 7.
  if (!AnyNonZero(table, 8 * entries)) return;
  Rule();
  HeadingLine(title, "Measured From Top:");
  for (int k = 0; k < 8; ++k) {
    const int face = faceOrder[k];
    const double* row = table + face * entries;
    if (!AnyNonZero(row, entries)) continue;
    HeadingLine(kDadoFaces[face].Title, kDadoFaces[face].Caption);
    Rule();
    int number = 0;
    for (int e = 0; e < entries; ++e)
      if (row[e] != 0)
        PositionLine(partWord + std::to_string(++number) + kDadoFaces[face].Letter, row[e], depthName);
    Rule();
  }
}

void TMillingReports::ReportShelfDados() {
  ReportFaceDados(&Positions_.ShelfDados[0][0], 8, kShelfFaceOrder, "Dadoes For The Shelve(s):", "For Shelve ",
                  "Dado Shelf");
}

void TMillingReports::ReportPartitionDados() {
  ReportFaceDados(&Positions_.PartitionDados[0][0], 5, kPartitionFaceOrder, "Dadoes For The Partition(s):",
                  "For Partition ", "Dado Partition");
}

// `which` 0 is the top and 1 the bottom. Row 0 of the table is the left side of the cabinet and
// row 1 the right. The title heading goes out only with the left side's block.
void TMillingReports::ReportTopOrBottom(int which, const char* title, const char* label) {
  const auto& d = Positions_.TopBottomDados;
  if (d[0][which] != 0) {
    Rule();
    HeadingLine(title, "Measured From Top:");
    HeadingLine("Dado: Left Side Of Cabinet", kDepthCaption);
    Rule();
    PositionLine(label, d[0][which], "Dado Top/Bottom");
  }
  if (d[1][which] != 0) {
    Rule();
    HeadingLine("Dado: Right Side Of Cabinet", kDepthCaption);
    Rule();
    PositionLine(label, d[1][which], "Dado Top/Bottom");
  }
}

void TMillingReports::ReportTopDados() { ReportTopOrBottom(0, "Dadoes For The Top:", "For Cabinet Top "); }
void TMillingReports::ReportBottomDados() {
  ReportTopOrBottom(1, "Dadoes For The Bottom:", "For Cabinet Bottom");
}

// Row 0 holds the dados in the top of the cabinet and row 1 those in the bottom, two each.
// Numbering restarts in each row.
void TMillingReports::ReportDividerDados() {
  const auto& d = Positions_.DividerDados;
  auto lines = [&](int row) {
    int number = 0;
    for (double v : d[row])
      if (v != 0) PositionLine("For Divider " + std::to_string(++number), v, "Dado Divider");
  };
  if (d[0][0] != 0 || d[0][1] != 0) {
    Rule();
    HeadingLine("Dadoes For The Divider(s):", "Measured From Left:");
    HeadingLine("Dado: Top Of Cabinet", kDepthCaption);
    Rule();
    lines(0);
    Rule();
  }
  if (d[1][0] != 0 || d[1][1] != 0) {
    HeadingLine("Dado: Bottom Of Cabinet", kDepthCaption);
    Rule();
    lines(1);
    Rule();
  }
}

void TMillingReports::ReportDrawerDividerDados() {
  static const char* const areas[3] = {"AP", "BP", "CP"};
  const auto& d = Positions_.DrawerDividerDados;
  // The dividers of one section's pair, numbered within the pair.
  auto pair = [&](int row, int section) {
    int number = 0;
    for (int k = 0; k < 2; ++k)
      if (const double v = d[row][2 * section + k]; v != 0)
        PositionLine("For Divider " + std::to_string(++number) + areas[section], v, "Dado Drawer Divider");
  };
  // Tells whether a section's pair in `row` has any dado, so a partition gets a heading only when
  // it has lines.
  auto any = [&](int row, int section) { return d[row][2 * section] != 0 || d[row][2 * section + 1] != 0; };
  if (AnyNonZero(d[0], 6)) {
    Rule();
    HeadingLine("Dadoes For The Drawer Divider(s):", "Measured From Left:");
    HeadingLine("Dado: Top Of Cabinet", kDepthCaption);
    Rule();
    for (int s = 0; s < 3; ++s) pair(0, s);
    Rule();
  }
  // The second row is headed per partition. A section with no dados prints nothing but still adds
  // its separating rule, except after B.
  if (AnyNonZero(d[1], 6)) {
    Rule();
    HeadingLine("Dadoes For The Drawer Dividers:", "Measured From Left:");
    static const char* const partitions[3] = {"Dado: Partition A", "Dado: Partition B", "Dado: Partition C"};
    for (int s = 0; s < 3; ++s) {
      if (any(1, s)) {
        HeadingLine(partitions[s], kDepthCaption);
        Rule();
      }
      pair(1, s);
      // Partition B's lines run straight on into partition C's.
      if (s != 1) Rule();
    }
  }
}

// The rabbet lines ask the drawer-box flag, which is checked again here.
void TMillingReports::ReportRabbets() {
  const bool corner = Milling("Corner 45");
  auto header = [this] {
    Header("Milling Rabbets For:");
    Cut_.AddRule();
    Col(LabelWidth, "Cabinet Part(s):");
    Col(ValueWidth, "Width:");
    Col(ValueWidth, "Depth:");
    Cut_.EndLine();
    Cut_.AddRule();
  };
  // A corner-45 cabinet's header waits for its first line, so a cabinet
  // with no rabbet writes nothing and one with rabbets names itself.
  Pending_ = header;
  // A cabinet that is not corner-45 writes its header at once, even when no rabbet follows.
  if (!corner) Open();
  bool written = false;
  CheckDrawerBoxes();
  const TAsk a{Cabinet_, HasDrawerBoxes};
  auto line = [&](const TJointLine& l) {
    Col(LabelWidth, l.Label);
    Col(ValueWidth, Len(Thick(l.Thickness)));
    Col(ValueWidth, Len(Dim(l.Depth)));
    Line();
    written = true;
  };
  for (const TJointLine& l : kRabbetLines)
    if (l.When(a)) line(l);
  // The drawer block has its own column heading, and both drawer lines always follow it.
  if (HasDrawerBoxes && a.M("Rabbet Drawer Front/Back")) {
    Rule();
    Col(LabelWidth, "Drawer Part(s):");
    Col(ValueWidth, "Width:");
    Col(ValueWidth, "Depth:");
    Line();
    Rule();
    for (const TJointLine& l : kDrawerRabbetLines) line(l);
  }
  // The closing rule follows only a written line, so a cabinet with no rabbets leaves at most its
  // bare header.
  Pending_ = nullptr;
  if (written) Cut_.AddRule();
}

// HasDrawerBoxes is not checked here. It stays as an earlier report left it, and no tenon
// condition reads it.
void TMillingReports::ReportMortiseTenon() {
  CheckDoorPanels();
  CheckDrawerFaces();
  const TAsk a{Cabinet_, HasDrawerBoxes};
  const bool on[4] = {
      a.P("Raised Door") && HasDoorPanels,
      a.P("Raised Cabinet Left Side") || a.P("Raised Cabinet Right Side"),
      a.P("Raised Cabinet Back"),
      a.P("Raised Drawer Face") && HasDrawerFaces,
  };
  // This header is written directly, not left pending.
  if (HasDoorPanels || on[kSides] || on[kBack] || on[kDrawers]) Header("Milling Mortise/Tenon For:");
  for (const TTenonBlock& block : kTenonBlocks) {
    if (!on[block.When]) continue;
    Rule();
    Col(LabelWidth, block.Title);
    Col(ValueWidth, "Width:");
    Col(ValueWidth, "Depth:");
    Line();
    Rule();
    for (const TTenonLine& l : block.Lines) {
      // Skips an empty second slot, or a line whose side switch is off.
      if (!l.Label || (l.When && !l.When(a))) continue;
      Col(LabelWidth, l.Label);
      Col(ValueWidth, Len(Cabinet_.thk[l.ThicknessSlot]));
      Col(ValueWidth, Len(Dim(l.Depth)));
      Line();
    }
    Rule();
  }
}

// Writes nothing unless a scribe switch is on. Each switch that is on prints the dimension of the
// same name as its inset.
void TMillingReports::ReportScribe() {
  struct TScribe {
    const char* Label;
    const char* Option;
  };
  static const TScribe scribes[] = {{"Scribe For Back:", "Scribe Back"},
                                    {"Scribe For Left Side:", "Scribe Left"},
                                    {"Scribe For Right Side:", "Scribe Right"}};
  if (!Milling("Scribe Back") && !Milling("Scribe Left") && !Milling("Scribe Right")) return;
  Header("Scribe Setting For:");
  Rule();
  Col(LabelWidth, "Cabinet Part(s):");
  Col(ValueWidth, "Inset:");
  Line();
  Rule();
  for (const TScribe& s : scribes) {
    if (!Milling(s.Option)) continue;
    Col(LabelWidth, s.Label);
    Col(ValueWidth, Len(Dim(s.Option)));
    Line();
  }
}

// Runs the four reports on a one-off writer; the header pending state lives only for this call.
void WriteMillingReports(TCut& list, TFraction& fraction, const TCabinetRecord& cabinet,
                         const TMillingPositions& positions, const TUnmadeParts* unmade) {
  TMillingReports(list, fraction, cabinet, positions, unmade).ReportAll();
}

// No room judgement is passed here, so door panels and drawer switches are judged from the counts
// and switches alone.
std::vector<std::string> MillingReportLines(TFraction& fraction, const TCabinetRecord& cabinet,
                                            const TMillingPositions& positions) {
  TCut list;
  WriteMillingReports(list, fraction, cabinet, positions);
  return std::move(list.List);
}

}  // namespace trevona
