#pragma once
// The milling reports of one cabinet: where to cut the dados, the rabbets,
// the mortises and tenons and the scribes. They are appended to a report
// list after the cabinet's parts were emitted, from the milling positions
// that run left and from the cabinet record.
#include <functional>
#include <string>
#include <vector>

namespace trevona {

class TCut;
class TFraction;
struct TCabinetRecord;
struct TMillingPositions;
struct TUnmadeParts;

// Drawer boxes or faces switched on for a drawer the cabinet has
// (`word`: "Drawer Box" or "Drawer Face"), not one the room judgement of its
// run left out (`unmade`, when given).
bool CabinetHasDrawerSwitch(const TCabinetRecord& cabinet, const char* word, const TUnmadeParts* unmade = nullptr);

class TMillingReports {
 public:
  static constexpr int LabelWidth = 48;
  static constexpr int ValueWidth = 34;
  static constexpr int HeadingWidth = 15;

  // `unmade`: what the room judgement of the cabinet's last run left out;
  // its doors and drawers have no milling to report.
  TMillingReports(TCut& cut, TFraction& fraction, const TCabinetRecord& cabinet, const TMillingPositions& positions,
                  const TUnmadeParts* unmade = nullptr);

  bool HasDrawerBoxes = false, HasDrawerFaces = false, HasDoorPanels = false;

  // The four, in the order a cabinet's reports are always written.
  void ReportAll();

  void ReportDadoLocations();
  void ReportRabbets();
  void ReportMortiseTenon();
  void ReportScribe();

  void ReportShelfDados();
  void ReportPartitionDados();
  void ReportDividerDados();
  void ReportDrawerDividerDados();
  void ReportTopDados();
  void ReportBottomDados();

  void CheckDrawerBoxes();
  void CheckDrawerFaces();
  void CheckDoorPanels();

 private:
  void ReportFaceDados(const double* table, int entries, const int* faceOrder, const char* title,
                       const char* partWord, const char* depthName);
  void ReportTopOrBottom(int which, const char* title, const char* label);
  void Header(const char* title);
  // A report whose header waits for its first line writes it there, so
  // every report that lists something names its cabinet.
  void Open();
  void Col(int width, const std::string& text);
  void Line();
  void Rule();
  void PositionLine(const std::string& label, double position, const char* depthName);
  void HeadingLine(const char* left, const char* right);

  std::string Len(double inches);
  double Dim(const char* name) const;
  double Thick(const char* category) const;
  bool Milling(const char* name) const;
  bool Parts(const char* name) const;

  TCut& Cut_;
  TFraction& Fraction_;
  const TCabinetRecord& Cabinet_;
  const TMillingPositions& Positions_;
  const TUnmadeParts* Unmade_;
  std::function<void()> Pending_;  // the header still to write
};

// The four reports of `cabinet` appended to `list`.
void WriteMillingReports(TCut& list, TFraction& fraction, const TCabinetRecord& cabinet,
                         const TMillingPositions& positions, const TUnmadeParts* unmade = nullptr);
// The same lines returned, for callers that gather several cabinets' reports.
std::vector<std::string> MillingReportLines(TFraction& fraction, const TCabinetRecord& cabinet,
                                            const TMillingPositions& positions);

}  // namespace trevona
