#include "filter/placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace kavo {
namespace {

using enum PlacementMode;

// Marks a row whose text stays where it is: the pass writes the record as it was read.
constexpr const char* kUnchanged = nullptr;

struct PlaceCase {
  PlacementMode mode;
  std::optional<DimensionLine> line;  // none: the block has had no dimension line
  DimensionText text;
  double height;
  double limit;
  const char* expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << "mode " << static_cast<int>(c.mode) << " line ";
  if (c.line) {
    *os << c.line->x1 << " " << c.line->y1 << " " << c.line->x2 << " " << c.line->y2;
  } else {
    *os << "none";
  }
  *os << ", text " << c.text.x << " " << c.text.y << " " << c.text.vx << " " << c.text.vy << " ["
      << c.text.text << "], height " << c.height << ", limit " << c.limit;
}

class PlaceDimensionTextTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceDimensionTextTest, ReturnsTheRecordToWrite) {
  const PlaceCase& c = GetParam();
  std::string buffer;
  const std::optional<std::string_view> placed =
      PlaceDimensionText(c.mode, c.line, c.text, c.height, c.limit, buffer);
  if (c.expected == kUnchanged) {
    EXPECT_EQ(placed, std::nullopt);
  } else {
    EXPECT_EQ(placed, std::optional<std::string_view>(c.expected));
  }
}

// The line from (10, 20) to (110, 20), 100 long, and a text above it along it, 20 long.
constexpr DimensionLine kLine{10, 20, 110, 20};
constexpr DimensionText kText{50, 25, 20, 0, "250"};

INSTANTIATE_TEST_SUITE_P(
    WorkedExample, PlaceDimensionTextTest,
    testing::Values(
        PlaceCase{kTurn, kLine, kText, 5, 150, "cs 70 30 -20 0 250"},
        PlaceCase{kMirrorAndTurn, kLine, kText, 5, 150, "cs 70 15 -20 0 250"},
        PlaceCase{kMirror, kLine, kText, 5, 150, "cs 50 10 20 0 250"},
        PlaceCase{kMirrorWithinLimit, kLine, kText, 5, 150, "cs 50 10 20 0 250"},
        PlaceCase{kMirrorWithinLimit, kLine, kText, 5, 80, kUnchanged},  // 100-80
        PlaceCase{kNone, kLine, kText, 5, 150, kUnchanged},
        // a text that runs against its line (sigma = -1)
        PlaceCase{kMirror,
                  DimensionLine{5, 0, 5, 60},
                  {-6, 40, 0, -12, "R5"},
                  5,
                  80,
                  "cs 11 40 0 -12 R5"},
        PlaceCase{kMirrorWithinLimit,
                  DimensionLine{5, 0, 5, 60},
                  {-6, 40, 0, -12, "R5"},
                  5,
                  80,
                  "cs 11 40 0 -12 R5"},
        PlaceCase{kMirrorAndTurn,
                  DimensionLine{5, 0, 5, 60},
                  {-6, 40, 0, -12, "R5"},
                  5,
                  80,
                  "cs 16 28 0 12 R5"},
        PlaceCase{
            kTurn, DimensionLine{5, 0, 5, 60}, {-6, 40, 0, -12, "R5"}, 5, 80, "cs -1 28 0 12 R5"}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PlaceDimensionTextTest,
    testing::Values(
        PlaceCase{kMirror, kLine, {50, 25, 20, 0.2, "250"}, 5, 150, "cs 50 10 20 0 250"},  // 0.04
        PlaceCase{kMirrorWithinLimit, kLine, {50, 25, 20, 0.2, "250"}, 5, 80, kUnchanged},
        PlaceCase{kMirror, kLine, {50, 25, 20, -0.3, "250"}, 5, 150, "cs 50 10 20 0 250"},
        PlaceCase{kMirror, kLine, {50, 25, 20, 0.35, "250"}, 5, 150, kUnchanged},  // 0.1225
        PlaceCase{kMirrorAndTurn, kLine, {50, 25, 20, 0.35, "250"}, 5, 150, kUnchanged},
        PlaceCase{kMirror, kLine, {0.3, 25, 20, 0, "250"}, 5, 150, "cs 0 10 20 0 250"},
        // a sloping line fails the parallel test; the half turn tests nothing
        PlaceCase{kMirror, DimensionLine{10, 20, 110, 20.05}, kText, 5, 150, kUnchanged},
        PlaceCase{kMirrorWithinLimit, DimensionLine{10, 20, 110, 20.05}, kText, 5, 150, kUnchanged},
        PlaceCase{kTurn, DimensionLine{10, 20, 110, 20.05}, kText, 5, 150, "cs 70 30 -20 0 250"},
        // the text vector is the line's mirror image in an axis: it passes
        PlaceCase{kMirror,
                  DimensionLine{10, 10, 110, 110},
                  {60, 50, 10, -10, "A"},
                  5,
                  150,
                  "cs 53.5355339059327 56.4644660940672 10 -10 A"},
        PlaceCase{kMirrorWithinLimit, kLine, kText, 5, 100, "cs 50 10 20 0 250"},  // at the limit
        PlaceCase{kMirrorWithinLimit, kLine, kText, 5, 99.995, "cs 50 10 20 0 250"},  // 0.005 over
        PlaceCase{kMirrorWithinLimit, kLine, kText, 5, 99.98, kUnchanged},            // 0.02 over
        PlaceCase{kMirror, DimensionLine{110, 20, 10, 20}, kText, 5, 150, "cs 50 10 20 0 250"},
        PlaceCase{kMirror, kLine, {50, 25, -20, 0, "250"}, 5, 150, "cs 50 20 -20 0 250"},
        PlaceCase{kMirror, kLine, {50, 25, 0.1, 0.2, "250"}, 5, 150, "cs 50 10 0 0 250"},
        // a value whose square is exactly 0.1 as a double is kept: only one below is zero
        PlaceCase{kTurn,
                  kLine,
                  {0.31622776601683794, 25, 20, 0, "250"},
                  5,
                  150,
                  "cs 20.3162277660168 30 -20 0 250"},
        // a line of zero length, as a block whose line has no numbers: only the half turn
        PlaceCase{kTurn, DimensionLine{}, kText, 5, 150, "cs 70 30 -20 0 250"},
        PlaceCase{kMirror, kLine, kText, 0, 150, "cs 50 15 20 0 250"},  // H = 0: exact reflection
        PlaceCase{kTurn, kLine, kText, 0, 150, "cs 70 25 -20 0 250"},
        PlaceCase{
            kMirror, kLine, {50, 25, 20, 0, ""}, 5, 150, "cs 50 10 20 0 "},  // ends in a space
        PlaceCase{kMirror, DimensionLine{1e308, 0, -1e308, 0}, kText, 5, 150,
                  kUnchanged},  // L is infinite: no value
        PlaceCase{kTurn, kLine, {1e308, 25, 20, 0, "250"}, 5, 150, "cs 1e+308 30 -20 0 250"},
        PlaceCase{kMirror, kLine, {50, 25, 1e308, 0, "250"}, 5, 150, "cs 50 10 1e+308 0 250"}));

// The text goes into the moved record as it comes, blanks and double-byte characters included.
INSTANTIATE_TEST_SUITE_P(
    Texts, PlaceDimensionTextTest,
    testing::Values(
        PlaceCase{kMirror, kLine, {50, 25, 20, 0, "R 25"}, 5, 150, "cs 50 10 20 0 R 25"},
        PlaceCase{kMirror, kLine, {50, 25, 20, 0, "R  25"}, 5, 150, "cs 50 10 20 0 R  25"},
        PlaceCase{kMirrorWithinLimit, kLine, {50, 25, 20, 0, "R 25"}, 5, 80, kUnchanged},
        PlaceCase{kTurn,
                  kLine,
                  {50, 25, 20, 0, "\x8C\x61 \x82\x50\x82\x4F"},
                  5,
                  150,
                  "cs 70 30 -20 0 \x8C\x61 \x82\x50\x82\x4F"}));

// Where the placement has no value, the text stays where it is.
INSTANTIATE_TEST_SUITE_P(
    NoValue, PlaceDimensionTextTest,
    testing::Values(PlaceCase{kMirror, DimensionLine{}, kText, 5, 150, kUnchanged},  // zero length
                    PlaceCase{kMirrorAndTurn, DimensionLine{5, 5, 5, 5}, kText, 5, 150, kUnchanged},
                    PlaceCase{kMirrorWithinLimit, DimensionLine{}, kText, 5, 0,
                              kUnchanged},  // passes the length test
                    PlaceCase{kTurn, kLine, {50, 25, 0, 0, "250"}, 5, 150, kUnchanged},
                    PlaceCase{kMirrorAndTurn, kLine, {50, 25, 0, 0, "250"}, 5, 150, kUnchanged},
                    PlaceCase{kTurn, kLine, {50, 25, 0, 0, "250"}, 0, 150, kUnchanged},
                    PlaceCase{kMirror, kLine, {50, 25, 0, 0, "250"}, 5, 150, "cs 50 10 0 0 250"}));

// A block that has had no dimension line of its own: only the half turn, which needs none.
INSTANTIATE_TEST_SUITE_P(
    NoDimensionLine, PlaceDimensionTextTest,
    testing::Values(PlaceCase{kMirrorAndTurn, std::nullopt, kText, 5, 150, kUnchanged},
                    PlaceCase{kMirror, std::nullopt, kText, 5, 150, kUnchanged},
                    PlaceCase{kMirrorWithinLimit, std::nullopt, kText, 5, 150, kUnchanged},
                    PlaceCase{kTurn, std::nullopt, kText, 5, 150, "cs 70 30 -20 0 250"}));

struct ModeCase {
  const char* argument;
  PlacementMode mode;
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << "[" << c.argument << "]"; }

class ParsePlacementModeTest : public testing::TestWithParam<ModeCase> {};

TEST_P(ParsePlacementModeTest, NamesTheMode) {
  EXPECT_EQ(ParsePlacementMode(GetParam().argument), GetParam().mode);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ParsePlacementModeTest,
                         testing::Values(ModeCase{"/M1", kTurn}, ModeCase{"/M2", kMirrorAndTurn},
                                         ModeCase{"/M3", kMirror},
                                         ModeCase{"/M4", kMirrorWithinLimit}, ModeCase{"", kNone},
                                         ModeCase{"/m3", kNone},  // modes are case-sensitive
                                         ModeCase{"-M3", kNone},  // and take no other switch sign
                                         ModeCase{"/M", kNone}, ModeCase{"/M3 ", kNone},
                                         ModeCase{"/M34", kNone}, ModeCase{"M3", kNone}));

// A digit after "/M" that no mode takes names none.
TEST(ParsePlacementModeTest, OtherDigitsNameNoMode) {
  for (char digit = '0'; digit <= '9'; ++digit) {
    const std::string argument = std::string("/M") + digit;
    bool named = false;
    for (const ModeName& name : kModeNames) named = named || name.argument == argument;
    if (!named) {
      EXPECT_EQ(ParsePlacementMode(argument), kNone) << argument;
    }
  }
}

}  // namespace
}  // namespace kavo
