#pragma once
// What the part procedures of the face frame and the interior share: the
// inputs of one rebuild, the procedure tables the builders plug into the
// rebuild driver, and the neighbours that bound a section across.
//
// A part procedure sizes, places and shows its one scene object, or hides it
// (leaving its sizes and position as the last rebuild that showed it set
// them). Families are one routine walking a member table; the member keeps
// the procedure's name so that a name in the rebuild order finds its row.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetLayout.h"
#include "model/CabinetScene.h"

namespace trevona {

class TCabinetRebuild;

// The inputs of one rebuild. The references stay bound for the life of the
// procedures plugged with it.
struct TPartContext {
  const TCabinetRecord& Cabinet;
  const std::uint8_t& FaceFrameFlag;  // copy of Parts[kFaceFrameCabinetByte], set by the rebuild
  TCabinetLayout& Layout;
  const TCabinetScene& Scene;

  // The record's section count byte brought into 1-3: it picks neighbours and
  // indexes item tables, so a foreign byte must not reach outside them.
  int Sections() const { return std::clamp(int(Cabinet.SectionCount), 1, 3); }
  const std::uint8_t* Block(int section) const { return Cabinet.Sections[section]; }
  // A block beyond the section count may still hold counts (a record from a
  // file); its interior must not be built against dividers that are absent.
  bool HasSection(int section) const { return section < Sections(); }
  bool Corner45() const { return Cabinet.Milling[MillingItem::Corner45] != 0; }
  bool Frameless() const { return FaceFrameFlag == 0; }
};

// One procedure of a builder: its name in the rebuild order, the routine and
// the row of the routine's member table it runs.
struct TPartProcedure {
  std::string_view Name;
  void (*Size)(const TPartContext&, int member);
  int Member;
};

// Appends one procedure per row of a member table (rows carry Procedure).
template <class Row, std::size_t N>
void AddPartFamily(std::vector<TPartProcedure>& out, const Row (&rows)[N],
                   void (*size)(const TPartContext&, int member)) {
  for (std::size_t i = 0; i < N; ++i) out.push_back({rows[i].Procedure, size, int(i)});
}

// Plugs every procedure into its slot of the rebuild; returns the names the
// rebuild has no slot for (empty when all fit).
std::vector<std::string_view> PlugPartProcedures(TCabinetRebuild& rebuild, const TPartContext& context,
                                                 std::span<const TPartProcedure> procedures);
// Runs one procedure by name; false when the table has no such name.
bool RunPartProcedure(const TPartContext& context, std::span<const TPartProcedure> procedures,
                      std::string_view name);

// The procedures of each builder, in rebuild order within each builder.
std::span<const TPartProcedure> FaceFrameProcedures();  // rails, stiles, mullions, dividers
std::span<const TPartProcedure> InteriorProcedures();   // partitions, drawer partitions, runners
std::span<const TPartProcedure> ShelfProcedures();      // flat shelves
std::span<const TPartProcedure> Corner45InteriorProcedures();  // corner-45 partition and shelves

// Plugs all four.
std::vector<std::string_view> PlugFrameAndInterior(TCabinetRebuild& rebuild, const TPartContext& context);

// ---- helpers shared by the builders ---------------------------------------

// The objects that bound a section across: the inner faces of its left and
// right neighbours are at ZL - wL/2 and ZR + wR/2.
struct TSpanNeighbours {
  double ZL = 0, wL = 0, ZR = 0, wR = 0;
  double Span() const { return ZL - ZR - wL / 2 - wR / 2; }
  // Z of a part of span `span` whose left edge lies on the left neighbour.
  double LeftAlignedZ(double span) const { return ZL - wL / 2 - span / 2; }
};

// Neighbours of section `section` (0-2): the sides (with the layout's side
// thicknesses) or, with `runners`, the corner-45 drawer runners in their
// place, and the box dividers between sections, by the section count.
TSpanNeighbours SectionNeighbours(const TPartContext& c, int section, bool runners);

// The back allowance of interior panels: back, inset and interior scribe
// when the cabinet has a back, else 0.
double InteriorBackAllowance(const TPartContext& c);

// Half the difference of the top and bottom rail widths (rd).
double RailDifferenceHalf(const TPartContext& c);

// Y of the centre line of a partition rail of width `railWidth` under a
// partition area of height `upper`, measured down from the top of the face
// opening that `mullion` (0 = MullionA, 1 = MullionB) spans. Partitions and
// the corner-45 runners and dividers meet the rail there.
double PartitionRailY(const TPartContext& c, int mullion, double railWidth, double upper);

// Y of shelf `n` (1-4) of `count` shelves spaced over an area of height
// `height` centred at `centre`, each `thickness` thick. Of four the order from
// the bottom up is 1, 4, 3, 2; a count above four is spaced as four.
double ShelfY(int count, int n, double centre, double height, double thickness);

// Height and scene centre of the lower or partition area of `section` that
// shelves are spaced over.
struct TShelfArea {
  double Height, Centre;
};
TShelfArea ShelfArea(const TPartContext& c, int section, bool upper);

}  // namespace trevona
