// Cutting a line into space-separated fields.
//
// Rules: only the space (0x20) separates; a tab or any other byte is part of a field. Runs of
// spaces count as one separator, and leading or trailing spaces make no field, so a field is
// never empty. The scan is code-page aware: a lead byte takes the byte after it into the same
// character, even a space, so a space is a separator only where it stands as a character of
// its own. A lead byte that is the last byte of the line ends the last field.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/contract.h"
#include "platform/lead_bytes.h"

namespace kavo {

// Returns the next field of `line` at or after `pos` and moves `pos` past it; returns an empty
// view, with `pos` at the end, when no field is left.
std::string_view NextField(std::string_view line, std::size_t& pos, const LeadByteTable& lead);

// The text of `line` from its next field at or after `pos` to the last byte of its last
// field: inner spaces kept, trailing spaces dropped. Empty when no field is left.
std::string_view RestOfFields(std::string_view line, std::size_t pos, const LeadByteTable& lead);

// The field slots of the line last split: slot n holds field n. A split empties every slot
// first, so a field that the line lacks always reads as empty. Fields after the last slot
// are not stored. The table keeps its own copy of the line: its views stay valid until the
// next Split, whatever becomes of the line that was passed in.
class FieldTable {
 public:
  static constexpr int kSlots = 20;

  void Split(std::string_view line, const LeadByteTable& lead);

  // Field n, or the empty string when the line has no field n; n is a slot number, from 0 to
  // kSlots - 1.
  std::string_view operator[](int n) const {
    KAVO_EXPECT(n >= 0 && n < kSlots, "a field slot from 0 to kSlots - 1");
    return m_slots[static_cast<std::size_t>(n)];
  }

 private:
  std::string m_strLine;
  std::array<std::string_view, kSlots> m_slots{};
};

}  // namespace kavo
