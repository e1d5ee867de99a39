// Entry points for the CNC side's readers: "CNCSettings.inf" with the sheet
// list it feeds, "LableFormat.txt" with the sheet drawing and the labels it
// lays out, and the nesting's parts list and the part files it reads back.
// They share one data folder with a few part files of two sheet materials,
// made once by the DXF writer as a run makes them.
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "FuzzSupport.h"
#include "cnc/CNCSettings.h"
#include "cnc/DXF.h"
#include "cnc/NestOutput.h"
#include "platform/NumberText.h"
#include "platform/Printer.h"

namespace trevona::fuzz {
namespace {

const std::vector<std::string> kSheetSelect = {"Birch ply-0.75,48,96", "MDF-0.5,49,97"};

struct TPartShape {
  const char* Material;
  const char* Name;
  double Width, Length;
};
const TPartShape kParts[] = {{"Birch ply-0.75", "A1 Side Left", 23.25, 34.5},
                             {"Birch ply-0.75", "A1 Side Right", 23.25, 34.5},
                             {"Birch ply-0.75", "A1 Bottom", 23.25, 28.5},
                             {"Birch ply-0.75", "A1 Shelf 45X", 11.5, 11.5},
                             {"MDF-0.5", "A1 Back", 30, 30.5},
                             {"MDF-0.5", "A1 Drawer Bottom", 14, 20}};

class TNestWorld {
 public:
  TNestWorld() {
    Root = FuzzFolder("nest");
    Data = Root / "data";
    std::error_code ec;
    fs::create_directories(Data, ec);
    FuzzCheck(bool(WriteFileAtomic(Data / "LableFormat.txt", Bytes(fs::path(TREVONA_TEST_DATA) / "LableFormat.txt"))),
              "cannot copy LableFormat.txt");
    FuzzCheck(bool(WriteFileAtomic(Data / "CNCSettings.inf", Bytes(fs::path(TREVONA_TEST_DATA) / "CNCSettings.inf"))),
              "cannot copy CNCSettings.inf");
    auto lines = [](const char* name) {
      return ReadTextList(fs::path(TREVONA_TEST_DATA) / name).value_or(std::vector<std::string>{});
    };
    Sheets.Materials = lines("Selected.inf");
    Sheets.Widths = lines("Width.inf");
    Sheets.Lengths = lines("Length.inf");

    // The part files as a DXF run writes them: an outline, a hole, a label.
    TDXF dxf;
    dxf.FilePath = Data;
    TWoodDims dims;
    dxf.WoodDims = &dims;
    dxf.DXFName = "Cab1.k3D";
    dxf.DXFProject = "Job.kpJ";
    for (const TPartShape& p : kParts) {
      dims = {p.Width, p.Length, 0.75, p.Material, 0};
      dxf.DXFOut = p.Material;
      dxf.OpenPartFile(p.Name, "");
      dxf.WriteSection("ENTITIES");
      dxf.WritePolyline("CutOut", "0", "0", "0", "-0.8");
      const std::string l = FloatText(p.Length), w = FloatText(p.Width);
      for (auto [x, y] : {std::pair{"0", "0"}, {l.c_str(), "0"}, {l.c_str(), w.c_str()}, {"0", w.c_str()}})
        dxf.WriteVertex("CutOut", x, y, "0");
      dxf.WriteSeqEnd("CutOut");
      dxf.WriteCircle("Holes", "2", "2", "0", "-0.5", "0.125", "0", "0", "1");
      dxf.WriteText(p.Name, "3", "3", "0", "3", "3", "0", "0.5", "0");
      dxf.WriteEndSec();
      dxf.WriteEof();
    }
    dxf.FlushList();
    FuzzCheck(dxf.WriteFailures == 0 && dxf.NestPath.size() == std::size(kParts), "the part files were not written");
    NestPath = dxf.NestPath;
    NestFolder = dxf.NestFolder;
    PartsList = Bytes(dxf.PartsListPath());
    for (const std::string& p : NestPath) PartFiles.push_back(Bytes(p));
    // One nest for the seed of the sheet drawing.
    TDXF nest;
    Prepare(nest);
    FuzzCheck(nest.NestSheets() && !nest.NestedFiles.empty(), "the seed parts do not nest");
    SheetLine = nest.NestedFiles.front();
    Sheet = Bytes(GetField(SheetLine, 0, ','));
    Labels = nest.DXFLable;
    FuzzCheck(!ReadLabelFormat(Data, Format), "the default label format is refused");
  }
  ~TNestWorld() {
    std::error_code ec;
    fs::remove_all(Root, ec);
  }

  // The output of the run before is gone and the run's own part files and
  // parts list are back; `dxf` knows them as the run left it.
  void Prepare(TDXF& dxf, const std::string* list = nullptr, const std::string* firstPart = nullptr) {
    std::error_code ec;
    fs::remove_all(Data / "DXFFolder", ec);
    fs::remove_all(Data / "Nests", ec);
    fs::create_directories(Data / "Nests", ec);
    for (std::size_t i = 0; i < NestPath.size(); ++i) {
      fs::create_directories(fs::path(NestPath[i]).parent_path(), ec);
      const std::string& bytes = i == 0 && firstPart ? *firstPart : PartFiles[i];
      FuzzCheck(bool(WriteFileAtomic(NestPath[i], bytes)), "cannot write a part file");
    }
    FuzzCheck(bool(WriteFileAtomic(Data / "DXFFolder" / "DXFParts.txt", list ? *list : PartsList)),
              "cannot write the parts list");
    dxf.FilePath = Data;
    dxf.Enable = true;
    dxf.EnableText = false;
    dxf.NestPath = NestPath;
    dxf.NestFolder = NestFolder;
    dxf.SheetSelect = kSheetSelect;
    dxf.NestSavePath = (Data / "Nests").string();
  }

  fs::path Root, Data;
  TSelectedSheets Sheets;
  std::vector<std::string> NestPath, NestFolder, PartFiles, Labels;
  std::string PartsList, SheetLine, Sheet;
  TLabelFormat Format;
};

TNestWorld& Nest() { return WorldOf<TNestWorld>(); }

// Every line of a sheet file as the window draws it and the printer prints
// it; every point lands on the page or off it, never on a wrapped number.
void DrawEverywhere(const std::string& sheet, const TSheetPage& page, const TLabelFormat& format) {
  TRecordingPrinter screen, printer;
  screen.BeginDoc();
  DrawSheet(sheet, page, format.DrawScale, true, format.TextOffset, screen);
  screen.EndDoc();
  PrintSheet(printer, page, sheet, "Job.kpJ", {}, {}, format);
}

// What the nesting leaves, whatever it was given: sheets only inside the
// output folder and complete, each placed part gone from the list of parts
// still to nest, the rest in their order, nothing outside the output and
// save folders touched.
void CheckNest(TNestWorld& w, TDXF& dxf, bool nested, const std::vector<std::string>& pathBefore,
               const std::map<std::string, std::string>& outsideBefore) {
  if (!nested) {
    FuzzCheck(dxf.NestStopped && !dxf.NestMessage.empty(), "a stopped nesting says nothing");
    ShowAsABox(dxf.NestMessage);
    FuzzCheck(dxf.NestedFiles.empty() && dxf.NestPath == pathBefore, "a stopped nesting wrote sheets");
  }
  std::set<std::string> placedSeen;
  for (const std::string& line : dxf.NestedFiles) {
    const std::string sheet = GetField(line, 0, ',');
    FuzzCheck(IsInsideFolder(dxf.OutputFolder(), sheet), "a sheet lies outside the output folder: " + sheet);
    const std::string bytes = Bytes(sheet);
    FuzzCheck(bytes.size() >= 5 && bytes.compare(bytes.size() - 5, 5, "EOF\r\n") == 0,
              "a sheet file is not complete: " + sheet);
    const TSheetPage page = SheetPage(line, 0.125);
    FuzzCheck(page.WidthInches > 0 && page.LengthInches > 0, "a sheet without a size: " + line);
  }
  // Placed parts leave the list; the rest keep their order.
  std::size_t at = 0;
  for (const std::string& left : dxf.NestPath) {
    while (at < pathBefore.size() && pathBefore[at] != left) ++at;
    FuzzCheck(at < pathBefore.size(), "the parts still to nest are not the parts given: " + left);
    ++at;
  }
  // An entry is the part's path, ": " and the reason; the path itself may
  // hold ": ", so the entry is matched against the paths, not cut.
  for (const std::string& skipped : dxf.NestSkipped) {
    const bool listed = std::any_of(dxf.NestPath.begin(), dxf.NestPath.end(), [&](const std::string& path) {
      return skipped.size() > path.size() + 2 && skipped.compare(0, path.size(), path) == 0 &&
             skipped.compare(path.size(), 2, ": ") == 0;
    });
    FuzzCheck(listed, "a part left out of the nesting was dropped from the list: " + skipped);
  }
  if (nested && !dxf.NestedFiles.empty()) {
    const TNestMessage saved = SaveNest(dxf);
    ShowAsABox(saved.Text);
    // Saved whole, or refused before anything is copied: a name that gives
    // no folder, or a folder the system will not make (a name too long).
    const bool refused = saved.Text.rfind("The nest cannot be saved:", 0) == 0 ||
                         saved.Text.rfind("Cannot create the folder", 0) == 0;
    FuzzCheck(saved.Kind == TNestMessageKind::Information || refused, "a nest was saved in part: " + saved.Text);
  }
  FuzzCheck(FolderNames(w.Root) == std::vector<std::string>{"data"}, "the nesting wrote beside the data folder");
  FuzzCheck(FolderFiles(w.Data, {"DXFFolder/", "Nests/"}) == outsideBefore,
            "the nesting changed a file outside its output");
  for (const auto& [rel, bytes] : FolderFiles(w.Data / "Nests"))
    FuzzCheck(rel.find('/') != std::string::npos, "a saved sheet lies outside its nest folder: " + rel);
}

void RunNest(std::string_view bytes, bool partsList) {
  TNestWorld& w = Nest();
  TDXF dxf;
  const std::string input(bytes);
  w.Prepare(dxf, partsList ? &input : nullptr, partsList ? nullptr : &input);
  const std::vector<std::string> pathBefore = dxf.NestPath;
  const auto outsideBefore = FolderFiles(w.Data, {"DXFFolder/", "Nests/"});
  const bool nested = dxf.NestSheets();
  CheckNest(w, dxf, nested, pathBefore, outsideBefore);
  const TLabelFormat& format = w.Format;
  for (const std::string& line : dxf.NestedFiles)
    DrawEverywhere(Bytes(GetField(line, 0, ',')), SheetPage(line, format.DrawScale), format);
  TRecordingPrinter labels;
  PrintLabels(labels, dxf.DXFLable, {}, format);
}

TFuzzLayout TextLayout() {
  TFuzzLayout l;
  l.Lines = true;
  return l;
}

// ---- CNCSettings.inf and the sheet list ----

void RunCncSettings(std::string_view bytes) {
  TNestWorld& w = Nest();
  const fs::path file = w.Data / "CNCSettings.inf";
  FuzzCheck(bool(WriteFileAtomic(file, bytes)), "cannot write the case");
  TDXF dxf;
  w.Prepare(dxf);
  // Values no file holds, so that a kept one shows.
  dxf.BitDiameter = 0.3125;
  dxf.Kerf = 0.0625;
  dxf.NestSavePath = "kept";
  const std::string message = BuildSheetSelect(w.Data, dxf, w.Sheets);
  if (!message.empty()) ShowAsABox(message);
  FuzzCheck(Bytes(file) == bytes, "reading the CNC settings changed the file");
  const auto lines = ReadTextList(file).value_or(std::vector<std::string>{});
  // A value the message lists as kept is kept; any other is its line's
  // number. Only the list is read: the reasons after it quote the lines,
  // which may hold any word.
  std::vector<std::string> keptNames;
  if (message.rfind("CNCSettings.inf could not be read", 0) == 0) {
    keptNames = {"router bit", "kerf"};
  } else if (constexpr std::string_view lead = "CNCSettings.inf holds no usable value for: ";
             message.rfind(lead, 0) == 0) {
    const std::string list = message.substr(lead.size(), message.find(';') - lead.size());
    for (std::string_view rest = list; !rest.empty();) {
      const std::size_t comma = rest.find(", ");
      keptNames.emplace_back(rest.substr(0, comma));
      rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 2);
    }
  } else {
    FuzzCheck(message.empty(), "the CNC settings gave a message of another kind: " + message);
  }
  auto taken = [&](std::size_t line, double value, double kept, const char* name) {
    if (std::find(keptNames.begin(), keptNames.end(), name) != keptNames.end()) {
      FuzzCheck(value == kept, std::string("the ") + name + " was changed by a line that is refused");
      return;
    }
    FuzzCheck(line < lines.size() && std::isfinite(value) && value >= 0,
              std::string("the ") + name + " changed without a usable line");
    const auto read = ParseNumber(lines[line]);
    FuzzCheck(!read || *read == value, std::string("the ") + name + " is not the value of its line");
  };
  taken(0, dxf.BitDiameter, 0.3125, "router bit");
  taken(1, dxf.Kerf, 0.0625, "kerf");
  FuzzCheck(dxf.NestSavePath == (lines.size() > 2 ? lines[2] : "kept"), "the nest folder is not its line");
  // The sheet list: every selected material gets a sheet that is a size.
  for (const std::string& material : w.Sheets.Materials) {
    dxf.SelectSheet(material);
    FuzzCheck(std::isfinite(dxf.SheetWidth) && dxf.SheetWidth > 0 && std::isfinite(dxf.SheetLength) &&
                  dxf.SheetLength > 0,
              "the sheet list gave a sheet that is no size for " + material);
  }
  // The nesting runs on what was read.
  dxf.SheetSelect = kSheetSelect;
  dxf.NestSavePath = (w.Data / "Nests").string();
  const std::vector<std::string> pathBefore = dxf.NestPath;
  const auto outsideBefore = FolderFiles(w.Data, {"DXFFolder/", "Nests/"});
  CheckNest(w, dxf, dxf.NestSheets(), pathBefore, outsideBefore);
  // Written again and read back: the same values.
  dxf.NestSavePath = lines.size() > 2 ? lines[2] : "kept";
  FuzzCheck(WriteCNCSettings(w.Data, dxf).empty(), "the CNC settings were not written");
  TDXF back;
  FuzzCheck(ReadCNCSettings(w.Data, back).empty(), "the written CNC settings are refused");
  auto close = [](double a, double b) { return std::fabs(a - b) <= 1e-14 * std::max(1.0, std::fabs(a)); };
  FuzzCheck(close(back.BitDiameter, dxf.BitDiameter) && close(back.Kerf, dxf.Kerf) &&
                back.NestSavePath == dxf.NestSavePath,
            "the written CNC settings read back different");
}

// ---- LableFormat.txt with a sheet drawn and labels printed ----

void RunLabelFormat(std::string_view bytes) {
  TNestWorld& w = Nest();
  const auto parts = SplitParts(bytes, 2);
  const fs::path file = w.Data / "LableFormat.txt";
  const std::string text = parts[0].value_or(std::string());
  FuzzCheck(bool(WriteFileAtomic(file, text)), "cannot write the case");
  TLabelFormat format;
  format.Top = 12345;  // no file holds it
  const TLabelFormat before = format;
  const TNestMessage refused = ReadLabelFormat(w.Data, format);
  FuzzCheck(Bytes(file) == text, "reading the label format changed the file");
  if (refused) {
    FuzzCheck(!refused.Text.empty(), "a refused label format says nothing");
    ShowAsABox(refused.Text);
    FuzzCheck(std::memcmp(&format, &before, sizeof format) == 0, "a refused label format changed the layout");
    // Called no whole number only where a value read is none: a whole
    // number too large for any layout is refused by its range.
    const std::vector<std::string> lines = SplitLines(text);
    if (lines.size() >= 7 && refused.Text.find("must be in whole numbers") != std::string::npos) {
      const auto whole = [](std::string field) {
        field = std::string(Trim(field));
        const std::size_t digits = !field.empty() && (field[0] == '-' || field[0] == '+') ? 1 : 0;
        return field.size() > digits &&
               field.find_first_not_of("0123456789", digits) == std::string::npos;
      };
      bool allWhole = whole(GetField(lines[0], 1, ',')) && whole(GetField(lines[0], 2, ','));
      for (int i = 1; i < 7; ++i) allWhole = allWhole && whole(GetField(lines[std::size_t(i)], 1, ','));
      FuzzCheck(!allWhole, "a label format of whole numbers was called no whole numbers: " + refused.Text);
    }
  } else {
    const std::vector<std::string> lines = SplitLines(text);
    FuzzCheck(lines.size() >= 7 && format.ScreenScale > 0 && format.PrintScale > 0,
              "a label format without its lines was taken");
    FuzzCheck(ParseNumber(GetField(lines[6], 1, ',')) == double(format.PrintScale) &&
                  ParseNumber(GetField(lines[1], 1, ',')) == double(format.Top),
              "the label format is not the file's numbers");
    FuzzCheck(format.DrawScale == 1.0 / format.ScreenScale, "the window scale is not the file's");
  }
  const std::string sheet = parts[1].value_or(w.Sheet);
  DrawEverywhere(sheet, SheetPage(w.SheetLine, format.DrawScale), format);
  TRecordingPrinter labels;
  PrintLabels(labels, w.Labels, {}, format);
  for (const auto& doc : labels.Documents) FuzzCheck(doc.Ended, "a label page was left open");
}

const TFuzzRegistration kCncSettings{
    {"cnc settings", [] { return Bytes(fs::path(TREVONA_TEST_DATA) / "CNCSettings.inf"); }, TextLayout(),
     RunCncSettings, 80}};
const TFuzzRegistration kLabelFormat{
    {"label format",
     [] { return JoinParts({Bytes(fs::path(TREVONA_TEST_DATA) / "LableFormat.txt"), Nest().Sheet}); }, TextLayout(),
     RunLabelFormat, 300}};
const TFuzzRegistration kNestPartsList{
    {"nest parts list", [] { return Nest().PartsList; }, TextLayout(), [](std::string_view b) { RunNest(b, true); }, 80}};
const TFuzzRegistration kNestPartFile{
    {"nest part file", [] { return Nest().PartFiles.front(); }, TextLayout(), [](std::string_view b) { RunNest(b, false); }, 80}};

}  // namespace
}  // namespace trevona::fuzz
