// What the number reader (number.cpp) and the number writer (number_format.cpp) share: digits
// handled eight at a time as the bytes of one 64-bit word, and the powers of ten they scale by.
// Internal to src/text/.
//
// Rules: the word's first byte is its lowest, so only little-endian builds are allowed (every
// build of this program is); the tables hold exact values only.
#pragma once

#include <bit>
#include <cstdint>

namespace kavo::decimal {

static_assert(std::endian::native == std::endian::little,
              "digits are read and written eight at a time in a word whose low byte comes first");

// '0' in every byte: "00000000".
inline constexpr std::uint64_t kZeros = 0x3030303030303030;

// 10^0 to 10^19, every power of ten that a 64-bit word holds.
inline constexpr std::uint64_t kPowersOfTen[] = {1,
                                                 10,
                                                 100,
                                                 1'000,
                                                 10'000,
                                                 100'000,
                                                 1'000'000,
                                                 10'000'000,
                                                 100'000'000,
                                                 1'000'000'000,
                                                 10'000'000'000,
                                                 100'000'000'000,
                                                 1'000'000'000'000,
                                                 10'000'000'000'000,
                                                 100'000'000'000'000,
                                                 1'000'000'000'000'000,
                                                 10'000'000'000'000'000,
                                                 100'000'000'000'000'000,
                                                 1'000'000'000'000'000'000,
                                                 10'000'000'000'000'000'000u};

}  // namespace kavo::decimal
