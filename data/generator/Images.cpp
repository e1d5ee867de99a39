/*
 * Draws small square RGB pictures from a named pattern and one or two colours, and encodes them as
 * JPEG in memory. ParsePattern and ParseColour turn source text into a Pattern and an Rgb.
 * DrawImage fills a size x size x 3 byte buffer row by row, taking its variation from a Noise
 * generator seeded by a string, so the same seed reproduces the same picture. EncodeJpeg hands
 * that buffer to libjpeg through Compress, which catches library faults with setjmp and longjmp
 * and lets EncodeJpeg report them as an exception.
 */
#include "Images.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace datagen {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Small deterministic generator (xorshift32), seeded by an FNV-1a hash.
class Noise {
 public:
  // FNV-1a: start from the offset basis, then xor in each byte and multiply by the prime. A zero
  // state would make xorshift return zeros forever, so a zero hash is replaced by 1.
  explicit Noise(std::string_view seed) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : seed) h = (h ^ c) * 16777619u;
    state_ = h ? h : 1u;
  }
  // xorshift32 with shifts 13, 17 and 5; from a nonzero state it never reaches zero.
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  // Uniform in [-1, 1].
  double Unit() { return (Next() & 0xFFFFFF) / double(0xFFFFFF) * 2.0 - 1.0; }

 private:
  std::uint32_t state_;
};

// Rounds to the nearest integer, then clamps to a byte, so 262.6 gives 255 and -3.4 gives 0.
std::uint8_t Clamp(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Linear blend per channel: t = 0 gives a, t = 1 gives b. With a.R = 200, b.R = 100 and t = 0.25,
// the result is 175.
Rgb Mix(Rgb a, Rgb b, double t) {
  return {Clamp(a.R + (b.R - a.R) * t), Clamp(a.G + (b.G - a.G) * t), Clamp(a.B + (b.B - a.B) * t)};
}

// Adds the same offset to every channel, so a positive d brightens the colour and a negative d
// darkens it, with each channel clamped.
Rgb Shade(Rgb c, double d) { return {Clamp(c.R + d), Clamp(c.G + d), Clamp(c.B + d)}; }

}  // namespace

// Exact, case-sensitive match against the lowercase names; out is left untouched on failure.
bool ParsePattern(std::string_view name, Pattern& out) {
  static const std::pair<std::string_view, Pattern> names[] = {
      {"flat", Pattern::Flat},   {"noise", Pattern::Noise}, {"grain", Pattern::Grain},
      {"brushed", Pattern::Brushed}, {"tile", Pattern::Tile}, {"brick", Pattern::Brick},
      {"checker", Pattern::Checker}, {"scene", Pattern::Scene}, {"clock", Pattern::Clock}};
  for (const auto& [n, p] : names)
    if (n == name) {
      out = p;
      return true;
    }
  return false;
}

// Two hex digits per channel, red first, in either case: "FF8000" gives 255, 128, 0. Any other
// length, or any non-hex character, returns false and leaves out unchanged.
bool ParseColour(std::string_view hex, Rgb& out) {
  if (hex.size() != 6) return false;
  unsigned v[3];
  for (int i = 0; i < 3; ++i) {
    unsigned x = 0;
    for (int j = 0; j < 2; ++j) {
      char c = hex[2 * i + j];
      x <<= 4;
      if (c >= '0' && c <= '9') x |= c - '0';
      else if (c >= 'A' && c <= 'F') x |= c - 'A' + 10;
      else if (c >= 'a' && c <= 'f') x |= c - 'a' + 10;
      else return false;
    }
    v[i] = x;
  }
  out = {std::uint8_t(v[0]), std::uint8_t(v[1]), std::uint8_t(v[2])};
  return true;
}

// The noise is drawn in a fixed order: phase, rings, one value per row, one per column, then
// per-pixel values in row-major order for the patterns that use them. Reordering these draws
// changes every picture for a given seed.
std::vector<std::uint8_t> DrawImage(Pattern pattern, Rgb first, Rgb second, int size, std::string_view seed) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3);
  Noise noise(seed);
  const double n = size;
  // Per-image variation of the grain so no two species look alike.
  const double phase = noise.Unit() * kPi;
  // Ring count lies between 5 and 7 across the board width.
  const double rings = 5.0 + 2.0 * std::abs(noise.Unit());
  std::vector<double> rowShade(size), fibre(size);
  for (int y = 0; y < size; ++y) rowShade[y] = noise.Unit();
  for (int x = 0; x < size; ++x) fibre[x] = noise.Unit();

  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgb c = first;
      switch (pattern) {
        case Pattern::Flat:
          break;
        case Pattern::Noise:
          c = Shade(first, noise.Unit() * 10.0);
          break;
        case Pattern::Grain: {
          // Growth rings of a flat-sawn board: long stripes along y, slowly
          // bending, unevenly spaced, with fine fibres along the stripes.
          double u = x / n, v = y / n;
          // Horizontal position bent by two sine waves of y, so the stripes run along y and wander
          // slightly from side to side.
          double pos = u + 0.035 * std::sin(2 * kPi * v + phase) + 0.012 * std::sin(2 * kPi * 2 * v + 2 * phase);
          double ring = rings * pos + 0.35 * std::sin(2 * kPi * 1.3 * pos + phase);
          // t lies in 0..1. Raising it to the fourth power keeps most pixels near the first
          // colour: t = 0.5 becomes 0.0625.
          double t = 0.5 + 0.5 * std::sin(2 * kPi * ring);
          t = t * t * t * t;  // thin dark late-wood lines on lighter early wood
          c = Shade(Mix(first, second, t), fibre[x] * 7.0 + noise.Unit() * 4.0);
          break;
        }
        case Pattern::Brushed:
          c = Shade(first, rowShade[y] * 12.0 + noise.Unit() * 3.0);
          break;
        case Pattern::Tile: {
          // A 4 x 4 grid of cells. For size 64 the cells are 16 pixels wide, with a 2-pixel grout
          // line of the second colour at each multiple of 16.
          int cell = size / 4;
          bool grout = (x % cell) < 2 || (y % cell) < 2;
          c = grout ? second : Shade(first, noise.Unit() * 5.0);
          break;
        }
        case Pattern::Brick: {
          // Bricks are size/8 high and size/4 wide; odd rows are shifted by half a brick. For size
          // 128 that gives 16 x 32 bricks, with row 1 shifted by 16. The per-brick tint ((row*7 +
          // column*3) % 5 - 2) * 4 takes the values -8, -4, 0, 4 and 8.
          int h = size / 8, w = size / 4;
          int row = y / h;
          int xs = (x + (row % 2) * (w / 2)) % size;
          bool mortar = (y % h) < 2 || (xs % w) < 2;
          c = mortar ? second : Shade(first, noise.Unit() * 8.0 + ((row * 7 + xs / w * 3) % 5 - 2) * 4.0);
          break;
        }
        case Pattern::Checker: {
          int cell = size / 4;
          // Cells whose row and column indices sum to an odd number take the second colour, giving
          // a 4 x 4 checkerboard.
          c = ((x / cell + y / cell) % 2) ? second : first;
          c = Shade(c, noise.Unit() * 3.0);
          break;
        }
        case Pattern::Scene: {
          // The top 55% uses the first colour, brightened towards the top edge by up to 22. The
          // rest uses the second colour with noise.
          double v = y / n;
          if (v < 0.55) c = Shade(first, (0.55 - v) * 40.0);
          else c = Shade(second, noise.Unit() * 8.0);
          break;
        }
        case Pattern::Clock: {
          // Offsets are measured from pixel centres to the image centre, and r is normalised so
          // that 1 is the half-width. The ring covers 0.86 < r < 0.96.
          double dx = x + 0.5 - n / 2, dy = y + 0.5 - n / 2;
          double r = std::sqrt(dx * dx + dy * dy) / (n / 2);
          bool ring = r > 0.86 && r < 0.96;
          // Hands at ten past ten.
          auto onHand = [&](double angle, double length) {
            double hx = std::sin(angle), hy = -std::cos(angle);
            double along = (dx * hx + dy * hy) / (n / 2);
            double across = std::abs(dx * hy - dy * hx);
            return along > 0 && along < length && across < 1.5;
          };
          // The short hand sits at 10.2/12 of a turn with length 0.5; the long hand sits at 2/12
          // of a turn with length 0.75.
          bool hand = onHand(2 * kPi * 10.2 / 12, 0.5) || onHand(2 * kPi * 2 / 12, 0.75);
          c = (ring || hand) ? second : first;
          break;
        }
      }
      // Row-major layout with 3 bytes per pixel in R, G, B order.
      std::size_t at = (static_cast<std::size_t>(y) * size + x) * 3;
      rgb[at] = c.R;
      rgb[at + 1] = c.G;
      rgb[at + 2] = c.B;
    }
  }
  return rgb;
}

namespace {

// libjpeg reports faults by calling error_exit, which must not return; the
// jump leaves the encoder from a frame that holds no C++ objects.
struct JpegErrors {
  // Manager must stay the first member: cinfo->err points at it, and JumpOnJpegError casts that
  // pointer back to the whole struct.
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

// The message is formatted into the struct before jumping, so EncodeJpeg can still read it after
// Compress returns false.
void JumpOnJpegError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->Message);
  std::longjmp(errors->Jump, 1);
}

bool Compress(const std::uint8_t* rgb, int size, int quality, unsigned char** buffer, unsigned long* length,
              JpegErrors* errors) {
  jpeg_compress_struct cinfo;
  cinfo.err = jpeg_std_error(&errors->Manager);
  errors->Manager.error_exit = JumpOnJpegError;
  // setjmp returns 0 on the direct call. When an error jumps back here, it returns nonzero, and
  // the half-built encoder is destroyed before false is returned.
  if (setjmp(errors->Jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  // jpeg_mem_dest allocates and grows the output buffer itself when *buffer is null; the caller
  // releases it with free.
  jpeg_mem_dest(&cinfo, buffer, length);
  cinfo.image_width = static_cast<JDIMENSION>(size);
  cinfo.image_height = static_cast<JDIMENSION>(size);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // Passing TRUE as force_baseline limits the quantisation tables to baseline JPEG values.
  jpeg_set_quality(&cinfo, quality, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // libjpeg's row type is non-const, so the const pixels are cast. The encoder only reads the
    // rows, one scanline of size*3 bytes at a time.
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<std::size_t>(cinfo.next_scanline) * size * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

// The encoded bytes are copied into a string before the buffer is freed. free runs on both the
// success and the failure path, before the exception is thrown.
std::string EncodeJpeg(const std::vector<std::uint8_t>& rgb, int size, int quality) {
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  JpegErrors errors{};
  bool ok = Compress(rgb.data(), size, quality, &buffer, &length, &errors);
  std::string out;
  if (ok) out.assign(reinterpret_cast<const char*>(buffer), length);
  std::free(buffer);
  if (!ok) throw std::runtime_error(std::string("JPEG encoder: ") + errors.Message);
  return out;
}

}  // namespace datagen
