#include "platform/Printer.h"

#include <algorithm>
#include <stdexcept>

#include "platform/FixedText.h"

namespace trevona {

void TRecordingPrinter::BeginJob(const std::string& title) {
  if (JobDepth_++ == 0) Jobs.push_back(title);
}

void TRecordingPrinter::Mistake(const std::string& what) {
  Mistakes.push_back(what);
  if (MistakeHandler) MistakeHandler(what);
}

void TRecordingPrinter::EndJob() {
  if (JobDepth_ == 0) return Mistake("EndJob without a print command");
  if (Open_ && JobDepth_ == 1) {
    // The document stays unended, as the caller left it.
    Mistake("EndJob while a document is open");
    Open_ = false;
  }
  --JobDepth_;
}

void TRecordingPrinter::BeginDoc() {
  // A second BeginDoc without EndDoc is a caller's fault the real printer
  // would refuse too.
  if (Open_) throw std::logic_error("BeginDoc while a document is open");
  Documents.emplace_back();
  if (JobDepth_ > 0) Documents.back().Job = Jobs.back();
  Open_ = true;
}

void TRecordingPrinter::EndDoc() {
  if (!Open_) throw std::logic_error("EndDoc without a document");
  Documents.back().Ended = true;
  Open_ = false;
}

TRecordingPrinter::TDocument& TRecordingPrinter::Current() {
  if (!Open_) throw std::logic_error("printing outside a document");
  return Documents.back();
}

void TRecordingPrinter::TextOut(int x, int y, const std::string& text) {
  Current().Texts.push_back({x, y, text, Font, FontScale});
}

double TRecordingPrinter::TextWidth(const std::string& text) const {
  return static_cast<double>(Utf8Length(text)) * 0.6 * Font.Size * FontScale * kPrinterUnitsPerInch / 72.0;
}

double FitTextToPage(IPrinter& printer, const std::vector<std::string>& lines, int left) {
  printer.SetFontScale(1);
  const double room = printer.PageWidth() - left;
  if (room <= 0) return 1;  // nothing would fit: leave the font as it is
  auto widest = [&] {
    double w = 0;
    for (const std::string& line : lines) {
      const std::size_t end = line.find_last_not_of(' ');
      if (end != std::string::npos) w = std::max(w, printer.TextWidth(line.substr(0, end + 1)));
    }
    return w;
  };
  // A font's widths need not follow its size exactly (the device rounds
  // sizes and positions): a shrunken font keeps 0.3 % of the room to spare,
  // is measured again, and shrinks a little more while it still needs to.
  constexpr double kSpare = 0.997;
  double scale = 1;
  for (int tries = 0; tries < 4; ++tries) {
    const double w = widest();
    if (w <= room * (scale < 1 ? kSpare : 1.0)) break;
    scale *= room / w * kSpare;
    printer.SetFontScale(scale);
  }
  return scale;
}

void TRecordingPrinter::StretchDraw(const TPrintRect& rect, const TImage& picture) {
  Current().Pictures.push_back({rect, picture.Width, picture.Height});
}

void TRecordingPrinter::Line(int x1, int y1, int x2, int y2) { Current().Lines.push_back({x1, y1, x2, y2}); }

void TRecordingPrinter::Ellipse(const TPrintRect& bounds) { Current().Ellipses.push_back(bounds); }

}  // namespace trevona
