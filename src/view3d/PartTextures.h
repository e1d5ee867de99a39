#pragma once
// The wood pictures of the cabinet's parts. The parts of one material
// category form a family: its head gets the picture named by the first word
// of the category's material name, every other member a copy of the head's.
#include <string>
#include <string_view>

#include "cabinet/CabinetRecord.h"
#include "view3d/View3D.h"

namespace trevona {

// The first word of a material name: everything before the first blank.
std::string ExtractSpeciesWord(std::string_view materialName);

// The three passes below, in order, unless the wire frame or the shop drawing
// is on (then nothing changes). `currentWood` is the cabinet's wood (UTF-8).
// A picture that cannot be loaded throws TImageError; the pass stops at that
// object, which is left without a picture, and everything after it keeps its
// previous picture.
void ApplyWoodTextures(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood);

// Carcass and interior. Reloads CurrentStock from "Wood/<currentWood>.jpg"
// first; families whose species word is the current wood copy CurrentStock's
// picture without reading a file. Runs in every view mode.
void ApplyCarcassTextures(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood);
// Face frame, doors, drawer faces, raised side and back frames.
void ApplyFaceAndDoorTextures(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood);
// Drawer boxes.
void ApplyDrawerBoxTextures(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood);

// "Wood/<word>.jpg" in the data folder. A word that would lead outside the
// Wood folder throws TImageError as a missing file does.
std::filesystem::path WoodImagePath(const TView3D& view, const std::string& word);

}  // namespace trevona
