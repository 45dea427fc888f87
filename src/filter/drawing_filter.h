// The pass over the drawing data, record by record, and the placement of the dimension texts
// in it. One filter serves one pass: it owns the tables and the state that the records set.
//
// The records (a line each; field 0 is the keyword, fields are cut at spaces only):
// - "hs": the scale of layer groups 0 to 15 from fields 1 to 16, as decimal numbers ("0.5"
//   on a drawing drawn twice its size). "hch", "hcw", "hcd": the height, width and spacing of
//   text classes 1 to 10 from fields 1 to 10. These four are not written out.
// - "hq": written as the one word "hd".
// - "lg...": the layer group, from the keyword's last character: "0"-"9", "a"-"f"; anything
//   else is 0. "cn" and at most two more characters: the text class (0 to 10; outside that no
//   class); class 0 also sets its own (free) size from fields 1 to 3: width, height, spacing.
//   A longer keyword that begins "cn" (a font record, `cn"$<...>`) selects nothing.
// - "msg" to "#": a message block, a dimension figure. "msg" forgets the dimension line of the
//   block before. In a block, a record whose field 0 holds a number (at least one digit, as
//   FieldToDouble reads it: "0", "-0", ".5") is the dimension line, whatever the number's
//   value, and each "cs" record is replaced by PlaceDimensionText against it.
// - Every other record is written as it was read.
//
// The text height at a record is the scale of the current layer group times the height of the
// current text class.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/fields.h"
#include "text/line_file.h"

namespace kavo {

class CDrawingFilter {
 public:
  static constexpr int kLayerGroups = 16;
  static constexpr int kTextClasses = 11;
  // Kinds of the size table.
  static constexpr int kHeight = 0;
  static constexpr int kWidth = 1;
  static constexpr int kSpacing = 2;

  // The two end points of a dimension line: the numbers of its fields 0 to 3.
  struct DimensionLine {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  };

  // What becomes of one record.
  struct Outcome {
    enum class Kind {
      kAsRead,
      kDimensionLine,  // written as read; the dimension line from now on
      kReplaced,       // `text` is written in its place
      kDropped,        // a header table: nothing is written
    } kind;
    std::string_view text;  // for kReplaced: valid until the next record
  };

  // `mode`: "/M1" to "/M4" (any other text moves nothing); `lengthLimit`: the longest
  // dimension line whose text "/M4" moves.
  CDrawingFilter(std::string_view mode, double lengthLimit, const LeadByteTable& lead);

  // The whole pass: every record of `in` to `out`, with CR LF. FileError passes through.
  void FilterLines(LineReader& in, LineWriter& out);

  // Takes one record, without its line end, into the state; says what to write in its place.
  Outcome FilterRecord(std::string_view line);

  // The record to write in place of the text record `textRecord`, moved against
  // `dimensionLine` as the mode says (nullptr: the block has no line, and only "/M1", which
  // needs none, changes the text). The view is `textRecord` itself when the text stays where
  // it is; otherwise it points into this filter, valid until the next placement.
  std::string_view PlaceDimensionText(const DimensionLine* dimensionLine,
                                      std::string_view textRecord);
  // The same from a dimension line's text (an empty one is a line of zero length).
  std::string_view PlaceDimensionText(std::string_view dimensionLine, std::string_view textRecord);
  // The text record of the half turn of the text at (x, y) with text vector (vx, vy); empty
  // when the half turn has no value (a zero text vector, a number that is not finite).
  std::string_view TurnDimensionText(double x, double y, double vx, double vy,
                                     std::string_view text);

  // The text height at the current record.
  double TextHeight() const;
  // Whether the current record lies in a message block.
  bool InMessageBlock() const { return m_bInMessageBlock; }

 private:
  DimensionLine ReadDimensionLine(std::string_view line) const;
  // The end points of `line`, whose field 0 (the number `x1`) ends before `pos`.
  DimensionLine ReadDimensionLine(double x1, std::string_view line, std::size_t pos) const;
  // PlaceDimensionText for a record whose field 0 ends before `pos`.
  std::string_view PlaceDimensionText(const DimensionLine* dimensionLine,
                                      std::string_view textRecord, std::size_t pos);
  // Writes "cs X Y VX VY text" into m_strPlaced; empty when a number is not finite.
  std::string_view WriteTextRecord(double x, double y, double vx, double vy, std::string_view text);
  double& CharSize(int kind, int textClass) {
    return m_dCharSize[static_cast<std::size_t>(kind * kTextClasses + textClass)];
  }
  void TakeLayerGroup(std::string_view line, std::size_t pos);
  void TakeTextClass(std::string_view line, std::size_t pos);

  const LeadByteTable m_leadBytes;
  char m_cMode;  // the digit of "/M1" to "/M4"; 0 for any other mode
  double m_dLengthLimit;

  // The tables, from the header records, and what the records select in them.
  std::array<double, kLayerGroups> m_dScale{};
  std::array<double, 3 * kTextClasses> m_dCharSize{};
  std::int32_t m_nLayerGroup = 0;
  std::int32_t m_nTextClass = 0;

  // The block the pass is in, and its dimension line, read once when it comes.
  bool m_bInMessageBlock = false;
  std::optional<DimensionLine> m_dimensionLine;

  FieldTable m_strField;  // for the records whose later fields are read by number
  // The last record that the placement wrote, at its start: the string only grows, so the
  // bytes after that record are left over from longer ones.
  std::string m_strPlaced;
};

}  // namespace kavo
