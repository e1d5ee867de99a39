#pragma once
// A started session with the real model, cut-list engine and DXF writer on
// a copy of the default data folder; cabinets are made through the editor's
// own commands, every box answers itself, and each part file of a "Full
// Cutlist DXF" run can be read back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <sstream>

#include "support/DxfAudit.h"
#include "ProjectFixture.h"
#include "cnc/DxfEntities.h"
#include "cnc/PartGeometry.h"

namespace trevona::test {

// Answers every box: "No" to the nesting question (no nesting in these
// tests), "Yes" to every other question, OK otherwise; remembers the texts.
class TAnsweringBoxes : public IMessagePresenter {
 public:
  std::vector<TMessageBoxLayout> Shown;
  TBoxButton ShowBox(const TMessageBoxLayout& box) override {
    Shown.push_back(box);
    auto has = [&](TBoxButton b) {
      return std::any_of(box.Buttons.begin(), box.Buttons.end(), [&](const auto& l) { return l.Button == b; });
    };
    if (box.Message == kDxfProcessingQuestion && has(TBoxButton::No)) return TBoxButton::No;
    if (has(TBoxButton::Yes)) return TBoxButton::Yes;
    if (has(TBoxButton::Ok)) return TBoxButton::Ok;
    return box.Buttons.empty() ? TBoxButton::None : box.Buttons.front().Button;
  }
  void ShowStandardMessage(const std::string&) override {}
  std::vector<std::string> Warnings() const {
    std::vector<std::string> v;
    for (const auto& b : Shown)
      if (b.Kind == TBoxKind::Warning) v.push_back(b.Message);
    return v;
  }
};

// One entity of a part file.
struct TDxfShape {
  std::string Type, Layer;
  std::vector<TPlanePoint> Points;  // vertices, or the centre of a circle
  double Radius = 0;
};

// A part file read back: its parts-list line and its shapes.
struct TPartFile {
  std::string Path, Name;
  double Width = 0, Length = 0;
  std::vector<TDxfShape> Shapes;
};

inline std::vector<std::string> SplitCrLf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

inline std::vector<TDxfShape> ReadShapes(const fs::path& path) {
  std::vector<TDxfShape> shapes;
  const auto bytes = ReadWholeFile(path);
  if (!bytes) return shapes;
  const auto number = [](std::string_view text) { return std::stod(std::string(text)); };
  std::size_t polyline = 0;  // 1 + the index of the open polyline, 0 for none
  std::vector<TDxfGroup> scratch;
  ForEachDxfEntity(*bytes, scratch, [&](const TDxfEntity& e) {
    if (e.Type == "POLYLINE" || e.Type == "CIRCLE") {
      TDxfShape& s = shapes.emplace_back(TDxfShape{std::string(e.Type), std::string(e.Last("8")), {}, 0});
      polyline = e.Type == "POLYLINE" ? shapes.size() : 0;
      if (e.Type == "CIRCLE") {
        if (!e.Get("20").empty()) s.Points.push_back({number(e.Get("10")), number(e.Get("20"))});
        if (!e.Get("40").empty()) s.Radius = number(e.Get("40"));
      }
    } else if (e.Type == "VERTEX" && polyline) {
      TPlanePoint& p = shapes[polyline - 1].Points.emplace_back();
      if (!e.Get("10").empty()) p.X = number(e.Last("10"));
      if (!e.Get("20").empty()) p.Y = number(e.Last("20"));
    } else if (e.Type == "SEQEND") {
      polyline = 0;
    }
  });
  return shapes;
}

class CncRunFixture : public ProjectFixture, public TOutputRig {
 protected:
  void SetUp() override {
    ProjectFixture::SetUp();
    Dialog.SetPresenter(&Answers);
    Session.StandardMessages = &Answers;
    Fraction1.SetWindow(&Input);
    // As the main window's rebuild: the model, then what the output takes
    // of it.
    MakeModel(Session, true);
    Connect(*this, Data);
    Session.RebuildCabinetModel();
  }

  // The dimension editor: pick the item, type the whole inches, click the
  // sixteenths in the fraction list.
  void SetDimension(const std::string& item, double inches) {
    const int sixteenths = static_cast<int>(std::lround(inches * 16));
    const int whole = sixteenths / 16, part = sixteenths % 16;
    Input.Steps.push_back([whole, part](TFractionInput& in) {
      in.EditChanged(std::to_string(whole));
      if (part == 0) {
        in.AbortClick();
        return;
      }
      const int g = std::gcd(part, 16);
      const std::string text = std::to_string(part / g) + "/" + std::to_string(16 / g);
      const auto& list = in.Listing();
      const auto it = std::find(list.begin(), list.end(), text);
      ASSERT_NE(it, list.end()) << text;
      in.ClickItem(static_cast<int>(it - list.begin()));
    });
    Session.Controls.DimsSortText = item;
    Session.DimsSortChange();
  }
  void Click(bool parts, int item, bool checked) {
    TEditResult r = parts ? Session.Interior.PartsClickCheck(item, checked)
                          : Session.Interior.MillingClickCheck(item, checked);
    (void)r;
  }
  void Run(TInteriorCommand command) { Session.Interior.Run(command); }
  // The editor's "Cabinet Part Thick" for one material category, answered
  // in the fraction window as a person types it.
  void SetPartThickness(const std::string& category, int whole, const std::string& fraction) {
    TWoodServices& w = Wood.Services;
    w.AskLength = [this](const std::string& title, double start) -> std::optional<double> {
      Fraction1.Title = title;
      Fraction1.DataWhole = std::trunc(start);
      Fraction1.DataFraction = start - Fraction1.DataWhole;
      if (!Fraction1.Execute()) return std::nullopt;
      return Fraction1.RealValue;
    };
    w.RebuildCabinetModel = [this] { Session.RebuildCabinetModel(); };
    const auto& sort = Wood.Controls.CabinetPartsSort;
    const auto it = std::find(sort.begin(), sort.end(), category);
    ASSERT_NE(it, sort.end()) << category;
    Wood.Controls.CabinetPartsSortIndex = static_cast<int>(it - sort.begin());
    Wood.CabinetPartsSortChange();
    Input.Steps.push_back([whole, fraction](TFractionInput& in) {
      in.EditChanged(std::to_string(whole));
      const auto& list = in.Listing();
      const auto at = std::find(list.begin(), list.end(), fraction);
      ASSERT_NE(at, list.end()) << fraction;
      in.ClickItem(static_cast<int>(at - list.begin()));
    });
    Wood.CabinetPartThickClick();
  }
  void SelectSection(int section) { Session.State().SelectedSection = section; }
  // A corner-45 cabinet, H 27 1/16 x W 17 x D 21 3/8, in three sections with a
  // partition in each and two partition drawers in the middle one: its
  // partition dividers carry drawers.
  void MakeCornerPartitionDrawerCabinet() {
    SetDimension("Cabinet Height", 27 + 1 / 16.0);
    SetDimension("Cabinet Width", 17);
    SetDimension("Cabinet Depth", 21.375);
    Click(false, 2, true);  // Corner 45
    Run(TInteriorCommand::AddMullion);
    Run(TInteriorCommand::AddMullion);
    for (int section = 1; section <= 3; ++section) {
      SelectSection(section);
      Run(TInteriorCommand::AddPartition);
    }
    SelectSection(2);
    Run(TInteriorCommand::AddDrawer);
    Run(TInteriorCommand::AddDrawer);
  }

  // A corner-45 cabinet of two sections with lower drawers and a partition
  // (in a corner cabinet every section takes it), its partition area
  // holding a drawer or not; 36 in. wide, so that its face has an opening
  // for them.
  void CornerCabinet(bool partitionDrawer) {
    SetDimension("Cabinet Width", 36);
    Click(false, 2, true);  // Corner 45
    Run(TInteriorCommand::AddMullion);
    SelectSection(1);
    Run(TInteriorCommand::AddDrawer);
    SelectSection(2);
    Run(TInteriorCommand::AddDrawer);
    Run(TInteriorCommand::AddPartition);
    if (partitionDrawer) Run(TInteriorCommand::AddDrawer);
  }

  // "Full Cutlist DXF" without the nesting; the part files in the parts
  // list's order, each with its listed width and length.
  std::vector<TPartFile> FullDxfRun() {
    Runs->SingleCommand(TDxfSingleKind::Full);
    Runs->SingleClockTimer(TDxfSingleKind::Full);
    std::vector<TPartFile> files;
    const auto list = ReadWholeFile(Dxf.PartsListPath());
    const std::vector<std::string> lines = list ? SplitCrLf(*list) : std::vector<std::string>{};
    std::vector<std::string> paths;
    for (const std::string& f : Dxf.Files.FileList)
      if (fs::path(f).extension() == ".dxf") paths.push_back(f);
    EXPECT_EQ(paths.size(), lines.size());
    for (std::size_t i = 0; i < lines.size() && i < paths.size(); ++i) {
      TPartFile file;
      file.Path = paths[i];
      file.Name = GetField(lines[i], 0, ',');
      EXPECT_EQ(fs::path(paths[i]).filename().string(), file.Name);
      file.Width = std::stod(GetField(lines[i], 1, ','));
      file.Length = std::stod(GetField(lines[i], 2, ','));
      file.Shapes = ReadShapes(paths[i]);
      files.push_back(std::move(file));
    }
    return files;
  }

  // What is wrong with one part file: the outline, then every hole and cut
  // that leaves it by more than the half-bit over-cut.
  std::vector<std::string> Faults(const TPartFile& f) const {
    std::vector<std::string> faults;
    const TDxfShape* outline = nullptr;
    int outlines = 0;
    for (const TDxfShape& s : f.Shapes)
      if (s.Type == "POLYLINE" && s.Layer == "CutOut") outline = &s, ++outlines;
    if (outlines != 1) return {f.Name + ": " + std::to_string(outlines) + " outlines"};
    // A part of no size is the cut list's size warning's to tell.
    if (!(f.Width > 0 && f.Length > 0)) return faults;
    const std::vector<TPlanePoint>& o = outline->Points;
    if (!IsSimpleOutline(o)) faults.push_back(f.Name + ": the outline is not a simple polygon");
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (const TPlanePoint& p : o) {
      x0 = std::min(x0, p.X), x1 = std::max(x1, p.X), y0 = std::min(y0, p.Y), y1 = std::max(y1, p.Y);
    }
    // The nesting takes a 45-degree corner part as its width squared.
    const double reach = f.Name.find("45X") != std::string::npos ? f.Width : f.Length;
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b)); };
    if (!near(x0, 0) || !near(y0, 0) || !near(x1, reach) || !near(y1, f.Width)) {
      std::ostringstream s;
      s << f.Name << ": the outline spans X " << x0 << " to " << x1 << ", Y " << y0 << " to " << y1 << " on a part of "
        << reach << " x " << f.Width;
      faults.push_back(s.str());
    }
    const double b = Dxf.BitDiameter / 2;
    for (const TDxfShape& s : f.Shapes) {
      if (s.Type == "CIRCLE" && !s.Points.empty() && !CircleInsideOutline(o, s.Points[0], s.Radius)) {
        std::ostringstream t;
        t << f.Name << ": a hole at (" << s.Points[0].X << ", " << s.Points[0].Y << ") on a part of " << f.Length
          << " x " << f.Width;
        faults.push_back(t.str());
      }
      if (s.Type == "POLYLINE" && s.Layer != "CutOut" && !CutInsideOutline(o, s.Points, b)) {
        std::ostringstream t;
        t << f.Name << ": a " << s.Layer << " from (" << s.Points[0].X << ", " << s.Points[0].Y << ") on a part of "
          << f.Length << " x " << f.Width;
        faults.push_back(t.str());
      }
    }
    return faults;
  }

  // The part table's listed rows and the estimate's total.
  std::vector<std::string> ListedRows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < Wood1.PartCount; ++i) {
      const TPartRowRecord& r = Wood1.PartTable[static_cast<std::size_t>(i)];
      std::ostringstream s;
      s << r.Label << '|' << r.PartNames << '|' << r.Quantity << '|' << r.Length << '|' << r.Width << '|'
        << r.TextStock;
      rows.push_back(s.str());
    }
    return rows;
  }

  // Every sum of the material estimate, as text.
  std::string Estimate() const {
    std::ostringstream s;
    for (int i = 0; i < Wood1.HardWoodCT; ++i) s << 'h' << Wood1.HardwoodSum(i);
    for (int i = 0; i < Wood1.PlyWoodCT; ++i) s << 's' << Wood1.SheetSum(i);
    return s.str();
  }

  std::string RunProblems() const {
    std::string all;
    for (const std::string& w : Answers.Warnings()) all += w + "\n";
    return all;
  }

  TAnsweringBoxes Answers;
  TScriptedFractionWindow Input;
};

// The program started afresh: the template, then the saved file opened
// through the library; its full cut list.
class TFreshProgram : public CncRunFixture {
 public:
  void TestBody() override {}
  std::vector<std::string> RowsOf(const fs::path& file) {
    SetUp();
    Session.OpenCabinet.FileName = file.filename().string();
    Session.OpenCabinet.FilePath = file;
    Session.OpenCabinet.Directory = file.parent_path();
    Session.OpenCabinetClockTimer();
    Commands->RunSingleCabinet(TCutListKind::Full);
    std::vector<std::string> rows = ListedRows();
    TearDown();
    return rows;
  }
};

}  // namespace trevona::test
