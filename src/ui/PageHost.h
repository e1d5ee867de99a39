#pragma once
// What the main window's page controllers share. Each controller owns its
// page's widgets, actions and timers and reaches the rest of the program
// only through this interface: the shell's page control, view area and
// menus, the engine objects every page works on, and the other controllers.
// The main window implements it.
#include <functional>

class QImage;
class QMainWindow;
class QMenu;
class QTabWidget;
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
class TPresetBuilder;
class TProjectCalculation;
class TProjectSession;
class TQtPrinter;
class TRoomPage;
class TRoomScene;
class TRoomSlots;
class TRoutineForm;
class TViewArea;
class TViewCommands;
class TWood;
class TWoodForm;
class TWqStatusPanel;
class TXiDialog;
class TXiGradient;
struct TDesktopRecord;
struct TShopRecord;
struct TView3D;
enum class TMainMenu;

// The Project page and the cut-list, output and CNC menu groups.
class TProjectPage;
class TCutListMenu;
class TOutputMenus;
class TCncMenus;
class TGLViewer;

class IPageHost {
 public:
  virtual ~IPageHost() = default;

  // The shell: the window, its page control and view area, the menus.
  virtual QMainWindow& Window() = 0;
  virtual QTabWidget* PageControl() const = 0;
  virtual QWidget* ViewArea() const = 0;
  virtual QMenu* MainMenu(TMainMenu menu) const = 0;
  // "StatusBar1", "StatusBar2", "StatusBar3", "StatusSettings".
  virtual TWqStatusPanel* StatusPanel(const char* bar, int panel) const = 0;

  // The engine objects every page works on.
  virtual TFraction& Fraction1() = 0;
  virtual TXiDialog& XiDialog1() = 0;
  virtual TDesktopRecord& Desktop() = 0;
  virtual TWoodForm& WoodForm() = 0;
  virtual TRoutineForm& RoutineForm() = 0;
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
  virtual TPresetBuilder& PresetBuilder() = 0;
  virtual TXiGradient& XiGradient1() = 0;

  // --- The controllers: Setup, Cabinet, Options pages; skin, builder and help menus ---

  // --- The controllers: the 3D view area; Room, Position and Furnish pages ---
  virtual TViewArea& MainView() = 0;
  virtual TViewCommands& ViewCommands() = 0;
  // Null until the Room page is built: the view area comes before it.
  virtual TRoomPage* RoomPage() = 0;
  virtual TPositionPage& PositionPage() = 0;
  virtual TFurnishPage& FurnishPage() = 0;
  // The main viewer and the small view (MainView()'s), for every part that
  // draws again or takes a picture.
  virtual TGLViewer* GLSceneViewer1() const = 0;
  virtual TGLViewer* GLSceneViewer2() const = 0;
  // What the view needs of the other pages: the rebuild's door mid-member
  // counts of the cut list, the set-up of the page shown run again, and the
  // cabinet's controls shown after a pick chose a part.
  virtual void CountDoorMidMembers() = 0;
  virtual void ShowPageAgain() = 0;
  virtual void ShowEditorControls() = 0;

  // --- The controllers: Project page; cut-list, output and CNC menu groups ---
  virtual TProjectPage& ProjectPage() = 0;
  virtual TCutListMenu& CutListMenu() = 0;
  virtual TOutputMenus& OutputMenus() = 0;
  virtual TCncMenus& CncMenus() = 0;
  // What they take from the rest of the window.
  virtual void RefreshSessionControls() = 0;  // the engine's state to every page's controls
  virtual bool FillingControls() const = 0;   // the controls are being filled from the engine
  virtual void RefreshBuildActions() = 0;     // the build commands enabled as the session allows
  virtual void ReadMaterialChoices() = 0;     // the material pages' choices into the wood form
  virtual const QImage& ListGlyph(int image) const = 0;  // an item picture of the lists
  virtual void OpenLink(const QUrl& url) = 0;  // with the desktop's program unless a test took it
  virtual bool WindowClosed() const = 0;       // the close was accepted: nothing more is enabled
  // The cabinet view the prints and the screen shot are taken from, its
  // captured frame and what runs once a frame is captured.
  virtual TGLViewer& CabinetViewer() = 0;
  virtual QImage& PrintFrame() = 0;
  virtual void SetAfterPrintCapture(std::function<void()> step) = 0;
};

}  // namespace trevona
