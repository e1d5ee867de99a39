#pragma once
// The drawer families of the cut list: one member table per family over the
// 21 drawer positions (1A..4A, 1B..4B, 1C..4C, 1AP..3AP, 1BP..3BP, 1CP..3CP).
#include <vector>

#include "cutlist/PartEmitter.h"

namespace trevona {

// Every drawer member; the drivers pick them by code in their own order.
const std::vector<TPartDescriptor>& DrawerMembers();

}  // namespace trevona
