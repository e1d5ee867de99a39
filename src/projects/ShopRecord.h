/*
 * Lays out the shop's name and address record as eight fixed-width text fields; the size and
 * trivial-copy checks let its 273 bytes be copied raw.
 */
#pragma once
// Shop.inf: the shop's own name and address, 273 bytes.
#include <type_traits>

#include "platform/FixedText.h"
#include "platform/Files.h"

namespace trevona {

struct TShopRecord {
  TFixedText<50> First;   // 0
  TFixedText<50> Last;    // 51
  TFixedText<50> Street;  // 102
  TFixedText<50> City;    // 153
  TFixedText<10> State;   // 204
  TFixedText<15> Zip;     // 215
  TFixedText<20> Phone;   // 231
  TFixedText<20> Fax;     // 252
};
static_assert(sizeof(TShopRecord) == 273);
static_assert(std::is_trivially_copyable_v<TShopRecord>);

}  // namespace trevona
