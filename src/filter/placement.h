// Moving one dimension text against its dimension line: plain values in, the record to write
// out. No state: the caller reads the records and knows the text height.
//
// Rules:
// - The text record's four numbers come in as read; a value whose square is below 0.1 is
//   taken as 0 before anything else.
// - kTurn turns every text half a turn in place and needs no dimension line. The other modes
//   move only a text that runs along its line (or along the line's mirror image in an axis),
//   to the mirror-image place on the other side of the line, still reading the same way;
//   kMirrorWithinLimit only when the line is at most the length limit (plus 0.01) long.
// - Where the result has no value (a line of zero length, a zero text vector turned, a number
//   that is not finite), the text stays where it is.
// - Every operation is one IEEE double operation in the order written in placement.cpp (the
//   build forbids fused multiply-add), so the numbers come out digit for digit the same on
//   every platform.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "text/number_format.h"

namespace kavo {

// What the first argument asks for.
enum class PlacementMode {
  kNone,               // any other argument: every text stays where it is
  kTurn,               // each text turned half a turn in place
  kMirrorAndTurn,      // mirrored to the other side of its line, then turned
  kMirror,             // mirrored to the other side of its line
  kMirrorWithinLimit,  // mirrored, where the line is no longer than the length limit
};

struct ModeName {
  std::string_view argument;
  PlacementMode mode;
};

// The modes by the argument that names each, exactly so written. The tests, the fuzz target
// and the benchmarks take their modes from here; each mode has its batch file in dist/.
inline constexpr ModeName kModeNames[] = {
    {"/M1", PlacementMode::kTurn},
    {"/M2", PlacementMode::kMirrorAndTurn},
    {"/M3", PlacementMode::kMirror},
    {"/M4", PlacementMode::kMirrorWithinLimit},
};

// The empty argument is what the tests pass for "no mode": no mode may take it.
static_assert([] {
  for (const ModeName& name : kModeNames) {
    if (name.argument.empty() || name.mode == PlacementMode::kNone) return false;
  }
  return true;
}());

PlacementMode ParsePlacementMode(std::string_view argument);

// The two end points of a dimension line: the numbers of its fields 0 to 3.
struct DimensionLine {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// A text record's numbers as read (fields 1 to 4: the anchor point and the text vector) and
// its text (from field 5 to the end, blanks inside it included).
struct DimensionText {
  double x = 0.0, y = 0.0, vx = 0.0, vy = 0.0;
  std::string_view text;
};

// The record "cs X Y VX VY text" to write in place of `text`, moved against `line` (none: the
// block has had no dimension line, and only kTurn, which needs none, changes the text), with
// the text height `height`; nullopt when the text stays where it is, and the record is written
// as it was read. The record is written into `buffer`, which only ever grows, and the view
// points into it: valid until the buffer's next use.
std::optional<std::string_view> PlaceDimensionText(PlacementMode mode,
                                                   const std::optional<DimensionLine>& line,
                                                   const DimensionText& text, double height,
                                                   double lengthLimit, std::string& buffer);

// The room that a moved record takes at most: "cs", four numbers with a space before each, a
// space and the text of `textSize` bytes.
constexpr std::size_t PlacedRecordRoom(std::size_t textSize) {
  return 2 + 4 * (1 + kG15BufferSize) + 1 + textSize;
}

// PlaceDimensionText writing the record at `out`, which has room for
// PlacedRecordRoom(text.text.size()) bytes, some of which may change whatever it returns:
// returns the record's length, 0 when the text stays where it is.
std::size_t PlaceDimensionTextAt(PlacementMode mode, const std::optional<DimensionLine>& line,
                                 const DimensionText& text, double height, double lengthLimit,
                                 char* out);

}  // namespace kavo
