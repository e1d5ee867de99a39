#pragma once
// The eleven furnishing kinds and their master models. Each kind is one
// hidden group under `Furnishings`, built once from FurnishModelTable.inc;
// a placed furnishing is a proxy that draws its kind's master, so sizing a
// furnishing sizes the master's parts, reached through these handles.
#include <array>
#include <string>
#include <string_view>

#include "platform/scene/Scene.h"

namespace trevona {

// A kind with its defaults (inches) as the Furnish tab offers it.
struct TFurnishKind {
  const char* Name;    // the item text of the kind list
  const char* Master;  // the master group's name
  double Width, Height, Depth;
  bool Island;          // the island button goes down when it is chosen
  bool SizeEditable;    // width and height edits enabled
  bool SizedWhenChosen; // sized as soon as it is chosen
  bool Elevated;        // hangs with its top at the elevation
};
extern const std::array<TFurnishKind, 11> kFurnishKinds;
// The kind of this exact name; null for none.
const TFurnishKind* FindFurnishKind(std::string_view name);
// How deep an item stands on the floor: a table's kind row gives the depth
// of its frame (3), but its top reaches as deep as the top is across.
double FurnishFloorDepth(std::string_view kind, double width, double depth, bool roundTable);

// The box of a master's shown parts in the master's own frame (the frame a
// proxy draws it in); hidden parts, and the master's own visibility, are
// left out. Empty for a master with nothing shown.
scene::TBox ShownModelBounds(const scene::TNode& master);

// The two model options of the "Views" menu.
struct TFurnishOptions {
  bool RoundTable = true;
  bool FridgeByFreezer = false;
};

struct TFurnishModels {
  scene::TNode* Root = nullptr;  // the Furnishings group
#define FM_GROUP(field, ...) scene::TGroup* field = nullptr;
#define FM_BOX(field, ...) scene::TCube* field = nullptr;
#define FM_CYL(field, ...) scene::TCylinder* field = nullptr;
#define FM_RING(field, ...) scene::TAnnulus* field = nullptr;
#define FM_SPHERE(field, ...) scene::TSphere* field = nullptr;
#define FM_TEXT(field, ...) scene::TSpaceText* field = nullptr;
#define FM_TEAPOT(field, ...) scene::TTeapot* field = nullptr;
#include "room/FurnishModelTable.inc"
#undef FM_GROUP
#undef FM_BOX
#undef FM_CYL
#undef FM_RING
#undef FM_SPHERE
#undef FM_TEXT
#undef FM_TEAPOT

  // Builds every master under `furnishings`; names must be free.
  static TFurnishModels Build(scene::TNode& furnishings);

  // The master group of a kind (by item text); null for no kind.
  scene::TGroup* Master(std::string_view kind) const;

  // Sizes the kind's master from width W, height H and depth D. False (and
  // nothing changed) for a name that is no kind; a chair has no sizing.
  bool Size(std::string_view kind, double W, double H, double D, const TFurnishOptions& options);

  void SizeFridgeTopFreezer(double W, double H, double D);
  void SizeFridgeByFreezer(double W, double H, double D);
  void SizeRange(double W, double H, double D);
  void SizeOven(double W, double H, double D);
  void SizeDish(double W, double H, double D);
  void SizeTable(double W, double H, bool round);
  void SizeDoor(bool right, double W, double H);
  void SizeWindow(int n, double W, double H);  // n = 1 (A), 2 (B), 3 (C)
};

}  // namespace trevona
