#pragma once
// The report text list (Cut1, DadoList): reports are composed here line by
// line, column by column, in a fixed-pitch font, then shown in the viewer
// or printed one printer document per page, below an optional picture.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cutlist/ListSource.h"
#include "dialogs/SkinColours.h"
#include "platform/Files.h"
#include "platform/Image.h"
#include "platform/Printer.h"

namespace trevona {

// What the viewer window shows.
struct TCutViewerContent {
  std::string Title;
  int Width = 720, Height = 474;
  int BevelWidth = 4;
  std::vector<std::string> Lines;
  TTextFont Font;
  TColour Face = 0, Grad = 0, Light = 0, Dark = 0;  // the panel
  TColour ListColour = 0;
};

// Shows the list modally and returns when the user closes it.
class IReportViewer {
 public:
  virtual ~IReportViewer() = default;
  virtual void ShowModal(const TCutViewerContent& content) = 0;
};

// A font dialog offering fixed-pitch fonts only, preset to `preset`; no
// value when the user cancelled.
class IFontChooser {
 public:
  virtual ~IFontChooser() = default;
  virtual std::optional<TTextFont> ChooseFixedPitchFont(const TTextFont& preset) = 0;
};

class TCut {
 public:
  static constexpr int RuleWidth = 95;

  TCut();

  std::vector<std::string> List;
  std::string Title = "CutList Viewer";
  std::string Text;  // the column about to be added
  int PrintZoom = 5;
  int LineGap = 70;  // printer units between printed lines
  fs::path FilePath;  // the data folder
  std::string FileName = "Untitled";
  int PrintLeft = 0;
  int PageCenter = 0;
  int TextLeft = 0;
  int Spacing = 15;  // width to which AddColumn pads a column
  bool GraphicOnly = false;
  // With GraphicOnly: the picture is drawn as large as the page takes, its
  // proportions kept, not at PrintZoom (a job's pictures of each cabinet).
  bool PictureFillsPage = false;
  bool ListViewer = true;
  TImage Picture;
  TTextFont FontCut{"Courier New", 9, true};
  TTextFont FontPrint{"Courier New", 10, true};
  TColour ColorFace = 0xFFFFFF, ColorGrad = 14344414, ColorLight = 8224125, ColorDark = 6447714;
  TColour ColorList = 0xFFFFFF;
  const TSkinColours* Gradient = nullptr;  // the skin, when one is set

  // Seams to the platform; printing and showing do nothing without them.
  IPrinter* Printer = nullptr;
  IReportViewer* Viewer = nullptr;
  IFontChooser* FontChooser = nullptr;

  // The one line under construction, shared by every list.
  static std::string& PendingLine();
  static const std::string& RuleLine();

  // Shared by every list, set by SetupPrint.
  struct TPrintState {
    int PageHeight = 0, PageWidth = 0;
    int FontSize = 0;
    int LinesPerPage = 0, LineStep = 0;
    int LinePosition = 0;  // top of the next line
  };
  static TPrintState& PrintState();

  void AddColumn();
  void EndLine();
  void AddRule();
  void BeginPrint();
  void SetupPrint();
  void PrintList();
  void PrintPicture();
  void EndPrint();
  void ShowViewer();
  void ChooseFontCut();
  void ChooseFontPrint();

  // What the viewer would show now.
  TCutViewerContent ViewerContent() const;

  // What the list now in List was made from. Until another list is written
  // over it, showing or printing it asks whether that still stands.
  void MadeFrom(TListSourcePtr source);
  // What the part table's rows were made from (Wood1's Source). A list
  // written without MadeFrom is a report of those rows, as every report is,
  // and is asked about as they are.
  const TListSourcePtr* RowsSource = nullptr;
  // The words that say the list was made before what it was made from was
  // changed, or nothing. The viewer shows them above the list and a print
  // prints them first, so nobody cuts from it believing it current. A list
  // of one cabinet that stands while the editor holds another names its
  // cabinet there instead.
  std::string OutdatedNotice() const;
  // What has changed since the list shown was made, in the notice's words
  // ("the labor costs were changed"); empty while it stands. The export asks
  // this, so that it never calls a list saved that the viewer calls old.
  std::string ChangeSince() const;
  // A copy kept for a print made later keeps the notice as it is now.
  void KeepNoticeAsNow();
  // The cabinet the list now in List was made from while the editor holds
  // another (TListSource::CabinetNotInEditor), or nothing: a picture of the
  // view shows the editor's cabinet, not this one.
  std::string CabinetNotInEditor() const;

 private:
  void NextPage();
  // What the list shown was made from: its own source while it is the list
  // made, else the part table's rows; none for an empty list.
  const TListSource* ShownSource() const;

  TListSourcePtr source_;
  TListSourcePtr madeRows_;  // what the part table's rows were made from when the list was
  bool made_ = false;  // MadeFrom was told of a list
  std::vector<std::string> madeList_;
  std::optional<std::string> keptNotice_;
};

}  // namespace trevona
