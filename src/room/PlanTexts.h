#pragma once
// Where the texts of the floor plan's symbols go: each cabinet's label line
// and depth inside its own outline, or beside it, clear of every other
// cabinet's outline and of every other text, and within the room's walls;
// and which way a text must read so that it is never upside down. Plain
// geometry on the plan's floor, so it is worked out and tested without a
// scene or a display.
#include <vector>

namespace trevona {

// A point on the plan's floor, in inches: X runs along the room's depth,
// Z along its width, the room's middle at 0.
struct TPlanPoint {
  double X = 0, Z = 0;
};

// A box with its sides along two square axes.
struct TPlanRect {
  double MinX = 0, MinZ = 0, MaxX = 0, MaxZ = 0;
  TPlanRect Moved(double dx, double dz) const { return {MinX + dx, MinZ + dz, MaxX + dx, MaxZ + dz}; }
  TPlanRect Grown(double by) const { return {MinX - by, MinZ - by, MaxX + by, MaxZ + by}; }
  bool Meets(const TPlanRect& o) const { return MinX < o.MaxX && o.MinX < MaxX && MinZ < o.MaxZ && o.MinZ < MaxZ; }
};

// Texts that move as one (the label with its width, the depth), laid flat
// on the plan and read along `Reads` (a unit vector on the plan). `Box` is
// the box round them in their own axes: along the way they read (MinX, MaxX) and
// across it (MinZ, MaxZ), that way turned a quarter from X towards Z; on a
// cabinet turned 45 degrees that box is the texts' own, not the larger one
// the plan's axes would give. Where they find no place on or beside their
// cabinet at their size they may be set smaller, down to `LeastScale`
// (1: not at all), the least size that still reads; never smaller.
struct TPlanText {
  TPlanRect Box;
  // Each text's own box in the same axes, where they are more than one (a
  // label over its width): they stand beside their cabinet only where each
  // of them does.
  std::vector<TPlanRect> Parts;
  double LeastScale = 1;
  TPlanPoint Reads{1, 0};
  // A point given along and across the texts' way, on the plan.
  TPlanPoint OnPlan(double along, double across) const {
    return {along * Reads.X - across * Reads.Z, along * Reads.Z + across * Reads.X};
  }
  TPlanPoint Middle() const { return OnPlan((Box.MinX + Box.MaxX) / 2, (Box.MinZ + Box.MaxZ) / 2); }
};

// Where a text goes: its box set `Scale` times its size about its middle,
// then moved by X and Z on the plan. A text set off its cabinet, clear of
// every outline, is tied to it by a leader, as drawings do: a line from
// the edge of its box (`From`) to a point inside its own outline (`To`),
// both on the plan.
struct TPlanTextPlace {
  double X = 0, Z = 0, Scale = 1;
  bool Leader = false;
  TPlanPoint From, To;
};

// One cabinet's symbol: its outline where it stands (the corners of its
// bottom, or of its corner outline; any order) and its texts. A symbol
// without an outline keeps its texts where they are; the others keep clear
// of them.
struct TPlanSymbol {
  std::vector<TPlanPoint> Outline;
  std::vector<TPlanText> Texts;
  bool Hangs = false;  // a wall cabinet, drawn over the cabinets under it
};

// How far a text may stand off its own outline and still be beside it.
inline constexpr double kPlanTextBeside = 3.0;
// How much nearer another cabinet's outline may not be to a text beside
// its own: there it reads as the other's.
inline constexpr double kPlanTextNearer = 1.0;
// The least room between two texts, and between a text and a line of the
// plan it does not lie on.
inline constexpr double kPlanTextGap = 0.25;

// The move of each text of each symbol (in the order given) to the nearest
// place where it reads as its own cabinet's: inside its outline and on no
// other cabinet's; or else, for a cabinet that hangs, inside its outline
// on cabinets it hangs over only; or else beside its outline (kPlanTextBeside), on
// no other and with no other clearly nearer (kPlanTextNearer). It keeps
// clear of the texts placed before it and stays within the room
// (`roomWidth` along Z, `roomDepth` along X). A symbol's texts that find
// no such place at their size are set smaller together, down to their
// least size and never below it; a text that finds none even so is set
// off its cabinet, at the nearest place on no outline and clear of every
// text, with a leader to inside its own outline that crosses no text;
// where even that finds none, it goes to the nearest place that keeps the
// most of those rules, at a size that reads.
std::vector<std::vector<TPlanTextPlace>> PlacePlanTexts(const std::vector<TPlanSymbol>& symbols, double roomWidth,
                                                        double roomDepth);

// The convex hull of `points`, counter-clockwise in (X, Z).
std::vector<TPlanPoint> PlanHull(std::vector<TPlanPoint> points);

// Whether a text reading along `reads` (a way on the plan) reads upside
// down on the plan as it is shown, the front wall at the top and the left
// wall on the left. A text reads from left to right, or up the page as the
// room's depth does; one that reads down the page or from right to left is
// upside down, and is turned half round.
bool ReadsUpsideDown(TPlanPoint reads);

}  // namespace trevona
