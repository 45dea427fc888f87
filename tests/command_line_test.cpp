#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kavo {
namespace {

struct ParseCase {
  std::vector<std::string> arguments;
  ShellCommand command;
  std::string fileName;
};

class ParseCommandLineTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, DecidesWhetherTheJobRuns) {
  const CommandLineInfo info = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(info.shellCommand, GetParam().command);
  EXPECT_EQ(info.fileName, GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseCommandLineTest,
    testing::Values(
        ParseCase{{}, ShellCommand::kFileNew, ""},
        ParseCase{{"/M4", "/L100", "/L80"}, ShellCommand::kFileNew, ""},
        ParseCase{{"-M3", "-L1", ""}, ShellCommand::kFileNew, ""},  // an empty argument is no name
        ParseCase{{"/M3", "drawing.jww"}, ShellCommand::kFileOpen, "drawing.jww"},
        ParseCase{{"a.jww", "b.jww"}, ShellCommand::kFileOpen, "a.jww"},  // the first name counts
        ParseCase{{"/M3", "/p"}, ShellCommand::kOther, ""},
        ParseCase{{"/pt"}, ShellCommand::kOther, ""}, ParseCase{{"-dde"}, ShellCommand::kOther, ""},
        ParseCase{{"/P"}, ShellCommand::kFileNew, ""},  // "p" is compared with regard to case
        ParseCase{{"/unregSERVER"}, ShellCommand::kOther, ""},
        ParseCase{{"-UNREGISTER"}, ShellCommand::kOther, ""},
        // Ten letters like "Unregister" but the first or the last: an ordinary switch.
        ParseCase{{"/Xnregister"}, ShellCommand::kFileNew, ""},
        ParseCase{{"/Unregistex"}, ShellCommand::kFileNew, ""},
        ParseCase{{"/p", "x.jww"}, ShellCommand::kOther, "x.jww"},  // printing is no opening
        ParseCase{{"/Embedding"}, ShellCommand::kFileNew, ""},
        ParseCase{{"/automation"}, ShellCommand::kFileNew, ""}));

}  // namespace
}  // namespace kavo
