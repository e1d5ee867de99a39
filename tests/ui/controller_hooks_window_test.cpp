#include <gtest/gtest.h>

#include <QObject>
#include <QWidget>
#include <deque>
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

// Hooks on one slot let go in another order than they came: each gives back
// what it took the place of, wherever it stands, and the handler under all
// of them runs again.
TEST(Hooks, LetGoInAnyOrderTheyGiveBackWhatTheyReplaced) {
  std::function<int(int)> slot = [](int x) { return x; };
  int a = 0, b = 0, c = 0;
  Hook(slot, &a, [](int x) { return x + 1; });
  Hook(slot, &b, [](int x) { return x + 2; });
  Hook(slot, &c, [](int x) { return x + 3; });
  Unhook(slot, &b);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot(10), 13);
  Unhook(slot, &c);
  ASSERT_TRUE(slot) << "the top hook let go left the slot empty";
  EXPECT_EQ(slot(10), 11);
  Unhook(slot, &a);
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot(10), 10);
}

// What a controller set besides its hooks, asked after the controller has
// gone: true while it still reaches it. Its hooks are seen as it sets them
// (HookWatch), so a new hook needs no row here.
using TProbe = std::pair<std::string, std::function<bool()>>;

struct TControllerRow {
  const char* Name;
  // Makes another controller of the kind on the window, over what is there,
  // and says what it set besides its hooks.
  std::function<std::pair<std::unique_ptr<QObject>, std::vector<TProbe>>(TMainForm&)> Make;
  // What the window's parts hold that a controller of the kind points
  // elsewhere for as long as it is there; none where empty.
  std::function<std::vector<const void*>(TMainForm&)> Held = nullptr;
};

template <class T>
std::pair<std::unique_ptr<QObject>, std::vector<TProbe>> Another(TMainForm& form) {
  return {std::unique_ptr<QObject>(std::make_unique<T>(form)), std::vector<TProbe>{}};
}

const TControllerRow kControllers[] = {
    {"ViewCommands", Another<TViewCommands>},
    {"CabinetPage", Another<TCabinetPage>},
    {"InteriorTools",
     [](TMainForm& f) {
       // As at start-up, before the view area serves the cabinet view: the
       // window's own handlers out of the way, another one made here kept.
       Unhook(f.Session().Services.SetCabinetView, &f.MainView());
       Unhook(f.Session().Services.SetCabinetView, &f.Interior());
       return Another<TInteriorTools>(f);
     }},
    {"MaterialPages", Another<TMaterialPages>},
    {"SkinControls",
     [](TMainForm& f) {
       auto c = std::make_unique<TSkinControls>(f);
       // The start-up's scheme, which the dialogs take too.
       f.Session().Services.LoadSchemes(f.Desktop().SkinIndex);
       const TXiGradientColours* skin = &c->XiGradient1();
       std::vector<TProbe> p{{"a shaded list's or status bar's skin", [&f, skin] {
                                bool any = false;
                                for (auto* w : f.findChildren<TShadeComboBox*>()) any |= w->Gradient == skin;
                                for (auto* w : f.findChildren<TShadeCheckBox*>()) any |= w->Gradient == skin;
                                for (auto* w : f.findChildren<TWqStatusBar*>()) any |= w->Gradient == skin;
                                return any;
                              }}};
       return std::pair{std::unique_ptr<QObject>(std::move(c)), std::move(p)};
     },
     [](TMainForm& f) {
       std::vector<const void*> held{f.XiDialog1().Gradient, f.Fraction1().Gradient};
       for (auto* w : f.findChildren<TShadeComboBox*>()) held.push_back(w->Gradient);
       for (auto* w : f.findChildren<TShadeCheckBox*>()) held.push_back(w->Gradient);
       for (auto* w : f.findChildren<TWqStatusBar*>()) held.push_back(w->Gradient);
       return held;
     }},
    {"CncMenus", Another<TCncMenus>},
    {"CutListMenu", Another<TCutListMenu>},
    {"RoomPage", Another<TRoomPage>},
    {"PositionPage", Another<TPositionPage>},
    {"FurnishPage", Another<TFurnishPage>},
    {"ProjectPage", Another<TProjectPage>},
};

// The hooks the watch saw, by who set them.
class THookLog {
 public:
  THookLog() {
    HookWatch() = [this](THookSeen seen) { Seen_.push_back(std::move(seen)); };
  }
  ~THookLog() { HookWatch() = nullptr; }
  THookLog(const THookLog&) = delete;
  THookLog& operator=(const THookLog&) = delete;
  std::vector<const THookSeen*> By(const void* owner) const {
    std::vector<const THookSeen*> by;
    for (const THookSeen& s : Seen_)
      if (s.Owner == owner) by.push_back(&s);
    return by;
  }

 private:
  std::deque<THookSeen> Seen_;  // stays where it is as more come
};

// A controller made on the window, and what it set.
struct TMade {
  std::unique_ptr<QObject> Controller;
  std::vector<TProbe> Probes;
  std::vector<const THookSeen*> Hooks;
};

TMade Make(const TControllerRow& row, TMainForm& form, const THookLog& log) {
  auto [controller, probes] = row.Make(form);
  std::vector<const THookSeen*> hooks = log.By(controller.get());
  return {std::move(controller), std::move(probes), std::move(hooks)};
}

// Nothing `gone` set still reaches it, and every slot it hooked runs, first,
// the hook its own went over.
void ExpectLetGo(const TMade& gone) {
  for (const THookSeen* hook : gone.Hooks) {
    EXPECT_FALSE(hook->Held()) << "a hook is still in its slot";
    EXPECT_EQ(hook->Top(), hook->Below) << "the hook it went over is not back";
  }
  for (const auto& [name, reaches] : gone.Probes) EXPECT_FALSE(reaches()) << name;
}

// Another controller on the same window hooks the same engine objects over
// the window's own, then goes: nothing it set may still reach it, and the
// handlers it went over run again.
TEST_F(ControllerHooks, AControllerLetGoLeavesNoCallbackThatReachesIt) {
  for (const TControllerRow& row : kControllers) {
    SCOPED_TRACE(row.Name);
    TMainForm form;
    THookLog log;
    TMade made = Make(row, form, log);
    const void* owner = made.Controller.get();
    ASSERT_FALSE(made.Hooks.empty()) << "the controller hooked nothing";
    for (const THookSeen* hook : made.Hooks) {
      ASSERT_TRUE(hook->Held());
      ASSERT_EQ(hook->Top(), owner);
    }
    for (const auto& [name, reaches] : made.Probes) ASSERT_TRUE(reaches()) << name << " was not set by the controller";
    const bool listened = form.Projects().Changes.Listens(owner);
    made.Controller.reset();
    ExpectLetGo(made);
    // The project changes after the page has gone: a listener left behind
    // would be told of it.
    if (listened) {
      EXPECT_FALSE(form.Projects().Changes.Listens(owner)) << "it still listens to the project";
    }
    form.Projects().CloseProjectExecute();
  }
}

// Two more controllers of a kind, let go in either order: the one that
// stays keeps its hooks in force and what it set in place, and when both
// have gone the window's own handlers, and what the window's parts held,
// are back.
TEST_F(ControllerHooks, ControllersLetGoInEitherOrder) {
  for (const bool firstGoesFirst : {true, false})
    for (const TControllerRow& row : kControllers) {
      SCOPED_TRACE(std::string(row.Name) + (firstGoesFirst ? ", the first made going first" : ", the last made going first"));
      TMainForm form;
      THookLog log;
      const auto held = [&] { return row.Held ? row.Held(form) : std::vector<const void*>{}; };
      const std::vector<const void*> before = held();
      TMade first = Make(row, form, log);
      const std::vector<const void*> byFirst = held();
      TMade second = Make(row, form, log);
      const std::vector<const void*> bySecond = held();
      ASSERT_FALSE(first.Hooks.empty());
      TMade& goes = firstGoesFirst ? first : second;
      TMade& stays = firstGoesFirst ? second : first;
      const void* staysOwner = stays.Controller.get();
      goes.Controller.reset();
      for (const THookSeen* hook : goes.Hooks) EXPECT_FALSE(hook->Held()) << "the gone one's hook is still in its slot";
      for (const THookSeen* hook : stays.Hooks) {
        EXPECT_TRUE(hook->Held());
        EXPECT_EQ(hook->Top(), staysOwner) << "the hook of the one that stays is no longer the one that runs";
      }
      EXPECT_EQ(held(), firstGoesFirst ? bySecond : byFirst) << "what the one that stays set is not in place";
      stays.Controller.reset();
      for (const THookSeen* hook : stays.Hooks) EXPECT_FALSE(hook->Held()) << "the last one's hook is still in its slot";
      for (const TMade* gone : {&first, &second})
        for (const auto& [name, reaches] : gone->Probes) EXPECT_FALSE(reaches()) << name;
      // The slots the first hooked run what was there before either came.
      for (const THookSeen* hook : first.Hooks) EXPECT_EQ(hook->Top(), hook->Below) << "the window's handler is not back";
      EXPECT_EQ(held(), before) << "what the window's parts held before either came is not back";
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
  QWidget* CabinetTab() const override { return F_.CabinetTab(); }
  QWidget* PageTab(const char* name) const override { return F_.PageTab(name); }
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
  void ShowPageAgain() override { F_.ShowPageAgain(); }
  void ShowEditorControls() override { F_.ShowEditorControls(); }
  TProjectPage& ProjectPage() override { return F_.ProjectPage(); }
  TCutListMenu& CutListMenu() override { return F_.CutListMenu(); }
  TOutputMenus& OutputMenus() override { return F_.OutputMenus(); }
  TCncMenus& CncMenus() override { return F_.CncMenus(); }
  void OpenLink(const QUrl& url) override { static_cast<IPageHost&>(F_).OpenLink(url); }
  bool WindowClosed() const override { return static_cast<IPageHost&>(F_).WindowClosed(); }
  TShowingHold MarkRunStep() override { return static_cast<IPageHost&>(F_).MarkRunStep(); }
  TShowingHold MarkRunStart() override { return static_cast<IPageHost&>(F_).MarkRunStart(); }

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
  THookLog log;
  auto area = std::make_unique<TViewArea>(host);
  area->ServeSession();
  const void* gone = area.get();
  const TCabinetModel* model = &area->CabinetModel();
  TMade made{nullptr,
             {{"the control form's cabinet model", [&f, model] { return f.Control3DForm().Model() == model; }}},
             log.By(gone)};
  ASSERT_FALSE(made.Hooks.empty());
  for (const THookSeen* hook : made.Hooks) ASSERT_TRUE(hook->Held());
  for (const auto& [name, reaches] : made.Probes) ASSERT_TRUE(reaches()) << name << " was not set by the view area";
  area.reset();
  ExpectLetGo(made);
}

// Two more view areas, each on a scene of its own, let go in either order:
// the control form keeps the model of the one that stays, then gets back the
// window's own.
TEST_F(ControllerHooks, ViewAreasLetGoInEitherOrderGiveBackTheModel) {
  for (const bool firstGoesFirst : {true, false}) {
    SCOPED_TRACE(firstGoesFirst ? "the first made going first" : "the last made going first");
    TMainForm f;
    const TCabinetModel* before = f.Control3DForm().Model();
    ASSERT_NE(before, nullptr);
    TView3D view1(false), view2(false);
    TOwnSceneHost host1(f, view1), host2(f, view2);
    auto first = std::make_unique<TViewArea>(host1);
    auto second = std::make_unique<TViewArea>(host2);
    ASSERT_EQ(f.Control3DForm().Model(), &second->CabinetModel());
    std::unique_ptr<TViewArea>& goes = firstGoesFirst ? first : second;
    std::unique_ptr<TViewArea>& stays = firstGoesFirst ? second : first;
    const TCabinetModel* kept = &stays->CabinetModel();
    goes.reset();
    EXPECT_EQ(f.Control3DForm().Model(), kept) << "the model of the view area that stays is not the one rebuilt";
    stays.reset();
    EXPECT_EQ(f.Control3DForm().Model(), before) << "the window's own model is not back";
  }
}

}  // namespace
}  // namespace trevona
