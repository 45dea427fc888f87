#include "app/kavo_doc.h"

#include <gtest/gtest.h>

#include <string>

#include "test_util.h"

namespace kavo {
namespace {

TEST(ApplyLengthArgumentTest, TakesTheLimitFromTheSettingInForce) {
  struct Row {
    const char* setting;
    const char* input;
    double limit;
    const char* settingAfter;
  };
  const Row rows[] = {
      {"/L12.5", "", 12.5, "/L12.5"},
      {"/L12.5", "/L7", 7.0, "/L7"},
      {"/L12.5", "/L", 12.5, "/L12.5"},  // the prefix alone: nothing typed, the previous value
      {"/L12.5", "/", 12.5, "/L12.5"},
      {"/L", "", 0.0, "/L"},
      {"", "", 0.0, ""},
      {"\x82\x50"
       "2",
       "", 2.0,
       "\x82\x50"
       "2"},  // bytes are counted, not characters
  };
  for (const Row& row : rows) {
    test::ScopedWorkDir dir;
    CKavoDoc doc({"/M4", row.setting, row.input});
    doc.ApplyLengthArgument();
    EXPECT_EQ(doc.LengthLimit(), row.limit) << row.setting << " " << row.input;
    EXPECT_EQ(doc.LengthSetting(), row.settingAfter);
  }
}

// "/L" alone is what the CAD program passes when the user just presses Enter.
TEST(ApplyLengthArgumentTest, ThePrefixAloneWritesNoBatchFile) {
  test::ScopedWorkDir dir;
  test::WriteFile("moto.bat", "kavom.exe /M4 /L100 %1\r\n");
  CKavoDoc doc({"/M4", "/L100", "/L"});
  doc.ApplyLengthArgument();
  EXPECT_FALSE(test::FileExists("saki.bat"));
  EXPECT_EQ(doc.LengthLimit(), 100.0);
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
