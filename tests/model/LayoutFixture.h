#pragma once
// A standard face-frame cabinet for the layout tests: 34 1/2 in. high,
// 36 in. wide, 24 in. deep, with distinct stile widths so that a left/right
// mix-up shows.
#include "core/CabinetRecord.h"
#include "model/CabinetLayout.h"

namespace trevona::testing {

inline TCabinetRecord StandardCabinet() {
  TCabinetRecord r{};
  for (int i = 0; i < kDimensionCount; ++i) r.dims[i] = 0.5;
  for (int i = 0; i < kThicknessCount; ++i) r.thk[i] = 0.75;
  r.dims[0] = 34.5;   // Cabinet Height
  r.dims[1] = 36.0;   // Cabinet Width
  r.dims[2] = 24.0;   // Cabinet Depth
  r.dims[3] = 4.5;    // Toekick Height
  r.dims[4] = 3.0;    // Toekick Depth
  r.dims[5] = 1.5;    // Stile Face Right Width
  r.dims[6] = 1.75;   // Stile Face Left Width
  r.dims[7] = 1.5;    // Rail Face Top Width
  r.dims[8] = 1.25;   // Rail Face Bottom Width
  r.dims[9] = 24.0;   // Blind Corner Depth
  r.dims[12] = 1.5;   // Rail Mid Width
  r.dims[13] = 2.0;   // Mullion Width
  for (int i = 14; i <= 25; ++i) r.dims[i] = 6.0 + (i - 14) * 0.125;  // Opening/Drawer A1..C4
  r.dims[31] = 0.125;  // Double Door Space
  r.dims[32] = 10.0;   // Opening Partition A
  r.dims[33] = 11.0;
  r.dims[34] = 12.0;
  r.dims[35] = 1.5;    // Rail Partition Width
  r.dims[38] = 2.25;   // door stiles and rails
  r.dims[39] = 2.5;
  r.dims[40] = 2.75;
  r.dims[41] = 3.0;
  r.dims[42] = 0.375;  // Overlay Door Width
  r.dims[43] = 1.0;    // Mullion Door Width
  r.dims[44] = 2.0;    // Rail/Stile Door Mid Width
  r.dims[65] = 9.0;    // Opening Section A, B, C
  r.dims[66] = 10.5;
  r.dims[67] = 8.25;
  r.dims[68] = 1.25;   // Mullion Drawer Width
  for (int i = 70; i <= 78; ++i) r.dims[i] = 7.0 + (i - 70) * 0.5;  // Opening/Drawer PA1..PC3
  r.dims[89] = 0.375;  // Overlay Door Height
  r.dims[101] = 3.0;   // PullOut Shelve Spacing
  r.thk[12] = 0.875;
  r.SectionCount = 1;
  r.Parts[kFaceFrameCabinetByte] = 1;
  r.Parts[1] = 1;   // Cabinet Top
  r.Parts[70] = 1;  // Toekick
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
