#pragma once
// Where the texts of the floor plan's symbols go: each cabinet's label line
// and depth inside its own outline, or beside it, clear of every other
// cabinet's outline and of every other text, and within the room's walls.
// Plain geometry on the plan's floor, so it is worked out and tested
// without a scene or a display.
#include <vector>

namespace trevona {

// A point on the plan's floor, in inches: X runs along the room's depth,
// Z along its width, the room's middle at 0.
struct TPlanPoint {
  double X = 0, Z = 0;
};

// A box on the plan's floor with its sides along X and Z.
struct TPlanRect {
  double MinX = 0, MinZ = 0, MaxX = 0, MaxZ = 0;
  TPlanRect Moved(double dx, double dz) const { return {MinX + dx, MinZ + dz, MaxX + dx, MaxZ + dz}; }
  TPlanRect Grown(double by) const { return {MinX - by, MinZ - by, MaxX + by, MaxZ + by}; }
  bool Meets(const TPlanRect& o) const { return MinX < o.MaxX && o.MinX < MaxX && MinZ < o.MaxZ && o.MinZ < MaxZ; }
};

// The box of texts that move as one (the label with its width, the depth)
// where they were drawn, and how much smaller they may be set where they
// find no place at their size (1: not at all).
struct TPlanText {
  TPlanRect Box;
  double LeastScale = 1;
};

// Where a text goes: its box set `Scale` times its size about its middle,
// then moved by X and Z.
struct TPlanTextPlace {
  double X = 0, Z = 0, Scale = 1;
};

// One cabinet's symbol: its outline where it stands (the corners of its
// bottom, or of its corner outline; any order) and its texts. A symbol
// without an outline keeps its texts where they are; the others keep clear
// of them.
struct TPlanSymbol {
  std::vector<TPlanPoint> Outline;
  std::vector<TPlanText> Texts;
};

// How far a text may stand off its own outline and still be beside it;
// and how far it may go where nothing beside its outline is free (a
// filler narrower than its texts, between cabinets).
inline constexpr double kPlanTextBeside = 3.0;
inline constexpr double kPlanTextNear = 9.0;
// The least room between two texts, and between a text and a line of the
// plan it does not lie on.
inline constexpr double kPlanTextGap = 0.25;

// The move of each text of each symbol (in the order given) to the nearest
// place where it reads as its own cabinet's: inside its outline and on no
// other cabinet's; or else inside its outline, on cabinets that hang over
// or stand under it only; or else beside its outline (kPlanTextBeside) on
// no other, or a little further (kPlanTextNear). It keeps clear of the
// texts placed before it and stays within the room (`roomWidth` along Z,
// `roomDepth` along X). Where no such place is, it moves to the nearest
// place that keeps the most of those rules, or stays. A text that finds no
// such place at its size is set smaller (not below its least size) where
// that lets it stand inside its cabinet, or else beside it.
std::vector<std::vector<TPlanTextPlace>> PlacePlanTexts(const std::vector<TPlanSymbol>& symbols, double roomWidth,
                                                        double roomDepth);

// The convex hull of `points`, counter-clockwise in (X, Z).
std::vector<TPlanPoint> PlanHull(std::vector<TPlanPoint> points);

}  // namespace trevona
