// Line ends for any processor: the C library's search, one LF at a time.
#include <cstring>

#include "text/line_ends.h"

namespace kavo {

std::size_t FindLineEnds(std::string_view bytes, std::uint16_t* ends) {
  const char* const begin = bytes.data();
  const char* const end = begin + bytes.size();
  std::size_t count = 0;
  for (const char* p = begin; p != end; ++p) {
    p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    if (p == nullptr) break;
    ends[count++] = static_cast<std::uint16_t>(p - begin);
  }
  return count;
}

}  // namespace kavo
