#pragma once
// Scripted message boxes and a recording service seam for the editor tests.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "cabinet/InteriorEditor.h"

namespace trevona::test {

class ScriptedBoxes : public IMessageBoxes {
 public:
  std::vector<std::string> Shown;
  std::deque<bool> Answers;  // Yes = true, in the order the questions come

  bool ShowOkBox(const std::string& text) override {
    Shown.push_back(text);
    return true;
  }
  bool ShowYesNoBox(const std::string& text) override {
    Shown.push_back(text);
    if (Answers.empty()) {
      ADD_FAILURE() << "question not in the script: " << text;
      return false;
    }
    const bool yes = Answers.front();
    Answers.pop_front();
    return yes;
  }
  bool ShowErrorBox(const std::string& text) override {
    Shown.push_back(text);
    return false;
  }
  bool ShowWarningBox(const std::string& text) override {
    Shown.push_back(text);
    return false;
  }
};

class RecordingServices : public IInteriorServices {
 public:
  int Rebuilds = 0;
  std::vector<int> Selected;
  int FixedSectionOpenings = 0;
  std::vector<int> FixedDrawerWidths;

  void RebuildCabinetModel() override { ++Rebuilds; }
  void SelectDimension(int item) override { Selected.push_back(item); }
  bool FixSectionOpening() override {
    ++FixedSectionOpenings;
    return true;
  }
  bool FixPartitionDrawerWidth(int position) override {
    FixedDrawerWidths.push_back(position);
    return true;
  }
};

// A face-frame cabinet with one empty section whose drawer box and face
// items are all checked, as the templates hold them.
inline TCabinetRecord EmptyCabinet() {
  TCabinetRecord r{};
  r.SectionCount = 1;
  for (int i = 12; i <= 53; ++i) r.Parts[i] = 1;
  r.Parts[kFaceFrameCabinetByte] = 1;
  r.NumberPanels = 1;
  return r;
}

}  // namespace trevona::test
