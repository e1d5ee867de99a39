// Entry points for the readers of the data folder's settings and lists: the
// skin schemes ("*.tbf"), the help lists ("keywords.txt", "contexts.txt"),
// the room's wall and floor lists ("Wall.inf", "Floor.inf") and the material
// lists. The skin and the help live in window libraries; their engine parts
// are called here directly, so no display is needed.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>

#include "FuzzSupport.h"
#include "cnc/CNCSettings.h"
#include "cnc/DXF.h"
#include "dialogs/HelpResolver.h"
#include "skin/SkinPaint.h"
#include "skin/SkinScheme.h"
#include "cabinet/WoodForm.h"
#include "room/CabForm.h"
#include "room/RoomRecord.h"
#include "support/RoomPlanes.h"
#include "view3d/RoomDressing.h"

namespace trevona::fuzz {
namespace {

fs::path Defaults() { return TREVONA_TEST_DATA; }

// This layout is shared by the text-list targets, whose cases are lines rather than records.
TFuzzLayout TextLayout() {
  TFuzzLayout l;
  l.Lines = true;
  return l;
}


// The target folder is created first. A named file that cannot be copied fails the world's set-up.
void CopyFiles(const fs::path& from, const fs::path& to, std::initializer_list<const char*> names) {
  std::error_code ec;
  fs::create_directories(to, ec);
  for (const char* n : names) FuzzCheck(bool(WriteFileAtomic(to / n, Bytes(from / n))), std::string("cannot copy ") + n);
}

// ---- skin schemes ----

struct TSkinWorld {
  // Only the three shipped schemes are copied. ApplyToForm does nothing, so applying a scheme
  // touches no window, and the error boxes go to Boxes, which counts them.
  TSkinWorld() {
    Root = FuzzFolder("skin");
    Data = Root / "data";
    CopyFiles(Defaults(), Data, {"Desert.tbf", "Silver.tbf", "Sky.tbf"});
    Dialog.SetPresenter(&Boxes);
    Skin.SkinFolder = Data;
    Skin.Standard = &Boxes;
    Skin.Dialog = &Dialog;
    Skin.ApplyToForm = [] {};
    Skin.LoadSchemes();
  }
  ~TSkinWorld() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
  fs::path Root, Data;
  TQuietBoxes Boxes;
  TXiDialog Dialog;
  TXiGradient Skin;
};

void RunSkinScheme(std::string_view bytes) {
  TSkinWorld& w = WorldOf<TSkinWorld>();
  TXiGradient& g = w.Skin;
  const fs::path file = w.Data / "Fuzz.tbf";
  FuzzCheck(bool(WriteFileAtomic(file, bytes)), "cannot write the case");
  // LoadLists scans the folder again, so the case's Fuzz.tbf appears in SchemeNames and its
  // position becomes the index chosen.
  g.LoadLists();
  const auto at = std::find(g.SchemeNames.begin(), g.SchemeNames.end(), "Fuzz.tbf");
  FuzzCheck(at != g.SchemeNames.end(), "the scheme list does not hold the case");
  // The colours and the error count are kept, so a refusal can be checked for leaving both
  // unchanged except for one more error.
  const TSchemeRecord before = g.SkinScheme;
  const int errors = w.Boxes.Errors;
  g.SchemeIndex = static_cast<int>(at - g.SchemeNames.begin());
  const bool opened = g.SchemeChange();
  FuzzCheck(Bytes(file) == bytes, "reading the scheme changed its file");
  if (!opened) {
    // Only a file of the wrong size may be refused.
    FuzzCheck(bytes.size() != sizeof(TSchemeRecord), "a scheme of its size was refused");
    FuzzCheck(View(g.SkinScheme) == View(before), "a refused scheme changed the colours");
    FuzzCheck(w.Boxes.Errors == errors + 1, "a refused scheme was not reported");
    return;
  }
  // An opened scheme must be the file's bytes exactly.
  FuzzCheck(View(g.SkinScheme) == bytes, "the scheme is not its file");
  // The colours reach every skinned control, whatever their values.
  g.ApplyScheme();
  const TSkinColours dialog = DialogSkinColours(g);
  (void)dialog;
  // Each scheme must give 24 button colours, whatever its values.
  FuzzCheck(ButtonColoursOfScheme(g.SkinScheme).size() == 24, "a scheme gave the buttons fewer colours");
  // Gradients are drawn on a 40 by 20 area in all three fill directions, along with the status bar
  // rows.
  for (auto d : {TFillDirection::fdHorizontal, TFillDirection::fdVertical, TFillDirection::fdDiagonal})
    GradientLines(0, 0, 40, 20, g.ColorFace, g.ColorGrad, d);
  StatusGradientRows(0, 0, 40, 20, g.BackColorFaceBar, g.BackColorGradBar, true);
  // Saved again and read back.
  FuzzCheck(g.Save(), "an opened scheme was not saved");
  TSchemeRecord back{};
  FuzzCheck(bool(ReadSchemeFile(file, back)), "a saved scheme cannot be read back");
  FuzzCheck(View(back) == View(g.SkinScheme) && Bytes(file) == View(g.SkinScheme), "the saved scheme reads back different");
}

// ---- help lists ----

struct THelpWorld {
  // The help pages are copied from the source tree, and the original keyword and context files are
  // kept. Kept so that a case missing one part still has a list to write.
  THelpWorld() {
    Root = FuzzFolder("help");
    Help = Root / "help";
    std::error_code ec;
    fs::copy(fs::path(TREVONA_SOURCE_DIR) / "help", Help, fs::copy_options::recursive, ec);
    FuzzCheck(!ec, "cannot copy the help pages");
    // A page beside the help folder that no request may reach.
    FuzzCheck(bool(WriteFileAtomic(Root / "escaped.html", "outside")), "cannot write the page outside");
    Keywords = Bytes(Help / kHelpKeywordFile);
    Contexts = Bytes(Help / kHelpContextFile);
  }
  ~THelpWorld() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
  fs::path Root, Help;
  std::string Keywords, Contexts;
};

// The case is split into two parts. A missing part is replaced by the original list, so a case can
// fuzz one list while the other stays sound.
void RunHelpLists(std::string_view bytes) {
  THelpWorld& w = WorldOf<THelpWorld>();
  const auto parts = SplitParts(bytes, 2);
  FuzzCheck(bool(WriteFileAtomic(w.Help / kHelpKeywordFile, parts[0].value_or(w.Keywords))), "cannot write the case");
  FuzzCheck(bool(WriteFileAtomic(w.Help / kHelpContextFile, parts[1].value_or(w.Contexts))), "cannot write the case");
  // The whole folder is snapshotted, so any file the resolver writes or changes is caught at the
  // end.
  const auto before = FolderFiles(w.Root);
  const THelpResolver help(w.Help);
  // A null result passes. A page that is found must be a regular file inside the help folder.
  auto inside = [&](const std::optional<fs::path>& page, const std::string& asked) {
    if (!page) return;
    std::error_code ec;
    FuzzCheck(IsInsideFolder(w.Help, *page) && fs::is_regular_file(*page, ec),
              "the help request \"" + asked + "\" found a page outside the help: " + page->string());
  };
  // A plain entry has a non-empty key and page and no carriage return or line feed in either.
  auto plain = [](const THelpResolver::TEntry& e) {
    return !e.Key.empty() && !e.Page.empty() && e.Key.find_first_of("\r\n") == std::string::npos &&
           e.Page.find_first_of("\r\n") == std::string::npos;
  };
  for (const auto& e : help.Keywords()) FuzzCheck(plain(e), "a keyword entry without its key or page");
  for (const auto& e : help.Contexts()) FuzzCheck(plain(e), "a context entry without its number or page");
  inside(help.Contents(), "contents");
  // Every entry is read; the first ones are followed, which keeps a case
  // short while the mutations move entries to the front.
  constexpr std::size_t kFollowed = 24;
  std::size_t followed = 0;
  for (const auto& e : help.Keywords()) {
    if (++followed > kFollowed) break;
    // Each of the first 24 keywords is followed four ways: as a keyword, as a topic, as a topic
    // behind the "help ::/" prefix, and as a link from index.html.
    for (const fs::path& p : help.Keyword(e.Key)) inside(p, e.Key);
    inside(help.Topic(e.Page), e.Page);
    inside(help.Topic("help ::/" + e.Page), e.Page);
    inside(help.Link(w.Help / "index.html", e.Page), e.Page);
  }
  followed = 0;
  for (const auto& e : help.Contexts()) {
    if (++followed > kFollowed) break;
    int number = 0;
    // Only a key that is a whole number is asked as a context: "12" is asked, "12a" is not,
    // because end stops at 'a'. A number out of int range gives an error code and is skipped too.
    const auto [end, ec] = std::from_chars(e.Key.data(), e.Key.data() + e.Key.size(), number);
    if (ec == std::errc() && end == e.Key.data() + e.Key.size()) inside(help.Context(number), e.Key);
    inside(help.Page(e.Page), e.Page);
  }
  FuzzCheck(FolderFiles(w.Root) == before, "reading the help lists changed a file");
}

// ---- Wall.inf and Floor.inf ----

struct TRoomListWorld {
  // The world copies the room pictures and both lists, creates an empty Projects folder for the
  // room file, and adds the room planes to a scene, so pictures can be dressed onto them.
  TRoomListWorld() {
    Root = FuzzFolder("roomlists");
    Data = Root / "data";
    std::error_code ec;
    fs::create_directories(Data, ec);
    fs::copy(Defaults() / "Room", Data / "Room", fs::copy_options::recursive, ec);
    FuzzCheck(!ec, "cannot copy the room pictures");
    fs::create_directories(Data / "Projects", ec);
    CopyFiles(Defaults(), Data, {"Wall.inf", "Floor.inf"});
    R = test::AddRoomPlanes(Scene.Root());
  }
  ~TRoomListWorld() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
  fs::path Root, Data;
  scene::TScene Scene;
  TRoomPlanes R;
  TImageCache Cache;
};

// A part the case lacks leaves its list file as the previous case wrote it, since nothing restores
// it.
void RunRoomLists(std::string_view bytes) {
  TRoomListWorld& w = WorldOf<TRoomListWorld>();
  const auto parts = SplitParts(bytes, 2);
  const char* names[2] = {"Wall.inf", "Floor.inf"};
  for (int i = 0; i < 2; ++i)
    if (parts[i]) FuzzCheck(bool(WriteFileAtomic(w.Data / names[i], *parts[i])), "cannot write the case");
  // The room file from the previous case is removed, so this case writes a new one.
  const fs::path roomFile = w.Data / "Projects" / "Job.krm";
  std::error_code ec;
  fs::remove(roomFile, ec);
  // The pictures are only read; the lists and the room file are compared.
  const auto before = FolderFiles(w.Data, {"Room/"});

  // Both lists must load, whatever their lines. This holds because both files are present.
  TPictureList walls{"WallTexture", {}}, floors{"FloorTexture", {}};
  FuzzCheck(LoadPictureList(walls, w.Data / "Wall.inf", kStartWallItem) &&
                LoadPictureList(floors, w.Data / "Floor.inf", kStartFloorItem),
            "a list file that is there was not read");
  // Each list's items must be the file's non-empty lines in sorted order. The start item is kept
  // only when it exists: with 3 lines and a start of 5, ItemIndex is -1.
  for (auto [list, file, start] : {std::tuple{&walls, names[0], kStartWallItem}, {&floors, names[1], kStartFloorItem}}) {
    auto lines = ReadTextList(w.Data / file).value_or(std::vector<std::string>{});
    std::erase(lines, std::string());  // an empty line names no picture
    std::sort(lines.begin(), lines.end());
    FuzzCheck(list->Items == lines, std::string("the list is not the lines of ") + file);
    FuzzCheck(list->ItemIndex == (start < int(lines.size()) ? start : -1), std::string("a wrong start item in ") + file);
  }
  // The chosen pictures: only a plain name of the room folder loads one; the
  // planes keep theirs when it fails.
  auto dress = [&](scene::TPlane* plane, const TPictureList& list, bool wall) {
    const auto image = plane->Material.Texture.Image;
    const TDressResult r = wall ? ApplyWallTexture(w.R, list, w.Data, w.Cache) : ApplyFloorTexture(w.R, list, w.Data, w.Cache);
    if (!r.Ok()) {
      FuzzCheck(plane->Material.Texture.Image == image, "a picture that failed changed the " + list.Name);
      return;
    }
    const std::string item = list.Items.at(std::size_t(list.ItemIndex));
    FuzzCheck(IsPlainFileName(item + ".jpg") && fs::is_regular_file(w.Data / "Room" / (item + ".jpg"), ec),
              "a picture was taken from outside the room folder: " + item);
  };
  dress(w.R.FrontWall, walls, true);
  dress(w.R.Floor, floors, false);

  // The choice goes into the room file and comes back from it.
  TCabForm form;
  int reported = 0;
  form.ReportError = [&reported](const std::string& m) {
    ++reported;
    ShowAsABox(m);
  };
  form.RoomFilePlace = [&roomFile]() -> std::optional<fs::path> { return roomFile; };
  form.Tab.WallTexture = {walls.Items, walls.ItemIndex};
  form.Tab.FloorTexture = {floors.Items, floors.ItemIndex};
  form.StoreRoomSettings();
  FuzzCheck(form.WriteRoomFile() && reported == 0, "the room was not written");
  TCabForm back;
  back.ReportError = form.ReportError;
  back.Tab.WallTexture = {walls.Items, -1};
  back.Tab.FloorTexture = {floors.Items, -1};
  back.ReadRoomFile(roomFile);
  FuzzCheck(*back.RoomOpen == 1 && reported == 0, "the written room was refused");
  // The record keeps 40 bytes of a name: the choice comes back as the item
  // it was wherever those bytes tell it from every other item.
  for (const auto& [readBack, written] : {std::pair{&back.Tab.WallTexture, &form.Tab.WallTexture},
                                          std::pair{&back.Tab.FloorTexture, &form.Tab.FloorTexture}}) {
    // Only the first TRoomText40::Capacity characters are stored. If two items share those
    // characters, alike exceeds 1 and only the prefix must match; otherwise the read-back name
    // must equal the chosen one.
    const std::string read = readBack->Text(), chosen = written->Text();
    auto kept = [](const std::string& name) { return name.substr(0, TRoomText40::Capacity); };
    const auto alike = std::count_if(written->Items.begin(), written->Items.end(),
                                     [&](const std::string& item) { return kept(item) == kept(chosen); });
    FuzzCheck(kept(read) == kept(chosen) && (alike > 1 || read == chosen),
              "the wall or floor chosen reads back different: \"" + read + "\" for \"" + chosen + "\"");
  }
  // The room file is removed before the comparison, so only the lists and the other data files are
  // compared.
  fs::remove(roomFile, ec);
  FuzzCheck(FolderFiles(w.Data, {"Room/"}) == before, "the wall and floor lists changed a file");
  // Nothing may have been written beside the data folder.
  FuzzCheck(FolderNames(w.Root) == std::vector<std::string>{"data"}, "the room lists wrote beside the data folder");
}

// ---- material lists ----

constexpr const char* kMaterialFiles[] = {"WoodM.inf",       "WoodP.inf",   "WoodO.inf", "Frac.inf",
                                          "Selected.inf",    "SelectedReal.inf", "Width.inf", "Length.inf",
                                          "WoodDefault.inf", "Grains.inf"};

// The world copies the ten material lists, the CNC settings and two colour lists. It reads the
// shipped template cabinet once, so each case can start from a copy of it.
struct TMaterialWorld {
  TMaterialWorld() {
    Root = FuzzFolder("materials");
    Data = Root / "data";
    for (const char* f : kMaterialFiles) CopyFiles(Defaults(), Data, {f});
    CopyFiles(Defaults(), Data, {"CNCSettings.inf", "ApplianceColor.inf", "WindowColor.inf"});
    FuzzCheck(bool(ReadCabinetFile(Defaults() / "FFCab.dat", Template)), "the template cannot be read");
  }
  ~TMaterialWorld() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }
  fs::path Root, Data;
  TCabinetRecord Template{};
};

// These are the eight lists compared after the reload. The defaulted equality compares them in
// order.
struct TLoadedLists {
  std::vector<std::string> All[8];
  bool operator==(const TLoadedLists&) const = default;
};
TLoadedLists ListsOf(const TWoodForm& f) {
  return {{f.WoodMaterial, f.WoodPrice, f.WoodOnly, f.FracDat, f.SelectedWood, f.SelectedWoodReal, f.WidthList,
           f.LengthList}};
}

// Each material file takes its part of the case. A missing part gets the shipped file again, so a
// case never meets the previous case's lists.
void RunMaterialLists(std::string_view bytes) {
  TMaterialWorld& w = WorldOf<TMaterialWorld>();
  const auto parts = SplitParts(bytes, std::size(kMaterialFiles));
  for (std::size_t i = 0; i < std::size(kMaterialFiles); ++i)
    FuzzCheck(bool(WriteFileAtomic(w.Data / kMaterialFiles[i], parts[i].value_or(Bytes(Defaults() / kMaterialFiles[i])))),
              "cannot write the case");
  const auto before = FolderFiles(w.Data);
  // Every case starts from a fresh copy of the template, since the commands below change the
  // cabinet.
  TCabinetRecord cabinet = w.Template;
  int boxes = 0;
  TDXF dxf;
  // Both forms get the same set-up. Every length asked for is answered with 0.5, and every message
  // is counted and shown as a box.
  auto setUp = [&](TWoodForm& f) {
    f.SetDataFolder(w.Data);
    f.SetCabinet(cabinet);
    f.Services.ShowInformation = [&boxes](const std::string& m) {
      ++boxes;
      ShowAsABox(m);
    };
    f.Services.ShowError = f.Services.ShowInformation;
    f.Services.AskLength = [](const std::string&, double) -> std::optional<double> { return 0.5; };
    // Building the sheet selection fills dxf from the selected woods, their widths and lengths,
    // and the default sheet size.
    f.Services.BuildSheetSelect = [&] {
      BuildSheetSelect(w.Data, dxf, {f.SelectedWood, f.WidthList, f.LengthList, f.DefaultSheetWidth, f.DefaultSheetLength});
    };
  };
  TWoodForm wood;
  setUp(wood);
  // Loading alone must write nothing, and the name lists must be their files' lines.
  FuzzCheck(wood.LoadMaterialLists(), "the material lists were not read");
  FuzzCheck(FolderFiles(w.Data) == before, "reading the material lists changed a file");
  auto linesOf = [&](const char* name) { return ReadTextList(w.Data / name).value_or(std::vector<std::string>{}); };
  FuzzCheck(wood.WoodMaterial == linesOf("WoodM.inf") && wood.SelectedWood == linesOf("Selected.inf"),
            "the name lists are not their files");
  const std::size_t n = wood.WoodMaterial.size(), s = wood.SelectedWood.size();
  // The price, grain-only and fraction lists must be as long as the material names. The real-name,
  // width and length lists must be as long as the selected names.
  FuzzCheck(wood.WoodPrice.size() == n && wood.WoodOnly.size() == n && wood.FracDat.size() == n &&
                wood.SelectedWoodReal.size() == s && wood.WidthList.size() == s && wood.LengthList.size() == s,
            "the parallel lists are not as long as their names");

  // Every material and special size shown, a price changed, a size, a
  // material and a special entry added: the commands write the lists.
  for (std::size_t i = 0; i < wood.Controls.SelectionEditor.size() && i < 40; ++i) {
    wood.Controls.SelectionEditorIndex = int(i);
    wood.ListBox1Change();
  }
  for (std::size_t k = 0; k < wood.Controls.SelectedSort.size() && k < 40; ++k) {
    wood.Controls.SelectedSortIndex = int(k);
    wood.ShowSpecialSize();
  }
  // The command sequence runs on the first material only, and only when there is one. It enters a
  // price, sets faces, body and thickness, and adds a material, a selection and a width, so the
  // lists are written.
  if (!wood.Controls.SelectionEditor.empty()) {
    wood.Controls.SelectionEditorIndex = 0;
    wood.ListBox1Change();
    wood.OpenPriceEdit();
    wood.Controls.EnterPrice = "12.5";
    wood.EnterPriceKeyDown(13);
    wood.SetFacesClick();
    wood.SetBodyClick();
    wood.ThicknessClick();
    wood.AddMaterialClick();
    wood.Controls.SelectionEditorIndex = 0;
    wood.AddSelectClick();
    wood.SelectedWidthClick();
  }
  // The commands must not have given the cabinet a thickness that is no number.
  FuzzCheck(FirstDamagedLength(cabinet) < 0, "a material list gave the cabinet a thickness that is no number");
  // Each selected material must give a sheet of finite, positive width and length.
  for (const std::string& material : wood.SelectedWood) {
    dxf.SelectSheet(material);
    FuzzCheck(std::isfinite(dxf.SheetWidth) && dxf.SheetWidth > 0 && std::isfinite(dxf.SheetLength) &&
                  dxf.SheetLength > 0,
              "the special list gave a sheet that is no size for " + material);
  }
  // What the commands wrote reads back as the lists in memory.
  TWoodForm back;
  // A fresh form reading the data folder must find the same eight lists as the form that wrote
  // them.
  setUp(back);
  FuzzCheck(back.LoadMaterialLists(), "the written material lists were not read");
  FuzzCheck(ListsOf(back) == ListsOf(wood), "the written material lists read back different");
  FuzzCheck(FolderNames(w.Root) == std::vector<std::string>{"data"}, "the material lists wrote beside the data folder");
  (void)boxes;
}

// The ten shipped material files are joined as the parts of one seed.
std::string MaterialSeed() {
  std::vector<std::string> parts;
  for (const char* f : kMaterialFiles) parts.push_back(Bytes(Defaults() / f));
  return JoinParts(parts);
}

// The scheme is laid out as TabIndex plus 61 int32s, 4 bytes apart from offset 0.
const TFuzzRegistration kSkin{{"skin scheme", [] { return Bytes(Defaults() / "Sky.tbf"); }, [] {
                                 TFuzzLayout l;
                                 l.Int32s = {offsetof(TSchemeRecord, TabIndex)};
                                 for (std::size_t i = 0; i < 61; ++i) l.Int32s.push_back(4 * i);
                                 return l;
                               }(),
                               RunSkinScheme}};
const TFuzzRegistration kHelp{{"help lists",
                               [] {
                                 const fs::path help = fs::path(TREVONA_SOURCE_DIR) / "help";
                                 return JoinParts({Bytes(help / kHelpKeywordFile), Bytes(help / kHelpContextFile)});
                               },
                               TextLayout(), RunHelpLists, 25}};
const TFuzzRegistration kRoomLists{
    {"room lists", [] { return JoinParts({Bytes(Defaults() / "Wall.inf"), Bytes(Defaults() / "Floor.inf")}); },
     TextLayout(), RunRoomLists, 200}};
const TFuzzRegistration kMaterials{{"material lists", MaterialSeed, TextLayout(), RunMaterialLists, 120}};

}  // namespace
}  // namespace trevona::fuzz
