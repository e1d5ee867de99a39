#include "platform/Printer.h"

#include <stdexcept>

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
  Current().Texts.push_back({x, y, text, Font});
}

void TRecordingPrinter::StretchDraw(const TPrintRect& rect, const TImage& picture) {
  Current().Pictures.push_back({rect, picture.Width, picture.Height});
}

void TRecordingPrinter::Line(int x1, int y1, int x2, int y2) { Current().Lines.push_back({x1, y1, x2, y2}); }

void TRecordingPrinter::Ellipse(const TPrintRect& bounds) { Current().Ellipses.push_back(bounds); }

}  // namespace trevona
