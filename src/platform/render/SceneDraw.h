#pragma once
// What a frame draws, gathered from the scene tree without any graphics
// context: one item per visible shape (its world matrix, its mesh and its
// material) and the shining lights. The meshes are cached per node and
// rebuilt only when the node's shape values change, so a rebuild that moves
// and resizes parts costs a few box meshes, not the whole scene.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Matrix.h"
#include "platform/render/Mesh.h"
#include "platform/render/ViewCamera.h"
#include "platform/scene/Scene.h"

namespace trevona {

struct TDrawItem {
  std::array<float, 16> World;
  const TMesh* Mesh = nullptr;                 // owned by the mesh cache
  const scene::TMaterial* Material = nullptr;  // owned by the scene
  const scene::TNode* Node = nullptr;
  bool Transparent = false;
  bool Lines = false;           // a line mesh (grids), drawn unlit in LineColor
  bool CullBack = false;        // a one-sided plane
  bool Text = false;            // a 3D text: drawn unlit, ringed in black and white
  float TextHeight = 0;         // a text's line height (ascent and descent) in its own frame
  scene::TColor LineColor;
  float LineWidth = 1;
  TVec3d Centre;                // world centre, for sorting transparent items
};

struct TDrawLight {
  TVec3d Position;              // world position (direction for parallel lights)
  bool Parallel = false;
  scene::TColor Ambient, Diffuse, Specular;
  float Attenuation[3] = {1, 0, 0};
};

struct TDrawList {
  std::vector<TDrawItem> Items;
  std::vector<TDrawLight> Lights;
  void Clear() {
    Items.clear();
    Lights.clear();
  }
};

// The colours a 3D text is drawn in. The fill is the text's own colour,
// unlit, so no light dims it. Around the glyphs lies a thin ring, black or
// white, whichever stands further from the fill. Letters within 1.2:1 of
// black or white are drawn in plain black or white: over whatever lies
// behind them either the letters or their ring then stand at least 4.5:1
// from it, and the ring stays outside the letters, the holes of small
// figures open. A fill between the two also gets an outer ring of the
// other colour (`OuterRing`; false: the letters in `Fill`, not their
// picture), so its letters read over a white floor, dark wood or a blue
// screen alike.
struct TTextInks {
  scene::TColor Fill, Inner, Outer;
  bool OuterRing = true;
};
TTextInks TextInks(const scene::TColor& fill);
// The colour a text's material shows unlit: its picture's mean colour when
// it has one (`pictureMean`), else its diffuse colour with its emission.
scene::TColor TextFill(const scene::TMaterial& material, const scene::TColor* pictureMean);
// The relative luminance of a colour (0 black, 1 white) and the contrast of
// two luminances, 1:1 to 21:1, as the readability of texts is judged.
double RelativeLuminance(const scene::TColor& c);
double ContrastRatio(double luminanceA, double luminanceB);

// Whether a text is seen so nearly edge on from `eye` that its letters
// would be a smear of rings: its face turned away from the eye by more than
// about 78 degrees, where the letters keep less than a fifth of their
// height.
bool TextSeenEdgeOn(const TDrawItem& item, const TVec3d& eye);

// The least height on the screen, in pixels of a 96 dpi screen, of a
// text's line (ascent and descent; its figures stand about two thirds of
// it) that reads at all. Below 6 pixels the figures have under 4 rows of
// pixels: their strokes and the gaps between them run into a blot, and the
// rings around them make it a white or black box with dashes in it, as a
// range's name plate shows across a room. The floor plan's texts are sized
// for 8-pixel figures, which read with ease; this is the floor beneath
// that, and the dimensions of the cabinet view as it opens (lines of 7 to
// 9 pixels) stand above it.
inline constexpr double kLeastReadableTextPixels = 6;
// The height in pixels on the screen of a text's line, measured across its
// centre through `camera` on a view of `width` x `height` pixels, where its
// up stands as the camera sees it (a text leaning back from the eye is
// shorter); a negative value when the eye cannot tell (the text at or
// behind the eye).
double TextLinePixels(const TDrawItem& item, const TViewCamera& camera, int width, int height);
// Whether a text's letters stand too small on the screen to read, so that
// nothing of it (letters or rings) is drawn. The least height grows with the
// screen's dots per inch: on a screen of twice the pixels to the inch the
// letters need twice the pixels.
bool TextTooSmallToRead(const TDrawItem& item, const TViewCamera& camera, int width, int height);

// Builds the mesh of a 3D text; the window layer supplies one that uses real
// fonts. Without it texts are not drawn.
using TTextMeshBuilder = std::function<void(TMesh&, const scene::TSpaceText&)>;

class TSceneMeshCache {
 public:
  explicit TSceneMeshCache(TTextMeshBuilder text = {}) : Text_(std::move(text)) {}
  void SetTextBuilder(TTextMeshBuilder text) { Text_ = std::move(text); }
  // The node's own shape; nullptr for nodes that draw nothing.
  const TMesh* MeshFor(const scene::TNode& node);
  // Forgets the meshes of nodes not asked for since the previous sweep.
  void Sweep();
  std::size_t Size() const { return Entries_.size(); }
  std::size_t BuildCount() const { return Builds_; }

 private:
  struct Entry {
    std::string Key;
    TMesh Mesh;
    bool Seen = true;
  };
  TTextMeshBuilder Text_;
  std::unordered_map<const scene::TNode*, Entry> Entries_;
  std::size_t Builds_ = 0;
};

// Gathers the shown shapes under `root` (root included) and every shining
// light of the scene whose parents are shown. With a `subject` under root,
// only the shapes of the subject and its subtree, lit by the same lights.
void CollectDrawList(const scene::TNode& root, TSceneMeshCache& cache, TDrawList& out,
                     const scene::TNode* subject = nullptr);

// A fingerprint of what the list draws: every item's place, mesh and
// material (colours, modes and picture) and every light. Two lists with the
// same stamp draw the same picture through the same camera, as long as no
// cached mesh was rebuilt in between (see TSceneMeshCache::BuildCount).
std::uint64_t DrawListStamp(const TDrawList& list);

}  // namespace trevona
