// Entry points for the cabinet, desktop and wood build readers. They share
// one started session on a copy of the default data folder, with the real
// model builder behind it, so that a case runs the reader and everything the
// program does after it in microseconds instead of a whole start-up.
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "support/SessionRig.h"
#include "FuzzSupport.h"
#include "model/CabinetModel.h"
#include "platform/scene/Scene.h"
#include "support/DataCopy.h"

namespace trevona::fuzz {
namespace {

class TWorld : public test::TSessionRig {
 public:
  // The constructor copies the default data folder, sends every message box into TQuietBoxes, and
  // builds the model before the session starts, because the rebuild hook on the next lines calls
  // into it. If the copy fails or FormShow refuses the copied folder, FuzzCheck stops here, before
  // any case runs.
  TWorld() {
    std::error_code ec;
    // Every case writes and renames a few files: in memory where the system
    // offers a memory folder.
    Root = FuzzFolder("readers");
    Data = Root / "data";
    test::CopyDefaultData(Data, ec);
    FuzzCheck(!ec, "cannot copy the default data folder");
    Dialog.SetPresenter(&Boxes);
    // Dialog, Wood and Session belong to test::TSessionRig. These two hooks send the wood form's
    // messages through Dialog, whose presenter is Boxes.
    Wood.Services.ShowError = [this](const std::string& t) { Dialog.ShowErrorBox(t); };
    Wood.Services.ShowInformation = [this](const std::string& t) { Dialog.ShowOkBox(t); };
    // The model is built on the scene root and on the session's editor record and state. The
    // session's RebuildCabinetModel hook captures this and dereferences Model, so Model has to
    // exist before the session calls that hook.
    Model = std::make_unique<TCabinetModel>(Scene.Root(), Session.EditorModelRecord(), Session.State());
    Session.Services.RebuildCabinetModel = [this] { Model->Rebuild(); };
    Session.StandardMessages = &Boxes;
    Session.FormCreate(Data);
    FuzzCheck(Session.FormShow(), "the default data folder does not start");
  }
  // The reset in the body runs before any member or the base rig is destroyed, so the model goes
  // while the scene and session it was built on still exist. It also goes before its folder is
  // removed.
  ~TWorld() {
    Model.reset();
    std::error_code ec;
    // The error_code overload keeps a failed delete from throwing out of the destructor.
    fs::remove_all(Root, ec);
  }

  fs::path Root, Data;
  TQuietBoxes Boxes;
  scene::TScene Scene;
  std::unique_ptr<TCabinetModel> Model;
};

// All three cabinet, desktop and wood-build runners fetch the world through this, so a case meets
// whatever the previous case left in the session and data folder. This is why each runner first
// writes its own file.
TWorld& World() { return WorldOf<TWorld>(); }

// ---- cabinet files (".k3D", the templates) ----

void RunCabinet(std::string_view bytes) {
  // The case is stored as Fuzz.k3D in the Cabinets folder. The open-dialog fields and the library
  // folder are pointed at it, so OpenCabinetFile reads exactly these bytes.
  TWorld& w = World();
  TCabinetSession& s = w.Session;
  const fs::path file = w.Data / "Cabinets" / "Fuzz.k3D";
  FuzzCheck(bool(WriteFileAtomic(file, bytes)), "cannot write the case");
  // This is a full copy of the working cabinet. If the open is refused, it is compared with the
  // result byte for byte.
  const TCabinetRecord before = s.Cabinet();
  s.OpenCabinet.FileName = file.filename().string();
  s.OpenCabinet.FilePath = file;
  s.OpenCabinet.Directory = file.parent_path();
  s.LibraryFolder = file.parent_path();
  const bool opened = s.OpenCabinetFile();
  // The library index reads every cabinet of the folder, this one included.
  s.RefreshLibraryList();
  auto index = ReadTextList(file.parent_path() / "Cabinets.inf");
  // The index must hold two lines for each library file, for example 10 lines for 5 cabinets. This
  // applies whether or not the case itself was opened.
  FuzzCheck(index && index->size() == 2 * s.LibraryFiles().size(), "Cabinets.inf is not two lines a cabinet");
  // A refused file may change neither the working cabinet in memory nor the bytes on disk.
  if (!opened) {
    FuzzCheck(std::memcmp(&s.Cabinet(), &before, sizeof before) == 0,
              "a refused cabinet file changed the working cabinet");
    FuzzCheck(Bytes(file) == bytes, "a refused cabinet file was changed on disk");
    return;
  }
  // Only a file of exactly sizeof(TCabinetRecord) bytes may be opened. FirstDamagedLength returns
  // a negative value when no length in the record is damaged.
  FuzzCheck(bytes.size() == sizeof(TCabinetRecord), "a file of the wrong size was opened");
  FuzzCheck(FirstDamagedLength(s.Cabinet()) < 0, "a length that is no number was opened");
  // The status texts and the model rebuild run on the opened record, so the code after the reader
  // also meets the fuzzed values.
  s.ShowStatusTexts();
  s.RebuildCabinetModel();
  // Saving writes the working cabinet back over Fuzz.k3D. The file must equal the record's bytes,
  // and reading it again must give the same record.
  FuzzCheck(s.SaveToLibraryFile(), "an opened cabinet was not saved");
  TCabinetRecord back{};
  FuzzCheck(bool(ReadCabinetFile(file, back)), "a saved cabinet cannot be read back");
  FuzzCheck(Bytes(file) == View(s.Cabinet()), "the saved cabinet is not the working cabinet");
  FuzzCheck(std::memcmp(&back, &s.Cabinet(), sizeof back) == 0, "the saved cabinet reads back different");
}

// The layout records where the cabinet record's fields lie, grouped by kind: runs of doubles, runs
// of raw bytes, single int32 offsets, and text fields with their capacities.
TFuzzLayout CabinetLayout() {
  TFuzzLayout l;
  l.Doubles = {{offsetof(TCabinetRecord, dims), kDimensionCount}, {offsetof(TCabinetRecord, thk), kThicknessCount}};
  // The first byte run starts at SectionCount and is one byte longer than Sections, so it takes in
  // the count and the sections together.
  l.Bytes = {{offsetof(TCabinetRecord, SectionCount), 1 + sizeof(TCabinetRecord::Sections)},
             {offsetof(TCabinetRecord, Parts), kPartsCount},
             {offsetof(TCabinetRecord, Milling), kMillingCount}};
  l.Int32s = {offsetof(TCabinetRecord, NumberPanels), offsetof(TCabinetRecord, Reserved),
              offsetof(TCabinetRecord, Waste)};
  // Material names lie back to back. Name i starts at offsetof(mat) + i * sizeof(TMaterialName);
  // for example, name 2 starts two name sizes past mat.
  for (int i = 0; i < kMaterialCount; ++i)
    l.Texts.push_back({offsetof(TCabinetRecord, mat) + i * sizeof(TMaterialName), TMaterialName::Capacity});
  l.Texts.push_back({offsetof(TCabinetRecord, WoodName), decltype(TCabinetRecord::WoodName)::Capacity});
  l.Texts.push_back({offsetof(TCabinetRecord, FileName), decltype(TCabinetRecord::FileName)::Capacity});
  return l;
}

// ---- Desktop.inf ----

void RunDesktop(std::string_view bytes) {
  // The case replaces Desktop.inf, and LoadDesktopSettings reads it into w.Desktop. Only a file of
  // exactly sizeof(TDesktopRecord) bytes can be taken; any other size must give the defaults.
  TWorld& w = World();
  TCabinetSession& s = w.Session;
  const fs::path file = w.Data / "Desktop.inf";
  FuzzCheck(bool(WriteFileAtomic(file, bytes)), "cannot write the case");
  s.LoadDesktopSettings();
  if (bytes.size() == sizeof(TDesktopRecord)) {
    // Taken as it is, but for the steps kept within their bounds; a text
    // size that is no number, a font size below 1, a skin index that names
    // no skin, or an arrow picture name that names none, gives the defaults.
    TDesktopRecord read{};
    // The raw bytes are copied into a record, so the checks below can predict what the reader
    // should have done.
    std::memcpy(&read, bytes.data(), sizeof read);
    const TDesktopRecord& d = w.Desktop;
    // The faults are tested in this order, and the first one found decides. Any of them replaces
    // the whole record with the defaults, not just the faulty field.
    if (!std::isfinite(read.TextSize3D)) {
      FuzzCheck(View(d) == View(DefaultDesktopRecord()), "a desktop text size that is no number was taken");
    } else if (read.ViewerFontSize < 1 || read.PrintFontSize < 1) {
      FuzzCheck(View(d) == View(DefaultDesktopRecord()), "a desktop font size below 1 was taken");
    } else if (!SkinIndexFault(read, w.Data).empty()) {
      FuzzCheck(View(d) == View(DefaultDesktopRecord()), "a skin index that names no skin was taken");
    } else if (!ArrowPictureFault(read, w.Data).empty()) {
      FuzzCheck(View(d) == View(DefaultDesktopRecord()), "an arrow picture that is none was taken");
    } else {
      // These checks confirm that each bounded setting was brought within its range: text size 0.8
      // to 1.5, spacing 30 to 150, print zoom 1 to 10, and both font sizes at most 512.
      FuzzCheck(d.TextSize3D >= 0.8 && d.TextSize3D <= 1.5 && d.TextSpacing >= 30 && d.TextSpacing <= 150 &&
                    d.PrintZoom >= 1 && d.PrintZoom <= 10 && d.ViewerFontSize <= 512 && d.PrintFontSize <= 512,
                "a desktop setting beyond its bounds was taken");
      // A switch byte beyond 1 is on; with both unit switches on, lengths
      // are fractions.
      FuzzCheck(d.FractionsOn == (read.FractionsOn != 0) && d.LowResolution == (read.LowResolution != 0) &&
                    d.DecimalsOn == (read.DecimalsOn != 0 && read.FractionsOn == 0),
                "a desktop switch beyond 0 and 1 was not taken as on, or both unit switches stayed on");
      // The fields the reader may adjust are copied from the result into read, so every other byte
      // must come through unchanged. For example, a file with FractionsOn 1 and DecimalsOn 1 gives
      // DecimalsOn false, and after this copy that difference is no longer compared.
      read.TextSize3D = d.TextSize3D, read.TextSpacing = d.TextSpacing, read.PrintZoom = d.PrintZoom;
      read.ViewerFontSize = d.ViewerFontSize, read.PrintFontSize = d.PrintFontSize;
      read.FractionsOn = d.FractionsOn, read.LowResolution = d.LowResolution, read.DecimalsOn = d.DecimalsOn;
      FuzzCheck(View(d) == View(read), "a desktop file of the right size was not taken as it is");
    }
  } else
    FuzzCheck(View(w.Desktop) == View(DefaultDesktopRecord()), "a damaged desktop file did not give the defaults");
  // Reading must leave the file's bytes exactly as the case wrote them.
  FuzzCheck(Bytes(file) == bytes, "reading the desktop file changed it");
  s.ShowStatusTexts();
  s.ShowOptionCaptions();
  s.RebuildCabinetModel();
  // FormClose is what writes Desktop.inf here. The read-back below compares the file after closing
  // with w.Desktop.
  s.FormClose();
  TDesktopRecord back{};
  FuzzCheck(bool(ReadRecordFile(file, back)), "the saved desktop file cannot be read back");
  FuzzCheck(View(back) == View(w.Desktop), "the saved desktop file reads back different");
}

// The layout covers one double, the 4 reserved bytes, three switch bytes starting at FractionsOn,
// five int32 settings and the arrow picture name.
TFuzzLayout DesktopLayout() {
  TFuzzLayout l;
  l.Doubles = {{offsetof(TDesktopRecord, TextSize3D), 1}};
  l.Bytes = {{offsetof(TDesktopRecord, Reserved), 4}, {offsetof(TDesktopRecord, FractionsOn), 3}};
  l.Int32s = {offsetof(TDesktopRecord, TextSpacing), offsetof(TDesktopRecord, ViewerFontSize),
              offsetof(TDesktopRecord, PrintFontSize), offsetof(TDesktopRecord, PrintZoom),
              offsetof(TDesktopRecord, SkinIndex)};
  l.Texts = {{offsetof(TDesktopRecord, ArrowTexture), decltype(TDesktopRecord::ArrowTexture)::Capacity}};
  return l;
}

// ---- Wood/<wood>.kbl ----

void RunWoodBuild(std::string_view bytes) {
  // CurrentWood is set to "Oak", so LoadWoodBuild reads the Oak.kbl that this case has just
  // replaced.
  TWorld& w = World();
  TWoodForm& wood = w.Wood;
  wood.CurrentWood = "Oak";
  const fs::path file = w.Data / "Wood" / "Oak.kbl";
  FuzzCheck(bool(WriteFileAtomic(file, bytes)), "cannot write the case");
  wood.CopyToCabinet = true;  // as a grain change does: the build reaches the cabinet
  wood.LoadWoodBuild();
  FuzzCheck(Bytes(file) == bytes, "reading the build file changed it");
  // Both build choices must lie in [0, kBuildSlotCount), whatever the file held.
  FuzzCheck(wood.Build().DoorBuildChoice >= 0 && wood.Build().DoorBuildChoice < kBuildSlotCount &&
                wood.Build().DrawerBuildChoice >= 0 && wood.Build().DrawerBuildChoice < kBuildSlotCount,
            "a build choice out of range was taken");
  // The labels and the model rebuild run on the loaded build choices.
  w.Session.ShowBuildLabels();
  w.Session.RebuildCabinetModel();
  // The build is saved again, and the saved file must read back as the record in memory.
  FuzzCheck(bool(wood.SaveWoodBuild()), "the build choices were not saved");
  TWoodBuildRecord back{};
  FuzzCheck(bool(ReadRecordFile(file, back)), "the saved build file cannot be read back");
  FuzzCheck(View(back) == View(wood.Build()), "the saved build file reads back different");
}

// The layout covers five doubles from RaisedDivisors, two padding bytes, the two choice int32s,
// and 2 * kBuildSlotCount + 51 texts of 25 characters. The texts lie from offset 0, with text i at
// i * sizeof(TFixedText<25>).
TFuzzLayout WoodBuildLayout() {
  TFuzzLayout l;
  l.Doubles = {{offsetof(TWoodBuildRecord, RaisedDivisors), 5}};
  l.Bytes = {{offsetof(TWoodBuildRecord, Padding), 2}};
  l.Int32s = {offsetof(TWoodBuildRecord, DoorBuildChoice), offsetof(TWoodBuildRecord, DrawerBuildChoice)};
  for (int i = 0; i < 2 * kBuildSlotCount + 51; ++i) l.Texts.push_back({i * sizeof(TFixedText<25>), 25});
  return l;
}

// TREVONA_TEST_DATA is the folder of shipped data that the seeds below are read from.
fs::path Defaults() { return TREVONA_TEST_DATA; }

// Each registration pairs a name, a seed made from a shipped file, a layout and a runner. As
// namespace-scope constants, they are built during static initialisation, which is also when the
// layout functions run.
const TFuzzRegistration kCabinet{{"cabinet", [] { return Bytes(Defaults() / "FFCab.dat"); }, CabinetLayout(), RunCabinet}};
const TFuzzRegistration kDesktop{{"desktop", [] { return Bytes(Defaults() / "Desktop.inf"); }, DesktopLayout(), RunDesktop}};
const TFuzzRegistration kWoodBuild{
    {"wood build", [] { return Bytes(Defaults() / "Wood" / "Oak.kbl"); }, WoodBuildLayout(), RunWoodBuild}};

}  // namespace
}  // namespace trevona::fuzz
