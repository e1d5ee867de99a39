/*
 * Tests JPEG writing and decoding, and the image cache, inside a per-process temporary folder.
 * Each test writes solid-colour pictures with WriteJpegFile and decodes them back. It then checks
 * size, channels, colour within a tolerance and serials, and the errors for missing, corrupt or
 * oversized files. The cache test checks that one file reached by two spellings of its path is
 * decoded once, that a later modification time forces a new decode, and that vanished or broken
 * files throw.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "platform/Image.h"

namespace trevona {
namespace {

namespace fs = std::filesystem;

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps test runs in parallel processes out of each other's
    // folders.
    Dir = fs::temp_directory_path() / ("trevona-image-" + std::to_string(::getpid()));
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }
  fs::path Dir;
};

// Takes red from bit 16 up, green from bits 8-15 and blue from bits 0-7, and accepts each within
// 11 of the wanted value, since JPEG compression shifts colours slightly.
bool Near(std::uint32_t rgb, int r, int g, int b) {
  return std::abs(int(rgb >> 16) - r) < 12 && std::abs(int((rgb >> 8) & 255) - g) < 12 &&
         std::abs(int(rgb & 255) - b) < 12;
}

TEST_F(ImageTest, JpegRoundTripKeepsSizeAndColour) {
  ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(24, 16, 150, 100, 50), Dir / "Oak.jpg"));
  TImageRef image = DecodeJpegFile(Dir / "Oak.jpg");
  EXPECT_EQ(image->Width, 24);
  EXPECT_EQ(image->Height, 16);
  EXPECT_EQ(image->Channels, 3);
  EXPECT_TRUE(Near(image->RgbAt(5, 7), 150, 100, 50));
  EXPECT_NE(image->Serial, 0u);
  // Decoding the same file twice must still give two different serials.
  EXPECT_NE(image->Serial, DecodeJpegFile(Dir / "Oak.jpg")->Serial);
}

TEST_F(ImageTest, MissingAndCorruptFilesAreErrorsNotCrashes) {
  // The folder "Wood" is never created, so opening this path must fail.
  const fs::path missing = Dir / "Wood" / ".jpg";
  try {
    DecodeJpegFile(missing);
    FAIL();
  } catch (const TImageError& e) {
    EXPECT_EQ(std::string(e.what()), "Could not open file: " + missing.string());
  }
  // A folder is no picture either.
  EXPECT_THROW(DecodeJpegFile(Dir), TImageError);
  // An empty file, plain text and a short byte run must each throw, and each message must name the
  // file.
  for (std::string bytes : {std::string(), std::string("not a picture at all"),
                            std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11)}) {
    std::ofstream(Dir / "Bad.jpg", std::ios::binary) << bytes;
    try {
      DecodeJpegFile(Dir / "Bad.jpg");
      FAIL() << "decoded " << bytes.size() << " bytes";
    } catch (const TImageError& e) {
      EXPECT_NE(std::string(e.what()).find("Bad.jpg"), std::string::npos) << e.what();
    }
  }
}

TEST_F(ImageTest, AHeaderClaimingAHugePictureIsRefused) {
  ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(8, 8, 1, 2, 3), Dir / "Huge.jpg"));
  std::string bytes;
  {
    std::ifstream in(Dir / "Huge.jpg", std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // In a JPEG start-of-frame segment, offsets 5 to 8 past the marker hold the height and width,
  // two bytes each.
  const auto sof = bytes.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  for (int i : {5, 6, 7, 8}) bytes[sof + i] = char(0xEA);  // 60138 x 60138
  std::ofstream(Dir / "Huge.jpg", std::ios::binary | std::ios::trunc) << bytes;
  try {
    DecodeJpegFile(Dir / "Huge.jpg");
    FAIL();
  } catch (const TImageError& e) {
    EXPECT_NE(std::string(e.what()).find("too large"), std::string::npos) << e.what();
  }
}

TEST_F(ImageTest, CacheDecodesEachFileOnceUntilItChanges) {
  TImageCache cache;
  ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(8, 8, 200, 30, 30), Dir / "Red.jpg"));
  TImageRef a = cache.Load(Dir / "Red.jpg");
  // The test expects this spelling of the path to reach the same cached picture.
  TImageRef b = cache.Load(Dir / "." / "Red.jpg");
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(cache.DecodeCount(), 1u);
  EXPECT_EQ(cache.LoadCount(), 2u);

  // A replaced file is decoded again; holders of the old picture keep it.
  // The new file is stamped a second later than the old, as a file replaced
  // later is, however coarse the file system's clock.
  const fs::file_time_type decoded = fs::last_write_time(Dir / "Red.jpg");
  ASSERT_TRUE(WriteJpegFile(*MakeSolidImage(16, 8, 30, 30, 200), Dir / "Red.jpg"));
  fs::last_write_time(Dir / "Red.jpg", decoded + std::chrono::seconds(1));
  TImageRef c = cache.Load(Dir / "Red.jpg");
  EXPECT_EQ(cache.DecodeCount(), 2u);
  EXPECT_EQ(c->Width, 16);
  EXPECT_EQ(a->Width, 8);
  EXPECT_TRUE(Near(a->RgbAt(1, 1), 200, 30, 30));

  // A file that went away is an error even though it was decoded before.
  fs::remove(Dir / "Red.jpg");
  EXPECT_THROW(cache.Load(Dir / "Red.jpg"), TImageError);
  std::ofstream(Dir / "Red.jpg") << "garbage";
  EXPECT_THROW(cache.Load(Dir / "Red.jpg"), TImageError);
  // Failed loads do not count as decodes.
  EXPECT_EQ(cache.DecodeCount(), 2u);
}

}  // namespace
}  // namespace trevona
