#include "filter/drawing_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/contract.h"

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

// The records before each case: group g has scale g + 1, every class from 1 to 10 height 1,
// and class 1 is selected.
constexpr std::string_view kFirstRecords[] = {"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16",
                                              "hch 1 1 1 1 1 1 1 1 1 1", "cn1"};

struct SelectionCase {
  std::vector<std::string_view> records;  // after kFirstRecords
  std::int32_t layerGroup;
  std::int32_t textClass;
  double textHeight;
};

void PrintTo(const SelectionCase& c, std::ostream* os) {
  for (const std::string_view record : c.records) *os << "[" << record << "]";
}

class DrawingStateSelectionTest : public testing::TestWithParam<SelectionCase> {};

TEST_P(DrawingStateSelectionTest, SelectsLayerGroupAndTextClass) {
  CDrawingState state(Cp932LeadBytes());
  for (const std::string_view record : kFirstRecords) state.TakeRecord(record);
  for (const std::string_view record : GetParam().records) state.TakeRecord(record);
  EXPECT_EQ(state.LayerGroup(), GetParam().layerGroup);
  EXPECT_EQ(state.TextClass(), GetParam().textClass);
  EXPECT_EQ(state.TextHeight(), GetParam().textHeight);
}

INSTANTIATE_TEST_SUITE_P(
    Records, DrawingStateSelectionTest,
    testing::Values(
        SelectionCase{{"lg0"}, 0, 1, 1}, SelectionCase{{"lgf"}, 15, 1, 16},
        SelectionCase{{"lgF"}, 0, 1, 1},   // upper case: group 0
        SelectionCase{{"lg12"}, 2, 1, 3},  // only the last character counts
        SelectionCase{{"lg"}, 0, 1, 1},
        SelectionCase{{"lg\x82\x61"}, 0, 1, 1},  // a trail byte "a" is no "a"
        SelectionCase{{"lg3 trailing fields"}, 3, 1, 4}, SelectionCase{{"lg3", "lg+"}, 0, 1, 1},
        SelectionCase{{"lg5 "}, 5, 1, 6}, SelectionCase{{"lgb x"}, 11, 1, 12},
        SelectionCase{{"lg5!"}, 0, 1, 1}, SelectionCase{{"lg3\t"}, 0, 1, 1},  // a tab is no space
        SelectionCase{{"lg\x82"}, 0, 1, 1},         // a lead byte as the last byte
        SelectionCase{{"lg\x82 5"}, 5, 1, 6},       // a lead byte takes the space after it
        SelectionCase{{"cn0 1 2.5 3"}, 0, 0, 2.5},  // free size: width height spacing
        SelectionCase{{"cn0"}, 0, 0, 0},            // free size of 0
        SelectionCase{{"cn0 1 2.5 3", "cn10"}, 0, 10, 1},
        SelectionCase{{"cn0 1 2.5 3", "cn99"}, 0, 0, 2.5},  // no such class: ignored
        SelectionCase{{"cn0 1 2.5 3", "cn11"}, 0, 0, 2.5},  // one past the last class
        SelectionCase{{"cn0 1 2.5 3", "cn-1"}, 0, 0, 2.5},
        SelectionCase{{"cn0 1 2.5 3", "cn003"}, 0, 0, 2.5},      // five bytes: no class record
        SelectionCase{{"cn0 1 2.5 3", "cn1\x82\xa0"}, 0, 1, 1},  // four characters: class 1
        SelectionCase{{"cn0 1 2.5 3", "cn\x82`12"}, 0, 0, 2.5},  // "cnＡ12": five
        SelectionCase{{"cnab 1 4 1"}, 0, 0, 4},                  // "ab" reads as class 0
        SelectionCase{{"hs 3"}, 0, 1, 3},                        // a short "hs": the rest 0
        SelectionCase{{"hs 3", "lg1"}, 1, 1, 0}, SelectionCase{{"hch 2"}, 0, 1, 2},
        SelectionCase{{"cn0 1 2.5 3", "hch 9"}, 0, 0, 2.5},  // "hch" leaves the free size
        SelectionCase{{"hcw 7 7", "hcd 9 9"}, 0, 1, 1},      // width and spacing unused
        SelectionCase{{"HS 9"}, 0, 1, 1},                    // keywords are case-sensitive
        SelectionCase{{"hs 0.5"}, 0, 1, 0.5},                // a drawing at 2:1
        SelectionCase{{"hs 2.25 7"}, 0, 1, 2.25}, SelectionCase{{"hs 1e1"}, 0, 1, 10}));

TEST(DrawingStateTest, ReadsTheDimensionLineOfTheBlock) {
  CDrawingState state(Cp932LeadBytes());
  EXPECT_EQ(state.TakeRecord("msg").kind, CDrawingState::RecordKind::kBlockStart);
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

// The layer group is the keyword's last character as the code page cuts it: where a byte of
// "lg" is a lead byte, the one after it belongs to that character.
TEST(DrawingStateTest, LayerGroupByTheCharactersOfTheCodePage) {
  LeadByteTable lead{};
  lead[static_cast<unsigned char>('g')] = true;
  CDrawingState state(lead);
  state.TakeRecord("lg3");
  EXPECT_EQ(state.LayerGroup(), 0);
  state.TakeRecord("lg3 4");
  EXPECT_EQ(state.LayerGroup(), 0);
  // "lg" one character, then one that takes the space after it.
  LeadByteTable leadL{};
  leadL[static_cast<unsigned char>('l')] = true;
  leadL[0x82] = true;
  CDrawingState stateL(leadL);
  stateL.TakeRecord("lg\x82 5");
  EXPECT_EQ(stateL.LayerGroup(), 5);
}

// A block read elsewhere selects a class of the table: the builds that check contracts stop
// at any other, naming the rule.
TEST(DrawingStateTest, ABlockOfNoClassOfTheTableStopsTheProgram) {
  if (!platform::kContractsChecked) GTEST_SKIP() << "this build does not check contracts";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const std::int32_t textClass : {-1, CDrawingState::kTextClasses}) {
    SCOPED_TRACE(textClass);
    EXPECT_DEATH(StateAfter({"msg"}).TakeBlock({0, 0, 1, 0}, textClass),
                 "a block selects a class of the table");
  }
}

}  // namespace
}  // namespace kavo
