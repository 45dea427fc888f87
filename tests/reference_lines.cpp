/*
 * Cuts one line per turn off the front of a shrinking view, so the caller's bytes must outlive the
 * result.
 */
#include "reference_lines.h"

#include <algorithm>
#include <cstddef>

namespace kavo {

std::vector<std::string_view> ReferenceLines(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1);
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);  // a last line without line end: the rest
    bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
    // Only one CR goes: "a\r\r\n" gives "a\r", and a last "a\r" without LF stays whole.
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    lines.emplace_back(line);
  }
  return lines;
}

}  // namespace kavo
