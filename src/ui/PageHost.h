#pragma once
// What the main window's page controllers share. Each controller owns its
// page's widgets, actions and timers and reaches the rest of the program
// only through this interface: the shell's few shared things, the engine
// sessions and the other controllers. The main window implements it.
class QMainWindow;
class QMenu;
class QTabWidget;
class QWidget;

namespace trevona {

class TCabinetSession;
class TFraction;
class TXiDialog;
struct TDesktopRecord;
enum class TMainMenu;

class IPageHost {
 public:
  virtual ~IPageHost() = default;

  // The shell: the window, its page control and view area, the menus.
  virtual QMainWindow& Window() = 0;
  virtual QTabWidget* PageControl() const = 0;
  virtual QWidget* ViewArea() const = 0;
  virtual QMenu* MainMenu(TMainMenu menu) const = 0;

  // Shared by every page.
  virtual TFraction& Fraction1() = 0;
  virtual TXiDialog& XiDialog1() = 0;
  virtual TDesktopRecord& Desktop() = 0;

  // --- Setup, Cabinet, Options pages; skin, builder and help menus ---

  // --- The 3D view area; Room, Position and Furnish pages ---

  // --- Project page; cut-list, output and CNC menu groups ---
};

}  // namespace trevona
