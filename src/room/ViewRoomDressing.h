#pragma once
// The room dressing of the 3D view on the room scene: the room designer's
// routines size and dress the room through it. The furnishing objects are
// found by name once, after the furnishing models are built; until then the
// furnishing steps have nothing to dress.
#include <filesystem>
#include <functional>
#include <string>

#include "room/CabForm.h"
#include "room/RoomScene.h"
#include "view3d/Dimensions.h"
#include "view3d/RoomDressing.h"
#include "view3d/ViewScene.h"

namespace trevona {

class TViewRoomDressing : public IRoomDressing {
 public:
  TViewRoomDressing(TRoomScene& room, const TViewScene& view, TImageCache& cache);

  std::filesystem::path DataFolder;
  std::function<std::string(double)> LengthText;
  // A step that failed ("Could not open file: ..."); the step stops there.
  std::function<void(const std::string&)> ReportError;
  std::function<bool()> WireFrameOn;
  std::string FurnishWoodName = "ChestNut";
  bool River = false;                     // the window scenery in force
  scene::TLight* CameraLight = nullptr;   // the room camera's light, when there is one

  // The furnishing objects by name (the scene's lookup); call again after the
  // furnishing models are built anew.
  void BindFurnishings(const std::function<scene::TNode*(const std::string&)>& find);
  const TFurnishingDressing& Furnishings() const { return Furnishing_; }
  TRoomPlanes Planes() const;

  double FirstGamma(TGammaGroup g) const override;
  void SetFirstGamma(TGammaGroup g, double v) override;
  void SetOtherGammas(TGammaGroup g, double v) override;
  void SizeRoom(const TRoomSize& size) override;
  void ShowOverheadView(bool overhead, const TRoomSize& size) override;
  void ApplyWallTiling(int tiles) override;
  void ApplyFloorTiling(int tiles) override;
  void ApplyWallTexture(const std::string& item) override;
  void ApplyFloorTexture(const std::string& item) override;
  void LoadGroupImage(TGammaGroup group, const std::string& item) override;
  void ApplyGroupImage(TGammaGroup group) override;
  void SetCameraLight(bool shining, double attenuation) override;
  void SetOverLight(bool shining, double attenuation) override;
  void ApplyWindowTextures(bool river) override;
  void SetWindowBars(bool vertical, bool horizontal) override;
  void MarkWallLabel(scene::TSpaceText& label, bool current) override;

  // Floor and wall tiling, wall and floor pictures, the ceiling, the wall
  // labels, in this order.
  void ApplyRoomTextures(const TRoomTab& tab);
  // The start-up pictures of the four sources (FBoxA gold, FTable chestnut,
  // DPanelR and WFrameB1 from their lists' selections), the white and black
  // details, then the appliance, furniture, window and door routines.
  // False when a picture failed (reported; the steps after it are skipped).
  bool LoadStartPictures(const std::string& doorWay, const std::string& windowFrame);

 private:
  bool Report(const TDressResult& result);
  const std::vector<scene::TNode*>& GammaGroup(TGammaGroup g) const;
  bool WireFrame() const { return WireFrameOn && WireFrameOn(); }

  TRoomScene& Room_;
  const TViewScene& View_;
  TImageCache& Cache_;
  TFurnishingDressing Furnishing_;
  bool Overhead_ = false;  // the room seen from overhead
};

// The room's part of the dimension colours: the wall arrows and the
// furnishing arrows follow WDArrow, the measure and furnishing measure
// labels WDText, the measure arrows MArrow1, the furnishing labels FWDText1,
// and the two wall labels take WhiteSection's whole material.
void AddRoomDimensionTargets(TDimensionObjects& objects, const TRoomScene& room);

}  // namespace trevona
