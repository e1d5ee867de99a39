#include <gtest/gtest.h>

#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cabinet/CabinetSession.h"
#include "cabinet/InteriorEditor.h"
#include "cabinet/WoodForm.h"
#include "cnc/DXF.h"
#include "cutlist/Cut.h"
#include "model/Control3DForm.h"
#include "platform/qt/GLViewer.h"
#include "platform/qt/QtPrinter.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "skin/qt/ShadeLists.h"
#include "skin/qt/WqStatusBar.h"
#include "skin/SkinScheme.h"
#include "ui/CabinetPage.h"
#include "ui/CncMenus.h"
#include "ui/CutListMenu.h"
#include "ui/FormTools.h"
#include "ui/FurnishPage.h"
#include "ui/InteriorTools.h"
#include "ui/MainForm.h"
#include "ui/MaterialPages.h"
#include "ui/PositionPage.h"
#include "ui/ProjectPage.h"
#include "ui/RoomPage.h"
#include "ui/SkinControls.h"
#include "ui/ViewArea.h"
#include "ui/ViewCommands.h"
#include "view3d/View3D.h"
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

// One thing a controller set, asked after the controller has gone: true
// while it still reaches it.
using TProbe = std::pair<std::string, std::function<bool()>>;

// A handler in `slot` reaches the gone controller unless it is marked as
// another's.
template <class Sig>
TProbe Still(std::string name, const std::function<Sig>& slot, const void* gone) {
  return {std::move(name), [&slot, gone] {
            if (!slot) return false;
            const auto* hooked = slot.template target<THookedBy<Sig>>();
            return !hooked || hooked->Owner == gone;
          }};
}
#define STILL(slot) Still(#slot, slot, gone)

struct TControllerRow {
  const char* Name;
  // Makes a second controller of the kind on the window, over the window's
  // own, and says what it set.
  std::function<std::pair<std::unique_ptr<QObject>, std::vector<TProbe>>(TMainForm&)> Make;
};

template <class T>
std::unique_ptr<T> Second(TMainForm& form) {
  return std::make_unique<T>(form);
}

const TControllerRow kControllers[] = {
    {"ViewCommands",
     [](TMainForm& f) {
       auto c = Second<TViewCommands>(f);
       const void* gone = c.get();
       std::vector<TProbe> p{STILL(f.View3D().LengthText), STILL(f.GLSceneViewer1()->OnMousePress),
                             STILL(f.Control3DForm().ModelChanged)};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"CabinetPage",
     [](TMainForm& f) {
       auto c = Second<TCabinetPage>(f);
       const void* gone = c.get();
       std::vector<TProbe> p{STILL(f.Session().Services.ShowDimensionPage)};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"InteriorTools",
     [](TMainForm& f) {
       // As at start-up, before the view area serves the cabinet view.
       f.Session().Services.SetCabinetView = nullptr;
       auto c = Second<TInteriorTools>(f);
       const void* gone = c.get();
       std::vector<TProbe> p{STILL(f.Session().Services.SetCabinetView)};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"MaterialPages",
     [](TMainForm& f) {
       auto c = Second<TMaterialPages>(f);
       const void* gone = c.get();
       TWoodServices& w = f.WoodForm().Services;
       std::vector<TProbe> p{STILL(w.FormatLength),      STILL(w.AskLength),           STILL(w.ShowInformation),
                             STILL(w.ShowError),         STILL(w.ApplyWoodTextures),   STILL(w.RebuildCabinetModel),
                             STILL(w.ShowBuildSettingsPage)};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"SkinControls",
     [](TMainForm& f) {
       auto c = Second<TSkinControls>(f);
       const void* gone = c.get();
       const TXiGradientColours* skin = &c->XiGradient1();
       std::vector<TProbe> p{STILL(f.Session().Services.LoadSchemes), STILL(f.Session().Services.SelectedScheme),
                             {"a shaded list's or status bar's skin", [&f, skin] {
                                bool any = false;
                                for (auto* w : f.findChildren<TShadeComboBox*>()) any |= w->Gradient == skin;
                                for (auto* w : f.findChildren<TShadeCheckBox*>()) any |= w->Gradient == skin;
                                for (auto* w : f.findChildren<TWqStatusBar*>()) any |= w->Gradient == skin;
                                return any;
                              }}};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"CncMenus",
     [](TMainForm& f) {
       auto c = Second<TCncMenus>(f);
       const void* gone = c.get();
       TWoodServices& w = f.WoodForm().Services;
       std::vector<TProbe> p{STILL(w.SetDefaultSheet), STILL(w.BuildSheetSelect), STILL(f.DXF1().OnBusy),
                             STILL(f.DXF1().OnProgress)};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"CutListMenu",
     [](TMainForm& f) {
       auto c = Second<TCutListMenu>(f);
       const void* gone = c.get();
       TQtPrinter& printer = f.Printer();
       auto& cut = f.Cut1();
       const void* viewer = cut.Viewer;
       const void* chooser = cut.FontChooser;
       std::vector<TProbe> p{STILL(printer.OnWritten), STILL(printer.OnQueued), STILL(printer.OnStopped),
                             STILL(printer.OnFailed), STILL(printer.OnWaiting),
                             {"the cut list's viewer", [&cut, viewer] { return cut.Viewer == viewer; }},
                             {"the cut list's font chooser", [&cut, chooser] { return cut.FontChooser == chooser; }}};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"RoomPage",
     [](TMainForm& f) {
       auto c = Second<TRoomPage>(f);
       const void* gone = c.get();
       TCabForm& cab = f.CabForm();
       const IRoomDressing* dressing = cab.Dressing;
       const IRoomCabinets* cabinets = cab.Cabinets;
       std::vector<TProbe> p{STILL(cab.RoomFilePlace),
                             STILL(cab.ReportError),
                             STILL(cab.LengthText),
                             STILL(cab.AskLength),
                             STILL(cab.ArmReFreshRoomClock),
                             STILL(cab.ArmBuildRoomClock),
                             STILL(cab.ArmReFreshFurnishClock),
                             {"the room's dressing", [&cab, dressing] { return cab.Dressing == dressing; }},
                             {"the room's cabinets", [&cab, cabinets] { return cab.Cabinets == cabinets; }}};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"PositionPage",
     [](TMainForm& f) {
       auto c = Second<TPositionPage>(f);
       const void* gone = c.get();
       std::vector<TProbe> p{STILL(f.Session().Services.ApplyIslandButton)};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"FurnishPage",
     [](TMainForm& f) {
       auto c = Second<TFurnishPage>(f);
       const void* gone = c.get();
       std::vector<TProbe> p{STILL(f.CabForm().LoadWoodPicture), STILL(f.Session().Services.FurnishItemChange)};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
    {"ProjectPage",
     [](TMainForm& f) {
       auto c = Second<TProjectPage>(f);
       const void* gone = c.get();
       TSessionServices& s = f.Session().Services;
       TProjectServices& ps = f.Projects().Services;
       std::vector<TProbe> p{STILL(s.RefreshProjectList),   STILL(s.ReadShopRecord),       STILL(s.QuickJobSave),
                             STILL(s.CloseProject),         STILL(s.AddCabinets),          STILL(ps.ShowProjectTab),
                             STILL(ps.ArmCabinetLoadClock), STILL(ps.ArmOpenRoomClock),    STILL(ps.ArmReFreshRoomClock),
                             STILL(ps.ArmReEnableGL),       STILL(ps.ShowSettingsPage),    STILL(ps.NoteEditor)};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     }},
};

// A second controller on the same window hooks the same engine objects
// over the first's, then goes: nothing it set may still reach it.
TEST_F(ControllerHooks, AControllerLetGoLeavesNoCallbackThatReachesIt) {
  for (const TControllerRow& row : kControllers) {
    SCOPED_TRACE(row.Name);
    TMainForm form;
    auto [controller, probes] = row.Make(form);
    for (const auto& [name, reaches] : probes) ASSERT_TRUE(reaches()) << name << " was not set by the controller";
    controller.reset();
    for (const auto& [name, reaches] : probes) EXPECT_FALSE(reaches()) << name;
  }
}

// The window as a second view area sees it, but with a scene and a view area
// widget of its own: the cabinet model's node names are its scene's, so two
// cabinet models cannot share one scene. Everything else is the window's.
class TOwnSceneHost : public IPageHost {
 public:
  TOwnSceneHost(TMainForm& form, TView3D& view3D) : F_(form), View3D_(view3D) {}
  TView3D& View3D() override { return View3D_; }
  QWidget* ViewArea() const override { return Area_.get(); }

  QMainWindow& Window() override { return F_.Window(); }
  QTabWidget* PageControl() const override { return F_.PageControl(); }
  TWqStatusPanel* StatusPanel(const char* bar, int panel) const override { return F_.StatusPanel(bar, panel); }
  TFraction& Fraction1() override { return F_.Fraction1(); }
  TXiDialog& XiDialog1() override { return F_.XiDialog1(); }
  TDesktopRecord& Desktop() override { return F_.Desktop(); }
  TWoodForm& WoodForm() override { return F_.WoodForm(); }
  TControl3DForm& Control3DForm() override { return F_.Control3DForm(); }
  TCabForm& CabForm() override { return F_.CabForm(); }
  TDXFForm& DXFForm() override { return F_.DXFForm(); }
  TDXF& DXF1() override { return F_.DXF1(); }
  TCabinetSession& Session() override { return F_.Session(); }
  TShopRecord& ShopRecord() override { return F_.ShopRecord(); }
  TProjectSession& Projects() override { return F_.Projects(); }
  TProjectCalculation& ProjectLists() override { return F_.ProjectLists(); }
  TRoomScene& RoomScene() override { return F_.RoomScene(); }
  TRoomSlots& RoomSlots() override { return F_.RoomSlots(); }
  TWood& Wood1() override { return F_.Wood1(); }
  TCut& Cut1() override { return F_.Cut1(); }
  TQtPrinter& Printer() override { return F_.Printer(); }
  TCutListCommands& CutListCommands() override { return F_.CutListCommands(); }
  TSetupPage& Setup() override { return F_.Setup(); }
  TCabinetPage& Cabinet() override { return F_.Cabinet(); }
  TInteriorTools& Interior() override { return F_.Interior(); }
  TMaterialPages& Materials() override { return F_.Materials(); }
  TSkinControls& Skin() override { return F_.Skin(); }
  TBuilderMenu& BuilderMenu() override { return F_.BuilderMenu(); }
  void ShowSessionControls() override { F_.ShowSessionControls(); }
  bool Showing() const override { return F_.Showing(); }
  TShowingHold HoldShowing() override { return F_.HoldShowing(); }
  QAction* SessionAction(const char* name) const override { return F_.SessionAction(name); }
  QTimer* SessionTimer(const char* name) const override { return F_.SessionTimer(name); }
  void ShowSkinOnViews() override { F_.ShowSkinOnViews(); }
  TViewArea& MainView() override { return F_.MainView(); }
  TViewCommands& ViewCommands() override { return F_.ViewCommands(); }
  TRoomPage* RoomPage() override { return F_.RoomPage(); }
  TPositionPage& PositionPage() override { return F_.PositionPage(); }
  TFurnishPage& FurnishPage() override { return F_.FurnishPage(); }
  TGLViewer* GLSceneViewer1() const override { return F_.GLSceneViewer1(); }
  TGLViewer* GLSceneViewer2() const override { return F_.GLSceneViewer2(); }
  void ShowPageAgain() override { F_.ShowPageAgain(); }
  void ShowEditorControls() override { F_.ShowEditorControls(); }
  TProjectPage& ProjectPage() override { return F_.ProjectPage(); }
  TCutListMenu& CutListMenu() override { return F_.CutListMenu(); }
  TOutputMenus& OutputMenus() override { return F_.OutputMenus(); }
  TCncMenus& CncMenus() override { return F_.CncMenus(); }
  void OpenLink(const QUrl& url) override { static_cast<IPageHost&>(F_).OpenLink(url); }
  bool WindowClosed() const override { return static_cast<IPageHost&>(F_).WindowClosed(); }

 private:
  TMainForm& F_;
  TView3D& View3D_;
  std::unique_ptr<QWidget> Area_ = std::make_unique<QWidget>();
};

// The view area serves the session and the window's control form, and hooks
// the view it shows; a second one, on a scene of its own, then goes.
TEST_F(ControllerHooks, AViewAreaLetGoLeavesNoCallbackThatReachesIt) {
  TMainForm f;
  TView3D view3D(false);
  TOwnSceneHost host(f, view3D);
  auto area = std::make_unique<TViewArea>(host);
  area->ServeSession();
  const void* gone = area.get();
  const TCabinetModel* model = &area->CabinetModel();
  TSessionServices& s = f.Session().Services;
  const std::vector<TProbe> probes{
      STILL(s.LoadSceneTextures),
      STILL(s.ApplyWoodTextures),
      STILL(s.SetViewBusy),
      STILL(s.SetCabinetView),
      STILL(f.Session().Interior.CarcassTextures),
      STILL(view3D.MullionLabelChanged),
      STILL(view3D.RebuildServices.LineBoring),
      STILL(view3D.RebuildServices.DoorMidCounts),
      STILL(f.Control3DForm().ModelChanged),
      {"the control form's cabinet model", [&f, model] { return f.Control3DForm().Model() == model; }}};
  for (const auto& [name, reaches] : probes) ASSERT_TRUE(reaches()) << name << " was not set by the view area";
  area.reset();
  for (const auto& [name, reaches] : probes) EXPECT_FALSE(reaches()) << name;
}

}  // namespace
}  // namespace trevona
