#include "records/file_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "records/record_stream.h"
#include "test_util.h"

namespace kavo {
namespace {

void Write(FileSink& sink, std::string_view bytes) { sink.Write(bytes.data(), bytes.size()); }

// The file's bytes as a source reads them, a block at a time.
std::string ReadAll(const char* name) {
  FileSource source(name);
  std::string bytes;
  char block[4096];
  while (const std::size_t got = source.Read(block, sizeof block)) bytes.append(block, got);
  return bytes;
}

TEST(FileStreamsTest, MissingFileFailsWithTheNameAsGiven) {
  test::ScopedWorkDir dir;
  try {
    FileSource source("temp.txt");
    FAIL() << "opened a missing file";
  } catch (const FileError& failure) {
    EXPECT_EQ(failure.fileName, "temp.txt");
  }
}

// A job left through a failure of its input (no Close reached) keeps every record it wrote
// to a file written directly, and the sink lets go of the file as it goes: it may be read.
TEST(FileStreamsTest, StreamLeftWithoutCloseKeepsItsRecords) {
  test::ScopedWorkDir dir;
  {
    MemorySource in("a\r\nb\n");
    FileSink out("out.txt");
    RecordStream records(in, out);
    std::string_view record;
    while (records.Next(record)) {
    }
  }
  EXPECT_EQ(ReadAll("out.txt"), "a\r\nb\r\n");
}

// One file under two names (a link): the program must never write a file that it is reading,
// nor read one that it is writing, whichever it opened first. The second open fails with the
// name as given, and the file keeps its bytes.
TEST(FileStreamsTest, OneFileIsNeverOpenForReadingAndWritingAtOnce) {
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
        FileSource source(first);
        FileSink sink(second);
      } else {
        FileSink sink(first);
        FileSource source(second);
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
TEST(FileStreamsTest, ClosedFileMayBeOpenedAgain) {
  for (const platform::OutputMode mode :
       {platform::OutputMode::kDirect, platform::OutputMode::kReplace}) {
    SCOPED_TRACE(testing::Message() << "replacing " << (mode == platform::OutputMode::kReplace));
    test::ScopedWorkDir dir;
    {
      FileSink sink("a.txt", mode);
      Write(sink, "first\r\n");
      sink.Close();
      // Still in scope: a sink closed but not yet gone has let go of its file too.
      EXPECT_EQ(ReadAll("a.txt"), "first\r\n");
    }
    FileSink sink("a.txt", mode);
    Write(sink, "second\r\n");
    sink.Close();
    EXPECT_EQ(test::ReadFile("a.txt"), "second\r\n");
  }
}

// A writer that has closed its file closes no other descriptor when it goes (descriptor 0 stands
// for one of someone else's, made open for the test).
TEST(FileStreamsTest, ClosedWriterClosesNothingElseWhenItGoes) {
  test::ScopedWorkDir dir;
  const int saved = ::dup(0);
  const int null = ::open("/dev/null", O_RDONLY);
  ASSERT_EQ(::dup2(null, 0), 0);
  ::close(null);
  for (const platform::OutputMode mode :
       {platform::OutputMode::kDirect, platform::OutputMode::kReplace}) {
    FileSink sink("a.txt", mode);
    Write(sink, "a\r\n");
    sink.Close();
  }
  EXPECT_NE(::fcntl(0, F_GETFD), -1);
  if (saved >= 0) {
    ::dup2(saved, 0);
    ::close(saved);
  }
}

TEST(FileStreamsTest, FailingWriteNamesTheFullPath) {
  test::ScopedWorkDir dir;
  try {
    FileSink sink("/dev/full");
    Write(sink, "a\r\n");
    sink.Close();
    FAIL() << "a write to a full device succeeded";
  } catch (const FileError& failure) {
    EXPECT_EQ(failure.fileName, "/dev/full");
  }
}

// A replacing sink puts its file in place only when it is closed, whole.
TEST(FileStreamsTest, ReplacingSinkPutsTheFileInPlaceOnlyWhenClosed) {
  test::ScopedWorkDir dir;
  test::WriteFile("out.txt", "old\r\n");
  {
    FileSink sink("out.txt", platform::OutputMode::kReplace);
    Write(sink, "new\r\n");
    EXPECT_EQ(test::ReadFile("out.txt"), "old\r\n");
    sink.Close();
  }
  EXPECT_EQ(test::ReadFile("out.txt"), "new\r\n");
  EXPECT_FALSE(test::FileExists("out.txt.new"));
}

// Left through a failure, it leaves the old file as it was and no new file behind, even one
// that has had a block written out.
TEST(FileStreamsTest, ReplacingSinkLeftWithoutCloseLeavesTheOldFile) {
  test::ScopedWorkDir dir;
  test::WriteFile("out.txt", "old\r\n");
  {
    FileSink sink("out.txt", platform::OutputMode::kReplace);
    Write(sink, std::string(1 << 20, 'x'));
  }
  EXPECT_EQ(test::ReadFile("out.txt"), "old\r\n");
  EXPECT_FALSE(test::FileExists("out.txt.new"));
}

// Where the new file cannot be made, or cannot take the old one's place (a folder is in the
// way), the failure names the file as the program gave it, and the old one stays.
TEST(FileStreamsTest, ReplacingSinkFailuresNameTheFileAsGiven) {
  test::ScopedWorkDir dir;
  std::filesystem::create_directory("made.txt.new");
  EXPECT_THROW(
      {
        try {
          FileSink sink("made.txt", platform::OutputMode::kReplace);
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
          FileSink sink("placed.txt", platform::OutputMode::kReplace);
          Write(sink, "new\r\n");
          sink.Close();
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
TEST(FileStreamsTest, ReplacingSinkTakesNoLeftOverNewFile) {
  test::ScopedWorkDir dir;
  test::WriteFile("elsewhere.txt", "keep\r\n");
  std::filesystem::create_symlink("elsewhere.txt", "out.txt.new");
  FileSink sink("out.txt", platform::OutputMode::kReplace);
  Write(sink, "new\r\n");
  sink.Close();
  EXPECT_EQ(test::ReadFile("out.txt"), "new\r\n");
  EXPECT_FALSE(std::filesystem::is_symlink("out.txt"));
  EXPECT_EQ(test::ReadFile("elsewhere.txt"), "keep\r\n");
}

}  // namespace
}  // namespace kavo
