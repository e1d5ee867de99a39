#include "view3d/RoomDressing.h"

#include <algorithm>
#include <charconv>

#include "platform/Files.h"
#include "platform/render/MaterialImage.h"

namespace trevona {

void SizeRoom(const TRoomPlanes& r, double W, double D, double H,
              const std::function<std::string(double)>& lengthText) {
  auto plane = [](scene::TPlane* p, double width, double height) {
    if (!p) return;
    p->Width = float(width);
    p->Height = float(height);
  };
  plane(r.Floor, W, D);
  plane(r.Ceiling, W, D);
  plane(r.FrontWall, W, H);
  plane(r.RearWall, W, H);
  plane(r.LeftWall, D, H);
  plane(r.RightWall, D, H);
  if (r.FrontWall) r.FrontWall->SetPosition(0, -D / 2);
  if (r.RearWall) r.RearWall->SetPosition(0, D / 2);
  if (r.LeftWall) r.LeftWall->SetPosition(2, W / 2);
  if (r.RightWall) r.RightWall->SetPosition(2, -W / 2);
  auto grid = [](scene::TGrid* g, const scene::TPlane* wall) {
    if (!g || !wall) return;
    g->XRange.Max = wall->Width;
    g->YRange.Max = wall->Height;
    g->SetPosition(0, double(wall->Width) / 2);
    g->SetPosition(1, double(wall->Height) / 2);
  };
  grid(r.FrontGrid, r.FrontWall);
  grid(r.RearGrid, r.FrontWall);
  grid(r.LeftGrid, r.LeftWall);
  grid(r.RightGrid, r.LeftWall);
  if (r.Floor) r.Floor->SetPosition(1, -H / 2);
  if (r.Ceiling) r.Ceiling->SetPosition(1, H / 2);
  if (r.GLLightSource2 && r.LeftWall && r.FrontWall) {
    r.GLLightSource2->SetPosition(0, -double(r.LeftWall->Width) / 2);
    r.GLLightSource2->SetPosition(2, double(r.FrontWall->Width) / 2);
  }
  if (r.GLLightSource4 && r.RightWall && r.RearWall) {
    r.GLLightSource4->SetPosition(0, double(r.RightWall->Width) / 2);
    r.GLLightSource4->SetPosition(2, -double(r.RearWall->Width) / 2);
  }
  auto arrow = [&](scene::TArrowLine* a, scene::TSpaceText* t, double length) {
    if (a) {
      a->Height = float(std::max(0.0, length - 1.0));
      a->SetPosition(1, H / 2 + 1.0);
    }
    if (t && lengthText) t->Text = lengthText(length);
  };
  arrow(r.FTWArrow, r.FTWText, W);
  arrow(r.LFWArrow, r.LFWText, D);
}

bool LoadPictureList(TPictureList& list, const std::filesystem::path& file, int index) {
  auto lines = ReadTextList(file);
  if (!lines) return false;
  std::vector<std::string> items;
  for (std::string& line : *lines)
    if (!line.empty()) items.push_back(std::move(line));
  std::sort(items.begin(), items.end());
  list.Items = std::move(items);
  list.ItemIndex = index >= 0 && index < int(list.Items.size()) ? index : -1;
  return true;
}

namespace {

std::optional<std::string> Selected(const TPictureList& list) {
  if (list.ItemIndex < 0 || list.ItemIndex >= int(list.Items.size())) return std::nullopt;
  return list.Items[std::size_t(list.ItemIndex)];
}

TDressResult NoSelection(const TPictureList& list) {
  return {"No picture is selected in the list " + list.Name + "; the room keeps the picture it has."};
}

// Loads Room/<name>.jpg into `target`; the name comes from a list file and
// must stay a picture of the Room folder.
TDressResult LoadRoomPicture(scene::TNode* target, const std::string& name, const std::filesystem::path& dataFolder,
                             TImageCache& cache) {
  const std::filesystem::path path = dataFolder / "Room" / (name + ".jpg");
  if (!IsPlainFileName(name + ".jpg")) return {CouldNotOpenFileText(path)};
  try {
    scene::TMaterial loaded = target->Material;
    LoadMaterialImage(loaded, path, cache);
    target->Material = loaded;
  } catch (const TImageError& error) {
    return {error.what()};
  }
  return {};
}

TDressResult Tiles(const std::string& text, int& tiles) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, tiles);
  if (text.empty() || ec != std::errc() || p != end) return {"'" + text + "' is not a valid integer value"};
  return {};
}

}  // namespace

TDressResult ApplyWallTexture(const TRoomPlanes& r, const TPictureList& walls, const std::filesystem::path& dataFolder,
                              TImageCache& cache) {
  const auto name = Selected(walls);
  if (!name) return NoSelection(walls);
  if (!r.FrontWall) return {};
  TDressResult result = LoadRoomPicture(r.FrontWall, *name, dataFolder, cache);
  if (!result.Ok()) return result;
  for (scene::TPlane* wall : {r.LeftWall, r.RightWall, r.RearWall})
    if (wall) wall->Material.CopyImageFrom(r.FrontWall->Material);
  return {};
}

TDressResult ApplyFloorTexture(const TRoomPlanes& r, const TPictureList& floors,
                               const std::filesystem::path& dataFolder, TImageCache& cache) {
  const auto name = Selected(floors);
  if (!name) return NoSelection(floors);
  if (!r.Floor) return {};
  return LoadRoomPicture(r.Floor, *name, dataFolder, cache);
}

TDressResult ApplyWallTiling(const TRoomPlanes& r, const std::string& tileText) {
  int tiles = 0;
  TDressResult result = Tiles(tileText, tiles);
  if (!result.Ok()) return result;
  for (scene::TPlane* wall : {r.FrontWall, r.LeftWall, r.RightWall, r.RearWall})
    if (wall) wall->XTiles = wall->YTiles = float(tiles);
  return {};
}

TDressResult ApplyFloorTiling(const TRoomPlanes& r, const std::string& tileText) {
  int tiles = 0;
  TDressResult result = Tiles(tileText, tiles);
  if (!result.Ok()) return result;
  if (r.Floor) r.Floor->XTiles = r.Floor->YTiles = float(tiles);
  return {};
}

}  // namespace trevona
