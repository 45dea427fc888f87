#include "filter/drawing_filter.h"

#include <string_view>

#include "text/line_ends.h"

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

// Inline: it is the pass's look at every record that it does not skip.
inline CDrawingFilter::Output CDrawingFilter::FilterRecord(std::string_view line) {
  using RecordKind = CDrawingState::RecordKind;
  switch (m_state.TakeRecord(line)) {
    case RecordKind::kHeaderTable:
      return {Output::kNothing, {}};
    case RecordKind::kHq:
      return {Output::kReplaced, "hd"};
    case RecordKind::kDimensionText: {
      const std::optional<std::string_view> placed =
          PlaceDimensionText(m_mode, m_state.BlockDimensionLine(), m_state.ReadDimensionText(line),
                             m_state.TextHeight(), m_dLengthLimit, m_strPlaced);
      if (placed) return {Output::kReplaced, *placed};
      return {Output::kAsRead, {}};
    }
    case RecordKind::kOther:
    case RecordKind::kDimensionLine:
      break;
  }
  return {Output::kAsRead, {}};
}

void CDrawingFilter::FilterLines(LineReader& in, LineWriter& out) {
  std::string_view lines;
  while (in.ReadLines(lines)) {
    // Records written as read, with CR LF already, stay where they are in the input buffer
    // and go out together: [copyFrom, p) is that run.
    const char* const end = lines.data() + lines.size();
    const char* copyFrom = lines.data();
    const char* p = lines.data();
    LineEnds lineEnds(p, end);
    while (p != end) {
      // Outside a message block only the records that may matter are looked at; the
      // others stay in the run unseen. In a block every record is.
      if (!m_state.InMessageBlock()) {
        p = lineEnds.SkipToLineToLookAt(p, kLookAtOutsideBlocks);
        if (p == end) break;
      }
      // The record from p to its LF (or to the end: the input's last line without a LF).
      const char* const lf = lineEnds.Next();
      const char* const next = lf != nullptr ? lf + 1 : end;
      const bool endsInCrLf = lf != nullptr && lf != p && lf[-1] == '\r';
      const std::string_view line(p, (lf != nullptr ? lf - endsInCrLf : end) - p);
      const Output output = FilterRecord(line);
      // A record that is replaced or left out, or whose line end is not CR LF, ends the run:
      // the run goes out, then the record's text (if any) with the CR LF that WriteLine adds.
      if (output.kind != Output::kAsRead || !endsInCrLf) {
        out.WriteLines(std::string_view(copyFrom, p - copyFrom));
        if (output.kind == Output::kAsRead) out.WriteLine(line);
        if (output.kind == Output::kReplaced) out.WriteLine(output.text);
        copyFrom = next;
      }
      p = next;
    }
    out.WriteLines(std::string_view(copyFrom, end - copyFrom));
  }
}

}  // namespace kavo
