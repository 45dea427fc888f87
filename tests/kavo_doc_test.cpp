#include "app/kavo_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "batch/rewrite_batch_file.h"
#include "platform/contract.h"
#include "test_util.h"

namespace kavo {
namespace {

const std::string kMoto(kBatchFileName);
const std::string kSaki(kRewrittenBatchFileName);

TEST(ApplyLengthArgumentTest, TakesTheLimitFromTheSettingInForce) {
  struct Row {
    const char* setting;
    const char* input;
    bool taken;
    double limit;
    const char* settingAfter;
  };
  const Row rows[] = {
      {"/L12.5", "", true, 12.5, "/L12.5"},
      {"/L12.5", "/L7", true, 7.0, "/L7"},
      // The prefix alone: nothing typed, the previous value.
      {"/L12.5", "/L", true, 12.5, "/L12.5"},
      {"/L12.5", "/", true, 12.5, "/L12.5"},
      {"/L", "", true, 0.0, "/L"},
      {"", "", true, 0.0, ""},
      {"\x82\x50"
       "2",
       "", true, 2.0,
       "\x82\x50"
       "2"},                                       // bytes are counted, not characters
      {"/L12.5", "/L80mm", true, 80.0, "/L80mm"},  // the number, then other allowed bytes
      {"/L12.5", "/L0", true, 0.0, "/L0"},
      {"/L12.5", "/L+80", true, 80.0, "/L+80"},
      {"/L12.5", "/L-0", true, 0.0, "/L-0"},  // zero, not below it
      {"/L12.5", "/L.5", true, 0.5, "/L.5"},
      // Refused: the stored setting stays in force.
      {"/L12.5", "/L/L80", false, 12.5, "/L12.5"},  // the user typed the /L the CAD program adds
      {"/L12.5", "/Labc", false, 12.5, "/L12.5"},   // no number
      {"/L12.5", "/L.", false, 12.5, "/L12.5"},
      {"/L12.5", "/L-", false, 12.5, "/L12.5"},
      {"/L12.5", "/Le5", false, 12.5, "/L12.5"},  // an exponent without a number before it
      {"/L12.5", "/L-5", false, 12.5, "/L12.5"},  // below 0: no dimension line is shorter
      {"/L12.5", "/L-.5", false, 12.5, "/L12.5"},
      {"/L12.5", "/L\x82\x57\x82\x4F", false, 12.5, "/L12.5"},  // "８０", full-width digits
      {"/L12.5", "/L80&del *.*", false, 12.5, "/L12.5"},
  };
  for (const Row& row : rows) {
    test::ScopedWorkDir dir;
    CKavoDoc doc({"/M4", row.setting, row.input});
    EXPECT_EQ(doc.ApplyLengthArgument(), row.taken) << row.setting << " " << row.input;
    EXPECT_EQ(doc.LengthLimit(), row.limit) << row.setting << " " << row.input;
    EXPECT_EQ(doc.LengthSetting(), row.settingAfter);
  }
}

// A refused entry changes nothing: one report naming it, no saki.bat, and jwc_temp.txt as the
// CAD program wrote it (still "hq", so the CAD program takes the run as not done), never
// filtered with a limit read out of the refused text.
TEST(ApplyLengthArgumentTest, ARefusedEntryChangesNothing) {
  const char* const entries[] = {
      "/L/L80",              // no number
      "/L-5",                // below 0
      "/L\x82\x57\x82\x4F",  // bytes that may not go into a batch file
  };
  const std::string moto = "kavom.exe /M4 /L100 %1\r\n";
  const std::string drawing = test::CrLf(
      {"hq", "hs 2", "hch 2.5", "lg0", "cn1", "msg", "10 20 110 20", "cs 50 25 20 0 a", "#"});
  for (const char* entry : entries) {
    test::ScopedWorkDir dir;
    test::WriteFile(kMoto, moto);
    test::WriteFile("temp.txt", drawing);
    test::WriteFile("jwc_temp.txt", drawing);
    CKavoDoc doc({"/M4", "/L100", entry});
    test::CapturedStderr captured;
    doc.OnNewDocument();
    const std::string reports = captured.Take();
    EXPECT_EQ(reports.rfind(std::string("kavom: ") + entry + ": ", 0), 0u) << reports;
    EXPECT_EQ(std::count(reports.begin(), reports.end(), '\n'), 1) << reports;
    EXPECT_EQ(test::ReadFile("jwc_temp.txt"), drawing) << entry;
    EXPECT_FALSE(test::FileExists("jwc_temp.txt.new")) << entry;
    EXPECT_FALSE(test::FileExists(kSaki)) << entry;
    EXPECT_EQ(test::ReadFile(kMoto), moto);
    EXPECT_EQ(doc.LengthSetting(), "/L100");
  }
}

// "/L" alone is what the CAD program passes when the user just presses Enter.
TEST(ApplyLengthArgumentTest, ThePrefixAloneWritesNoBatchFile) {
  test::ScopedWorkDir dir;
  test::WriteFile(kMoto, "kavom.exe /M4 /L100 %1\r\n");
  CKavoDoc doc({"/M4", "/L100", "/L"});
  doc.ApplyLengthArgument();
  EXPECT_FALSE(test::FileExists(kSaki));
  EXPECT_EQ(doc.LengthLimit(), 100.0);
}

// Only a setting that may go into a batch file reaches the rewrite: the builds that check
// contracts stop at any other before a file is opened, naming the rule.
TEST(RewriteBatchFileTest, AnUnsafeSettingStopsTheProgram) {
  if (!platform::kContractsChecked) GTEST_SKIP() << "this build does not check contracts";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CKavoDoc doc({"/M4", "/L80&del *.*"});
  EXPECT_DEATH(doc.RewriteBatchFile(), "a batch setting that IsSafeBatchEntry accepts");
}

// The CAD program takes a file that still begins "hq" as a filter that did not run, and one
// that begins "hd" as the new contents of the selection: a failed run must leave its own.
TEST(FilterDrawingFileTest, MissingInputLeavesTheOutputAsItWas) {
  test::ScopedWorkDir dir;
  test::WriteFile("jwc_temp.txt", "hq\r\nas the CAD program wrote it\r\n");
  CKavoDoc doc({"/M3"});
  doc.OnNewDocument();
  EXPECT_EQ(test::ReadFile("jwc_temp.txt"), "hq\r\nas the CAD program wrote it\r\n");
  EXPECT_FALSE(test::FileExists("jwc_temp.txt.new"));
}

TEST(FilterDrawingFileTest, ResultReplacesTheOutput) {
  test::ScopedWorkDir dir;
  test::WriteFile("jwc_temp.txt", "hq\r\nold\r\n");
  test::WriteFile("temp.txt", "hq\r\nnew\r\n");
  CKavoDoc doc({"/M3"});
  doc.OnNewDocument();
  EXPECT_EQ(test::ReadFile("jwc_temp.txt"), "hd\r\nnew\r\n");
  EXPECT_FALSE(test::FileExists("jwc_temp.txt.new"));
}

}  // namespace
}  // namespace kavo
