#pragma once
// Decoded pictures (wood grains, colour swatches, room images) and the cache
// that makes every picture file decoded once. Images are immutable once made
// and shared by reference: a material that "copies" another material's image
// copies the reference, and a later load into the source gives the source a
// new reference, so the copy never changes (copy-on-write without copying).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace trevona {

struct TImage {
  int Width = 0;
  int Height = 0;
  int Channels = 3;  // 3: RGB, 4: RGBA
  std::vector<std::uint8_t> Pixels;  // rows from the top, Width * Channels bytes each
  // Identity of this picture for the GPU: a renderer uploads one texture per
  // serial, whatever number of materials share the picture.
  std::uint64_t Serial = 0;

  // Pixel i as 0xRRGGBB (alpha ignored).
  std::uint32_t RgbAt(int x, int y) const;
};

using TImageRef = std::shared_ptr<const TImage>;

// An image that cannot be loaded. The text is what the user sees.
class TImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Could not open file: <path>"
std::string CouldNotOpenFileText(const std::filesystem::path& path);

// Makes a new image with a fresh serial (pixels are moved in).
TImageRef MakeImage(int width, int height, int channels, std::vector<std::uint8_t> pixels);
TImageRef MakeSolidImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Decodes a JPEG file with libjpeg (always to RGB). A missing file throws
// TImageError("Could not open file: <path>"); a file that is no valid JPEG
// throws TImageError with the decoder's message.
TImageRef DecodeJpegFile(const std::filesystem::path& path);
TImageRef DecodeJpegMemory(const std::uint8_t* data, std::size_t size, const std::string& nameForErrors);

// Encodes RGB or RGBA (alpha dropped) as a baseline JPEG. False when the file
// cannot be written.
bool WriteJpegFile(const TImage& image, const std::filesystem::path& path, int quality = 90);

// Every picture file is decoded once and then shared. An entry is decoded
// again only when the file on disk changed (size or modification time), so
// replacing a wood image shows at its next load. A file that disappeared is an
// error at its next load even when it was decoded before.
class TImageCache {
 public:
  TImageRef Load(const std::filesystem::path& path);
  std::size_t DecodeCount() const;  // files decoded since construction or ResetCounters
  std::size_t LoadCount() const;    // calls of Load
  void ResetCounters();
  void Clear();

 private:
  struct Entry {
    TImageRef Image;
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Time;
  };
  mutable std::mutex Mutex_;
  std::unordered_map<std::string, Entry> Entries_;
  std::size_t Decodes_ = 0;
  std::size_t Loads_ = 0;
};

// The program's one cache.
TImageCache& SharedImageCache();

}  // namespace trevona
