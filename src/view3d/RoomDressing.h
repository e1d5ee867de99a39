#pragma once
// The room around the cabinets: its planes sized from the room size, the
// wall and floor picture lists and the pictures and tiling chosen in them.
// The room's objects come from the room designer, which hands their handles
// in; a handle left null is skipped.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Image.h"
#include "platform/scene/Scene.h"

namespace trevona {

struct TRoomPlanes {
  scene::TPlane *Floor = nullptr, *Ceiling = nullptr;
  scene::TPlane *FrontWall = nullptr, *RearWall = nullptr, *LeftWall = nullptr, *RightWall = nullptr;
  scene::TGrid *FrontGrid = nullptr, *RearGrid = nullptr, *LeftGrid = nullptr, *RightGrid = nullptr;
  scene::TLight *GLLightSource2 = nullptr, *GLLightSource4 = nullptr;
  scene::TArrowLine *FTWArrow = nullptr, *LFWArrow = nullptr;
  scene::TSpaceText *FTWText = nullptr, *LFWText = nullptr;
};

// Sizes and places the floor, ceiling, walls, grids, lights and the two wall
// arrows for a room `width` x `depth` x `height` inches.
void SizeRoom(const TRoomPlanes& room, double width, double depth, double height,
              const std::function<std::string(double)>& lengthText);

// A list control's items and selection (-1: none).
struct TPictureList {
  std::string Name;  // "WallTexture", "FloorTexture"
  std::vector<std::string> Items;
  int ItemIndex = -1;
};
// Fills the list from a text file of names (sorted), selecting `index` when
// the list is long enough and nothing otherwise. False when the file cannot
// be read (the list stays as it was).
bool LoadPictureList(TPictureList& list, const std::filesystem::path& file, int index);
// The start-up selections: wall item 14, floor item 29.
constexpr int kStartWallItem = 14, kStartFloorItem = 29;

// What a dressing step reports to the user; empty when all went well.
struct TDressResult {
  std::string Message;
  bool Ok() const { return Message.empty(); }
};

// FrontWall loads "Room/<selected wall>.jpg" and the other walls copy it; the
// floor loads "Room/<selected floor>.jpg". Without a selection nothing is
// loaded and the message names the list; a missing picture gives the
// platform's "Could not open file: <path>". The planes keep their pictures
// when anything fails.
TDressResult ApplyWallTexture(const TRoomPlanes& room, const TPictureList& walls,
                              const std::filesystem::path& dataFolder, TImageCache& cache);
TDressResult ApplyFloorTexture(const TRoomPlanes& room, const TPictureList& floors,
                               const std::filesystem::path& dataFolder, TImageCache& cache);
// The repeat counts of the walls (or the floor) from a tile list's text; a
// text that is no whole number leaves them as they were.
TDressResult ApplyWallTiling(const TRoomPlanes& room, const std::string& tileText);
TDressResult ApplyFloorTiling(const TRoomPlanes& room, const std::string& tileText);

}  // namespace trevona
