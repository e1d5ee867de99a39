#pragma once
// The CNC output component: one DXF drawing per part with its line in the
// parts list, and the nesting of the sheet-goods parts. The main window owns
// the one instance, DXF1. It holds the settings the drawings read and puts
// together three parts, each with one job:
//   TDxfEntityWriter (DxfEntityWriter.h)  the DXF text of the open file
//   TDxfRunFiles (DxfRunFiles.h)          the files the run wrote, their
//                                         stamps, the previous run's output
//   TDxfPartsList (DxfPartsList.h)        the parts-list lines of the run
//
// Output layout under FilePath:
//   DXFFolder/<DXFOut>/<name>.dxf        part file
//   DXFFolder/<DXFOut>-Rev/<name>.dxf    reverse-side copy (Flip)
//   DXFFolder/<CNCList>.txt              parts list, one line per part file
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cabinet/Fraction.h"
#include "cnc/DxfEntityWriter.h"
#include "cnc/DxfPartsList.h"
#include "cnc/DxfRunFiles.h"
#include "cnc/WoodDims.h"

namespace trevona {

// A font as data; the windows layer turns it into a real font.
struct TPrintFont {
  std::string Name;
  bool Bold = false;
  int Height = 0;  // negative: character height in pixels
};

class TDXF {
 public:
  TDXF();
  ~TDXF();
  TDXF(const TDXF&) = delete;
  TDXF& operator=(const TDXF&) = delete;

  // --- Published properties, defaults as at creation ---
  std::function<void()> OnProgress;
  std::function<void()> OnNestYield;
  double NestOutPut = 0;
  std::vector<std::string> NestPath;    // sheet-goods part files still to nest
  std::vector<std::string> NestFolder;  // sheet-goods material folders
  std::vector<std::string> NestedFiles;
  std::vector<std::string> SheetSelect;
  std::filesystem::path FilePath;       // base folder of all output
  std::string NestSavePath;
  std::vector<std::string> DXFLable;
  std::string DXFFolder = "DXFFolder";
  std::string DXFOut = "DXFOut";        // material folder of the next part file
  std::string DXFProject = "DXFProject";
  std::string DXFName = "DXFName";
  std::string CNCList = "DXFParts";
  TPrintFont FontPrint;
  TPrintFont FontNest;
  bool Flip = false;        // the next part file is a reverse-side copy
  bool Enable = true;       // DXF output on
  bool EnableText = true;   // text labels on
  double OverBore = 0;
  double HoleRadius = 0.125;
  double HoleFront = 3;
  double HoleBack = 3;
  double HoleDepth = 0.375;
  double HoleSpacing = 1.25;
  double BitDiameter = 0.375;
  double Kerf = 0.1;
  double SheetLength = 96;
  double SheetWidth = 48;
  std::uint8_t LineColor = 0;
  const TWoodDims* WoodDims = nullptr;  // the current part; not owned
  std::int32_t SheetCT = 1;
  std::int32_t NestFolderCT = 0;
  // The unit mode in force where the nesting shows a stock or a size to a
  // person (labels, the output window). Files and folders keep inches.
  TUnitMode ShownUnits = TUnitMode::Fractions;
  bool ShownHighResolve = false;

  // --- Owned besides the published properties ---
  // The files of the current run (FileList, FolderList, ReverseList,
  // PartFileCount) and what is left of the previous one.
  TDxfRunFiles Files;

  // Files that could not be written since the last clearing (part files,
  // the parts list, sheets). The run goes on; the caller reports the count
  // and the first path.
  std::int32_t WriteFailures = 0;
  std::string FirstFailedPath;
  // Material folders that resolve outside the output folder (a link to a
  // folder elsewhere) since the last clearing: nothing was written in them.
  // Each is named once; its part files count among the failures.
  std::vector<std::string> RefusedFolders;
  // Folders that could not be made since the last clearing, each named
  // once; their part files count among the failures.
  std::vector<std::string> FailedFolders;
  // The first file not written once the run's record of its files could
  // not grow (TDxfRunFiles::StoppedWriting): the run wrote nothing after
  // it. Empty while it writes.
  std::string StoppedAt;

  // Fallback stock sheet of the nesting (SetDefaultSheet).
  double DefaultSheetWidth = 48;
  double DefaultSheetLength = 96;

  std::filesystem::path OutputFolder() const { return FilePath / DXFFolder; }
  std::filesystem::path PartsListPath() const { return OutputFolder() / (CNCList + ".txt"); }

  // Opens the part file name + ".dxf" in the material folder (or its "-Rev"
  // copy while Flip is set) and writes its parts-list line. False with DXF
  // output off; the output folder is created either way. `kind` is unused.
  bool OpenPartFile(std::string_view name, std::string_view kind);

  bool WriteSection(std::string_view name);
  bool WritePolyline(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                     std::string_view thickness);
  bool WriteVertex(std::string_view layer, std::string_view x, std::string_view y, std::string_view z);
  bool WriteSeqEnd(std::string_view layer);
  bool WriteCircle(std::string_view layer, std::string_view x, std::string_view y, std::string_view z,
                   std::string_view thickness, std::string_view radius, std::string_view extrusionX,
                   std::string_view extrusionY, std::string_view extrusionZ);
  bool WriteText(std::string_view text, std::string_view x, std::string_view y, std::string_view z,
                 std::string_view alignX, std::string_view alignY, std::string_view alignZ,
                 std::string_view height, std::string_view rotation);
  void WriteEndSec();
  // Ends the current file and writes it whole (temporary file, rename).
  void WriteEof();

  // Writes the parts-list lines still held in memory. A run's lines are
  // held until it ends: each cut-list run calls this, and EndRun does.
  // False when the write failed (counted in WriteFailures).
  bool FlushList();

  // Deletes the previous run's output inside the output folder. Nothing
  // unless Enable is set.
  bool ClearOutput();
  // Starts a run in place of the previous one, whose output goes as with
  // ClearOutput but not at once: a part file this run writes again is
  // written over, and the rest goes at EndRun. Nothing unless Enable is set.
  // Both turn away (false) while another copy of the program holds the
  // output folder (its run's record is held there: during its run and after
  // it, until that copy is closed): nothing there is written or removed
  // then, and the run writes nothing until the next StartRun or ClearOutput
  // that goes on.
  bool StartRun();
  // A run's end: the parts list written (FlushList) and what is left of the
  // previous run's output deleted. EndRunAndTakeProblems, the nesting and the
  // destructor call it; ClearOutput deletes the leftovers as well.
  void EndRun();
  bool SetDefaultSheet(double width, double length);

  // The files this run set out to make (part files, sheets, the parts
  // list) that are not on disk now: a write that failed, or a file written
  // and then lost with its folder. The parts list first, then in the order
  // the run made them, each once.
  std::vector<std::string> FilesNotWritten() const;
  // Of them, the sheets of the last nesting (NestSheets), in the order it
  // made them.
  std::vector<std::string> SheetsNotWritten() const;
  // Why the file `path` of FilesNotWritten is not on disk, as the sentence
  // that closes a refusal: the system's reason its write failed (" The disk
  // is full."), or " It was removed after it was written." for one lost
  // since; empty where no reason is known (its folder, told on its own).
  std::string NotWrittenReason(const std::string& path) const;
  // The parts list the run's lines go to.
  const std::string& ListPath() const { return List_.Path(); }

  // True while a part file is open (between OpenPartFile and WriteEof).
  bool FileOpen() const { return Writer_.IsOpen(); }

  // --- Nesting of the sheet-goods parts onto stock sheets ---
  // Called with true before the nesting (input of the program's own windows
  // blocked, wait cursor) and with false on every way out.
  std::function<void(bool)> OnBusy;
  bool NestStopped = false;        // an oversize part stopped the last nesting
  std::string OversizePart;        // its parts-list name
  std::string NestMessage;         // the message that goes with the stop
  // Entries left out of the last nesting ("path: reason"): no parts-list
  // line, or a part file that is missing, damaged or without its end.
  std::vector<std::string> NestSkipped;

  // Packs every NestPath entry of each NestFolder material onto sheets of
  // that material's size and writes one sheet file per sheet. False when a
  // part cannot fit an empty sheet; nothing is written then.
  bool NestSheets();
  // The router bit and the kerf the last nesting spaced its parts for: a
  // nest cut with a larger bit or kerf cuts into the parts beside.
  double NestedBitDiameter = 0, NestedKerf = 0;
  // The sheet each material of the last nesting was laid out on, in the
  // order of NestFolder: a smaller sheet set since leaves parts past its edge.
  struct TNestedSheet {
    std::string Material;
    double Width = 0, Length = 0;
  };
  std::vector<TNestedSheet> NestedSheets;
  // Lays the parts of the last nesting out again with the bit, kerf and
  // sheets set now; its sheets and labels give way to the new ones, and the
  // sheet files of the layout it replaced that the new one does not write
  // again leave the output folder. Answers as NestSheets.
  bool NestAgain();
  // SheetWidth and SheetLength for a material folder name: the fallback
  // sheet, then every SheetSelect line of that exact name (the last wins).
  bool SelectSheet(std::string_view key);
  // The width and length SelectSheet would set for `key`, set now.
  std::pair<double, double> SheetSizeFor(std::string_view key) const;

 private:
  void Fail(const std::string& path, const TWriteFailure& why);
  // A material folder that leads outside the output folder, named once a
  // run; its part files fail one by one.
  void Refuse(const std::string& folder);
  // A folder that cannot be made, named once a run.
  void FailFolder(const std::string& folder);
  // Counts the file `path` as not written, for the reason `why`; the first
  // once the run stopped writing is StoppedAt.
  void NotWritten(const std::string& path, const TWriteFailure& why = {});
  // After the output folder was made again during the run: the parts list
  // goes in again with it, named in the run's record first.
  void RewriteListIfRemade();
  // Lines from now on go to the parts list `list`; those held for another
  // list are written first.
  void SwitchList(const std::string& list);
  // The parts list's folder as the run opened it; -1 when it is not open.
  int ListFolder() const;
  void FinishFile();
  void ResetRun(const std::string& out);
  // Drops the run's list lines and removes its list file.
  void RemovePartsList();

  void StartSheet(const std::string& material);
  void CloseSheet(const std::string& material, double usedArea);

  TDxfEntityWriter Writer_;
  TDxfPartsList List_;
  std::set<std::string> NestedSeen_;  // material folders in NestFolder since the last clearing
  // Files whose last write failed since the last clearing, and why.
  std::map<std::string, TWriteFailure> Failed_;
  // FileList index of the last nesting's first sheet; past the end: none.
  std::size_t SheetsFrom_ = static_cast<std::size_t>(-1);
  // NestPath as the last nesting took it.
  std::vector<std::string> NestedInput_;
  // OutputFolder() and PartsListPath() as text, made again when FilePath,
  // DXFFolder or CNCList change: path objects split every component again
  // on each join.
  struct TOutputText {
    std::string Base, Sub, ListName;  // what the two below were made from
    std::string Folder, PartsList;
  } OutputText_;
  // The material folder name for DXFOut, made again when DXFOut changes.
  struct TMaterialFolder {
    bool Known = false;
    std::string Of;  // the DXFOut it was made from
    std::string Name;
    bool SheetGoods = false;  // its parts are nested
  } Material_;
  bool Fresh_ = false;  // the open file is a part file new in the folder the last clearing emptied
  bool Keep_ = false;   // the open file is a sheet part: kept for the nesting
  // The open file is not written: its folder leads outside the output
  // folder, or it could not be made as the run's record could not name it.
  bool Outside_ = false;
  // Why the open part file's folder was not made: the run's record could
  // not name it (TFolderState::Unnamed).
  TWriteFailure Unnamed_;
  bool PartFile_ = false;  // the open file is a part file (not a sheet)
  bool Reverse_ = false;   // the open file is a reverse-side part file, which a nest's save copies
  // The open part file's parts-list line: the list takes it once the file
  // is written, so it names no file the run did not write.
  std::string ListLine_;
  bool FolderInUse_ = false;  // the last start or clearing was turned away: another copy holds the folder
};

// The values DXF1 gets on the main window: output off, labels off, the
// printing fonts, and the data folder as the base of all output.
void SetDXF1Values(TDXF& dxf, const std::filesystem::path& dataFolder);

// A stock key ("Oak-0.75": material, "-", thickness in inches) as a person
// reads it in `mode`: "Oak-3/4", "Oak-0.75", "Oak-19". A key without a
// number after its last "-" (a list written by an earlier run, "Oak-3/4") is
// shown as it is.
std::string ShownStock(std::string_view key, TUnitMode mode, bool highResolve);
// A length stored as inches in decimal text ("48") in `mode`: "48", "48",
// "1219". Text that is no number is shown as it is.
std::string ShownLength(std::string_view inches, TUnitMode mode, bool highResolve);

// Field `index` (0 first) of `line` split at `separator`; empty when the
// line has fewer fields or the index is negative.
std::string GetField(std::string_view line, int index, char separator);
// GetField as a view into `line`, without the copy.
std::string_view FieldView(std::string_view line, int index, char separator);
// The name without its last four characters; empty for four or fewer.
std::string StripExtension(std::string_view name);
// The text after the last "\" (the whole text when it holds none).
std::string StripPath(std::string_view path);

// A name from a record or list made safe for one folder or file name inside
// the output folder: "/", "\" and ":" become "_", "," becomes ";" and a
// line break a blank (the parts list is read by line and field position),
// and "." or ".." alone become "_".
std::string OutputName(std::string_view name);

}  // namespace trevona
