// Every named button of the main window pressed with the mouse, page by
// page: each runs its command, seen by what the command shows.
#include <QAbstractButton>
#include <QPointer>
#include <QTimer>
#include <QComboBox>
#include <QGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>

#include "PagesWindow.h"
#include "skin/SkinScheme.h"
#include "cabinet/WoodForm.h"
#include "skin/qt/GradForm.h"
#include "cutlist/Cut.h"
#include "projects/ProjectRecord.h"
#include "projects/ProjectSession.h"
#include "room/CabForm.h"
#include "model/Control3DForm.h"
#include "platform/scene/Scene.h"
#include "ui/SkinControls.h"
#include "view3d/View3D.h"
#include "support/PersonsEdit.h"
using trevona::test::PersonsEdit;

namespace trevona {
namespace {

// What a press shows.
enum class TSeen {
  Box,        // a message box or the platform's message
  FileForm,   // a file form asks for a file
  Input,      // the length input opens
  Check,      // the button stays down or comes up
  Cabinet,    // the working cabinet changes
  Viewer,     // the cut-list viewer shows a list
  Skin,       // another skin scheme is chosen
  Designer,   // the skin designer opens
  Panel,      // a panel of the page shows or hides (Target)
  Clock,      // a deferred command is armed (Target)
  Project,    // the project's record changes
  View,       // the 3D view's switches change
  Title,      // the window's caption changes
  Materials,  // the material lists change
  Lights,     // the room's lights change
  Turn,       // the cabinet in the view turns
  Enabled,    // another button comes on or goes off (Target)
  Disabled,   // the button is off at this point: the press runs nothing
};
constexpr int kSeenKinds = static_cast<int>(TSeen::Disabled);

struct TPress {
  const char* Button;
  TSeen Seen;
  const char* Target = nullptr;  // the panel, clock or button of Panel, Clock and Enabled
  TBoxButton Answer = TBoxButton::Ok;  // to the boxes the press shows
  void (*Before)(TMainForm&) = nullptr;  // what the person does first
};

// The window's cabinet model shown in the view (the drawing window does
// this when it starts; offscreen it does not start).
void ShowTheCabinet(TMainForm& form) {
  if (!form.View3D().Cab.Cabinet) form.MainView().AttachCabinetModel(form.Control3DForm().Model());
}

// Another material chosen in the selection editor, so that setting parts to
// it changes them.
void ChooseAnotherMaterial(TMainForm& form) {
  auto* editor = form.findChild<QComboBox*>(QStringLiteral("SelectionEditor"));
  byhand::Choose(editor, (editor->currentIndex() + 1) % editor->count());
}

// Drawer openings of 2 in. in section A: the slots the presses below add,
// and their rails, fit its lower area also under a partition moved down,
// and each box stays taller than the trim its height loses.
void SmallDrawerOpenings(TMainForm& form) {
  for (int k = 0; k < 4; ++k) PersonsEdit(form.Session()).dims[Dim::OpeningDrawerA1 + k] = 2.0;
}

// Every named button of every page and of the view's tool bar. Order
// matters where one press prepares the next (a project before its cabinet
// is deleted).
const TPress kPresses[] = {
    // Setup
    {"OpenFile2", TSeen::FileForm},
    {"QuickSave", TSeen::FileForm},
    {"SingleCabinetCut", TSeen::Viewer},
    {"DeskUp", TSeen::Skin},
    {"DeskDown", TSeen::Skin},
    {"SkinDialog", TSeen::Designer},
    // Cabinet: the interior
    {"UndoButton", TSeen::Disabled},
    {"ClearCabinet", TSeen::Disabled},
    {"AddDrawer", TSeen::Cabinet, nullptr, TBoxButton::Ok, SmallDrawerOpenings},
    {"UndoButton", TSeen::Cabinet},
    {"AddFace", TSeen::Cabinet},
    {"AddOpening", TSeen::Cabinet},
    {"AddPullOut", TSeen::Cabinet},
    // The pull-outs leave a door over them no panel room inside its stiles
    // and rails: the press is refused in a box.
    {"AddDoor", TSeen::Box},
    {"AddShelves", TSeen::Cabinet},
    {"BankDrawers", TSeen::Cabinet},
    {"AddMullion", TSeen::Cabinet},
    {"AddPartition", TSeen::Check},
    {"PartitionUp", TSeen::Cabinet},
    {"PartitionDown", TSeen::Cabinet},
    {"ClearPartitionOffset", TSeen::Cabinet},
    {"AddPartition", TSeen::Check},
    {"AddSpace", TSeen::Box},
    {"AddDrawerSpace", TSeen::Box},
    {"ClearCabinet", TSeen::Cabinet, nullptr, TBoxButton::Yes},
    // Cabinet: the material pages
    {"SubString", TSeen::Check},
    {"XiButton7", TSeen::Materials},
    {"XiButton8", TSeen::Box},
    {"XiButton11", TSeen::Input},
    {"XiButton12", TSeen::Panel, "EnterPrice"},
    {"XiButton10", TSeen::Materials},
    {"XiButton9", TSeen::Materials},
    {"XiButton15", TSeen::Input},
    {"XiButton16", TSeen::Input},
    {"XiButton13", TSeen::Input},
    {"XiButton14", TSeen::Input},
    {"AddDrawerBox", TSeen::Cabinet},
    {"AddDoorBox", TSeen::Cabinet},
    {"XiButton17", TSeen::Cabinet},
    {"XiButton18", TSeen::Input},
    {"XiButton22", TSeen::Cabinet, nullptr, TBoxButton::Ok, ChooseAnotherMaterial},
    {"XiButton19", TSeen::Cabinet},
    {"XiButton20", TSeen::Cabinet},
    {"ChangeProjectPart", TSeen::Box},
    // Project
    // The cabinet changed above is asked about first: No goes on.
    {"AddCabinets", TSeen::FileForm, nullptr, TBoxButton::No},
    {"OpenProject", TSeen::Clock, "OpenJobClock", TBoxButton::No},
    {"QuickJobSave", TSeen::Box},
    {"DeleteCabinet", TSeen::Box},
    {"GrainChangeProject", TSeen::Box},
    {"ShowCustomer", TSeen::Panel, "CustomerForm"},
    {"ShowCustomer", TSeen::Panel, "CustomerForm"},
    {"ShowShop", TSeen::Panel, "ShopForm"},
    {"ShowShop", TSeen::Panel, "ShopForm"},
    {"FullJobCutList", TSeen::Clock, "CutClock"},
    {"FullJobRipList", TSeen::Clock, "CutClock"},
    // Room
    {"BasicBlack", TSeen::Disabled},
    {"FloorPlanCreator", TSeen::Enabled, "BasicBlack"},
    {"BasicBlack", TSeen::Clock, "FloorPlanClock"},
    {"FloorPlanCreator", TSeen::Enabled, "BasicBlack"},
    {"DownLight", TSeen::Lights},
    {"UpLight", TSeen::Lights},
    {"RoomLight", TSeen::Enabled, "UpLight"},
    {"UpHead", TSeen::Disabled},
    {"DownHead", TSeen::Disabled},
    {"HeadLight", TSeen::Enabled, "UpHead"},
    {"DownHead", TSeen::Lights},
    {"UpHead", TSeen::Lights},
    // Position
    {"FromRight", TSeen::Check},
    {"FromLeft", TSeen::Check},
    {"FromFront", TSeen::Disabled},
    {"FromRear", TSeen::Disabled},
    {"SetCabinet", TSeen::Disabled},
    {"Island", TSeen::Check},
    // No project open: each says it needs one.
    {"UndoSetCabinet", TSeen::Box},
    {"DeleteRoom", TSeen::Box},
    {"CameraView", TSeen::Check},
    {"RotateButton", TSeen::Turn, nullptr, TBoxButton::Ok, ShowTheCabinet},
    // Furnish
    {"FromRightF", TSeen::Check},
    {"FromLeftF", TSeen::Check},
    {"FromFrontF", TSeen::Disabled},
    {"FromRearF", TSeen::Disabled},
    {"SetItem", TSeen::Disabled},
    {"IslandFurnish", TSeen::Check},
    {"UnDoSetItem", TSeen::Box},
    {"DeleteFurnish", TSeen::Box},
    // The view's tool bar
    {"DimsButton", TSeen::View},
    {"DrawerOpen", TSeen::View},
    {"DrawerOpen", TSeen::View},
    {"Explode", TSeen::View},
    {"Openings", TSeen::Check},
    {"Openings", TSeen::Check},
};

class MouseTableWindow : public PagesWindow {
 protected:
  struct TViewer : IReportViewer {
    int Shown = 0;
    void ShowModal(const TCutViewerContent&) override { ++Shown; }
  } Viewer;
  int DesignerOpened = 0;

  std::string Observe(const TPress& p, QAbstractButton* b) {
    switch (p.Seen) {
      case TSeen::Box: return std::to_string(Boxes.Shown.size() + Boxes.StandardMessages.size());
      case TSeen::FileForm: return std::to_string(Files.Titles.size());
      case TSeen::Input: return std::to_string(Input.Captions.size());
      case TSeen::Check: return std::to_string(b->isChecked());
      case TSeen::Cabinet: return std::string(reinterpret_cast<const char*>(&Cab()), sizeof(TCabinetRecord));
      case TSeen::Viewer: return std::to_string(Viewer.Shown);
      case TSeen::Skin: return std::to_string(Form->XiGradient1().SchemeIndex);
      case TSeen::Designer: return std::to_string(DesignerOpened);
      case TSeen::Panel: {
        auto* w = Form->findChild<QWidget*>(QString::fromUtf8(p.Target));
        return w && w->isVisible() ? "shown" : "hidden";
      }
      case TSeen::Clock: {
        QTimer* t = Form->SessionTimer(p.Target);
        return t && t->isActive() ? "armed" : "idle";
      }
      case TSeen::Project: {
        const TProjectRecord& r = Form->Projects().Project();
        return std::string(reinterpret_cast<const char*>(&r), sizeof(TProjectRecord));
      }
      case TSeen::Title: return Form->windowTitle().toStdString();
      case TSeen::Turn: {
        scene::TGroup* cabinet = Form->View3D().Cab.Cabinet;
        return cabinet ? std::to_string(cabinet->TurnAngle()) : "no cabinet in the view";
      }
      case TSeen::Lights:
        return std::to_string(Form->CabForm().Settings().RoomLightAttenuation) + " " +
               std::to_string(Form->CabForm().Settings().HeadLightAttenuation);
      case TSeen::Materials: {
        std::string all;
        for (const auto* list : {&Form->WoodForm().WoodMaterial, &Form->WoodForm().SelectedWood})
          for (const std::string& line : *list) all += line + "\n";
        return all;
      }
      case TSeen::Enabled: {
        auto* w = Form->findChild<QWidget*>(QString::fromUtf8(p.Target));
        return w && w->isEnabled() ? "on" : "off";
      }
      case TSeen::Disabled: return Observe({p.Button, TSeen::Box}, b) + Observe({p.Button, TSeen::Cabinet}, b);
      case TSeen::View: {
        const TView3D& v = Form->View3D();
        return std::to_string(v.DimsDown) + std::to_string(v.DrawerOpenDown) + std::to_string(v.ExplodeDown);
      }
    }
    return {};
  }
  // Runs the event loop until each one-shot clock of the window that is
  // armed now has gone off (or been stopped) and the steps posted so far
  // have run: what a press deferred is then done.
  bool DeferredCommandsRun() {
    std::vector<std::pair<QPointer<QTimer>, bool>> armed;  // a clock, and whether it went off
    for (QTimer* t : Form->findChildren<QTimer*>())
      if (t->isActive() && t->isSingleShot()) armed.emplace_back(t, false);
    std::vector<QMetaObject::Connection> watches;
    for (auto& [clock, fired] : armed)
      watches.push_back(QObject::connect(clock, &QTimer::timeout, [&fired = fired] { fired = true; }));
    const bool done = test::WaitUntil([&] {
      return std::all_of(armed.begin(), armed.end(), [](const auto& a) { return a.second || !a.first || !a.first->isActive(); });
    });
    for (const QMetaObject::Connection& c : watches) QObject::disconnect(c);
    return done && test::WaitPastPostedEvents();
  }
  // What changed with a press that did not show what the table says: every
  // kind of effect, and the clocks armed.
  std::vector<std::string> ObserveAll(QAbstractButton* b) {
    std::vector<std::string> all;
    for (int k = 0; k < kSeenKinds; ++k)
      if (k != static_cast<int>(TSeen::Panel) && k != static_cast<int>(TSeen::Clock) &&
          k != static_cast<int>(TSeen::Enabled))
        all.push_back(Observe({b->objectName().toUtf8().constData(), static_cast<TSeen>(k)}, b));
    std::string clocks;
    for (QTimer* t : Form->findChildren<QTimer*>())
      if (t->isActive() && !t->objectName().isEmpty()) clocks += t->objectName().toStdString() + " ";
    all.push_back(clocks);
    return all;
  }
};

TEST_F(MouseTableWindow, EveryNamedButtonRunsItsCommandWhenPressedWithTheMouse) {
  Form->Cut1().Viewer = &Viewer;
  Form->Skin().ShowSkinDesigner = [this](TGradientForm&) { ++DesignerOpened; };
  // Answers for what the presses ask: each box as the table says, cancel to
  // every form and input.
  for (int i = 0; i < 200; ++i) {
    Files.Answers.push_back(std::nullopt);
    Input.Steps.push_back([](TFractionInput&) {});
  }

  std::set<std::string> named;
  for (QAbstractButton* b : Form->findChildren<QAbstractButton*>())
    if (!b->objectName().isEmpty() && !b->objectName().startsWith(QLatin1String("qt_")) &&
        !qobject_cast<QTabBar*>(b->parentWidget()) &&
        (Form->PageControl()->isAncestorOf(b) || qobject_cast<QToolBar*>(b->parentWidget())))
      named.insert(b->objectName().toStdString());
  std::set<std::string> pressed;
  for (const TPress& p : kPresses) {
    SCOPED_TRACE(p.Button);
    auto* b = Form->findChild<QAbstractButton*>(QString::fromUtf8(p.Button));
    ASSERT_NE(b, nullptr);
    if (p.Before) p.Before(*Form);
    byhand::Reveal(b);
    ASSERT_TRUE(b->isVisible());
    // A button that a running animation holds off comes back when it ends.
    if (p.Seen != TSeen::Disabled) {
      ASSERT_TRUE(test::WaitUntil([b] { return b->isEnabled(); }, 60000));
    }
    ASSERT_EQ(b->isEnabled(), p.Seen != TSeen::Disabled);
    Boxes.Answers.assign(5, p.Answer);
    const std::string before = Observe(p, b);
    const std::vector<std::string> all = ObserveAll(b);
    byhand::Press(b);
    const std::string seen = Observe(p, b);
    // The person waits until the commands the press deferred have run.
    EXPECT_TRUE(DeferredCommandsRun()) << "a deferred command did not run";
    if (p.Seen == TSeen::Disabled) {
      EXPECT_EQ(seen, before);
    } else if (seen == before) {
      const std::vector<std::string> after = ObserveAll(b);
      std::string changed;
      for (std::size_t k = 0; k < all.size(); ++k)
        if (all[k] != after[k]) {
          changed.append(" ").append(std::to_string(k));
          if (k + 1 == all.size()) changed.append(":").append(after[k]);
        }
      ADD_FAILURE() << "the press showed nothing of its kind; changed:" << changed << "; the last box said: "
                    << (Boxes.Shown.empty() ? std::string() : Boxes.Shown.back().Message);
    }
    pressed.insert(p.Button);
  }
  for (const std::string& name : named) EXPECT_TRUE(pressed.count(name)) << name << " is not in the table";
  Form->Cut1().Viewer = nullptr;
}

}  // namespace
}  // namespace trevona
