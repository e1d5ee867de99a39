#pragma once
// The common ground of the main window tests: a copy of the default data
// folder as the working folder, an application of the test's own, and every
// box, length input and file dialog answered from a script once Script()
// has put it in place (a window installs its own when it is made).
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "dialogs/FileDialogs.h"
#include "cabinet/Fraction.h"
#include "dialogs/XiDialog.h"
#include "support/App.h"
#include "support/DataCopy.h"

namespace trevona {

class DataWindow : public ::testing::Test {
 protected:
  // `tag` names the test's temporary folder.
  explicit DataWindow(std::string tag) : Tag_(std::move(tag)) {}

  void SetUp() override {
    Copy_.emplace(Tag_, test::TDataCopy::Stay);
    Root = Copy_->Root;
    Data = Copy_->Data;
    PrepareData();
    Copy_->EnterData();
    App = test::OwnApp();
  }
  // A test's own changes to the data folder copy, before the window starts.
  virtual void PrepareData() {}
  void TearDown() override {
    SetDefaultMessagePresenter(nullptr);
    SetDefaultFractionWindow(nullptr);
    SetDefaultFileDialogPresenter(nullptr);
    App.reset();
    Copy_.reset();
  }
  // The script takes over from the window's own boxes and dialogs.
  void Script() {
    SetDefaultMessagePresenter(&Boxes);
    SetDefaultFractionWindow(&Input);
    SetDefaultFileDialogPresenter(&Files);
  }
  // The next length input answered with `value`.
  void AnswerWhole(int value) {
    Input.Steps.push_back([value](TFractionInput& in) {
      in.EditChanged(std::to_string(value));
      in.AbortClick();
    });
  }

  std::unique_ptr<QApplication> App;
  std::filesystem::path Root, Data;
  TScriptedMessages Boxes;
  TScriptedFractionWindow Input;
  TScriptedFileDialogs Files;

 private:
  std::string Tag_;
  std::optional<test::TDataCopy> Copy_;
};

}  // namespace trevona
