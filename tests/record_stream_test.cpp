#include "records/record_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/contract.h"
#include "platform/platform.h"
#include "reference_lines.h"

namespace kavo {
namespace {

// A source that hands out at most `piece` bytes a read, so that the stream's blocks end where
// a case wants them to; it counts what it has handed out. Once it has said it has ended, it
// must not be read again: a terminal or a file still being written could hand out more.
class PieceSource final : public ByteSource {
 public:
  PieceSource(std::string_view bytes, std::size_t piece) : m_bytes(bytes), m_nPiece(piece) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    EXPECT_FALSE(m_bEnded) << "read again after its end";
    const std::size_t count = std::min({size, m_nPiece, m_bytes.size() - m_nRead});
    std::copy_n(m_bytes.data() + m_nRead, count, buffer);
    m_nRead += count;
    m_bEnded = count == 0;
    return count;
  }
  std::size_t BytesRead() const { return m_nRead; }

 private:
  std::string_view m_bytes;
  std::size_t m_nPiece;
  std::size_t m_nRead = 0;
  bool m_bEnded = false;
};

// The answers of the tests: a record that begins "Rx" is replaced by itself twice (a record
// longer than a block so makes one longer than the output buffer), one that begins "Dx" is left
// out, every other is kept as read.
bool Replaced(std::string_view record) { return record.starts_with("Rx"); }
bool Dropped(std::string_view record) { return record.starts_with("Dx"); }
std::string Twice(std::string_view record) { return std::string(record) + std::string(record); }

const LineStartTable kAnswered{"Rx", "Dx", "Tx"};

// After a record that begins "Tx", the pass takes the records ahead in the window itself, as far
// as each ends in CR LF, answering them as above: one "Rx" written in place, the others as read.
// It stops before a record it cannot answer so (a second "Rx", a "Dx").
void TakeAhead(RecordStream& records) {
  const std::string_view ahead = records.Ahead();
  std::size_t end = 0;
  std::string_view replaced;
  for (std::size_t lf = ahead.find('\n');
       lf != std::string_view::npos && lf > end && ahead[lf - 1] == '\r';
       lf = ahead.find('\n', end)) {
    const std::string_view next = ahead.substr(end, lf - 1 - end);
    if (Dropped(next) || (Replaced(next) && replaced.data() != nullptr)) break;
    if (Replaced(next)) replaced = next;
    end = lf + 1;
  }
  if (replaced.data() == nullptr) return records.TakeAhead(ahead.substr(0, end));
  // The room the record fills whole: the stream must have it and its CR LF.
  const std::string twice = Twice(replaced);
  records.TakeAhead(ahead.substr(0, end), replaced, twice.size(), [&](char* out) {
    std::copy(twice.begin(), twice.end(), out);
    return twice.size();
  });
}

struct Streamed {
  std::string output;
  std::vector<std::string> handedOut;
};

// Streams `bytes` through, answering as above, with the line-start table or without it.
Streamed Stream(std::string_view bytes, std::size_t piece, bool skip,
                std::size_t block = RecordStream::kBlockSize) {
  PieceSource in(bytes, piece);
  Streamed run;
  MemorySink out(run.output);
  RecordStream records(in, out, block);
  std::string_view record;
  while (skip ? records.Next(record, kAnswered) : records.Next(record)) {
    run.handedOut.emplace_back(record);
    if (Replaced(record)) records.Replace(Twice(record));
    if (Dropped(record)) records.Drop();
    if (record.starts_with("Tx")) TakeAhead(records);
  }
  records.Finish();
  return run;
}

// What the stream must write for `bytes`, answered as above.
std::string Expected(std::string_view bytes) {
  std::string output;
  for (const std::string_view record : ReferenceLines(bytes)) {
    if (Dropped(record)) continue;
    output += Replaced(record) ? Twice(record) : record;
    output += "\r\n";
  }
  return output;
}

// Every piece size: a byte at a time (every record across reads), a few bytes, whole blocks.
constexpr std::size_t kPieces[] = {1, 2, 3, 7, 1 << 30};

struct StreamCase {
  std::string bytes;
  std::vector<std::string_view> records;
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << testing::PrintToString(c.bytes); }

class RecordStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(RecordStreamTest, HandsOutTheRecordsAndWritesTheAnswers) {
  const std::string& bytes = GetParam().bytes;
  const std::vector<std::string_view>& records = GetParam().records;
  ASSERT_EQ(ReferenceLines(bytes), records);  // the reference agrees with the row
  for (const std::size_t piece : kPieces) {
    // Blocks of a few bytes: records and runs longer than a block, and than the output buffer.
    for (const std::size_t block : {std::size_t{2}, std::size_t{5}, RecordStream::kBlockSize}) {
      SCOPED_TRACE(testing::Message() << "pieces of " << piece << ", blocks of " << block);
      const Streamed all = Stream(bytes, piece, false, block);
      if (bytes.find("Tx") == std::string::npos) {  // else the records taken ahead are not
        EXPECT_EQ(all.handedOut, std::vector<std::string>(records.begin(), records.end()));
      }
      EXPECT_EQ(all.output, Expected(bytes));
      // Records that the table rules out go out as read, unseen; the answers are the same.
      EXPECT_EQ(Stream(bytes, piece, true, block).output, Expected(bytes));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rules, RecordStreamTest,
    testing::Values(StreamCase{"", {}}, StreamCase{"a\r\nb\n", {"a", "b"}},
                    StreamCase{"a\r\nb", {"a", "b"}},  // the last line without a line end
                    StreamCase{"\n\r\n", {"", ""}},    // empty records count
                    StreamCase{"a\rb\r\n", {"a\rb"}},  // a lone CR stays in the record
                    StreamCase{"a\r\r\n", {"a\r"}},    // only the CR right before the LF goes
                    StreamCase{"a\r", {"a\r"}}, StreamCase{"\r", {"\r"}},
                    StreamCase{"a\nb\x1A"
                               "c\nd\n",
                               {"a", "b"}},  // Ctrl-Z ends the input, in the middle of a run
                    StreamCase{"\x1A"
                               "a\n",
                               {}},
                    StreamCase{"ab\r\ncd\r\x1A\n", {"ab", "cd\r"}},  // between a CR and its LF
                    StreamCase{std::string("a\0b\n", 4), {std::string_view("a\0b", 3)}},
                    // Answers at the start, in the middle and at the end, whatever the line end.
                    StreamCase{"Rxa\r\nb\r\nDxc\r\nd\r\nRxe", {"Rxa", "b", "Dxc", "d", "Rxe"}},
                    StreamCase{"Dxa\nRxb\nc\rDxd\r\nDxe", {"Dxa", "Rxb", "c\rDxd", "Dxe"}},
                    StreamCase{"a\r\nRx\r\nDx\r\n", {"a", "Rx", "Dx"}},
                    // A run of records as read longer than a small block, before an answer.
                    StreamCase{"abcdef\r\nghijkl\r\nDx\r\n", {"abcdef", "ghijkl", "Dx"}},
                    StreamCase{"Rxa\r\nDxb\x1A"
                               "Rxc\r\n",
                               {"Rxa", "Dxb"}},
                    // Records taken ahead: as read, one in place, up to a record that lacks
                    // its CR, or the window's end, or one they cannot answer.
                    StreamCase{"Txa\r\nb\r\nRxc\r\nd\r\nDxe\r\nf\r\n",
                               {"Txa", "b", "Rxc", "d", "Dxe", "f"}},
                    StreamCase{"Tx\r\nRxa\r\nRxb\r\nc\nRxd\r\n", {"Tx", "Rxa", "Rxb", "c", "Rxd"}},
                    StreamCase{"Tx\nRxa\r\nb\nc\r\n", {"Tx", "Rxa", "b", "c"}},
                    StreamCase{"Tx\r\na\r\n\nRxb", {"Tx", "a", "", "Rxb"}},
                    StreamCase{"Tx\r\nRx\r\nTx\r\nRxa\r\nb", {"Tx", "Rx", "Tx", "Rxa", "b"}}));

// Records across reads and blocks, longer than a block and than the output buffer, each kept,
// replaced or left out, on blocks of a few dozen bytes.
TEST(RecordStreamTest, RecordsAcrossBlocksAndLongerThanABlock) {
  constexpr std::size_t kBlock = 64;
  std::mt19937 random(42);
  std::string bytes;
  const auto addRecords = [&](std::size_t size) {
    while (bytes.size() < size) {
      const unsigned answer = random() % 6;
      if (answer == 0) bytes += "Rx";
      if (answer == 1) bytes += "Dx";
      const std::size_t length = random() % 5 == 0 ? random() % (5 * kBlock) : random() % 20;
      for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('a' + random() % 26);
      const unsigned end = random() % 4;
      bytes += end == 0 ? "\n" : end == 1 ? "\r\n" : end == 2 ? "\r" : "\r\r\n";
    }
  };
  addRecords(6'000);
  // A record as read long enough that, on the default block, its run goes out straight from
  // the input buffer, after what the output buffer holds.
  bytes += std::string(20'000, 'k') + "\r\n";
  addRecords(bytes.size() + 6'000);
  for (const bool skip : {false, true}) {
    for (const std::size_t block : {kBlock, RecordStream::kBlockSize}) {
      EXPECT_EQ(Stream(bytes, 1 << 30, skip, block).output, Expected(bytes));
      EXPECT_EQ(Stream(bytes, 37, skip, block).output, Expected(bytes));  // reads end mid-block
    }
  }
  // A CR LF split by the edge of a read of a block, then a record longer than a block, and
  // Ctrl-Z deep in the input.
  std::string edge(kBlock - 1, 'x');
  edge += "\r\nRxnext\n";
  edge += std::string(5 * kBlock, 'y') + "\x1A" + "gone\n";
  EXPECT_EQ(Stream(edge, kBlock, false, kBlock).output, Expected(edge));
  // Ctrl-Z in the first read, with more after it than that read took: nothing after it comes
  // back with a later read.
  const std::string early = "first\r\n\x1A" + std::string(4 * kBlock, 'z') + "\r\n";
  EXPECT_EQ(Stream(early, 1 << 30, false, kBlock).output, "first\r\n");
}

// A record written in place that fills its room, against every place the output buffer can
// end: at its CR, its LF or after them (the sanitizer build sees a byte written past the buffer).
TEST(RecordStreamTest, RecordWrittenInPlaceAtTheBuffersEnd) {
  for (std::size_t length = 0; length < 12; ++length) {
    const std::string bytes = "Tx\r\nRx" + std::string(length, 'a') + "\r\nb\r\n";
    for (std::size_t block = 8; block <= 48; ++block) {
      EXPECT_EQ(Stream(bytes, 1 << 30, false, block).output, Expected(bytes)) << block;
    }
  }
}

// Records are handed out as the input comes, not once it has all been read: the stream reads
// at most a block or two ahead of the record it hands out, so memory stays flat.
TEST(RecordStreamTest, ReadsOnlyABlockOrTwoAhead) {
  constexpr std::size_t kBlock = 64;
  std::string bytes;
  while (bytes.size() < 100 * kBlock) bytes += "0123456789 abcdefghijklmnopqrstuvwxyz\r\n";
  PieceSource in(bytes, 1 << 30);
  std::string output;
  MemorySink out(output);
  RecordStream records(in, out, kBlock);
  std::string_view record;
  std::size_t offset = 0;
  std::size_t mostAhead = 0;
  while (records.Next(record)) {
    mostAhead = std::max(mostAhead, in.BytesRead() - offset);
    offset += record.size() + 2;
  }
  records.Finish();
  EXPECT_EQ(output, bytes);
  EXPECT_LE(mostAhead, 2 * kBlock);
}

// Finish answers the record handed out last, as read, whatever its line end: the record that
// lacks its CR LF gets it.
TEST(RecordStreamTest, FinishAnswersTheLastRecordWhateverItsLineEnd) {
  for (const std::string_view bytes : {"a\r\nb\n", "a\r\nb", "a\r\nb\rc\n"}) {
    SCOPED_TRACE(testing::PrintToString(bytes));
    PieceSource in(bytes, 1 << 30);
    std::string output;
    MemorySink out(output);
    RecordStream records(in, out);
    std::string_view record;
    ASSERT_TRUE(records.Next(record) && records.Next(record));
    records.Finish();
    EXPECT_EQ(output, Expected(bytes));
  }
}

// A read that fails loses no record before it: what the stream holds goes out as it is left.
TEST(RecordStreamTest, FailingReadKeepsTheRecordsBeforeIt) {
  class FailingSource final : public ByteSource {
   public:
    std::size_t Read(char* buffer, std::size_t) override {
      if (m_bRead) throw FileError{"/full/path/moto.bat"};
      m_bRead = true;
      std::copy_n("a\r\nRxb\r\nc", 9, buffer);
      return 9;
    }

   private:
    bool m_bRead = false;
  } in;
  std::string output;
  MemorySink out(output);
  EXPECT_THROW(
      {
        RecordStream records(in, out);
        std::string_view record;
        while (records.Next(record)) {
          if (Replaced(record)) records.Replace(Twice(record));
        }
      },
      FileError);
  EXPECT_EQ(output, "a\r\nRxbRxb\r\n");
}

// The stream's rules for the pass, each broken by the smallest run: the builds that check
// contracts stop there, naming the rule. Without the check, a second answer wrote a run whose
// begin lay past its end.
struct Breach {
  const char* name;
  void (*calls)(RecordStream&);
  const char* rule;
};

void PrintTo(const Breach& breach, std::ostream* os) { *os << breach.name; }

class RecordStreamContractTest : public testing::TestWithParam<Breach> {};

TEST_P(RecordStreamContractTest, BrokenRuleStopsTheProgram) {
  if (!platform::kContractsChecked) GTEST_SKIP() << "this build does not check contracts";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        MemorySource in("Rxa\r\nb\r\n");
        std::string output;
        MemorySink out(output);
        RecordStream records(in, out);
        GetParam().calls(records);
      },
      GetParam().rule);
}

std::string_view record;  // what the rows' calls are handed out

INSTANTIATE_TEST_SUITE_P(
    Rules, RecordStreamContractTest,
    testing::Values(
        Breach{"ReplaceTwice",
               [](RecordStream& s) { s.Next(record), s.Replace("x"), s.Replace("y"); },
               "Replace only the record handed out last, once"},
        Breach{"DropAfterReplace",
               [](RecordStream& s) { s.Next(record), s.Replace("x"), s.Drop(); },
               "Drop only the record handed out last, once"},
        Breach{"ReplaceBeforeNext", [](RecordStream& s) { s.Replace("x"); },
               "Replace only the record handed out last, once"},
        // The end of the input hands out nothing to answer, not even the last record again.
        Breach{"DropAtTheEnd",
               [](RecordStream& s) {
                 while (s.Next(record)) {
                 }
                 s.Drop();
               },
               "Drop only the record handed out last, once"},
        Breach{"NextAfterFinish", [](RecordStream& s) { s.Finish(), s.Next(record); },
               "no Next after Finish"},
        Breach{"FinishTwice", [](RecordStream& s) { s.Finish(), s.Finish(); }, "Finish only once"},
        Breach{"TakeAheadBehind",
               [](RecordStream& s) {
                 s.Next(record);
                 s.TakeAhead(s.Ahead().substr(3));
               },
               "TakeAhead takes a start of what is ahead"},
        Breach{"TakeAheadPartOfARecord",
               [](RecordStream& s) {
                 s.Next(record);
                 s.TakeAhead(s.Ahead().substr(0, 1));
               },
               "TakeAhead takes whole records that end in CR LF"},
        Breach{"TakeAheadReplacingPartOfARecord",
               [](RecordStream& s) {
                 s.Next(record);
                 s.TakeAhead(s.Ahead(), s.Ahead().substr(1, 1), 1, [](char*) { return 0; });
               },
               "TakeAhead replaces one whole record of the stretch"},
        Breach{"TakeAheadWritingPastItsRoom",
               [](RecordStream& s) {
                 s.Next(record);
                 s.TakeAhead(s.Ahead(), s.Ahead().substr(0, 1), 1, [](char*) { return 2; });
               },
               "a record written in place keeps to its room"},
        Breach{"ReplaceAfterFinish",
               [](RecordStream& s) { s.Next(record), s.Finish(), s.Replace("x"); },
               "no Replace after Finish"},
        Breach{"DropAfterFinish", [](RecordStream& s) { s.Next(record), s.Finish(), s.Drop(); },
               "no Drop after Finish"},
        Breach{"AheadAfterFinish",
               [](RecordStream& s) { s.Next(record), s.Finish(), static_cast<void>(s.Ahead()); },
               "no Ahead after Finish"},
        Breach{"TakeAheadAfterFinish",
               [](RecordStream& s) { s.Next(record), s.Finish(), s.TakeAhead({}); },
               "no TakeAhead after Finish"}),
    [](const testing::TestParamInfo<Breach>& info) { return std::string(info.param.name); });

// The buffer keeps no more bytes than it had, nor than it grows to.
TEST(ByteBufferTest, KeepingMoreThanEitherSizeStopsTheProgram) {
  if (!platform::kContractsChecked) GTEST_SKIP() << "this build does not check contracts";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    std::size_t size;
    std::size_t keep;
  } rows[] = {{2, 3}, {8, 5}};
  for (const auto& row : rows) {
    ByteBuffer buffer(4);
    EXPECT_DEATH(buffer.Grow(row.size, row.keep), "Grow keeps no more bytes than both sizes")
        << row.size << " " << row.keep;
  }
}

}  // namespace
}  // namespace kavo
