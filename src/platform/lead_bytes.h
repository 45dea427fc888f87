// Lead bytes: for each byte value, whether it starts a double-byte character of a code page.
// The one table of Shift-JIS's: the POSIX back end runs in it whatever the locale, and the
// tests, the fuzz targets and the tools cut fields by it.
#pragma once

#include <array>

namespace kavo {

using LeadByteTable = std::array<bool, 256>;

// The lead bytes of code page 932 (Shift-JIS): 0x81-0x9F and 0xE0-0xFC.
LeadByteTable Cp932LeadBytes();

}  // namespace kavo
