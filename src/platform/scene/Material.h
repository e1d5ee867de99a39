#pragma once
// Materials of scene nodes, as plain data. Nothing here touches OpenGL: the
// renderer reads a material when it draws and keeps its own GPU objects.
#include <memory>
#include <string>

namespace trevona::scene {

struct TColor {
  float r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const TColor&, const TColor&) = default;
};

enum class TTextureMode : unsigned char { Modulate, Decal, Blend, Replace };
enum class TTextureMapping : unsigned char { Object, CubeMapCamera, Sphere };
enum class TBlending : unsigned char { Opaque, Transparency, Additive };
enum class TPolygonMode : unsigned char { Fill, Lines, Points };

// A texture names its image and holds a shared handle to the decoded
// picture. The handle's type belongs to whoever decodes images (the
// renderer side): the scene only shares it. Copying an image shares the
// handle, so a picture is decoded once however many materials show it; a
// later load into the source replaces the source's handle and leaves the
// copies as they were (copy-on-write by replacement).
struct TTexture {
  bool Enabled = false;
  TTextureMode Mode = TTextureMode::Modulate;
  TTextureMapping Mapping = TTextureMapping::Object;
  std::string ImageName;        // path or name of the image file, empty for none
  std::shared_ptr<void> Image;  // decoded picture, filled by the image loader
  float ImageGamma = 1.0f;      // belongs to the texture, not to the image
};

struct TFaceColors {
  TColor Ambient{0.2f, 0.2f, 0.2f, 1};
  TColor Diffuse{0.8f, 0.8f, 0.8f, 1};
  TColor Specular{0, 0, 0, 1};
  TColor Emission{0, 0, 0, 1};
  float Shininess = 0;
};

struct TMaterial {
  TFaceColors Front;
  TFaceColors Back;
  TBlending Blending = TBlending::Opaque;
  TPolygonMode PolygonMode = TPolygonMode::Fill;
  TTexture Texture;

  // Gives this material the other's picture (name and decoded image); mode,
  // mapping, gamma and colours stay.
  void CopyImageFrom(const TMaterial& other) {
    Texture.ImageName = other.Texture.ImageName;
    Texture.Image = other.Texture.Image;
  }
  // Names a new picture; the image loader fills Texture.Image.
  void SetImage(std::string name, std::shared_ptr<void> image = {}) {
    Texture.ImageName = std::move(name);
    Texture.Image = std::move(image);
  }
};

}  // namespace trevona::scene
