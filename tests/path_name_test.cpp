// The window framework's file name of a path. Its code is portable; here it runs in the POSIX
// code page, Shift-JIS, which is the Japanese Windows one.
#include "framework/path_name.h"

#include <gtest/gtest.h>

#include <string>

namespace kavo::framework {
namespace {

struct NameCase {
  const char* path;
  const char* name;
};

class FileNamePartTest : public testing::TestWithParam<NameCase> {};

TEST_P(FileNamePartTest, IsWhatFollowsTheLastSeparator) {
  EXPECT_EQ(FileNamePart(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FileNamePartTest,
    testing::Values(NameCase{"C:\\drawings\\a.jww", "a.jww"},
                    NameCase{"C:/drawings/a.jww", "a.jww"}, NameCase{"C:a.jww", "a.jww"},
                    NameCase{"a.jww", "a.jww"}, NameCase{"C:\\drawings\\", ""}, NameCase{"", ""},
                    // 表 (0x95 0x5C) and ソ (0x83 0x5C): their second byte is no "\".
                    NameCase{"C:\\\x90\x7D\x96\xCA\\\x95\x5C.jww", "\x95\x5C.jww"},  // 図面\表.jww
                    NameCase{"C:\\drawings\\\x83\x7E\x83\x5C", "\x83\x7E\x83\x5C"},  // ミソ
                    NameCase{"C:\\\x88\xEA\x97\x97\x95\x5C\\a.jww", "a.jww"},  // 一覧表\a.jww
                    // メ (0x83 0x81) ends in a lead byte's value: the "\" after it is a real one.
                    NameCase{"C:\\\x83\x41\x83\x6A\x83\x81\\a.jww", "a.jww"},  // アニメ\a.jww
                    // A half-width ｱ (0xB1) is one byte: the "\" after it is a real one too.
                    NameCase{"C:\\\xB1\\a.jww", "a.jww"},
                    NameCase{"C:\\drawings\\a\x95", "a\x95"}));  // a lead byte at the very end

}  // namespace
}  // namespace kavo::framework
