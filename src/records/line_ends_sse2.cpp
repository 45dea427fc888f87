// Line ends with SSE2 (x86-64, and 32-bit x86 built with SSE2): 64 bytes compared with LF at
// once, the matches gathered into one bit mask.
#include <emmintrin.h>

#include <cstring>

#include "records/line_ends_scan.h"

namespace kavo {
namespace {

struct Search {
  // The 64 bytes at `chunk` must be readable.
  static std::uint64_t WholeMask(const char* chunk) {
    const __m128i lf = _mm_set1_epi8('\n');
    std::uint64_t mask = 0;
    for (int part = 0; part < 4; ++part) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chunk + 16 * part));
      const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lf)));
      mask |= static_cast<std::uint64_t>(bits) << (16 * part);
    }
    return mask;
  }

  // A part chunk at the end of the block is copied, so that no byte past it is read.
  static std::uint64_t PartMask(const char* chunk, std::size_t size) {
    char tail[64] = {};
    std::memcpy(tail, chunk, size);
    return WholeMask(tail);
  }
};

}  // namespace

void LineEnds::Load() { LoadWith<Search>(); }

const char* LineEnds::SkipFrom(const char* line, const LineStartTable& starts) {
  return SkipWith<Search>(line, starts);
}

}  // namespace kavo
