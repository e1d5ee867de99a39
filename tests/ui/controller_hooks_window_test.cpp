#include <gtest/gtest.h>

#include "cabinet/CabinetSession.h"
#include "projects/ProjectSession.h"
#include "ui/MainForm.h"
#include "ui/ProjectPage.h"
#include "DataWindow.h"

namespace trevona {
namespace {

// The engine objects live as long as the window; a controller hooks its
// handlers into them. One let go must take its hooks with it, or the next
// engine call runs a handler of a controller that is gone.
class ControllerHooks : public DataWindow {
 protected:
  ControllerHooks() : DataWindow("trevona_controller_hooks_") {}
};

TEST_F(ControllerHooks, AProjectPageLetGoLeavesNoCallbackThatReachesIt) {
  TMainForm form;
  // A second page on the same window hooks the same engine objects over
  // the first's, then goes.
  { const TProjectPage second(form); }
  const TSessionServices& s = form.Session().Services;
  const TProjectServices& ps = form.Projects().Services;
  struct THook {
    const char* Name;
    bool Set;
  };
  const THook hooks[] = {{"RefreshProjectList", bool(s.RefreshProjectList)},
                         {"ReadShopRecord", bool(s.ReadShopRecord)},
                         {"QuickJobSave", bool(s.QuickJobSave)},
                         {"CloseProject", bool(s.CloseProject)},
                         {"AddCabinets", bool(s.AddCabinets)},
                         {"ShowProjectTab", bool(ps.ShowProjectTab)},
                         {"ArmCabinetLoadClock", bool(ps.ArmCabinetLoadClock)},
                         {"ArmOpenRoomClock", bool(ps.ArmOpenRoomClock)},
                         {"ArmReFreshRoomClock", bool(ps.ArmReFreshRoomClock)},
                         {"ArmReEnableGL", bool(ps.ArmReEnableGL)},
                         {"ShowSettingsPage", bool(ps.ShowSettingsPage)},
                         {"NoteEditor", bool(ps.NoteEditor)}};
  for (const THook& h : hooks) EXPECT_FALSE(h.Set) << h.Name;
}

}  // namespace
}  // namespace trevona
