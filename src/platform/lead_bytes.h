// Lead bytes: for each byte value, whether it starts a double-byte character of a code page.
// The one table of Shift-JIS's: the POSIX back end runs in it whatever the locale, and the
// tests, the fuzz targets and the tools cut fields by it.
#pragma once

#include <array>
#include <cstddef>

namespace kavo {

using LeadByteTable = std::array<bool, 256>;

// The lead bytes of code page 932 (Shift-JIS): 0x81-0x9F and 0xE0-0xFC.
LeadByteTable Cp932LeadBytes();

// The bytes of the character that begins with `first`: 2 for a lead byte, which takes the
// byte after it whatever that is, else 1. The core steps through a text's characters by it
// alone; a lead byte that is a text's last byte steps one past the text's end.
inline std::size_t CharacterSize(char first, const LeadByteTable& lead) {
  return lead[static_cast<unsigned char>(first)] ? 2 : 1;
}

}  // namespace kavo
