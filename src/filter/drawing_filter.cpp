#include "filter/drawing_filter.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "text/number.h"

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

// The words of the records that a block is made of, from the state's own list, and the proof
// that the state reads such records as those keywords: "msg" and "#" alone, and any record that
// begins with "cs" and a space.
constexpr std::string_view kBlockStartWord = WordOf(Keyword::kBlockStart);
constexpr std::string_view kBlockEndWord = WordOf(Keyword::kBlockEnd);
constexpr std::string_view kTextClassWord = WordOf(Keyword::kTextClass);
constexpr std::string_view kTextWord = WordOf(Keyword::kText);
static_assert(KeywordOf(kBlockStartWord) == Keyword::kBlockStart);
static_assert(KeywordOf(kBlockEndWord) == Keyword::kBlockEnd);

// Whether the state reads every record that begins with `start` as a keyword of `kind`: the
// first keyword that names such a record must be decided by `start` alone.
constexpr bool EveryRecordNamedBy(std::string_view start, Keyword::Kind kind) {
  for (const Keyword& keyword : kKeywords) {
    const std::string_view word = keyword.word;
    if (word.size() < start.size()) {
      if (Names(keyword, start)) return keyword.kind == kind;
    } else if (word.substr(0, start.size()) == start) {
      return false;  // a longer record might be named by it, or might not
    }
  }
  return false;
}
constexpr char kTextStart[] = {kTextWord[0], kTextWord[1], ' '};
static_assert(kTextWord.size() == 2 &&
              EveryRecordNamedBy({kTextStart, sizeof kTextStart}, Keyword::kText));

// The classes that the records of the class word and one or two digits select, as the state
// reads them, where the scan takes the record: not class 0, which sets sizes from fields of its
// own. kNoTextClass elsewhere. Made from the state's own rules.
struct ClassRecords {
  std::array<std::int32_t, 10> one;   // by the digit
  std::array<std::int32_t, 100> two;  // by the number that the two digits write
};
constexpr std::int32_t ClassOfRecord(std::string_view digits) {
  std::array<char, kTextClassWord.size() + 2> bytes{};  // the word and two digits at most
  std::size_t size = 0;
  for (const char c : kTextClassWord) bytes[size++] = c;
  for (const char c : digits) bytes[size++] = c;
  const std::string_view record(bytes.data(), size);
  if (KeywordOf(record) != Keyword::kTextClass) return CDrawingState::kNoTextClass;
  const std::int32_t textClass = CDrawingState::TextClassOf(record);
  return textClass == 0 ? CDrawingState::kNoTextClass : textClass;
}
constexpr ClassRecords MakeClassRecords() {
  ClassRecords classes{};
  for (int n = 0; n < 100; ++n) {
    const char digits[] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    if (n < 10) classes.one[n] = ClassOfRecord({digits + 1, 1});
    classes.two[n] = ClassOfRecord({digits, 2});
  }
  return classes;
}
constexpr ClassRecords kClassRecords = MakeClassRecords();

// A block that the scan has read whole.
struct ScannedBlock {
  DimensionLine line;
  std::int32_t textClass;  // CDrawingState::kNoTextClass when it has no class record
  DimensionText text;
  std::string_view textRecord;  // without its line end
  const char* end;              // past the line end of its "#"
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Whether `word` stands at `p`, before `end`.
bool StartsWith(const char* p, const char* end, std::string_view word) {
  if (static_cast<std::size_t>(end - p) < word.size()) return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (p[k] != word[k]) return false;
  }
  return true;
}

// Both bytes in one compare.
bool AtCrLf(const char* p, const char* end) {
  constexpr auto kCrLf = std::bit_cast<std::uint16_t>(std::array<char, 2>{'\r', '\n'});
  if (end - p < 2) return false;
  std::uint16_t bytes;
  std::memcpy(&bytes, p, sizeof bytes);
  return bytes == kCrLf;
}

// Whether the record at `p` is `word` alone with CR LF; if so, `p` moves past it.
bool TakeWordRecord(const char*& p, const char* end, std::string_view word) {
  if (!StartsWith(p, end, word) || !AtCrLf(p + word.size(), end)) return false;
  p += word.size() + 2;
  return true;
}

// Reads the block at `p`, from its "msg" when `withStart`, else from the record after it, in
// the bytes [begin, end) ahead; false for anything but the form that the CAD program writes.
bool ScanBlock(const char* p, const char* begin, const char* end, bool withStart,
               ScannedBlock& block) {
  if (withStart && !TakeWordRecord(p, end, kBlockStartWord)) return false;

  // The dimension line, begun by a number (so it has no keyword), often after a space.
  if (p != end && *p == ' ') ++p;
  double ends[4];
  p = ReadDecimalsAt(p, begin, end, ends);
  if (p == nullptr || !AtCrLf(p, end)) return false;
  p += 2;
  block.line = {ends[0], ends[1], ends[2], ends[3]};

  // The class record, if there is one: the word and one or two digits; not class 0, which
  // sets sizes from fields of its own.
  block.textClass = CDrawingState::kNoTextClass;
  if (StartsWith(p, end, kTextClassWord)) {
    p += kTextClassWord.size();
    if (p == end || !IsDigit(*p)) return false;
    const int first = *p++ - '0';
    if (p < end && IsDigit(*p)) {
      block.textClass = kClassRecords.two[static_cast<std::size_t>(first * 10 + (*p++ - '0'))];
    } else {
      block.textClass = kClassRecords.one[static_cast<std::size_t>(first)];
    }
    if (!AtCrLf(p, end) || block.textClass == CDrawingState::kNoTextClass) return false;
    p += 2;
  }

  // The text record: the word, four numbers with one space before each, one space and the
  // text, which neither begins nor ends with a space (the general way then takes it whole).
  const char* const record = p;
  if (!StartsWith(p, end, {kTextStart, sizeof kTextStart})) return false;
  double numbers[4];
  p = ReadDecimalsAt(p + sizeof kTextStart, begin, end, numbers);
  if (p == nullptr || p == end || *p != ' ') return false;
  const char* const text = ++p;
  while (p < end && *p != '\n') ++p;
  if (p == end || p[-1] != '\r') return false;
  // An empty text leaves the space before it at the record's end.
  const char* const textEnd = p - 1;
  if (*text == ' ' || textEnd[-1] == ' ') return false;
  block.textRecord = std::string_view(record, static_cast<std::size_t>(textEnd - record));
  block.text = {numbers[0], numbers[1], numbers[2], numbers[3],
                std::string_view(text, static_cast<std::size_t>(textEnd - text))};
  ++p;

  if (!TakeWordRecord(p, end, kBlockEndWord)) return false;
  block.end = p;
  return true;
}

}  // namespace

void CDrawingFilter::TakeBlocksAhead(RecordStream& records) {
  // The first block's "msg" has been handed out and taken; each block after it has its own.
  bool withStart = false;
  ScannedBlock block;
  for (;;) {
    const std::string_view ahead = records.Ahead();
    const char* const begin = ahead.data();
    if (!ScanBlock(begin, begin, begin + ahead.size(), withStart, block)) return;
    m_state.TakeBlock(block.line, block.textClass != CDrawingState::kNoTextClass
                                      ? block.textClass
                                      : m_state.TextClass());
    const std::string_view stretch(begin, static_cast<std::size_t>(block.end - begin));
    // The moved record is written straight into the output; one that stays, as read.
    const std::string_view record = block.textRecord;
    const double height = m_state.TextHeight();
    records.TakeAhead(
        stretch, record, std::max(PlacedRecordRoom(block.text.text.size()), record.size()),
        [&](char* out) {
          const std::size_t size = PlaceDimensionTextAt(m_mode, m_state.BlockDimensionLine(),
                                                        block.text, height, m_dLengthLimit, out);
          if (size != 0) return size;
          std::memcpy(out, record.data(), record.size());
          return record.size();
        });
    ++m_nScannedBlocks;
    withStart = true;
  }
}

void CDrawingFilter::FilterRecords(RecordStream& records) {
  using RecordKind = CDrawingState::RecordKind;
  std::string_view line;
  const auto next = [&] {
    return m_state.InMessageBlock() || m_lineSkip == LineSkip::kOff
               ? records.Next(line)
               : records.Next(line, kLookAtOutsideBlocks);
  };
  while (next()) {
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
      case RecordKind::kBlockStart:
        if (m_blockScan == BlockScan::kOn) TakeBlocksAhead(records);
        break;
      case RecordKind::kOther:
      case RecordKind::kDimensionLine:
        break;  // as read
    }
  }
  records.Finish();
}

}  // namespace kavo
