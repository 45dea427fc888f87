#include "filter/drawing_state.h"

#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>

#include "platform/lead_bytes.h"
#include "text/number.h"

namespace kavo {
namespace {

// The last character of `word`, a double-byte one whole.
std::string_view LastCharacter(std::string_view word, const LeadByteTable& lead) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < word.size(); i += CharacterSize(word[i], lead)) {
    last = i;
  }
  return word.substr(last);
}

// The number of characters of `word`, a double-byte one counting once.
std::size_t CharacterCount(std::string_view word, const LeadByteTable& lead) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < word.size(); i += CharacterSize(word[i], lead)) {
    ++count;
  }
  return count;
}

// The layer group that an "lg" record selects by its last character: "0" to "9" and "a" to
// "f" give 0 to 15, every other character 0.
std::int32_t LayerGroupOf(std::string_view last) {
  if (last.size() == 1 && last[0] >= 'a' && last[0] <= 'f') return 10 + (last[0] - 'a');
  return FieldToInt(last);
}

// Whether a field that begins with `c` can hold a number: white space, a sign, a point or a
// digit must come first. No keyword begins so.
bool MayStartNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || IsCSpace(c);
}

}  // namespace

// Inline, like the rest of the record's look: each is a step of the one scan of a record.
inline void CDrawingState::TakeScales(std::string_view line) {
  // Decimal: a drawing drawn larger than life has a scale below 1.
  m_fields.Split(line, m_leadBytes);
  for (int g = 0; g < kLayerGroups; ++g) {
    m_dScale[static_cast<std::size_t>(g)] = FieldToDouble(m_fields[g + 1]);
  }
}

inline void CDrawingState::TakeHeights(std::string_view line) {
  m_fields.Split(line, m_leadBytes);
  for (int c = 1; c < kTextClasses; ++c) {
    m_dHeight[static_cast<std::size_t>(c)] = FieldToDouble(m_fields[c]);
  }
}

inline void CDrawingState::TakeLayerGroup(std::string_view line, std::size_t pos) {
  // Most often the record is the word and one single-byte character alone: that character.
  const std::string_view rest = line.substr(pos);
  if (rest.size() >= 3 && (rest.size() == 3 || rest[3] == ' ') &&
      CharacterSize(rest[0], m_leadBytes) + CharacterSize(rest[1], m_leadBytes) +
              CharacterSize(rest[2], m_leadBytes) ==
          3) {
    m_nLayerGroup = LayerGroupOf(rest.substr(2, 1));
    return;
  }
  m_nLayerGroup = LayerGroupOf(LastCharacter(NextField(line, pos, m_leadBytes), m_leadBytes));
}

inline void CDrawingState::TakeTextClass(std::string_view line, std::size_t pos) {
  const std::string_view keyword = NextField(line, pos, m_leadBytes);
  // A class keyword is "cn" and at most two more characters ("cn10"); a longer word that
  // begins "cn" selects nothing.
  if (CharacterCount(keyword, m_leadBytes) > 4) return;
  const std::int32_t textClass = TextClassOf(keyword);
  if (textClass == kNoTextClass) return;
  m_nTextClass = textClass;
  if (textClass == 0) {  // the free size: width, height, spacing
    m_fields.Split(line, m_leadBytes);
    m_dHeight[0] = FieldToDouble(m_fields[2]);
  }
}

CDrawingState::Record CDrawingState::TakeRecord(std::string_view line) {
  // Most records are decided by their keyword alone; the whole line is split only where
  // further fields are read.
  std::size_t pos = 0;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  // A record that begins like a number has no keyword; in a message block it is the
  // dimension line when its field 0 holds a number (0 is a coordinate like any other). Its
  // numbers are read here once, however many text records follow it.
  if (pos < line.size() && MayStartNumber(line[pos])) {
    if (!m_bInMessageBlock) return {RecordKind::kOther, {}};
    double ends[4];
    if (!NextFieldsToDoubles(line, pos, m_leadBytes, ends)) return {RecordKind::kOther, {}};
    m_dimensionLine = DimensionLine{ends[0], ends[1], ends[2], ends[3]};
    return {RecordKind::kDimensionLine, {}};
  }
  switch (KeywordOf(line.substr(pos))) {
    case Keyword::kText: {
      if (!m_bInMessageBlock) return {RecordKind::kOther, {}};
      // The numbers right after "cs", one field after the other; then the whole text, blanks
      // inside it included, so that a moved record loses none of it.
      pos += 2;
      double read[4];
      NextFieldsToDoubles(line, pos, m_leadBytes, read);
      return {RecordKind::kDimensionText,
              {read[0], read[1], read[2], read[3], RestOfFields(line, pos, m_leadBytes)}};
    }
    case Keyword::kBlockStart:
      // Each figure has its own line: a text must never be placed against the one before.
      m_bInMessageBlock = true;
      m_dimensionLine.reset();
      return {RecordKind::kBlockStart, {}};
    case Keyword::kBlockEnd:
      m_bInMessageBlock = false;
      return {RecordKind::kOther, {}};
    case Keyword::kHq:
      return {RecordKind::kHq, {}};
    case Keyword::kScales:
      TakeScales(line);
      return {RecordKind::kHeaderTable, {}};
    case Keyword::kHeights:
      TakeHeights(line);
      return {RecordKind::kHeaderTable, {}};
    case Keyword::kUnusedSizes:
      return {RecordKind::kHeaderTable, {}};
    case Keyword::kLayerGroup:
      TakeLayerGroup(line, pos);
      return {RecordKind::kOther, {}};
    case Keyword::kTextClass:
      TakeTextClass(line, pos);
      return {RecordKind::kOther, {}};
    case Keyword::kNone:
      break;
  }
  return {RecordKind::kOther, {}};
}

}  // namespace kavo
