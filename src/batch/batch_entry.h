// Which length entries may be written into a batch file.
#pragma once

#include <string_view>

namespace kavo {

// True when every byte of `entry` is an ASCII letter or digit or one of "/ - + .": enough
// for every length entry ("/L80", "/L12.5", "-L1e3"), and nothing that cmd reads as syntax.
inline bool IsSafeBatchEntry(std::string_view entry) {
  for (char c : entry) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '+' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace kavo
