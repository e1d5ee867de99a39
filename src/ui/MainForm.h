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
class TDXF;
class TQtFractionWindow;
class TQtMessagePresenter;
struct TView3D;
class TCabinetSession;
class TFileDialogForms;
class TXiGradient;
class TSessionCommands;

class TProjectSession;
class TProjectCalculation;
class TPresetBuilder;
class TWood;
class TCut;
class TQtPrinter;
class TCutListCommands;
struct TRoomScene;
class TRoomSlots;

// The seven menus of the main menu bar, in the bar's order.
enum class TMainMenu { File, Cabinet, Builder, Views, CutList, Project, Help };

// The application's one shown window. It owns the shared components and the
// five module objects; they live until shut-down.
class TMainForm : public QMainWindow, public IPageHost {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;
  QMainWindow& Window() override { return *this; }

  TWoodForm& WoodForm() override { return *WoodForm_; }
  TRoutineForm& RoutineForm() override { return *RoutineForm_; }
  TControl3DForm& Control3DForm() override { return *Control3DForm_; }
  TCabForm& CabForm() override { return *CabForm_; }
  TDXFForm& DXFForm() override { return *DXFForm_; }
  // The CNC output: part files under the data folder's "DXFFolder".
  TDXF& DXF1() override { return *DXF1_; }

  QTabWidget* PageControl() const override { return PageControl_; }
  // The window's size when it opens.
  QSize OpeningSize() const;
  // A menu of the main menu bar (MainFormMenus.cpp). The parts of the window
  // make their actions; where each stands in the menus is listed there.
  QMenu* MainMenu(TMainMenu menu) const override;
  QWidget* ViewArea() const override { return ViewArea_; }

  TFraction& Fraction1() override { return Fraction1_; }
  TXiDialog& XiDialog1() override { return XiDialog1_; }
  TDesktopRecord& Desktop() override { return Desktop_; }

  // The 3D view's scene; the viewers, the zoom bar and the view commands
  // are the view area's (MainView(), ViewCommands()).
  TView3D& View3D() override { return *View3D_; }
  // Start-up and shut-down (MainFormSession.cpp). The data folder is the
  // current directory when the window is created.
  TCabinetSession& Session() override { return *Session_; }
  // The start-up sequence, run once after the window is first shown. False
  // when a start-up file is missing: the user has been told and the
  // application is asked to quit; nothing has been written.
  bool StartUp();
  // Engine state to the controls.
  void ShowSessionControls() override;
  TWqStatusPanel* StatusPanel(const char* bar, int panel) const override;  // "StatusBar1", "StatusBar2", "StatusBar3", "StatusSettings"
  QAction* SessionAction(const char* name) const override;  // by object name
  QTimer* SessionTimer(const char* name) const override;    // by object name
  // How links are opened (the mail link); the desktop's handler by default.
  std::function<void(const QUrl&)> OpenUrl;
  TShopRecord& ShopRecord() override { return ShopRecord_; }

  // The project session, the part table, the report list and the printer
  // the Project page and the output commands work on.
  TProjectSession& Projects() override { return *Projects_; }
  TWood& Wood1() override { return *Wood1_; }
  TCut& Cut1() override { return *Cut1_; }
  TQtPrinter& Printer() override { return *Printer_; }

  // The room scene and its slots; the Room, Position and Furnish tabs are
  // RoomPage(), PositionPage() and FurnishPage().
  TRoomScene& RoomScene() override { return *RoomScene_; }
  TRoomSlots& RoomSlots() override { return *RoomSlots_; }

  // The Setup, Cabinet and Options pages, the unit actions, the skin and
  // the "Builder" and "Help" menus: each has its controller, made where the
  // window is built (MainFormSession.cpp, MainForm.cpp). The Options page
  // has no controls of its own.
  TUnitMenu& Units() override { return *SetupCabinet_.Units; }
  TSetupPage& Setup() override { return *SetupCabinet_.Setup; }
  TCabinetPage& Cabinet() override { return *SetupCabinet_.Cabinet; }
  TInteriorTools& Interior() override { return *SetupCabinet_.Interior; }
  TMaterialPages& Materials() override { return *SetupCabinet_.Materials; }
  TSkinControls& Skin() override { return *SetupCabinet_.Skin; }
  TBuilderMenu& BuilderMenu() override { return *SetupCabinet_.BuilderMenu; }
  THelpMenu& Help() override { return *SetupCabinet_.Help; }
  TPresetBuilder& PresetBuilder() override;
  TXiGradient& XiGradient1() override;
  bool& Showing() override { return Showing_; }
  const std::function<void(const QUrl&)>& UrlOpener() const override { return OpenUrl; }
  void ShowSkinOnViews() override;


  // The 3D view area and its commands; the Room, Position and Furnish pages.
  // Made in this order; destroyed in reverse order before the rest of the
  // window, so the viewers go before the scene they draw.
  TViewArea& MainView() override { return *View_; }
  TViewCommands& ViewCommands() override { return *ViewCommands_; }
  TRoomPage* RoomPage() override { return Room_.get(); }
  TPositionPage& PositionPage() override { return *Position_; }
  TFurnishPage& FurnishPage() override { return *Furnish_; }
  TGLViewer* GLSceneViewer1() const override;
  TGLViewer* GLSceneViewer2() const override;
  void ShowPageAgain() override;
  void ShowEditorControls() override;


  // The Project page and the cut-list, output and CNC menu groups, and what
  // they take from the rest of the window (MainFormGroups.cpp).
  TProjectPage& ProjectPage() override { return *ProjectPage_; }
  TCutListMenu& CutListMenu() override { return *CutListMenu_; }
  TOutputMenus& OutputMenus() override { return *OutputMenus_; }
  TCncMenus& CncMenus() override { return *CncMenus_; }
  TProjectCalculation& ProjectLists() override;
  TCutListCommands& CutListCommands() override;

 private:
  // In the order the window makes them; they go in the reverse one, after
  // the engine objects they work on.
  struct TSetupCabinetPages {
    std::unique_ptr<TUnitMenu> Units;
    std::unique_ptr<TSetupPage> Setup;
    std::unique_ptr<TCabinetPage> Cabinet;
    std::unique_ptr<TSessionCommands> SessionCommands;
    std::unique_ptr<TInteriorTools> Interior;
    std::unique_ptr<TMaterialPages> Materials;
    std::unique_ptr<TBuilderMenu> BuilderMenu;
    std::unique_ptr<THelpMenu> Help;
    std::unique_ptr<TSkinControls> Skin;
  };
  TSetupCabinetPages SetupCabinet_;

  std::unique_ptr<TViewArea> View_;
  std::unique_ptr<TViewCommands> ViewCommands_;
  std::unique_ptr<TRoomPage> Room_;
  std::unique_ptr<TPositionPage> Position_;
  std::unique_ptr<TFurnishPage> Furnish_;
  void OpenLink(const QUrl& url) override;
  bool WindowClosed() const override { return Closed_; }
  // Made where the window's constructor and the session's set-up make them;
  // let go first in the destructor, before the engine objects they wire.
  std::unique_ptr<TProjectPage> ProjectPage_;
  std::unique_ptr<TCutListMenu> CutListMenu_;
  std::unique_ptr<TOutputMenus> OutputMenus_;
  std::unique_ptr<TCncMenus> CncMenus_;

 signals:
  // The unit mode changed: every shown length must be made again, and the
  // estimate divides by `divideSquare`.
  void UnitModeChanged(double divideSquare);

 private:
  // Created in this order after the window itself.
  std::unique_ptr<TWoodForm> WoodForm_;
  std::unique_ptr<TRoutineForm> RoutineForm_;
  std::unique_ptr<TControl3DForm> Control3DForm_;
  std::unique_ptr<TCabForm> CabForm_;
  std::unique_ptr<TDXFForm> DXFForm_;
  std::unique_ptr<TDXF> DXF1_;

  QTabWidget* PageControl_ = nullptr;
  QWidget* ViewArea_ = nullptr;

  std::unique_ptr<TQtMessagePresenter> MessagePresenter_;
  std::unique_ptr<TQtFractionWindow> FractionWindow_;
  TFraction Fraction1_;
  TXiDialog XiDialog1_;
  TDesktopRecord Desktop_{};
  void CreateMainMenus();
  void PlaceMenuActions();

  void CreateSession();
  void AdvPageControl2Change(int index);
  std::unique_ptr<TProjectSession> Projects_;
  std::unique_ptr<TCabinetSession> Session_;
  std::unique_ptr<TFileDialogForms> FileDialogs_;
  TShopRecord ShopRecord_{};
  bool Showing_ = false;  // controls are being filled from the engine

  std::unique_ptr<TView3D> View3D_;
  std::unique_ptr<TRoomScene> RoomScene_;
  std::unique_ptr<TRoomSlots> RoomSlots_;

  std::unique_ptr<TWood> Wood1_;
  std::unique_ptr<TCut> Cut1_;
  std::unique_ptr<TQtPrinter> Printer_;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // After an accepted close: nothing more runs and the event loop ends.
  void ShutDown();
  bool Closed_ = false;
  std::vector<QPointer<QAction>> OffAtClose_;  // what the close switched off
  // A window shown again after its close takes commands again.
  void showEvent(QShowEvent* event) override;

 public:
  bool Closed() const { return Closed_; }

 protected:
  // Tab and Shift+Tab on a page walk its controls in reading order, row by
  // row from the top, then the page's tab (MainFormMenus.cpp).
  bool focusNextPrevChild(bool next) override;
};

}  // namespace trevona
