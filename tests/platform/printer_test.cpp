#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/Printer.h"

namespace trevona {
namespace {

// A print job left with its document open is the caller's mistake: it
// fails the test that made it instead of ending the whole executable from
// ~TPrintJob, and the printer takes the next job.
TEST(RecordingPrinter, AJobEndedWithItsDocumentOpenFailsTheTestOnly) {
  TRecordingPrinter printer;
  EXPECT_NONFATAL_FAILURE(
      {
        TPrintJob job(&printer, "Cut list");
        printer.BeginDoc();
        printer.TextOut(10, 20, "Base30");
      },
      "EndJob while a document is open");
  EXPECT_EQ(printer.Mistakes, std::vector<std::string>{"EndJob while a document is open"});
  EXPECT_FALSE(printer.InJob());
  EXPECT_FALSE(printer.Printing());
  ASSERT_EQ(printer.Documents.size(), 1u);
  EXPECT_FALSE(printer.Documents[0].Ended);
  EXPECT_EQ(printer.Documents[0].Texts.size(), 1u);

  {
    TPrintJob job(&printer, "Door list");
    printer.BeginDoc();
    printer.EndDoc();
  }
  EXPECT_EQ(printer.Mistakes.size(), 1u);
  EXPECT_EQ(printer.Jobs, (std::vector<std::string>{"Cut list", "Door list"}));
  EXPECT_NONFATAL_FAILURE(printer.EndJob(), "EndJob without a print command");
}

// Unwinding from a failed print passes through ~TPrintJob: the exception
// reaches the caller, not std::terminate.
TEST(RecordingPrinter, AnExceptionInsideAJobReachesItsCaller) {
  TRecordingPrinter printer;
  bool caught = false;
  EXPECT_NONFATAL_FAILURE(
      {
        try {
          TPrintJob job(&printer, "Labels");
          printer.BeginDoc();
          printer.BeginDoc();  // a second document before the first ended
        } catch (const std::logic_error&) {
          caught = true;
        }
      },
      "EndJob while a document is open");
  EXPECT_TRUE(caught);
}

}  // namespace
}  // namespace trevona
