#pragma once
// The Room tab: the room's size, textures, tiles, gammas and lights, the
// floor plan, the room actions of the "Views" menu and the room's objects
// the room designer works through (the room cabinets' build and the
// dressing of the room in the 3D view).
#include <QObject>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QEvent;
class QTimer;
class QToolButton;
class QWidget;

namespace trevona {

class IPageHost;
class IRoomCabinets;
class IRoomDressing;
class TModelRoomCabinets;
class TViewRoomDressing;
enum class TSlotFamily;

class TRoomPage : public QObject {
 public:
  // Builds the tab and the room actions; after the view area, on the
  // shell's room scene and slots.
  explicit TRoomPage(IPageHost& host);
  ~TRoomPage() override;

  QWidget* Control(const char* name) const;  // by object name
  static constexpr int kRoomCount = 10;
  QAction* RoomAction(int room) const;  // 0 .. kRoomCount - 1: Kitchen .. Bed Room D
  TViewRoomDressing& Dressing() { return *RoomDressing_; }
  // What the room designer left, into the tab, the actions and the
  // Position page.
  void ShowRoomControls();
  // The unit mode changed: the room's lengths, its controls' and its
  // labels', are shown again in the new mode (the plan too, when on).
  void UnitModeChanged();
  bool FloorPlanOn() const;  // "Floorplan Generator" down
  // The plan, when on, taken away at once and its button released: the
  // room it showed is no longer the one in front (another room chosen, the
  // project closed or emptied for a new one).
  void TurnFloorPlanOff();
  // The plan, when on, built and framed again if the view is not the size
  // it was framed for, or the project changed, while a page that hides the
  // plan showed.
  void FramePlanForTheView();
  // The Set, Undo and Clear buttons of the Position and Furnish tabs, for
  // the items of `family`: Set runs `place`, then the page's controls
  // (`showControls`) follow; Undo and Clear take the last or
  // every such item out of the current room. The view draws again.
  void ConnectPlaceCommands(QObject* page, TSlotFamily family, QToolButton* set, QToolButton* undo,
                            QToolButton* clear, std::function<void()> place, std::function<void()> showControls);
  // The room's part of the start-up picture load; false when a picture failed.
  bool StartRoomDressing();
  // The room's furnishings dressed again after the wire frame or the shop
  // drawing let go of them; `doorsAndRoom` also the doorways, the walls, the
  // floor and the labels.
  void DressRoomAgain(bool doorsAndRoom);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateWindowViewActions();  // Winter/River and the window styles (RoomWindowView.cpp)
  void FitPlanAltitude();          // the floor plan framed whole
  // The pixels to the plan's inch the view shows at `altitude`.
  double PlanPixelsPerInch(int altitude) const;
  void FloorPlanClockTimer();      // the plan shown as its switch says, or taken away
  void FillRoomPickRows();         // the room's labels into the 3D view's press
  void ReadRoomControls();
  void ShowOwnControls();
  // Both placement pages show the distances the next item is set by.
  void ShowPlacementPages();

  IPageHost& Host_;
  // The room's builds read each project cabinet into a model, record and
  // view of their own: the editor's are never theirs.
  struct TRoomModel;
  std::unique_ptr<TRoomModel> RoomModel_;
  std::unique_ptr<TModelRoomCabinets> RoomCabinets_;
  std::unique_ptr<TViewRoomDressing> RoomDressing_;
  std::array<QAction*, kRoomCount> RoomActions_{};
  QTimer* PlanClock_ = nullptr;  // "FloorPlanClock": the plan built and framed again
  bool PlanStale_ = false;       // the project changed while another page hid the plan
};

}  // namespace trevona
