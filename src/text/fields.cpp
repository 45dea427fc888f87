#include "text/fields.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace kavo {

namespace {

static_assert(std::endian::native == std::endian::little,
              "eight bytes are loaded as one word whose first byte is its lowest");

// The position of the first byte from `i` on that is a space or is not ASCII (and so may be a
// lead byte), or the end. Looks at eight bytes at a time.
std::size_t SkipPlainBytes(std::string_view line, std::size_t i) {
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  constexpr std::uint64_t kSpaces = 0x2020202020202020;
  for (; i + 8 <= line.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, line.data() + i, sizeof word);
    // The high bit of a byte that is a space (zero after the xor), or that is set already.
    // The lowest such bit is exact; the borrow can only mark bytes after it.
    const std::uint64_t other = word ^ kSpaces;
    const std::uint64_t found = (((other - kOnes) & ~other) | word) & kHighBits;
    if (found != 0) return i + static_cast<std::size_t>(std::countr_zero(found) / 8);
  }
  while (i < line.size() && line[i] != ' ' && static_cast<unsigned char>(line[i]) < 0x80) ++i;
  return i;
}

}  // namespace

std::string_view NextField(std::string_view line, std::size_t& pos, const LeadByteTable& lead) {
  const std::size_t size = line.size();
  std::size_t i = pos;
  while (i < size && line[i] == ' ') ++i;
  const std::size_t begin = i;
  for (;;) {
    i = SkipPlainBytes(line, i);
    if (i >= size || line[i] == ' ') break;
    // A lead byte swallows the byte after it, whatever that byte is. Lead bytes are never
    // ASCII, so only the other bytes need the table.
    i += CharacterSize(line[i], lead);
  }
  if (i > size) i = size;  // a lead byte at the very end
  pos = i;
  return line.substr(begin, i - begin);
}

std::string_view RestOfFields(std::string_view line, std::size_t pos, const LeadByteTable& lead) {
  while (pos < line.size() && line[pos] == ' ') ++pos;
  if (pos == line.size()) return {};
  // A line that does not end in a space ends in its last field.
  if (line.back() != ' ') return line.substr(pos);
  const std::string_view first = NextField(line, pos, lead);
  // The last field ends where the scan stood after it: a space that a lead byte took into its
  // character belongs to the text, so the trailing spaces cannot simply be cut off.
  std::size_t end = pos;
  while (!NextField(line, pos, lead).empty()) end = pos;
  const std::size_t begin = static_cast<std::size_t>(first.data() - line.data());
  return line.substr(begin, end - begin);
}

void FieldTable::Split(std::string_view line, const LeadByteTable& lead) {
  m_strLine.assign(line.data(), line.size());
  m_slots.fill(std::string_view());
  const std::string_view text(m_strLine);
  std::size_t pos = 0;
  for (int k = 0;; ++k) {
    const std::string_view field = NextField(text, pos, lead);
    if (field.empty()) break;
    if (k >= kSlots) break;
    m_slots[static_cast<std::size_t>(k)] = field;
  }
}

}  // namespace kavo
