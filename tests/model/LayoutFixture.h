#pragma once
// A standard face-frame cabinet for the layout tests: 34 1/2 in. high,
// 36 in. wide, 24 in. deep, with distinct stile widths so that a left/right
// mix-up shows.
#include "cabinet/CabinetRecord.h"
#include "model/CabinetLayout.h"

namespace trevona::testing {

inline TCabinetRecord StandardCabinet() {
  TCabinetRecord r{};
  for (int i = 0; i < kDimensionCount; ++i) r.dims[i] = 0.5;
  for (int i = 0; i < kThicknessCount; ++i) r.thk[i] = 0.75;
  r.dims[Dim::CabinetHeight] = 34.5;
  r.dims[Dim::CabinetWidth] = 36.0;
  r.dims[Dim::CabinetDepth] = 24.0;
  r.dims[Dim::ToekickHeight] = 4.5;
  r.dims[Dim::ToekickDepth] = 3.0;
  r.dims[Dim::StileFaceRightWidth] = 1.5;
  r.dims[Dim::StileFaceLeftWidth] = 1.75;
  r.dims[Dim::RailFaceTopWidth] = 1.5;
  r.dims[Dim::RailFaceBottomWidth] = 1.25;
  r.dims[Dim::BlindCornerDepth] = 24.0;
  r.dims[Dim::RailMidWidth] = 1.5;
  r.dims[Dim::MullionWidth] = 2.0;
  for (int i = 14; i <= 25; ++i) r.dims[i] = 6.0 + (i - 14) * 0.125;  // Opening/Drawer A1..C4
  r.dims[Dim::DoubleDoorSpace] = 0.125;
  r.dims[Dim::OpeningPartitionA] = 10.0;
  r.dims[Dim::OpeningPartitionB] = 11.0;
  r.dims[Dim::OpeningPartitionC] = 12.0;
  r.dims[Dim::RailPartitionWidth] = 1.5;
  r.dims[Dim::StileDoorLeftWidth] = 2.25;  // door stiles and rails
  r.dims[Dim::StileDoorRightWidth] = 2.5;
  r.dims[Dim::RailDoorTopWidth] = 2.75;
  r.dims[Dim::RailDoorBottomWidth] = 3.0;
  r.dims[Dim::OverlayDoorWidth] = 0.375;
  r.dims[Dim::MullionDoorWidth] = 1.0;
  r.dims[Dim::RailStileDoorMidWidth] = 2.0;
  r.dims[Dim::OpeningSectionA] = 9.0;  // Opening Section A, B, C
  r.dims[Dim::OpeningSectionB] = 10.5;
  r.dims[Dim::OpeningSectionC] = 8.25;
  r.dims[Dim::MullionDrawerWidth] = 1.25;
  for (int i = 70; i <= 78; ++i) r.dims[i] = 7.0 + (i - 70) * 0.5;  // Opening/Drawer PA1..PC3
  r.dims[Dim::OverlayDoorHeight] = 0.375;
  r.dims[Dim::PullOutShelveSpacing] = 3.0;
  r.thk[Category::CabinetBackFrame] = 0.875;
  r.SectionCount = 1;
  r.Parts[kFaceFrameCabinetByte] = 1;
  r.Parts[PartsItem::CabinetTop] = 1;
  r.Parts[PartsItem::Toekick] = 1;
  r.NumberPanels = 2;
  return r;
}

inline TCabinetLayout Layout(const TCabinetRecord& r, int sectionCount = 0) {
  TLayoutSettings s;
  s.FaceFrameFlag = r.Parts[kFaceFrameCabinetByte];
  s.SectionCount = sectionCount ? sectionCount : r.SectionCount;
  TCabinetLayout L;
  ComputeCabinetLayout(r, s, SceneSizesFromRecord(r), L);
  return L;
}

}  // namespace trevona::testing
