#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace kavo::fuzz {

namespace {

void PrintBytes(const char* label, std::string_view bytes) {
  std::fprintf(stderr, "  %s (%zu bytes): ", label, bytes.size());
  for (unsigned char c : bytes.substr(0, 400)) {
    std::fprintf(stderr, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

void Check(bool condition, std::string_view what, std::string_view detail, std::string_view other) {
  if (condition) return;
  std::fprintf(stderr, "\nFINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) PrintBytes("detail", detail);
  if (!other.empty()) PrintBytes("became", other);
  std::abort();
}

std::vector<std::string_view> WrittenLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
  while (!bytes.empty()) {
    const std::size_t end = bytes.find("\r\n");
    Check(end != std::string_view::npos, "written file does not end in CR LF", bytes);
    lines.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

std::vector<Piece> ReferenceFields(std::string_view line, const LeadByteTable& lead,
                                   std::size_t most) {
  // The line is searched as if a space were appended to it.
  const auto at = [line](std::size_t i) { return i < line.size() ? line[i] : ' '; };
  std::vector<Piece> pieces;
  pieces.reserve(most < 8 ? most : 8);  // growing from one costs the sanitizer's allocator dearly
  std::size_t start = 0;  // where the piece being cut begins
  std::size_t i = 0;
  while (i <= line.size() && pieces.size() < most) {
    if (at(i) == ' ') {  // a space that is a character of its own ends the piece
      if (i > start) pieces.push_back({line.substr(start, i - start), start});
      start = ++i;
    } else {
      i += lead[static_cast<unsigned char>(at(i))] ? 2 : 1;
    }
  }
  // A lone lead byte at the end took the appended space: the rest is the last field.
  if (start < line.size() && pieces.size() < most) pieces.push_back({line.substr(start), start});
  return pieces;
}

std::uint32_t TakeWord(const std::uint8_t*& data, std::size_t& size, std::size_t bytes) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    if (size > 0) {
      word |= static_cast<std::uint32_t>(*data) << (8 * i);
      ++data;
      --size;
    }
  }
  return word;
}

}  // namespace kavo::fuzz
