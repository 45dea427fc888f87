#include "batch/rewrite_batch_file.h"

#include <gtest/gtest.h>

#include <string>

#include "batch/batch_entry.h"
#include "platform/contract.h"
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

INSTANTIATE_TEST_SUITE_P(
    Entries, BatchEntryTest,
    testing::Values(EntryCase{"/L80", true}, EntryCase{"/L12.5", true}, EntryCase{"-L1e3", true},
                    // The first and last of each range, and the byte just outside each end.
                    EntryCase{"azAZ09", true}, EntryCase{"`", false}, EntryCase{"{", false},
                    EntryCase{"@", false}, EntryCase{"[", false}, EntryCase{":", false},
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

TEST(RewriteBatchLinesTest, RewritesThePromptAndTheCommandLine) {
  MemorySource in("@echo off\r\nREM #c old prompt\r\nkavom.exe /M2 x y\na b c");
  std::string saki;
  MemorySink out(saki);
  RecordStream lines(in, out);
  RewriteBatchLines(lines, "/L80", Cp932LeadBytes());
  EXPECT_EQ(saki,
            "@echo off\r\n"
            "REM #c \x90\xA1\x96\x40\x92\xB7\x82\xB3\x8E\x77\x92\xE8 (\x96\xB3\x8E\x77\x92\xE8-->"
            "\x91\x4F\x89\xF1\x92\x6C /L80) --> :/_/L\r\n"
            "kavom.exe /M4 /L80 %1\r\na b c\r\n");
}

// A setting that may not go into a batch file: the builds that check contracts stop before any
// line is written, naming the rule.
TEST(RewriteBatchLinesTest, AnUnsafeSettingStopsTheProgram) {
  if (!platform::kContractsChecked) GTEST_SKIP() << "this build does not check contracts";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        MemorySource in("kavom.exe /M2 x y\r\n");
        std::string saki;
        MemorySink out(saki);
        RecordStream lines(in, out);
        RewriteBatchLines(lines, "/L80&del *.*", Cp932LeadBytes());
      },
      "a batch setting that IsSafeBatchEntry accepts");
}

}  // namespace
}  // namespace kavo
