#pragma once
// Draws a gathered frame with fixed-function OpenGL (1.x/2.1 compatibility
// profile; runs on Mesa's software renderer). One renderer per GL context:
// it keeps the textures it uploaded, one per picture and gamma, and frees a
// texture when no material holds its picture any more.
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "platform/render/SceneDraw.h"
#include "platform/render/ViewCamera.h"

namespace trevona {

class TGLRenderer {
 public:
  TGLRenderer() = default;
  ~TGLRenderer();  // needs the context current, as in QOpenGLWidget's destructor
  TGLRenderer(const TGLRenderer&) = delete;
  TGLRenderer& operator=(const TGLRenderer&) = delete;

  // Draws into the bound framebuffer; the context must be current.
  void Render(const TDrawList& list, const TViewCamera& camera, int width, int height,
              const scene::TColor& background);

  std::size_t TextureUploads() const { return Uploads_; }
  std::size_t LiveTextures() const { return Textures_.size(); }
  // Deletes every texture (the context must be current).
  void ReleaseTextures();

 private:
  struct Texture {
    unsigned Id = 0;
    std::weak_ptr<void> Image;
  };
  struct Mean {
    scene::TColor Colour;
    std::weak_ptr<void> Image;
  };
  unsigned TextureFor(const scene::TTexture& texture);
  const scene::TColor* PictureMean(const scene::TTexture& texture);
  void DrawItem(const TDrawItem& item);
  void DrawText(const TDrawItem& item, const float* projection, int width, int height);
  void PruneTextures();

  std::map<std::pair<std::uint64_t, float>, Texture> Textures_;
  std::map<std::pair<std::uint64_t, float>, Mean> Means_;  // a text picture's mean colour
  std::size_t Uploads_ = 0;
};

}  // namespace trevona
