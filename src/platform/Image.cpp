/*
 * Turns JPEG bytes into shared, immutable RGB images, and writes images back as JPEG.
 * DecodeJpegFile reads a whole file into memory and passes it to DecodeJpegMemory. That function
 * runs libjpeg through DecodeInto and wraps the pixels with MakeImage, which stamps a fresh
 * serial. TImageCache::Load sits in front of this path, keyed by the normalised absolute path, and
 * decodes again only when the file's size or write time differs from its stored entry.
 */
#include "platform/Image.h"

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

namespace trevona {

namespace {

// Starts at 1, so every image MakeImage returns has a serial other than the default 0. fetch_add
// keeps serials distinct across threads.
std::atomic<std::uint64_t> NextSerial{1};
// 8192 x 8192 is 67,108,864 pixels, about 201 MB as RGB.
constexpr std::uint64_t kMaxPixels = 8192ull * 8192ull;

// libjpeg reports fatal errors through error_exit, which must not return; we
// jump back to the caller with the formatted message kept.
struct JpegErrorManager {
  // Must stay the first member: libjpeg holds a pointer to Base, and JpegErrorExit casts that
  // pointer back to the whole struct.
  jpeg_error_mgr Base;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->Message);
  // Returns to the setjmp in DecodeInto with value 1, which destroys the decompressor and reports
  // Message.
  std::longjmp(err->Jump, 1);
}

// Drops warnings and trace messages from a damaged but decodable file, so they neither print nor
// end the decode.
void JpegSilentWarning(j_common_ptr, int) {}

// Decodes into `out`; returns an empty string or the decoder's message.
// Kept free of objects with destructors between setjmp and the jumps.
std::string DecodeInto(const std::uint8_t* data, std::size_t size, TImage& out) {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  std::memset(&cinfo, 0, sizeof cinfo);
  cinfo.err = jpeg_std_error(&err.Base);
  err.Base.error_exit = JpegErrorExit;
  err.Base.emit_message = JpegSilentWarning;
  err.Message[0] = '\0';
  // setjmp answers 0 on the first pass and 1 after JpegErrorExit jumps. The fallback text covers a
  // format_message that wrote nothing.
  if (setjmp(err.Jump)) {
    jpeg_destroy_decompress(&cinfo);
    return err.Message[0] ? std::string(err.Message) : std::string("JPEG decoding failed");
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
  // With TRUE, a stream that holds only tables and no image is an error through error_exit.
  jpeg_read_header(&cinfo, TRUE);
  // A damaged or hostile header can claim a picture of gigabytes; texture
  // pictures are small.
  if (std::uint64_t(cinfo.image_width) * cinfo.image_height > kMaxPixels) {
    jpeg_destroy_decompress(&cinfo);
    return "the picture is too large (" + std::to_string(cinfo.image_width) + " x " +
           std::to_string(cinfo.image_height) + ")";
  }
  // Converts grayscale or YCbCr input to three bytes per pixel, which the fixed stride below
  // relies on.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out.Width = static_cast<int>(cinfo.output_width);
  out.Height = static_cast<int>(cinfo.output_height);
  out.Channels = 3;
  const std::size_t stride = static_cast<std::size_t>(out.Width) * 3;
  out.Pixels.resize(stride * static_cast<std::size_t>(out.Height));
  while (cinfo.output_scanline < cinfo.output_height) {
    // Each scanline lands directly in its own row of Pixels. Reading one row per call keeps
    // output_scanline equal to the row index.
    JSAMPROW row = out.Pixels.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return {};
}

}  // namespace

std::uint32_t TImage::RgbAt(int x, int y) const {
  // For x = 2, y = 1, Width = 4 and Channels = 3, the index is (4 + 2) * 3 = 18.
  const std::size_t i = (static_cast<std::size_t>(y) * Width + x) * Channels;
  return (std::uint32_t(Pixels[i]) << 16) | (std::uint32_t(Pixels[i + 1]) << 8) | Pixels[i + 2];
}

std::string CouldNotOpenFileText(const std::filesystem::path& path) {
  return "Could not open file: " + path.string();
}

TImageRef MakeImage(int width, int height, int channels, std::vector<std::uint8_t> pixels) {
  auto image = std::make_shared<TImage>();
  image->Width = width;
  image->Height = height;
  image->Channels = channels;
  image->Pixels = std::move(pixels);
  image->Serial = NextSerial.fetch_add(1);
  return image;
}

TImageRef MakeSolidImage(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // Always three bytes per pixel. A zero width or height gives an empty vector, and the loop does
  // not run.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 3);
  for (std::size_t i = 0; i < px.size(); i += 3) {
    px[i] = r;
    px[i + 1] = g;
    px[i + 2] = b;
  }
  return MakeImage(width, height, 3, std::move(px));
}

TImageRef DecodeJpegMemory(const std::uint8_t* data, std::size_t size, const std::string& nameForErrors) {
  // An empty buffer gets its own message before libjpeg sees it.
  if (size == 0) throw TImageError(nameForErrors + ": the file is empty, not a JPEG picture");
  TImage decoded;
  std::string error = DecodeInto(data, size, decoded);
  if (!error.empty()) throw TImageError(nameForErrors + ": " + error);
  if (decoded.Width <= 0 || decoded.Height <= 0) throw TImageError(nameForErrors + ": the picture is empty");
  // The pixels move into the shared image, so the local TImage's serial 0 never reaches a caller.
  return MakeImage(decoded.Width, decoded.Height, 3, std::move(decoded.Pixels));
}

TImageRef DecodeJpegFile(const std::filesystem::path& path) {
  std::error_code ec;
  // A directory or a missing path gets the same text as a file that fails to open. Passing ec
  // keeps is_regular_file from throwing.
  if (!std::filesystem::is_regular_file(path, ec)) throw TImageError(CouldNotOpenFileText(path));
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TImageError(CouldNotOpenFileText(path));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return DecodeJpegMemory(bytes.data(), bytes.size(), path.string());
}

bool WriteJpegFile(const TImage& image, const std::filesystem::path& path, int quality) {
  // Returns before fopen, so no empty file is created for an empty image.
  if (image.Width <= 0 || image.Height <= 0) return false;
  std::FILE* file = std::fopen(path.string().c_str(), "wb");
  if (!file) return false;
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  jpeg_stdio_dest(&cinfo, file);
  cinfo.image_width = static_cast<JDIMENSION>(image.Width);
  cinfo.image_height = static_cast<JDIMENSION>(image.Height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  // Each row is repacked to RGB, so an RGBA image loses its fourth byte. src steps by Channels:
  // for x = 2 in RGBA, bytes 8 to 10 are read.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(image.Width) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const std::uint8_t* src =
        image.Pixels.data() + static_cast<std::size_t>(cinfo.next_scanline) * image.Width * image.Channels;
    for (int x = 0; x < image.Width; ++x)
      for (int c = 0; c < 3; ++c) row[static_cast<std::size_t>(x) * 3 + c] = src[x * image.Channels + c];
    JSAMPROW rowPtr = row.data();
    jpeg_write_scanlines(&cinfo, &rowPtr, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // fclose's result decides the answer, since buffered bytes may only fail to reach the file when
  // they are flushed there.
  return std::fclose(file) == 0;
}

TImageRef TImageCache::Load(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // From one working directory, "a/../b.jpg" and "b.jpg" share one entry. If absolute fails, the
  // path is used as given.
  fs::path key = fs::absolute(path, ec).lexically_normal();
  if (ec) key = path;
  const std::string keyText = key.string();
  // The lock is held through the decode, so concurrent loads wait for each other and no entry is
  // decoded twice at once.
  std::unique_lock lock(Mutex_);
  ++Loads_;
  const bool exists = fs::is_regular_file(key, ec);
  const auto size = exists ? fs::file_size(key, ec) : 0;
  const auto time = exists ? fs::last_write_time(key, ec) : fs::file_time_type{};
  // A vanished file also loses its entry, so it is not served from memory afterwards.
  if (!exists || ec) {
    Entries_.erase(keyText);
    throw TImageError(CouldNotOpenFileText(path));
  }
  auto it = Entries_.find(keyText);
  // A hit counts as a load but not as a decode.
  if (it != Entries_.end() && it->second.Size == size && it->second.Time == time) return it->second.Image;
  TImageRef image;
  try {
    image = DecodeJpegFile(path);
  } catch (...) {
    Entries_.erase(keyText);
    throw;
  }
  ++Decodes_;
  // Replaces a stale entry. Images handed out earlier keep their own reference and serial.
  Entries_[keyText] = Entry{image, size, time};
  return image;
}

std::size_t TImageCache::DecodeCount() const {
  std::lock_guard lock(Mutex_);
  return Decodes_;
}

std::size_t TImageCache::LoadCount() const {
  std::lock_guard lock(Mutex_);
  return Loads_;
}

void TImageCache::ResetCounters() {
  std::lock_guard lock(Mutex_);
  Decodes_ = Loads_ = 0;
}

void TImageCache::Clear() {
  std::lock_guard lock(Mutex_);
  Entries_.clear();
}

TImageCache& SharedImageCache() {
  static TImageCache cache;
  return cache;
}

}  // namespace trevona
