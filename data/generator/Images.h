#pragma once
// The texture images of the data folder: small pictures drawn from a pattern
// and one or two colours, written as baseline JPEG with libjpeg.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace datagen {

struct Rgb {
  std::uint8_t R, G, B;
};

enum class Pattern { Flat, Noise, Grain, Brushed, Tile, Brick, Checker, Scene, Clock };

// Returns false when `name` is no pattern.
bool ParsePattern(std::string_view name, Pattern& out);
// "C8A165" -> colour; returns false for anything but six hex digits.
bool ParseColour(std::string_view hex, Rgb& out);

// Square RGB image (size x size x 3 bytes). The noise is seeded from `seed`,
// so the same name always gives the same picture.
std::vector<std::uint8_t> DrawImage(Pattern pattern, Rgb first, Rgb second, int size, std::string_view seed);

// Baseline JPEG of a square RGB image.
std::string EncodeJpeg(const std::vector<std::uint8_t>& rgb, int size, int quality = 90);

}  // namespace datagen
