#include "filter/drawing_state.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <ostream>
#include <string_view>

namespace kavo {
namespace {

CDrawingState StateAfter(std::initializer_list<std::string_view> records) {
  CDrawingState state(Cp932LeadBytes());
  for (std::string_view record : records) state.TakeRecord(record);
  return state;
}

TEST(DrawingStateTest, TextHeightIsTheScaleOfTheGroupTimesTheHeightOfTheClass) {
  EXPECT_EQ(StateAfter({}).TextHeight(), 0.0);  // before any header record
  const CDrawingState state =
      StateAfter({"hs 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 4", "hch 9 9 9 9 9 9 9 9 9 1.25",
                  "hcw 9 9 9 9 9 9 9 9 9 99",  // width and spacing play no part
                  "hcd 9 9 9 9 9 9 9 9 9 99", "lgf", "cn10"});
  EXPECT_EQ(state.TextHeight(), 5.0);
}

TEST(DrawingStateTest, ReadsTheDimensionLineOfTheBlock) {
  CDrawingState state(Cp932LeadBytes());
  EXPECT_EQ(state.TakeRecord("msg").kind, CDrawingState::RecordKind::kOther);
  EXPECT_EQ(state.BlockDimensionLine(), std::nullopt);
  EXPECT_EQ(state.TakeRecord(" 10 20 110 20 7 8 9").kind,
            CDrawingState::RecordKind::kDimensionLine);
  ASSERT_TRUE(state.BlockDimensionLine());
  const DimensionLine line = *state.BlockDimensionLine();
  EXPECT_EQ(line.x1, 10);  // further fields are not read
  EXPECT_EQ(line.y1, 20);
  EXPECT_EQ(line.x2, 110);
  EXPECT_EQ(line.y2, 20);
  state.TakeRecord("5 6");  // a field the line lacks reads as 0
  EXPECT_EQ(state.BlockDimensionLine()->x2, 0);
  EXPECT_EQ(state.BlockDimensionLine()->y2, 0);
}

TEST(DrawingStateTest, RecordOfBlanksOnlyIsNoneOfTheKinds) {
  CDrawingState state = StateAfter({"msg", "10 20 110 20"});
  // The walk over leading blanks stops at the record's end (the sanitizer build checks it).
  for (const std::string_view blanks : {"", " ", "   "}) {
    EXPECT_EQ(state.TakeRecord(blanks).kind, CDrawingState::RecordKind::kOther);
  }
  ASSERT_TRUE(state.BlockDimensionLine());
  EXPECT_EQ(state.BlockDimensionLine()->x2, 110);  // still the block's line
}

struct TextCase {
  const char* record;
  DimensionText expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << "[" << c.record << "]"; }

class DimensionTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(DimensionTextTest, ReadsTheNumbersAsWrittenAndTheWholeText) {
  CDrawingState state = StateAfter({"msg"});
  const CDrawingState::Record record = state.TakeRecord(GetParam().record);
  ASSERT_EQ(record.kind, CDrawingState::RecordKind::kDimensionText);
  const DimensionText& text = record.text;
  const DimensionText& expected = GetParam().expected;
  EXPECT_EQ(text.x, expected.x);
  EXPECT_EQ(text.y, expected.y);
  EXPECT_EQ(text.vx, expected.vx);
  EXPECT_EQ(text.vy, expected.vy);
  EXPECT_EQ(text.text, expected.text);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DimensionTextTest,
    testing::Values(TextCase{"cs 50 25 20 0 250", {50, 25, 20, 0, "250"}},
                    TextCase{"cs  50   25  20 0 250", {50, 25, 20, 0, "250"}},
                    TextCase{"  cs 50 25 20 0 250", {50, 25, 20, 0, "250"}},
                    // the small-value rule is the placement's: the value as written
                    TextCase{"cs 50 25 20 0.2 250", {50, 25, 20, 0.2, "250"}},
                    TextCase{"cs 50 25 20 0 R 25", {50, 25, 20, 0, "R 25"}},
                    TextCase{"cs 50 25 20 0 R  25  ", {50, 25, 20, 0, "R  25"}},
                    TextCase{"cs 50 25 20 0", {50, 25, 20, 0, ""}},
                    TextCase{"cs 50 25", {50, 25, 0, 0, ""}},
                    TextCase{"cs 50 25 20 0 \x8C\x61 \x82\x50\x82\x4F",
                             {50, 25, 20, 0, "\x8C\x61 \x82\x50\x82\x4F"}}));

TEST(DrawingStateTest, ATextRecordOutsideABlockIsNoDimensionText) {
  CDrawingState state(Cp932LeadBytes());
  EXPECT_EQ(state.TakeRecord("cs 50 25 20 0 250").kind, CDrawingState::RecordKind::kOther);
  state.TakeRecord("msg");
  EXPECT_EQ(state.TakeRecord("csx 50 25 20 0 250").kind, CDrawingState::RecordKind::kOther);
  state.TakeRecord("#");
  EXPECT_EQ(state.TakeRecord("cs 50 25 20 0 250").kind, CDrawingState::RecordKind::kOther);
}

}  // namespace
}  // namespace kavo
