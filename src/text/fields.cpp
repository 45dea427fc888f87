#include "text/fields.h"

namespace kavo {

LeadByteTable Cp932LeadBytes() {
  LeadByteTable table{};
  for (int b = 0x81; b <= 0x9F; ++b) table[static_cast<std::size_t>(b)] = true;
  for (int b = 0xE0; b <= 0xFC; ++b) table[static_cast<std::size_t>(b)] = true;
  return table;
}

std::string_view NextField(std::string_view line, std::size_t& pos, const LeadByteTable& lead) {
  const std::size_t size = line.size();
  std::size_t i = pos;
  while (i < size && line[i] == ' ') ++i;
  const std::size_t begin = i;
  while (i < size) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c == ' ') break;
    // A lead byte swallows the byte after it, whatever that byte is. Lead bytes are never
    // ASCII, so the common byte is decided without the table (and without waiting on it).
    i += c >= 0x80 && lead[c] ? 2 : 1;
  }
  if (i > size) i = size;  // a lead byte at the very end
  pos = i;
  return line.substr(begin, i - begin);
}

void FieldTable::Split(std::string_view line, const LeadByteTable& lead) {
  m_line.assign(line.data(), line.size());
  m_slots.fill(std::string_view());
  m_lastFieldEnd = 0;
  const std::string_view text(m_line);
  std::size_t pos = 0;
  for (int k = 0;; ++k) {
    const std::string_view field = NextField(text, pos, lead);
    if (field.empty()) break;
    if (k < kSlots) m_slots[static_cast<std::size_t>(k)] = field;
    m_lastFieldEnd = pos;
  }
}

std::string_view FieldTable::FromField(int n) const {
  const std::string_view first = (*this)[n];
  if (first.empty()) return {};
  const std::size_t begin = static_cast<std::size_t>(first.data() - m_line.data());
  return std::string_view(m_line).substr(begin, m_lastFieldEnd - begin);
}

}  // namespace kavo
