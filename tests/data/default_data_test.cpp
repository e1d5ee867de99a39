// The default data folder that the build generates from data/sources: the
// program starts from it, so every file the start-up reads must be there,
// fit the others and hold values a cabinet shop would accept.
#include <gtest/gtest.h>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "cabinet/CabinetRecord.h"
#include "cabinet/DesktopRecord.h"
#include "skin/SkinScheme.h"
#include "cabinet/WoodBuildRecord.h"
#include "platform/Files.h"

namespace trevona {
namespace {

// The generated default data folder that every test here reads.
const fs::path kData = TREVONA_TEST_DATA;

// Reads a list file line by line. A missing file fails the test once here and yields an empty
// list, so loops over it do nothing instead of crashing.
std::vector<std::string> List(const std::string& file) {
  auto lines = ReadTextList(kData / file);
  EXPECT_TRUE(lines) << file << " is missing";
  return lines ? *lines : std::vector<std::string>{};
}

// The record is value-initialised, so after a failed read later checks see zeros rather than stray
// memory.
TCabinetRecord ReadTemplate(const std::string& file) {
  TCabinetRecord r{};
  auto res = ReadCabinetFile(kData / file, r);
  EXPECT_TRUE(res) << res.Error;
  return r;
}

// Looks up the named dimension. An unknown name fails here and yields NaN, which then makes every
// equality check on it fail too.
double Dim(const TCabinetRecord& r, std::string_view name) {
  int i = DimensionIndex(name);
  EXPECT_GE(i, 0) << name;
  return i >= 0 ? r.dims[i] : NAN;
}

// Returns the index of a material category by name. An unknown name fails the test and falls back
// to category 0.
int Category(std::string_view name) {
  for (int i = 0; i < kCategoryCount; ++i)
    if (kMaterialCategoryNames[i] == name) return i;
  ADD_FAILURE() << name;
  return 0;
}

// Inches per millimetre, used for the metric drilling values: 32 mm is about 1.26 in.
constexpr double kMm = 0.03937;

TEST(DefaultData, TemplatesAreTheUsualBaseCabinetAndItsFramelessTwin) {
  struct Case {
    const char* file;
    bool faceFrame;
    double stile;  // face stiles and rails: 1 1/2 in. hardwood, or the 3/4 in. carcass edge
  };
  // The face-frame and frameless templates go through the same checks; the only expected
  // differences are the stile width and IsFaceFrame.
  for (const Case& c : {Case{"FFCab.dat", true, 1.5}, Case{"FLCab.dat", false, 0.75}}) {
    SCOPED_TRACE(c.file);
    TCabinetRecord r = ReadTemplate(c.file);
    EXPECT_EQ(Dim(r, "Cabinet Height"), 34.5);
    EXPECT_EQ(Dim(r, "Cabinet Width"), 24.0);
    EXPECT_EQ(Dim(r, "Cabinet Depth"), 24.0);
    EXPECT_EQ(Dim(r, "Toekick Height"), 4.5);
    for (const char* d : {"Stile Face Left Width", "Stile Face Right Width", "Rail Face Top Width",
                          "Rail Face Bottom Width", "Rail Mid Width"})
      EXPECT_EQ(Dim(r, d), c.stile) << d;
    for (const char* cat : {"Cabinet Top", "Cabinet Bottom", "Cabinet Side Left", "Cabinet Side Right",
                            "Cabinet Shelves", "Partitions/Dividers", "Cabinet Toekick"}) {
      EXPECT_EQ(r.thk[Category(cat)], 0.75) << cat;
      EXPECT_EQ(r.mat[Category(cat)].Get(), "Oak ply") << cat;
    }
    EXPECT_EQ(r.thk[Category("Cabinet Back")], 0.25);
    EXPECT_EQ(r.mat[Category("Cabinet Face Frame")].Get(), "Oak");
    EXPECT_EQ(r.thk[Category("Cabinet Face Frame")], 0.75);
    EXPECT_EQ(r.IsFaceFrame(), c.faceFrame);
    // One section: one drawer over one door, an adjustable shelf behind it.
    EXPECT_EQ(r.SectionCount, 1);
    EXPECT_EQ(r.Sections[0][SectionByte::LowerDrawers], 1);
    EXPECT_EQ(r.Sections[0][SectionByte::LowerDoors], 1);
    EXPECT_EQ(r.Sections[0][SectionByte::LowerShelves], 1);
    // Sections[1] and Sections[2] all zero is what makes the template a single section.
    for (int b = 0; b < kSectionBlockSize; ++b) {
      EXPECT_EQ(r.Sections[1][b], 0);
      EXPECT_EQ(r.Sections[2][b], 0);
    }
    EXPECT_EQ(r.Parts[PartsItem::CabinetBack], 1);
    EXPECT_EQ(r.Parts[PartsItem::Toekick], 1);
    EXPECT_EQ(r.Parts[PartsItem::DrawerBoxA1], 1);
    EXPECT_EQ(r.Parts[PartsItem::DrawerFaceA1], 1);
    EXPECT_EQ(r.Milling[MillingItem::ShelvesAdjustable], 1);
    EXPECT_EQ(r.WoodName.Get(), "Oak");
    EXPECT_EQ(r.Waste, 15);
    EXPECT_GE(r.NumberPanels, 1);
    EXPECT_LE(r.NumberPanels, 4);
    // A template's note would follow every cabinet made from it into the
    // library list, whatever that cabinet became.
    EXPECT_EQ(r.Note(), "");
    // Clamping works on a copy so r is left untouched. Returning false here means the clamp found
    // nothing to change.
    TCabinetRecord clamped = r;
    EXPECT_FALSE(ClampCabinetRecord(clamped)) << "a template holds counts the program would change";
  }
}

// Every named dimension must be positive except the two overlay-top values. Every category must
// name a listed material at its own thickness. Every category must hold the same material as the
// Oak build file.
TEST(DefaultData, TemplatesFillEveryValueAShopNeeds) {
  auto kinds = List("WoodO.inf");
  auto fracs = List("Frac.inf");
  auto names = List("WoodM.inf");
  // The name a cut list prices: the category's kind and thickness must be a material.
  auto inLists = [&](const std::string& kind, double thickness) {
    for (std::size_t i = 0; i < kinds.size() && i < fracs.size() && i < names.size(); ++i)
      if (kinds[i] == kind && ParseNumber(fracs[i]) == thickness && names[i].rfind(kind + "-", 0) == 0) return true;
    return false;
  };
  TWoodBuildRecord oak{};
  // The Oak build file, read once for both templates.
  ASSERT_TRUE(ReadRecordFile(kData / "Wood" / "Oak.kbl", oak));

  for (const char* file : {"FFCab.dat", "FLCab.dat"}) {
    SCOPED_TRACE(file);
    TCabinetRecord r = ReadTemplate(file);
    for (int i = 0; i < kNamedDimensionCount; ++i) {
      std::string_view name = kDimensionNames[i];
      if (name == "Overlay Top Length" || name == "Overlay Top Width")
        EXPECT_EQ(r.dims[i], 0.0) << name << ": a top sits flush";
      else
        EXPECT_GT(r.dims[i], 0.0) << name;
    }
    // Dimension slots past the named ones must stay zero.
    for (int i = kNamedDimensionCount; i < kDimensionCount; ++i) EXPECT_EQ(r.dims[i], 0.0);
    for (int c = 0; c < kCategoryCount; ++c) {
      EXPECT_GT(r.thk[c], 0.0) << kMaterialCategoryNames[c];
      EXPECT_TRUE(inLists(r.mat[c].Get(), r.thk[c])) << kMaterialCategoryNames[c] << ": " << r.mat[c].Get();
      // Saving the cabinet writes these into the wood's build file.
      EXPECT_EQ(r.mat[c].Raw(), oak.CategoryMaterial[c].Raw()) << kMaterialCategoryNames[c];
    }
    for (int i = 22; i < 43; ++i) EXPECT_EQ(r.thk[i], 0.0);
    EXPECT_EQ(r.mat[50].Get(), "Glass");
    EXPECT_TRUE(inLists("Glass", r.thk[Machining::GlassThickness]));

    // A raised door's panel is its frame over the wood's divisor; a flat drawer
    // face is as thick as its frame.
    ASSERT_EQ(r.Parts[PartsItem::RaisedDoor], 1);
    EXPECT_DOUBLE_EQ(r.thk[Category("Door Panel")],
                     r.thk[Category("Door Face Frame")] / oak.RaisedDivisors[RaisedDivisor::DoorPanel]);
    ASSERT_EQ(r.Parts[PartsItem::RaisedDrawerFace], 0);
    EXPECT_EQ(r.thk[Category("Drawer Face")], r.thk[Category("Drawer Face Frame")]);

    // Switch pairs the option rules keep together.
    EXPECT_TRUE(!r.Milling[MillingSwitch::LineBoreEnable] || r.Milling[MillingItem::ShelvesAdjustable]) << "line boring needs Shelves Adjustable";
    EXPECT_TRUE(!r.Milling[MillingItem::ShelvesAdjustable] || !r.Milling[MillingItem::DadoShelves]) << "adjustable shelves are not dadoed";
    EXPECT_TRUE(!r.Milling[MillingItem::DadoBack] || r.Milling[MillingItem::BackInside]) << "a dadoed back sits inside";
    EXPECT_TRUE(!(r.Milling[MillingItem::DadoDrawerBacks] || r.Milling[MillingItem::DadoDrawerFronts]) || r.Milling[MillingItem::DadoDrawerSides]) << "drawer bottoms run in the side dados";
    EXPECT_TRUE(r.Parts[PartsItem::MullionDoor] || r.Sections[0][SectionByte::LowerDoors] <= 2) << "more than two doors need a mullion";

    // Over-cut is 0.025 in. The holes are spaced 32 mm, the first at 37 mm, with a 5 mm bore, all
    // converted through kMm. The 1e-9 tolerance absorbs rounding in the stored doubles.
    EXPECT_EQ(r.thk[Machining::OverCut], 0.025);
    EXPECT_NEAR(r.thk[Machining::HoleSpacing], 32 * kMm, 1e-9);
    EXPECT_NEAR(r.thk[Machining::FirstHole], 37 * kMm, 1e-9);
    EXPECT_NEAR(r.thk[Machining::HoleDiameter], 5 * kMm, 1e-9);
    EXPECT_GT(r.thk[Machining::SecondHole], r.thk[Machining::FirstHole]);
    // Both hole rows stand in front of the back.
    EXPECT_LT(r.thk[Machining::SecondHole],
              Dim(r, "Cabinet Depth") - r.thk[Category("Cabinet Face Frame")] * r.IsFaceFrame() -
                  Dim(r, "Inset Back Cabinet") - r.thk[Category("Cabinet Back")]);
    EXPECT_EQ(r.thk[Machining::HoleDepth], 0.375);
    EXPECT_LT(r.thk[Machining::HoleDepth], r.thk[Category("Cabinet Side Left")]);

    // The dimension editor cuts a drawer deeper than the cabinet less 2 in.
    EXPECT_LE(Dim(r, "Drawer Depth") + 2.0, Dim(r, "Cabinet Depth"));
    // The drawer and its rail leave a door opening, and four drawers fit the face.
    double opening = Dim(r, "Cabinet Height") - Dim(r, "Toekick Height") - Dim(r, "Rail Face Top Width") -
                     Dim(r, "Rail Face Bottom Width");
    // The door gets whatever the drawer A1 opening and the mid rail leave.
    double door = opening - Dim(r, "Opening/Drawer A1") - Dim(r, "Rail Mid Width");
    EXPECT_GT(door, 15.0);
    // Four drawers need three mid rails between them.
    EXPECT_LE(4 * Dim(r, "Opening/Drawer A1") + 3 * Dim(r, "Rail Mid Width"), opening);
    // Faces overlap the frame without meeting across the rail between them.
    EXPECT_LT(2 * Dim(r, "Overlay Door Height"), Dim(r, "Rail Mid Width"));
    EXPECT_LT(2 * Dim(r, "Overlay Drawer Height"), Dim(r, "Rail Mid Width"));
  }

  // The frameless rule ties the face widths to the carcass thicknesses at
  // every rebuild; the template already holds them so.
  TCabinetRecord fl = ReadTemplate("FLCab.dat");
  EXPECT_EQ(Dim(fl, "Rail Face Top Width"), fl.thk[Category("Cabinet Top")]);
  EXPECT_EQ(Dim(fl, "Rail Face Bottom Width"), fl.thk[Category("Cabinet Bottom")]);
  EXPECT_EQ(Dim(fl, "Stile Face Left Width"), fl.thk[Category("Cabinet Side Left")]);
  EXPECT_EQ(Dim(fl, "Stile Face Right Width"), fl.thk[Category("Cabinet Side Right")]);
  for (const char* d : {"Mullion Width", "Rail Partition Width", "Rail Mid Width", "Mullion Drawer Width"})
    EXPECT_EQ(Dim(fl, d), fl.thk[Category("Partitions/Dividers")]) << d;
}

// Writes FFCab.dat 100 bytes short to a temporary file and reads it into a record already holding
// FLCab. The read must fail with a message naming damage and leave the record exactly as it was.
TEST(DefaultData, TruncatedTemplateIsRefusedAndTheRecordKept) {
  auto bytes = ReadWholeFile(kData / "FFCab.dat");
  ASSERT_TRUE(bytes);
  // The template file is exactly the record's size, so the cut copy is 100 bytes short of a full
  // record.
  ASSERT_EQ(bytes->size(), sizeof(TCabinetRecord));
  fs::path cut = fs::temp_directory_path() / ("trevona-cut-" + std::to_string(::getpid()) + ".dat");
  ASSERT_TRUE(WriteFileAtomic(cut, std::string_view(*bytes).substr(0, bytes->size() - 100)));

  TCabinetRecord r = ReadTemplate("FLCab.dat");
  TCabinetRecord before = r;
  auto res = ReadCabinetFile(cut, r);
  EXPECT_FALSE(res);
  EXPECT_NE(res.Error.find("damaged"), std::string::npos) << res.Error;
  // memcmp over the whole record catches any byte the failed read touched.
  EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
  fs::remove(cut);
}

// Line i of each of the four material lists describes the same material, so the lists must match
// in length and agree line by line.
TEST(DefaultData, MaterialListsRunParallelByLine) {
  auto names = List("WoodM.inf"), prices = List("WoodP.inf"), kinds = List("WoodO.inf"), fracs = List("Frac.inf");
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(prices.size(), names.size());
  EXPECT_EQ(kinds.size(), names.size());
  EXPECT_EQ(fracs.size(), names.size());
  std::set<std::string> nameSet(names.begin(), names.end());
  EXPECT_EQ(nameSet.size(), names.size()) << "a material is listed twice";
  // The loop is bounded by all four sizes, so a length mismatch already reported cannot index past
  // a shorter list.
  for (std::size_t i = 0; i < names.size() && i < prices.size() && i < kinds.size() && i < fracs.size(); ++i) {
    // The kind must be the name's text before its first hyphen.
    EXPECT_EQ(names[i].substr(0, names[i].find('-')), kinds[i]) << names[i];
    auto price = ParseNumber(prices[i]);
    ASSERT_TRUE(price) << prices[i];
    EXPECT_GT(*price, 0.0) << names[i];
    auto t = ParseNumber(fracs[i]);
    ASSERT_TRUE(t) << fracs[i];
    EXPECT_GT(*t, 0.0);
    EXPECT_LE(kinds[i].size(), 25u) << "a cabinet's material name holds 25 characters";
  }
  // Every default in WoodDefault.inf must be a listed material name.
  for (const std::string& d : List("WoodDefault.inf")) EXPECT_TRUE(nameSet.count(d)) << d;

  auto selected = List("Selected.inf"), real = List("SelectedReal.inf"), widths = List("Width.inf"),
       lengths = List("Length.inf");
  ASSERT_FALSE(selected.empty()) << "the special list keeps at least one entry";
  EXPECT_EQ(real.size(), selected.size());
  EXPECT_EQ(widths.size(), selected.size());
  EXPECT_EQ(lengths.size(), selected.size());
  for (std::size_t i = 0; i < selected.size() && i < real.size() && i < widths.size() && i < lengths.size(); ++i) {
    // The selected name's position in WoodM.inf picks its thickness line in Frac.inf.
    auto at = std::find(names.begin(), names.end(), selected[i]);
    ASSERT_NE(at, names.end()) << selected[i];
    std::string lower = selected[i];
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    // Lowercased so "Ply" and "MDF" match whatever their case.
    EXPECT_TRUE(lower.find("ply") != std::string::npos || lower.find("mdf") != std::string::npos) << selected[i];
    std::string thickness = fracs[at - names.begin()];
    EXPECT_EQ(real[i], selected[i].substr(0, selected[i].find('-')) + "-" + thickness);
    auto w = ParseNumber(widths[i]), l = ParseNumber(lengths[i]);
    ASSERT_TRUE(w && l);
    // A stock sheet must be at least 24 in wide, and its length no shorter than its width.
    EXPECT_GE(*w, 24.0);
    EXPECT_GE(*l, *w);
  }
}

TEST(DefaultData, ListFilesEndEveryLineWithCrLf) {
  for (const char* file : {"WoodDefault.inf", "WoodM.inf", "WoodP.inf", "WoodO.inf", "Frac.inf", "Selected.inf",
                           "SelectedReal.inf", "Width.inf", "Length.inf", "Grains.inf", "Wall.inf", "Floor.inf",
                           "ApplianceColor.inf", "WindowColor.inf", "CNCSettings.inf", "LableFormat.txt"}) {
    auto bytes = ReadWholeFile(kData / file);
    ASSERT_TRUE(bytes) << file;
    // At least two bytes are required so the final two-byte substr is in range.
    ASSERT_GE(bytes->size(), 2u) << file;
    EXPECT_EQ(bytes->substr(bytes->size() - 2), "\r\n") << file;
    for (std::size_t i = 0; i < bytes->size(); ++i) {
      // Every LF must follow a CR and every CR must precede an LF, so no line ends bare.
      if ((*bytes)[i] == '\n') {
        EXPECT_TRUE(i > 0 && (*bytes)[i - 1] == '\r') << file << " byte " << i;
      }
      if ((*bytes)[i] == '\r') {
        EXPECT_TRUE(i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') << file << " byte " << i;
      }
    }
  }
}

TEST(DefaultData, NameListsHoldTheEntriesStartUpSelects) {
  struct Case {
    const char* file;
    std::size_t minimum;   // start-up selects entry minimum - 1
    std::size_t capacity;  // the record field that stores a choice
  };
  for (const Case& c : {Case{"Grains.inf", 23, 25}, Case{"Wall.inf", 15, 40}, Case{"Floor.inf", 30, 40},
                        Case{"ApplianceColor.inf", 1, 40}, Case{"WindowColor.inf", 4, 40}}) {
    // Entries must be unique plain file names no longer than the record field that stores a
    // choice, since the image test joins them into paths.
    auto names = List(c.file);
    EXPECT_GE(names.size(), c.minimum) << c.file;
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << c.file;
    for (const std::string& n : names) {
      EXPECT_TRUE(IsPlainFileName(n)) << c.file << ": " << n;
      EXPECT_LE(n.size(), c.capacity) << c.file << ": " << n;
    }
  }
  auto grains = List("Grains.inf");
  // Textures compare a material's first word with the grain, so a grain is one word.
  for (const std::string& g : grains) EXPECT_EQ(g.find(' '), std::string::npos) << g;
  for (const char* g : {"ChestNut", "Oak"})
    EXPECT_NE(std::find(grains.begin(), grains.end(), g), grains.end()) << g;
}

// Decodes a whole JPEG file; false with a message when it is none.
struct JpegErrors {
  // Manager must stay the first member: libjpeg hands its address back as cinfo->err, and
  // JumpOnError casts that pointer to the whole struct.
  jpeg_error_mgr Manager;
  // The setjmp point in DecodeJpeg that JumpOnError returns to.
  std::jmp_buf Jump;
  // Holds the formatted libjpeg error, or the layout message set by DecodeJpeg.
  char Message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error_exit, which would end the process. It formats the error into
// Message and longjmps back into DecodeJpeg.
void JumpOnError(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->Message);
  std::longjmp(e->Jump, 1);
}

// Decodes the whole image as RGB, one scanline at a time, into row, which must hold 256 * 3 bytes.
// On success row holds the last scanline. Width and height are set as soon as decompression
// starts, even if the layout check then refuses the image.
bool DecodeJpeg(const unsigned char* data, unsigned long size, int* width, int* height, JpegErrors* errors,
                unsigned char* row) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&errors->Manager);
  errors->Manager.error_exit = JumpOnError;
  // setjmp returns nonzero when JumpOnError jumps back; the decompressor is destroyed there before
  // returning false.
  if (setjmp(errors->Jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  *width = static_cast<int>(cinfo.output_width);
  *height = static_cast<int>(cinfo.output_height);
  // A width over 256 would overrun the caller's row buffer, and only three-component output fits
  // its layout.
  if (cinfo.output_width > 256 || cinfo.output_components != 3) {
    std::snprintf(errors->Message, sizeof errors->Message, "unexpected layout");
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, &row, 1);
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// Each list's names are turned into the image paths to check: 64-pixel colour swatches in the data
// folder, and 128-pixel grain, part and room images in their subfolders.
TEST(DefaultData, EveryImageTheListsNameIsAJpegOfItsSize) {
  std::vector<std::pair<fs::path, int>> images;
  for (const char* swatch : {"Red", "White", "Black", "Blue", "DkGreen", "Yellow"})
    images.push_back({kData / (std::string(swatch) + ".jpg"), 64});
  for (const char* room : {"Ceiling", "Clock", "Gold", "Winter", "River"})
    images.push_back({kData / "Room" / (std::string(room) + ".jpg"), 128});
  for (const std::string& g : List("Grains.inf")) images.push_back({kData / "Wood" / (g + ".jpg"), 128});
  // Parts take the image of the first word of their material's name.
  for (const std::string& k : List("WoodO.inf"))
    images.push_back({kData / "Wood" / (k.substr(0, k.find(' ')) + ".jpg"), 128});
  for (const char* list : {"Wall.inf", "Floor.inf", "ApplianceColor.inf", "WindowColor.inf"})
    for (const std::string& n : List(list)) images.push_back({kData / "Room" / (n + ".jpg"), 128});

  // One row buffer, sized for DecodeJpeg's 256-pixel limit, is reused for every image.
  std::vector<unsigned char> row(256 * 3);
  for (const auto& [path, size] : images) {
    auto bytes = ReadWholeFile(path);
    ASSERT_TRUE(bytes) << path << " is missing";
    int w = 0, h = 0;
    // Zeroed so Message stays empty unless decoding fails.
    JpegErrors errors{};
    EXPECT_TRUE(DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), &w, &h, &errors,
                           row.data()))
        << path << ": " << errors.Message;
    EXPECT_EQ(w, size) << path;
    EXPECT_EQ(h, size) << path;
  }
}

// In each grain's build file, every kind named for doors, drawers and categories must be a listed
// kind, and both choices must index the six-entry build arrays.
TEST(DefaultData, EveryGrainHasABuildFileOfKnownMaterials) {
  auto kinds = List("WoodO.inf");
  std::set<std::string> known(kinds.begin(), kinds.end());
  for (const std::string& g : List("Grains.inf")) {
    SCOPED_TRACE(g);
    TWoodBuildRecord r{};
    auto res = ReadRecordFile(kData / "Wood" / (g + ".kbl"), r);
    ASSERT_TRUE(res) << res.Error;
    for (int i = 0; i < 6; ++i) {
      EXPECT_TRUE(known.count(r.DoorBuild[i].Get())) << r.DoorBuild[i].Get();
      EXPECT_TRUE(known.count(r.DrawerBuild[i].Get())) << r.DrawerBuild[i].Get();
    }
    ASSERT_GE(r.DoorBuildChoice, 0);
    ASSERT_LT(r.DoorBuildChoice, 6);
    ASSERT_GE(r.DrawerBuildChoice, 0);
    ASSERT_LT(r.DrawerBuildChoice, 6);
    for (int c = 0; c < kCategoryCount; ++c) EXPECT_TRUE(known.count(r.CategoryMaterial[c].Get())) << c;
    // Loading a build copies the chosen kinds into the drawer and door categories.
    for (int c = 14; c <= 17; ++c) EXPECT_EQ(r.CategoryMaterial[c].Raw(), r.DrawerBuild[r.DrawerBuildChoice].Raw());
    for (int c = 18; c <= 21; ++c) EXPECT_EQ(r.CategoryMaterial[c].Raw(), r.DoorBuild[r.DoorBuildChoice].Raw());
    EXPECT_EQ(r.DoorBuild[r.DoorBuildChoice].Get(), g) << "a grain's doors are of the grain itself";
    // A divisor of at least 1 keeps a raised panel no thicker than its frame, since the panel is
    // the frame thickness over the divisor.
    for (double d : r.RaisedDivisors) EXPECT_GE(d, 1.0);
  }
}

TEST(DefaultData, DesktopRecordStartsInSixteenthsWithGreenArrows) {
  auto bytes = ReadWholeFile(kData / "Desktop.inf");
  ASSERT_TRUE(bytes);
  // The file's exact size is checked before the record is read from it.
  EXPECT_EQ(bytes->size(), 136u);
  TDesktopRecord d{};
  ASSERT_TRUE(ReadRecordFile(kData / "Desktop.inf", d));
  EXPECT_EQ(d.FractionsOn, 1);
  EXPECT_EQ(d.LowResolution, 1);
  EXPECT_EQ(d.DecimalsOn, 0);
  EXPECT_GE(d.TextSize3D, 0.8);
  EXPECT_LE(d.TextSize3D, 1.5);
  EXPECT_GE(d.TextSpacing, 30);
  EXPECT_LE(d.TextSpacing, 150);
  EXPECT_GE(d.PrintZoom, 1);
  EXPECT_LE(d.PrintZoom, 10);
  EXPECT_GT(d.ViewerFontSize, 0);
  EXPECT_GT(d.PrintFontSize, 0);
  EXPECT_EQ(d.ArrowTexture.Get(), "DkGreen.jpg");
  // The arrow texture is looked up directly in the data folder, not in a subfolder.
  EXPECT_TRUE(fs::exists(kData / d.ArrowTexture.Get()));
}

// CNCSettings.inf holds three lines. LableFormat.txt holds seven comma-separated lines: the first
// needs two numbers after its name and the rest one, each a positive whole number.
TEST(DefaultData, CncSettingsAndLabelFormatReadAsTheProgramReadsThem) {
  auto cnc = List("CNCSettings.inf");
  ASSERT_EQ(cnc.size(), 3u);
  EXPECT_EQ(ParseNumber(cnc[0]), 0.375);  // 3/8 in. router bit
  EXPECT_EQ(ParseNumber(cnc[1]), 0.125);  // 1/8 in. saw kerf
  EXPECT_EQ(cnc[2], "");                  // no nest folder chosen yet

  auto labels = List("LableFormat.txt");
  ASSERT_EQ(labels.size(), 7u);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Splits on every comma; the text after the last comma becomes the final field.
    for (std::size_t at; (at = labels[i].find(',', start)) != std::string::npos; start = at + 1)
      fields.push_back(labels[i].substr(start, at - start));
    fields.push_back(labels[i].substr(start));
    ASSERT_GE(fields.size(), i == 0 ? 3u : 2u) << labels[i];
    // Field 0 is the name, so the numbers start at field 1.
    for (std::size_t f = 1; f < (i == 0 ? 3u : 2u); ++f) {
      auto v = ParseNumber(fields[f]);
      ASSERT_TRUE(v) << labels[i];
      EXPECT_EQ(*v, std::floor(*v)) << labels[i];
      EXPECT_GT(*v, 0) << labels[i];
    }
  }
}

// The skin: scheme files the program loads whole, each naming a tab pair
// of the main window, and the ten tab pictures as bitmap files.
TEST(DefaultData, SkinSchemesAndTabPictures) {
  // LoadSchemes reads the schemes from SkinFolder. The two tab lists name the five picture pairs
  // that a scheme's TabIndex chooses from.
  TXiGradient skin;
  skin.SkinFolder = kData;
  skin.Tab = {"Tan.bpx", "Blue.bpx", "Cyan.bpx", "Red.bpx", "Silver.bpx"};
  skin.TabActive = {"TanActive.bpx", "BlueActive.bpx", "CyanActive.bpx", "RedActive.bpx", "SilverActive.bpx"};
  skin.LoadSchemes();
  ASSERT_GE(skin.SchemeMax, 3);
  for (const std::string& name : skin.SchemeNames) {
    SCOPED_TRACE(name);
    auto bytes = ReadWholeFile(kData / name);
    ASSERT_TRUE(bytes);
    // Each scheme file must be exactly the size of its record.
    EXPECT_EQ(bytes->size(), sizeof(TSchemeRecord));
    TSchemeRecord r{};
    ASSERT_TRUE(ReadSchemeFile(kData / name, r));
    EXPECT_GE(r.TabIndex, 0);
    EXPECT_LT(r.TabIndex, 5);
    // Face and text colours must differ for each of the nine kinds.
    for (int kind = 0; kind < 9; ++kind) EXPECT_NE(SchemeEntry(r, saFace, kind), SchemeEntry(r, saText, kind)) << kind;
  }
  for (const std::string& list : {std::string("Tan"), std::string("Blue"), std::string("Cyan"), std::string("Red"), std::string("Silver")})
    for (const std::string& name : {list + ".bpx", list + "Active.bpx"}) {
      SCOPED_TRACE(name);
      auto bytes = ReadWholeFile(kData / name);
      ASSERT_TRUE(bytes);
      // More than the 54 bytes of a BMP's 14-byte file header and 40-byte info header.
      ASSERT_GT(bytes->size(), 54u);
      EXPECT_EQ(bytes->substr(0, 2), "BM");
      std::uint32_t size = 0;
      // Bytes 2 to 5 of a BMP hold the size of the whole file.
      std::memcpy(&size, bytes->data() + 2, 4);
      EXPECT_EQ(size, bytes->size());
    }
}

// The 3D view's background is the starting scheme's screen colour and the
// dimension labels start in the colour of White.jpg: the labels must stand
// out from it far beyond what a reader needs (contrast of relative
// luminances; 4.5 is the usual floor for small text).
double Luminance(int r, int g, int b) {
  // Turns an sRGB channel into linear light: values at or below 0.03928 scale linearly, and the
  // rest follow the 2.4 power curve.
  auto lin = [](int c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  // Weights the linear red, green and blue; white gives 1.0 and black 0.
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

TEST(DefaultData, WhiteLabelsReadOnTheStartingSchemesScreen) {
  TXiGradient skin;
  skin.SkinFolder = kData;
  skin.LoadSchemes();
  ASSERT_GT(skin.SchemeMax, 0);
  TDesktopRecord desktop{};
  ASSERT_TRUE(ReadRecordFile(kData / "Desktop.inf", desktop));
  ASSERT_GE(desktop.SkinIndex, 0);
  ASSERT_LT(desktop.SkinIndex, skin.SchemeMax);
  TSchemeRecord r{};
  // The SkinIndex in Desktop.inf picks the starting scheme from SchemeNames, so its screen colour
  // is the background.
  ASSERT_TRUE(ReadSchemeFile(kData / skin.SchemeNames[std::size_t(desktop.SkinIndex)], r));
  const TColour screen = SchemeEntry(r, saFace, skScreen);

  auto bytes = ReadWholeFile(kData / "White.jpg");
  ASSERT_TRUE(bytes);
  std::vector<unsigned char> row(256 * 3);
  int w = 0, h = 0;
  JpegErrors errors{};
  ASSERT_TRUE(DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes->data()), bytes->size(), &w, &h, &errors,
                         row.data()));
  // After DecodeJpeg, row holds the image's last scanline, and its middle pixel stands for the
  // label colour.
  const unsigned char* label = row.data() + 3 * (w / 2);
  const double a = Luminance(RedOf(screen), GreenOf(screen), BlueOf(screen));
  const double b = Luminance(label[0], label[1], label[2]);
  // Contrast ratio of the lighter over the darker luminance: white on black gives (1 + 0.05) / (0
  // + 0.05) = 21, and the test asks for more than 7.
  const double contrast = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
  EXPECT_GT(contrast, 7.0) << std::hex << screen;
}

// Each folder must exist in the data folder, even when it starts empty.
TEST(DefaultData, StartUpFoldersExist) {
  for (const char* folder : {"Cabinets", "Projects", "Wood", "Room", "Picture", "DXFFolder"})
    EXPECT_TRUE(fs::is_directory(kData / folder)) << folder;
}

}  // namespace
}  // namespace trevona
