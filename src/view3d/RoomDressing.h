#pragma once
// The room around the cabinets: its planes sized from the room size, the
// wall and floor picture lists and the pictures and tiling chosen in them.
// The room's objects come from the room designer, which hands their handles
// in; a handle left null is skipped.
#include <filesystem>
#include <functional>
#include <array>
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
  scene::TSpaceText *FrontText = nullptr, *LeftText = nullptr, *RearText = nullptr, *RightText = nullptr;
  // The room seen from overhead rather than from beyond its rear wall at
  // eye level: where the rear wall's name stands (SizeRoom).
  bool Overhead = false;
};

// Sizes and places the floor, ceiling, walls, grids, lights and the two wall
// arrows for a room `width` x `depth` x `height` inches. Each wall grid
// covers its own wall (the front and rear walls are as wide as the room,
// the side walls as deep), kGridLift off it on the room's side.
constexpr double kGridLift = 0.25;
// The two size arrows stand kSizeArrowDrop below their wall's top and
// kSizeArrowLift off it on the room's side.
constexpr double kSizeArrowDrop = 2.0, kSizeArrowLift = 1.0;
// The side walls' texts stand kSideTextIn from the front wall; the wall
// names a line below the size texts.
constexpr double kSideTextIn = 18.0;

void SizeRoom(const TRoomPlanes& room, double width, double depth, double height,
              const std::function<std::string(double)>& lengthText);

// A list control's items and selection (-1: none).
struct TPictureList {
  std::string Name;  // "WallTexture", "FloorTexture"
  std::vector<std::string> Items;
  int ItemIndex = -1;
};
// The words the Room tab shows beside a picture list ("Wall picture" for
// "WallTexture"), without the colon: a message about a list names it as the
// person sees it. A name of no picture list comes back as it is.
std::string PictureListCaption(const std::string& listName);
// "No picture is selected in the list "<caption>"; ...": the message of a
// list without a selection.
std::string NoPictureSelected(const std::string& listName);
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

namespace trevona {

// The floor labels of the four walls. Dressing them: FrontText loads
// "\White.jpg", the other three take its whole material, then FrontText loads
// "\Red.jpg": the front wall starts as the current one.
struct TWallLabels {
  scene::TSpaceText *Front = nullptr, *Left = nullptr, *Rear = nullptr, *Right = nullptr;
};
TDressResult ApplyWallLabels(const TWallLabels& labels, const std::filesystem::path& dataFolder, TImageCache& cache);
// One label red (the wall being worked on) or white.
TDressResult MarkWallLabel(scene::TSpaceText& label, bool current, const std::filesystem::path& dataFolder,
                           TImageCache& cache);
// "\Room\Ceiling.jpg" onto the ceiling.
TDressResult ApplyCeilingTexture(const TRoomPlanes& room, const std::filesystem::path& dataFolder, TImageCache& cache);

// The furnishing objects the dressing works on, resolved by name once from
// the furnishing models; an object the models do not hold stays null and is
// skipped, so the dressing runs on whatever furnishings exist.
struct TFurnishingDressing {
  // The sources of the four choices.
  scene::TNode *FTable = nullptr, *FBoxA = nullptr, *DPanelR = nullptr, *WFrameB1 = nullptr;
  scene::TNode *Plane1 = nullptr, *WHCenter1 = nullptr, *WCenter1 = nullptr;
  std::vector<scene::TNode*> TableAndChair;  // take FTable's picture
  std::vector<scene::TNode*> WindowPanes;    // Plane2, Plane3: Plane1's picture
  std::vector<scene::TNode*> WindowBars;     // WFrameB1's picture
  std::vector<scene::TNode*> DoorParts;      // DPanelR's picture
  // The appliance finishes in their order; a later row may copy an object an
  // earlier row dressed (RBoxA, Clock).
  enum class TFinish { CopyImage, White, Black, LoadRoom, LoadFurnishWood };
  struct TApplianceStep {
    scene::TNode* Target;
    TFinish Finish;
    scene::TNode* Source;     // CopyImage
    const char* File;         // LoadRoom: "Clock.jpg"
  };
  std::vector<TApplianceStep> Appliance;
  // Start-up: handles white, gasket and knobs black (whole materials).
  std::vector<scene::TNode*> WhiteDetails, BlackDetails;
  // The objects of the six gamma groups (walls, floor, wood, appliances,
  // windows, doors), first object first.
  std::array<std::vector<scene::TNode*>, 6> GammaGroups;

  static TFurnishingDressing Resolve(const std::function<scene::TNode*(const std::string&)>& find);
};

// Nothing while the wire frame is on; else the table legs and the chair take
// FTable's picture.
void ApplyFurnitureWood(const TFurnishingDressing& d, bool wireFrame);
// The scenery ("\Room\River.jpg" or "\Room\Winter.jpg") on the three panes,
// WFrameB1's picture on the frame and centre bars. Runs in the wire frame too.
TDressResult ApplyWindowTextures(const TFurnishingDressing& d, bool river, const std::filesystem::path& dataFolder,
                                 TImageCache& cache);
// DPanelR's picture on both room doors' panels and rails; the knobs keep theirs.
void ApplyRoomDoorTextures(const TFurnishingDressing& d);
// Nothing while the wire frame is on; else the appliance table: FBoxA's colour
// on bodies and doors, white and black details, the clocks, the dishwasher's
// counter and top rail in "\Wood\<furnishWoodName>.jpg".
TDressResult ApplyApplianceMaterials(const TFurnishingDressing& d, bool wireFrame, const scene::TNode& white,
                                     const scene::TNode& black, const std::string& furnishWoodName,
                                     const std::filesystem::path& dataFolder, TImageCache& cache);
// A picture "<folder>\<name>.jpg" of the data folder into one object; the name
// comes from a list or a record and must stay a plain file name. The object
// keeps its picture when the load fails.
TDressResult LoadNamedPicture(scene::TNode* target, const std::string& folder, const std::string& name,
                              const std::filesystem::path& dataFolder, TImageCache& cache);

}  // namespace trevona
