#pragma once
// The Position tab: the project's cabinets, the placement buttons and
// distances, the commands that set, undo and clear the room's cabinets, and
// the room camera's two views and the cabinet's turn.
#include <QObject>
#include <string>

namespace trevona {

class IPageHost;

class TPositionPage : public QObject {
 public:
  // Builds the tab; after the Room page.
  explicit TPositionPage(IPageHost& host);
  ~TPositionPage() override;
  // The camera view switch, the altitude and the turn, below the cabinet
  // list; once the small view has its place beside the list.
  void AddCameraControls();

  // The placement state, the project's cabinets and what may be pressed.
  void ShowPositionControls();
  // The list's choice as the project's controls have it, whichever command
  // changed it: the list never names a cabinet the editor no longer holds
  // until the tab's own set-up runs.
  void ShowChosenCabinet();
  // The list shows the project's cabinets with the one chosen on the
  // Project page.
  void RefillPositionList();
  // The distance texts and the place buttons of the Position and Furnish
  // pages.
  void ShowPlaceButtons();
  // What the tab's controls stand on, inside the tab's scroll area.
  QWidget* ControlsPage() const { return Page_; }

 private:
  struct TRoomCabinetSizeView {
    double Width = 0, FaceDepth = 0;
  };
  TRoomCabinetSizeView CurrentCabinetSize() const;
  // The status line's word that a placed cabinet moved (none: nothing said).
  void SayMoved(const std::string& cabinet);

  IPageHost& Host_;
  // It scrolls when the tab is shorter than the controls are.
  QWidget* Page_ = nullptr;
};

}  // namespace trevona
