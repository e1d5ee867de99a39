#pragma once
// The cut-list report writers and builders: the page header, the rows of
// each group under fixed headings, the priced materials estimate.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cutlist/CutListDriver.h"

namespace trevona {

class TCut;
struct TPartRowRecord;
class TWoodForm;

// The customer of the open project and the shop, for project reports.
struct TCustomerShop {
  std::string FirstName, LastName, Street, City, State, Zip, Phone, JobDate, JobNumber;
  std::string ShopFirstName, ShopLastName, ShopStreet, ShopCity, ShopState, ShopZip, ShopPhone, ShopFax;
  std::string JobFile;  // the last project file opened
};

// The material settings the estimate prices against: the priced materials
// and the selected sheet goods with their sheet sizes as the lists keep them.
struct TMaterialBook {
  std::vector<std::pair<std::string, double>> Prices;  // stock key as listed ("Oak-3/4"), unit price
  std::vector<std::string> Selected;                    // parallel to the two sheet lists
  std::vector<std::string> SheetWidths, SheetLengths;   // texts, inches
  double DefaultSheetWidth = 48.0, DefaultSheetLength = 96.0;
  bool operator==(const TMaterialBook&) const = default;
};

// The book as the material lists hold it now: each listed price read as a
// number (0 where none), the sheet goods and their sheet sizes.
TMaterialBook MaterialBookOf(const TWoodForm& lists);
// The material lists (which live on) as they stand: later asked, whether a
// price, a sheet size or the list of materials has been changed since.
TSourceCheck MaterialsCheck(const TWoodForm& lists);

// Thickness in inches of a stock key's thickness text in a unit mode
// (fraction "3/4", "1 1/2"; decimal "0.75"; whole millimetres "19");
// negative when the text is not a length.
double StockThickness(const std::string& text, bool millimetres);

// "Export Cutlist To File": writes "Cutlist.csv" into the wood's folder (the
// data folder) and answers what to tell the user, naming that folder by its
// full path; a failed write names the file and why, the old file stays.
std::string ExportCutList(const TWood& wood);

class TCutListReport {
 public:
  TCutListReport(TCut& cut, TWood& wood, TFraction& fraction, const TCabinetRecord& cabinet);

  int ProjectListMode = 0;
  bool ShowCustShop = true;
  std::string Today;                   // the date line's text
  const TCustomerShop* Customer = nullptr;
  const TMaterialBook* Materials = nullptr;
  std::function<void(const std::string&)> Message;  // information boxes
  double TotalMaterials = 0;
  bool HasDrawerFaces = false, HasDrawerBoxes = false;
  // What the room judgement of the last run left out: its drawers count for
  // neither (none when no run judged it).
  const TUnmadeParts* Unmade = nullptr;

  void ReportCutListHeader();
  void ReportCustomerShop();
  void ReportPartRows();
  void ReportMaterials();
  enum class TStockKind { Lumber, Sheets, Glass };
  void ReportStockLines(TStockKind kind);
  void SetStockSheetSize();
  void CheckDrawerFaces();
  void CheckDrawerBoxes();
  // Unit price of the stock key in SearchWood: the exact key first, then
  // the same material at the same thickness whatever the unit mode wrote.
  double LookUpPrice();

 private:
  void ReportPartRow(const TPartRowRecord& row);
  void Col(int spacing, const std::string& text);
  void Col(const std::string& text);
  void Line();

  TCut& Cut_;
  TWood& Wood_;
  TFraction& Fraction_;
  const TCabinetRecord& Cabinet_;
};

struct TCutListOptions {
  bool ShowEstimation = true;
  bool Compression = true;
};

// The group names the per-drawer writers list, in their order.
enum class TDrawerLines { Faces, Frames, Boxes };
std::vector<std::string> DrawerLineGroups(TDrawerLines kind);

// The six builders and the per-drawer writers.
class TCutListBuilder {
 public:
  TCutListBuilder(TCutListDriver& driver, TCutListReport& report, TCut& cut, TWood& wood,
                  const TCabinetRecord& cabinet, const TCutListOptions& options);

  std::function<void(int)> ProgressMax;  // the progress bar's maximum before the merge

  void BuildFaceFrameCutList();
  void BuildCarcassCutList();
  void BuildDrawerCutList();
  void BuildDoorCutList();
  void BuildDoorSizeCutList();
  void BuildFullCutList();
  void WriteDrawerFaceLines();
  void WriteDrawerFrameLines();
  void WriteDrawerBoxLines();

 private:
  void Start(void (TCutListDriver::*run)());
  void Finish();
  void Heading(const std::string& text);
  void Group(const std::string& text);
  void Groups(const std::vector<std::string>& groups);
  // The part table holds a row of one of the groups.
  bool Listed(const std::vector<std::string>& groups) const;
  void FaceFrameBlock();
  void ScribeBlock();
  void CarcassBlock(bool ruleFirst);
  void DrawerBlock(bool ruleFirst);
  void DoorBlock(bool ruleFirst);
  bool HasDrawers() const;
  bool HasDoors() const;
  bool PartsOn(const char* name) const;
  bool MillingOn(const char* name) const;

  TCutListDriver& Driver_;
  TCutListReport& Report_;
  TCut& Cut_;
  TWood& Wood_;
  const TCabinetRecord& Cabinet_;
  const TCutListOptions& Options_;
};

}  // namespace trevona
