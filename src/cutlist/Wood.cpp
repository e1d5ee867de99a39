#include "cutlist/Wood.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "cabinet/Fraction.h"
#include "cabinet/InteriorEditor.h"
#include "dialogs/MessageBoxes.h"
#include "platform/Files.h"
#include "platform/NumberText.h"

namespace trevona {

const char* const TWood::CabinetSizeWarning =
    "Values in the cutlist width or length returned a zero or negative result.\r\r"
    "More doors then can fit, corner cabinet detached toekick. Look at this cutlist for zero or negative "
    "numbers in the cutlist, correct it and save cabinet.";
const char* const TWood::FractionMissing =
    "Fraction component needs to be assigned to this component to use this procedure.";
const char* const TWood::ProjectSizeError =
    "Values in the cutlist width or length returned a zero or negative result.\r\r"
    "Doors in a cabinet that is not wide enough, corner cabinet detached toekick. Run a full single cabinet "
    "cutlist on each cabinet in this project and look for zero or negative in the cutlist, correct this "
    "cabinet and save it in the project.";

namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Decimal texts of the sizes, made once per distinct value: a project's
// rows share a few hundred lengths between thousands of rows.
class TNumberTexts {
 public:
  const std::string& operator()(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    auto [it, added] = Texts_.try_emplace(bits);
    if (added) it->second = StoredText(value);
    return it->second;
  }

 private:
  std::unordered_map<std::uint64_t, std::string> Texts_;
};

// Keys compare field by field: each field carries its length, so no two
// different rows can run together into one key.
void AppendField(std::string& key, std::string_view field) {
  key += std::to_string(field.size());
  key += ':';
  key += field;
}

// A field of "Cutlist.csv": quoted when it holds a separator, a quote or a
// line end, so the columns stay where a spreadsheet expects them.
std::string CsvField(const std::string& field) {
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace

bool IsSheetGoods(const std::string& stockKey) {
  const std::string lower = Lower(stockKey);
  return lower.find("ply") != std::string::npos || lower.find("mdf") != std::string::npos;
}

bool IsGlass(const std::string& stockKey) { return Lower(stockKey).find("glass") != std::string::npos; }

TWood::TWood() { ClearLinearFeet(); }

std::string TWood::ListedName() const {
  std::string name;
  for (char c : PartNames)
    if (c != ' ' || (!name.empty() && name.back() != ' ')) name += c;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return name + " " + PartLabel + std::to_string(FileCount + 1);
}

bool TWood::AddPart() {
  const bool usable = PartSizeUsable();
  const bool shownSizeless = ShownSizeless;
  ShownSizeless = false;
  if (!usable) {
    LeftOutSize = shownSizeless ? ShownSmallest : Length > Width ? Width : Length;
    std::string name = ListedName();
    if (std::find(LeftOut.begin(), LeftOut.end(), name) == LeftOut.end()) LeftOut.push_back(std::move(name));
    return false;
  }
  if (MeasureOnly) return true;
  if (PartCount < 0) PartCount = 0;
  if (PartTable.size() <= static_cast<std::size_t>(PartCount)) PartTable.resize(PartCount + 1);
  TPartRowRecord& row = PartTable[PartCount];
  row.Quantity = Quantity;
  row.Length = Length;
  row.Width = Width;
  row.Depth = Depth;
  row.TextStock = TextStock;
  row.PartNames = PartNames;
  row.JoinedNames.clear();
  row.Label = PartLabel + std::to_string(FileCount + 1);
  ++PartCount;
  return true;
}

int TWood::FindOrAdd(std::vector<std::string>& names, std::vector<double>& sums, int& count,
                     const std::string& key, int last) {
  if (count < 0) count = 0;
  const int inUse = std::min<int>(count, static_cast<int>(names.size()));
  // Parts of one stock come one after another: the entry found last is
  // asked first. Entries are only ever added here, each once, so it is the
  // entry the search would find.
  if (last >= 0 && last < inUse && names[last] == key) return last;
  for (int i = 0; i < inUse; ++i)
    if (names[i] == key) return i;
  // The whole key is kept, so the next part of this stock finds its entry.
  if (names.size() <= static_cast<std::size_t>(count)) names.resize(count + 1);
  if (sums.size() < names.size()) sums.resize(names.size(), 0.0);
  names[count] = key;
  return count++;
}

void TWood::FindHardWood() {
  CurrentHardwood = FindOrAdd(HardwoodNames, HardwoodSums_, HardWoodCT, SearchWood, CurrentHardwood);
}

void TWood::FindPlyWood() { CurrentSheet = FindOrAdd(SheetNames, SheetSums_, PlyWoodCT, SearchWood, CurrentSheet); }

void TWood::FindGlass() { CurrentGlass = FindOrAdd(GlassNames, GlassSums_, GlassCT, SearchWood, CurrentGlass); }

void TWood::AddToEstimate() {
  if (MeasureOnly || !PartSizeUsable()) return;  // left out of the run: bought for nothing
  if (IsSheetGoods(SearchWood)) {
    FindPlyWood();
    const double area = Length * Width * Quantity / DivideSquare;
    SheetSums_[CurrentSheet] += area;
    SheetSums_[CurrentSheet] += area * (Waste / 100.0);
  } else if (IsGlass(SearchWood)) {
    FindGlass();
    const double area = Length * Width * Quantity / DivideSquare;
    GlassSums_[CurrentGlass] += area;
    GlassSums_[CurrentGlass] += area * (Waste / 100.0);
  } else {
    FindHardWood();
    const double measure = Length * Width * Thick * Quantity / DivideSquare;
    HardwoodSums_[CurrentHardwood] += measure;
    HardwoodSums_[CurrentHardwood] += measure * (Waste / 100.0);
  }
}

double TWood::SumAt(const std::vector<double>& sums, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < sums.size() ? sums[index] : 0.0;
}

// The sums are kept in the unit mode's own measure; board feet and square
// feet are what the prices count.
void TWood::PriceHardWood() {
  RealValue = std::trunc(HardwoodSum(Pointer) * DivideSquare / 144.0) + 1.0;
  Price = Price * RealValue;
  Total += Price;
}

void TWood::PriceGlass() {
  RealValue = std::trunc(GlassSum(Pointer) * DivideSquare / 144.0) + 1.0;
  Price = Price * RealValue;
  Total += Price;
}

void TWood::PricePlyWood() {
  RealValue = std::trunc(SheetSum(Pointer) / SheetSize) + 1.0;
  Price = Price * RealValue;
  Total += Price;
}

void TWood::ListHardWoods() {
  for (int i = 0; i < HardWoodCT && static_cast<std::size_t>(i) < HardwoodNames.size(); ++i)
    Stock.push_back(HardwoodNames[i]);
}

void TWood::ListPlyWoods() {
  for (int i = 0; i < PlyWoodCT && static_cast<std::size_t>(i) < SheetNames.size(); ++i)
    Stock.push_back(SheetNames[i]);
}

void TWood::ListStock() {
  Stock.clear();
  ListHardWoods();
  ListPlyWoods();
  for (int i = 0; i < GlassCT && static_cast<std::size_t>(i) < GlassNames.size(); ++i) Stock.push_back(GlassNames[i]);
}

void TWood::ClearEstimate() {
  std::fill(HardwoodSums_.begin(), HardwoodSums_.end(), 0.0);
  std::fill(SheetSums_.begin(), SheetSums_.end(), 0.0);
  std::fill(GlassSums_.begin(), GlassSums_.end(), 0.0);
  LeftOut.clear();
  Unmade.clear();
  UnmadeIn.clear();
  ClosedCornerFaceIn.clear();
  CornerOrDetachedKick = false;
}

void TWood::NoteClosedCornerFace() {
  const std::string cabinet = PartLabel + std::to_string(FileCount + 1);
  if (std::find(ClosedCornerFaceIn.begin(), ClosedCornerFaceIn.end(), cabinet) == ClosedCornerFaceIn.end())
    ClosedCornerFaceIn.push_back(cabinet);
}

void TWood::NoteUnmade(std::string name) {
  const std::string cabinet = PartLabel + std::to_string(FileCount + 1);
  // Every part of an unmade door or drawer tells of it, and a cabinet's
  // parts are listed one after another: the note it repeats is among the
  // last ones, so the look starts there.
  for (std::size_t i = Unmade.size(); i-- > 0;)
    if (Unmade[i] == name && UnmadeIn[i] == cabinet) return;
  Unmade.push_back(std::move(name));
  UnmadeIn.push_back(cabinet);
}

void TWood::MergeParts() {
  const std::size_t rows = std::min<std::size_t>(std::max(PartCount, 0), PartTable.size());
  TNumberTexts text;
  std::unordered_map<std::string, std::size_t> first;
  first.reserve(rows);
  std::string key;
  for (std::size_t i = 0; i < rows; ++i) {
    Progress();
    TPartRowRecord& row = PartTable[i];
    if (row.PartNames.empty()) continue;
    key.clear();
    AppendField(key, text(row.Length));
    AppendField(key, text(row.Width));
    AppendField(key, row.TextStock);
    AppendField(key, row.PartNames);
    AppendField(key, row.Label);
    auto [it, added] = first.try_emplace(key, i);
    if (added) continue;
    // Equal to an earlier row: that row carries the sum, this one prints
    // nowhere. Its quantity and thickness stay as they were.
    PartTable[it->second].Quantity += row.Quantity;
    row.Length = row.Width = 0;
    row.TextStock.clear();
    row.PartNames.clear();
    row.Label.clear();
  }
}

void TWood::ClearPartText() {
  for (TPartRowRecord& row : PartTable) {
    row.TextStock.clear();
    row.PartNames.clear();
    row.JoinedNames.clear();
  }
  for (TPartRowRecord& row : SortedPartTable_) {
    row.TextStock.clear();
    row.PartNames.clear();
    row.JoinedNames.clear();
  }
  for (auto& labels : GroupLabels) labels.clear();
  for (auto& quantities : GroupQuantities) quantities.clear();
}

bool TWood::HasNegativeSize() const {
  const std::size_t rows = std::min<std::size_t>(std::max(PartCount, 0), PartTable.size());
  for (std::size_t i = 0; i < rows; ++i)
    if (PartTable[i].Length < 0 || PartTable[i].Width < 0) return true;
  return false;
}

std::string TWood::LeftOutText(const char* advice, bool namesCabinets) const {
  std::string text;
  if (!Unmade.empty()) {
    // A mid rail with no room stands with them when the stack leaves it none.
    const bool rails = std::any_of(Unmade.begin(), Unmade.end(),
                                   [](const std::string& name) { return name.rfind("Mid Rail ", 0) == 0; });
    text = std::string("There is no room to make these ") + (rails ? "doors, drawers and rails" : "doors and drawers") +
           ". None of their parts is in the cutlist or the part files:\r";
    // A project's doors and drawers are said with the cabinet they are in:
    // "Door 1A" is in every cabinet.
    for (std::size_t i = 0; i < Unmade.size(); ++i)
      text += "\r" + Unmade[i] + (namesCabinets ? " of cabinet " + UnmadeIn[i] : std::string());
    if (LeftOut.empty()) return text + "\r\r" + advice;
    text += "\r\r";
  }
  text +=
      "Values in the cutlist width or length returned a zero or negative result. These parts were left out of the "
      "cutlist and the part files:\r";
  for (const std::string& name : LeftOut) text += "\r" + name;
  return text + "\r\r" + advice;
}

bool TWood::CheckCabinetSizes() {
  if (!LeftOut.empty() || !Unmade.empty()) {
    if (Messages)
      Messages->ShowWarningBox(LeftOutText(
          CornerFaceClosed       ? kCorner45NoOpeningText
          : CornerOrDetachedKick ? "More doors then can fit, corner cabinet detached toekick. Correct the cabinet and "
                                   "save it."
                                 : "More doors or drawers than fit. Make the cabinet or its openings larger, or give "
                                   "it fewer doors or drawers, and save it."));
    return false;
  }
  if (!HasNegativeSize()) return true;
  if (Messages)
    Messages->ShowWarningBox(CornerFaceClosed ? std::string("Values in the cutlist width or length returned a zero or "
                                                            "negative result.\r\r") + kCorner45NoOpeningText
                                              : std::string(CabinetSizeWarning));
  return false;
}

namespace {
// The project's 45 corner cabinets whose face has no opening, named: the
// likeliest reason of their parts' sizes.
std::string ClosedCornerFacesText(const std::vector<std::string>& cabinets) {
  std::string names;
  for (std::size_t i = 0; i < cabinets.size(); ++i)
    names += (i == 0 ? "" : i + 1 == cabinets.size() ? " and " : ", ") + cabinets[i];
  const bool one = cabinets.size() == 1;
  return std::string(one ? "The 45 corner cabinet " : "The 45 corner cabinets ") + names +
         (one ? " is" : " are") + " too narrow for " + (one ? "its" : "their") +
         " depth: the face has no opening between the stiles. Make the \"Cabinet Width\" larger or the \"Cabinet "
         "Depth\" smaller, and save " + (one ? "it" : "them") + " in the project.";
}
}  // namespace

bool TWood::CheckProjectSizes() {
  const std::string corner = ClosedCornerFaceIn.empty() ? std::string() : ClosedCornerFacesText(ClosedCornerFaceIn);
  if (!LeftOut.empty() || !Unmade.empty()) {
    if (Messages)
      Messages->ShowErrorBox(LeftOutText(!corner.empty() ? corner.c_str()
                                         : CornerOrDetachedKick
                                             ? "Doors in a cabinet that is not wide enough, corner cabinet detached "
                                               "toekick. Correct these cabinets and save them in the project."
                                             : "Doors or drawers in a cabinet that is not large enough. Make these "
                                               "cabinets or their openings larger, or give them fewer doors or "
                                               "drawers, and save them in the project.",
                                         true));
    return false;
  }
  if (!HasNegativeSize()) return true;
  if (Messages)
    Messages->ShowErrorBox(corner.empty() ? std::string(ProjectSizeError)
                                          : "Values in the cutlist width or length returned a zero or negative "
                                            "result.\r\r" + corner);
  return false;
}

void TWood::SortParts() {
  const std::size_t rows = std::min<std::size_t>(std::max(PartCount, 0), PartTable.size());
  // Stocks come in the order of their first row; within a stock, widest
  // first, then longest first; equal rows keep their table order.
  std::unordered_map<std::string, std::size_t> stockOrder;
  std::vector<std::size_t> rank(rows, 0);
  std::vector<std::size_t> order;
  order.reserve(rows);
  for (std::size_t i = 0; i < rows; ++i) {
    const std::string& stock = PartTable[i].TextStock;
    if (stock.empty()) continue;
    rank[i] = stockOrder.try_emplace(stock, stockOrder.size()).first->second;
    order.push_back(i);
  }
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (rank[a] != rank[b]) return rank[a] < rank[b];
    const TPartRowRecord& ra = PartTable[a];
    const TPartRowRecord& rb = PartTable[b];
    if (ra.Width != rb.Width) return ra.Width > rb.Width;
    return ra.Length > rb.Length;
  });
  SortedPartTable_.resize(std::max(SortedPartTable_.size(), order.size()));
  for (std::size_t k = 0; k < order.size(); ++k) SortedPartTable_[k] = std::move(PartTable[order[k]]);
  LineCount = static_cast<int>(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) PartTable[k] = SortedPartTable_[k];
  for (std::size_t k = order.size(); k < rows; ++k) PartTable[k] = TPartRowRecord{};
}

void TWood::GroupParts() {
  const std::size_t rows = std::min<std::size_t>(std::max(PartCount, 0), PartTable.size());
  TNumberTexts text;
  std::unordered_map<std::string, std::size_t> lineOf;
  std::vector<int> totals;
  GroupedLines.clear();
  GroupLabels.clear();
  GroupQuantities.clear();
  std::string key;
  for (std::size_t i = 0; i < rows; ++i) {
    Progress();
    TPartRowRecord& row = PartTable[i];
    if (row.PartNames.empty()) continue;
    key.clear();
    AppendField(key, text(row.Length));
    AppendField(key, text(row.Width));
    AppendField(key, row.PartNames);
    AppendField(key, row.TextStock);
    const std::string quantity = std::to_string(row.Quantity);
    auto [it, added] = lineOf.try_emplace(key, GroupedLines.size());
    if (added) {
      GroupedLines.push_back({row.Label, quantity, text(row.Length), text(row.Width), row.PartNames, row.TextStock,
                              StoredText(row.Depth)});
      GroupLabels.push_back({row.Label});
      GroupQuantities.push_back({quantity});
      totals.push_back(row.Quantity);
      continue;
    }
    // The same part of another cabinet: counted on the first row's line,
    // and no line or group of its own.
    const std::size_t line = it->second;
    totals[line] += row.Quantity;
    GroupLabels[line].push_back(row.Label);
    GroupQuantities[line].push_back(quantity);
    row.JoinedNames = GroupedLines[line][gfPartNames];
    row.PartNames.clear();
  }
  for (std::size_t line = 0; line < GroupedLines.size(); ++line)
    GroupedLines[line][gfQuantity] = std::to_string(totals[line]);
  LineCount = static_cast<int>(GroupedLines.size());
}

void TWood::CalcSheetSize() { SheetSize = SheetWidth * SheetLength / DivideSquare; }

void TWood::FitSheetWidth() {
  if (!IsSheetGoods(SearchWood)) return;
  if (Width > SheetWidth && Length < SheetWidth) {
    RealValue = Length;
    Length = Width;
    Width = RealValue;
  }
}

std::string TWood::TextBefore(const std::string& text, char delimiter) {
  return text.substr(0, text.find(delimiter));
}

std::string TWood::MaterialName(const std::string& stockKey) {
  // The thickness follows the last "-": a material name may hold one
  // itself ("Red-Oak-3/4").
  return stockKey.substr(0, stockKey.rfind('-'));
}

FileResult TWood::ExportCsv() const {
  std::string out = "Label,Parts,Quan,Thick,Length,Width,Material Type,Material Name\r\n";
  const std::size_t rows = std::min<std::size_t>(std::max(PartCount, 0), PartTable.size());
  for (std::size_t i = 0; i < rows; ++i) {
    const TPartRowRecord& row = PartTable[i];
    if (row.Label.empty()) continue;
    out += CsvField(row.Label);
    out += ',';
    // A row counted on another cabinet's line of a rip list is named by
    // that line: the file lists every cabinet's part, the report does not.
    out += CsvField(row.PartNames.empty() ? row.JoinedNames : row.PartNames);
    out += ',';
    out += std::to_string(row.Quantity);
    out += ',';
    out += StoredText(row.Depth);
    out += ',';
    out += StoredText(row.Length);
    out += ',';
    out += StoredText(row.Width);
    out += ',';
    out += IsSheetGoods(row.TextStock) ? "Sheet Goods" : "Rough Lumber";
    out += ',';
    out += CsvField(MaterialName(row.TextStock));
    out += "\r\n";
  }
  return WriteFileAtomic(FilePath / "Cutlist.csv", out, TDurability::Remade);
}

// ---- linear feet ----

void TWood::ClearLinearFeet() {
  LumberCount = 0;
  LinearFeet.assign(LinearColumns, std::vector<double>(LinearSpeciesSlots, 0.0));
  LinearWidths = LinearFeet;
  LinearLabels.assign(LinearColumns, std::vector<std::string>(LinearSpeciesSlots));
  LinearSpecies = LinearLabels;
  SpeciesNames.assign(LinearSpeciesSlots, std::string());
  SpeciesRoughThickness_.assign(LinearSpeciesSlots, std::string());
}

void TWood::GrowLinearTables(int column, int species) {
  const std::size_t columns = std::max<std::size_t>(LinearFeet.size(), static_cast<std::size_t>(column) + 1);
  const std::size_t slots = std::max<std::size_t>(LinearFeet.empty() ? 0 : LinearFeet[0].size(),
                                                  static_cast<std::size_t>(species) + 1);
  if (columns == LinearFeet.size() && !LinearFeet.empty() && slots == LinearFeet[0].size()) return;
  auto grow = [&](auto& table) {
    table.resize(columns);
    for (auto& cells : table) cells.resize(slots);
  };
  grow(LinearFeet);
  grow(LinearWidths);
  grow(LinearLabels);
  grow(LinearSpecies);
  if (SpeciesNames.size() < slots) SpeciesNames.resize(slots);
  if (SpeciesRoughThickness_.size() < slots) SpeciesRoughThickness_.resize(slots);
}

// A species keeps one slot per rough thickness: boards of 1 in. and of 2 in.
// of one width are bought apart, and a shared cell would list all of them
// under the thickness of the last row.
int TWood::LinearSpeciesIndex(const std::string& species, const std::string& roughThickness) {
  const int used = std::min<int>(LumberCount, static_cast<int>(SpeciesNames.size()));
  for (int s = 0; s < used; ++s) {
    const auto k = static_cast<std::size_t>(s);
    if (SpeciesNames[k] == species && SpeciesRoughThickness_[k] == roughThickness) return s;
  }
  const int s = LumberCount;
  GrowLinearTables(0, s);
  SpeciesNames[static_cast<std::size_t>(s)] = species;
  SpeciesRoughThickness_[static_cast<std::size_t>(s)] = roughThickness;
  ++LumberCount;
  return s;
}

int TWood::WidthClass(double width) {
  if (!(width > 0.75)) return 1;  // NaN too
  if (width <= 1.5) return 2;
  if (width <= 2.5) return 3;
  if (width <= 3.5) return 4;
  if (width <= 4.25) return 5;
  // Class n holds n - 1.75 < w <= n - 0.75, past 40 as below it. A width
  // beyond any board still counts, in the widest class kept.
  constexpr int widest = 1000;
  if (width > widest - 0.75) return widest;
  int n = static_cast<int>(std::ceil(width + 0.75));
  while (n > 6 && width <= n - 1.75) --n;
  while (width > n - 0.75) ++n;
  return n;
}

namespace {

struct TLinearRow {
  std::string Species, RoughThickness;
  double Feet = 0;
};

// What both lists take of a row; no value for sheet goods and empty rows.
std::optional<TLinearRow> LinearRow(const TPartRowRecord& row, int waste) {
  if (row.TextStock.empty() || IsSheetGoods(row.TextStock) || IsGlass(row.TextStock)) return std::nullopt;
  TLinearRow r;
  // The thickness follows the last "-", as for the cut-list export: a
  // species may hold one itself ("Red-Oak").
  r.Species = TWood::MaterialName(row.TextStock);
  r.Feet = row.Quantity * row.Length / 12.0;
  r.Feet += waste / 100.0 * r.Feet;
  r.RoughThickness = FloatText(std::trunc(row.Depth + 1.0));
  return r;
}

// Each row of the last run that counts toward linear feet, with its feet,
// in table order; SearchWood follows the row, as the lookups expect.
template <typename Add>
void ForEachLinearRow(TWood& wood, Add add) {
  const std::size_t rows = std::min<std::size_t>(std::max(wood.PartCount, 0), wood.PartTable.size());
  for (std::size_t i = 0; i < rows; ++i) {
    const TPartRowRecord& row = wood.PartTable[i];
    wood.SearchWood = row.TextStock;
    const auto r = LinearRow(row, wood.Waste);
    if (r) add(row, *r);
  }
}

}  // namespace

void TWood::BuildLinearFeet() {
  SortParts();
  ClearLinearFeet();
  ForEachLinearRow(*this, [&](const TPartRowRecord& row, const TLinearRow& r) {
    const int s = LinearSpeciesIndex(r.Species, r.RoughThickness);
    RealValue = row.Width;
    const int n = WidthClass(RealValue);
    GrowLinearTables(n - 1, s);
    const auto c = static_cast<std::size_t>(n - 1);
    const auto k = static_cast<std::size_t>(s);
    LinearFeet[c][k] += r.Feet;
    LinearSpecies[c][k] = r.Species;
    LinearLabels[c][k] = r.RoughThickness + " x " + std::to_string(n);
  });
}

bool TWood::BuildExactLinearFeet() {
  if (!Fraction) {
    if (Messages) Messages->ShowOkBox(FractionMissing);
    return false;
  }
  Stock.clear();
  ClearLinearFeet();
  SortParts();
  ForEachLinearRow(*this, [&](const TPartRowRecord& row, const TLinearRow& r) {
    const int s = LinearSpeciesIndex(r.Species, r.RoughThickness);
    RealValue = row.Width;
    const int column = FindWidthColumn();
    Fraction->RealValue = row.Width + MachineLoss;
    Fraction->FormatLength();
    GrowLinearTables(column - 1, s);
    const auto c = static_cast<std::size_t>(column - 1);
    const auto k = static_cast<std::size_t>(s);
    LinearWidths[c][k] = row.Width + MachineLoss;
    LinearFeet[c][k] += r.Feet;
    LinearSpecies[c][k] = r.Species;
    LinearLabels[c][k] = r.RoughThickness + " x " + Fraction->ReturnData;
  });
  SortLinearFeet();
  return true;
}

int TWood::FindWidthColumn() {
  const std::string text = StoredText(RealValue);
  const auto it = std::find(Stock.begin(), Stock.end(), text);
  if (it != Stock.end()) return static_cast<int>(it - Stock.begin()) + 1;
  Stock.push_back(text);
  return static_cast<int>(Stock.size());
}

void TWood::SortLinearFeet() {
  const std::size_t columns = LinearFeet.size();
  for (int species = 0; species < LumberCount; ++species) {
    const auto s = static_cast<std::size_t>(species);
    std::vector<std::size_t> filled;
    for (std::size_t c = 0; c < columns; ++c)
      if (LinearFeet[c][s] != 0) filled.push_back(c);
    // Widest first; equal widths keep their column order.
    std::stable_sort(filled.begin(), filled.end(),
                     [&](std::size_t a, std::size_t b) { return LinearWidths[a][s] > LinearWidths[b][s]; });
    std::vector<double> feet(columns, 0.0), widths(columns, 0.0);
    std::vector<std::string> labels(columns), names(columns);
    for (std::size_t p = 0; p < filled.size(); ++p) {
      feet[p] = LinearFeet[filled[p]][s];
      widths[p] = LinearWidths[filled[p]][s];
      labels[p] = std::move(LinearLabels[filled[p]][s]);
      names[p] = std::move(LinearSpecies[filled[p]][s]);
    }
    for (std::size_t c = 0; c < columns; ++c) {
      LinearFeet[c][s] = feet[c];
      LinearWidths[c][s] = widths[c];
      LinearLabels[c][s] = std::move(labels[c]);
      LinearSpecies[c][s] = std::move(names[c]);
    }
  }
}

std::vector<TLinearFeetLine> TWood::LinearFeetLines(bool exact) const {
  std::vector<TLinearFeetLine> lines;
  const int columns = static_cast<int>(LinearFeet.size());
  for (int species = 0; species < LumberCount; ++species) {
    const auto s = static_cast<std::size_t>(species);
    for (int k = 0; k < columns; ++k) {
      const auto c = static_cast<std::size_t>(exact ? k : columns - 1 - k);
      const double feet = LinearFeet[c][s];
      if (feet == 0 || !std::isfinite(feet)) continue;
      lines.push_back({static_cast<long long>(feet) + 1, LinearSpecies[c][s], LinearLabels[c][s]});
    }
  }
  return lines;
}

}  // namespace trevona
