#pragma once
// The output commands of the main window's menus: the DXF export runs, the
// quote and the linear-feet reports, the print commands with their
// settings, the whole job printed cabinet by cabinet, and the screen shot.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace trevona {

namespace scene {
class TCamera;
class TLight;
class TNode;
}  // namespace scene

class IPageHost;
class TCutListCommands;
class TDxfRuns;
class TOutputPipeline;
class TPrintCommands;
class TProjectQuote;

class TOutputMenus : public QObject {
 public:
  // Makes the commands' actions and clocks on the host's window.
  explicit TOutputMenus(IPageHost& host);
  ~TOutputMenus() override;

  // The runs work on the cut-list engine of the cut-list commands; they are
  // made again when that is.
  TDxfRuns& DxfRuns();
  TProjectQuote& ProjectQuote();
  TPrintCommands& PrintCommands();
  void EnsureProjectOutput();
  // Opens a file with the desktop's program for it, answering whether one
  // was started; unset: the desktop's.
  std::function<bool(const QUrl&)> OpenFileExternally;
  // The print look on the view and a capture of its next frame.
  void RequestPrintFrame();
  void PrintTimerTimer();
  // A job print draws each cabinet in the cabinet view: from a page that
  // shows the room it turns to the Cabinet page, and back once its last
  // picture is printed. The Setup and Project pages show what the page
  // left before them showed: where that is the room or its floor plan, the
  // job turns to the Cabinet page too, and the view is put back as it was.
  void EnterJobPrintView();
  void LeaveJobPrintView();
  void ScreenShotClockTimer();
  std::filesystem::path ScreenShotPath() const;
  // The file's URL, its name's bytes kept (a file URL carries bytes).

 private:
  void CreateDxfRuns();
  void CreateQuote();
  void CreatePrinting();

  IPageHost& Host_;
  TCutListCommands* Commands_ = nullptr;  // what the pipeline was made on
  std::unique_ptr<TOutputPipeline> Pipeline_;
  std::unique_ptr<TProjectQuote> Quote_;
  std::unique_ptr<TPrintCommands> Print_;
  QPointer<QWidget> PageBeforeJob_;  // the page a job print left, until it ends
  // The view as a page without a view of its own showed it before a job
  // print turned to the Cabinet page.
  struct TViewBeforeJob {
    scene::TCamera* Camera = nullptr;
    QColor Background;
    std::vector<std::pair<scene::TNode*, bool>> Shown;
    std::vector<std::pair<scene::TLight*, bool>> Lit;
    bool OverHeadLight = false;
    bool RoomVisible = false;
  };
  std::optional<TViewBeforeJob> ViewBeforeJob_;
  bool ShowsCabinet() const;
  // The next frame draws what the view shows as large as the view takes it.
  void ZoomToFillFrame();
};

}  // namespace trevona
