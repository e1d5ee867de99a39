// Linked into every test executable: a caller's mistake the recording
// printer finds (a print job ended with its document open, ...) fails the
// test that made it, where the printer cannot throw.
#include <gtest/gtest.h>

#include "platform/Printer.h"

namespace {

const bool kReported = [] {
  trevona::TRecordingPrinter::MistakeHandler = [](const std::string& mistake) {
    ADD_FAILURE() << "printer used wrongly: " << mistake;
  };
  return true;
}();

}  // namespace
