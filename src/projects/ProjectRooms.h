#pragma once
// What the project commands ask of the room designer. This base does the
// least, for a session without rooms (the project engine alone): no room
// file is read or written and no cabinet stands in a room.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace trevona {

class IProjectRooms {
 public:
  virtual ~IProjectRooms() = default;
  // The project's room file (beside the project file) into the rooms.
  virtual void ReadRoomFile(const std::filesystem::path& roomFile) { (void)roomFile; }
  virtual void WriteRoomFile(const std::filesystem::path& roomFile) { (void)roomFile; }
  // While a project save gathers the files it replaces as one, every room
  // file write hands `gather` the file and its bytes in place of writing
  // them; a file `gather` does not take (false) is written as before. An
  // empty function puts the writes back.
  using TRoomFileGather = std::function<bool(const std::filesystem::path& roomFile, std::string bytes)>;
  virtual void GatherRoomFile(TRoomFileGather gather) { (void)gather; }
  // The room the cabinet of that file name stands in, if any.
  virtual std::optional<std::string> FindCabinetRoom(const std::string& cabinetFile) {
    (void)cabinetFile;
    return std::nullopt;
  }
  // The placed copy of the project's cabinet of that file name made again,
  // as the project now holds it.
  virtual void RebuildRoomCabinet(const std::string& cabinetFile) { (void)cabinetFile; }
  virtual void StoreRoomSettings() {}
  // Every room emptied (cabinet slots cleared, furnishings hidden, counts 0).
  virtual void ClearRooms() {}
  virtual void HideMeasureArrows() {}
  // The placement of the cabinet of that file name, when it stands in the
  // current room, made the tabs' placement state (its distances, elevate
  // and reveal): the tabs show where it stands. False when it stands there
  // not.
  virtual bool LoadRoomPlacement(const std::string& cabinetFile) {
    (void)cabinetFile;
    return false;
  }
};

}  // namespace trevona
