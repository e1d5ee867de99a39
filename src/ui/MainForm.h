#pragma once
#include <QColor>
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
#include "ui/PageHost.h"

class QAction;
class QMenu;
class QMouseEvent;
class QScrollBar;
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
class TGLViewer;
struct TView3D;
struct TViewControls;
class TPickTable;
struct TCabinetRecord;
class TCabinetModel;
class TCabinetSession;
class TFileDialogForms;
class TXiGradient;
class TSessionCommands;

class TProjectSession;
class TProjectCalculation;
class IProjectCutEngine;
struct TProjectWidgets;
class TPresetBuilder;
class TWood;
class TCut;
class TQtReportViewer;
class TQtFontChooser;
class TQtPrinter;
class TNestForm;
class TCutListCommands;
struct TCutListUi;
class TDxfRuns;
class TProjectQuote;
class TPrintCommands;
struct TProjectOutputUi;
struct TRoomScene;
class TRoomSlots;
class TModelRoomCabinets;
class TViewRoomDressing;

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
  // The nesting step a DXF run arms (NestClock) and the nesting output window.
  void NestClockTimer();
  TNestForm& NestForm();
  void PrintSheetLablesExecute();
  void EditLableFormatExecute();
  // The CNC value commands: hole sizes, end point, router bit and kerf.
  void CncValueExecute(const std::string& action);
  void DadoRabbetOverCutExecute();
  void LineBoreEnableExecute();
  void FiftyPercentDadoExecute();
  void SpaceBallsExecute();
  void DXFNestPathExecute();
  // The over-cut window's text for a preset; nothing when it was closed
  // without one. Unset: the program's small window.
  std::function<std::optional<std::string>(const std::string&)> AskOverCut;
  QAction* CncAction(const char* name) const;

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

 // The 3D view: the scene, the main viewer, the zoom bar and the camera
  // actions of the "Views" menu (MainForm3D.cpp).
  TView3D& View3D() override { return *View3D_; }
  TGLViewer* GLSceneViewer1() const { return GLSceneViewer1_; }
  // The small view of the same scene (camera SmallCabCamera), hidden at start.
  TGLViewer* GLSceneViewer2() const { return GLSceneViewer2_; }
  QScrollBar* Zoom() const { return Zoom_; }
  QAction* CabinetLock() const { return CabinetLock_; }
  QAction* OverHeadLight() const { return OverHeadLight_; }
  // The view's first pictures (the swatches) from the data folder, the
  // current directory; runs once at the first show, before the first
  // rebuild. False (after the error box) when a picture is missing.
  bool StartView3D();
  // The cabinet model built under View3D().Scene.Root() (with the view's
  // cameras): the view shows it and every rebuild redraws it. Not owned.
  void AttachCabinetModel(TCabinetModel* model);
  // The wood passes on `cabinet` (the current cabinet, its wood
  // `currentWood`), then a redraw; a missing picture shows the error box.
  bool ShowWoodTextures(const TCabinetRecord& cabinet, const std::string& currentWood);
  void GLSceneViewer1MouseMove(QMouseEvent* event);
  void GLSceneViewer1PostRender();
  void ZoomChange();
  void CabinetLockExecute();
  void OverHeadLightExecute();
  // Explode, drawers, dimensions, view modes, arrow colours and picking in
  // the cabinet view (MainFormView.cpp).
  void ExplodeClick();
  void ExplodeMExecute();
  void DrawerOpenClick();
  void OpenDrawerExecute();
  void DimsButtonClick();
  void OpeningsClick();
  void ArrowColourExecute(int colour);  // index in kArrowColours
  void ArrowColorClockTimer();
  void ArmRoomRefresh();  // ReFreshRoomClock while the rooms are open
  void EnableShopDrawingSet(bool enabled);
  void Text3DColorExecute();
  // The labels in the colour "3D Text White/Black" shows (checked: white),
  // outside the shop drawing; false when a picture is missing (told).
  bool ShowLabelColour();
  // A scheme applied: the labels take white or black, whichever reads on
  // its screen colour, and the menu's mark follows.
  void LabelsFollowScreenColour();
  bool LabelsWhite() const;  // the mark of "3D Text White/Black"
  void ShopDrawingClockTimer();
  void TextSizeExecute(bool up);
  void GLSceneViewer1MouseDown(QMouseEvent* event);
  QToolButton* ViewButton(const char* name) const;  // "Explode", "DrawerOpen", "DimsButton", "Openings"
  QAction* ViewAction(const char* name) const;      // by object name
  QTimer* ViewTimer(const char* name) const;        // "Explode1", "DrawerTimer", "ArrowColorClock", "ShopDrawingClock"
  TPickTable& PickTable();
  // The frame captured for printing, and what runs after a capture (the
  // print step and the dimension colours, wired by their owners).
  QImage CapturedFrame;
  // Today's date as every print and report shows it: the short date of
  // DateLocale (the system's). Tests fix the day and the locale.
  std::function<QDate()> Today = [] { return QDate::currentDate(); };
  QLocale DateLocale = QLocale::system();
  std::string TodayText() const;
  std::function<void()> AfterPrintCapture;
  QColor ScreenColor{214, 222, 235};  // the skin's screen colour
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
  // The Project tab, its menus and panels (MainFormProjects.cpp). The
  // project-wide lists run over `CutEngine()`, which the cut-list engine
  // replaces (SetCutEngine); until then a run lists no parts.
  TProjectSession& Projects() override { return *Projects_; }
  TProjectCalculation& ProjectLists() override { return *ProjectLists_; }
  void SetCutEngine(IProjectCutEngine* engine);
  void ShowProjectControls();
  QWidget* ProjectControl(const char* name) const;  // by object name
  // The part table and estimate, and the report list (MainFormCutList.cpp).
  TWood& Wood1() override { return *Wood1_; }
  TCut& Cut1() override { return *Cut1_; }
  TQtPrinter& Printer() override { return *Printer_; }
  // The cut lists of the current cabinet ("Full Cutlist", "Face Frame" ...),
  // on the attached cabinet model; made at the first use.
  TCutListCommands& CutListCommands() override;
  // The rebuild's door mid-member counts, once the cut list exists.
  void CalcDoorMidCounts();
  // The desktop's report settings, the unit divisor and the cabinet name to
  // Wood1 and Cut1; at start-up.
  void ApplyReportSettings();

  // The DXF export runs, the quote and linear feet, printing and the screen
  // shot (MainFormOutput.cpp). The runs work on the cut-list engine of
  // CutListCommands(); they are made again when that is.
  TDxfRuns& DxfRuns();
  TProjectQuote& ProjectQuote();
  TPrintCommands& PrintCommands();
  // Opens a file with the desktop's program for it; unset: the desktop's.
  std::function<void(const QString&)> OpenFileExternally;
  // The print look on the view and a capture of its next frame.
  void RequestPrintFrame();
  void PrintTimerTimer();
  // A job print draws each cabinet in the cabinet view: from a page that
  // shows the room it turns to the Cabinet page, and back once its last
  // picture is printed.
  void EnterJobPrintView();
  void LeaveJobPrintView();
  void ScreenShotClockTimer();
  QString ScreenShotPath() const;

  // The Room tab, the room actions of the "Views" menu and the room scene
  // (MainFormRoom.cpp).
  TRoomScene& RoomScene() override { return *RoomScene_; }
  TRoomSlots& RoomSlots() override { return *RoomSlots_; }
  QWidget* RoomControl(const char* name) const;  // by object name
  QAction* RoomAction(int room) const;           // Kitchen .. Bed Room D
  void ShowRoomControls();
  // The Position tab (MainFormPosition.cpp).
  void ShowPositionControls();
  // The Furnish tab (MainFormFurnish.cpp).
  void ShowFurnishControls();
  void FurnishItemChange();
  void FillRoomPickRows();  // the room's labels into the 3D view's press
  QWidget* RoomControlOn(const char* page, const char* name) const;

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
  void CreateProjectControls();
  void RunProjectCommand(const std::function<void()>& command);
  std::unique_ptr<TProjectSession> Projects_;
  std::unique_ptr<IProjectCutEngine> NoCutEngine_;
  std::unique_ptr<TProjectCalculation> ProjectLists_;
  std::unique_ptr<TProjectWidgets> ProjectWidgets_;
  std::unique_ptr<TCabinetSession> Session_;
  std::unique_ptr<TFileDialogForms> FileDialogs_;
  TShopRecord ShopRecord_{};
  bool Showing_ = false;  // controls are being filled from the engine

  void CreateView3D();
  void CreateViewControls();
  void SyncViewControls();
  std::shared_ptr<TViewControls> ViewControls_;  // MainFormView.cpp
  std::unique_ptr<TView3D> View3D_;
  TGLViewer* GLSceneViewer1_ = nullptr;
  TGLViewer* GLSceneViewer2_ = nullptr;
  QScrollBar* Zoom_ = nullptr;
  QAction* CabinetLock_ = nullptr;
  QAction* OverHeadLight_ = nullptr;
  // Built on the session's current cabinet and editor state, after the
  // session (and destroyed before it).
  std::unique_ptr<TCabinetModel> CabinetModel_;

  void CreateRoomControls();
  void CreatePositionControls();
  void CreateWindowViewActions();  // Winter/River and the window styles (MainFormRoomView.cpp)
  void CreateFurnishControls();
  void CreateRoomPageSetups();
  void RenderingEnding(QTimer* followUp);
  void SetSizePageCaption(const char* caption);
  bool FloorPlanOn() const;
  void ShowPlaceButtons();
  void RefillPositionList();
  void RoomViewSetUp(bool withSmallView);
  void PageChangeView(const QString& page);
  void ShowSmallView(bool on);
  static constexpr QSize kSmallViewSize{200, 240};
  void FrameSmallView(bool corner45);
  struct TRoomCabinetSizeView {
    double Width = 0, FaceDepth = 0;
  };
  TRoomCabinetSizeView CurrentCabinetSize() const;
  void FitPlanAltitude();  // the floor plan framed whole (MainFormRoom.cpp)
  void ReadRoomControls();
  std::unique_ptr<TRoomScene> RoomScene_;
  std::unique_ptr<TRoomSlots> RoomSlots_;
  std::unique_ptr<TModelRoomCabinets> RoomCabinets_;
  std::unique_ptr<TViewRoomDressing> RoomDressing_;
  // The room's part of the start-up picture load; false when a picture failed.
  bool StartRoomDressing();
  // The room's furnishings dressed again after the wire frame or the shop
  // drawing let go of them; `roomTextures` also the walls, floor and labels.
  void DressRoomAgain(bool roomTextures);
  std::array<QAction*, 10> RoomActions_{};

  void CreateCnc();
  std::unique_ptr<TNestForm> NestForm_;
  void CreateCutList();
  std::unique_ptr<TWood> Wood1_;
  std::unique_ptr<TCut> Cut1_;
  std::unique_ptr<TQtReportViewer> ReportViewer_;
  std::unique_ptr<TQtFontChooser> FontChooser_;
  std::unique_ptr<TQtPrinter> Printer_;
  void CreateCutListActions();
  void RunCutList(int kind);
  void CreateProjectOutput();
  void EnsureProjectOutput();
  void FillMaterialBook();
  std::unique_ptr<TProjectOutputUi> Output_;
  std::unique_ptr<TCutListUi> CutListUi_;

 protected:
  void closeEvent(QCloseEvent* event) override;
  // After an accepted close: nothing more runs and the event loop ends.
  void ShutDown();
  bool Closed_ = false;
  std::vector<QPointer<QAction>> OffAtClose_;  // what the close switched off
  std::vector<QPointer<QAction>> HeldWhilePrinting_;  // print commands off while the print system is asked
  QPointer<QWidget> PageBeforeJob_;  // the page a job print left, until it ends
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
