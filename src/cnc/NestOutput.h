#pragma once
// What the nesting output window shows, saves and prints, without the
// window: the label layout of "LableFormat.txt", the page of one nested
// sheet, the sheet drawing, the saving of a nest and the label sheets.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cnc/DXF.h"
#include "dialogs/XiDialog.h"
#include "platform/Printer.h"

namespace trevona {

// Positions and scales of "LableFormat.txt" (printer units unless said).
struct TLabelFormat {
  int Column1X = 0, Column2X = 0;
  int Top = 0;
  int LabelGap = 0;
  int LineSpacing = 0;
  int TextOffset = 0;
  int ScreenScale = 0;  // pixels per inch in the window
  int PrintScale = 0;   // printer units per inch
  // Inches per pixel of the window drawing; 10 pixels an inch before the
  // file was read.
  double DrawScale = 0.1;
};

enum class TNestMessageKind { None, Information, Error };
struct TNestMessage {
  TNestMessageKind Kind = TNestMessageKind::None;
  std::string Text;
  explicit operator bool() const { return Kind != TNestMessageKind::None; }
};

// Reads data folder/"LableFormat.txt". On any fault the message says why and
// every value stays as it was.
TNestMessage ReadLabelFormat(const std::filesystem::path& dataFolder, TLabelFormat& format);

// One NestedFiles line as the window shows it.
struct TSheetPage {
  std::string Path, Width, Length, Number, Material, Yield;  // Yield with "%"
  // Material, Width and Length as a person reads them: in the unit mode the
  // nest was shown in, or as stored (inches) where no mode was given.
  std::string MaterialShown, WidthShown, LengthShown;
  double WidthInches = 0, LengthInches = 0;
  int WidthPixels = 0, LengthPixels = 0;
  int ClientWidth = 0, ClientHeight = 0;
};
// Sizes in pixels at `drawScale` inches per pixel, truncated.
TSheetPage SheetPage(const std::string& nestedLine, double drawScale);
// The same, with the stock and the sheet size shown in `mode`.
TSheetPage SheetPage(const std::string& nestedLine, double drawScale, TUnitMode mode, bool highResolve);
// Inches per pixel at which a sheet of `lengthInches` x `widthInches` fills
// a client area of at most `areaWidth` x `areaHeight` pixels, with the
// margins and the tool bar of the window (SheetPage's client size); the
// file's `drawScale` where there is no area or no sheet size.
double FitDrawScale(double lengthInches, double widthInches, int areaWidth, int areaHeight, double drawScale);
// The page after (step 1) or before (step -1) `page`, wrapping round.
int NextPage(int page, int step, int pageCount);

// Draws a sheet file on the window (screen = true) or on the printer, as its
// lines and circles and texts; stops at "EOF" or the end of the bytes.
void DrawSheet(const std::string& bytes, const TSheetPage& page, double drawScale, bool screen, int textOffset,
               IPrinter& canvas);

// The message of the window on showing a nest; none when there are sheets.
TNestMessage ShowNestMessage(const TDXF& dxf);

// The question asked before a nest is saved (`act` "saves") or printed
// ("prints") when a setting it was laid out with is set otherwise now: the
// router bit, the kerf, the sheet of one of its materials. It says what
// each was and is, what that does to the cut, and offers to nest again;
// empty when nothing changed.
std::string NestAgainQuestion(const TDXF& dxf, const std::string& act);
// What is said once the parts were nested again on that question: how many
// sheets they take now, and that nothing was saved (or printed) yet.
std::string NestedAgainText(const TDXF& dxf, const std::string& act);

// A yes/no question that Escape or the close box leave without an answer
// (TBoxButton::None).
using TAskOrCancel = std::function<TBoxButton(const std::string&)>;

// Copies the nested sheets (and the reverse-side files into "Reverse") into
// NestSavePath/<project or cabinet file name without its extension>. Each
// save names the files it wrote there, with the size and checksum of what
// each held, in the folder's record (kSavedNestRecord, a record of the
// program's: only one whose first line ties it to the program is read or
// written; a person's file at its name, a link, a pipe, a folder or a
// record of an earlier version is passed over, and the folder counts as
// one without a record); the next save takes out a
// file it does not write again only where it is named so and still holds
// what was written: a file changed since, read-only, a link or not named as
// a sheet is the person's, stays and is named in the message, and so is one
// that could not be removed (it stays in the record, and the next save
// tries again). A folder with no record is asked about through `ask`: the
// question names every file a Yes takes out (No keeps them, no answer saves
// nothing); without `ask` they stay. A file at a name this nest writes that
// the program saved there and the person changed since, or that the record
// does not name, is written over only on a Yes
// to the question `ask` is given; otherwise it stays, is named in the
// message, and this nest's file of that name is not saved (no answer saves
// nothing). A sheet this run wrote and that changed since in the DXF folder
// is not saved; the copy an earlier save of this nest made of it as the run
// wrote it stays, and stays named. The nest's files are put in place
// together (kNestSaveRecord): a save that ends on the way leaves the nest
// saved there before, or this one whole once the next start or save
// finishes it, and one refused (a file that may not be written over, a
// full disk) leaves every file as it was. One copy of the program at a time
// saves into a folder (it holds kSavedNestLock there meanwhile; a folder at
// a name this nest writes stops the save); copies a save cut short left are
// taken out where that save's record of its temporaries names them
// (Files.h), never for their names. Everything is written, listed and
// removed in the folder as the save opened it. Nothing outside the folder,
// and no other file in it, is ever removed.
TNestMessage SaveNest(const TDXF& dxf, const TAskOrCancel& ask = {});
// Finishes the saves into the nest folders of `nestSavePath` (each folder
// directly in it) that ended while they put their files in place, and
// takes out the copies that saves there (and in their "Reverse" folders,
// never through a link) left under temporary names when they did not end,
// where a save's record of its temporaries names them
// (RemoveLeftoverTemporariesIn), and nothing else. The program's start
// does it, as the next save into such a folder does.
void RemoveLeftoverNestCopies(const std::string& nestSavePath);
// The record of a nest folder that names the files the program saved there
// (a record of the program's, MakeOwnRecord: at this name, or where
// anything else stands there, at this name "-1" and so on).
inline constexpr const char* kSavedNestRecord = ".nest-files";
// The lock a save holds in its nest folder while it saves there, a record
// of the program's named the same way.
inline constexpr const char* kSavedNestLock = ".nest-files-lock";
// The commit record through which a save puts the files of its nest in
// place together (ReplaceFilesTogetherIn).
inline constexpr const char* kNestSaveRecord = ".nest-files.replacing";
// Tests make the removal of a nest folder's file fail, as a file server
// refuses it while a machine holds the file: `fault` is asked with the
// file's name (as the record names it) before each removal, and an error
// number it gives is the removal's; 0 lets it go on. Empty: none.
void SetNestRemovalFault(std::function<int(const std::string&)> fault);

// Printer metrics for the labels and the printed sheet.
struct TPrinterMetrics {
  int PageHeight = 0, PageWidth = 0, FontSize = 0, LinesPerPage = 1, LineHeight = 0, X = 0, Y = 0;
};
TPrinterMetrics PreparePrinter(IPrinter& printer, const TTextFont& font, const TLabelFormat& format);

// Prints the label lines, four a label, two columns of 15 labels a page,
// every page a document of its own.
void PrintLabels(IPrinter& printer, const std::vector<std::string>& labels, const TTextFont& font,
                 const TLabelFormat& format);

// The printer units an inch a sheet prints at on a page of `pageWidth` x
// `pageHeight` units: the label format's print scale, or less where the
// whole sheet and its caption lines would not fit the page at it.
struct TSheetPrintScale {
  double UnitsPerInch = 0;
  bool Reduced = false;  // smaller than the print scale
};
// `captionLines` lines of text go under the sheet.
TSheetPrintScale SheetPrintScale(int pageWidth, int pageHeight, const TSheetPage& page, const TTextFont& captionFont,
                                 const TLabelFormat& format, int captionLines = 3);

// Prints the whole sheet of `page` on the page, at the print scale where it
// fits (else at SheetPrintScale's), with its caption lines: `notice` where
// there is one (the nest was made before its parts changed), first, so it is
// read before the sheet is cut; stock, sheet, size and yield; the project;
// the scale and where it comes from.
void PrintSheet(IPrinter& printer, const TSheetPage& page, const std::string& sheetBytes, const std::string& project,
                const TTextFont& sheetFont, const TTextFont& captionFont, const TLabelFormat& format,
                const std::string& notice = {});

TTextFont TextFontOf(const TPrintFont& font);

}  // namespace trevona
