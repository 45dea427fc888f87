// Line ends with SSE2 (x86-64, and 32-bit x86 built with SSE2): 64 bytes compared with LF at
// once, the matches gathered into one bit mask, and the set bits read off in order.
#include <emmintrin.h>

#include <bit>
#include <cstring>

#include "text/line_ends.h"

namespace kavo {
namespace {

// Bit i is set where chunk[i] is a LF; the 64 bytes at `chunk` must be readable.
std::uint64_t LineFeedMask(const char* chunk) {
  const __m128i lf = _mm_set1_epi8('\n');
  std::uint64_t mask = 0;
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * part));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
    mask |= static_cast<std::uint64_t>(bits) << (16 * part);
  }
  return mask;
}

std::size_t AppendOffsets(std::uint64_t mask, std::size_t base, std::uint16_t* ends,
                          std::size_t count) {
  for (; mask != 0; mask &= mask - 1) {
    ends[count++] =
        static_cast<std::uint16_t>(base + static_cast<std::size_t>(std::countr_zero(mask)));
  }
  return count;
}

}  // namespace

std::size_t FindLineEnds(std::string_view bytes, std::uint16_t* ends) {
  constexpr std::size_t kChunk = 64;
  const std::size_t whole = bytes.size() - bytes.size() % kChunk;
  std::size_t count = 0;
  for (std::size_t at = 0; at != whole; at += kChunk) {
    count = AppendOffsets(LineFeedMask(bytes.data() + at), at, ends, count);
  }
  // The last part chunk is copied, so that no byte past the block is read.
  if (whole != bytes.size()) {
    char tail[kChunk] = {};
    std::memcpy(tail, bytes.data() + whole, bytes.size() - whole);
    count = AppendOffsets(LineFeedMask(tail), whole, ends, count);
  }
  return count;
}

}  // namespace kavo
