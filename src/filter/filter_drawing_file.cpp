// The pass over the drawing data: "temp.txt" in, "jwc_temp.txt" out, record by record.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/kavo_doc.h"
#include "text/line_ends.h"
#include "text/line_file.h"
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

// Whether a field that begins with `c` can read as a number other than 0: white space, a
// sign, a point or a digit must come first. No keyword begins so.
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

}  // namespace

// What becomes of one record of the pass.
struct CKavoDoc::FilterOutcome {
  enum Kind { kAsRead, kReplaced, kDropped } kind;
  std::string_view text;  // for kReplaced
};

CKavoDoc::FilterOutcome CKavoDoc::FilterRecord(std::string_view line, FilterState& state) {
  // Most records are decided by their keyword alone; the whole line is split only where
  // further fields are read.
  std::size_t pos = 0;
  while (pos < line.size() && line[pos] == ' ') ++pos;
  // A record that begins like a number has no keyword; in a message block it is the
  // dimension line (when its first number is not 0), whose numbers are read here once,
  // however many text records follow it.
  if (pos < line.size() && MayStartNumber(line[pos])) {
    if (state.inMessageBlock) {
      const double x1 = NextFieldToDouble(line, pos, m_leadBytes);
      if (x1 != 0.0) state.dimensionLine = ReadDimensionLine(x1, line, pos);
    }
    return {FilterOutcome::kAsRead, {}};
  }
  // The keywords are ASCII, so a field 0 is one of them when its bytes begin the rest of the
  // line and a space or the end follows: no need to find the field first.
  const std::string_view rest = line.substr(pos);
  if (IsField(rest, "cs")) {
    if (state.inMessageBlock) {
      const std::string_view placed = PlaceDimensionText(state.dimensionLine, line, pos + 2);
      // The placement hands back the record itself when the text stays where it is.
      if (placed.data() != line.data()) return {FilterOutcome::kReplaced, placed};
    }
    return {FilterOutcome::kAsRead, {}};
  }
  if (IsField(rest, "msg") || IsField(rest, "#")) {
    state.inMessageBlock = rest[0] == 'm';
    return {FilterOutcome::kAsRead, {}};
  }
  if (IsField(rest, "hq")) return {FilterOutcome::kReplaced, "hd"};
  if (IsField(rest, "hs")) {
    SplitFields(line);
    for (int g = 0; g < kLayerGroups; ++g) {
      m_nScale[static_cast<std::size_t>(g)] = FieldToInt(m_strField[g + 1]);
    }
    return {FilterOutcome::kDropped, {}};
  }
  const int sizeKind = IsField(rest, "hch")   ? kHeight
                       : IsField(rest, "hcw") ? kWidth
                       : IsField(rest, "hcd") ? kSpacing
                                              : -1;
  if (sizeKind >= 0) {
    SplitFields(line);
    for (int c = 1; c < kTextClasses; ++c) CharSize(sizeKind, c) = FieldToDouble(m_strField[c]);
    return {FilterOutcome::kDropped, {}};
  }

  if (IsPrefix(rest, 'l', 'g')) {
    m_nLayerGroup = LayerGroupOf(LastCharacter(NextField(line, pos, m_leadBytes), m_leadBytes));
  }
  if (IsPrefix(rest, 'c', 'n')) {
    const std::string_view keyword = NextField(line, pos, m_leadBytes);
    // A class keyword is "cn" and at most two more characters ("cn10"); a longer word that
    // begins "cn" selects nothing.
    if (CharacterCount(keyword, m_leadBytes) <= 4) {
      // A class outside the table names no class: the record passes and nothing changes.
      const std::int32_t textClass = FieldToInt(keyword.substr(2));
      if (textClass >= 0 && textClass < kTextClasses) {
        m_nTextClass = textClass;
        if (textClass == 0) {
          SplitFields(line);
          CharSize(kWidth, 0) = FieldToDouble(m_strField[1]);
          CharSize(kHeight, 0) = FieldToDouble(m_strField[2]);
          CharSize(kSpacing, 0) = FieldToDouble(m_strField[3]);
        }
      }
    }
  }
  return {FilterOutcome::kAsRead, {}};
}

void CKavoDoc::FilterDrawingFile() {
  // The output is made before the input is opened: when it cannot be, nothing is read.
  std::optional<LineWriter> out;
  try {
    out.emplace("jwc_temp.txt");
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
    return;
  }

  FilterState state;
  try {
    LineReader in("temp.txt");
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
        if (!state.inMessageBlock) {
          p = lineEnds.SkipToLineToLookAt(p, kKeywordStarts);
          if (p == end) break;
        }
        // The record from p to its LF (or to the end: the input's last line without a LF).
        const char* const lf = lineEnds.Next();
        const char* const next = lf != nullptr ? lf + 1 : end;
        const bool endsInCrLf = lf != nullptr && lf != p && lf[-1] == '\r';
        const std::string_view line(p, (lf != nullptr ? lf - endsInCrLf : end) - p);
        const FilterOutcome outcome = FilterRecord(line, state);
        // A record that is replaced or dropped, or whose line end is not CR LF, ends the run:
        // the run goes out, then the record's text (if any) with the CR LF that WriteLine adds.
        if (outcome.kind != FilterOutcome::kAsRead || !endsInCrLf) {
          out->WriteLines(std::string_view(copyFrom, p - copyFrom));
          if (outcome.kind == FilterOutcome::kAsRead) out->WriteLine(line);
          if (outcome.kind == FilterOutcome::kReplaced) out->WriteLine(outcome.text);
          copyFrom = next;
        }
        p = next;
      }
      out->WriteLines(std::string_view(copyFrom, end - copyFrom));
    }
    out->Close();
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
  }
}

}  // namespace kavo
