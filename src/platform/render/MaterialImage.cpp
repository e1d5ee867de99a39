/*
 * Material textures hold their picture as an untyped pointer, so SetMaterialImage stores a TImage
 * and PictureOf casts it back.
 */
#include "platform/render/MaterialImage.h"

namespace trevona {

void SetMaterialImage(scene::TMaterial& material, const TImageRef& image, std::string name) {
  material.SetImage(std::move(name), std::static_pointer_cast<void>(std::const_pointer_cast<TImage>(image)));
}

void LoadMaterialImage(scene::TMaterial& material, const std::filesystem::path& path, TImageCache& cache) {
  // Clearing comes first, so a load that throws leaves the material without a picture.
  material.SetImage({}, {});
  SetMaterialImage(material, cache.Load(path), path.string());
}

const TImage* PictureOf(const scene::TMaterial& material) {
  return static_cast<const TImage*>(material.Texture.Image.get());
}

}  // namespace trevona
