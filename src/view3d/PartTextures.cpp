#include "view3d/PartTextures.h"

#include <vector>

#include "platform/render/MaterialImage.h"

namespace trevona {

using namespace scene;

namespace {

// One row of a pass: the family of material category k.
struct TFamilyRow {
  int Category;
  TNode* Head;
  std::vector<TNode*> Members;    // receive a copy of the head's picture
  std::vector<TNode*> WhiteFills; // take WhiteModFill's whole material afterwards
};

template <class T, std::size_t N>
void AddAll(std::vector<TNode*>& out, const std::array<T*, N>& family, std::size_t from = 0) {
  for (std::size_t i = from; i < N; ++i) out.push_back(family[i]);
}

// Loads a wood picture into the head, or copies CurrentStock's when the
// species is the current wood, then dresses the members.
// The message of a wood picture that cannot be loaded names the cabinet and
// its field that named the picture: a damaged name would otherwise show only
// as a path into the Wood folder that no one can place.
[[noreturn]] void ThrowNamed(const TCabinetRecord& cabinet, const std::string& field, const std::string& word,
                             const TImageError& error) {
  throw TImageError("The picture \"Wood/" + ShownText(word) + ".jpg\" named by " + field + " of the cabinet \"" +
                    ShownText(cabinet.FileName.Get()) + "\" could not be opened. " + ShownText(error.what(), 400));
}

void DressFamily(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood,
                 const TFamilyRow& row) {
  const std::string name = cabinet.mat[row.Category].Get();
  const std::string word = ExtractSpeciesWord(name);
  if (word == currentWood) {
    row.Head->Material.CopyImageFrom(view.View.CurrentStock->Material);
  } else {
    try {
      LoadMaterialImage(row.Head->Material, WoodImagePath(view, word), *view.Images);
    } catch (const TImageError& error) {
      ThrowNamed(cabinet, "the material \"" + ShownText(name) + "\" of \"" +
                              std::string(kMaterialCategoryNames[std::size_t(row.Category)]) + "\"",
                 word, error);
    }
  }
  for (TNode* member : row.Members) member->Material.CopyImageFrom(row.Head->Material);
  for (TNode* fill : row.WhiteFills) fill->CopyMaterial(*view.View.WhiteModFill);
}

void RunRows(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood,
             const std::vector<TFamilyRow>& rows) {
  for (const TFamilyRow& row : rows) DressFamily(view, cabinet, currentWood, row);
}

bool MillingOn(const TCabinetRecord& cabinet, int item) { return cabinet.Milling[item] == 1; }

}  // namespace

std::string ExtractSpeciesWord(std::string_view name) {
  std::string word;
  for (char c : name) {
    if (c == ' ') break;
    word.push_back(c);
  }
  return word;
}

std::filesystem::path WoodImagePath(const TView3D& view, const std::string& word) {
  std::filesystem::path path = view.DataFolder / "Wood" / (word + ".jpg");
  // The word comes from a cabinet file: it may name a picture, never a path.
  if (!IsPlainFileName(word + ".jpg")) throw TImageError(CouldNotOpenFileText(path));
  return path;
}

void ApplyWoodTextures(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood) {
  if (view.WireFrameMode || view.ShopDrawing) return;
  ApplyCarcassTextures(view, cabinet, currentWood);
  ApplyFaceAndDoorTextures(view, cabinet, currentWood);
  ApplyDrawerBoxTextures(view, cabinet, currentWood);
}

void ApplyCarcassTextures(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood) {
  // A wood name that is no file name (a damaged or hand-made file) was
  // refused in words when the wood was chosen; its parts show no picture
  // rather than a second message about a file never opened.
  if (IsPlainFileName(currentWood + ".jpg")) {
    try {
      LoadMaterialImage(view.View.CurrentStock->Material, WoodImagePath(view, currentWood), *view.Images);
    } catch (const TImageError& error) {
      ThrowNamed(cabinet, "the wood \"" + ShownText(currentWood) + "\"", currentWood, error);
    }
  } else
    view.View.CurrentStock->Material.SetImage({});
  const TCabinetScene& c = view.Cab;
  const bool detached = MillingOn(cabinet, MillingItem::ToekickDetached);
  std::vector<TFamilyRow> rows = {
      {0, c.CTop, {}, {c.CXTop}},
      {1, c.CBott, {}, {c.CXBott}},
      {6, c.TKickA, {c.TKickB, c.TKickC, c.RSleep, c.LSleep, c.NTKick}, {}},
      {2, c.LSide, {c.LSleepA}, {}},
      {3, c.RSide, {c.RSleepA}, {}},
      {4, c.CBackA, {c.CBackB}, {}},
      {5, c.NailerA, {c.NailerB}, {}},
      {8, c.Shelf[0], {}, {}},
      {9, c.FCarc, {c.RCarc}, {}},
      {10, c.BPanel, {}, {}},
      {13, c.DividerA, {c.DividerB}, {c.CXPartition}},
  };
  // The sleepers show the side pictures unless the toe kick is detached.
  if (!detached) {
    rows[3].Members.push_back(c.LSleep);
    rows[4].Members.push_back(c.RSleep);
  }
  // Shelves: Shelf n S for S in A, B, C, AP, BP, CP and n 1-4, the head first.
  for (int area = AreaA; area <= AreaCP; ++area)
    for (int n = 1; n <= 4; ++n)
      if (int i = ShelfIndex(n, TArea(area)); i > 0) rows[7].Members.push_back(c.Shelf[std::size_t(i)]);
  AddAll(rows[7].WhiteFills, c.CXShelf);
  TFamilyRow& dividers = rows[10];
  AddAll(dividers.Members, c.Partition);
  AddAll(dividers.Members, c.DwPart);
  AddAll(dividers.Members, c.DwDiv);
  for (TNode* n : {static_cast<TNode*>(c.PartDivA), static_cast<TNode*>(c.PartDivB), static_cast<TNode*>(c.DwRunPL),
                   static_cast<TNode*>(c.DwRunPR), static_cast<TNode*>(c.DwRunL), static_cast<TNode*>(c.DwRunR)})
    dividers.Members.push_back(n);
  RunRows(view, cabinet, currentWood, rows);
}

void ApplyFaceAndDoorTextures(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood) {
  const TCabinetScene& c = view.Cab;
  std::vector<TFamilyRow> rows(7);
  // Face frame: 50 objects.
  rows[0] = {7, c.TRail, {c.BRail, c.RStile, c.LStile, c.LScribeStile, c.RScribeStile}, {}};
  AddAll(rows[0].Members, c.Mullion);
  AddAll(rows[0].Members, c.MidRail);
  AddAll(rows[0].Members, c.DrMull);
  AddAll(rows[0].Members, c.DwMull);
  AddAll(rows[0].Members, c.PRail);
  // Door panels.
  rows[1] = {21, c.Panel[0], {}, {}};
  AddAll(rows[1].Members, c.Panel, 1);
  // Door frames; the divided-door templates carry the picture to the mid
  // members the door builders make from them.
  rows[2] = {20, c.DoorTRail[0], {c.DoorBRail[0], c.DoorLStile[0], c.DoorRStile[0], c.MRail, c.MStile}, {}};
  for (std::size_t i = 1; i < c.DoorTRail.size(); ++i)
    for (TNode* n : {static_cast<TNode*>(c.DoorTRail[i]), static_cast<TNode*>(c.DoorBRail[i]),
                     static_cast<TNode*>(c.DoorLStile[i]), static_cast<TNode*>(c.DoorRStile[i])})
      rows[2].Members.push_back(n);
  // Drawer faces and their raised frames.
  rows[3] = {18, c.DrawerFace[0], {}, {}};
  AddAll(rows[3].Members, c.DrawerFace, 1);
  rows[4] = {19, c.TFRail[0], {c.BFRail[0], c.RFStile[0], c.LFStile[0]}, {}};
  for (std::size_t i = 1; i < c.TFRail.size(); ++i)
    for (TNode* n : {static_cast<TNode*>(c.TFRail[i]), static_cast<TNode*>(c.BFRail[i]),
                     static_cast<TNode*>(c.RFStile[i]), static_cast<TNode*>(c.LFStile[i])})
      rows[4].Members.push_back(n);
  rows[5] = {11, c.RSideRStile,
             {c.RSideLStile, c.RSideTRail, c.RSideBRail, c.LSideRStile, c.LSideLStile, c.LSideTRail, c.LSideBRail},
             {}};
  rows[6] = {12, c.BackARStile,
             {c.BackALStile, c.BackATRail, c.BackABRail, c.BackBRStile, c.BackBLStile, c.BackBTRail, c.BackBBRail},
             {}};
  RunRows(view, cabinet, currentWood, rows);
}

void ApplyDrawerBoxTextures(TView3D& view, const TCabinetRecord& cabinet, const std::string& currentWood) {
  const TCabinetScene& c = view.Cab;
  std::vector<TFamilyRow> rows = {
      {14, c.Front[0], {}, {}},
      {15, c.Back[0], {}, {}},
      {16, c.DrawerLSide[0], {c.DrawerRSide[0]}, {}},
      {17, c.Bott[0], {}, {}},
  };
  AddAll(rows[0].Members, c.Front, 1);
  AddAll(rows[1].Members, c.Back, 1);
  for (std::size_t i = 1; i < c.DrawerLSide.size(); ++i) {
    rows[2].Members.push_back(c.DrawerLSide[i]);
    rows[2].Members.push_back(c.DrawerRSide[i]);
  }
  AddAll(rows[3].Members, c.Bott, 1);
  RunRows(view, cabinet, currentWood, rows);
}

}  // namespace trevona
