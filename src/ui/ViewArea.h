#pragma once
// The main window's 3D view area: the main viewer and the small view of the
// same scene, the zoom bar, the camera actions of the "Views" menu, the
// cabinet model the view shows, and what each page change shows of the
// scene (the room pages' view set-ups).
#include <QColor>
#include <QImage>
#include <QObject>
#include <QSize>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QAction;
class QMouseEvent;
class QScrollBar;
class QString;
class QTimer;

namespace trevona {

namespace scene {
class TCamera;
}

class IPageHost;
class TCabinetModel;
class TGLViewer;
struct TCabinetRecord;

class TViewArea : public QObject {
 public:
  // Builds the viewers, the zoom bar and the camera actions, and the cabinet
  // model on the session's current cabinet under the view's scene.
  explicit TViewArea(IPageHost& host);
  ~TViewArea() override;  // the viewers go before the scene they draw

  TGLViewer* GLSceneViewer1() const { return GLSceneViewer1_; }
  // The small view of the same scene (camera SmallCabCamera), hidden at start.
  TGLViewer* GLSceneViewer2() const { return GLSceneViewer2_; }
  QScrollBar* Zoom() const { return Zoom_; }
  // While a window opened over the view is dealt with, and a little after,
  // the view takes no mouse or keys; it goes on drawing, and the zoom bar
  // beside it stays in use.
  void TakeInput(bool on);
  QAction* CabinetLock() const { return CabinetLock_; }
  QAction* OverHeadLight() const { return OverHeadLight_; }
  TCabinetModel& CabinetModel() { return *CabinetModel_; }

  // What the session and the interior editor ask of the view: its pictures,
  // the wood, the busy mark and the stored camera places. Wired once the
  // view commands exist.
  void ServeSession();
  // The view's first pictures (the swatches) from the data folder, the
  // current directory; runs once at the first show, before the first
  // rebuild. False (after the error box) when a picture is missing.
  bool StartView3D();
  // The cabinet model built under View3D().Scene.Root() (with the view's
  // cameras): the view shows it and every rebuild redraws it. Not owned;
  // the control form gets back the model it held before when the area goes.
  void AttachCabinetModel(TCabinetModel* model);
  // The wood passes on `cabinet` (the current cabinet, its wood
  // `currentWood`), then a redraw; a missing picture shows the error box.
  bool ShowWoodTextures(const TCabinetRecord& cabinet, const std::string& currentWood);
  void GLSceneViewer1MouseMove(QMouseEvent* event);
  void GLSceneViewer1PostRender();
  void ZoomChange();
  void CabinetLockExecute();
  void OverHeadLightExecute();

  // The frame captured for printing, and what runs after a capture (the
  // print step, wired by its owner).
  QImage CapturedFrame;
  std::function<void()> AfterPrintCapture;
  // The view's background when the capture was asked for: the print's
  // white gives way to it again once the frame is taken, the floor plan's
  // white as much as the screen colour.
  std::optional<QColor> BackgroundBeforeCapture;
  // The camera's zoom when a capture drew the cabinet to fill the frame:
  // the view is back at it once the frame is taken.
  std::optional<std::pair<scene::TCamera*, float>> FocalLengthBeforeCapture;
  QColor ScreenColor{214, 222, 235};  // the skin's screen colour

  // What a page change shows and hides at once, before the page's own
  // set-up runs on its timer.
  void PageChangeView(const QString& page);
  // The set-ups of the Cabinet, Room, Position and Furnish pages on their
  // page clocks, and the small view's places on the Position and Furnish
  // pages; once those pages are built.
  void SetUpRoomPages();
  void ShowSmallView(bool on);
  static constexpr QSize kSmallViewSize{200, 240};
  static constexpr QSize kLeastViewSize{384, 384};

 private:
  void RenderingEnding(QTimer* followUp);
  void SetSizePageCaption(const char* caption);
  void RoomViewSetUp(bool withSmallView);
  void FrameSmallView(bool corner45);

  IPageHost& Host_;
  TGLViewer* GLSceneViewer1_ = nullptr;
  TGLViewer* GLSceneViewer2_ = nullptr;
  QScrollBar* Zoom_ = nullptr;
  QAction* CabinetLock_ = nullptr;
  QAction* OverHeadLight_ = nullptr;
  // Built on the session's current cabinet and editor state, after the
  // session (and destroyed before it).
  std::unique_ptr<TCabinetModel> CabinetModel_;
};

}  // namespace trevona
