#pragma once
// The dimension arrows of the cabinet: the overall sizes, openings and end
// labels laid out after every rebuild, and the part arrows of the exploded
// view. Every arrow and label is a fixed object of the cabinet scene reached
// through its handle; nothing here looks a name up.
#include <functional>
#include <string>
#include <vector>

#include "cabinet/CabinetRecord.h"
#include "model/CabinetLayout.h"
#include "model/CabinetScene.h"

namespace trevona {

// What the layout routines read besides the scene.
struct TDimensionInputs {
  const TCabinetRecord* Cabinet = nullptr;
  const TCabinetLayout* Layout = nullptr;
  double DimTextHeight = 0.9;
  double PartDimArrowOffset = 1.5;
  double ExplodeOffset = 0;
  bool ShopDrawing = false;      // action "Shop Drawing" checked
  bool DimsDown = false;         // the dimension button
  bool ExplodeDown = false;      // the explode button
  bool SmallViewVisible = false; // the small view holds the Arrows group as it is
  // Length as text in the unit mode in force.
  std::function<std::string(double)> LengthText;
};

// The overall sizes, openings and end labels. Sets the visibility of the
// Arrows group from DimsDown unless the small view is shown.
void LayoutCabinetDimensions(const TCabinetScene& cab, const TDimensionInputs& in);
// The text height of the eight end labels.
void SizeEndLabels(const TCabinetScene& cab, double textHeight);
// "Finished"/"UnFinished" and the scribe labels; hides them with the
// dimension button up.
void LabelCabinetEnds(const TCabinetScene& cab, const TDimensionInputs& in);

// The part arrows. Returns the new PartDimArrowOffset; `dimsTurnedOn` is set
// when the exploded model turns the cabinet dimensions on (the dimension
// button goes down and the Arrows and Section groups are shown).
struct TPartDimensionResult {
  double PartDimArrowOffset = 1.5;
  bool DimsTurnedOn = false;
};
TPartDimensionResult LayoutPartDimensions(const TCabinetScene& cab, const TDimensionInputs& in);

// The arrows of the part dimension table, in its order (tests and the arrow
// look routines walk them).
struct TPartArrow {
  scene::TArrowLine* Arrow;
  scene::TSpaceText* Label;
};
std::vector<TPartArrow> PartDimensionArrows(const TCabinetScene& cab);

// The dimension objects, resolved from the cabinet scene's handles once
// (Resolve is in ViewModes.cpp with the routines that use them). The room
// designer adds its measure arrows, furnishing labels and wall labels.
struct TDimensionObjects {
  std::vector<scene::TArrowLine*> Arrows;      // the 99 dimension arrows, WDArrow first
  std::vector<scene::TArrowLine*> FlatArrows;  // the 94 that turn flat for printing
  std::vector<scene::TNode*> ArrowTargets;     // take WDArrow's picture
  std::vector<scene::TNode*> LabelTargets;     // take WDText's picture
  // Room seams: MArrow1 and FWDText1 with their targets, the wall labels.
  scene::TNode* MeasureArrowSource = nullptr;
  std::vector<scene::TNode*> MeasureArrowTargets;
  scene::TNode* FurnishLabelSource = nullptr;
  std::vector<scene::TNode*> FurnishLabelTargets;
  std::vector<scene::TNode*> WallLabels;  // whole material of WhiteSection
  static TDimensionObjects Resolve(const TCabinetScene& cab);
};

}  // namespace trevona
