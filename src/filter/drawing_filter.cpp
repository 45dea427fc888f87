#include "filter/drawing_filter.h"

#include <string_view>

namespace kavo {
namespace {

// The lines that the pass looks at outside a message block: those that begin with the first
// two bytes of a keyword that acts there, after any spaces. Made from the state's own list, so
// a keyword that the state learns is never skipped.
constexpr LineStartTable LinesToLookAtOutsideBlocks() {
  LineStartTable starts;
  for (const Keyword& keyword : kKeywords) {
    if (keyword.where == Keyword::kEverywhere) starts.Add(keyword.word.data());
  }
  return starts;
}
constexpr LineStartTable kLookAtOutsideBlocks = LinesToLookAtOutsideBlocks();

// A line is known by its first two bytes: a shorter keyword would need more than one start.
constexpr bool KeywordsOutsideBlocksHaveTwoBytes() {
  for (const Keyword& keyword : kKeywords) {
    if (keyword.where == Keyword::kEverywhere && keyword.word.size() < 2) return false;
  }
  return true;
}
static_assert(KeywordsOutsideBlocksHaveTwoBytes());

}  // namespace

void CDrawingFilter::FilterRecords(RecordStream& records) {
  using RecordKind = CDrawingState::RecordKind;
  std::string_view line;
  while (m_state.InMessageBlock() ? records.Next(line) : records.Next(line, kLookAtOutsideBlocks)) {
    const CDrawingState::Record record = m_state.TakeRecord(line);
    switch (record.kind) {
      case RecordKind::kHeaderTable:
        records.Drop();
        break;
      case RecordKind::kHq:
        records.Replace("hd");
        break;
      case RecordKind::kDimensionText:
        if (const std::optional<std::string_view> placed =
                PlaceDimensionText(m_mode, m_state.BlockDimensionLine(), record.text,
                                   m_state.TextHeight(), m_dLengthLimit, m_strPlaced)) {
          records.Replace(*placed);
        }
        break;
      case RecordKind::kOther:
      case RecordKind::kDimensionLine:
        break;  // as read
    }
  }
  records.Finish();
}

}  // namespace kavo
