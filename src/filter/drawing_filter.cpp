#include "filter/drawing_filter.h"

#include <cstdint>
#include <string_view>

#include "text/line_ends.h"
#include "text/number.h"

namespace kavo {
namespace {

// The last character of `word`, a double-byte one whole.
std::string_view LastCharacter(std::string_view word, const LeadByteTable& lead) {
  std::size_t last = 0;
  for (std::size_t i = 0; i < word.size(); i += lead[static_cast<unsigned char>(word[i])] ? 2 : 1) {
    last = i;
  }
  return word.substr(last);
}

// The number of characters of `word`, a double-byte one counting once.
std::size_t CharacterCount(std::string_view word, const LeadByteTable& lead) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < word.size(); i += lead[static_cast<unsigned char>(word[i])] ? 2 : 1) {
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

// The records that the pass acts on outside a message block begin "hq", "hs", "hc...",
// "lg...", "cn..." or "msg", after any spaces. Every other record outside a block is written as
// it is, without a further look.
constexpr LineStartTable kKeywordStarts{"hq", "hs", "hc", "lg", "cn", "ms"};

// Whether a field that begins with `c` can hold a number: white space, a sign, a point or a
// digit must come first. No keyword begins so.
bool MayStartNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || (c >= '\t' && c <= '\r');
}

// Whether `rest`, the text of a line from its field 0 on, has the field 0 `word`, a word
// of ASCII letters or "#".
template <std::size_t N>
bool IsField(std::string_view rest, const char (&word)[N]) {
  constexpr std::size_t length = N - 1;
  if (rest.size() < length) return false;
  // Byte by byte: a call of memcmp would cost more than these two or three bytes.
  for (std::size_t k = 0; k < length; ++k) {
    if (rest[k] != word[k]) return false;
  }
  return rest.size() == length || rest[length] == ' ';
}

// Whether `rest` begins with the two bytes `a` and `b`.
bool IsPrefix(std::string_view rest, char a, char b) {
  return rest.size() >= 2 && rest[0] == a && rest[1] == b;
}

// The digit of "/M1" to "/M4", exactly so written; 0 for any other mode, which moves nothing.
char ModeDigit(std::string_view mode) {
  const bool known =
      mode.size() == 3 && mode[0] == '/' && mode[1] == 'M' && mode[2] >= '1' && mode[2] <= '4';
  return known ? mode[2] : '\0';
}

}  // namespace

CDrawingFilter::CDrawingFilter(std::string_view mode, double lengthLimit, const LeadByteTable& lead)
    : m_leadBytes(lead), m_cMode(ModeDigit(mode)), m_dLengthLimit(lengthLimit) {}

// Inline, like the rest of the record's look: a drawing of many dimensions has a text-class
// record in each, and a call per record would show in the time of the whole pass.
inline void CDrawingFilter::TakeLayerGroup(std::string_view line, std::size_t pos) {
  m_nLayerGroup = LayerGroupOf(LastCharacter(NextField(line, pos, m_leadBytes), m_leadBytes));
}

inline void CDrawingFilter::TakeTextClass(std::string_view line, std::size_t pos) {
  const std::string_view keyword = NextField(line, pos, m_leadBytes);
  // A class keyword is "cn" and at most two more characters ("cn10"); a longer word that
  // begins "cn" selects nothing.
  if (CharacterCount(keyword, m_leadBytes) > 4) return;
  // A class outside the table names no class: the record passes and nothing changes.
  const std::int32_t textClass = FieldToInt(keyword.substr(2));
  if (textClass < 0 || textClass >= kTextClasses) return;
  m_nTextClass = textClass;
  if (textClass == 0) {
    m_strField.Split(line, m_leadBytes);
    CharSize(kWidth, 0) = FieldToDouble(m_strField[1]);
    CharSize(kHeight, 0) = FieldToDouble(m_strField[2]);
    CharSize(kSpacing, 0) = FieldToDouble(m_strField[3]);
  }
}

CDrawingFilter::Outcome CDrawingFilter::FilterRecord(std::string_view line) {
  // Most records are decided by their keyword alone; the whole line is split only where
  // further fields are read.
  std::size_t pos = 0;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  // A record that begins like a number has no keyword; in a message block it is the
  // dimension line when its field 0 holds a number (0 is a coordinate like any other). Its
  // numbers are read here once, however many text records follow it.
  if (pos < line.size() && MayStartNumber(line[pos])) {
    if (!m_bInMessageBlock) return {Outcome::Kind::kAsRead, {}};
    const std::size_t begin = pos;
    const double x1 = NextFieldToDouble(line, pos, m_leadBytes);
    if (!HoldsNumber(line.substr(begin, pos - begin))) return {Outcome::Kind::kAsRead, {}};
    m_dimensionLine = ReadDimensionLine(x1, line, pos);
    return {Outcome::Kind::kDimensionLine, {}};
  }
  // The keywords are ASCII, so a field 0 is one of them when its bytes begin the rest of the
  // line and a space or the end follows: no need to find the field first.
  const std::string_view rest = line.substr(pos);
  if (IsField(rest, "cs")) {
    if (m_bInMessageBlock) {
      const DimensionLine* const dimensionLine = m_dimensionLine ? &*m_dimensionLine : nullptr;
      const std::string_view placed = PlaceDimensionText(dimensionLine, line, pos + 2);
      // The placement hands back the record itself when the text stays where it is.
      if (placed.data() != line.data()) return {Outcome::Kind::kReplaced, placed};
    }
    return {Outcome::Kind::kAsRead, {}};
  }
  if (IsField(rest, "msg")) {
    // Each figure has its own line: a text must never be placed against the one before.
    m_bInMessageBlock = true;
    m_dimensionLine.reset();
    return {Outcome::Kind::kAsRead, {}};
  }
  if (IsField(rest, "#")) {
    m_bInMessageBlock = false;
    return {Outcome::Kind::kAsRead, {}};
  }
  if (IsField(rest, "hq")) return {Outcome::Kind::kReplaced, "hd"};
  if (IsField(rest, "hs")) {
    // Decimal: a drawing drawn larger than life has a scale below 1.
    m_strField.Split(line, m_leadBytes);
    for (int g = 0; g < kLayerGroups; ++g) {
      m_dScale[static_cast<std::size_t>(g)] = FieldToDouble(m_strField[g + 1]);
    }
    return {Outcome::Kind::kDropped, {}};
  }
  const int sizeKind = IsField(rest, "hch")   ? kHeight
                       : IsField(rest, "hcw") ? kWidth
                       : IsField(rest, "hcd") ? kSpacing
                                              : -1;
  if (sizeKind >= 0) {
    m_strField.Split(line, m_leadBytes);
    for (int c = 1; c < kTextClasses; ++c) CharSize(sizeKind, c) = FieldToDouble(m_strField[c]);
    return {Outcome::Kind::kDropped, {}};
  }
  if (IsPrefix(rest, 'l', 'g')) TakeLayerGroup(line, pos);
  if (IsPrefix(rest, 'c', 'n')) TakeTextClass(line, pos);
  return {Outcome::Kind::kAsRead, {}};
}

double CDrawingFilter::TextHeight() const {
  return m_dScale[static_cast<std::size_t>(m_nLayerGroup)] *
         m_dCharSize[static_cast<std::size_t>(kHeight * kTextClasses + m_nTextClass)];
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
      if (!m_bInMessageBlock) {
        p = lineEnds.SkipToLineToLookAt(p, kKeywordStarts);
        if (p == end) break;
      }
      // The record from p to its LF (or to the end: the input's last line without a LF).
      const char* const lf = lineEnds.Next();
      const char* const next = lf != nullptr ? lf + 1 : end;
      const bool endsInCrLf = lf != nullptr && lf != p && lf[-1] == '\r';
      const std::string_view line(p, (lf != nullptr ? lf - endsInCrLf : end) - p);
      const Outcome outcome = FilterRecord(line);
      const bool asRead =
          outcome.kind == Outcome::Kind::kAsRead || outcome.kind == Outcome::Kind::kDimensionLine;
      // A record that is replaced or dropped, or whose line end is not CR LF, ends the run:
      // the run goes out, then the record's text (if any) with the CR LF that WriteLine adds.
      if (!asRead || !endsInCrLf) {
        out.WriteLines(std::string_view(copyFrom, p - copyFrom));
        if (asRead) out.WriteLine(line);
        if (outcome.kind == Outcome::Kind::kReplaced) out.WriteLine(outcome.text);
        copyFrom = next;
      }
      p = next;
    }
    out.WriteLines(std::string_view(copyFrom, end - copyFrom));
  }
}

}  // namespace kavo
