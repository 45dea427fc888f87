/*
 * Tests which length entries may enter a batch command line, how the rewrite turns moto.bat into
 * saki.bat, and where the length limit comes from. The entry check is called directly with a table
 * of strings. The other tests set a CKavoDoc's fields by hand, call one step and read the result
 * back from its fields or from the written file.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/kavo_doc.h"
#include "batch/batch_entry.h"
#include "test_util.h"

namespace kavo {
namespace {

struct EntryCase {
  const char* entry;
  bool safe;
};

class BatchEntryTest : public testing::TestWithParam<EntryCase> {};

TEST_P(BatchEntryTest, AcceptsOnlyLengthCharacters) {
  EXPECT_EQ(IsSafeBatchEntry(GetParam().entry), GetParam().safe) << GetParam().entry;
}

// Characters are judged, not form: /L with no number passes.
INSTANTIATE_TEST_SUITE_P(
    Entries, BatchEntryTest,
    testing::Values(EntryCase{"/L80", true}, EntryCase{"/L12.5", true}, EntryCase{"-L1e3", true},
                    EntryCase{"/L+1.5E-2", true}, EntryCase{"/L", true},
                    EntryCase{"/L80&del *.*", false},  // command separator
                    EntryCase{"/L80|x", false}, EntryCase{"/L80>x", false},
                    EntryCase{"/L80<x", false}, EntryCase{"/L80^", false},  // escape
                    EntryCase{"/L%PATH%", false},                           // variable expansion
                    EntryCase{"/L!x!", false},                              // delayed expansion
                    EntryCase{"/L\"80", false},                             // quote
                    EntryCase{"/L80 x", false},  // a blank splits the argument
                    EntryCase{"/L80\tx", false}, EntryCase{"/L80\rx", false},
                    EntryCase{"/L80\nx", false},  // a new line: a new command
                    EntryCase{"/L80(", false}, EntryCase{"/L80,", false}, EntryCase{"/L80;", false},
                    EntryCase{"/L80=", false}, EntryCase{"/L\x82\x4F", false},  // Shift-JIS digit
                    EntryCase{"/L\xA0", false}));

TEST(RewriteBatchFileTest, LeavesTheLastLinesFieldsInTheSlots) {
  test::ScopedWorkDir dir;
  // The first line has three fields and the second four, so y in slot 3 can only come from the
  // last line.
  test::WriteFile("moto.bat", "a b c\r\nkavom.exe /M2 x y\r\n");
  CKavoDoc doc({});
  doc.m_strLengthArg = "/L80";
  doc.RewriteBatchFile();
  EXPECT_EQ(test::ReadFile("saki.bat"), "a b c\r\nkavom.exe /M4 /L80 %1\r\n");
  EXPECT_EQ(doc.m_strField[3], "y");
}

TEST(ApplyLengthArgumentTest, TakesTheLimitFromTheSettingInForce) {
  struct Row {
    const char* setting;
    const char* input;
    double limit;
  };
  // The limit is read after the first two bytes, so 0x82 0x50 followed by 2 gives 2. That literal
  // is split because \x50 would otherwise take the 2 as a further hex digit.
  const Row rows[] = {
      {"/L12.5", "", 12.5},
      {"/L12.5", "/L7", 7.0},
      {"/L12.5", "/L", 0.0},  // a two-byte entry still replaces the setting
      {"/L", "", 0.0},
      {"", "", 0.0},
      {"\x82\x50"
       "2",
       "", 2.0},  // bytes are counted, not characters
  };
  for (const Row& row : rows) {
    test::ScopedWorkDir dir;
    CKavoDoc doc({});
    doc.m_strLengthArg = row.setting;
    doc.m_strInput = row.input;
    doc.ApplyLengthArgument();
    EXPECT_EQ(doc.m_dLengthLimit, row.limit) << row.setting << " " << row.input;
    // A non-empty input replaces the setting; an empty one leaves it.
    EXPECT_EQ(doc.m_strLengthArg, *row.input ? row.input : row.setting);
  }
}

}  // namespace
}  // namespace kavo
