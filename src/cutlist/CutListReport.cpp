/*
 * Writes a cut list's text into the shared TCut list from the rows left in TWood's part table, and
 * prices its materials. TCutListBuilder runs a driver emitter through Start (emit, merge, header)
 * and then writes blocks of headed groups. Each group is selected by setting Wood's PartNames and
 * scanning the table for rows of exactly that name, and Finish adds the estimate. TCutListReport
 * lays out columns through TCut's Spacing and Text, and formats numbers through the shared
 * TFraction, whose ReturnData each format call overwrites. Prices and sheet sizes come from a
 * TMaterialBook snapshot of the material lists, matched by exact name or by material and thickness
 * within the unit mode's tolerance.
 */
#include "cutlist/CutListReport.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>

#include "cabinet/CabinetRecord.h"
#include "cabinet/Fraction.h"
#include "cabinet/TypedLength.h"
#include "cabinet/WoodForm.h"
#include "cutlist/Cut.h"
#include "cutlist/MillingReports.h"
#include "cutlist/Wood.h"
#include "model/CabinetRebuild.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

namespace {

// The whole text as one number, or NaN.
double Number(std::string_view text) { return ParseDecimal(text, kPaddedNumber).value_or(std::nan("")); }

// Pads word with blanks to width characters, then appends suffix; a word at or past width gets no
// blanks. Padded("Mid Rail(s)", "A") is the 11 characters, 9 blanks and "A", 21 in all. Rows are
// matched against these names character for character, blanks included.
std::string Padded(const std::string& word, const std::string& suffix, std::size_t width = 20) {
  std::string text = word;
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text + suffix;
}

// With width 14, "Top(s)" gets 8 blanks before "45 Angle 2 x", 26 characters in all.
std::string Corner45(const std::string& word) { return Padded(word, "45 Angle 2 x", 14); }

// Width of the Parts column. A part name that would leave it with fewer
// than four blanks shows with its inner runs of blanks folded to one:
// otherwise the corner names' closing "2 x" reads as part of the Width
// figure beside it.
constexpr std::size_t kPartsColumn = 28;
// True for names longer than 24 characters. Corner45("Partition(s)") has 26 and shows as
// "Partition(s) 45 Angle 2 x".
bool PartsCellFolds(const std::string& name) { return name.size() + 4 > kPartsColumn; }
// Keeps a blank only when the last kept character is not one; a leading blank is kept.
std::string FoldedBlanks(const std::string& name) {
  std::string shown;
  shown.reserve(name.size());
  for (const char c : name)
    if (c != ' ' || shown.empty() || shown.back() != ' ') shown += c;
  return shown;
}

// The index of the first equal entry, or -1 when there is none.
int ItemIndex(const auto& names, std::string_view name) {
  const auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

// A name absent from the list reads as off.
bool SwitchOn(const std::uint8_t* bytes, const auto& names, std::string_view name) {
  const int i = ItemIndex(names, name);
  return i >= 0 && bytes[i] != 0;
}

}  // namespace

// A missing price, or one whose text has no leading number, counts as 0. The sheet-size texts are
// copied index for index with the selections that SetStockSheetSize matches.
TMaterialBook MaterialBookOf(const TWoodForm& lists) {
  TMaterialBook book;
  book.Prices.reserve(lists.WoodMaterial.size());
  for (std::size_t i = 0; i < lists.WoodMaterial.size(); ++i) {
    double price = 0;
    if (i < lists.WoodPrice.size()) price = ParseDecimal(lists.WoodPrice[i], kLeadingNumber).value_or(0);
    book.Prices.emplace_back(lists.WoodMaterial[i], price);
  }
  book.Selected = lists.SelectedWood;
  book.SheetWidths = lists.WidthList;
  book.SheetLengths = lists.LengthList;
  book.DefaultSheetWidth = lists.DefaultSheetWidth;
  book.DefaultSheetLength = lists.DefaultSheetLength;
  return book;
}

TSourceCheck MaterialsCheck(const TWoodForm& lists) {
  // The check holds the lists by reference, so it must not outlive them. Its snapshot is shared by
  // its copies. Each call rebuilds the book and answers empty while the book equals the snapshot,
  // and kMaterialsChanged once it differs.
  return [&lists, kept = std::make_shared<const TMaterialBook>(MaterialBookOf(lists))]() -> std::string {
    return MaterialBookOf(lists) == *kept ? std::string() : std::string(kMaterialsChanged);
  };
}

// Gives inches, or -1 for text that is not a positive thickness. In millimetres, "19" is 19 /
// 25.4, about 0.748; otherwise "0.75", "3/4" and "1 1/2" give 0.75, 0.75 and 1.5.
double StockThickness(const std::string& text, bool millimetres) {
  const std::string t(Trim(text));
  if (millimetres) {
    const double mm = Number(t);
    return std::isfinite(mm) && mm > 0 ? mm / 25.4 : -1;
  }
  const auto slash = t.find('/');
  if (slash == std::string::npos) {
    const double inches = Number(t);
    return std::isfinite(inches) && inches > 0 ? inches : -1;
  }
  // The whole number is the text before the last blank ahead of the slash. With no blank it is 0
  // and the numerator starts at the first character.
  const auto blank = t.rfind(' ', slash);
  const double whole = blank == std::string::npos ? 0 : Number(t.substr(0, blank));
  const std::size_t from = blank == std::string::npos ? 0 : blank + 1;
  const double numerator = Number(t.substr(from, slash - from));
  const double denominator = Number(t.substr(slash + 1));
  if (!std::isfinite(whole) || !std::isfinite(numerator) || !std::isfinite(denominator) || denominator <= 0)
    return -1;
  const double inches = whole + numerator / denominator;
  return inches > 0 ? inches : -1;
}

std::string ExportCutList(const TWood& wood) {
  // An empty list writes no file.
  if (wood.PartCount == 0) return "Cutlist is empty. Please select a cutlist, then export.";
  const FileResult written = wood.ExportCsv();
  if (!written)
    return "The cut list could not be saved as \"" + (wood.FilePath / "Cutlist.csv").string() + "\": " +
           written.Error;
  // The folder the user can find, not the name of an install folder.
  std::error_code error;
  std::filesystem::path folder = std::filesystem::absolute(wood.FilePath, error);
  // When the absolute path cannot be made, the message shows the path as given.
  if (error) folder = wood.FilePath;
  folder = folder.lexically_normal();
  // lexically_normal keeps a trailing separator as an empty file name, so "data/" is cut back to
  // "data"; a bare root is left alone.
  if (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
  return "Export saved as \"Cutlist.csv\" in the \"" + folder.string() + "\" Folder.";
}

TCutListReport::TCutListReport(TCut& cut, TWood& wood, TFraction& fraction, const TCabinetRecord& cabinet)
    : Cut_(cut), Wood_(wood), Fraction_(fraction), Cabinet_(cabinet) {}

// The spacing stays on TCut for every later column until another call sets it, so the header's
// Length and Stock columns take Width's 15.
void TCutListReport::Col(int spacing, const std::string& text) {
  Cut_.Spacing = spacing;
  Col(text);
}
void TCutListReport::Col(const std::string& text) {
  Cut_.Text = text;
  Cut_.AddColumn();
}
void TCutListReport::Line() { Cut_.EndLine(); }

void TCutListReport::ReportCutListHeader() {
  // Clearing the list means the header must come before any block, which Start ensures by calling
  // this last.
  Cut_.List.clear();
  Cut_.List.push_back("Todays Date: " + Today);
  if (ProjectListMode == 1 && ShowCustShop) ReportCustomerShop();
  if (ProjectListMode != 1) {
    Cut_.List.push_back("Cabinet Name: " + Cabinet_.FileName.Get());
    // Each call overwrites the shared TFraction and returns a copy of ReturnData, so the three
    // sizes keep their own texts.
    auto length = [&](double inches) {
      Fraction_.RealValue = inches;
      Fraction_.FormatLength();
      return Fraction_.ReturnData;
    };
    Cut_.List.push_back("Cabinet Size: " + SizesText(length(Cabinet_.dims[Dim::CabinetWidth]),
                                                     length(Cabinet_.dims[Dim::CabinetHeight]),
                                                     length(Cabinet_.dims[Dim::CabinetDepth])));
  }
  Cut_.AddRule();
  Col(6, "Qty:");
  Col(8, "Label:");
  Col(28, "Parts:");
  Col(15, "Width:");
  Col("Length:");
  Col("Stock:");
  Line();
}

void TCutListReport::ReportCustomerShop() {
  // With no customer set, the lines show the blank fields of a default-built record.
  static const TCustomerShop none;
  const TCustomerShop& c = Customer ? *Customer : none;
  Cut_.AddRule();
  // The following lines pass no spacing, so their first columns keep the 60 set here.
  Col(60, "Customer:");
  Col("Wood Shop:");
  Line();
  Cut_.AddRule();
  Col(c.FirstName + " " + c.LastName);
  Col(c.ShopFirstName + " " + c.ShopLastName);
  Line();
  Col(c.Street);
  Col(c.ShopStreet);
  Line();
  Col(c.City + " " + c.State + " " + c.Zip);
  Col(c.ShopCity + " " + c.ShopState + " " + c.ShopZip);
  Line();
  Col("Phone: " + c.Phone + "  Date: " + c.JobDate);
  Col("Phone: " + c.ShopPhone);
  Line();
  Col("Job Number: " + c.JobNumber);
  Col("Fax: " + c.ShopFax);
  Line();
  // The job file is pushed as a line of its own, outside the columns.
  Cut_.List.push_back("Job File: " + c.JobFile);
}

void TCutListReport::ReportPartRows() {
  // Every group of a list scans the whole table for its few rows, so the
  // scan is kept to a loop that only compares names; the rows it finds are
  // written by a routine of their own, whose work would otherwise crowd the
  // scan's registers onto the stack.
  const std::size_t rows = std::min(static_cast<std::size_t>(std::max(Wood_.PartCount, 0)), Wood_.PartTable.size());
  const TPartRowRecord* const table = Wood_.PartTable.data();
  const std::string& group = Wood_.PartNames;
  for (std::size_t i = 0; i < rows; ++i) {
    const TPartRowRecord& row = table[i];
    // Rows with empty names never match, so an empty group writes nothing.
    if (!row.PartNames.empty() && row.PartNames == group) ReportPartRow(row);
  }
}

void TCutListReport::ReportPartRow(const TPartRowRecord& row) {
  Col(6, std::to_string(row.Quantity));
  Col(8, row.Label);
  // Only the shown text is folded; the row's name stays as it is.
  if (PartsCellFolds(row.PartNames))
    Col(static_cast<int>(kPartsColumn), FoldedBlanks(row.PartNames));
  else
    Col(static_cast<int>(kPartsColumn), row.PartNames);
  Col(15, Fraction_.LengthText(row.Width));
  Col(Fraction_.LengthText(row.Length));
  Col(row.TextStock);
  Line();
}

double TCutListReport::LookUpPrice() {
  const std::string key = Wood_.SearchWood;
  if (Materials) {
    const auto& prices = Materials->Prices;
    // The list is scanned from its end, so of duplicate names the last listed price wins.
    for (auto it = prices.rbegin(); it != prices.rend(); ++it)
      if (it->first == key) return it->second;
    // The lists keep inch fractions; the key carries the unit mode's text.
    const auto dash = key.rfind('-');
    if (dash != std::string::npos) {
      // Millimetres are the mode with neither fractions nor decimals on.
      const bool mm = !Fraction_.FractionOn && !Fraction_.DecimalOn;
      const double thickness = StockThickness(key.substr(dash + 1), mm);
      // The tolerance is half a millimetre (about 0.0197 in) in millimetre mode, 0.005 in decimal
      // mode and 1/128 in fraction mode. The 1e-9 keeps a difference of exactly the tolerance
      // inside it despite rounding.
      const double tolerance = (mm ? 0.5 / 25.4 : Fraction_.DecimalOn ? 0.005 : 1.0 / 128) + 1e-9;
      const std::string material = key.substr(0, dash);
      double best = std::numeric_limits<double>::infinity();
      double price = 0;
      // List entries are read as inches. Of the same material's entries within tolerance the
      // closest wins, and a later one wins a tie. In millimetre mode "Oak-19" is 0.748 in, so
      // "Oak-3/4" is 0.002 off and its price is taken.
      for (const auto& [listed, value] : prices) {
        const auto at = listed.rfind('-');
        // When the key's thickness is unreadable every entry is skipped, best stays infinite, and
        // the lookup falls through to the message.
        if (thickness <= 0 || at == std::string::npos || listed.substr(0, at) != material) continue;
        const double off = std::abs(StockThickness(listed.substr(at + 1), false) - thickness);
        if (off <= tolerance && off <= best) {
          best = off;
          price = value;
        }
      }
      if (std::isfinite(best)) return price;
    }
  }
  // Also reached when there is no material book; the line is then priced at 0.
  if (Message) Message("No price was found in the selection editor for " + key);
  return 0;
}

void TCutListReport::ReportMaterials() {
  // The grand total restarts with each call, and the spacing 14 is for the first header's first
  // column.
  TotalMaterials = 0;
  Cut_.Spacing = 14;
  // The quantities are the units the prices count, board feet, sheets and
  // square feet, in every unit mode: the quote is the same in each.
  if (Wood_.HardWoodCT != 0) {
    Col("BdFeet:");
    Col(35, "Wood Type:");
    Col("Price:");
    Line();
    Cut_.AddRule();
    ReportStockLines(TStockKind::Lumber);
  }
  if (Wood_.PlyWoodCT != 0) {
    Col(14, "Sheet(s):");
    Col(35, "Wood Type:");
    Col("Price:");
    Line();
    Cut_.AddRule();
    ReportStockLines(TStockKind::Sheets);
  }
  if (Wood_.GlassCT != 0) {
    Col(14, "SqFeet:");
    Col(35, "Glass Type:");
    Col("Price:");
    Line();
    Cut_.AddRule();
    ReportStockLines(TStockKind::Glass);
  }
  // A kind whose count is 0 shows no section and adds nothing to this total.
  Fraction_.RealValue = TotalMaterials;
  Fraction_.FormatDecimal();
  Col(48, "Total Materials:");
  Col("$" + Fraction_.ReturnData);
  Line();
}

namespace {
// Overwrites the shared TFraction's RealValue and ReturnData.
std::string Money(TFraction& fraction, double value) {
  fraction.RealValue = value;
  fraction.FormatDecimal();
  return "$" + fraction.ReturnData;
}
}  // namespace

// One line a stock with its quantity and price, then the total of the kind:
// boards price by the board foot, sheet goods by the sheets of their size,
// glass by the square foot.
void TCutListReport::ReportStockLines(TStockKind kind) {
  // Wood_.Total restarts at 0 for each kind; its value after the lines is added to TotalMaterials.
  Wood_.Total = 0;
  const std::vector<std::string>& names = kind == TStockKind::Sheets  ? Wood_.SheetNames
                                          : kind == TStockKind::Glass ? Wood_.GlassNames
                                                                      : Wood_.HardwoodNames;
  const int count = kind == TStockKind::Sheets  ? Wood_.PlyWoodCT
                    : kind == TStockKind::Glass ? Wood_.GlassCT
                                                : Wood_.HardWoodCT;
  // Bounded by both the kind's count and its name list, so a count above the list's length stops
  // at the list's end.
  for (int i = 0; i < count && i < static_cast<int>(names.size()); ++i) {
    Wood_.Pointer = i;
    Wood_.SearchWood = names[static_cast<std::size_t>(i)];
    // The price is looked up before the pricing call. Sheets also get their size set first, so
    // PricePlyWood works with that stock's sheet.
    Wood_.Price = LookUpPrice();
    switch (kind) {
      case TStockKind::Sheets:
        SetStockSheetSize();
        Wood_.PricePlyWood();
        break;
      case TStockKind::Glass: Wood_.PriceGlass(); break;
      case TStockKind::Lumber: Wood_.PriceHardWood(); break;
    }
    Col(14, FloatText(Wood_.RealValue));
    Col(34, Wood_.SearchWood);
    Col(Money(Fraction_, Wood_.Price));
    Line();
  }
  Cut_.AddRule();
  TotalMaterials += Wood_.Total;
  Col(48, kind == TStockKind::Sheets ? "PlyWood Total:" : kind == TStockKind::Glass ? "Glass Total:" : "HardWood Total:");
  Col(Money(Fraction_, Wood_.Total));
  Line();
  Cut_.AddRule();
  Cut_.AddRule();
}

void TCutListReport::SetStockSheetSize() {
  // The defaults are set and calculated first, so each early return below leaves the stock on the
  // default sheet.
  const double defaultWidth = Materials ? Materials->DefaultSheetWidth : 48.0;
  const double defaultLength = Materials ? Materials->DefaultSheetLength : 96.0;
  Wood_.SheetWidth = defaultWidth;
  Wood_.SheetLength = defaultLength;
  Wood_.CalcSheetSize();
  if (!Materials) return;
  const auto& selected = Materials->Selected;
  const std::string& key = Wood_.SearchWood;
  int found = -1;
  // The first exact selection wins here, where LookUpPrice takes the last.
  for (std::size_t i = 0; i < selected.size() && found < 0; ++i)
    if (selected[i] == key) found = static_cast<int>(i);
  if (found < 0) {
    // Same material at the same thickness, whatever the unit mode wrote.
    const auto dash = key.rfind('-');
    const bool mm = !Fraction_.FractionOn && !Fraction_.DecimalOn;
    const double thickness = dash == std::string::npos ? -1 : StockThickness(key.substr(dash + 1), mm);
    const double tolerance = (mm ? 0.5 / 25.4 : Fraction_.DecimalOn ? 0.005 : 1.0 / 128) + 1e-9;
    // Uses the same tolerance as LookUpPrice, but the first match within it is taken, not the
    // closest. A key with no readable thickness finds nothing.
    for (std::size_t i = 0; i < selected.size() && found < 0 && thickness > 0; ++i) {
      const auto at = selected[i].rfind('-');
      if (at == std::string::npos || selected[i].substr(0, at) != key.substr(0, dash)) continue;
      if (std::abs(StockThickness(selected[i].substr(at + 1), false) - thickness) <= tolerance)
        found = static_cast<int>(i);
    }
  }
  if (found < 0) return;
  // An index past the end of a size list reads as empty text.
  const auto text = [](const std::vector<std::string>& list, int i) {
    return i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)] : std::string();
  };
  const std::string widthText = text(Materials->SheetWidths, found), lengthText = text(Materials->SheetLengths, found);
  const std::optional<double> width = SheetSizeOf(widthText), length = SheetSizeOf(lengthText);
  if (!width || !length) {
    // Named by the file and the line a person can mend.
    if (Message)
      Message("The sheet size of " + selected[static_cast<std::size_t>(found)] + " is damaged: line " +
              std::to_string(found + 1) + (width ? " of \"Length.inf\", \"" : " of \"Width.inf\", \"") +
              ShownText(width ? lengthText : widthText) + (width ? "\", is no sheet length." : "\", is no sheet width.") +
              " It is priced on the default sheet " + FloatText(defaultWidth) + " x " + FloatText(defaultLength) + ".");
    return;
  }
  Wood_.SheetWidth = *width;
  Wood_.SheetLength = *length;
  Wood_.CalcSheetSize();
}

// DrawerBlock reads these flags only in the same call that refreshed them.
void TCutListReport::CheckDrawerFaces() { HasDrawerFaces = CabinetHasDrawerSwitch(Cabinet_, "Drawer Face", Unmade); }
void TCutListReport::CheckDrawerBoxes() { HasDrawerBoxes = CabinetHasDrawerSwitch(Cabinet_, "Drawer Box", Unmade); }

// ---- builders ----

TCutListBuilder::TCutListBuilder(TCutListDriver& driver, TCutListReport& report, TCut& cut, TWood& wood,
                                 const TCabinetRecord& cabinet, const TCutListOptions& options)
    : Driver_(driver), Report_(report), Cut_(cut), Wood_(wood), Cabinet_(cabinet), Options_(options) {}

// Tests the cabinet's byte at the name's index in the item-name table.
bool TCutListBuilder::PartsOn(const char* name) const { return SwitchOn(Cabinet_.Parts, kPartsItemNames, name); }
bool TCutListBuilder::MillingOn(const char* name) const {
  return SwitchOn(Cabinet_.Milling, kMillingItemNames, name);
}

bool TCutListBuilder::HasDrawers() const {
  // True when any of section blocks 0 to 2 has a lower or upper drawer byte above 0.
  for (int s = 0; s < 3; ++s) {
    const std::uint8_t* b = Cabinet_.Block(s);
    if (b[SectionByte::LowerDrawers] > 0 || b[SectionByte::UpperDrawers] > 0) return true;
  }
  return false;
}

// Counted as made: a door the room judgement of the run leaves out (a lower
// door whose area the drawer slots fill, a door of no panel) is not.
bool TCutListBuilder::HasDoors() const { return CabinetHasDoors(Cabinet_, Driver_.Unmade()); }

void TCutListBuilder::Start(void (TCutListDriver::*run)()) {
  // Project mode 0 on both makes the run check its own sizes and the header show the cabinet. Then
  // the parts are emitted, the part count goes to the progress bar, the parts are merged, and last
  // comes the header, which clears the list.
  Driver_.ProjectListMode = 0;
  Report_.ProjectListMode = 0;
  (Driver_.*run)();
  if (ProgressMax) ProgressMax(Wood_.PartCount);
  Wood_.MergeParts();
  Report_.ReportCutListHeader();
}

void TCutListBuilder::Finish() {
  Cut_.AddRule();
  // The estimate is written only when the options ask for it.
  if (Options_.ShowEstimation) Report_.ReportMaterials();
  Cut_.AddRule();
}

void TCutListBuilder::Heading(const std::string& text) {
  Cut_.List.push_back(text);
  // A blank line goes under each heading.
  Cut_.List.push_back(" ");
}

void TCutListBuilder::Group(const std::string& text) {
  // PartNames is the filter ReportPartRows reads; afterwards it keeps this group's name.
  Wood_.PartNames = text;
  Report_.ReportPartRows();
}

void TCutListBuilder::Groups(const std::vector<std::string>& groups) {
  for (const std::string& g : groups) Group(g);
}

// A part the shop cuts must be on the list it cuts from: a block whose
// cabinet test says no is still written when the table holds a row of its
// groups (the blind-corner stile of a frameless cabinet, say).
bool TCutListBuilder::Listed(const std::vector<std::string>& groups) const {
  // A negative count gives no rows, and so false.
  const int rows = std::min<int>(Wood_.PartCount, static_cast<int>(Wood_.PartTable.size()));
  for (int i = 0; i < rows; ++i) {
    const std::string& name = Wood_.PartTable[static_cast<std::size_t>(i)].PartNames;
    if (!name.empty() && std::find(groups.begin(), groups.end(), name) != groups.end()) return true;
  }
  return false;
}

namespace {

// Drawers use six areas; doors add APL, BPL and CPL, nine in all.
const char* const kDrawerAreas[6] = {"A", "AP", "B", "BP", "C", "CP"};
const char* const kDoorAreas[9] = {"A", "AP", "APL", "B", "BP", "BPL", "C", "CP", "CPL"};

std::vector<std::string> FaceFrameGroups() {
  std::vector<std::string> g = {"Top Rail(s)", "Bottom Rail(s)", "Left Stile(s)", "Right Stile(s)", "Mullion(s)"};
  // Each area gives five groups. "Door Mullion(s)" is 15 characters, so 5 blanks stand before "A"
  // and before "AP".
  for (const std::string s : {"A", "B", "C"}) {
    g.push_back(Padded("Door Mullion(s)", s));
    g.push_back(Padded("Mid Rail(s)", s));
    g.push_back(Padded("Partition Rail(s)", s));
    g.push_back(Padded("Door Mullion(s)", s + "P"));
    g.push_back(Padded("Drawer Mullion(s)", s + "P"));
  }
  return g;
}

std::vector<std::string> ScribeGroups() { return {"Left Scribe Stile(s)", "Right Scribe Stile(s)"}; }

std::vector<std::string> CarcassGroups() {
  std::vector<std::string> g = {Corner45("Top(s)"), "Top(s)", Corner45("Bottom(s)"), "Bottom(s)"};
  for (const char* s : {"A", "B"})
    for (const char* w : {"Back(s)", "Back Top Rail(s)", "Back Bottom Rail(s)", "Back Left Stile(s)",
                          "Back Right Stile(s)"})
      g.push_back(Padded(w, s));
  for (const char* side : {"Left Side", "Right Side"})
    for (const char* w : {"(s)", " Top Rail(s)", " Bottom Rail(s)", " Left Stile(s)", " Right Stile(s)"})
      g.push_back(std::string(side) + w);
  g.push_back("Blind Panel(s)");
  g.push_back("Divider(s)");
  // The corner-45 runners and partition dividers, cut from the dividers' stock.
  g.push_back("Drawer Runner(s)");
  g.push_back("Partition Divider(s)");
  for (const char* s : {"A", "B", "C"}) g.push_back(Padded("Partition(s)", s));
  for (const char* s : {"A", "B", "C"}) g.push_back(Padded("Drawer Partition(s)", s));
  for (const char* s : {"AP", "BP", "CP"}) g.push_back(Padded("Drawer Divider(s)", s));
  g.push_back(Corner45("Partition(s)"));
  g.push_back(Corner45("Shelve(s)"));
  for (const char* s : kDrawerAreas) g.push_back(Padded("Shelve(s)", s));
  return g;
}

std::vector<std::string> BaseGroups() {
  std::vector<std::string> g;
  for (const char* s : {"A", "B", "C"}) g.push_back(Padded("Toekick(s)", s));
  g.push_back("Right Sleeper(s)");
  g.push_back("Left Sleeper(s)");
  return g;
}

std::vector<std::string> NailerGroups() { return {"Carcass Rail(s)", "Nailer(s)"}; }

// The drawer groups of `kind` at each of `positions` (areas such as "AP",
// or drawers such as "2AP").
std::vector<std::string> DrawerGroupsAt(TDrawerLines kind, const std::vector<std::string>& positions) {
  std::vector<std::string> names;
  for (const std::string& p : positions) {
    switch (kind) {
      case TDrawerLines::Faces: names.push_back(Padded("Drawer Face(s)", p)); break;
      case TDrawerLines::Frames:
        for (const char* w : {"Face Top Rail(s)", "Face Bottom Rail(s)", "Face Left Stile(s)", "Face Right Stile(s)"})
          names.push_back(Padded(w, p));
        break;
      case TDrawerLines::Boxes:
        names.push_back(Padded("Drawer Front(s)", p));
        names.push_back(Padded("Drawer Back(s)", p));
        // Drawer 2AP has always listed its bottoms before its sides.
        if (p == "2AP") {
          names.push_back(Padded("Drawer Bottom(s)", p));
          names.push_back(Padded("Drawer Side(s)", p));
        } else {
          names.push_back(Padded("Drawer Side(s)", p));
          names.push_back(Padded("Drawer Bottom(s)", p));
        }
        break;
    }
  }
  return names;
}

// By section with "Compression"; otherwise drawer by drawer.
std::vector<std::string> DrawerGroups(TDrawerLines kind, bool compression) {
  // Without compression, each of the 21 drawers gets its own groups, in WriterPositions order.
  if (!compression) return DrawerLineGroups(kind);
  return DrawerGroupsAt(kind, {std::begin(kDrawerAreas), std::end(kDrawerAreas)});
}

std::vector<std::string> DoorPanelGroups() {
  std::vector<std::string> g;
  for (const char* s : kDoorAreas) g.push_back(Padded("Door Panels(s)", s));
  return g;
}

std::vector<std::string> DoorFrameGroups() {
  std::vector<std::string> g;
  for (const char* s : kDoorAreas)
    for (const char* w : {"Door Top Rail(s)", "Door Bottom Rail(s)", "Door Left Stile(s)", "Door Right Stile(s)",
                          "Door Mid Rail(s)", "Door Mid Stile(s)"})
      g.push_back(Padded(w, s));
  return g;
}

}  // namespace

void TCutListBuilder::FaceFrameBlock() {
  Heading("Face Frame(s):");
  Groups(FaceFrameGroups());
}

void TCutListBuilder::ScribeBlock() {
  Cut_.AddRule();
  Heading("Scribe Stile(s):");
  Groups(ScribeGroups());
}

void TCutListBuilder::CarcassBlock(bool ruleFirst) {
  // ruleFirst rules only above the first heading; the base and nailer headings always get a rule.
  if (ruleFirst) Cut_.AddRule();
  Heading("Cabinet(s):");
  Groups(CarcassGroups());

  const std::vector<std::string> base = BaseGroups();
  // The base block shows when the Toekick switch is on or the table already holds a row of a base
  // group.
  if (PartsOn("Toekick") || Listed(base)) {
    Cut_.AddRule();
    Heading("Base(s):");
    Groups(base);
  }
  const std::vector<std::string> nailers = NailerGroups();
  if (PartsOn("Carcass Rail") || PartsOn("Nailers") || Listed(nailers)) {
    Cut_.AddRule();
    Heading("Support Nailer(s): Carcass Rail(s):");
    Groups(nailers);
  }
}

void TCutListBuilder::DrawerBlock(bool ruleFirst) {
  const bool drawers = HasDrawers();
  const std::vector<std::string> faces = DrawerGroups(TDrawerLines::Faces, Options_.Compression);
  const std::vector<std::string> frames = DrawerGroups(TDrawerLines::Frames, Options_.Compression);
  const std::vector<std::string> boxes = DrawerGroups(TDrawerLines::Boxes, Options_.Compression);
  // The face check runs only with drawers, and `drawers` also guards the flag's use below, so a
  // value left from an earlier cabinet is never read.
  if (drawers) Report_.CheckDrawerFaces();
  if ((drawers && Report_.HasDrawerFaces) || Listed(faces)) {
    if (ruleFirst) Cut_.AddRule();
    Heading("Drawer(s):");
    Groups(faces);
  }
  if ((drawers && PartsOn("Raised Drawer Face")) || Listed(frames)) {
    Cut_.AddRule();
    Heading("Drawer Raised Face(s):");
    Groups(frames);
  }
  if (drawers) Report_.CheckDrawerBoxes();
  if ((drawers && Report_.HasDrawerBoxes) || Listed(boxes)) {
    Cut_.AddRule();
    Heading("Box(s):");
    Groups(boxes);
  }
}

void TCutListBuilder::DoorBlock(bool ruleFirst) {
  // HasDoors reads the driver's unmade parts, so the emit must run first, as Start does.
  const bool doors = HasDoors();
  const std::vector<std::string> panels = DoorPanelGroups();
  const std::vector<std::string> frames = DoorFrameGroups();
  if (doors || Listed(panels)) {
    if (ruleFirst) Cut_.AddRule();
    Heading("Door(s):");
    Groups(panels);
  }
  if ((doors && PartsOn("Raised Door")) || Listed(frames)) {
    Cut_.AddRule();
    Heading("Door Face Frame(s):");
    Groups(frames);
  }
}

namespace {
// 1A, 1AP, 2A, 2AP, 3A, 3AP, 4A, then B and C alike.
std::vector<std::string> WriterPositions() {
  // Each section gives 1 to 4 with its front area and 1 to 3 with its P area, 21 positions in all.
  // This is the written order, unlike the emit order of DrawerOrderPositions.
  std::vector<std::string> positions;
  for (const std::string s : {"A", "B", "C"})
    for (int n = 1; n <= 4; ++n) {
      positions.push_back(std::to_string(n) + s);
      if (n <= 3) positions.push_back(std::to_string(n) + s + "P");
    }
  return positions;
}
}  // namespace

std::vector<std::string> DrawerLineGroups(TDrawerLines kind) { return DrawerGroupsAt(kind, WriterPositions()); }

void TCutListBuilder::WriteDrawerFaceLines() {
  for (const std::string& g : DrawerLineGroups(TDrawerLines::Faces)) Group(g);
}

void TCutListBuilder::WriteDrawerFrameLines() {
  for (const std::string& g : DrawerLineGroups(TDrawerLines::Frames)) Group(g);
}

void TCutListBuilder::WriteDrawerBoxLines() {
  for (const std::string& g : DrawerLineGroups(TDrawerLines::Boxes)) Group(g);
}

void TCutListBuilder::BuildFaceFrameCutList() {
  Start(&TCutListDriver::EmitFaceFrameParts);
  FaceFrameBlock();
  // The scribe block shows for a cabinet that is not a face frame, or whenever the table holds a
  // scribe row.
  if (!Cabinet_.IsFaceFrame() || Listed(ScribeGroups())) ScribeBlock();
  Finish();
}

void TCutListBuilder::BuildCarcassCutList() {
  Start(&TCutListDriver::EmitCarcassParts);
  CarcassBlock(false);
  Finish();
}

void TCutListBuilder::BuildDrawerCutList() {
  Start(&TCutListDriver::EmitDrawerParts);
  DrawerBlock(false);
  Finish();
}

void TCutListBuilder::BuildDoorCutList() {
  Start(&TCutListDriver::EmitDoorParts);
  DoorBlock(false);
  Finish();
}

void TCutListBuilder::BuildDoorSizeCutList() {
  Start(&TCutListDriver::EmitDoorSizeParts);
  std::vector<std::string> sizes;
  for (const char* s : kDoorAreas) sizes.push_back(Padded("Door Size", s));
  // There is no Finish: the door sizes carry no estimate and end with a single rule.
  if (HasDoors() || Listed(sizes)) {
    Heading("Door Size(s):");
    Groups(sizes);
  }
  Cut_.AddRule();
}

void TCutListBuilder::BuildFullCutList() {
  Start(&TCutListDriver::EmitAllParts);
  // Each block shows for its cabinet type or switches, or whenever rows of its groups exist; in
  // the full list a rule stands above the carcass, drawer and door blocks.
  if (Cabinet_.IsFaceFrame() || Listed(FaceFrameGroups())) FaceFrameBlock();
  if ((!Cabinet_.IsFaceFrame() && (MillingOn("Scribe Left") || MillingOn("Scribe Right"))) || Listed(ScribeGroups()))
    ScribeBlock();
  CarcassBlock(true);
  DrawerBlock(true);
  DoorBlock(true);
  Finish();
}

}  // namespace trevona
