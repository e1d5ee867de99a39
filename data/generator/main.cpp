// Writes the default data folder from the readable sources:
//   trevona_datagen <sources> <output>
// Every value comes from the text files in <sources>; this program checks
// that they fit together (each material a cabinet names is in the material
// lists, each image a list names is drawn, ...) and refuses to write a data
// folder that the program could not start from.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Images.h"
#include "Sources.h"
#include "cabinet/CabinetRecord.h"
#include "cabinet/DesktopRecord.h"
#include "skin/SkinScheme.h"
#include "cabinet/WoodBuildRecord.h"
#include "platform/Files.h"

namespace datagen {
namespace {

using trevona::FormatNumber;

// Any write failure becomes a runtime_error, which stops Generate; main prints it and exits with
// 1.
void Write(const fs::path& path, std::string_view bytes) {
  if (auto res = trevona::WriteFileAtomic(path, bytes); !res) throw std::runtime_error(res.Error);
}

void WriteList(const fs::path& path, const std::vector<std::string>& lines) {
  if (auto res = trevona::WriteTextList(path, lines); !res) throw std::runtime_error(res.Error);
}

template <typename T>
void WriteRecord(const fs::path& path, const T& record) {
  if (auto res = trevona::WriteRecordFile(path, record); !res) throw std::runtime_error(res.Error);
}

// Lowercases byte by byte with tolower on unsigned char values, which affects ASCII letters in the
// default locale.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A kind counts as sheet goods when its lowercase name contains "ply" or "mdf" anywhere, for
// example "Birch Plywood".
bool IsSheetGoods(const std::string& name) {
  std::string l = Lower(name);
  return l.find("ply") != std::string::npos || l.find("mdf") != std::string::npos;
}

// The characters before the first blank: the word the textures look up.
std::string SpeciesWord(const std::string& name) { return name.substr(0, name.find(' ')); }

// ---------------------------------------------------------------- materials

struct Material {
  std::string Kind;
  double Thickness = 0;
  std::string Name;  // kind-fraction
  double Price = 0;
  // Derived from the kind name; LoadMaterials requires it to match whether a stock sheet size was
  // given.
  bool Sheet = false;
  // Stock sheet size in inches; it stays 0 for solid wood.
  double SheetWidth = 0, SheetLength = 0;
};

// Names holds "kind-fraction" names such as "Oak-3/4", which templates must match. Kinds holds
// bare kinds, which wood builds must match.
struct Materials {
  std::vector<Material> List;
  std::set<std::string> Kinds;
  std::set<std::string> Names;
};

// Each line reads "kind | thickness | price [| width x length]". The thickness becomes part of the
// name through FractionText, so it must be a whole number of sixteenths that is not whole inches.
Materials LoadMaterials(const fs::path& sources) {
  Materials m;
  for (const SourceLine& line : ReadSourceLines(sources / "Materials.txt")) {
    auto f = SplitFields(line.Text, '|');
    if (f.size() != 3 && f.size() != 4) Fail(line.Where, "expected kind | thickness | price [| width x length]");
    Material mat;
    mat.Kind = f[0];
    if (mat.Kind.empty() || mat.Kind.size() > 25) Fail(line.Where, "a material kind has 1 to 25 characters");
    // With "-" banned in kinds, the "-" that joins kind and fraction is the first one in every
    // material name.
    if (mat.Kind.find('-') != std::string::npos) Fail(line.Where, "a material kind holds no \"-\"");
    if (mat.Kind.front() == ' ') Fail(line.Where, "a material kind starts with its species word");
    mat.Thickness = ParseLength(f[1], line.Where);
    mat.Name = mat.Kind + "-" + FractionText(mat.Thickness, line.Where);
    mat.Price = ParseNumber(f[2], line.Where);
    if (mat.Price <= 0) Fail(line.Where, "a price is above 0");
    mat.Sheet = IsSheetGoods(mat.Kind);
    if (f.size() == 4) {
      auto size = SplitFields(f[3], 'x');
      if (size.size() != 2) Fail(line.Where, "a stock sheet reads width x length");
      mat.SheetWidth = ParseLength(size[0], line.Where);
      mat.SheetLength = ParseLength(size[1], line.Where);
      // The width must be positive and the length at least the width: 48 x 96 passes, 96 x 48
      // fails.
      if (mat.SheetWidth <= 0 || mat.SheetLength < mat.SheetWidth)
        Fail(line.Where, "a stock sheet is at least as long as it is wide");
    }
    if (mat.Sheet != (f.size() == 4))
      Fail(line.Where, mat.Sheet ? "sheet goods need their stock sheet size" : "only sheet goods (ply, mdf) have a stock sheet");
    // Uniqueness is by full name, so one kind may be listed at several thicknesses, but the same
    // kind and thickness twice fails.
    if (!m.Names.insert(mat.Name).second) Fail(line.Where, "\"" + mat.Name + "\" is listed twice");
    m.Kinds.insert(mat.Kind);
    m.List.push_back(mat);
  }
  if (m.List.empty()) Fail("Materials.txt", "lists no material");
  return m;
}

// The lists are parallel. Line i of WoodM, WoodP, WoodO and Frac describes the same material.
// Selected, SelectedReal, Width and Length are parallel over sheet goods only. SelectedReal writes
// the thickness as a decimal ("Birch Ply-0.75") where Selected uses the fraction.
void WriteMaterialLists(const Materials& m, const fs::path& out) {
  std::vector<std::string> names, prices, kinds, fracs, selected, selectedReal, widths, lengths;
  for (const Material& mat : m.List) {
    names.push_back(mat.Name);
    prices.push_back(FormatNumber(mat.Price));
    kinds.push_back(mat.Kind);
    fracs.push_back(FormatNumber(mat.Thickness));
    if (mat.Sheet) {
      selected.push_back(mat.Name);
      selectedReal.push_back(mat.Kind + "-" + FormatNumber(mat.Thickness));
      widths.push_back(FormatNumber(mat.SheetWidth));
      lengths.push_back(FormatNumber(mat.SheetLength));
    }
  }
  if (selected.empty()) Fail("Materials.txt", "the sheet-goods list needs at least one entry");
  WriteList(out / "WoodDefault.inf", names);
  WriteList(out / "WoodM.inf", names);
  WriteList(out / "WoodP.inf", prices);
  WriteList(out / "WoodO.inf", kinds);
  WriteList(out / "Frac.inf", fracs);
  WriteList(out / "Selected.inf", selected);
  WriteList(out / "SelectedReal.inf", selectedReal);
  WriteList(out / "Width.inf", widths);
  WriteList(out / "Length.inf", lengths);
}

// -------------------------------------------------------------- name lists

struct NameList {
  std::string File;
  std::vector<std::string> Names;
};

// One name a line; names become file names, so each is a plain file name.
NameList LoadNames(const fs::path& sources, const std::string& file, std::size_t minimum, std::size_t capacity,
                   bool oneWord) {
  // minimum is the count the list needs so that the entry start-up selects exists: index 22 needs
  // 23 names. capacity is the longest name allowed.
  NameList list{file, {}};
  std::set<std::string> seen;
  for (const SourceLine& line : ReadSourceLines(sources / file)) {
    // Every name must pass IsPlainFileName and fit the capacity, because the names later serve as
    // image or record file names.
    if (!trevona::IsPlainFileName(line.Text) || line.Text.size() > capacity)
      Fail(line.Where, "a name is a plain file name of at most " + std::to_string(capacity) + " characters");
    // Only the grain list sets oneWord, which refuses any name containing a blank.
    if (oneWord && line.Text.find(' ') != std::string::npos) Fail(line.Where, "a grain name is one word");
    if (!seen.insert(line.Text).second) Fail(line.Where, "\"" + line.Text + "\" is listed twice");
    list.Names.push_back(line.Text);
  }
  if (list.Names.size() < minimum)
    Fail(file, "the program selects entry " + std::to_string(minimum) + " at start-up; list at least that many");
  return list;
}

// ------------------------------------------------------------------ images

struct ImageSpec {
  std::string Folder, Name, Where;
  Pattern Kind;
  Rgb First, Second;
};

// Each line reads "folder | name | pattern | colour [| colour]". The key "folder/name", for
// example "Wood/Oak", indexes the map and also seeds the noise, so an entry always draws the same
// picture. Moving an image to another folder changes its picture.
std::map<std::string, ImageSpec> LoadImages(const fs::path& sources) {
  std::map<std::string, ImageSpec> images;
  for (const SourceLine& line : ReadSourceLines(sources / "Images.txt")) {
    auto f = SplitFields(line.Text, '|');
    if (f.size() != 4 && f.size() != 5) Fail(line.Where, "expected folder | name | pattern | colour [| colour]");
    ImageSpec image;
    image.Folder = f[0];
    image.Name = f[1];
    image.Where = line.Where;
    if (image.Folder != "." && image.Folder != "Wood" && image.Folder != "Room")
      Fail(line.Where, "an image lies in \".\", \"Wood\" or \"Room\"");
    if (!trevona::IsPlainFileName(image.Name)) Fail(line.Where, "\"" + image.Name + "\" is no plain file name");
    if (!ParsePattern(f[2], image.Kind)) Fail(line.Where, "\"" + f[2] + "\" is no pattern");
    if (!ParseColour(f[3], image.First)) Fail(line.Where, "\"" + f[3] + "\" is no colour (six hex digits)");
    // With one colour given, the second colour repeats the first, so grout, mortar and similar
    // marks take the same colour.
    image.Second = image.First;
    if (f.size() == 5 && !ParseColour(f[4], image.Second)) Fail(line.Where, "\"" + f[4] + "\" is no colour");
    std::string key = image.Folder + "/" + image.Name;
    if (images.count(key)) Fail(line.Where, key + " is listed twice");
    images.emplace(key, image);
  }
  return images;
}

// Checks only that Images.txt lists the image; WriteImages draws every listed image, so listing it
// is enough for the file to exist.
void Require(const std::map<std::string, ImageSpec>& images, const std::string& folder, const std::string& name,
             const std::string& why) {
  if (!images.count(folder + "/" + name))
    Fail("Images.txt", "no image " + folder + "/" + name + ".jpg for " + why);
}

// Swatches in the data folder itself are 64 pixels square; Wood and Room pictures are 128.
int ImageSize(const std::string& folder) { return folder == "." ? 64 : 128; }

void WriteImages(const std::map<std::string, ImageSpec>& images, const fs::path& out) {
  for (const auto& [key, image] : images) {
    int size = ImageSize(image.Folder);
    auto rgb = DrawImage(image.Kind, image.First, image.Second, size, key);
    // The folder "." means the output folder itself.
    fs::path dir = image.Folder == "." ? out : out / image.Folder;
    Write(dir / (image.Name + ".jpg"), EncodeJpeg(rgb, size));
  }
}

// -------------------------------------------------------------- wood build

const std::vector<std::string> kBodyParts = {"Cabinet Top",     "Cabinet Bottom",       "Cabinet Side Left",
                                             "Cabinet Side Right", "Cabinet Nailers",   "Cabinet Shelves",
                                             "Cabinet Toekick", "Cabinet Rail Carcass", "Cabinet Blind Panel",
                                             "Partitions/Dividers"};
const std::vector<std::string> kFaceParts = {"Cabinet Face Frame", "Cabinet Side Frame", "Cabinet Back Frame"};

// Linear search over the category names; returns -1 when the name is not one of them.
int CategoryIndex(const std::string& name) {
  for (int i = 0; i < trevona::kCategoryCount; ++i)
    if (trevona::kMaterialCategoryNames[i] == name) return i;
  return -1;
}

// Replaces every "{wood}", which is 6 characters long, starting again from the beginning each
// time: "{wood} Ply" for Oak gives "Oak Ply".
std::string Substitute(std::string text, const std::string& wood) {
  for (std::size_t at; (at = text.find("{wood}")) != std::string::npos;) text.replace(at, 6, wood);
  return text;
}

// Builds one TWoodBuildRecord per grain from WoodBuild.txt. [*] gives the common values and a
// [grain] block overrides them key by key. Every kind named must be in Materials.txt, and every
// section must be "*" or a grain.
std::map<std::string, trevona::TWoodBuildRecord> BuildWoods(const fs::path& sources, const NameList& grains,
                                                           const Materials& materials) {
  KeyValueSource src(sources / "WoodBuild.txt");
  std::set<std::string> grainSet(grains.Names.begin(), grains.Names.end());
  for (const std::string& section : src.Sections())
    if (section != "*" && !grainSet.count(section))
      Fail(src.Name(), "[" + section + "] is no grain of Grains.txt");

  std::map<std::string, trevona::TWoodBuildRecord> builds;
  for (const std::string& wood : grains.Names) {
    // The grain's own block overrides the common one, key by key.
    auto lookup = [&](const std::string& key, bool required) -> const Entry* {
      if (src.Has(wood, key)) return &src.Get(wood, key);
      if (src.Has("*", key)) return &src.Get("*", key);
      if (required) Fail(src.Name(), "[*] misses \"" + key + "\"");
      return nullptr;
    };
    // Substitutes the grain into the value, then requires the resulting kind to exist in
    // Materials.txt.
    auto kind = [&](const Entry& e) {
      std::string k = Substitute(e.Value, wood);
      if (!materials.Kinds.count(k)) Fail(e.Where, "\"" + k + "\" (for " + wood + ") is no kind of Materials.txt");
      return k;
    };
    // Both blocks are scanned for unknown keys. The set of known keys is built once, on first use,
    // as a function-local static.
    for (const std::string& section : {std::string("*"), wood})
      for (const std::string& key : src.Keys(section)) {
        static const std::set<std::string> known = [] {
          std::set<std::string> k = {"Door Build Choice", "Drawer Build Choice", "Body Parts", "Back", "Face Parts",
                                     "Divisor Drawer Face", "Divisor Door Panel", "Divisor Back",
                                     "Divisor Left Side", "Divisor Right Side"};
          for (int i = 1; i <= 6; ++i) {
            k.insert("Door Build " + std::to_string(i));
            k.insert("Drawer Build " + std::to_string(i));
          }
          for (auto n : trevona::kMaterialCategoryNames) k.insert(std::string(n));
          return k;
        }();
        if (!known.count(key)) Fail(src.Get(section, key).Where, "\"" + key + "\" is no build choice");
      }

    // Value-initialised, so any slot not set below stays zero or empty.
    trevona::TWoodBuildRecord r{};
    for (int i = 0; i < 6; ++i) {
      // Six door and six drawer build slots, read from the keys "Door Build 1" to "Door Build 6"
      // and "Drawer Build 1" to "Drawer Build 6". All twelve are required.
      r.DoorBuild[i].SetRaw(kind(*lookup("Door Build " + std::to_string(i + 1), true)));
      r.DrawerBuild[i].SetRaw(kind(*lookup("Drawer Build " + std::to_string(i + 1), true)));
    }
    // Slots are 1-based in the source and stored 0-based: "3" becomes 2. Non-whole values and
    // values outside 1..6 fail.
    auto choice = [&](const std::string& key) {
      const Entry& e = *lookup(key, true);
      double v = ParseNumber(e.Value, e.Where, true);
      if (v < 1 || v > 6) Fail(e.Where, "a build choice names a slot 1 to 6");
      return static_cast<int>(v) - 1;
    };
    r.DoorBuildChoice = choice("Door Build Choice");
    r.DrawerBuildChoice = choice("Drawer Build Choice");

    // One key fills every category of a group, for example "Body Parts" sets all ten body
    // categories.
    auto setGroup = [&](const std::vector<std::string>& group, const std::string& key) {
      std::string k = kind(*lookup(key, true));
      for (const std::string& name : group) r.CategoryMaterial[CategoryIndex(name)].SetRaw(k);
    };
    setGroup(kBodyParts, "Body Parts");
    setGroup({"Cabinet Back"}, "Back");
    setGroup(kFaceParts, "Face Parts");
    // Categories 14 to 17 copy the chosen drawer build and 18 to 21 the chosen door build: with
    // Drawer Build Choice "2", DrawerBuild[1] goes into 14..17. In the loop below, keys named
    // after single categories override only those below 14; naming a higher one fails.
    for (int c = 14; c <= 17; ++c) r.CategoryMaterial[c] = r.DrawerBuild[r.DrawerBuildChoice];
    for (int c = 18; c <= 21; ++c) r.CategoryMaterial[c] = r.DoorBuild[r.DoorBuildChoice];
    for (int c = 0; c < trevona::kCategoryCount; ++c)
      if (const Entry* e = lookup(std::string(trevona::kMaterialCategoryNames[c]), false)) {
        if (c >= 14) Fail(e->Where, "drawer and door categories follow the build choices");
        r.CategoryMaterial[c].SetRaw(kind(*e));
      }

    const char* divisors[] = {"Divisor Drawer Face", "Divisor Door Panel", "Divisor Back", "Divisor Left Side",
                              "Divisor Right Side"};
    // Five raised-panel divisors, each required, each at least 1; fractional values are allowed.
    for (int i = 0; i < 5; ++i) {
      const Entry& e = *lookup(divisors[i], true);
      r.RaisedDivisors[i] = ParseNumber(e.Value, e.Where);
      if (r.RaisedDivisors[i] < 1) Fail(e.Where, "a raised-panel divisor is at least 1");
    }
    builds.emplace(wood, r);
  }
  return builds;
}

// --------------------------------------------------------------- templates

const std::map<std::string, int> kSectionBytes = {
    {"Lower Shelves", 0},  {"Lower Drawers", 1},   {"Banked Drawers", 2},       {"Lower Doors", 3},
    {"Width Fixed", 4},    {"Partition", 5},       {"Partition Up", 6},         {"Partition Down", 7},
    {"Upper Shelves", 8},  {"Upper Doors", 9},     {"Lower Openings", 10},      {"Upper Openings", 11},
    {"Pull Outs", 12},     {"Pull Out Doors", 13}, {"Upper Drawers", 18},       {"Upper Drawer 1 Fixed", 19},
    {"Upper Drawer 2 Fixed", 20}, {"Upper Drawer 3 Fixed", 21}};

// Maps each key of a template's [Machining] section to the thk slot it fills.
const std::map<std::string, int> kMachining = {
    {"Dado/Rabbet OverCut", trevona::Machining::OverCut},
    {"Blind Dado/Rabbet EndPoint", trevona::Machining::BlindEndPoint},
    {"Hole Spacing", trevona::Machining::HoleSpacing},
    {"Hole Depth", trevona::Machining::HoleDepth},
    {"Second Hole Position", trevona::Machining::SecondHole},
    {"First Hole Position", trevona::Machining::FirstHole},
    {"Hole Diameter", trevona::Machining::HoleDiameter}};

// Any section not in the allowed set fails, including the unnamed section if keys stand before the
// first section line.
void CheckSections(const KeyValueSource& src, const std::set<std::string>& allowed) {
  for (const std::string& s : src.Sections())
    if (!allowed.count(s)) Fail(src.Name(), "[" + s + "] is no part of a cabinet template");
}

// Every key of the section must be one of `names` and every name given.
template <typename Names>
void CheckComplete(const KeyValueSource& src, const std::string& section, const Names& names) {
  // Fails on the first key that is not in names, then on the first name that is missing. Names
  // listed twice collapse into one.
  std::set<std::string> wanted(names.begin(), names.end());
  for (const std::string& key : src.Keys(section))
    if (!wanted.count(key)) Fail(src.Get(section, key).Where, "\"" + key + "\" is unknown in [" + section + "]");
  for (const std::string& name : wanted)
    if (!src.Has(section, name)) Fail(src.Name(), "[" + section + "] misses \"" + name + "\"");
}

// The text must be exactly "0" or "1"; "1.0" or "yes" fail.
std::uint8_t Switch(const Entry& e) {
  if (e.Value != "0" && e.Value != "1") Fail(e.Where, "a switch is 0 or 1");
  return e.Value == "1" ? 1 : 0;
}

// Reads one cabinet template into a TCabinetRecord, section by section. Most sections must hold
// exactly their expected keys. The record is then checked as a whole: against the range clamp, the
// drawer depth, and the wood's build record.
trevona::TCabinetRecord BuildTemplate(const fs::path& path, const Materials& materials, const NameList& grains,
                                      const std::map<std::string, trevona::TWoodBuildRecord>& builds) {
  using namespace trevona;
  KeyValueSource src(path);
  CheckSections(src, {"Dimensions", "Materials", "Machining", "Parts", "Milling", "Sections", "Cabinet"});
  TCabinetRecord r{};

  CheckComplete(src, "Dimensions", kDimensionNames);
  // dims is filled in kDimensionNames order; zero is allowed, negative lengths fail.
  for (int i = 0; i < kNamedDimensionCount; ++i) {
    const Entry& e = src.Get("Dimensions", std::string(kDimensionNames[i]));
    r.dims[i] = ParseLength(e.Value, e.Where);
    if (r.dims[i] < 0) Fail(e.Where, "a length is not negative");
  }

  // Each value reads "thickness, kind". For example "3/4, Oak" must name the material "Oak-3/4";
  // that stores thk[c] = 0.75 and mat[c] = "Oak". Glass, the extra last entry, goes to slot 50
  // instead of its index.
  std::vector<std::string> categories(kMaterialCategoryNames.begin(), kMaterialCategoryNames.end());
  categories.push_back("Glass");
  CheckComplete(src, "Materials", categories);
  for (std::size_t c = 0; c < categories.size(); ++c) {
    const Entry& e = src.Get("Materials", categories[c]);
    auto f = SplitFields(e.Value, ',');
    if (f.size() != 2) Fail(e.Where, "expected thickness, material kind");
    double thickness = ParseLength(f[0], e.Where);
    std::string name = f[1] + "-" + FractionText(thickness, e.Where);
    if (!materials.Names.count(name)) Fail(e.Where, "\"" + name + "\" is no material of Materials.txt");
    int slot = c < categories.size() - 1 ? static_cast<int>(c) : 50;
    r.thk[slot] = thickness;
    r.mat[slot].SetRaw(f[1]);
  }

  // Get fails first on a missing key; CheckComplete then catches any unknown extra key.
  for (const auto& [name, slot] : kMachining) {
    const Entry& e = src.Get("Machining", name);
    r.thk[slot] = ParseLength(e.Value, e.Where);
  }
  CheckComplete(src, "Machining", [] {
    std::vector<std::string> n;
    for (const auto& [name, slot] : kMachining) n.push_back(name);
    return n;
  }());
  // The over cut must lie between 0 and 0.035 inch.
  if (r.thk[Machining::OverCut] < 0 || r.thk[Machining::OverCut] > 0.035)
    Fail(src.Get("Machining", "Dado/Rabbet OverCut").Where, "the over cut is 0 to 0.035");

  std::vector<std::string> parts(kPartsItemNames.begin(), kPartsItemNames.end());
  parts.push_back("Face Frame Cabinet");
  CheckComplete(src, "Parts", parts);
  // The switches follow kPartsItemNames order; "Face Frame Cabinet" goes to its own byte,
  // kFaceFrameCabinetByte.
  for (int i = 0; i < kPartsItemCount; ++i) r.Parts[i] = Switch(src.Get("Parts", parts[i]));
  r.Parts[kFaceFrameCabinetByte] = Switch(src.Get("Parts", "Face Frame Cabinet"));

  const std::pair<const char*, int> switches[] = {{"Space Balls Off", MillingSwitch::SpaceBallsOff},
                                                  {"Bottom 50 Percent Dado", MillingSwitch::FiftyPercentDado},
                                                  {"Line Bore Enable", MillingSwitch::LineBoreEnable},
                                                  {"One Carcass Rail", MillingSwitch::OneCarcassRail},
                                                  {"One Nailer", MillingSwitch::OneNailer}};
  std::vector<std::string> milling(kMillingItemNames.begin(), kMillingItemNames.end());
  for (const auto& [name, slot] : switches) milling.push_back(name);
  CheckComplete(src, "Milling", milling);
  // The listed milling items fill the first slots; the five named switches go to their own slots.
  for (int i = 0; i < kMillingItemCount; ++i) r.Milling[i] = Switch(src.Get("Milling", milling[i]));
  for (const auto& [name, slot] : switches) r.Milling[slot] = Switch(src.Get("Milling", name));

  // Keys are either "Section Count" or "<letter> <name>": letter A to C selects section 0 to 2,
  // and name must be a key of kSectionBytes. "B Lower Drawers = 2" sets Sections[1][1] = 2. Counts
  // not given stay 0.
  for (const std::string& key : src.Keys("Sections")) {
    const Entry& e = src.Get("Sections", key);
    double v = ParseNumber(e.Value, e.Where, true);
    if (v < 0 || v > 255) Fail(e.Where, "a count is 0 to 255");
    if (key == "Section Count") {
      r.SectionCount = static_cast<std::uint8_t>(v);
      continue;
    }
    // Letters before 'A' give a negative index and later letters, lowercase included, give one
    // above 2; both fail below.
    int section = key.size() > 2 && key[1] == ' ' ? key[0] - 'A' : -1;
    auto byte = kSectionBytes.find(section >= 0 ? key.substr(2) : std::string());
    if (section < 0 || section > 2 || byte == kSectionBytes.end())
      Fail(e.Where, "\"" + key + "\" is no section count (\"A Lower Drawers\" ...)");
    r.Sections[section][byte->second] = static_cast<std::uint8_t>(v);
  }
  // Called only for its failure: Section Count is the one key this section must hold.
  src.Get("Sections", "Section Count");

  // "Note" may stand only empty: the note of a template would go with every
  // cabinet made from it, whatever that cabinet became.
  std::vector<std::string> cabinetKeys{"Number Panels", "Waste", "Wood", "File Name"};
  // Adding Note only when it is present means CheckComplete neither demands it nor rejects it.
  if (src.Has("Cabinet", "Note")) cabinetKeys.push_back("Note");
  CheckComplete(src, "Cabinet", cabinetKeys);
  const Entry& panels = src.Get("Cabinet", "Number Panels");
  // Only wholeness is checked here; the range check comes from ClampCabinetRecord below.
  r.NumberPanels = static_cast<std::int32_t>(ParseNumber(panels.Value, panels.Where, true));
  const Entry& waste = src.Get("Cabinet", "Waste");
  r.Waste = static_cast<std::int32_t>(ParseNumber(waste.Value, waste.Where, true));
  const Entry& wood = src.Get("Cabinet", "Wood");
  // The wood must be a listed grain. That also guarantees builds.at below finds its record,
  // because BuildWoods makes one for every grain.
  if (std::find(grains.Names.begin(), grains.Names.end(), wood.Value) == grains.Names.end())
    Fail(wood.Where, "\"" + wood.Value + "\" is no grain of Grains.txt");
  r.WoodName.SetRaw(wood.Value);
  const Entry& file = src.Get("Cabinet", "File Name");
  if (!trevona::IsPlainFileName(file.Value) || file.Value.size() > 30)
    Fail(file.Where, "a cabinet file name is a plain name of at most 30 characters");
  r.FileName.SetRaw(file.Value);
  if (src.Has("Cabinet", "Note")) {
    const Entry& note = src.Get("Cabinet", "Note");
    if (!note.Value.empty())
      Fail(note.Where, "a template carries no note: every cabinet made from it would be listed with it");
  }

  // The program keeps these in range itself; a template must already be.
  TCabinetRecord copy = r;
  // The clamp runs on a copy so r stays as read; a true result is taken to mean some value was out
  // of range.
  if (ClampCabinetRecord(copy)) Fail(src.Name(), "a section count, NumberPanels (1-4) or Waste (0-25) is out of range");
  // The dimension editor would cut a longer drawer at once.
  if (r.dims[27] + 2.0 > r.dims[2]) Fail(src.Get("Dimensions", "Drawer Depth").Where, "Drawer Depth + 2 exceeds Cabinet Depth");
  // Saving the cabinet rewrites the wood's build file with the cabinet's
  // materials; a template that differed would change the build file at start-up.
  const TWoodBuildRecord& build = builds.at(wood.Value);
  // Every category material must equal the one the wood's build record gives it.
  for (int c = 0; c < kCategoryCount; ++c)
    if (build.CategoryMaterial[c].Raw() != r.mat[c].Raw())
      Fail(src.Get("Materials", std::string(kMaterialCategoryNames[c])).Where,
           "\"" + r.mat[c].Raw() + "\" differs from \"" + build.CategoryMaterial[c].Raw() + "\" of Wood/" +
               wood.Value + ".kbl (WoodBuild.txt)");
  return r;
}

// ------------------------------------------------------- settings records

trevona::TDesktopRecord BuildDesktop(const fs::path& sources, const std::map<std::string, ImageSpec>& images) {
  // Desktop.txt holds only the unnamed section, with exactly these ten keys.
  KeyValueSource src(sources / "Desktop.txt");
  CheckSections(src, {""});
  CheckComplete(src, "",
                std::vector<std::string>{"Text Spacing", "Viewer Font Size", "Print Font Size", "Print Zoom",
                                         "3D Text Size", "Skin Index", "Arrow Texture", "Fractions",
                                         "Low Resolution", "Decimals"});
  // Whole numbers with inclusive bounds: Print Zoom accepts 1 through 10.
  auto whole = [&](const char* key, double lo, double hi) {
    const Entry& e = src.Get("", key);
    double v = ParseNumber(e.Value, e.Where, true);
    if (v < lo || v > hi) Fail(e.Where, std::string(key) + " is " + FormatNumber(lo) + " to " + FormatNumber(hi));
    return static_cast<std::int32_t>(v);
  };
  trevona::TDesktopRecord d{};
  d.TextSpacing = whole("Text Spacing", 30, 150);
  d.ViewerFontSize = whole("Viewer Font Size", 6, 72);
  d.PrintFontSize = whole("Print Font Size", 6, 72);
  d.PrintZoom = whole("Print Zoom", 1, 10);
  const Entry& size = src.Get("", "3D Text Size");
  d.TextSize3D = ParseNumber(size.Value, size.Where);
  if (d.TextSize3D < 0.8 || d.TextSize3D > 1.5) Fail(size.Where, "the 3D text size is 0.8 to 1.5");
  d.SkinIndex = whole("Skin Index", 0, 1000);
  const Entry& arrow = src.Get("", "Arrow Texture");
  const std::string suffix = ".jpg";
  // The value must end in ".jpg", and its name without the suffix must be an image of the data
  // folder itself: "DkGreen.jpg" looks up "./DkGreen".
  if (arrow.Value.size() <= suffix.size() || arrow.Value.compare(arrow.Value.size() - 4, 4, suffix) != 0 ||
      !images.count("./" + arrow.Value.substr(0, arrow.Value.size() - 4)))
    Fail(arrow.Where, "the arrow texture is a swatch image of the data folder (\"DkGreen.jpg\")");
  d.ArrowTexture.SetRaw(arrow.Value);
  d.FractionsOn = Switch(src.Get("", "Fractions"));
  d.LowResolution = Switch(src.Get("", "Low Resolution"));
  d.DecimalsOn = Switch(src.Get("", "Decimals"));
  // Both switches at 1 fail; both at 0 is accepted.
  if (d.FractionsOn && d.DecimalsOn) Fail(src.Name(), "fractions and decimals exclude each other");
  return d;
}

// Produces three lines in a fixed order: bit diameter and kerf as decimal inches, then the nest
// folder text unchanged.
std::vector<std::string> BuildCncSettings(const fs::path& sources) {
  KeyValueSource src(sources / "CNCSettings.txt");
  CheckSections(src, {""});
  CheckComplete(src, "", std::vector<std::string>{"Bit Diameter", "Kerf", "Nest Folder"});
  const Entry& bit = src.Get("", "Bit Diameter");
  const Entry& kerf = src.Get("", "Kerf");
  double b = ParseLength(bit.Value, bit.Where), k = ParseLength(kerf.Value, kerf.Where);
  if (b <= 0 || k <= 0) Fail(src.Name(), "bit diameter and kerf are above 0");
  return {FormatNumber(b), FormatNumber(k), src.Get("", "Nest Folder").Value};
}

// Seven lines: a word, then whole numbers (two on the first line).
std::vector<std::string> BuildLabelFormat(const fs::path& sources) {
  std::vector<std::string> lines;
  for (const SourceLine& line : ReadSourceLines(sources / "LableFormat.txt")) {
    auto f = SplitFields(line.Text, ',');
    // The first line needs a word and two numbers, later lines a word and one number. Extra fields
    // are accepted, but they must be whole numbers too.
    std::size_t wanted = lines.empty() ? 3 : 2;
    if (f.size() < wanted) Fail(line.Where, "a line is a word and " + std::to_string(wanted - 1) + " whole number(s)");
    for (std::size_t i = 1; i < f.size(); ++i) ParseNumber(f[i], line.Where, true);
    // On the sixth line the first number is the screen scale, which must not be 0.
    if (lines.size() == 5 && ParseNumber(f[1], line.Where) == 0) Fail(line.Where, "the screen scale is not 0");
    lines.push_back(line.Text);
  }
  // After the loop, any count other than seven fails, whether lines are missing or extra.
  if (lines.size() != 7) Fail("LableFormat.txt", "the label format has seven lines");
  return lines;
}

// ------------------------------------------------------------------- skins

// The tab pictures the main window's skin names, in its order.
const std::vector<std::string> kTabNames = {"Tan", "Blue", "Cyan", "Red", "Silver"};

// Six hex digits, red first, packed into the program's colour type by MakeColour.
trevona::TColour SkinColour(const std::string& hex, const std::string& where) {
  Rgb c{};
  if (!ParseColour(hex, c)) Fail(where, "\"" + hex + "\" is no colour (six hex digits, red first)");
  return trevona::MakeColour(c.R, c.G, c.B);
}

// A 24-bit bitmap file: a vertical gradient from `top` to `bottom`.
std::string EncodeBmp(Rgb top, Rgb bottom, int width, int height) {
  // Each row is padded to a multiple of 4 bytes. Width 64 gives 192 bytes with no padding; width 5
  // would give 15, padded to 16.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  const std::uint32_t imageSize = static_cast<std::uint32_t>(rowBytes * height);
  std::string out;
  auto u16 = [&](std::uint16_t v) { out += static_cast<char>(v & 0xFF); out += static_cast<char>(v >> 8); };
  auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF); };
  out += "BM";
  // The 54 header bytes are the 14-byte file header plus the 40-byte info header. For 64 x 20 the
  // pixel data is 3840 bytes, so the file is 3894 bytes.
  u32(54 + imageSize);
  u32(0);
  u32(54);
  u32(40);
  u32(static_cast<std::uint32_t>(width));
  u32(static_cast<std::uint32_t>(height));
  u16(1);
  u16(24);
  u32(0);
  u32(imageSize);
  // Horizontal and vertical resolution in pixels per metre.
  u32(2835);
  u32(2835);
  u32(0);
  u32(0);
  // A positive height stores rows bottom-up, so the last row, y = 0, is the top of the picture and
  // gets the top colour. Integer arithmetic blends towards the bottom colour at y = height - 1,
  // and pixels are written as B, G, R.
  for (int y = height - 1; y >= 0; --y) {  // bottom-up rows
    auto mix = [&](int a, int b) { return static_cast<char>(a + (b - a) * y / std::max(1, height - 1)); };
    std::string row;
    for (int x = 0; x < width; ++x) {
      row += mix(top.B, bottom.B);
      row += mix(top.G, bottom.G);
      row += mix(top.R, bottom.R);
    }
    row.resize(static_cast<std::size_t>(rowBytes), '\0');
    out += row;
  }
  return out;
}

// Schemes are keyed by their "*.tbf" section name; Tabs maps "<name>.bpx" to the bitmap bytes.
struct Skins {
  std::map<std::string, trevona::TSchemeRecord> Schemes;  // by file name
  std::map<std::string, std::string> Tabs;                // file name -> bitmap bytes
};

// [Tabs] must give two pictures for each tab name, such as "Tan" and "TanActive", each as a top
// and a bottom colour drawn into a 64 x 20 gradient bitmap. Every other named section is a scheme
// file with Tab, Dialog and one six-colour line per assignment kind.
Skins BuildSkins(const fs::path& sources) {
  KeyValueSource src(sources / "Skins.txt");
  Skins skins;
  for (const std::string& name : kTabNames)
    for (const std::string& file : {name, name + "Active"}) {
      if (!src.Has("Tabs", file)) Fail(src.Name(), "[Tabs] needs the picture \"" + file + "\"");
      const Entry& e = src.Get("Tabs", file);
      auto f = SplitFields(e.Value, ' ');
      // Splitting on blanks leaves empty fields for runs of spaces; removing them lets colours be
      // separated by any number of blanks.
      f.erase(std::remove(f.begin(), f.end(), std::string()), f.end());
      if (f.size() != 2) Fail(e.Where, "a tab picture is a top and a bottom colour");
      Rgb top{}, bottom{};
      if (!ParseColour(f[0], top) || !ParseColour(f[1], bottom)) Fail(e.Where, "a tab picture needs two colours");
      skins.Tabs[file + ".bpx"] = EncodeBmp(top, bottom, 64, 20);
    }
  for (const std::string& section : src.Sections()) {
    if (section.empty() || section == "Tabs") continue;
    if (!trevona::IsPlainFileName(section) || !trevona::MatchesMask(section, "*.tbf"))
      Fail(src.Name(), "[" + section + "] is no scheme file name (*.tbf)");
    trevona::TSchemeRecord r{};
    std::vector<std::string> keys = {"Tab", "Dialog"};
    for (const char* kind : trevona::kAssignmentKinds) keys.push_back(kind);
    for (const std::string& key : keys)
      if (!src.Has(section, key)) Fail(src.Name(), "[" + section + "] needs \"" + key + "\"");
    for (const std::string& key : src.Keys(section))
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) Fail(src.Get(section, key).Where, "unknown key \"" + key + "\"");
    const Entry& tab = src.Get(section, "Tab");
    r.TabIndex = static_cast<std::int32_t>(ParseNumber(tab.Value, tab.Where, true));
    // TabIndex indexes kTabNames, so it must lie between 0 and 4.
    if (r.TabIndex < 0 || r.TabIndex >= static_cast<int>(kTabNames.size()))
      Fail(tab.Where, "a scheme's tab pair is 0 to " + std::to_string(kTabNames.size() - 1));
    const Entry& dialog = src.Get(section, "Dialog");
    r.DialogColor = SkinColour(dialog.Value, dialog.Where);
    for (int kind = 0; kind < static_cast<int>(trevona::kAssignmentKinds.size()); ++kind) {
      const Entry& e = src.Get(section, trevona::kAssignmentKinds[static_cast<std::size_t>(kind)]);
      auto f = SplitFields(e.Value, ' ');
      f.erase(std::remove(f.begin(), f.end(), std::string()), f.end());
      if (f.size() != 6) Fail(e.Where, "a kind gives six colours: face, shade, light, dark, text, border");
      // The six colours fill the six attributes of this kind in the listed order: face, shade,
      // light, dark, text, border.
      for (int a = 0; a < 6; ++a) trevona::SchemeEntry(r, a, kind) = SkinColour(f[static_cast<std::size_t>(a)], e.Where);
    }
    skins.Schemes[section] = r;
  }
  if (skins.Schemes.empty()) Fail(src.Name(), "lists no scheme");
  return skins;
}

// ------------------------------------------------------------------- main

void Generate(const fs::path& sources, const fs::path& out) {
  // Creates the output folder (the "" entry) and its subfolders before anything is read. An error
  // code is used so a failure becomes one readable message.
  for (const char* sub : {"", "Cabinets", "Projects", "Wood", "Room", "Picture", "DXFFolder"}) {
    std::error_code ec;
    fs::create_directories(out / sub, ec);
    if (ec) throw std::runtime_error("cannot create " + (out / sub).string() + ": " + ec.message());
  }

  // Every source is read and cross-checked before the first write below, so a fault in the sources
  // stops the run with no data files written.
  Materials materials = LoadMaterials(sources);
  // Start-up selects fixed entries of these lists (grain 22, wall 14, floor
  // 29, window frame 3), so each must be at least that long.
  NameList grains = LoadNames(sources, "Grains.txt", 23, 25, true);
  NameList walls = LoadNames(sources, "Wall.txt", 15, 40, false);
  NameList floors = LoadNames(sources, "Floor.txt", 30, 40, false);
  NameList appliances = LoadNames(sources, "ApplianceColor.txt", 1, 40, false);
  NameList windows = LoadNames(sources, "WindowColor.txt", 4, 40, false);
  // The room furnishings use the grain "ChestNut", so it must be listed, with the exact
  // capitalisation.
  if (std::find(grains.Names.begin(), grains.Names.end(), "ChestNut") == grains.Names.end())
    Fail("Grains.txt", "the room furnishings are made of \"ChestNut\"; list it");

  auto images = LoadImages(sources);
  // Six colour swatches and five room pictures must be listed, plus a Wood picture for every grain
  // and a Room picture for every wall, floor, appliance and window name.
  for (const char* swatch : {"Red", "White", "Black", "Blue", "DkGreen", "Yellow"})
    Require(images, ".", swatch, "the colour swatches");
  for (const char* room : {"Ceiling", "Clock", "Gold", "Winter", "River"}) Require(images, "Room", room, "the room");
  for (const std::string& g : grains.Names) Require(images, "Wood", g, "the grain " + g);
  // Material kinds are looked up by their first word: "Oak Plywood" needs Wood/Oak.
  for (const std::string& k : materials.Kinds) Require(images, "Wood", SpeciesWord(k), "the material kind " + k);
  for (const NameList* list : {&walls, &floors, &appliances, &windows})
    for (const std::string& n : list->Names) Require(images, "Room", n, list->File);

  // The builds come first because each template's materials must match its wood's build record.
  auto builds = BuildWoods(sources, grains, materials);
  auto ff = BuildTemplate(sources / "FFCab.txt", materials, grains, builds);
  auto fl = BuildTemplate(sources / "FLCab.txt", materials, grains, builds);
  // FFCab must have a face frame and FLCab must not.
  if (!ff.IsFaceFrame() || fl.IsFaceFrame()) Fail("FFCab.txt", "FFCab has a face frame and FLCab has none");
  auto desktop = BuildDesktop(sources, images);
  auto cnc = BuildCncSettings(sources);
  auto labels = BuildLabelFormat(sources);
  Skins skins = BuildSkins(sources);

  // Everything checked: write.
  WriteMaterialLists(materials, out);
  WriteList(out / "Grains.inf", grains.Names);
  WriteList(out / "Wall.inf", walls.Names);
  WriteList(out / "Floor.inf", floors.Names);
  WriteList(out / "ApplianceColor.inf", appliances.Names);
  WriteList(out / "WindowColor.inf", windows.Names);
  WriteImages(images, out);
  // One build record per grain, written as Wood/<grain>.kbl.
  for (const auto& [wood, build] : builds) WriteRecord(out / "Wood" / (wood + ".kbl"), build);
  if (auto res = trevona::WriteCabinetFile(out / "FFCab.dat", ff); !res) throw std::runtime_error(res.Error);
  if (auto res = trevona::WriteCabinetFile(out / "FLCab.dat", fl); !res) throw std::runtime_error(res.Error);
  WriteRecord(out / "Desktop.inf", desktop);
  WriteList(out / "CNCSettings.inf", cnc);
  WriteList(out / "LableFormat.txt", labels);
  // Scheme records and tab bitmaps are written into the output folder itself, under their own file
  // names.
  for (const auto& [name, scheme] : skins.Schemes) WriteRecord(out / name, scheme);
  for (const auto& [name, bytes] : skins.Tabs) Write(out / name, bytes);
}

}  // namespace
}  // namespace datagen

// Exits with 2 on wrong usage, with 1 after printing any exception (source faults carry their file
// and line), and with 0 when everything was written.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: trevona_datagen <sources> <output>\n";
    return 2;
  }
  try {
    datagen::Generate(argv[1], argv[2]);
  } catch (const std::exception& e) {
    std::cerr << "trevona_datagen: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
