// What the records of the drawing data set, fed record by record: the scale and height tables,
// the layer group and text class, the message block and its dimension line.
//
// The records (a line each; field 0 is the keyword, fields are cut at spaces only):
// - "hs": the scale of layer groups 0 to 15 from fields 1 to 16, as decimal numbers ("0.5"
//   on a drawing drawn twice its size). "hch": the height of text classes 1 to 10 from fields
//   1 to 10. "hcw", "hcd": the width and spacing of the same classes, which no placement
//   reads: not kept. These four are header tables, not written out.
// - "hq": written as the one word "hd".
// - "lg...": the layer group, from the keyword's last character: "0"-"9", "a"-"f"; anything
//   else is 0. "cn" and at most two more characters: the text class (0 to 10; a number outside
//   that selects nothing and leaves the class as it was); class 0 also sets its own (free)
//   size from fields 1 to 3: width, height, spacing (only the height is kept).
//   A longer keyword that begins "cn" (a font record, `cn"$<...>`) selects nothing.
// - "msg" to "#": a message block, a dimension figure. "msg" forgets the dimension line of the
//   block before. In a block, a record whose field 0 holds a number (at least one digit, as
//   FieldToDouble reads it: "0", "-0", ".5") is the dimension line, whatever the number's
//   value, and each "cs" record is a dimension text, to be placed against it.
// - Every other record is written as it was read and changes nothing.
//
// The text height at a record is the scale of the current layer group times the height of the
// current text class.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

#include "filter/placement.h"
#include "platform/contract.h"
#include "text/fields.h"
#include "text/number.h"

namespace kavo {

// The keywords that the state acts on. This one list makes both the state's dispatch and the
// pass's fast skip, which passes over the records outside a message block unseen unless their
// first bytes are those of a keyword that acts there.
struct Keyword {
  enum class Kind {
    kNone,
    kText,
    kBlockStart,
    kBlockEnd,
    kHq,
    kScales,
    kHeights,
    kUnusedSizes,
    kLayerGroup,
    kTextClass,
  };
  enum class Match {
    kWholeField,  // field 0 is the word itself
    kPrefix,      // field 0 begins with the word
  };
  enum class Where {
    kInBlocks,    // acts only in a message block
    kEverywhere,  // acts outside a message block too
  };
  // The table's rows name them short (Keyword::kText).
  using enum Kind;
  using enum Match;
  using enum Where;
  std::string_view word;
  Kind kind;
  Match match;
  Where where;
};

// In the order tried: in a block, text records come most often.
// clang-format off
inline constexpr Keyword kKeywords[] = {
    {"cs",  Keyword::kText,        Keyword::kWholeField, Keyword::kInBlocks},
    {"msg", Keyword::kBlockStart,  Keyword::kWholeField, Keyword::kEverywhere},
    {"#",   Keyword::kBlockEnd,    Keyword::kWholeField, Keyword::kInBlocks},
    {"hq",  Keyword::kHq,          Keyword::kWholeField, Keyword::kEverywhere},
    {"hs",  Keyword::kScales,      Keyword::kWholeField, Keyword::kEverywhere},
    {"hch", Keyword::kHeights,     Keyword::kWholeField, Keyword::kEverywhere},
    {"hcw", Keyword::kUnusedSizes, Keyword::kWholeField, Keyword::kEverywhere},
    {"hcd", Keyword::kUnusedSizes, Keyword::kWholeField, Keyword::kEverywhere},
    {"lg",  Keyword::kLayerGroup,  Keyword::kPrefix,     Keyword::kEverywhere},
    {"cn",  Keyword::kTextClass,   Keyword::kPrefix,     Keyword::kEverywhere},
};
// clang-format on

// Whether `rest`, the text of a line from its field 0 on, has a field 0 that `keyword` names.
// The keywords are ASCII, so it does when the keyword's bytes begin `rest` (and, for a whole
// field, a space or the end follows): no need to find the field first.
constexpr bool Names(const Keyword& keyword, std::string_view rest) {
  const std::size_t length = keyword.word.size();
  if (rest.size() < length) return false;
  // Byte by byte: a call of memcmp would cost more than these two or three bytes.
  for (std::size_t k = 0; k < length; ++k) {
    if (rest[k] != keyword.word[k]) return false;
  }
  return keyword.match == Keyword::kPrefix || rest.size() == length || rest[length] == ' ';
}

namespace detail {
// The tests of Names, one keyword after the other, written out by the compiler (a fold over the
// table's indices), so that each word's bytes are constants, which a loop over the table would
// read from memory for every record.
template <std::size_t... I>
constexpr Keyword::Kind KeywordOf(std::string_view rest, std::index_sequence<I...>) {
  Keyword::Kind kind = Keyword::Kind::kNone;
  (void)((Names(kKeywords[I], rest) && (kind = kKeywords[I].kind, true)) || ...);
  return kind;
}
}  // namespace detail

// The kind of the first keyword of kKeywords that names the field 0 of `rest`.
constexpr Keyword::Kind KeywordOf(std::string_view rest) {
  return detail::KeywordOf(rest, std::make_index_sequence<std::size(kKeywords)>());
}

// The word of the first keyword of this kind.
constexpr std::string_view WordOf(Keyword::Kind kind) {
  for (const Keyword& keyword : kKeywords) {
    if (keyword.kind == kind) return keyword.word;
  }
  return {};
}

class CDrawingState {
 public:
  static constexpr int kLayerGroups = 16;
  static constexpr int kTextClasses = 11;

  // What a record is, for the pass that writes it.
  enum class RecordKind {
    kOther,          // written as read
    kBlockStart,     // written as read; a message block begins
    kHeaderTable,    // taken into a table; nothing is written
    kHq,             // written as "hd"
    kDimensionLine,  // written as read; the block's dimension line from now on
    kDimensionText,  // a text record in a block, to be placed against the dimension line
  };

  explicit CDrawingState(const LeadByteTable& lead) : m_leadBytes(lead) {}

  // What a record is and, for a dimension text, its numbers and text: all from one scan.
  struct Record {
    RecordKind kind;
    DimensionText text;  // kDimensionText only; views into the record
  };

  // Takes one record, without its line end, into the state.
  Record TakeRecord(std::string_view line);

  // What a whole message block read elsewhere, from its "msg" to its "#", leaves: its
  // dimension line, and `textClass` selected (the class before, when the block selects none).
  // Its "msg" may have been taken already, as the last record.
  void TakeBlock(const DimensionLine& line, std::int32_t textClass) {
    KAVO_EXPECT(!m_bInMessageBlock || !m_dimensionLine, "a block is taken whole, from its msg on");
    KAVO_EXPECT(textClass >= 0 && textClass < kTextClasses, "a block selects a class of the table");
    m_nTextClass = textClass;
    m_dimensionLine = line;
    m_bInMessageBlock = false;
  }

  // The class that a class keyword of at most four characters ("cn" and its number) selects,
  // kNoTextClass for a number outside the table.
  static constexpr std::int32_t kNoTextClass = -1;
  static constexpr std::int32_t TextClassOf(std::string_view keyword) {
    // A class outside the table names no class: the record passes and nothing changes.
    const std::int32_t textClass = FieldToInt(keyword.substr(2));
    return textClass >= 0 && textClass < kTextClasses ? textClass : kNoTextClass;
  }

  // The text height at the current record.
  double TextHeight() const {
    return m_dScale[static_cast<std::size_t>(m_nLayerGroup)] *
           m_dHeight[static_cast<std::size_t>(m_nTextClass)];
  }
  // The layer group and the text class that the records so far selected.
  std::int32_t LayerGroup() const { return m_nLayerGroup; }
  std::int32_t TextClass() const { return m_nTextClass; }
  // Whether the current record lies in a message block.
  bool InMessageBlock() const { return m_bInMessageBlock; }
  // The dimension line of the current block; none before the block has one.
  const std::optional<DimensionLine>& BlockDimensionLine() const { return m_dimensionLine; }

 private:
  void TakeScales(std::string_view line);
  void TakeHeights(std::string_view line);
  void TakeLayerGroup(std::string_view line, std::size_t pos);
  void TakeTextClass(std::string_view line, std::size_t pos);

  const LeadByteTable m_leadBytes;

  // The tables, from the header records, and what the records select in them.
  std::array<double, kLayerGroups> m_dScale{};
  std::array<double, kTextClasses> m_dHeight{};
  std::int32_t m_nLayerGroup = 0;
  std::int32_t m_nTextClass = 0;

  // The block the pass is in, and its dimension line, read once when it comes.
  bool m_bInMessageBlock = false;
  std::optional<DimensionLine> m_dimensionLine;

  FieldTable m_fields;  // for the records whose later fields are read by number
};

}  // namespace kavo
