#include "text/line_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "test_util.h"

namespace kavo {
namespace {

std::vector<std::string> ReadAll(const std::string& bytes) {
  test::WriteFile("in.txt", bytes);
  LineReader reader("in.txt");
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.ReadLine(line)) lines.emplace_back(line);
  return lines;
}

// The input as ReadLines hands it over, pieces joined; checks that each piece is whole lines.
std::string ReadAllAsBlocks(const std::string& bytes) {
  test::WriteFile("in.txt", bytes);
  LineReader reader("in.txt");
  std::string joined;
  std::string_view lines;
  bool lastLineSeen = false;
  while (reader.ReadLines(lines)) {
    EXPECT_FALSE(lines.empty());
    EXPECT_FALSE(lastLineSeen) << "a piece after the one without a line end";
    lastLineSeen = lines.back() != '\n';
    joined.append(lines);
  }
  return joined;
}

// The lines of `bytes` by the rules, the slow and obvious way.
std::vector<std::string> Reference(std::string bytes) {
  bytes = bytes.substr(0, bytes.find('\x1A'));
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += bytes[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

struct ReadCase {
  std::string bytes;
  std::vector<std::string> lines;
};

class LineReaderTest : public testing::TestWithParam<ReadCase> {};

TEST_P(LineReaderTest, HandsBackTheLines) {
  test::ScopedWorkDir dir;
  EXPECT_EQ(ReadAll(GetParam().bytes), GetParam().lines);
  const std::string& bytes = GetParam().bytes;
  EXPECT_EQ(ReadAllAsBlocks(bytes), bytes.substr(0, bytes.find('\x1A')));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LineReaderTest,
    testing::Values(ReadCase{"", {}}, ReadCase{"a\r\nb\n", {"a", "b"}},
                    ReadCase{"a\r\nb", {"a", "b"}},  // last line without line end
                    ReadCase{"\n\r\n", {"", ""}},    // empty lines count
                    ReadCase{"a\rb\r\n", {"a\rb"}},  // a lone CR stays
                    ReadCase{"a\r\r\n", {"a\r"}},    // only the CR right before LF goes
                    ReadCase{"a\r", {"a\r"}},
                    ReadCase{"a\nb\x1A"
                             "c\nd\n",
                             {"a", "b"}},  // Ctrl-Z ends the input
                    ReadCase{"\x1A"
                             "a\n",
                             {}},
                    ReadCase{std::string("a\0b\n", 4), {std::string("a\0b", 3)}}));

TEST(LineReaderTest, LinesAcrossBlocksAndLongerThanABlock) {
  test::ScopedWorkDir dir;
  std::mt19937 random(42);
  std::string bytes;
  while (bytes.size() < 3'000'000) {
    const std::size_t length = random() % 5 == 0 ? random() % 400'000 : random() % 100;
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('a' + random() % 26);
    const unsigned end = random() % 4;
    bytes += end == 0 ? "\n" : end == 1 ? "\r\n" : end == 2 ? "\r" : "\r\r\n";
  }
  EXPECT_EQ(ReadAll(bytes), Reference(bytes));
  EXPECT_EQ(ReadAllAsBlocks(bytes), bytes);
  // A CR LF split by the block boundary, and Ctrl-Z deep in the file.
  std::string boundary(128 * 1024 - 1, 'x');
  boundary += "\r\nnext\n";
  boundary += std::string(300'000, 'y') + "\x1A" + "gone\n";
  EXPECT_EQ(ReadAll(boundary), Reference(boundary));
  EXPECT_EQ(ReadAllAsBlocks(boundary), boundary.substr(0, boundary.find('\x1A')));
  // Ctrl-Z in the first read, and more after it than that read took: nothing after it comes
  // back with a later read.
  const std::string early = "first\r\n\x1A" + std::string(1024 * 1024, 'z') + "\r\n";
  EXPECT_EQ(ReadAll(early), Reference(early));
  EXPECT_EQ(ReadAllAsBlocks(early), "first\r\n");
}

TEST(LineReaderTest, MissingFileFailsWithTheNameAsGiven) {
  test::ScopedWorkDir dir;
  try {
    LineReader reader("temp.txt");
    FAIL() << "opened a missing file";
  } catch (const FileError& failure) {
    EXPECT_EQ(failure.fileName, "temp.txt");
  }
}

TEST(LineWriterTest, EndsEveryLineWithCrLf) {
  test::ScopedWorkDir dir;
  test::WriteFile("out.txt", "old contents that must go");
  LineWriter writer("out.txt");
  writer.WriteLine("a");
  writer.WriteLine("");
  writer.WriteLine("b\rc");
  const std::string big(300'000, 'z');  // longer than the buffer
  writer.WriteLine(big);
  writer.WriteLine("end");
  writer.Close();
  EXPECT_EQ(test::ReadFile("out.txt"), "a\r\n\r\nb\rc\r\n" + big + "\r\nend\r\n");
}

// Text that is lines already goes out as it is, in order with the lines around it, whether
// it is copied into the buffer or written straight out.
TEST(LineWriterTest, WritesLinesAsTheyAreInOrder) {
  test::ScopedWorkDir dir;
  LineWriter writer("out.txt");
  const std::string big(200'000, 'w');
  writer.WriteLine("a");
  writer.WriteLines("b\r\nc\r\n");
  writer.WriteLines(big);
  writer.WriteLine("d");
  writer.WriteLines("");
  writer.WriteLines("e\r\n");
  writer.Close();
  EXPECT_EQ(test::ReadFile("out.txt"), "a\r\nb\r\nc\r\n" + big + "d\r\ne\r\n");
}

// Lines that do not fit in what is left of the buffer (128 KiB, all but 10 bytes taken by one
// line) go out after it, not past the buffer's end.
TEST(LineWriterTest, LinesThatDoNotFitWaitForTheBufferToEmpty) {
  test::ScopedWorkDir dir;
  LineWriter writer("out.txt");
  const std::string most(128 * 1024 - 12, 'm');
  writer.WriteLine(most);
  writer.WriteLines("0123456789a\r\n");
  writer.Close();
  EXPECT_EQ(test::ReadFile("out.txt"), most + "\r\n0123456789a\r\n");
}

// A job left through a failure of its input (no Close reached) keeps every line it wrote.
TEST(LineWriterTest, WriterLeftWithoutCloseKeepsItsLines) {
  test::ScopedWorkDir dir;
  {
    LineWriter writer("out.txt");
    writer.WriteLine("a");
    writer.WriteLine("b");
  }
  EXPECT_EQ(test::ReadFile("out.txt"), "a\r\nb\r\n");
}

// One file under two names (a link): the program must never write a file that it is reading,
// nor read one that it is writing, whichever it opened first. The second open fails with the
// name as given, and the file keeps its bytes.
TEST(LineFileTest, OneFileIsNeverOpenForReadingAndWritingAtOnce) {
  struct Row {
    bool hardLink;
    bool readerFirst;
  };
  const Row rows[] = {{true, true}, {false, true}, {true, false}, {false, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << "hard link " << row.hardLink << ", reader first " << row.readerFirst);
    test::ScopedWorkDir dir;
    test::WriteFile("a.txt", "kept\r\n");
    if (row.hardLink) {
      std::filesystem::create_hard_link("a.txt", "b.txt");
    } else {
      std::filesystem::create_symlink("a.txt", "b.txt");
    }
    const char* first = row.readerFirst ? "a.txt" : "b.txt";
    const char* second = row.readerFirst ? "b.txt" : "a.txt";
    try {
      if (row.readerFirst) {
        LineReader reader(first);
        LineWriter writer(second);
      } else {
        LineWriter writer(first);
        LineReader reader(second);
      }
      ADD_FAILURE() << "opened one file for reading and writing at once";
    } catch (const FileError& failure) {
      EXPECT_EQ(failure.fileName, second);
    }
    // The writer that came first has emptied the file, as creating it always does.
    EXPECT_EQ(test::ReadFile("a.txt"), row.readerFirst ? "kept\r\n" : "");
  }
}

// A file that the program has closed counts as open no longer: it may be read, and written
// again.
TEST(LineFileTest, ClosedFileMayBeOpenedAgain) {
  for (const platform::OutputMode mode :
       {platform::OutputMode::kDirect, platform::OutputMode::kReplace}) {
    SCOPED_TRACE(testing::Message() << "replacing " << (mode == platform::OutputMode::kReplace));
    test::ScopedWorkDir dir;
    {
      LineWriter writer("a.txt", mode);
      writer.WriteLine("first");
      writer.Close();
      // Still in scope: a writer closed but not yet gone has let go of its file too.
      LineReader reader("a.txt");
      std::string_view line;
      ASSERT_TRUE(reader.ReadLine(line));
      EXPECT_EQ(line, "first");
    }
    LineWriter writer("a.txt", mode);
    writer.WriteLine("second");
    writer.Close();
    EXPECT_EQ(test::ReadFile("a.txt"), "second\r\n");
  }
}

// A writer that has closed its file closes no other descriptor when it goes (descriptor 0 stands
// for one of someone else's, made open for the test).
TEST(LineFileTest, ClosedWriterClosesNothingElseWhenItGoes) {
  test::ScopedWorkDir dir;
  const int saved = ::dup(0);
  const int null = ::open("/dev/null", O_RDONLY);
  ASSERT_EQ(::dup2(null, 0), 0);
  ::close(null);
  for (const platform::OutputMode mode :
       {platform::OutputMode::kDirect, platform::OutputMode::kReplace}) {
    LineWriter writer("a.txt", mode);
    writer.WriteLine("a");
    writer.Close();
  }
  EXPECT_NE(::fcntl(0, F_GETFD), -1);
  if (saved >= 0) {
    ::dup2(saved, 0);
    ::close(saved);
  }
}

TEST(LineWriterTest, FailingWriteNamesTheFullPath) {
  test::ScopedWorkDir dir;
  try {
    LineWriter writer("/dev/full");
    writer.WriteLine("a");
    writer.Close();
    FAIL() << "a write to a full device succeeded";
  } catch (const FileError& failure) {
    EXPECT_EQ(failure.fileName, "/dev/full");
  }
}

// A replacing writer puts its file in place only when it is closed, whole.
TEST(LineWriterTest, ReplacingWriterPutsTheFileInPlaceOnlyWhenClosed) {
  test::ScopedWorkDir dir;
  test::WriteFile("out.txt", "old\r\n");
  {
    LineWriter writer("out.txt", platform::OutputMode::kReplace);
    writer.WriteLine("new");
    EXPECT_EQ(test::ReadFile("out.txt"), "old\r\n");
    writer.Close();
  }
  EXPECT_EQ(test::ReadFile("out.txt"), "new\r\n");
  EXPECT_FALSE(test::FileExists("out.txt.new"));
}

// Left through a failure, it leaves the old file as it was and no new file behind, even one
// that has had a block written out.
TEST(LineWriterTest, ReplacingWriterLeftWithoutCloseLeavesTheOldFile) {
  test::ScopedWorkDir dir;
  test::WriteFile("out.txt", "old\r\n");
  {
    LineWriter writer("out.txt", platform::OutputMode::kReplace);
    writer.WriteLines(std::string(1 << 20, 'x'));
  }
  EXPECT_EQ(test::ReadFile("out.txt"), "old\r\n");
  EXPECT_FALSE(test::FileExists("out.txt.new"));
}

// Where the new file cannot be made, or cannot take the old one's place (a folder is in the
// way), the failure names the file as the program gave it, and the old one stays.
TEST(LineWriterTest, ReplacingWriterFailuresNameTheFileAsGiven) {
  test::ScopedWorkDir dir;
  std::filesystem::create_directory("made.txt.new");
  EXPECT_THROW(
      {
        try {
          LineWriter writer("made.txt", platform::OutputMode::kReplace);
        } catch (const FileError& failure) {
          EXPECT_EQ(failure.fileName, "made.txt");
          throw;
        }
      },
      FileError);
  EXPECT_TRUE(std::filesystem::is_directory("made.txt.new"));

  std::filesystem::create_directory("placed.txt");
  EXPECT_THROW(
      {
        try {
          LineWriter writer("placed.txt", platform::OutputMode::kReplace);
          writer.WriteLine("new");
          writer.Close();
        } catch (const FileError& failure) {
          EXPECT_EQ(failure.fileName, "placed.txt");
          throw;
        }
      },
      FileError);
  EXPECT_TRUE(std::filesystem::is_directory("placed.txt"));
  EXPECT_FALSE(test::FileExists("placed.txt.new"));
}

// A new file left by a run that was killed is no obstacle, and a link there is not followed.
TEST(LineWriterTest, ReplacingWriterTakesNoLeftOverNewFile) {
  test::ScopedWorkDir dir;
  test::WriteFile("elsewhere.txt", "keep\r\n");
  std::filesystem::create_symlink("elsewhere.txt", "out.txt.new");
  LineWriter writer("out.txt", platform::OutputMode::kReplace);
  writer.WriteLine("new");
  writer.Close();
  EXPECT_EQ(test::ReadFile("out.txt"), "new\r\n");
  EXPECT_FALSE(std::filesystem::is_symlink("out.txt"));
  EXPECT_EQ(test::ReadFile("elsewhere.txt"), "keep\r\n");
}

}  // namespace
}  // namespace kavo
