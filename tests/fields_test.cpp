#include "text/fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/contract.h"
#include "test_util.h"

namespace kavo {
namespace {

std::vector<std::string> Fields(const FieldTable& table) {
  std::vector<std::string> fields;
  for (int n = 0; n < FieldTable::kSlots && !table[n].empty(); ++n) fields.emplace_back(table[n]);
  return fields;
}

struct SplitCase {
  const char* line;
  std::vector<std::string> fields;
};

class SplitTest : public testing::TestWithParam<SplitCase> {};

// A slot number outside the table: the builds that check contracts stop, naming the rule.
TEST(FieldTableTest, ASlotOutsideTheTableStopsTheProgram) {
  if (!platform::kContractsChecked) GTEST_SKIP() << "this build does not check contracts";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FieldTable table;
  table.Split("a b", Cp932LeadBytes());
  for (const int n : {-1, FieldTable::kSlots}) {
    EXPECT_DEATH(static_cast<void>(table[n]), "a field slot from 0 to kSlots - 1") << n;
  }
}

TEST_P(SplitTest, FillsSlotsWithTheNonEmptyPieces) {
  FieldTable table;
  table.Split(GetParam().line, Cp932LeadBytes());
  EXPECT_EQ(Fields(table), GetParam().fields);
  for (int n = static_cast<int>(GetParam().fields.size()); n < FieldTable::kSlots; ++n) {
    EXPECT_TRUE(table[n].empty()) << "slot " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SplitTest,
    testing::Values(
        SplitCase{"a b c", {"a", "b", "c"}},
        SplitCase{"  a   b ", {"a", "b"}},  // runs of spaces count as one
        SplitCase{"", {}}, SplitCase{"     ", {}},
        SplitCase{"a\tb c", {"a\tb", "c"}},  // a tab is part of a field
        SplitCase{"\x95\xB6\x8E\x9A \x90\xA1\x96\x40", {"\x95\xB6\x8E\x9A", "\x90\xA1\x96\x40"}},
        SplitCase{"\x81 b c", {"\x81 b", "c"}},            // lead byte swallows the space
        SplitCase{"\x81 bcdefg h", {"\x81 bcdefg", "h"}},  // ...in eight bytes read at once too
        SplitCase{"ab \x81", {"ab", "\x81"}},     // lone lead byte at the end is the last field
        SplitCase{"ab \x81  ", {"ab", "\x81 "}},  // ...and takes one following space with it
        SplitCase{"\x82\x20\x82\x60", {"\x82\x20\x82\x60"}},  // 0x20 as a trail byte
        SplitCase{"x\xA0 y", {"x\xA0", "y"}},                 // 0xA0 is a character of its own
        // The edges of the two lead-byte ranges, 0x81 to 0x9F and 0xE0 to 0xFC.
        SplitCase{"\x80 a \x81 b", {"\x80", "a", "\x81 b"}},
        SplitCase{"\x9F a \xE0 b", {"\x9F a", "\xE0 b"}},
        SplitCase{"\xDF a \xFC b \xFD c", {"\xDF", "a", "\xFC b", "\xFD", "c"}}));

TEST(SplitTest, EverySplitEmptiesEverySlot) {
  FieldTable table;
  std::string longLine;
  for (int n = 0; n < 18; ++n) longLine.append("f").append(std::to_string(n)).append(" ");
  table.Split(longLine, Cp932LeadBytes());
  EXPECT_EQ(table[17], "f17");
  table.Split("a b c", Cp932LeadBytes());
  for (int n = 3; n < FieldTable::kSlots; ++n) EXPECT_TRUE(table[n].empty()) << "slot " << n;
}

TEST(SplitTest, KeepsTwentyFieldsAndDropsTheRest) {
  FieldTable table;
  std::string line;
  for (int n = 0; n < 25; ++n) line.append("f").append(std::to_string(n)).append(" ");
  table.Split(line, Cp932LeadBytes());
  EXPECT_EQ(table[0], "f0");
  EXPECT_EQ(table[19], "f19");
}

TEST(SplitTest, NulBytesAreOrdinaryBytes) {
  FieldTable table;
  table.Split(std::string_view("a\0b c", 5), Cp932LeadBytes());
  EXPECT_EQ(table[0], std::string_view("a\0b", 3));
  EXPECT_EQ(table[1], "c");
}

TEST(SplitTest, ViewsOutliveTheLinePassedIn) {
  FieldTable table;
  {
    std::string line = "cs 1 2 3 4 text";
    table.Split(line, Cp932LeadBytes());
    line.assign(line.size(), 'x');
  }
  EXPECT_EQ(table[5], "text");
}

struct RestCase {
  const char* line;
  int field;
  const char* text;
};

class RestOfFieldsTest : public testing::TestWithParam<RestCase> {};

// The scan walks past the fields before the text, then takes the rest. The line is looked at
// in a heap block of its own size, where the sanitizer build sees a read past its end, and as
// the front of a longer text that goes on with a space (a last line without a line end, in the
// record buffer before older bytes), where such a read changes the answer in every build.
TEST_P(RestOfFieldsTest, SpansToTheLastField) {
  const LeadByteTable lead = Cp932LeadBytes();
  const std::string_view text = GetParam().line;
  const test::HeapText bytes(text);
  const std::string followed = std::string(text) + " ";
  for (const std::string_view line :
       {bytes.View(), std::string_view(followed).substr(0, text.size())}) {
    std::size_t pos = 0;
    for (int k = 0; k < GetParam().field; ++k) NextField(line, pos, lead);
    EXPECT_EQ(RestOfFields(line, pos, lead), GetParam().text) << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RestOfFieldsTest,
    testing::Values(RestCase{"cs 1 2 3 4 250", 5, "250"},
                    RestCase{"cs 1 2 3 4 R  25  ", 5, "R  25"},  // inner blanks kept
                    RestCase{"cs 1 2 3 4", 5, ""},
                    RestCase{"cs 1 2 3 4 ab\x81 ", 5, "ab\x81 "},  // the space is a trail byte
                    RestCase{"a b", 0, "a b"},
                    RestCase{"cs 1 2 3 4  \x81", 5, "\x81"}));  // a lead byte at the very end

TEST(NextFieldTest, WalksTheFields) {
  const std::string_view line = "  hs 1\t2  3 ";
  std::size_t pos = 0;
  const LeadByteTable lead = Cp932LeadBytes();
  EXPECT_EQ(NextField(line, pos, lead), "hs");
  EXPECT_EQ(NextField(line, pos, lead), "1\t2");
  EXPECT_EQ(NextField(line, pos, lead), "3");
  EXPECT_EQ(NextField(line, pos, lead), "");
  EXPECT_EQ(pos, line.size());
}

}  // namespace
}  // namespace kavo
