#pragma once
// Holds this program's record of its temporaries in a folder (Files.h).
#include <cstdint>
#include <string>

namespace trevona {

// While one lives, this program's record of its temporaries in `folder`
// stays once made, open, in place of being taken out as each temporary is
// put in place and made again for the next: a command that replaces many
// files there one after another (a nest's sheets) makes, opens and removes
// it once. It goes when the last holder lets go and every temporary there
// is done.
class TTemporaryRecordHold {
 public:
  explicit TTemporaryRecordHold(const std::string& folder);
  ~TTemporaryRecordHold();
  TTemporaryRecordHold(const TTemporaryRecordHold&) = delete;
  TTemporaryRecordHold& operator=(const TTemporaryRecordHold&) = delete;

 private:
  std::uint64_t Device_ = 0, Inode_ = 0;
  long Pid_ = 0;  // the process that holds it; 0: not held
};

}  // namespace trevona
