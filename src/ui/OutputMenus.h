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

class QEvent;
class QWidget;

namespace trevona {

namespace scene {
class TScene;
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
  void ScreenShotClockTimer();
  std::filesystem::path ScreenShotPath() const;
  // While a job print is under way the whole window waits: it shows the
  // job's progress with a Stop button and takes no other input (menus,
  // tabs, keys, shortcuts, both views, every page). The one gate every
  // input of the window passes.
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The person's Stop, or a close of the window that stops the job first.
  void StopJobPrint();
  // The job's words and Stop button as the job now stands; once the job is
  // over, the view shows the editor's scene again.
  void ShowJobPanel();
  // The job's own scene (its cabinet model, cameras and lights), which the
  // view draws while the job is under way; null before the first job.
  const scene::TScene* JobScene() const;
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
  QPointer<QWidget> JobPanel_;       // the job's words and its Stop button
  QPointer<QWidget> JobWords_;
  QPointer<QWidget> FocusBeforeJob_;  // the window's keyboard focus when the job began
  // The job's own view: a scene with a cabinet model, record and editor
  // state of its own, and the cut-list commands on that model.
  struct TJobView;
  std::unique_ptr<TJobView> Job_;
  scene::TCamera* CameraBeforeJob_ = nullptr;  // the view's camera when the job took the view
  int JobIndex_ = 0;                           // the project slot the job shows
  void ShowJobCabinet(int index);
  void CutJobCabinet();
  // The view drawing the job's scene: the one whose arrows a print frame dresses.
  bool ViewShowsJob() const;
  // The next frame draws what the view shows as large as the view takes it.
  void ZoomToFillFrame();
};

}  // namespace trevona
