#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "cabinet/CabinetSession.h"
#include "cabinet/WoodForm.h"
#include "model/CabinetModel.h"
#include "platform/scene/Scene.h"
#include "support/DataCopy.h"

namespace trevona {
namespace {

// The cabinet session driving the real model builder: edits reach the scene,
// and the frameless widths rule of the rebuild holds for a loaded cabinet.
TEST(SessionModel, EditsAndTemplatesRebuildTheScene) {
  const test::TDataCopy copy("trevona_session_model_", test::TDataCopy::Stay);

  TScriptedMessages boxes;
  TScriptedFractionWindow input;
  TFraction fraction;
  fraction.SetWindow(&input);
  TXiDialog dialog(&boxes);
  TDesktopRecord desktop{};
  TUnitActions units;
  TWoodForm wood;
  TCabinetSession session(fraction, dialog, desktop, units, wood);
  scene::TScene scene;
  TCabinetModel model(scene.Root(), session.EditorModelRecord(), session.State());
  session.Services.RebuildCabinetModel = [&] { model.Rebuild(); };
  session.StandardMessages = &boxes;
  session.FormCreate(copy.Data);
  ASSERT_TRUE(session.FormShow());
  ASSERT_TRUE(model.Scene().LSide->IsShown());

  auto boxWidth = [&] {
    auto l = model.Scene().LSide->WorldBounds();
    auto r = model.Scene().RSide->WorldBounds();
    return (std::max(l.Max.z, r.Max.z) - std::min(l.Min.z, r.Min.z)) / 0.03125;
  };
  EXPECT_NEAR(boxWidth(), 24.0, 1e-3);
  input.Steps.push_back([](TFractionInput& in) {
    in.EditChanged("36");
    in.AbortClick();
  });
  session.Controls.DimsSortText = "Cabinet Width";
  session.DimsSortChange();
  EXPECT_NEAR(boxWidth(), 36.0, 1e-3);

  // A frameless cabinet's face widths follow its carcass thicknesses after
  // the rebuild, and the template saved after that rebuild counts as saved.
  boxes.Answers.push_back(TBoxButton::Yes);
  session.LoadTemplateExecute(true);
  const TCabinetRecord& cab = session.Cabinet();
  EXPECT_EQ(session.State().FaceFrameFlag, 0);
  EXPECT_DOUBLE_EQ(cab.dims[Dim::StileFaceLeftWidth], cab.thk[Category::CabinetSideLeft]);
  EXPECT_DOUBLE_EQ(cab.dims[Dim::StileFaceRightWidth], cab.thk[Category::CabinetSideRight]);
  EXPECT_DOUBLE_EQ(cab.dims[Dim::MullionWidth], cab.thk[Category::PartitionsDividers]);
  session.RebuildCabinetModel();
  EXPECT_EQ(session.CabinetSaved, 1);
}

}  // namespace
}  // namespace trevona
