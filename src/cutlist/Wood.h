#pragma once
// The part table and the material estimate of the last cut-list run (Wood1).
// Emitters fill the current part, add it to the estimate and append it as a
// row; builders merge equal rows; the project lists merge, sort and group
// the rows of every cabinet. Every table grows as a run needs it.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"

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
};

// Fields of a grouped line, in order.
enum TGroupField { gfLabel, gfQuantity, gfLength, gfWidth, gfPartNames, gfTextStock, gfThickness };
using TGroupedLine = std::array<std::string, 7>;

// Sheet goods are told from rough lumber by their stock key.
bool IsSheetGoods(const std::string& stockKey);

class TWood {
 public:
  TWood();

  // ---- properties ----
  std::function<void()> OnProgress;  // once per row examined by MergeParts and GroupParts
  int PlyWoodCT = 0;
  int HardWoodCT = 0;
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

  // ---- tables read by the report writers and project lists ----
  // Rows 0 to PartCount - 1 are the last run's; the table may hold more
  // (rows of an earlier, longer run).
  std::vector<TPartRowRecord> PartTable;
  std::vector<TGroupedLine> GroupedLines;           // LineCount lines after GroupParts
  std::vector<std::vector<std::string>> GroupLabels;      // per grouped line, table order
  std::vector<std::vector<std::string>> GroupQuantities;  // parallel to GroupLabels
  std::vector<std::string> HardwoodNames;  // HardWoodCT in use
  std::vector<std::string> SheetNames;     // PlyWoodCT in use
  int CurrentHardwood = 0;
  int CurrentSheet = 0;

  // ---- operations ----
  void AddPart();
  void AddToEstimate();
  void FindHardWood();
  void FindPlyWood();
  void PriceHardWood();
  void PricePlyWood();
  void ListHardWoods();
  void ListPlyWoods();
  void ListStock();
  void ClearEstimate();
  void MergeParts();
  void ClearPartText();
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

  double HardwoodSum(int index) const { return SumAt(HardwoodSums_, index); }
  double SheetSum(int index) const { return SumAt(SheetSums_, index); }

  static const char* const CabinetSizeWarning;
  static const char* const ProjectSizeError;

 private:
  static double SumAt(const std::vector<double>& sums, int index);
  static int FindOrAdd(std::vector<std::string>& names, std::vector<double>& sums, int& count,
                       const std::string& key);
  bool HasNegativeSize() const;
  void Progress() const {
    if (OnProgress) OnProgress();
  }
  std::vector<double> HardwoodSums_;
  std::vector<double> SheetSums_;
  std::vector<TPartRowRecord> SortedPartTable_;
};

}  // namespace trevona
