#include "filter/drawing_filter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "test_util.h"

namespace kavo {
namespace {

// Runs the pass over `input` (lines joined by LF) with the length limit 0; returns what it
// writes with its CR LF turned back into LF for readable expectations.
std::string Filter(const std::string& input, const std::string& mode) {
  MemorySource in(input);
  std::string output;
  MemorySink out(output);
  RecordStream records(in, out);
  CDrawingFilter filter(mode, 0.0, Cp932LeadBytes());
  filter.FilterRecords(records);
  std::string lf;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
    lf += output[i];
  }
  return lf;
}

// The records outside a block that fill the tables and select the layer group and text class
// reach the state, though the pass copies unseen the CR LF lines it need not look at, and each
// text is placed with the height at its record. Group g has scale g + 1 and every class from 1
// to 10 height 1: the moved text "cs 10 -Y 10 0 T" shows the text height H as Y = 1 + H.
TEST(FilterStateTest, PlacesEachTextWithTheHeightAtItsRecord) {
  const std::string input =
      test::CrLf({"hs 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16", "hch 1 1 1 1 1 1 1 1 1 1", "lgf",
                  "cn1", "msg", "100 0 0 0", "cs 10 1 10 0 T", "#", "lg3", "cn0 1 2.5 3", "msg",
                  "100 0 0 0", "cs 10 1 10 0 T", "#"});
  EXPECT_EQ(Filter(input, "/M3"),
            "lgf\ncn1\nmsg\n100 0 0 0\ncs 10 -17 10 0 T\n#\n"            // group f, class 1: 16
            "lg3\ncn0 1 2.5 3\nmsg\n100 0 0 0\ncs 10 -11 10 0 T\n#\n");  // group 3, free size: 10
}

struct PassCase {
  const char* input;
  const char* mode;
  const char* output;
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.mode << " " << c.input; }

class FilterPassTest : public testing::TestWithParam<PassCase> {};

TEST_P(FilterPassTest, WritesTheRecords) {
  EXPECT_EQ(Filter(GetParam().input, GetParam().mode), GetParam().output);
}

// The height is 0 throughout (no header record), so "/M3" reflects the anchor exactly.
INSTANTIATE_TEST_SUITE_P(
    Records, FilterPassTest,
    testing::Values(
        PassCase{"a b\n  spaced   record \n\n   \nci 1 2 3\n", "/M3",
                 "a b\n  spaced   record \n\n   \nci 1 2 3\n"},
        PassCase{"hq 1 2\nx\n", "/M3", "hd\nx\n"},
        // The highest two first bytes: the last slot of the table of lines to look at.
        PassCase{"\xFF\xFF\r\nx\r\n", "/M3", "\xFF\xFF\nx\n"},
        PassCase{"hs 1\nhcw 1\nhch 1\nhcd 1\n", "/M3", ""},
        PassCase{"10 0 0 0\ncs 1 2 10 0 T\n", "/M3", "10 0 0 0\ncs 1 2 10 0 T\n"},  // no block
        PassCase{"msg\n10 0 0 0\ncs 1 2 10 0 T\n#\ncs 1 2 10 0 U\n", "/M3",
                 "msg\n10 0 0 0\ncs 1 -2 10 0 T\n#\ncs 1 2 10 0 U\n"},
        // A line that starts on an axis is a line like any other.
        PassCase{"msg\n10 0 0 0\n0 5 9 5\ncs 1 2 10 0 T\n#\n", "/M3",
                 "msg\n10 0 0 0\n0 5 9 5\ncs 1 8 10 0 T\n#\n"},
        PassCase{"msg\n -0 5 9 5\ncs 1 2 10 0 T\n#\n", "/M3", "msg\n -0 5 9 5\ncs 1 8 10 0 T\n#\n"},
        PassCase{"msg\n0.0 5 9 5\ncs 1 2 10 0 T\n#\n", "/M3", "msg\n0.0 5 9 5\ncs 1 8 10 0 T\n#\n"},
        PassCase{"msg\n+.5 5 9 5\ncs 1 2 10 0 T\n#\n", "/M3", "msg\n+.5 5 9 5\ncs 1 8 10 0 T\n#\n"},
        PassCase{"msg\n 0 -3000 910 -3000\ncs 205 -2950 500 0 \"910\n#\n", "/M3",
                 "msg\n 0 -3000 910 -3000\ncs 205 -3050 500 0 \"910\n#\n"},
        // A field 0 without a digit is no number, and the line stays the one before.
        PassCase{"msg\n10 0 0 0\n- 5 9 5\n. 5 9 5\n+. 5 9 5\ncs 1 2 10 0 T\n#\n", "/M3",
                 "msg\n10 0 0 0\n- 5 9 5\n. 5 9 5\n+. 5 9 5\ncs 1 -2 10 0 T\n#\n"},
        PassCase{"5 0 15 0\nmsg\ncs 1 2 10 0 T\n#\n", "/M3",  // a line outside a block is not kept
                 "5 0 15 0\nmsg\ncs 1 2 10 0 T\n#\n"},
        PassCase{"msg\n10 0 0 0\n#x\ncs 1 2 10 0 T\n", "/M3",  // only "#" itself ends a block
                 "msg\n10 0 0 0\n#x\ncs 1 -2 10 0 T\n"},
        // A block has no line of its own yet: the line of the block before does not serve.
        PassCase{"msg\n10 0 0 0\n#\nmsg\ncs 1 2 10 0 T\n#\n", "/M3",
                 "msg\n10 0 0 0\n#\nmsg\ncs 1 2 10 0 T\n#\n"},
        PassCase{"msg\n10 0 0 0\n#\nmsg\ncs 1 2 10 0 T\n#\n", "/M2",
                 "msg\n10 0 0 0\n#\nmsg\ncs 1 2 10 0 T\n#\n"},
        PassCase{"msg\n10 0 0 0\n#\nmsg\ncs 1 2 10 0 T\n#\n", "/M1",
                 "msg\n10 0 0 0\n#\nmsg\ncs 11 2 -10 0 T\n#\n"},
        PassCase{"msg\n10 0 0 0\nmsg\ncs 1 2 10 0 T\n#\n", "/M3",  // so does a second "msg"
                 "msg\n10 0 0 0\nmsg\ncs 1 2 10 0 T\n#\n"},
        PassCase{"msg\n10 0 0 0\ncs 1 2 10 0 T\n10 4 0 4\ncs 1 2 10 0 U\n#\n", "/M3",
                 "msg\n10 0 0 0\ncs 1 -2 10 0 T\n10 4 0 4\ncs 1 6 10 0 U\n#\n"},
        PassCase{"msg\n1e1 0 0 0\ncs 3 2 10 0 T\n#\n", "/M3",  // a field 0 of "1e1" is a number
                 "msg\n1e1 0 0 0\ncs 3 -2 10 0 T\n#\n"},
        PassCase{"msg\n.5 0 0 0\ncs 1 2 10 0 T\n#\n", "/M3",  // so is one that starts with a point
                 "msg\n.5 0 0 0\ncs 1 -2 10 0 T\n#\n"},
        PassCase{"msg\n\t10 0 0 0\ncs 1 2 10 0 T\n#\n", "/M3",  // and one after a tab
                 "msg\n\t10 0 0 0\ncs 1 -2 10 0 T\n#\n"},
        PassCase{"msg\nmsg\n10 0 0 0\n#\n#\ncs 1 2 10 0 T\n", "/M3",
                 "msg\nmsg\n10 0 0 0\n#\n#\ncs 1 2 10 0 T\n"},
        PassCase{"msg\ncs 1 2 10 0 T\n#\n", "/M1",  // no dimension line yet, "/M1" needs none
                 "msg\ncs 11 2 -10 0 T\n#\n"},
        PassCase{"msg\ncs 1 2 10 0 T\n#\n", "/M3", "msg\ncs 1 2 10 0 T\n#\n"},  // no line: no move
        // A text that stays keeps its spacing, its numbers as written and its whole text; a
        // moved one has single spaces and the whole text without the trailing spaces.
        PassCase{"msg\n10 0 0 0\ncs  1   2  10 0.2 R 25 \n#\n", "/M4",  // 10 over the limit
                 "msg\n10 0 0 0\ncs  1   2  10 0.2 R 25 \n#\n"},
        PassCase{"msg\n10 0 0 0\ncs  1   2  10 0.2 R  25  \n#\n", "/M3",
                 "msg\n10 0 0 0\ncs 1 -2 10 0 R  25\n#\n"},
        // The mode is the argument exactly as written.
        PassCase{"msg\n10 0 0 0\ncs 1 2 10 0 T\n#\n", "/m3", "msg\n10 0 0 0\ncs 1 2 10 0 T\n#\n"},
        PassCase{"msg\n10 0 0 0\ncs 1 2 10 0 T\n#\n", "", "msg\n10 0 0 0\ncs 1 2 10 0 T\n#\n"},
        PassCase{"msg\n10 0 0 0\ncs 1 2 10 0 T\n#\n", "/M2",
                 "msg\n10 0 0 0\ncs 11 -2 -10 0 T\n#\n"},
        PassCase{"msg\n10 0 0 0\ncs 1 2 10 0 T\n#\n", "/M4",
                 "msg\n10 0 0 0\ncs 1 2 10 0 T\n#\n"}));  // 10 over the limit 0

// The pass over `input` in `mode` on blocks of `block` bytes, the blocks in the CAD program's
// form read in one scan or not, the lines that need no look passed over or not; `scanned` gets
// how many blocks were read in one scan.
std::string Pass(std::string_view input, std::string_view mode, CDrawingFilter::BlockScan scan,
                 std::size_t block, std::size_t* scanned = nullptr,
                 CDrawingFilter::LineSkip skip = CDrawingFilter::LineSkip::kOn) {
  MemorySource in(input);
  std::string output;
  MemorySink out(output);
  RecordStream records(in, out, block);
  CDrawingFilter filter(mode, 100.0, Cp932LeadBytes(), scan, skip);
  filter.FilterRecords(records);
  if (scanned != nullptr) *scanned = filter.ScannedBlocks();
  return output;
}

// Every mode, and the empty argument, which names none.
std::vector<std::string_view> EveryMode() {
  std::vector<std::string_view> modes;
  for (const ModeName& name : kModeNames) modes.push_back(name.argument);
  modes.push_back("");
  return modes;
}

// Each class a height of its own (class 0 too) and the text along its line, so that a block
// read with the wrong class, line or text is written otherwise than by the general way.
constexpr std::string_view kHeader = "hs 1\r\nhch 1 2 3 4 5 6 7 8 9 10\r\ncn0 1 2.5 3\r\n";

struct ScanCase {
  const char* blocks;  // after kHeader and one block of class 3, which sets the class before
  std::size_t scanned;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << testing::PrintToString(c.blocks); }

class BlockScanTest : public testing::TestWithParam<ScanCase> {};

// The blocks read in one scan are those in the form, each written as the general way writes
// it; a block in any other form is left whole to the general way.
TEST_P(BlockScanTest, WritesWhatTheGeneralWayWrites) {
  std::string input(kHeader);
  input += "msg\r\n 0 0 100 0\r\ncn3\r\ncs 10 5 20 0 T\r\n#\r\n";
  input += GetParam().blocks;
  for (std::string_view mode : EveryMode()) {
    SCOPED_TRACE(mode);
    std::size_t scanned = 0;
    EXPECT_EQ(Pass(input, mode, CDrawingFilter::BlockScan::kOn, RecordStream::kBlockSize, &scanned),
              Pass(input, mode, CDrawingFilter::BlockScan::kOff, RecordStream::kBlockSize));
    EXPECT_EQ(scanned, 1 + GetParam().scanned);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockScanTest,
    testing::Values(
        // The form and what it may vary in.
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 1},
        ScanCase{"msg\r\n0 0 -100 0\r\ncn10\r\ncs -10.5 5. -20 0 T\r\n#\r\n", 1},
        ScanCase{"msg\r\n 0 0 0 100\r\ncs 5 10 0 20 T\r\n#\r\n", 1},  // no class record
        ScanCase{"msg\r\n +.5 0 100 0\r\ncn01\r\ncs 10 5 20 0 T U\r\n#\r\n", 1},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn09\r\ncs 10 5 20 0 T\r\n#\r\n", 1},
        ScanCase{"msg\r\n 0 0 12345678901234567 0\r\ncn4\r\ncs 10 5 20 0 \x82\xA0\r\n#\r\n", 1},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\rU\r\n#\r\n", 1},  // a CR inside
        ScanCase{"msg\r\n 0 0 100 0\r\ncs 10 5 20 0 T\r\n#\r\nmsg\r\n 0 0 0 100\r\ncn9\r\n"
                 "cs 5 10 0 20 T\r\n#\r\n",
                 2},
        ScanCase{"lg1\r\nmsg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 1},
        ScanCase{"msg x\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 1},
        ScanCase{"msg\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 1},  // after it, as read
        // Deviations: the general way takes the block.
        ScanCase{"msg\r\n 0 0 1e2 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 2d1 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T \r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0  T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 \r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5  20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 - 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 x T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs\t10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncsx 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0 \r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0 7\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n  0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n\t0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100x 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100000000000000000000 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\n cn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn0\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn11\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn99\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn123\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2 1\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\n\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n# x\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\ncs 1 2 3 4 U\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\n#\r\n", 0},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncn3\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{"msg\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},
        ScanCase{" 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n", 0},  // no block: no msg
        // The one after a block in the form: it is taken, the next is not.
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\nmsg\r\n 0 0 100 0\r\ncn0\r\n"
                 "cs 10 5 20 0 T\r\n#\r\n",
                 1},
        ScanCase{"msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\n msg\r\n 0 0 100 0\r\n"
                 "cs 10 5 20 0 T\r\n#\r\n",
                 2}));

// Blocks across the window's edges, on blocks of every size up to the whole input: the scan
// stops at the edge before a block it cannot see whole, and the general way takes that one.
TEST(BlockScanTest, BlocksAtTheWindowsEdges) {
  std::string input(kHeader);
  input +=
      "msg\r\n 0 0 100 0\r\ncn2\r\ncs 10 5 20 0 T\r\n#\r\nmsg\r\n 0 0 0 100\r\ncs 5 10 0 20 TU\r\n"
      "#\r\nmsg\r\n -1.25 0 -100.5 0\r\ncn10\r\ncs -10 5 -20 0 V\r\n#\r\nlg2\r\n"
      "msg\r\n 0 0 100 0\r\ncn7\r\ncs 10 5 20 0 \x82\xA0\r\n#\r\n";
  for (std::size_t block = 1; block <= input.size(); ++block) {
    SCOPED_TRACE(block);
    for (const char* mode : {"/M1", "/M3"}) {
      EXPECT_EQ(Pass(input, mode, CDrawingFilter::BlockScan::kOn, block),
                Pass(input, mode, CDrawingFilter::BlockScan::kOff, block));
    }
  }
  std::size_t scanned = 0;
  Pass(input, "/M3", CDrawingFilter::BlockScan::kOn, RecordStream::kBlockSize, &scanned);
  EXPECT_EQ(scanned, 4);
}

// The walk past the lines that need no look against a look at every line, on blocks of every
// size up to the whole input, so that the walk's chunks stand at every place against the lines:
// keywords after spaces and as a chunk's last bytes, lines that end in a LF alone, the last line
// without a line end.
TEST(LineSkipTest, WritesWhatALookAtEveryLineWrites) {
  std::string input(kHeader);
  input += "ci 1 2 3\r\nlc1\r\n hq\r\nlg5\r\n -1 2 3 4\r\n  lg7 x\r\nch 1\nlg9\r\n\r\n\n";
  while (input.size() < 300) input += " 12345 -678.5 9\r\nlt3\r\n";
  input += "lg2\r\nhch 2 2 2 2\r\nmsg\r\n 0 0 100 0\r\ncs 10 5 20 0 T\r\n#\r\nch\r\nhq";
  for (std::size_t block = 1; block <= input.size(); ++block) {
    SCOPED_TRACE(block);
    EXPECT_EQ(Pass(input, "/M3", CDrawingFilter::BlockScan::kOff, block),
              Pass(input, "/M3", CDrawingFilter::BlockScan::kOff, block, nullptr,
                   CDrawingFilter::LineSkip::kOff));
  }
}

}  // namespace
}  // namespace kavo
