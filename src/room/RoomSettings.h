#pragma once
// The Room tab's commands: the room choice, its size, the textures and
// tiling of walls and floor, the group images and gammas, the camera and
// over-head lights and the windows' scenery and bars. What they change is
// kept in the current room's settings and dressed by the room dressing.
#include <cstdint>
#include <string>
#include <vector>

namespace trevona {

class TCabForm;
enum class TGammaGroup;
enum class TWindowStyle;
enum class TSlotFamily;

class TRoomSettings {
 public:
  explicit TRoomSettings(TCabForm& form) : Form_(form) {}

  // A room action; false when its room is already marked (nothing happens).
  bool SelectRoom(int room);
  // The deferred room display: the room is shown unless the floor plan is,
  // and a refresh that a project change left pending runs while the rooms
  // are open.
  void SelectRoomClockTimer(bool floorPlanShown, std::uint8_t& roomRefreshPending);
  enum class TSizeEdit { Width, Depth, Height };
  void RoomSizeEditClick(TSizeEdit edit);
  void WallTextureChange();
  void FloorTextureChange();
  void WallTileChange();
  void FloorTileChange();
  void GroupTextureChange(TGammaGroup group);  // FurnishWood, ApplianceColor, DoorWay, WindowFrame
  void GammaChange(TGammaGroup group);
  void RoomLightClick();
  void UpLightClick();
  void DownLightClick();
  void HeadLightClick();
  void UpHeadClick();
  void DownHeadClick();
  double RoomLightAttenuation = 0, HeadLightAttenuation = 0;
  bool SetWindowScenery(bool river);  // false when already marked
  bool SetWindowStyle(TWindowStyle style);

  // The placed items of the current room, each as its label in the room
  // names it, that reach past its walls or ceiling at its size; oldHeight is
  // the height their stored levels were worked out for.
  std::vector<std::string> ItemsOutsideRoom(double oldHeight) const;
  // Whether cabinet or furnishing entry e of the current room reaches past
  // its walls or ceiling, as ItemsOutsideRoom tells it.
  bool CabinetOutsideRoom(int e, double oldHeight) const;
  bool FurnishOutsideRoom(int e, double oldHeight) const;
  std::string CabinetLabel(int e) const;  // "A2: Base24.k3D"
  std::string FurnishLabel(int e) const;  // "F3: Table"
  // Entry e of the current room just placed or moved: the warning names it
  // when it stands outside the room.
  void SayIfOutsideRoom(TSlotFamily family, int e) const;
  // The warning that names the items standing outside the room; nothing
  // for none.
  void SayOutsideRoom(const std::vector<std::string>& outside) const;

 private:
  TCabForm& Form_;
};

}  // namespace trevona
