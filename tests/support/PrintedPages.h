#pragma once
// Printed pages as the shop reads them: a recording printer's documents are
// its pages, and a page of nothing but rules and blank lines tells nobody
// anything.
#include <string>

#include "platform/Printer.h"

namespace trevona::test {

// Whether a printed line carries words: not a rule, blanks or nothing.
inline bool HasWords(const std::string& line) { return line.find_first_not_of("- ") != std::string::npos; }

// Whether a page carries a picture or a line of words.
inline bool PageSaysSomething(const TRecordingPrinter::TDocument& page) {
  if (!page.Pictures.empty()) return true;
  for (const auto& t : page.Texts)
    if (HasWords(t.Text)) return true;
  return false;
}

// The page's lines, one under the other, to show in a failure.
inline std::string PageText(const TRecordingPrinter::TDocument& page) {
  std::string text;
  if (!page.Pictures.empty()) text += "[picture]\n";
  for (const auto& t : page.Texts) text += "  " + t.Text + "\n";
  return text;
}

}  // namespace trevona::test
