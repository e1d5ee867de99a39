#include "cabinet/WoodForm.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <system_error>
#include <utility>

#include "cabinet/Fraction.h"
#include "cabinet/TypedLength.h"
#include "platform/NumberText.h"

namespace trevona {

const std::array<std::string_view, 7> kFaceParts = {
    "Cabinet Face Frame", "Cabinet Side Frame", "Cabinet Back Frame", "Drawer Face",
    "Drawer Face Frame",  "Door Face Frame",    "Door Panel"};
const std::array<std::string_view, 10> kBodyParts = {
    "Cabinet Top",     "Cabinet Bottom",  "Cabinet Side Left",   "Cabinet Side Right",
    "Cabinet Nailers", "Cabinet Shelves", "Cabinet Toekick",     "Cabinet Rail Carcass",
    "Cabinet Blind Panel", "Partitions/Dividers"};
const std::array<std::string_view, 1> kBackBottomParts = {"Cabinet Back"};

namespace {

constexpr const char* kGlassRefusal =
    "Cannot use glass here, go to \"Cutlists\" and select glass panel depth to set the glass thickness.";
constexpr int kSetPage = 2;
constexpr int kFirstFaceCategory = 18;  // 18-21 take their material from the door build
constexpr int kEnterKey = 13;

std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

bool IsSheetGoods(std::string_view name) {
  std::string l = Lower(name);
  return l.find("ply") != std::string::npos || l.find("mdf") != std::string::npos;
}

bool IsGlassName(std::string_view name) { return Lower(name).find("glass") != std::string::npos; }

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

int CategoryIndex(std::string_view name) {
  for (std::size_t i = 0; i < kMaterialCategoryNames.size(); ++i)
    if (kMaterialCategoryNames[i] == name) return static_cast<int>(i);
  return -1;
}

int FirstIndex(const std::vector<std::string>& list, std::string_view text) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == text) return static_cast<int>(i);
  return -1;
}

int LastIndex(const std::vector<std::string>& list, std::string_view text) {
  for (std::size_t i = list.size(); i-- > 0;)
    if (list[i] == text) return static_cast<int>(i);
  return -1;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// The lines of a list file; none when it is missing. A path that is there but
// cannot be read (a folder, a device) is added to `unreadable`.
std::vector<std::string> ReadListOrEmpty(const fs::path& path, std::vector<std::string>* unreadable = nullptr) {
  auto lines = ReadTextList(path);
  if (!lines && unreadable && Exists(path)) unreadable->push_back(path.filename().string());
  return lines ? std::move(*lines) : std::vector<std::string>{};
}

// Brings `list` to `size` lines: extra lines go to `tail` (kept for the file,
// never used), missing ones are made by `fill` from the line number. Returns
// true when it changed anything.
template <typename Fill>
bool FitList(std::vector<std::string>& list, std::size_t size, std::vector<std::string>& tail, Fill fill) {
  tail.clear();
  if (list.size() == size) return false;
  if (list.size() > size) {
    tail.assign(list.begin() + static_cast<std::ptrdiff_t>(size), list.end());
    list.resize(size);
  } else {
    for (std::size_t i = list.size(); i < size; ++i) list.push_back(fill(i));
  }
  return true;
}

// A thickness or sheet size from a list or the user: a length, and above 0
// unless a 0 is allowed.
bool IsUsableLength(double v, bool zeroAllowed) { return IsLength(v) && (v > 0.0 || zeroAllowed); }

// A thickness typed in millimetres comes in through 0.03937 inch to the
// millimetre, and the input window offers a length cut to two decimals of a
// millimetre: the 3/4 of a face frame typed as the 19.05 offered is 0.7499985,
// a 5/8 typed as the 15.87 offered is 0.6248. Less than a hundredth of a
// millimetre apart, two thicknesses are the same board.
bool SameThickness(double typed, double stored) { return std::fabs(typed - stored) < 0.01 * InchPerMillimetre; }

// Why a typed sheet size is refused.
std::string SheetSizeRefusal(double v, const std::string& longest) {
  if (LengthFault(v) == TLengthFault::TooLong)
    return "A sheet size must be no longer than " + longest + ", the longest length the program takes.";
  return "A sheet size must be greater than 0.";
}

// The words about a list the program only reads (the standard materials,
// the grains) that a person or a copy damaged.
struct TReadOnlyWords {
  const char* File;       // "WoodDefault.inf"
  const char* LineHolds;  // what a line names: "material name"
  const char* Unknown;    // what a cut-short last line names none of
  const char* Items;      // what the lines past a cut were: "standard materials"
  const char* Others;     // after "the": what the sound lines stay
  const char* Rest;       // the same after "the", once a line is cut short
};

// The names of a read-only list: a line holding a control character names
// nothing (a file of random bytes), and a last line the file ends in the
// middle of, which `known` does not know, is half a name that a copy or a
// full disk cut short. Both are left out and said in `said`; the file
// stays as it is.
std::vector<std::string> ReadOnlyNames(const std::vector<std::string>& lines, const std::optional<std::string>& bytes,
                                       const TReadOnlyWords& w, const std::function<bool(const std::string&)>& known,
                                       std::vector<std::string>& said) {
  std::vector<std::string> names;
  const bool lastIsName = !lines.empty() && !HasControlCharacter(lines.back());
  std::size_t damaged = 0, firstDamaged = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (!HasControlCharacter(lines[i])) {
      names.push_back(lines[i]);
    } else if (damaged++ == 0) {
      firstDamaged = i;
    }
  }
  const std::string file = std::string("The file \"") + w.File + "\"";
  if (damaged > 0)
    said.push_back(file + " is damaged: " +
                   (damaged == 1 ? std::string("line ")
                                 : std::to_string(damaged) + " of its lines hold no " + w.LineHolds + ", the first line ") +
                   std::to_string(firstDamaged + 1) + ", \"" + ShownText(lines[firstDamaged]) + "\"" +
                   (damaged == 1 ? ", holds no " + std::string(w.LineHolds) + ". It is not used;" : ". They are not used;") +
                   " the " + w.Others + ".");
  if (lastIsName && bytes && !bytes->empty() && bytes->back() != '\n' && bytes->back() != '\r' &&
      !known(names.back())) {
    said.push_back(file + " ends in the middle of a line: its last line, \"" + ShownText(names.back()) +
                   "\", names no " + w.Unknown + ". The file seems cut short, and the " + w.Items +
                   " it named after that line are not known; that line is not used, and the " + w.Rest +
                   ". The file is left as it is.");
    names.pop_back();
  }
  return names;
}

constexpr TReadOnlyWords kStandardWords{"WoodDefault.inf",
                                        "material name",
                                        "material of the material list",
                                        "standard materials",
                                        "standard materials its other lines name stay standard",
                                        "materials its other lines name stay standard"};
constexpr TReadOnlyWords kGrainWords{"Grains.inf",
                                     "grain name",
                                     "wood of the \"Wood\" folder",
                                     "grains",
                                     "grains its other lines name are offered",
                                     "grains its other lines name are offered"};

// A number line of a material list that its material cannot use, and what
// the program does without it.
struct TNumberList {
  const char* File;
  const std::vector<std::string>* Lines;
  const std::vector<std::string>* Names;  // line i of Lines belongs to line i of Names
  const char* Holds;                      // "sheet length"
  std::function<bool(const std::string&)> Usable;
  std::string One, Many;  // what the program does about one entry, about several
};

// Says, for the file of `list`, its lines that hold no usable number: one
// box for the file, by the first such line and its value. The file and the
// lines in memory stay as they are, so a later write keeps the line until
// the person changes that entry.
void SayDamagedNumbers(const TNumberList& list, std::vector<std::string>& said) {
  std::size_t damaged = 0, first = 0;
  for (std::size_t i = 0; i < list.Lines->size(); ++i)
    if (!list.Usable((*list.Lines)[i]) && damaged++ == 0) first = i;
  if (damaged == 0) return;
  const std::string entry = first < list.Names->size() ? (*list.Names)[first] : std::string();
  std::string text = std::string("The file \"") + list.File + "\" is damaged: ";
  if (damaged == 1)
    text += "line " + std::to_string(first + 1) + ", \"" + ShownText((*list.Lines)[first]) + "\", holds no " +
            list.Holds + " for \"" + ShownText(entry) + "\". " + list.One;
  else
    text += std::to_string(damaged) + " of its lines hold no " + list.Holds + ", the first line " +
            std::to_string(first + 1) + ", \"" + ShownText((*list.Lines)[first]) + "\", for \"" + ShownText(entry) +
            "\". " + list.Many;
  said.push_back(text + " The file is left as it is.");
}

}  // namespace

std::optional<std::vector<std::string>> ReadGrainList(const fs::path& dataFolder, std::vector<std::string>* said) {
  const fs::path path = dataFolder / "Grains.inf";
  auto lines = ReadTextList(path);
  if (!lines) return std::nullopt;
  // A grain is a wood of the "Wood" folder: its build file or its picture
  // is there (a grain without either builds from the defaults, and its
  // first save makes its build file under the name it has).
  const auto known = [&dataFolder](const std::string& grain) {
    for (const char* extension : {"kbl", "jpg"})
      if (const auto file = WoodFolderFile(dataFolder, grain, extension); file && Exists(*file)) return true;
    return false;
  };
  std::vector<std::string> words;
  auto grains = ReadOnlyNames(*lines, ReadWholeFile(path), kGrainWords, known, words);
  if (lines->empty())
    words.push_back("The file \"Grains.inf\" is empty: it names no grain, so no wood can be chosen for a cabinet. "
                    "The file is left as it is.");
  if (said) said->insert(said->end(), words.begin(), words.end());
  return grains;
}

std::optional<fs::path> WoodFolderFile(const fs::path& dataFolder, std::string_view name,
                                       std::string_view extension) {
  if (name.empty() || HasLineBreak(name)) return std::nullopt;
  std::string file(name);
  file += '.';
  file += extension;
  if (!IsPlainFileName(file)) return std::nullopt;
  return dataFolder / "Wood" / file;
}

std::string MaterialKindField(std::string_view name) {
  auto dash = name.find('-');
  return std::string(name.substr(0, dash));
}

TWoodForm::TWoodForm() {
  for (auto n : kMaterialCategoryNames) Controls.CabinetPartsSort.emplace_back(n);
  std::sort(Controls.CabinetPartsSort.begin(), Controls.CabinetPartsSort.end(),
            [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
  Controls.CabinetPartsSortIndex = 0;
  for (int i = 0; i <= 25; ++i) Controls.Waste.push_back(std::to_string(i));
  Build_ = DefaultWoodBuild("");
}

// ---------------------------------------------------------------- helpers

std::string TWoodForm::LengthText(double inches) const {
  return Services.FormatLength ? Services.FormatLength(inches) : FormatNumber(inches);
}

std::optional<double> TWoodForm::AskLength(const std::string& title, double start) const {
  if (!Services.AskLength) return std::nullopt;
  return Services.AskLength(title, start);
}

void TWoodForm::Inform(const std::string& text) const {
  if (Services.ShowInformation) Services.ShowInformation(text);
}

void TWoodForm::ReportError(const std::string& text) const {
  if (Services.ShowError)
    Services.ShowError(text);
  else
    Inform(text);
}

// The board is found by its kind and thickness, whatever unit its name was
// made in ("Oak ply-1/2" is the half-inch Oak ply in millimetres too).
int TWoodForm::BoardIndex(const std::string& kind, double thickness) const {
  const std::string wanted = FloatText(thickness);
  for (std::size_t i = 0; i < WoodMaterial.size(); ++i) {
    const std::optional<double> stored = i < FracDat.size() ? ParseFiniteNumber(FracDat[i]) : std::nullopt;
    if (i < WoodOnly.size() && WoodOnly[i] == kind && stored && FloatText(*stored) == wanted)
      return static_cast<int>(i);
  }
  return -1;
}

// A new board is named by its thickness as the unit mode writes it
// ("MDF-18" in millimetres, "Oak-0.75" in decimals, "Oak-3/4" in
// fractions) where that text is the thickness exactly. Where it is not
// (18.3 mm is "18", 7/8 in. "0.87" in decimals), the name would be that of
// another board, and one Add would take that board's place in the list: it
// is then named by fractions for a whole number of thirty-seconds
// ("Oak-7/8"), else by inches in all their digits, as it is where no unit
// mode formats the lengths.
std::string TWoodForm::BoardName(const std::string& kind, double thickness) const {
  const std::string shown(Trim(Services.FormatLength ? Services.FormatLength(thickness) : std::string()));
  if (const std::optional<double> read = ParseFiniteNumber(shown)) {
    // A unit's plain number is inches or millimetres; only one of them can
    // be a thickness that is not 0.
    const std::string exact = FloatText(thickness);
    if (FloatText(*read) == exact || FloatText(*read * InchPerMillimetre) == exact) return kind + "-" + shown;
  }
  const double thirtySeconds = thickness * 32;
  std::string size =
      thirtySeconds == std::floor(thirtySeconds) ? FractionText(thickness, true) : FloatText(thickness);
  while (!size.empty() && size.back() == ' ') size.pop_back();
  return kind + "-" + size;
}

std::string TWoodForm::ChosenMaterial() const {
  int i = Controls.SelectionEditorIndex;
  if (i < 0 || i >= static_cast<int>(Controls.SelectionEditor.size())) return {};
  return Controls.SelectionEditor[static_cast<std::size_t>(i)].Text;
}

// Thickness of the material chosen in the Selection Editor, from its own
// line: the editor's current line may since have been moved by a lookup for
// the estimate. None, and said why, when no material is chosen or its line
// of Frac.inf holds no thickness.
std::optional<double> TWoodForm::ChosenThickness() const {
  const std::string name = ChosenMaterial();
  const int i = LastIndex(WoodMaterial, name);
  if (i < 0) {
    Inform("Choose a material in the selection editor first.");
    return std::nullopt;
  }
  const std::string& text = FracDat[static_cast<std::size_t>(i)];
  const auto v = ParseNumber(text);
  if (!v || !IsUsableLength(*v, true)) {
    Inform("Line " + std::to_string(i + 1) + " of \"Frac.inf\", \"" + ShownText(text) + "\", holds no thickness for \"" +
           ShownText(name) + "\". It cannot be set on the cabinet's parts until it is added again with its thickness "
           "on the \"Material\" tab.");
    return std::nullopt;
  }
  return v;
}

std::vector<std::string> TWoodForm::WithTail(const char* name, const std::vector<std::string>& lines) const {
  auto tail = ListTails_.find(name);
  if (tail == ListTails_.end() || tail->second.empty()) return lines;
  std::vector<std::string> all = lines;
  all.insert(all.end(), tail->second.begin(), tail->second.end());
  return all;
}

FileResult TWoodForm::LastGroupWaits() const {
  // A record of the program's still there is a group the start could not
  // finish (something stood at one of its names). Its temporaries wait for
  // the next start; a write now would take a list of that group and leave
  // the group half new for good. What else stands at the record's name is
  // the person's, and holds nothing back.
  if (ReplacementWaits(DataFolder_, kMaterialListsRecord))
    return {"The last change of the material lists could not be finished; it will be at the next start."};
  return {};
}

FileResult TWoodForm::WriteList(const char* name, const std::vector<std::string>& lines) const {
  if (FileResult waits = LastGroupWaits(); !waits) return waits;
  return WriteTextList(ListPath(name), WithTail(name, lines));
}

bool TWoodForm::WriteParallel(std::initializer_list<TParallelFile> files, const char* unchanged) {
  // Line n of every file of a group describes one material, so the group is
  // replaced as one: a run that ends half-way never pairs a name with
  // another material's price.
  auto group = [&](auto lines) {
    std::vector<TReplacedFile> replaced;
    for (const TParallelFile& f : files) replaced.push_back({f.Name, TextListBytes(WithTail(f.Name, *(f.*lines)))});
    return replaced;
  };
  if (FileResult waits = LastGroupWaits(); !waits) {
    ReportError(waits.Error + unchanged);
    return false;
  }
  auto r = ReplaceFilesTogether(DataFolder_, kMaterialListsRecord, group(&TParallelFile::NewLines));
  if (!r) {
    // A refused group is left all old; the old lines, which memory keeps,
    // are written once more the same way.
    ReplaceFilesTogether(DataFolder_, kMaterialListsRecord, group(&TParallelFile::OldLines));
    ReportError(r.Error + unchanged);
    return false;
  }
  return true;
}

bool TWoodForm::CommitGroupA(std::vector<std::string> m, std::vector<std::string> p, std::vector<std::string> o,
                             std::vector<std::string> f) {
  if (!WriteParallel({{"WoodM.inf", &m, &WoodMaterial},
                      {"WoodP.inf", &p, &WoodPrice},
                      {"WoodO.inf", &o, &WoodOnly},
                      {"Frac.inf", &f, &FracDat}},
                     " The material lists were not changed."))
    return false;
  WoodMaterial = std::move(m);
  WoodPrice = std::move(p);
  WoodOnly = std::move(o);
  FracDat = std::move(f);
  return true;
}

bool TWoodForm::CommitGroupB(std::vector<std::string> s, std::vector<std::string> r, std::vector<std::string> w,
                             std::vector<std::string> l) {
  if (!WriteParallel({{"Selected.inf", &s, &SelectedWood},
                      {"Width.inf", &w, &WidthList},
                      {"Length.inf", &l, &LengthList},
                      {"SelectedReal.inf", &r, &SelectedWoodReal}},
                     " The special list was not changed."))
    return false;
  SelectedWood = std::move(s);
  SelectedWoodReal = std::move(r);
  WidthList = std::move(w);
  LengthList = std::move(l);
  ListSpecialMaterials();
  ShowSpecialSize();
  Call(Services.BuildSheetSelect);
  return true;
}

// ---------------------------------------------------------------- start-up

bool TWoodForm::LoadMaterialLists() {
  // A WoodDefault.inf that cannot be read (a folder, say) counts as missing.
  // A replacement of a group that a run left half done is finished before
  // any list is read.
  // One the start cannot finish (something stands at one of its names) may
  // have put part of its group in place before it stopped: the group's lists
  // are then read as the change leaves them, each from the file its record
  // names, so this session works on one whole group, and no list is written
  // until a start finishes the change (LastGroupWaits).
  std::map<std::string, fs::path, std::less<>> pending;
  if (auto r = FinishReplacement(DataFolder_, kMaterialListsRecord); !r) {
    ReportError(r.Error + " The last change of the material lists could not be finished.");
    if (auto files = PendingReplacement(DataFolder_, kMaterialListsRecord))
      for (TPendingFile& f : *files) pending[f.Name] = std::move(f.Source);
  }
  auto groupList = [&](const char* name) {
    auto at = pending.find(name);
    return at == pending.end() ? ListPath(name) : at->second;
  };
  auto defaults = ReadTextList(ListPath("WoodDefault.inf"));
  if (!defaults) return false;

  std::vector<std::string> unreadable;
  WoodMaterial = ReadListOrEmpty(groupList("WoodM.inf"), &unreadable);
  // The program never writes WoodDefault.inf. A line holding a control
  // character names no material: a file of random bytes is said to be
  // damaged, and only its lines that are names are taken as the standard
  // materials, which may not be deleted. One cut short (a copy that
  // stopped, a full disk) loses the standard materials past the cut
  // without a trace, and leaves half a name on its last line. Both are
  // said, and the file stays as it is.
  std::vector<std::string> said;
  DefaultWood = ReadOnlyNames(*defaults, ReadWholeFile(ListPath("WoodDefault.inf")), kStandardWords,
                              [this](const std::string& name) { return FirstIndex(WoodMaterial, name) >= 0; }, said);
  if (defaults->empty())
    said.push_back("The file \"WoodDefault.inf\" is empty: it names no standard material, so any material may be "
                   "deleted from the material list. The file is left as it is.");
  for (const std::string& text : said) ReportError(text);
  WoodPrice = ReadListOrEmpty(groupList("WoodP.inf"), &unreadable);
  WoodOnly = ReadListOrEmpty(groupList("WoodO.inf"), &unreadable);
  FracDat = ReadListOrEmpty(groupList("Frac.inf"), &unreadable);
  SelectedWood = ReadListOrEmpty(groupList("Selected.inf"), &unreadable);
  SelectedWoodReal = ReadListOrEmpty(groupList("SelectedReal.inf"), &unreadable);
  WidthList = ReadListOrEmpty(groupList("Width.inf"), &unreadable);
  LengthList = ReadListOrEmpty(groupList("Length.inf"), &unreadable);

  // Every index below is taken from the name lists, so the lists of a group
  // are brought to the length of their name list before anything uses them.
  // Lines past the name list are kept aside and written back after the list,
  // so that a short name list never costs the prices or sizes behind it.
  std::string uneven;  // the files whose lines do not match their names, in words
  auto fit = [&](const char* file, std::vector<std::string>& list, const char* namesFile,
                 const std::vector<std::string>& names, const char* what, auto fill) {
    const std::size_t had = list.size();
    if (!FitList(list, names.size(), ListTails_[file], fill)) return;
    uneven += uneven.empty() ? "" : "; ";
    uneven += std::string("\"") + file + "\" has " + std::to_string(had) + (had == 1 ? " line" : " lines") +
              " for the " + std::to_string(names.size()) + " " + what + (names.size() == 1 ? "" : "s") + " of \"" +
              namesFile + "\"";
  };
  ListTails_.clear();
  fit("WoodP.inf", WoodPrice, "WoodM.inf", WoodMaterial, "material", [](std::size_t) { return std::string("0"); });
  fit("WoodO.inf", WoodOnly, "WoodM.inf", WoodMaterial, "material",
      [&](std::size_t i) { return MaterialKindField(WoodMaterial[i]); });
  fit("Frac.inf", FracDat, "WoodM.inf", WoodMaterial, "material", [](std::size_t) { return std::string("0"); });
  fit("SelectedReal.inf", SelectedWoodReal, "Selected.inf", SelectedWood, "sheet",
      [&](std::size_t i) { return MaterialKindField(SelectedWood[i]) + "-0"; });
  fit("Width.inf", WidthList, "Selected.inf", SelectedWood, "sheet",
      [&](std::size_t) { return FloatText(DefaultSheetWidth); });
  fit("Length.inf", LengthList, "Selected.inf", SelectedWood, "sheet",
      [&](std::size_t) { return FloatText(DefaultSheetLength); });
  if (!uneven.empty())
    Inform("The material list files in the data folder do not have the same number of lines: " + uneven +
           ". Missing lines were filled in and lines past the names are not used; they stay in their files.");

  // A number that is none (a "nan" sheet length, a price of random bytes) is
  // said by its file, line and value, never taken as 0 without a word.
  said.clear();
  const std::string defaultSheet =
      std::string(Trim(LengthText(DefaultSheetWidth))) + " x " + std::string(Trim(LengthText(DefaultSheetLength)));
  const auto thickness = [](const std::string& t) {
    const auto v = ParseNumber(t);
    return v && IsUsableLength(*v, true);
  };
  const auto price = [](const std::string& t) {
    const auto v = ParseNumber(t);
    return v && std::isfinite(*v) && *v >= 0;
  };
  const auto sheetSize = [](const std::string& t) { return SheetSizeOf(t).has_value(); };
  const TNumberList numbers[] = {
      {"WoodP.inf", &WoodPrice, &WoodMaterial, "price", price,
       "It has no price until its price is changed on the \"Material\" tab.",
       "Those materials have no price until their prices are changed on the \"Material\" tab."},
      {"Frac.inf", &FracDat, &WoodMaterial, "thickness", thickness,
       "It cannot be set on the cabinet's parts until it is added again with its thickness on the \"Material\" tab.",
       "Those materials cannot be set on the cabinet's parts until they are added again with their thicknesses on "
       "the \"Material\" tab."},
      {"Width.inf", &WidthList, &SelectedWood, "sheet width", sheetSize,
       "Its sheet is taken as the default sheet, " + defaultSheet + ", until its width is changed on the \"Size\" tab.",
       "Their sheets are taken as the default sheet, " + defaultSheet +
           ", until their widths are changed on the \"Size\" tab."},
      {"Length.inf", &LengthList, &SelectedWood, "sheet length", sheetSize,
       "Its sheet is taken as the default sheet, " + defaultSheet + ", until its length is changed on the \"Size\" tab.",
       "Their sheets are taken as the default sheet, " + defaultSheet +
           ", until their lengths are changed on the \"Size\" tab."},
  };
  for (const TNumberList& list : numbers) SayDamagedNumbers(list, said);

  // Grains.inf is never written either: a cut-short last line would be
  // offered as a grain, and the first save of a cabinet of it would make
  // a build file of its half name.
  const auto grainList = ReadGrainList(DataFolder_, &said);
  if (!grainList && Exists(ListPath("Grains.inf"))) unreadable.push_back("Grains.inf");
  const std::vector<std::string> grains = grainList.value_or(std::vector<std::string>{});
  for (const std::string& text : said) ReportError(text);
  Controls.WoodTexture = grains;
  Controls.FurnishWood = grains;
  Controls.ApplianceColor = ReadListOrEmpty(ListPath("ApplianceColor.inf"), &unreadable);
  Controls.DoorWay = grains;
  Controls.WindowFrame = ReadListOrEmpty(ListPath("WindowColor.inf"), &unreadable);
  for (const std::string& name : unreadable)
    ReportError(CannotReadText(name) + " The program carries on without its lines.");

  ListSpecialMaterials();
  FillSelectionEditor(Controls.SubStringDown);

  SpecialIndex = SelectedWood.empty() ? -1 : 0;
  Controls.SelectedSortIndex = SelectedWood.empty() ? -1 : 0;
  Controls.CabinetPartsSortIndex = 0;
  Controls.WidthPanel = "Width: " + LengthText(DefaultSheetWidth);
  Controls.LengthPanel = "Length: " + LengthText(DefaultSheetLength);
  ShowPartThickness();
  ShowSpecialSize();
  return true;
}

// ---------------------------------------------------------------- "Material" tab

void TWoodForm::FillSelectionEditor(bool all, std::initializer_list<std::string_view> keep) {
  Loading_ = true;
  auto& items = Controls.SelectionEditor;
  items.clear();
  std::string grain;
  int g = Controls.WoodTextureIndex;
  if (g >= 0 && g < static_cast<int>(Controls.WoodTexture.size()))
    grain = Controls.WoodTexture[static_cast<std::size_t>(g)];
  for (const auto& m : WoodMaterial) {
    if (all) {
      int image = IsSheetGoods(m) ? MaterialImage::SheetGoods
                  : IsGlassName(m) ? MaterialImage::Glass
                                   : MaterialImage::Other;
      items.push_back({m, image});
    } else if (m.compare(0, grain.size(), grain) == 0) {
      items.push_back({m, IsSheetGoods(m) ? MaterialImage::SheetGoods : MaterialImage::Other});
    }
  }
  // The shown labels always belong to the selected item, so a price edit or
  // an add never works on a material that is no longer selected.
  int shown = items.empty() ? -1 : 0;
  for (const std::string_view name : keep) {
    const auto it = std::find_if(items.begin(), items.end(), [&](const TComboItem& item) { return item.Text == name; });
    if (it != items.end()) {
      shown = static_cast<int>(it - items.begin());
      break;
    }
  }
  Controls.SelectionEditorIndex = shown;
  if (shown >= 0) ShowMaterial(shown, false);
  Loading_ = false;
}

void TWoodForm::ListAllMaterials() { FillSelectionEditor(true); }
void TWoodForm::ListGrainMaterials() { FillSelectionEditor(false); }
void TWoodForm::RefillSelectionEditor() { FillSelectionEditor(Controls.SubStringDown); }

void TWoodForm::ShowMaterial(int index, bool setTabLabels) {
  const std::string name = Controls.SelectionEditor[static_cast<std::size_t>(index)].Text;
  if (Services.SetWoodSearchText) Services.SetWoodSearchText(name);
  double price = LookUpPrice(name);
  if (Services.SetWoodPrice) Services.SetWoodPrice(price);
  Controls.PriceType = FormatNumber(price);
  Controls.WoodKind = CurrentKind;
  auto t = ParseNumber(CurrentFracText);
  CurrentThickness = t && std::isfinite(*t) ? *t : 0.0;
  CurrentThicknessText = LengthText(CurrentThickness);
  Controls.Thickness = "Thick: " + CurrentThicknessText;
  if (setTabLabels && Controls.MillingPartsSetPage == kSetPage) {
    Controls.CabinetPartWood = CurrentKind;
    Controls.CabinetPartThick = "Thick: " + CurrentThicknessText;
  }
}

void TWoodForm::ListBox1Change() {
  if (Loading_) return;
  int i = Controls.SelectionEditorIndex;
  if (i < 0 || i >= static_cast<int>(Controls.SelectionEditor.size())) return;
  ShowMaterial(i, true);
}

double TWoodForm::LookUpPrice(const std::string& searchText) {
  double price = 0.0;
  for (std::size_t i = 0; i < WoodMaterial.size(); ++i) {
    if (WoodMaterial[i] != searchText) continue;
    CurrentIndex = static_cast<int>(i);
    auto p = ParseNumber(WoodPrice[i]);
    price = p && std::isfinite(*p) ? *p : 0.0;
    CurrentKind = WoodOnly[i];
    CurrentFracText = FracDat[i];
  }
  if (price == 0.0)
    Inform("No price was found in the selection editor for \"" + searchText +
           "\"\rPlease add this wood type to the selection editor!");
  return price;
}

void TWoodForm::ThicknessClick() {
  auto v = AskLength("Wood Thickness:", CurrentThickness);
  if (!v) return;
  if (!IsUsableLength(*v, false)) {
    Inform("A material thickness must be greater than 0.");
    return;
  }
  CurrentThickness = *v;
  CurrentThicknessText = LengthText(*v);
  Controls.Thickness = "Thick: " + CurrentThicknessText;
}

void TWoodForm::AddMaterialClick() {
  const std::string kind = Controls.WoodKind;
  if (kind.empty() || HasLineBreak(kind)) {
    Inform("Choose a material in the selection editor before adding a new size of it.");
    return;
  }
  if (!IsUsableLength(CurrentThickness, false)) {
    Inform("A material thickness must be greater than 0.");
    return;
  }
  if (HasLineBreak(Controls.PriceType)) {
    Inform("The price of the material is not a number.");
    return;
  }
  const std::string thickness = FloatText(CurrentThickness);
  int at = BoardIndex(kind, CurrentThickness);
  std::string name = BoardName(kind, CurrentThickness);
  if (at < 0) at = FirstIndex(WoodMaterial, name);
  if (at >= 0 && WoodOnly.size() > static_cast<std::size_t>(at) && WoodOnly[at] == kind) name = WoodMaterial[at];
  auto m = WoodMaterial, p = WoodPrice, o = WoodOnly, f = FracDat;
  const bool known = at >= 0;
  if (at >= 0) {
    m.erase(m.begin() + at);
    p.erase(p.begin() + at);
    o.erase(o.begin() + at);
    f.erase(f.begin() + at);
  }
  const std::string price = Controls.PriceType;
  p.push_back(price);
  m.push_back(name);
  o.push_back(kind);
  f.push_back(thickness);
  const std::string chosen = ChosenMaterial();
  if (!CommitGroupA(std::move(m), std::move(p), std::move(o), std::move(f))) return;
  // The editor stays on the board the person was working with, now the one
  // just added, so the next Set acts on it and not on the list's first.
  FillSelectionEditor(Controls.SubStringDown, {name, chosen});
  Inform(known ? "\"" + name + "\" is in the material list already; its price is now " + price + "."
               : "Added \"" + name + "\" to the material list.");
}

bool TWoodForm::IsDefaultMaterial(std::string_view name) const { return FirstIndex(DefaultWood, name) >= 0; }

void TWoodForm::DeleteMaterialClick() {
  const std::string name = ChosenMaterial();
  if (name.empty()) return;
  if (Services.SetWoodSearchText) Services.SetWoodSearchText(name);
  if (IsDefaultMaterial(name)) {
    Inform("Cannot delete standard wood sizes. You may add and delete custom sizes of the standard grain "
           "types listed or change the wood pricing at any time.");
    return;
  }
  int at = FirstIndex(WoodMaterial, name);
  if (at < 0) return;
  auto m = WoodMaterial, p = WoodPrice, o = WoodOnly, f = FracDat;
  m.erase(m.begin() + at);
  p.erase(p.begin() + at);
  o.erase(o.begin() + at);
  f.erase(f.begin() + at);
  if (!CommitGroupA(std::move(m), std::move(p), std::move(o), std::move(f))) return;
  if (CurrentIndex >= static_cast<int>(WoodMaterial.size())) CurrentIndex = -1;
  RefillSelectionEditor();
}

void TWoodForm::OpenPriceEdit() {
  const std::string name = ChosenMaterial();
  if (name.empty()) return;
  PriceEditMaterial_ = name;
  Controls.PriceEditOpen = true;
  Controls.EnterPrice = Controls.PriceType;
}

void TWoodForm::EnterPriceKeyDown(int key) {
  if (key == kEnterKey) CommitPriceEdit();
}

void TWoodForm::AdvPageControl4Change() {
  if (Controls.PriceEditOpen) CommitPriceEdit();
}

void TWoodForm::CommitPriceEdit() {
  if (!Controls.PriceEditOpen) return;
  const std::string text = Controls.EnterPrice;
  auto v = ParseNumber(text);
  if (!v || !std::isfinite(*v) || *v < 0.0 || HasLineBreak(text)) {
    Inform("\"" + text + "\" is not a price. Type the price as a number, for example 12.50.");
    return;
  }
  // The line is found again by the name of the material that was on show when
  // the edit opened: the editor's current line may have moved since.
  int line = LastIndex(WoodMaterial, PriceEditMaterial_);
  if (line < 0) {
    Controls.PriceEditOpen = false;
    Inform("The material \"" + PriceEditMaterial_ + "\" is no longer in the selection editor. The price was not stored.");
    return;
  }
  auto p = WoodPrice;
  p[static_cast<std::size_t>(line)] = text;
  auto r = WriteList("WoodP.inf", p);
  if (!r) {
    // Refused, the edit closes and the label shows the stored price again:
    // left open, it would show a price that is not stored and ask again at
    // every page change.
    Controls.PriceEditOpen = false;
    ReportError(r.Error + " The price was not changed.");
    return;
  }
  WoodPrice = std::move(p);
  CurrentIndex = line;
  Controls.PriceEditOpen = false;
  if (ChosenMaterial() == PriceEditMaterial_) Controls.PriceType = text;
}

// ---------------------------------------------------------------- "Size" tab

void TWoodForm::ListSpecialMaterials() {
  auto& items = Controls.SelectedSort;
  items.clear();
  for (const auto& s : SelectedWood) {
    int image = IsSheetGoods(s) ? MaterialImage::SheetGoods
                : IsGlassName(s) ? MaterialImage::Glass
                                 : MaterialImage::Other;
    items.push_back({s, image});
  }
  Controls.SelectedSortIndex = items.empty() ? -1 : 0;
}

void TWoodForm::AddSelectClick() {
  if (Controls.WoodKind == "Glass") {
    Inform(kGlassRefusal);
    return;
  }
  const std::string name = ChosenMaterial();
  if (name.empty()) return;
  int line = LastIndex(WoodMaterial, name);
  if (line < 0) return;
  auto s = SelectedWood, r = SelectedWoodReal, w = WidthList, l = LengthList;
  s.push_back(name);
  w.push_back(FloatText(DefaultSheetWidth));
  l.push_back(FloatText(DefaultSheetLength));
  r.push_back(MaterialKindField(name) + "-" + FracDat[static_cast<std::size_t>(line)]);
  CommitGroupB(std::move(s), std::move(r), std::move(w), std::move(l));
}

void TWoodForm::DeleteSelectClick() {
  if (SelectedWood.size() < 2) {
    Inform("At least one wood type must remain in the selected list.");
    return;
  }
  ShowSpecialSize();  // the entry shown is the one the combo holds now
  int i = SpecialIndex;
  if (i < 0 || i >= static_cast<int>(SelectedWood.size())) return;
  auto s = SelectedWood, r = SelectedWoodReal, w = WidthList, l = LengthList;
  s.erase(s.begin() + i);
  r.erase(r.begin() + i);
  w.erase(w.begin() + i);
  l.erase(l.begin() + i);
  CommitGroupB(std::move(s), std::move(r), std::move(w), std::move(l));
}

void TWoodForm::ShowSpecialSize() {
  int k = Controls.SelectedSortIndex;
  if (SelectedWood.empty() || k < 0 || k >= static_cast<int>(Controls.SelectedSort.size())) return;
  int i = FirstIndex(SelectedWood, Controls.SelectedSort[static_cast<std::size_t>(k)].Text);
  if (i < 0) return;
  SpecialIndex = i;
  // A damaged size gives the default sheet, as in the estimate and the
  // nesting (the start said so), never a sheet of 0.
  const auto w = SheetSizeOf(WidthList[static_cast<std::size_t>(i)]);
  const auto l = SheetSizeOf(LengthList[static_cast<std::size_t>(i)]);
  SpecialWidth = w && l ? *w : DefaultSheetWidth;
  SpecialLength = w && l ? *l : DefaultSheetLength;
  Controls.SelectedWidth = "Width: " + LengthText(SpecialWidth);
  Controls.SelectedLength = "Length: " + LengthText(SpecialLength);
}

void TWoodForm::ChangeSpecialSize(bool width) {
  ShowSpecialSize();
  int i = SpecialIndex;
  if (i < 0 || i >= static_cast<int>(SelectedWood.size())) return;
  auto v = AskLength(width ? "Sheet Width:" : "Sheet Length:", width ? SpecialWidth : SpecialLength);
  if (!v) return;
  if (!IsUsableLength(*v, false)) {
    Inform(SheetSizeRefusal(*v, Services.LongestLength ? Services.LongestLength() : LongestLengthText(TUnitMode::Fractions)));
    return;
  }
  auto list = width ? WidthList : LengthList;
  list[static_cast<std::size_t>(i)] = FloatText(*v);
  auto r = WriteList(width ? "Width.inf" : "Length.inf", list);
  if (!r) {
    ReportError(r.Error + " The sheet size was not changed.");
    return;
  }
  if (width) {
    WidthList = std::move(list);
    SpecialWidth = *v;
    Controls.SelectedWidth = "Width: " + LengthText(*v);
  } else {
    LengthList = std::move(list);
    SpecialLength = *v;
    Controls.SelectedLength = "Length: " + LengthText(*v);
  }
  Call(Services.BuildSheetSelect);
}

void TWoodForm::SelectedWidthClick() { ChangeSpecialSize(true); }
void TWoodForm::SelectedLengthClick() { ChangeSpecialSize(false); }

void TWoodForm::ChangeDefaultSheet(bool width) {
  double& target = width ? DefaultSheetWidth : DefaultSheetLength;
  auto v = AskLength(width ? "Sheet Width:" : "Sheet Length:", target);
  if (!v) return;
  if (!IsUsableLength(*v, false)) {
    Inform(SheetSizeRefusal(*v, Services.LongestLength ? Services.LongestLength() : LongestLengthText(TUnitMode::Fractions)));
    return;
  }
  target = *v;
  (width ? Controls.WidthPanel : Controls.LengthPanel) = (width ? "Width: " : "Length: ") + LengthText(*v);
  if (Services.SetDefaultSheet) Services.SetDefaultSheet(DefaultSheetLength, DefaultSheetWidth);
}

void TWoodForm::WidthPanelClick() { ChangeDefaultSheet(true); }
void TWoodForm::LengthPanelClick() { ChangeDefaultSheet(false); }

// ---------------------------------------------------------------- "Set" tab

int TWoodForm::SelectedCategory() const {
  int i = Controls.CabinetPartsSortIndex;
  if (i < 0 || i >= static_cast<int>(Controls.CabinetPartsSort.size())) return -1;
  return CategoryIndex(Controls.CabinetPartsSort[static_cast<std::size_t>(i)]);
}

void TWoodForm::ShowPartThickness() {
  int c = SelectedCategory();
  if (c < 0) return;
  Controls.CabinetPartWood = Cabinet_->mat[c].Get();
  Controls.CabinetPartThick = "Thick: " + LengthText(Cabinet_->thk[c]);
}

void TWoodForm::SetGroupToSelection(const std::string_view* names, std::size_t count) {
  const auto t = ChosenThickness();
  if (!t) return;
  const TCabinetRecord before = *Cabinet_;
  for (std::size_t k = 0; k < count; ++k) {
    int c = CategoryIndex(names[k]);
    Cabinet_->thk[c] = *t;
    if (c < kFirstFaceCategory) Cabinet_->mat[c].Set(Controls.WoodKind);
  }
  if (RefusedForRoom(before)) return;
  if (count > 0 && Services.SetWoodSearchText) Services.SetWoodSearchText(std::string(names[count - 1]));
  Call(Services.ApplyWoodTextures);
  ShowPartThickness();
  Call(Services.RebuildCabinetModel);
}

void TWoodForm::SetFacesClick() { SetGroupToSelection(kFaceParts.data(), kFaceParts.size()); }
void TWoodForm::SetBodyClick() { SetGroupToSelection(kBodyParts.data(), kBodyParts.size()); }
void TWoodForm::SetBackBottomClick() { SetGroupToSelection(kBackBottomParts.data(), kBackBottomParts.size()); }

void TWoodForm::SetPartToWoodClick() {
  if (Controls.WoodKind == "Glass") {
    Inform(std::string(kGlassRefusal) +
           "\r\rTo change door panel to glass go to parts tab and uncheck door panel.");
    return;
  }
  int c = SelectedCategory();
  if (c < 0) return;
  const auto t = ChosenThickness();
  if (!t) return;
  const bool typeSetElsewhere = c == 14 || c == 15 || c == 16 || c == 19 || c == 20;
  const TCabinetRecord before = *Cabinet_;
  if (!typeSetElsewhere) Cabinet_->mat[c].Set(Controls.WoodKind);
  Cabinet_->thk[c] = *t;
  if (RefusedForRoom(before)) return;
  if (typeSetElsewhere)
    Inform("The material thickness will be set for this part, but the material type cannot be set here. "
           "The material for this part is selected and set at the \"Build\" tab on the right.");
  Call(Services.ApplyWoodTextures);
  ShowPartThickness();
  Call(Services.RebuildCabinetModel);
}

void TWoodForm::CabinetPartThickClick() {
  int c = SelectedCategory();
  if (c < 0) return;
  TCabinetRecord& cab = *Cabinet_;
  auto in = AskLength("Wood Thickness:", cab.thk[c]);
  if (!in) return;
  double v = *in;
  if (!IsUsableLength(v, true)) {
    Inform("A material thickness cannot be below 0.");
    return;
  }
  if (cab.Milling[MillingItem::Corner45]) {  // Corner 45: the sides meet the face frame at 45 degrees
    const bool raisedLeft = cab.Parts[PartsItem::RaisedCabinetLeftSide] != 0, raisedRight = cab.Parts[PartsItem::RaisedCabinetRightSide] != 0;
    const double face = cab.thk[Category::CabinetFaceFrame];
    // A thickness that matches is stored as the one it matches, so the parts
    // that meet are exactly as thick as each other.
    auto differs = [&v](double other) {
      if (!SameThickness(v, other)) return true;
      v = other;
      return false;
    };
    bool l = false, r = false, f = false;
    if (c == 2 && !raisedLeft && differs(face)) l = true;
    if (c == 11 && raisedLeft && differs(face)) f = true;
    if (c == 3 && !raisedRight && differs(face)) r = true;
    if (c == 11 && raisedRight && differs(face)) f = true;
    if (c == 7) {
      if (differs(!raisedLeft ? cab.thk[Category::CabinetSideLeft] : cab.thk[Category::CabinetSideFrame])) (raisedLeft ? f : l) = true;
      if (differs(!raisedRight ? cab.thk[Category::CabinetSideRight] : cab.thk[Category::CabinetSideFrame])) (raisedRight ? f : r) = true;
    }
    if (l) Inform("Cabinet left side thickness and face frame thickness must be equal.");
    if (r) Inform("Cabinet right side thickness and face frame thickness must be equal.");
    if (f) Inform("Cabinet side frame thickness and face frame thickness must be equal.");
    if (l || r || f) {
      Call(Services.RebuildCabinetModel);
      return;
    }
  }
  const TCabinetRecord before = cab;
  cab.thk[c] = v;
  if (RefusedForRoom(before)) return;
  Controls.CabinetPartThick = "Thick: " + LengthText(v);
  // The board of the part's material at that thickness, found as Add finds
  // it: a name made from the unit mode's text ("Oak ply-13", "Oak ply-0.50")
  // would miss the listed "Oak ply-1/2".
  const std::string& kind = Controls.CabinetPartWood;
  const int board = BoardIndex(kind, v);
  const std::string search = board >= 0 ? WoodMaterial[static_cast<std::size_t>(board)] : BoardName(kind, v);
  if (Services.SetWoodSearchText) Services.SetWoodSearchText(search);
  if (v != 0.0) {
    double price = LookUpPrice(search);
    if (Services.SetWoodPrice) Services.SetWoodPrice(price);
  }
  Call(Services.RebuildCabinetModel);
}

bool TWoodForm::RefusedForRoom(const TCabinetRecord& before) {
  if (!Services.ShortOpenings) return false;
  const std::optional<TShortOpening> o =
      NewlyShortOpening(Services.ShortOpenings(before), Services.ShortOpenings(*Cabinet_));
  if (!o) return false;
  *Cabinet_ = before;
  Inform(NoRoomText(*o, [this](double v) { return LengthText(v); }, TRefusedStep::Other));
  return true;
}

void TWoodForm::WasteChange(int index) {
  if (index < 0 || index >= static_cast<int>(Controls.Waste.size())) return;
  Controls.WasteIndex = index;
  Cabinet_->Waste = index;
  if (Services.SetWoodWaste) Services.SetWoodWaste(index);
}

// ---------------------------------------------------------------- "Build" tab

void TWoodForm::FillBuildChoices() {
  auto fill = [](std::vector<TComboItem>& items, const TFixedText<25>* slots) {
    items.clear();
    for (int s = 0; s < kBuildSlotCount; ++s) {
      std::string t = slots[s].Get();
      int image = IsSheetGoods(t) ? MaterialImage::SheetGoods : MaterialImage::Other;
      items.push_back({std::move(t), image});
    }
  };
  fill(Controls.DrawerBuild, Build_.DrawerBuild);
  fill(Controls.DoorBuild, Build_.DoorBuild);
}

void TWoodForm::LoadWoodBuild() {
  TWoodBuildRecord record = DefaultWoodBuild(CurrentWood);
  auto path = WoodFolderFile(DataFolder_, CurrentWood, "kbl");
  if (!path) {
    if (!CurrentWood.empty())
      ReportError("The wood name \"" + CurrentWood +
                  "\" cannot be used as a file name. Its build choices start from the defaults.");
  } else if (Exists(*path)) {
    auto r = ReadRecordFile(*path, record);
    if (!r) ReportError(r.Error + " The build choices of \"" + CurrentWood + "\" start from the defaults.");
  }
  ClampWoodBuildRecord(record);
  Build_ = record;

  FillBuildChoices();
  const int drawer = Build_.DrawerBuildChoice, door = Build_.DoorBuildChoice;
  Controls.DrawerBuildIndex = drawer;
  Controls.DoorBuildIndex = door;
  for (int c = 14; c <= 17; ++c) Build_.CategoryMaterial[c].SetRaw(Build_.DrawerBuild[drawer].Raw());
  for (int c = 18; c <= 21; ++c) Build_.CategoryMaterial[c].SetRaw(Build_.DoorBuild[door].Raw());
  if (CopyToCabinet) {
    for (int c = 0; c < kCategoryCount; ++c) Cabinet_->mat[c].SetRaw(Build_.CategoryMaterial[c].Raw());
    Cabinet_->WoodName.Set(CurrentWood);
  }
  Controls.BuildBox = Build_.DrawerBuild[drawer].Get();
  Controls.BuildFace = Build_.DoorBuild[door].Get();
  Controls.SubStringDown = false;
  ListGrainMaterials();
  CopyToCabinet = false;
}

FileResult TWoodForm::SaveWoodBuild() {
  auto path = WoodFolderFile(DataFolder_, CurrentWood, "kbl");
  if (!path) {
    FileResult r{"The wood name \"" + CurrentWood +
                 "\" cannot be used as a file name, so its build choices were not saved."};
    ReportError(r.Error);
    return r;
  }
  std::error_code ec;
  fs::create_directories(path->parent_path(), ec);
  auto r = WriteRecordFile(*path, Build_);
  if (!r) ReportError(r.Error + " The build choices of \"" + CurrentWood + "\" were not saved.");
  return r;
}

std::optional<double> TWoodForm::RaisedThickness(int which, double frame) const {
  if (which < 0 || which >= 5) return std::nullopt;
  return RaisedPanelThickness(frame, Build_.RaisedDivisors[which]);
}

bool TWoodForm::ApplyBuildChoice(bool drawer, int index) {
  if (index < 0 || index >= kBuildSlotCount) return false;
  const TWoodBuildRecord before = Build_;
  const std::string kind = (drawer ? Build_.DrawerBuild[index] : Build_.DoorBuild[index]).Raw();
  (drawer ? Build_.DrawerBuildChoice : Build_.DoorBuildChoice) = index;
  const int first = drawer ? 14 : 18;
  for (int c = first; c < first + 4; ++c) Build_.CategoryMaterial[c].SetRaw(kind);
  if (!SaveWoodBuild()) {
    // Nothing changes when the wood's file cannot be written.
    Build_ = before;
    FillBuildChoices();
    Controls.DrawerBuildIndex = Build_.DrawerBuildChoice;
    Controls.DoorBuildIndex = Build_.DoorBuildChoice;
    return false;
  }
  (drawer ? Controls.BuildBox : Controls.BuildFace) = Cp1252ToUtf8(kind);
  (drawer ? Controls.DrawerBuildIndex : Controls.DoorBuildIndex) = index;
  for (int c = first; c < first + 4; ++c) Cabinet_->mat[c].SetRaw(kind);
  Call(Services.ApplyWoodTextures);
  if (!drawer) Call(Services.RebuildCabinetModel);
  return true;
}

void TWoodForm::DrawerBuildChange(int index) { ApplyBuildChoice(true, index); }
void TWoodForm::DoorBuildChange(int index) { ApplyBuildChoice(false, index); }

void TWoodForm::ReplaceBuildSlot(bool drawer) {
  if (Controls.WoodKind == "Glass") {
    Inform(kGlassRefusal);
    return;
  }
  const int slot = drawer ? Controls.DrawerBuildIndex : Controls.DoorBuildIndex;
  if (slot < 0 || slot >= kBuildSlotCount) {
    Inform("Choose the entry to replace in the build list first.");
    return;
  }
  if (Controls.WoodKind.empty() || HasLineBreak(Controls.WoodKind)) {
    Inform("Choose a material in the selection editor first.");
    return;
  }
  const TWoodBuildRecord before = Build_;
  auto& text = drawer ? Build_.DrawerBuild[slot] : Build_.DoorBuild[slot];
  text.Set(Controls.WoodKind);
  FillBuildChoices();
  (drawer ? Controls.BuildBox : Controls.BuildFace) = text.Get();
  (drawer ? Controls.DrawerBuildIndex : Controls.DoorBuildIndex) = slot;
  if (!ApplyBuildChoice(drawer, slot)) {
    Build_ = before;
    FillBuildChoices();
    Controls.BuildBox = Build_.DrawerBuild[Build_.DrawerBuildChoice].Get();
    Controls.BuildFace = Build_.DoorBuild[Build_.DoorBuildChoice].Get();
    Controls.DrawerBuildIndex = drawer ? slot : Controls.DrawerBuildIndex;
    Controls.DoorBuildIndex = drawer ? Controls.DoorBuildIndex : slot;
  }
}

void TWoodForm::AddDrawerBoxClick() { ReplaceBuildSlot(true); }
void TWoodForm::AddDoorBoxClick() { ReplaceBuildSlot(false); }

void TWoodForm::ChangeGrainClockTimer() {
  if (!GrainClockArmed) return;
  GrainClockArmed = false;
  int g = Controls.WoodTextureIndex;
  if (g < 0 || g >= static_cast<int>(Controls.WoodTexture.size())) return;
  CurrentWood = Controls.WoodTexture[static_cast<std::size_t>(g)];
  Call(Services.ShowBuildSettingsPage);
  CopyToCabinet = true;
  LoadWoodBuild();
  Call(Services.ApplyWoodTextures);
  Call(Services.RebuildCabinetModel);
  if (Controls.RoomGrainChecked && Controls.RoomOpen) Call(Services.ArmRoomRefresh);
}

}  // namespace trevona
