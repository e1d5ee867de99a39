#pragma once
// How far a write of a whole file goes before it counts as done. The
// writers of Files.h (WriteFileAtomic, WriteTextList, WriteRecordFile) flush
// unless the output is one the program can make again and says so with this.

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

}  // namespace trevona
