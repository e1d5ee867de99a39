#include "view3d/ViewScene.h"

#include "platform/render/MaterialImage.h"

namespace trevona {

using namespace scene;

namespace {

TCube& Swatch(TNode& root, const char* name, TTextureMode mode) {
  TCube& cube = root.AddCube(name);
  cube.Visible = false;
  cube.Material.Texture.Enabled = true;
  cube.Material.Texture.Mode = mode;
  return cube;
}

TLight& CabinetLight(TCamera& camera, const char* name, double x, double y, double z) {
  TLight& light = camera.AddChild<TLight>(name);
  light.SetPosition(x, y, z);  // in the camera's frame
  light.Diffuse = {0.85f, 0.85f, 0.85f, 1};
  light.Ambient = {0.1f, 0.1f, 0.1f, 1};
  return light;
}

}  // namespace

TViewScene TViewScene::Build(TNode& root, TNode* cabinet, TNode* room) {
  TViewScene v;
  v.CurrentStock = &Swatch(root, "CurrentStock", TTextureMode::Modulate);
  v.WhiteModFill = &Swatch(root, "WhiteModFill", TTextureMode::Modulate);
  v.BlackModFill = &Swatch(root, "BlackModFill", TTextureMode::Modulate);
  v.BlackPlan = &Swatch(root, "BlackPlan", TTextureMode::Modulate);
  v.BlackPlan->Material.PolygonMode = TPolygonMode::Lines;
  v.BlackPlan->Parts = CubeFront | CubeBack;
  v.BlackWireFrame = &Swatch(root, "BlackWireFrame", TTextureMode::Modulate);
  v.BlackWireFrame->Material.PolygonMode = TPolygonMode::Lines;
  v.BlackPlanFill = &Swatch(root, "BlackPlanFill", TTextureMode::Decal);
  v.BlackCXPlan = &root.AddChild<TExtrusionSolid>("BlackCXPlan");
  v.BlackCXPlan->Visible = false;
  v.BlackCXPlan->Material.Texture.Enabled = true;
  v.BlackCXPlan->Material.PolygonMode = TPolygonMode::Lines;
  v.BlackCXPlan->Parts = ExtrusionOutside | ExtrusionInside;
  v.BlackCXPlan->Height = 0.001f;
  v.RedSection = &Swatch(root, "RedSection", TTextureMode::Decal);
  v.WhiteSection = &Swatch(root, "WhiteSection", TTextureMode::Decal);
  v.RedPlanLabel = &Swatch(root, "RedPlanLabel", TTextureMode::Decal);
  v.BluePlanWidth = &Swatch(root, "BluePlanWidth", TTextureMode::Decal);
  v.GreenPlanDepth = &Swatch(root, "GreenPlanDepth", TTextureMode::Decal);
  v.RoomCabinetArrow = &Swatch(root, "RoomCabinetArrow", TTextureMode::Modulate);

  v.CabinetCamera = &root.AddChild<TCamera>("CabinetCamera");
  v.CabinetCamera->SetPosition(203.5, 1.5, 0);
  FaceCabinetFront(*v.CabinetCamera);
  v.CabinetCamera->FocalLength = 88;
  v.CabinetCamera->SetTarget(cabinet);
  // In the camera's frame (X to the eye's left, Y up, Z ahead): a key light
  // above and to the left of the eye, a fill light low on the right.
  v.GLLightSource1 = &CabinetLight(*v.CabinetCamera, "GLLightSource1", 2, 3, -1);
  v.GLLightSource3 = &CabinetLight(*v.CabinetCamera, "GLLightSource3", -3, -1, -1);
  v.GLLightSource3->Diffuse = {0.45f, 0.45f, 0.45f, 1};

  v.SmallCabCamera = &root.AddChild<TCamera>("SmallCabCamera");
  v.SmallCabCamera->SetPosition(203.5, 0, 0);
  v.SmallCabCamera->SetOrientation({-1, 0, 0}, {0, 1, 0});
  // Wider than the cabinet camera: from its 3.5 units the small view holds
  // a whole base cabinet or a whole 66 in. fridge (at 1/32 scale).
  v.SmallCabCamera->FocalLength = 40;
  v.SmallCabCamera->SetTarget(cabinet);

  v.RoomCamera = &root.AddChild<TCamera>("RoomCamera");
  v.RoomCamera->SetPosition(0, 150, 300);
  v.RoomCamera->FocalLength = 85;
  v.RoomCamera->SetTarget(room);
  // A lamp at the room camera's eye, lit only while the room's light button
  // is down on a room page.
  v.RoomCameraLight = &CabinetLight(*v.RoomCamera, "RoomCameraLight", 0, 0, 0);
  v.RoomCameraLight->Shining = false;
  return v;
}

void FaceCabinetFront(TCamera& camera) { camera.SetOrientation({-1, 0, 0}, {0, 1, 0}); }

void LoadSwatchTextures(TViewScene& v, const std::filesystem::path& data, TImageCache& cache) {
  LoadMaterialImage(v.WhiteSection->Material, data / "White.jpg", cache);
  LoadMaterialImage(v.RedSection->Material, data / "Red.jpg", cache);
  LoadMaterialImage(v.BlackPlan->Material, data / "Black.jpg", cache);
  for (TNode* n : std::initializer_list<TNode*>{v.BlackCXPlan, v.BlackPlanFill, v.BlackWireFrame, v.BlackModFill})
    n->Material.CopyImageFrom(v.BlackPlan->Material);
  LoadMaterialImage(v.WhiteModFill->Material, data / "White.jpg", cache);
  LoadMaterialImage(v.RedPlanLabel->Material, data / "Red.jpg", cache);
  LoadMaterialImage(v.BluePlanWidth->Material, data / "Blue.jpg", cache);
  LoadMaterialImage(v.GreenPlanDepth->Material, data / "DkGreen.jpg", cache);
}

}  // namespace trevona
