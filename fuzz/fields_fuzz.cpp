// SplitFields: the slots hold exactly the line's first 20 non-empty pieces, cut code-page
// aware, and every other slot is empty; NextField walks the same pieces, and RestOfFields
// covers the line from a field to the end of the last one. The first byte picks the code page:
// Shift-JIS, single-byte, or a lead-byte set made of the next 32 bytes (bytes 0x80-0xFF only, as in
// every double-byte code page).
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "text/fields.h"

using kavo::fuzz::Check;

namespace {

using Slots = std::array<std::string_view, kavo::FieldTable::kSlots>;

KAVO_FUZZ_CHECKER void CheckSlots(std::string_view line,
                                  const std::vector<kavo::fuzz::Piece>& pieces,
                                  const Slots& slots) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (i < pieces.size()) {
      Check(slots[i] == pieces[i].text, "slot differs from the piece", line);
    } else {
      Check(slots[i].empty(), "slot past the last field is not empty", line);
    }
  }
}

// NextField walks the same pieces, all of them. From each of the first pieces (the program
// takes the rest after a few fields) and the last two, RestOfFields runs to the end of the
// last one; from every piece it made the target quadratic, a thousand inputs a second.
KAVO_FUZZ_CHECKER void CheckWalk(std::string_view line,
                                 const std::vector<kavo::fuzz::Piece>& pieces,
                                 const kavo::LeadByteTable& lead) {
  const std::size_t lastEnd = pieces.empty() ? 0 : pieces.back().offset + pieces.back().text.size();
  std::size_t pos = 0;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto& piece = pieces[i];
    if (i <= kavo::FieldTable::kSlots || i + 2 >= pieces.size()) {
      Check(
          kavo::RestOfFields(line, pos, lead) == line.substr(piece.offset, lastEnd - piece.offset),
          "RestOfFields differs", line);
    }
    Check(kavo::NextField(line, pos, lead) == piece.text, "NextField differs", line);
  }
  Check(kavo::RestOfFields(line, pos, lead).empty(), "RestOfFields after the last field", line);
  Check(kavo::NextField(line, pos, lead).empty() && pos == line.size(), "NextField goes on", line);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t choice = data[0] % 3;
  ++data;
  --size;
  kavo::LeadByteTable lead{};
  if (choice == 0) {
    lead = kavo::Cp932LeadBytes();
  } else if (choice == 2) {
    for (std::size_t b = 0; b < 256; ++b) {
      lead[b] = b / 8 < size && ((data[b / 8] >> (b % 8)) & 1) != 0;
    }
    // Lead bytes of the double-byte code pages are never ASCII, and the split relies on it.
    for (std::size_t b = 0; b < 0x80; ++b) lead[b] = false;
    const std::size_t skip = size < 32 ? size : 32;
    data += skip;
    size -= skip;
  }
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto pieces = kavo::fuzz::ReferenceFields(line, lead);

  // The table is reused, so a short line after a long one shows stale slots.
  static kavo::FieldTable table;
  table.Split(line, lead);
  Slots slots;
  for (int n = 0; n < kavo::FieldTable::kSlots; ++n) slots[static_cast<std::size_t>(n)] = table[n];
  CheckSlots(line, pieces, slots);
  CheckWalk(line, pieces, lead);
  return 0;
}
