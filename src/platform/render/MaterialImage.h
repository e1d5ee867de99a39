#pragma once
// Pictures on scene materials: loading a file into a material's texture
// through the shared image cache, and reading the picture back.
#include <filesystem>

#include "platform/Image.h"
#include "platform/scene/Material.h"

namespace trevona {

// Loads the picture into the material's texture. A file that cannot be read
// leaves the material without a picture and throws TImageError
// ("Could not open file: <path>", or the decoder's message).
void LoadMaterialImage(scene::TMaterial& material, const std::filesystem::path& path,
                       TImageCache& cache = SharedImageCache());

// Gives the material a picture made in memory.
void SetMaterialImage(scene::TMaterial& material, const TImageRef& image, std::string name = {});

// The material's picture, or null.
const TImage* PictureOf(const scene::TMaterial& material);

}  // namespace trevona
