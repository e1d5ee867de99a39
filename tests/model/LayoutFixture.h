#pragma once
// The layout of a cabinet as the rebuild computes it, for the layout tests.
#include "cabinet/CabinetRecord.h"
#include "model/CabinetLayout.h"

namespace trevona::testing {

inline TCabinetLayout Layout(const TCabinetRecord& r, int sectionCount = 0) {
  TLayoutSettings s;
  s.FaceFrameFlag = r.Parts[kFaceFrameCabinetByte];
  s.SectionCount = sectionCount ? sectionCount : r.SectionCount;
  TCabinetLayout L;
  ComputeCabinetLayout(r, s, SceneSizesFromRecord(r), L);
  return L;
}

}  // namespace trevona::testing
