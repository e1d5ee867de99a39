#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include "ui/MainForm.h"
#include "DataWindow.h"

namespace trevona {
namespace {

// The page controllers reach the actions and timers other parts of the
// window made through the host's one lookup by name. A name no part made
// would, without the lookup's check, leave a command doing nothing.
class WindowNames : public DataWindow {
 protected:
  WindowNames() : DataWindow("trevona_window_names_") {}
};

// Every action name a controller asks the window for, and who asks.
constexpr const char* kAskedActions[] = {
    // the session's menu commands: the captions and check marks they show
    "About", "NailerCut1", "NailerCut2", "CarcassCut1", "CarcassCut2", "LineBoreEnable", "FiftyPercentDado",
    "SpaceBalls", "GlassThick", "HoleRadius", "HoleToFront", "HoleToBack", "HoleDepth", "HoleSpace", "EdgeBanding",
    "DadoRabbetOverCut", "RouterBitSize", "KerfSetting", "TextSizeUp", "PrintCutListFontUp", "TextSpacingUp",
    "PrintZoomUp", "ViewCutListFont",
    // the "Builder" menu: its switches and the presets it enables
    "BuilderMessage", "SpeedSlow", "SpeedFast", "BuildUpper2Dr", "Build45Upper2DoorMPGlass", "Upper2Dr3Po2DwMPGlass",
    "BuildBase2Dr2Dw", "BuildBase3Dw3DrMPGlass", "BaseIsland3Dw2Dr", "BuildSink4Dr3Dw", "Build45Base",
    // the material pages and the Room page
    "RoomGrain", "ViewDims", "OpeningsView", "TextSmall", "TextMedium", "TextLarge",
    // the room's window view
    "CrossWindow", "HorizontalWindow", "VerticalWindow", "FrameWindow",
    // the Project page and the cut-list commands
    "ShowCustShop", "ShowEstimation", "Compression",
    // the print commands held while the print system is asked
    "PrintCutList", "PrintViewCutList", "CabinetViewOnly", "PrintSetup", "PrintQuoteForm", "AllCabinetsJobCutList",
    "CabinetViewsOnly", "PrintSheetLables",
    // the window's page change
    "OverHeadLight",
    // the shop drawing's hold on the room commands
    "RoundTable", "FridgeByFreezer"};

// Every timer name a controller asks the window for.
constexpr const char* kAskedTimers[] = {
    // the CNC and output commands
    "CalculateCabinetClock", "DXFSingleClock", "DXFFaceClock", "DXFBodyClock", "DXFDrawerClock",
    "DXFDoorClock", "QuoteClock", "PrintTimer", "ScreenShotClock",
    // the session's deferred steps
    "RenderMessageWaitClock", "ReEnableGL", "OpenCabinetClock", "LibraryLoadClock",
    // the project and room steps
    "CutClock", "OpenRoomClock", "ReFreshRoomClock", "ProjectListChangeClock", "SelectCabinetClock",
    "SelectRoomClock",
    // the pages' view set-ups, armed by the page change
    "ToolBarBClock", "ToolBarDClock", "ToolBarEClock", "ToolBarFClock"};

TEST_F(WindowNames, EveryNameAControllerAsksForIsMadeOnce) {
  TMainForm form;
  for (const char* name : kAskedActions)
    EXPECT_EQ(form.findChildren<QAction*>(QString::fromUtf8(name)).size(), 1) << "action " << name;
  // The menu bar's table asks for every action it places.
  for (const char* name : TMainForm::MenuTableActions())
    EXPECT_EQ(form.findChildren<QAction*>(QString::fromUtf8(name)).size(), 1) << "menu action " << name;
  for (const char* name : kAskedTimers)
    EXPECT_EQ(form.findChildren<QTimer*>(QString::fromUtf8(name)).size(), 1) << "timer " << name;
}

#ifndef QT_NO_DEBUG
// A name asked for that no part made stops a debug build, naming it.
TEST_F(WindowNames, AMissingNameStopsADebugBuild) {
  TMainForm form;
  EXPECT_DEATH(form.SessionTimer("NoSuchClock"), "NoSuchClock");
  EXPECT_DEATH(form.SessionAction("NoSuchAction"), "NoSuchAction");
  // A timer's name is not an action's.
  EXPECT_DEATH(form.SessionAction("NestClock"), "NestClock");
}
#endif

}  // namespace
}  // namespace trevona
