// Line ends with SSE2 (x86-64, and 32-bit x86 built with SSE2): 64 bytes compared with LF at
// once, the matches gathered into one bit mask. The native x86-64 program walks past the lines
// that need no look comparing 32 bytes at once instead where the processor has AVX2 and BMI,
// chosen when it starts; the Windows programs keep SSE2.
#include <emmintrin.h>

#include <cstring>

#include "records/line_ends_scan.h"

#if defined(__x86_64__) && !defined(_WIN32) && !defined(KAVO_LINE_ENDS_SSE2_ONLY)
#define KAVO_LINE_ENDS_AVX2 1
#include <immintrin.h>
#endif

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

#ifdef KAVO_LINE_ENDS_AVX2
// The same masks, 32 bytes a compare. Only the walk takes them: a pass that looks at every line
// spends its time elsewhere.
struct WideSearch {
  [[gnu::target("avx2")]] static std::uint64_t WholeMask(const char* chunk) {
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(chunk + 32));
    const auto lowBits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, lf)));
    const auto highBits =
        static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, lf)));
    return lowBits | static_cast<std::uint64_t>(highBits) << 32;
  }
  // The walk's last part chunk, once a block: SSE2's will do.
  static std::uint64_t PartMask(const char* chunk, std::size_t size) {
    return Search::PartMask(chunk, size);
  }
};

// Asked once, as the program starts (BMI for the walk's bit steps).
const bool kHasAvx2 = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
}();
#endif

}  // namespace

void LineEnds::Load() { LoadWith<Search>(); }

#ifdef KAVO_LINE_ENDS_AVX2
[[gnu::target("avx2,bmi")]] const char* LineEnds::SkipWide(const char* line,
                                                           const LineStartTable& starts) {
  return SkipWith<WideSearch>(line, starts);
}
#endif

[[gnu::noinline]] const char* LineEnds::SkipNarrow(const char* line, const LineStartTable& starts) {
  return SkipWith<Search>(line, starts);
}

const char* LineEnds::SkipFrom(const char* line, const LineStartTable& starts) {
#ifdef KAVO_LINE_ENDS_AVX2
  if (kHasAvx2) return SkipWide(line, starts);
#endif
  return SkipNarrow(line, starts);
}

}  // namespace kavo
