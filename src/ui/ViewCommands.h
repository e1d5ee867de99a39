#pragma once
// The view commands on the cabinet view: explode and drawers on their 20 ms
// cadencers, the dimension button, the openings-only, inside, face-frame,
// wire-frame and shop-drawing views, the text size, the arrow and label
// colours and the press that picks a part.
#include <QObject>
#include <functional>
#include <memory>

class QAction;
class QMouseEvent;
class QTimer;
class QToolButton;

namespace trevona {

class IPageHost;
class TPickTable;
struct TViewControls;

class TViewCommands : public QObject {
 public:
  // Makes the view's tool buttons, actions and timers; after the view area.
  explicit TViewCommands(IPageHost& host);
  ~TViewCommands() override;

  QToolButton* ViewButton(const char* name) const;  // "Explode", "DrawerOpen", "DimsButton", "Openings"
  QAction* ViewAction(const char* name) const;      // by object name
  QTimer* ViewTimer(const char* name) const;        // "Explode1", "DrawerTimer", "ArrowColorClock", "ShopDrawingClock"
  TPickTable& PickTable();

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

 private:
  void SyncViewControls();

  IPageHost& Host_;
  std::unique_ptr<TViewControls> Controls_;
};

}  // namespace trevona
