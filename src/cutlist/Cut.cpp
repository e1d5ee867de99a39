#include "cutlist/Cut.h"

#include <algorithm>
#include <string_view>
#include <system_error>

#include "cabinet/DesktopRecord.h"
#include "platform/FixedText.h"

namespace trevona {

namespace {

// The least step from one printed line's top to the next: the font's own
// height on the page (its size in points, 600 units to the inch), and a
// sixth of the spacing above the lowest the commands offer. The spacing's
// own step adds a size in points to a gap in printer units, and at the low
// settings falls short of the font: the lines would print over each other.
// Where it does, this step takes over, so the lowest settings still bring
// the lines closer, down to one font height apart, and never overlap them.
int LeastLineStep(int fontSize, int lineGap) {
  // Six times the font's height (size x 600 / 72) is 50 x size.
  const long sixths = 50L * std::max(fontSize, 1) + std::max(lineGap - kLineGapMin, 0);
  return static_cast<int>((sixths + 5) / 6);
}

// A line that prints no words: a rule, blanks or nothing.
bool Wordless(const std::string& line) { return line.find_first_not_of("- ") == std::string::npos; }

// A line that heads what follows it: a section's name or a table's column
// heads, which the reports end with ":" ("Face Frame(s):", "Milling Dado
// Locations For:", "Qty:  Label: ... Stock:").
bool Heading(const std::string& line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end != std::string::npos && line[end] == ':';
}

// The end of the lines that go on one page with the heading at `first`:
// the headings and blank lines right under it and its first two rows, or
// the one row before the next heading. A heading over no rows (a table
// left empty, closed by its rules) keeps nothing with it.
std::size_t KeptWithHeading(const std::vector<std::string>& lines, std::size_t first) {
  constexpr int kRowsKept = 2;
  std::size_t end = first + 1;
  int rows = 0;
  bool ruled = false;
  for (std::size_t i = first + 1; i < lines.size(); ++i) {
    if (Heading(lines[i])) {
      if (rows > 0 || ruled) break;
    } else if (Wordless(lines[i])) {
      ruled = ruled || lines[i].find('-') != std::string::npos;
    } else {
      end = i + 1;
      if (++rows == kRowsKept) break;
    }
  }
  return rows > 0 ? end : first + 1;
}

// A line that belongs to the line with words above it and goes over to a
// new page with it: a part's "Cabinets:" and "Quantity:" lines under its
// row in a rip list, and a total under the last price it adds.
bool KeptWithLineAbove(const std::string& line) {
  const std::string_view text = Trim(line);
  return text.starts_with("Cabinets:") || text.starts_with("Quantity:") ||
         (text.find("Total") != std::string_view::npos && text.find(':') != std::string_view::npos);
}

// The end of the lines that go on one page with the line at `first`: the
// lines that belong to it (KeptWithLineAbove), and the rules between them.
std::size_t KeptWithLine(const std::vector<std::string>& lines, std::size_t first) {
  std::size_t end = first + 1;
  for (std::size_t i = first + 1; i < lines.size(); ++i) {
    if (Wordless(lines[i])) continue;
    if (!KeptWithLineAbove(lines[i])) break;
    end = i + 1;
  }
  return end;
}

// The first line of a materials estimate: the heads of its first table
// (board feet, sheets or glass, whichever the list prices first).
bool EstimateHead(const std::string& line) {
  const std::string_view text = Trim(line);
  return text.starts_with("BdFeet:") || text.starts_with("Sheet(s):") || text.starts_with("SqFeet:");
}

// The end of the estimate whose table heads are at `first`: through its
// "Total Materials:" line. An estimate is read as one, its prices against
// their totals: it goes over to a new page whole. `first + 1` where no
// total follows.
std::size_t KeptWithEstimate(const std::vector<std::string>& lines, std::size_t first) {
  for (std::size_t i = first + 1; i < lines.size(); ++i)
    if (Trim(lines[i]).starts_with("Total Materials:")) return i + 1;
  return first + 1;
}

// The part of a picture that is not the print's white background, with a
// thin white border kept round it; the whole picture where it is all white.
TImage WithoutWhiteSurround(const TImage& picture) {
  constexpr std::uint32_t kWhite = 0xFFFFFF;
  if (picture.Channels < 3 || picture.Pixels.size() < static_cast<std::size_t>(picture.Width) *
                                                         static_cast<std::size_t>(picture.Height) *
                                                         static_cast<std::size_t>(picture.Channels))
    return picture;
  int left = picture.Width, right = -1, top = picture.Height, bottom = -1;
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x)
      if (picture.RgbAt(x, y) != kWhite) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return picture;
  const int border = std::max(2, std::max(right - left, bottom - top) / 50);
  left = std::max(0, left - border);
  top = std::max(0, top - border);
  right = std::min(picture.Width - 1, right + border);
  bottom = std::min(picture.Height - 1, bottom + border);
  TImage part;
  part.Width = right - left + 1;
  part.Height = bottom - top + 1;
  part.Channels = picture.Channels;
  const std::size_t rowBytes = static_cast<std::size_t>(part.Width) * static_cast<std::size_t>(part.Channels);
  part.Pixels.resize(rowBytes * static_cast<std::size_t>(part.Height));
  for (int y = 0; y < part.Height; ++y) {
    const std::size_t from =
        (static_cast<std::size_t>(top + y) * static_cast<std::size_t>(picture.Width) + static_cast<std::size_t>(left)) *
        static_cast<std::size_t>(picture.Channels);
    std::copy_n(picture.Pixels.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
                part.Pixels.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y)));
  }
  return part;
}

}  // namespace

TCut::TCut() {
  std::error_code ec;
  FilePath = fs::current_path(ec);
}

std::string& TCut::PendingLine() {
  static std::string line;
  return line;
}

const std::string& TCut::RuleLine() {
  static const std::string rule(RuleWidth, '-');
  return rule;
}

TCut::TPrintState& TCut::PrintState() {
  static TPrintState state;
  return state;
}

void TCut::AddColumn() {
  if (Text.empty()) return;
  // Padded by characters, not bytes: a name with "ü" takes its column's
  // width on the screen and the paper like any other.
  Text = PadToCharacters(Text, static_cast<std::size_t>(std::max(Spacing, 0)));
  PendingLine() += Text;
}

void TCut::EndLine() {
  List.push_back(PendingLine());
  PendingLine().clear();
}

void TCut::AddRule() { List.push_back(RuleLine()); }

void TCut::BeginPrint() {
  if (Printer) Printer->BeginDoc();
}

void TCut::EndPrint() {
  if (Printer) Printer->EndDoc();
}

void TCut::SetupPrint() {
  if (!Printer) return;
  TPrintState& s = PrintState();
  s.PageHeight = Printer->PageHeight();
  s.PageWidth = Printer->PageWidth();
  s.FontSize = FontPrint.Size;
  Printer->SetFont(FontPrint);
  // A line wider than the page (long material names) shrinks the whole
  // list's font, never cuts a column; the lines keep their spacing.
  FitTextToPage(*Printer, List, TextLeft);
  // A page lower than one line still takes one line a page.
  s.LinesPerPage = std::max(1, s.PageHeight / std::max(1, s.FontSize + LineGap));
  s.LineStep = s.PageHeight / s.LinesPerPage;
  // Each line moves down by the step and the font size.
  if (const int least = LeastLineStep(s.FontSize, LineGap); s.LineStep + s.FontSize < least) {
    s.LineStep = least - s.FontSize;
    s.LinesPerPage = std::max(1, s.PageHeight / least);
  }
  PageCenter = s.PageWidth / 2;
  s.LinePosition = 0;
}

void TCut::NextPage() {
  Printer->EndDoc();
  PrintState().LinePosition = 0;
  Printer->BeginDoc();
}

void TCut::PrintList() {
  if (!Printer) return;
  TPrintState& s = PrintState();
  std::vector<std::string> lines;
  if (std::string notice = OutdatedNotice(); !notice.empty()) lines.push_back(std::move(notice));
  lines.insert(lines.end(), List.begin(), List.end());
  // The rules and blank lines after the list's last words close its table.
  // Where they would begin a page, the page's end closes it already: they
  // are left off rather than printed alone on a sheet of their own. A list
  // of no words at all is printed as it is.
  std::size_t words = lines.size();
  while (words > 0 && Wordless(lines[words - 1])) --words;
  if (words == 0) words = lines.size();
  // Whether a line `below` lines under the next would still print on this
  // page, or on an empty one.
  const auto fitsBelow = [&s](int position, std::size_t below) {
    const long bottom = position + static_cast<long>(below) * (s.LineStep + s.FontSize) + s.FontSize + s.LineStep;
    return bottom < s.PageHeight;
  };
  for (std::size_t i = 0; i < lines.size();) {
    // An empty page takes its first line whatever its height, so every
    // line prints once and no run of empty pages begins.
    if (s.LinePosition == 0 || fitsBelow(s.LinePosition, 0)) {
      // A materials estimate goes over whole, where it fits on a page.
      if (s.LinePosition > 0 && EstimateHead(lines[i])) {
        const std::size_t below = KeptWithEstimate(lines, i) - i - 1;
        if (below > 0 && !fitsBelow(s.LinePosition, below) && fitsBelow(0, below)) {
          NextPage();
          continue;
        }
      }
      // A heading left at a page's foot heads nothing there: it goes over
      // with its first rows, where they fit on a page together.
      if (s.LinePosition > 0 && Heading(lines[i])) {
        const std::size_t below = KeptWithHeading(lines, i) - i - 1;
        if (!fitsBelow(s.LinePosition, below) && fitsBelow(0, below)) {
          NextPage();
          continue;
        }
      }
      // A part's row goes over with its quantities, a price with its total.
      if (s.LinePosition > 0 && !KeptWithLineAbove(lines[i])) {
        const std::size_t below = KeptWithLine(lines, i) - i - 1;
        if (below > 0 && !fitsBelow(s.LinePosition, below) && fitsBelow(0, below)) {
          NextPage();
          continue;
        }
      }
      Printer->TextOut(TextLeft, s.LinePosition, lines[i]);
      s.LinePosition += s.LineStep + s.FontSize;
      ++i;
    } else if (i >= words) {
      break;
    } else {
      NextPage();
    }
  }
}

void TCut::PrintPicture() {
  if (!Printer) return;
  TPrintState& s = PrintState();
  if (GraphicOnly && PictureFillsPage && Picture.Width > 0 && Picture.Height > 0 && s.PageWidth > PrintLeft &&
      s.PageHeight > 0) {
    // As large as the page takes, on a page of its own; the view's white
    // around its subject is left off, so the subject fills the page.
    if (s.LinePosition > 0) NextPage();
    const TImage subject = WithoutWhiteSurround(Picture);
    const double scale = std::min(static_cast<double>(s.PageWidth - PrintLeft) / subject.Width,
                                  static_cast<double>(s.PageHeight - 1) / subject.Height);
    const TPrintRect rect{PrintLeft, 0, PrintLeft + static_cast<int>(subject.Width * scale),
                          static_cast<int>(subject.Height * scale)};
    Printer->StretchDraw(rect, subject);
    s.LinePosition = rect.Bottom + s.LineStep;
    GraphicOnly = false;
    return;
  }
  const int right = Picture.Width * PrintZoom + 286;
  // Wider than the page (a wide 3D view): the whole view, narrowed to the
  // page's width with its proportions kept, never cut at the right edge.
  double scale = 1.0;
  if (right > s.PageWidth && s.PageWidth > PrintLeft)
    scale = static_cast<double>(s.PageWidth - PrintLeft) / (right - PrintLeft);
  const int h = static_cast<int>(Picture.Height * PrintZoom * scale);
  const auto fits = [&](int height) { return height + s.LinePosition + 2 * s.LineStep + s.FontSize < s.PageHeight; };
  if (!fits(h) && s.LinePosition > 0) NextPage();
  TPrintRect rect{PrintLeft, s.LinePosition, right, Picture.Height * PrintZoom + s.LinePosition + 275};
  if (!fits(h)) {
    // Too tall for an empty page: the whole picture, scaled down to what
    // the page leaves above two lines, with its proportions kept.
    int room = s.PageHeight - 2 * s.LineStep - s.FontSize - 1;
    if (room <= 0) room = std::max(1, s.PageHeight);
    scale = std::min(scale, static_cast<double>(room) / std::max(1, rect.Height()));
  }
  if (scale < 1.0) {
    rect.Right = rect.Left + static_cast<int>(rect.Width() * scale);
    rect.Bottom = rect.Top + static_cast<int>(rect.Height() * scale);
  }
  Printer->StretchDraw(rect, Picture);
  s.LinePosition = rect.Bottom + s.LineStep;
  if (GraphicOnly) {
    GraphicOnly = false;
    return;
  }
  PrintList();
}

TCutViewerContent TCut::ViewerContent() const {
  TCutViewerContent content;
  content.Title = Title;
  if (std::string notice = OutdatedNotice(); !notice.empty()) content.Lines.push_back(std::move(notice));
  content.Lines.insert(content.Lines.end(), List.begin(), List.end());
  content.Font = FontCut;
  if (Gradient) {
    content.Face = content.Grad = content.Light = content.Dark = Gradient->Panel.Gradient;
    content.ListColour = Gradient->NotesShade;
  } else {
    content.Face = ColorFace;
    content.Grad = ColorGrad;
    content.Light = ColorLight;
    content.Dark = ColorDark;
    content.ListColour = ColorList;
  }
  return content;
}

void TCut::MadeFrom(TListSourcePtr source) {
  source_ = std::move(source);
  madeRows_ = RowsSource ? *RowsSource : nullptr;
  made_ = true;
  madeList_ = List;
  keptNotice_.reset();
}

const TListSource* TCut::ShownSource() const {
  if (List.empty()) return nullptr;
  const bool madeList = made_ && List == madeList_;
  const TListSource* from = madeList ? source_.get() : RowsSource ? RowsSource->get() : nullptr;
  // A run that filled the part table since without making a list of it (a
  // project list stopped by its part sizes) leaves this list on screen
  // while the export would write that run's rows: the list says what the
  // export says of them.
  if (madeList && RowsSource && *RowsSource && *RowsSource != madeRows_ && !(*RowsSource)->ChangeSince().empty())
    from = RowsSource->get();
  return from;
}

std::string TCut::CabinetNotInEditor() const {
  if (keptNotice_) return {};
  const TListSource* from = ShownSource();
  return from ? from->CabinetNotInEditor() : std::string();
}

std::string TCut::ChangeSince() const {
  const TListSource* from = ShownSource();
  return from ? from->ChangeSince() : std::string();
}

std::string TCut::OutdatedNotice() const {
  if (keptNotice_) return *keptNotice_;
  const TListSource* from = ShownSource();
  if (!from) return {};
  if (const std::string change = from->ChangeSince(); !change.empty()) return OutdatedListNotice(change);
  if (const std::string cabinet = from->OfCabinetNotInEditor(); !cabinet.empty()) return OtherCabinetListNote(cabinet);
  return {};
}

void TCut::KeepNoticeAsNow() {
  keptNotice_ = OutdatedNotice();
  source_ = nullptr;
  RowsSource = nullptr;
}

void TCut::ShowViewer() {
  if (!ListViewer) {
    ListViewer = true;
    return;
  }
  if (Viewer) Viewer->ShowModal(ViewerContent());
}

void TCut::ChooseFontCut() {
  if (!FontChooser) return;
  if (auto font = FontChooser->ChooseFixedPitchFont(FontCut)) FontCut = *font;
}

void TCut::ChooseFontPrint() {
  if (!FontChooser) return;
  if (auto font = FontChooser->ChooseFixedPitchFont(FontPrint)) FontPrint = *font;
}

}  // namespace trevona
