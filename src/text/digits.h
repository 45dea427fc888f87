// What the number reader (number.cpp) and the number writer (number_format.cpp) share: digits
// handled eight at a time as the bytes of one 64-bit word, the powers of ten they scale by, and
// the exact product of two words.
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

// An unsigned 128-bit number.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

// The exact product of two words from four 32-bit products: the same on every build, the
// 32-bit one included.
inline Wide Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // Below 3 * 2^32: no carry is lost.
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

}  // namespace kavo::decimal
