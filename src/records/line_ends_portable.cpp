// Line ends for any processor: the C library's search, one LF at a time.
#include <cstring>

#include "records/line_ends_scan.h"

namespace kavo {
namespace {

struct Search {
  static std::uint64_t PartMask(const char* chunk, std::size_t size) {
    std::uint64_t mask = 0;
    for (const char* p = chunk; p != chunk + size; ++p) {
      p = static_cast<const char*>(
          std::memchr(p, '\n', size - static_cast<std::size_t>(p - chunk)));
      if (p == nullptr) break;
      mask |= std::uint64_t{1} << (p - chunk);
    }
    return mask;
  }
  static std::uint64_t WholeMask(const char* chunk) { return PartMask(chunk, 64); }
};

}  // namespace

void LineEnds::Load() { LoadWith<Search>(); }

const char* LineEnds::SkipFrom(const char* line, const LineStartTable& starts) {
  return SkipWith<Search>(line, starts);
}

}  // namespace kavo
