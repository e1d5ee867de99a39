#pragma once
// How far a write of a whole file goes before it counts as done. The plain
// writers of Files.h (WriteFileAtomic, WriteTextList, WriteRecordFile) flush;
// output the program can make again says so here and is not.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Files.h"

namespace trevona {

enum class TDurability {
  // The records a user makes (cabinets, projects, rooms, Desktop.inf,
  // Shop.inf, Projects.inf, CNCSettings.inf, colour schemes, material lists):
  // the new file's bytes are flushed to the disk before the rename and its
  // folder after it, so that a power loss leaves the old file or the new one,
  // never an empty or a half one.
  Flushed,
  // Output the program makes again from those records (the cut-list CSV,
  // saved nests, the screen shot, the cabinet index cache): renamed into place
  // and left to the system to write out. The DXF run's files and the printed
  // PDFs go through the temporary-file helpers of Files.h, unflushed too.
  Remade,
};

FileResult WriteFileAtomic(const fs::path& path, std::string_view bytes, TDurability durability);
FileResult WriteTextList(const fs::path& path, const std::vector<std::string>& lines, TDurability durability);

}  // namespace trevona
