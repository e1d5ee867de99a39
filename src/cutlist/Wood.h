#pragma once
// The part table and the material estimate of the last cut-list run (Wood1).
// Emitters fill the current part, add it to the estimate and append it as a
// row; builders merge equal rows; the project lists merge, sort and group
// the rows of every cabinet. Every table grows as a run needs it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cutlist/ListSource.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

class IMessageBoxes;
class TFraction;

struct TPartRowRecord {
  int Quantity = 0;
  double Length = 0;
  double Depth = 0;  // thickness as cut
  double Width = 0;
  std::string TextStock;  // stock key ("Oak-3/4"); empty: merged or emptied row
  std::string PartNames;  // group text; empty: no group selects the row
  std::string Label;      // "A1", "A2" ...
  // The group text of the grouped line this row was counted on, when it was
  // (PartNames then empty): what names the row outside the report. Rows
  // written field by field leave it out.
  std::string JoinedNames{};
};

// Fields of a grouped line, in order.
enum TGroupField { gfLabel, gfQuantity, gfLength, gfWidth, gfPartNames, gfTextStock, gfThickness };
using TGroupedLine = std::array<std::string, 7>;

// Sheet goods are told from rough lumber by their stock key.
bool IsSheetGoods(const std::string& stockKey);
// Door glass is neither: it is bought by the square foot, never as lumber.
bool IsGlass(const std::string& stockKey);

// One printed line of a linear-feet list: the feet to buy (the whole feet
// plus one), the species and the board ("1 x 4", "1 x 2 5/8").
struct TLinearFeetLine {
  long long Feet = 0;
  std::string Species, Label;
  bool operator==(const TLinearFeetLine&) const = default;
};

class TWood {
 public:
  TWood();

  // ---- properties ----
  std::function<void()> OnProgress;  // once per row examined by MergeParts and GroupParts
  int PlyWoodCT = 0;
  int HardWoodCT = 0;
  int GlassCT = 0;
  int LumberCount = 0;
  std::string TextStock = "Oak-3/4";
  std::string PartLabel = "A";
  std::string PartNames = "Face(s)";
  fs::path FilePath;
  std::string SearchWood;
  double Length = 1.0;
  double Width = 1.0;
  double Depth = 0;
  double Thick = 1.0;
  int Quantity = 1;
  int Waste = 5;
  double DivideSquare = 144.0;
  std::vector<std::string> Stock;
  int Pointer = 0;
  int PartCount = 0;
  int LineCount = 0;
  int FileCount = 0;
  double RealValue = 0;
  double Price = 0;
  double Total = 0;
  double SheetSize = 32.0;
  double SheetWidth = 48.0;
  double SheetLength = 96.0;
  double MachineLoss = 0.125;
  TFraction* Fraction = nullptr;
  // Where the size checks show their boxes; none: the checks only answer.
  IMessageBoxes* Messages = nullptr;

  // What the rows of the last run were made from: set by the run that
  // cleared the table, asked by the export and by the reports made from
  // the rows.
  TListSourcePtr Source;

  // ---- tables read by the report writers and project lists ----
  // Rows 0 to PartCount - 1 are the last run's; the table may hold more
  // (rows of an earlier, longer run).
  std::vector<TPartRowRecord> PartTable;
  std::vector<TGroupedLine> GroupedLines;           // LineCount lines after GroupParts
  std::vector<std::vector<std::string>> GroupLabels;      // per grouped line, table order
  std::vector<std::vector<std::string>> GroupQuantities;  // parallel to GroupLabels
  std::vector<std::string> HardwoodNames;  // HardWoodCT in use
  std::vector<std::string> SheetNames;     // PlyWoodCT in use
  std::vector<std::string> GlassNames;     // GlassCT in use
  int CurrentHardwood = 0;
  int CurrentSheet = 0;
  int CurrentGlass = 0;

  // Parts of the run left out for a length or width of 0 or less (or no
  // number): each once, by group and label ("Door Panels(s) APL A1").
  // Cleared with the estimate at the start of a run.
  std::vector<std::string> LeftOut;
  // Doors, drawers and mid rails the cabinet leaves no room to make ("Door
  // 1A", "Drawer 2AP", "Mid Rail 3A"), each once: none of their parts is
  // listed. Cleared with LeftOut.
  std::vector<std::string> Unmade;
  // The label of the cabinet each of Unmade is in ("A2"): a project's list
  // names it.
  std::vector<std::string> UnmadeIn;
  void NoteUnmade(std::string name);
  // The cabinet of the run is a 45 corner one whose face has no opening:
  // the warning of a cabinet run speaks of the face.
  bool CornerFaceClosed = false;
  // The labels of a project run's cabinets ("A2") whose 45 corner face has
  // no opening, each once: the project's refusal names them. Cleared with
  // LeftOut.
  std::vector<std::string> ClosedCornerFaceIn;
  void NoteClosedCornerFace();
  // A cabinet of the run is a corner cabinet or stands on a detached toe
  // kick: the advice under what was left out speaks of them. Cleared with
  // LeftOut.
  bool CornerOrDetachedKick = false;
  // The table only tells which parts would be left out: a part of a usable
  // size adds no row, no estimate and no part file. The look for doors and
  // drawers that cannot be made measures every one of them this way.
  bool MeasureOnly = false;

  // ---- operations ----
  // Appends the current part as a row; a part of no usable size is left out
  // (recorded in LeftOut) and false is returned: nothing more of it, no
  // part file either, may be made.
  bool AddPart();
  // A size within the lengths' tolerance of 0 is 0: arithmetic left it, and
  // it reads 0 in every unit.
  bool PartSizeUsable() const { return !ShownSizeless && Length > kLengthTolerance && Width > kLengthTolerance; }
  // The model shows the current part with a length or width of 0 or less:
  // it is left out like a part of no size, however much its tenons and
  // dados would add. Set by the measuring step; AddPart clears it.
  bool ShownSizeless = false;
  void ShownSize(double length, double width) {
    ShownSizeless = !(length > kLengthTolerance && width > kLengthTolerance);
    ShownSmallest = length > width ? width : length;
  }
  double ShownSmallest = 0;
  // The smaller of the length and width of the part AddPart last left out
  // (as the model shows it, when that left it out).
  double LeftOutSize = 0;
  // The current part as the lists and the run's messages name it: the group
  // text with its blanks closed up, then its label ("Left Side(s) LSide A1").
  std::string ListedName() const;
  void AddToEstimate();
  void FindHardWood();
  void FindPlyWood();
  void FindGlass();
  // The prices are per board foot, per sheet and per square foot whatever
  // unit the lengths are shown in: each prices the whole units of its entry
  // `Pointer`, plus one, as the price list counts them.
  void PriceHardWood();
  void PricePlyWood();
  void PriceGlass();
  void ListHardWoods();
  void ListPlyWoods();
  void ListStock();
  void ClearEstimate();
  void MergeParts();
  void ClearPartText();
  // False, after telling the user (warning for a cabinet, error for a
  // project), when the run left parts out or holds a row of negative size.
  bool CheckCabinetSizes();
  bool CheckProjectSizes();
  void SortParts();
  void GroupParts();
  void CalcSheetSize();
  void FitSheetWidth();
  // Writes "Cutlist.csv" in FilePath; a failed write is returned and leaves
  // the file that was there.
  FileResult ExportCsv() const;
  static std::string TextBefore(const std::string& text, char delimiter);
  // The material of a stock key: the text before its last "-".
  static std::string MaterialName(const std::string& stockKey);

  // ---- linear feet of the solid-wood rows ----
  // Four parallel tables indexed [column][species]: feet with the waste
  // share (0: an empty cell), the exact width plus MachineLoss (exact list
  // only), the board text and the species. A board-width list keeps class n
  // in column n - 1; the exact list one column per distinct width. The
  // tables start at 41 columns by 101 species and grow as a list needs.
  std::vector<std::vector<double>> LinearFeet, LinearWidths;
  std::vector<std::vector<std::string>> LinearLabels, LinearSpecies;
  // LumberCount in use, in order of first use; a species appears once per
  // rough thickness it is bought in.
  std::vector<std::string> SpeciesNames;

  void ClearLinearFeet();
  void BuildLinearFeet();
  // False, after telling the user, when no Fraction is assigned.
  bool BuildExactLinearFeet();
  void SortLinearFeet();
  int FindWidthColumn();  // 1-based column of RealValue's width text in Stock
  static int WidthClass(double width);
  // One line per filled cell, in print order: per species, the board-width
  // list widest class first, the exact list as sorted.
  std::vector<TLinearFeetLine> LinearFeetLines(bool exact) const;
  static constexpr int LinearColumns = 41, LinearSpeciesSlots = 101;
  static const char* const FractionMissing;

  double HardwoodSum(int index) const { return SumAt(HardwoodSums_, index); }
  double SheetSum(int index) const { return SumAt(SheetSums_, index); }
  double GlassSum(int index) const { return SumAt(GlassSums_, index); }

  static const char* const CabinetSizeWarning;
  static const char* const ProjectSizeError;

 private:
  static double SumAt(const std::vector<double>& sums, int index);
  static int FindOrAdd(std::vector<std::string>& names, std::vector<double>& sums, int& count,
                       const std::string& key, int last);
  bool HasNegativeSize() const;
  std::string LeftOutText(const char* advice, bool namesCabinets = false) const;
  // The linear-feet cell [column][species], the tables grown to hold it.
  void GrowLinearTables(int column, int species);
  int LinearSpeciesIndex(const std::string& species, const std::string& roughThickness);
  std::vector<std::string> SpeciesRoughThickness_;  // parallel to SpeciesNames
  void Progress() const {
    if (OnProgress) OnProgress();
  }
  std::vector<double> HardwoodSums_;
  std::vector<double> SheetSums_;
  std::vector<double> GlassSums_;
  std::vector<TPartRowRecord> SortedPartTable_;
};

}  // namespace trevona
