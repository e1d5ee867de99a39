#pragma once
#include <QDate>
#include <QImage>
#include <QLocale>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>
#include <array>
#include <functional>
#include <optional>
#include <vector>
#include <memory>

#include "cabinet/DesktopRecord.h"
#include "cabinet/Fraction.h"
#include "dialogs/XiDialog.h"
#include "skin/qt/WqStatusBar.h"
#include "projects/ShopRecord.h"
#include "ui/FurnishPage.h"
#include "ui/PageHost.h"
#include "ui/PositionPage.h"
#include "ui/RoomPage.h"
#include "ui/ViewArea.h"
#include "ui/ViewCommands.h"

class QAction;
class QMenu;
class QComboBox;
class QLabel;
class QListWidget;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;

namespace trevona {

class TWoodForm;
class TRoutineForm;
class TControl3DForm;
class TCabForm;
class TDXFForm;
class THeldClose;
class TDXF;
class TQtFractionWindow;
class TQtMessagePresenter;
struct TView3D;
class TCabinetSession;
class TFileDialogForms;
class TXiGradient;
class TSessionCommands;
class TUnitMenu;
class THelpMenu;

class TProjectSession;
class TProjectCalculation;
class TPresetBuilder;
class TWood;
class TCut;
class TQtPrinter;
class TCutListCommands;
struct TRoomScene;
class TRoomSlots;
class TRoomCheck;

// The seven menus of the main menu bar, in the bar's order.
enum class TMainMenu { File, Cabinet, Builder, Views, CutList, Project, Help };

// The application's one shown window: a shell that owns the engine objects
// every page works on (the six module objects among them) and the page
// controllers; they live until shut-down. It finds the window's actions and
// timers by name for the controllers, and stops a debug build on a name that
// no part made (a release build logs it and goes on with a stand-in).
class TMainForm : public QMainWindow, public IPageHost {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;
  QMainWindow& Window() override { return *this; }

  TWoodForm& WoodForm() override { return *Own_.WoodForm; }
  TRoutineForm& RoutineForm() { return *Own_.RoutineForm; }
  TControl3DForm& Control3DForm() override { return *Own_.Control3DForm; }
  TCabForm& CabForm() override { return *Own_.CabForm; }
  TDXFForm& DXFForm() override { return *Own_.DXFForm; }
  // The CNC output: part files under the data folder's "DXFFolder".
  TDXF& DXF1() override { return *Own_.DXF1; }

  QTabWidget* PageControl() const override { return Own_.PageControl; }
  QWidget* CabinetTab() const override { return Own_.CabinetTab; }
  QWidget* PageTab(const char* name) const override;
  // The window's size when it opens.
  QSize OpeningSize() const;
  // A menu of the main menu bar (MainFormMenus.cpp). The parts of the window
  // make their actions; where each stands in the menus is listed there.
  QMenu* MainMenu(TMainMenu menu) const;
  QWidget* ViewArea() const override { return Own_.ViewArea; }

  TFraction& Fraction1() override { return Own_.Fraction1; }
  TXiDialog& XiDialog1() override { return Own_.XiDialog1; }
  TDesktopRecord& Desktop() override { return Own_.Desktop; }

  // The 3D view's scene; the viewers, the zoom bar and the view commands
  // are the view area's (MainView(), ViewCommands()).
  TView3D& View3D() override { return *Own_.View3D; }
  // Start-up and shut-down (MainFormSession.cpp). The data folder is the
  // current directory when the window is created.
  TCabinetSession& Session() override { return *Own_.Session; }
  // The start-up sequence, run once after the window is first shown. False
  // when a start-up file is missing: the user has been told and the
  // application is asked to quit; nothing has been written.
  bool StartUp();
  // Engine state to the controls.
  void ShowSessionControls() override;
  TWqStatusPanel* StatusPanel(const char* bar, int panel) const override;  // "StatusBar1", "StatusBar2", "StatusBar3", "StatusSettings"
  QAction* SessionAction(const char* name) const override;  // by object name
  QTimer* SessionTimer(const char* name) const override;    // by object name
  // Whether a name no part made stops the program (a debug build) or is
  // logged and answered with a stand-in that does nothing (a release build).
  static bool StopAtMissingName;
  // Told every name asked of SessionAction (`timer` false) and SessionTimer
  // (`timer` true), by any window; for tests that check what the code asks.
  static std::function<void(const char* name, bool timer)> NameAsked;
  // The names of the actions the menu bar's table places, each once.
  static std::vector<const char*> MenuTableActions();
  // How links are opened (the mail link); the desktop's handler by default.
  // False when nothing could be started to open the link.
  std::function<bool(const QUrl&)> OpenUrl;
  TShopRecord& ShopRecord() override { return Own_.ShopRecord; }

  // The project session, the part table, the report list and the printer
  // the Project page and the output commands work on.
  TProjectSession& Projects() override { return *Own_.Projects; }
  TWood& Wood1() override { return *Own_.Wood1; }
  TCut& Cut1() override { return *Own_.Cut1; }
  TQtPrinter& Printer() override { return *Own_.Printer; }

  // The room scene and its slots; the Room, Position and Furnish tabs are
  // RoomPage(), PositionPage() and FurnishPage().
  TRoomScene& RoomScene() override { return *Own_.RoomScene; }
  TRoomSlots& RoomSlots() override { return *Own_.RoomSlots; }

  // The Setup, Cabinet and Options pages, the unit actions, the skin and
  // the "Builder" and "Help" menus: each has its controller, made where the
  // window is built (MainFormSession.cpp, MainForm.cpp). The Options page
  // has no controls of its own.
  TUnitMenu& Units() { return *Own_.Units; }
  TSetupPage& Setup() override { return *Own_.Setup; }
  TCabinetPage& Cabinet() override { return *Own_.Cabinet; }
  TInteriorTools& Interior() override { return *Own_.Interior; }
  TMaterialPages& Materials() override { return *Own_.Materials; }
  TSkinControls& Skin() override { return *Own_.Skin; }
  TBuilderMenu& BuilderMenu() override { return *Own_.BuilderMenu; }
  THelpMenu& Help() { return *Own_.Help; }
  TPresetBuilder& PresetBuilder();
  TXiGradient& XiGradient1();
  bool Showing() const override { return Own_.Showing; }
  TShowingHold HoldShowing() override { return TShowingHold(Own_.Showing); }
  TShowingHold MarkRunStep() override { return TShowingHold(RunStep_); }
  TShowingHold MarkRunStart() override { return TShowingHold(RunStart_); }
  void ShowSkinOnViews() override;


  // The 3D view area and its commands; the Room, Position and Furnish pages.
  // Made in this order; destroyed in reverse order before the rest of the
  // window, so the viewers go before the scene they draw.
  TViewArea& MainView() override { return *Own_.View; }
  TViewCommands& ViewCommands() override { return *Own_.ViewCommands; }
  TRoomPage* RoomPage() override { return Own_.Room.get(); }
  TPositionPage& PositionPage() override { return *Own_.Position; }
  TFurnishPage& FurnishPage() override { return *Own_.Furnish; }
  TGLViewer* GLSceneViewer1() const override;
  TGLViewer* GLSceneViewer2() const;
  void ShowPageAgain() override;
  void ShowEditorControls() override;


  // The Project page and the cut-list, output and CNC menu groups, and what
  // they take from the rest of the window (MainFormGroups.cpp).
  TProjectPage& ProjectPage() override { return *Own_.ProjectPage; }
  TCutListMenu& CutListMenu() override { return *Own_.CutListMenu; }
  TOutputMenus& OutputMenus() override { return *Own_.OutputMenus; }
  TCncMenus& CncMenus() override { return *Own_.CncMenus; }
  TProjectCalculation& ProjectLists() override;
  TCutListCommands& CutListCommands() override;

 private:
  void OpenLink(const QUrl& url) override;
  bool WindowClosed() const override { return Closed_; }
  void CreateMainMenus();
  void PlaceMenuActions();
  void CreateSession();
  void AdvPageControl2Change(int index);

  // What the window owns. The members go in the reverse of this order, after
  // the destructor has let go of every controller that hooks itself into
  // the engine objects (it takes its hooks back as it goes); the others
  // go after the engine objects they work on.
  struct TOwned {
    // The Setup and Cabinet pages, the unit actions, the skin and the
    // "Builder" and "Help" menus, in the order the window makes them.
    std::unique_ptr<TUnitMenu> Units;
    std::unique_ptr<TSetupPage> Setup;
    std::unique_ptr<TCabinetPage> Cabinet;
    std::unique_ptr<TSessionCommands> SessionCommands;
    std::unique_ptr<TInteriorTools> Interior;
    std::unique_ptr<TMaterialPages> Materials;
    std::unique_ptr<TBuilderMenu> BuilderMenu;
    std::unique_ptr<THelpMenu> Help;
    std::unique_ptr<TSkinControls> Skin;
    // The 3D view area and its commands; the Room, Position and Furnish pages.
    std::unique_ptr<TViewArea> View;
    std::unique_ptr<TViewCommands> ViewCommands;
    std::unique_ptr<TRoomPage> Room;
    std::unique_ptr<TPositionPage> Position;
    std::unique_ptr<TFurnishPage> Furnish;
    // The Project page and the cut-list, output and CNC menu groups.
    std::unique_ptr<TProjectPage> ProjectPage;
    std::unique_ptr<TCutListMenu> CutListMenu;
    std::unique_ptr<TOutputMenus> OutputMenus;
    std::unique_ptr<TCncMenus> CncMenus;

    // The module objects, created in this order after the window itself.
    std::unique_ptr<TWoodForm> WoodForm;
    std::unique_ptr<TRoutineForm> RoutineForm;
    std::unique_ptr<TControl3DForm> Control3DForm;
    std::unique_ptr<TCabForm> CabForm;
    std::unique_ptr<TDXFForm> DXFForm;
    std::unique_ptr<TDXF> DXF1;

    QTabWidget* PageControl = nullptr;
    QWidget* CabinetTab = nullptr;
    QWidget* ViewArea = nullptr;

    std::unique_ptr<TQtMessagePresenter> MessagePresenter;
    std::unique_ptr<TQtFractionWindow> FractionWindow;
    TFraction Fraction1;
    TXiDialog XiDialog1;
    TDesktopRecord Desktop{};
    std::unique_ptr<TProjectSession> Projects;
    std::unique_ptr<TCabinetSession> Session;
    std::unique_ptr<TFileDialogForms> FileDialogs;
    TShopRecord ShopRecord{};
    bool Showing = false;  // controls are being filled from the engine

    std::unique_ptr<TView3D> View3D;
    std::unique_ptr<TRoomScene> RoomScene;
    std::unique_ptr<TRoomSlots> RoomSlots;

    std::unique_ptr<TWood> Wood1;
    std::unique_ptr<TCut> Cut1;
    std::unique_ptr<TQtPrinter> Printer;
    // The editor's check builds the edited cabinet on a model of its own.
    std::unique_ptr<TRoomCheck> RoomCheck;
    // A window manager's close that a box held, given once the box is answered.
    std::unique_ptr<THeldClose> HeldClose;
  };
  TOwned Own_;

 signals:
  // The unit mode changed: every shown length must be made again, and the
  // estimate divides by `divideSquare`.
  void UnitModeChanged(double divideSquare);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // After an accepted close: nothing more runs and the event loop ends.
  void ShutDown();
  bool Closed_ = false;
  bool Asking_ = false;  // closeEvent is asking its questions
  bool RunStep_ = false;  // a run's step is running (MarkRunStep)
  bool RunStart_ = false;  // a run's command asks its first question (MarkRunStart)
  // What a release build hands back for a name no part made (SessionAction,
  // SessionTimer): outside the window, so no lookup by name finds them.
  mutable QObject Strays_;
  std::vector<QPointer<QAction>> OffAtClose_;  // what the close switched off
  // A window shown again after its close takes commands again.
  void showEvent(QShowEvent* event) override;
  // Status tips of menus leave the words a command put on the status bar.
  bool event(QEvent* event) override;
  QString ShownTip_;  // the status tip on the status bar, if one is

 public:
  bool Closed() const { return Closed_; }

 protected:
  // Tab and Shift+Tab on a page walk its controls in reading order, row by
  // row from the top, then the page's tab (MainFormMenus.cpp).
  bool focusNextPrevChild(bool next) override;
};

}  // namespace trevona
