#pragma once
// What the main window's page controllers share. Each controller owns its
// page's widgets, actions and timers and reaches the rest of the program
// only through this interface: the shell's page control, view area and
// menus, the engine objects every page works on, and the other controllers.
// The main window implements it.
#include <functional>

class QAction;
class QImage;
class QMainWindow;
class QTabWidget;
class QTimer;
class QToolButton;
class QUrl;
class QWidget;

namespace trevona {

class TCabinetSession;
class TCabForm;
class TControl3DForm;
class TCut;
class TCutListCommands;
class TDXF;
class TDXFForm;
class TFraction;
class TFurnishPage;
class TGLViewer;
class TPositionPage;
class TProjectCalculation;
class TProjectSession;
class TQtPrinter;
class TRoomPage;
class TRoomScene;
class TRoomSlots;
class TViewArea;
class TViewCommands;
class TWood;
class TWoodForm;
class TWqStatusPanel;
class TXiDialog;
class TBuilderMenu;
class TCabinetPage;
class TInteriorTools;
class TMaterialPages;
class TSetupPage;
class TSkinControls;
struct TDesktopRecord;
struct TShopRecord;
struct TView3D;

// The Project page and the cut-list, output and CNC menu groups.
class TProjectPage;
class TCutListMenu;
class TOutputMenus;
class TCncMenus;

// The host's "controls are being filled" mark held for one scope: set
// while it lives, then back to what it was.
class TShowingHold {
 public:
  explicit TShowingHold(bool& mark) : Mark_(mark), Before_(mark) { Mark_ = true; }
  ~TShowingHold() { Mark_ = Before_; }
  TShowingHold(const TShowingHold&) = delete;
  TShowingHold& operator=(const TShowingHold&) = delete;

 private:
  bool& Mark_;
  bool Before_;
};

class IPageHost {
 public:
  virtual ~IPageHost() = default;

  // The shell: the window, its page control and view area, the menus.
  virtual QMainWindow& Window() = 0;
  virtual QTabWidget* PageControl() const = 0;
  // The page control's Cabinet page: its controllers build on it, and the
  // commands that need the cabinet in sight bring it forward.
  virtual QWidget* CabinetTab() const = 0;
  // The page control's page named `name` ("ToolBarA" .. "ToolBarG"); the
  // program stops at a name the window never made.
  virtual QWidget* PageTab(const char* name) const = 0;
  virtual QWidget* ViewArea() const = 0;
  // "StatusBar1", "StatusBar2", "StatusBar3", "StatusSettings".
  virtual TWqStatusPanel* StatusPanel(const char* bar, int panel) const = 0;

  // The engine objects every page works on.
  virtual TFraction& Fraction1() = 0;
  virtual TXiDialog& XiDialog1() = 0;
  virtual TDesktopRecord& Desktop() = 0;
  virtual TWoodForm& WoodForm() = 0;
  virtual TControl3DForm& Control3DForm() = 0;
  virtual TCabForm& CabForm() = 0;
  virtual TDXFForm& DXFForm() = 0;
  virtual TDXF& DXF1() = 0;
  virtual TCabinetSession& Session() = 0;
  virtual TShopRecord& ShopRecord() = 0;
  virtual TProjectSession& Projects() = 0;
  virtual TProjectCalculation& ProjectLists() = 0;
  virtual TView3D& View3D() = 0;
  virtual TRoomScene& RoomScene() = 0;
  virtual TRoomSlots& RoomSlots() = 0;
  virtual TWood& Wood1() = 0;
  virtual TCut& Cut1() = 0;
  virtual TQtPrinter& Printer() = 0;
  virtual TCutListCommands& CutListCommands() = 0;

  // --- The controllers: Setup, Cabinet, Options pages; skin, builder and help menus ---
  virtual TSetupPage& Setup() = 0;
  virtual TCabinetPage& Cabinet() = 0;
  virtual TInteriorTools& Interior() = 0;
  virtual TMaterialPages& Materials() = 0;
  virtual TSkinControls& Skin() = 0;
  virtual TBuilderMenu& BuilderMenu() = 0;
  // Every page's controls from the engine state. While they are filled
  // Showing() is true and the controls' handlers stand still; a part that
  // sets a control itself holds the same mark with HoldShowing().
  virtual void ShowSessionControls() = 0;
  virtual bool Showing() const = 0;
  [[nodiscard]] virtual TShowingHold HoldShowing() = 0;
  // The window's actions and timers by object name, whoever made them.
  virtual QAction* SessionAction(const char* name) const = 0;
  virtual QTimer* SessionTimer(const char* name) const = 0;
  // The skin's screen colour on the viewers and their labels.
  virtual void ShowSkinOnViews() = 0;

  // --- The controllers: the 3D view area; Room, Position and Furnish pages ---
  virtual TViewArea& MainView() = 0;
  virtual TViewCommands& ViewCommands() = 0;
  // Null until the Room page is built: the view area comes before it.
  virtual TRoomPage* RoomPage() = 0;
  virtual TPositionPage& PositionPage() = 0;
  virtual TFurnishPage& FurnishPage() = 0;
  // The main viewer (MainView()'s), for every part that draws again or
  // takes a picture; the small view is MainView().GLSceneViewer2().
  virtual TGLViewer* GLSceneViewer1() const = 0;
  // What the view needs of the other pages: the set-up of the page shown run
  // again, and the cabinet's controls shown after a pick chose a part.
  virtual void ShowPageAgain() = 0;
  virtual void ShowEditorControls() = 0;

  // --- The controllers: Project page; cut-list, output and CNC menu groups ---
  virtual TProjectPage& ProjectPage() = 0;
  virtual TCutListMenu& CutListMenu() = 0;
  virtual TOutputMenus& OutputMenus() = 0;
  virtual TCncMenus& CncMenus() = 0;
  // What they take from the rest of the window.
  // A link (the mail link, the help pages' links) opened with the desktop's
  // program, unless a test took OpenUrl. Where no program can be started, a
  // box says what to open instead: the address or the file's whole path.
  virtual void OpenLink(const QUrl& url) = 0;
  virtual bool WindowClosed() const = 0;       // the close was accepted: nothing more is enabled
  // A run's step (a DXF run's command or clock, a project list, the
  // nesting, a quote) runs for as long as the mark lives: a window
  // manager's close given during its boxes waits for the run to end.
  virtual TShowingHold MarkRunStep() = 0;
  // A run's command asks its first question (an edit of the project's
  // cabinet to save) for as long as the mark lives: nothing of the run is
  // done yet. A close given then waits for the answer, and comes as any
  // close if no run follows.
  virtual TShowingHold MarkRunStart() = 0;
};

}  // namespace trevona
