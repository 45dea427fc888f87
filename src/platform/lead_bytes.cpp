/*
 * Marks two byte ranges in an all-false table.
 */
#include "platform/lead_bytes.h"

#include <cstddef>

namespace kavo {

LeadByteTable Cp932LeadBytes() {
  LeadByteTable table{};
  for (int b = 0x81; b <= 0x9F; ++b) table[static_cast<std::size_t>(b)] = true;
  // The gap, 0xA0-0xDF, stays false: half-width katakana take one byte.
  for (int b = 0xE0; b <= 0xFC; ++b) table[static_cast<std::size_t>(b)] = true;
  return table;
}

}  // namespace kavo
