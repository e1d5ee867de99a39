#pragma once
// Where the dados and drawer-slide holes of the last emitted cabinet fall on
// the panels that carry them. The part emitters write it during a cut-list
// run, the panel drawings read it later in the same run and the milling
// reports after it.
//
// Every entry is inches from the carrying panel's top end (vertical) or left
// end (horizontal) to the centre line of the inserted part; 0 means no part
// there and every reader skips it. A run starts with both clears.
#include "model/CabinetLayout.h"

namespace trevona {

// Dado faces (rows of ShelfDados and PartitionDados). The right side takes a
// row per section count so a reader picks it from the count.
namespace DadoFace {
constexpr int LeftSide = 0;
constexpr int RightSideOneSection = 1;
constexpr int DividerALeft = 2;
constexpr int DividerARight = 3;
constexpr int DividerBLeft = 4;
constexpr int RightSideTwoSections = 5;
constexpr int DividerBRight = 6;
constexpr int RightSideThreeSections = 7;
}  // namespace DadoFace

// Slide faces (rows of SlidePositions).
namespace SlideFace {
constexpr int LeftSide = 0;
constexpr int RightSide = 1;
constexpr int DividerALeft = 2;
constexpr int DividerARight = 3;
constexpr int DividerBLeft = 4;
constexpr int DividerBRight = 5;
}  // namespace SlideFace

struct TMillingPositions {
  double ShelfDados[8][8] = {};       // [dado face][0-3 partition-area shelves 2,3,4,1; 4-7 lower shelves 2,3,4,1]
  double PartitionDados[8][5] = {};      // [dado face][0 partition, 1-4 drawer partitions]
  double TopBottomDados[2][2] = {};      // [0 left side, 1 right side][0 top, 1 bottom]
  double DividerDados[2][2] = {};        // [0 along the top, 1 along the bottom][divider A, B]
  double DrawerDividerDados[2][6] = {};  // [0 along the top, 1 along the section's partition][2*section + k-1]
  // The slide entries, in this order, are the 42 slide entries of the drawer
  // parts: SlidePositions (0-23), PartitionSlideLeft (24), PartitionSlideRight
  // (25), PartitionSlideDrawerDividers (26 + 3k + s), PartitionSlideDividers (38-41).
  double SlidePositions[6][4] = {};      // [slide face][lower drawer 1-4]
  double PartitionSlideLeft = {};        // left side, partition-area drawer 1 of section A
  double PartitionSlideRight = {};       // right side, last partition-area drawer of the rightmost section
  double PartitionSlideDrawerDividers[4][3] = {};  // [left/right face of drawer divider 1, then 2][section]
  double PartitionSlideDividers[4] = {};           // left/right face of divider A, then B

  // The slide entries as one table of 42.
  double& SlideEntry(int index);
};

static_assert(sizeof(TMillingPositions) ==
              sizeof(double) * (64 + 40 + 4 + 4 + 12 + 42));

void ClearMillingPositions(TMillingPositions& m);  // every entry, slides included
void ClearSlidePositions(TMillingPositions& m);    // SlidePositions only

// The two dado faces a part of `section` (0-2 for A-C) writes.
struct TFacePair {
  int First, Second;
};
TFacePair SectionDadoFaces(int section, int sectionCount);
// The reference height of a dado face: the sides' top or the dividers' top.
double DadoFaceReference(int face, const TCabinetLayout& layout);

// Column of shelf n (1-4) in ShelfDados.
int ShelfDadoColumn(bool partitionArea, int shelf);

// Writers; each takes its part's scene position (Y or Z of the centre). The
// caller writes only for a visible part, after its row is added.
void WriteShelfDado(TMillingPositions& m, const TCabinetLayout& layout, int section, int sectionCount,
                    bool partitionArea, int shelf, double y);
// entry 0: the section's partition; 1-4: its drawer partitions.
void WritePartitionDado(TMillingPositions& m, const TCabinetLayout& layout, int section, int sectionCount,
                        int entry, double y);
// The top writes only with its dado on (Milling "Dado Top"); the bottom always.
void WriteTopDado(TMillingPositions& m, const TCabinetLayout& layout, bool dadoTop, double y);
void WriteBottomDado(TMillingPositions& m, const TCabinetLayout& layout, double y);
// divider 0 for A, 1 for B.
void WriteDividerDado(TMillingPositions& m, const TCabinetLayout& layout, int divider, double z);
// drawer divider k (1-2) of `section`.
void WriteDrawerDividerDado(TMillingPositions& m, const TCabinetLayout& layout, int section, int k, double z);

// Slide of lower-area drawer n (1-4), its left or right side.
void WriteLowerSlide(TMillingPositions& m, const TCabinetLayout& layout, int section, int sectionCount, int drawer,
                     bool rightSide, double y);
// Slide of partition-area drawer d (1-3) of a section holding `drawerCount`.
void WritePartitionSlide(TMillingPositions& m, const TCabinetLayout& layout, int section, int sectionCount,
                         int drawerCount, int drawer, bool rightSide, double y);

}  // namespace trevona
