// The line ends of a block of bytes, found in one pass over the block: for a loop that looks
// at the start of every line but copies most lines untouched, this costs far less than a
// search of its own for each line end. One implementation is built in, whichever suits the
// processor (line_ends_sse2.cpp, line_ends_portable.cpp); both give the same offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kavo {

// The most bytes one call of FindLineEnds looks at: a window this small stays in the first-level
// cache while its lines are looked at, and its offsets fit 16 bits.
inline constexpr std::size_t kLineEndWindow = 4096;

// Writes the offset of every LF in `bytes`, at most kLineEndWindow long, into `ends` in rising
// order and returns how many there are. `ends` has room for bytes.size() offsets.
// Bytes are bytes: no double-byte character has a LF as its second byte, so every LF counts.
std::size_t FindLineEnds(std::string_view bytes, std::uint16_t* ends);

}  // namespace kavo
