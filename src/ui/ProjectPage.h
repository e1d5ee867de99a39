#pragma once
// The main window's Project page: the project list and cabinet list, the
// project file commands, the customer and shop panels, the notes and the
// project-wide lists with their progress.
#include <QObject>
#include <functional>
#include <memory>

class QProgressBar;
class QWidget;

namespace trevona {

class IPageHost;
class IProjectCutEngine;
class TProjectCalculation;
struct TProjectWidgets;

class TProjectPage : public QObject {
 public:
  // Builds the page on the host's "ToolBarC", its menus and clocks, and
  // wires the host's project session.
  explicit TProjectPage(IPageHost& host);
  ~TProjectPage() override;

  // The project-wide lists run over the engine given here, which the
  // cut-list engine replaces; until then a run lists no parts. The lists
  // are made anew on the engine and keep their run-mode flags.
  void SetCutEngine(IProjectCutEngine* engine);
  TProjectCalculation& Lists() { return *Lists_; }
  // The project session's state to the page's controls.
  void ShowControls();
  QWidget* Control(const char* name) const;  // by object name
  // The bar the project cut list, the output and the CNC runs move.
  QProgressBar* ProgressBar() const;

 private:
  void RunCommand(const std::function<void()>& command);
  bool Filling() const;  // the controls are being filled from the engine

  IPageHost& Host_;
  std::unique_ptr<IProjectCutEngine> NoCutEngine_;
  std::unique_ptr<TProjectCalculation> Lists_;
  std::unique_ptr<TProjectWidgets> Widgets_;
  bool Showing_ = false;  // ShowControls is filling the page
};

}  // namespace trevona
