// Compiled once and linked with each search for line ends that this processor can run (see
// CMakeLists.txt), so every one of them meets the same cases.
#include "records/line_ends.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/contract.h"
#include "test_util.h"

namespace kavo {
namespace {

constexpr LineStartTable kStarts{"hq", "hs", "hc", "lg", "cn", "ms"};

// The block as the last bytes of an allocation of its own at each of 16 alignments, so that a
// read past it shows under AddressSanitizer; `walk(begin, end)` must give the same at each.
template <typename Walk>
std::vector<std::size_t> AtEveryAlignment(const std::string& bytes, Walk walk) {
  std::vector<std::size_t> first;
  for (std::size_t shift = 0; shift < 16; ++shift) {
    const auto block = std::make_unique<char[]>(shift + bytes.size());
    char* const begin = block.get() + shift;
    std::memcpy(begin, bytes.data(), bytes.size());
    const std::vector<std::size_t> found = walk(begin, begin + bytes.size());
    if (shift == 0) first = found;
    EXPECT_EQ(found, first) << "at alignment " << shift;
  }
  return first;
}

// Every LF, one Next() at a time.
std::vector<std::size_t> EveryLineEnd(const std::string& bytes) {
  return AtEveryAlignment(bytes, [](const char* begin, const char* end) {
    std::vector<std::size_t> ends;
    LineEnds lineEnds(begin, end);
    while (const char* lf = lineEnds.Next()) ends.push_back(static_cast<std::size_t>(lf - begin));
    return ends;
  });
}

// The starts of the lines that a pass looks at, taken as the filter takes them: past the
// lines that need no look, except from a line that begins "ms" up to one that begins "#",
// where it looks at every line, as in a message block.
std::vector<std::size_t> LooksAt(const std::string& bytes) {
  return AtEveryAlignment(bytes, [](const char* begin, const char* end) {
    std::vector<std::size_t> looks;
    LineEnds lineEnds(begin, end);
    bool dense = false;
    for (const char* p = begin; p != end;) {
      if (!dense) {
        p = lineEnds.SkipToLineToLookAt(p, kStarts);
        if (p == end) break;
      }
      looks.push_back(static_cast<std::size_t>(p - begin));
      if (end - p >= 2 && p[0] == 'm' && p[1] == 's') dense = true;
      if (p[0] == '#') dense = false;
      const char* lf = lineEnds.Next();
      if (lf != nullptr) {
        EXPECT_EQ(std::memchr(p, '\n', static_cast<std::size_t>(end - p)), lf);
      }
      p = lf != nullptr ? lf + 1 : end;
    }
    return looks;
  });
}

// The same, line by line in the plainest way.
std::vector<std::size_t> ReferenceLooks(const std::string& bytes) {
  const std::string keywords[] = {"hq", "hs", "hc", "lg", "cn", "ms"};
  const auto starts = [&](const std::string& two) {
    if (two == "  ") return true;
    for (const std::string& keyword : keywords) {
      if (two == keyword || two == std::string(" ") + keyword[0]) return true;
    }
    return false;
  };
  std::vector<std::size_t> looks;
  bool dense = false;
  for (std::size_t p = 0; p < bytes.size();) {
    const std::size_t lf = bytes.find('\n', p);
    const std::size_t next = lf == std::string::npos ? bytes.size() : lf + 1;
    const bool crLf = lf != std::string::npos && lf > p && bytes[lf - 1] == '\r';
    // A line's last byte alone at the end of the block: looked at.
    if (dense || !crLf || bytes.size() - p < 2 || starts(bytes.substr(p, 2))) {
      looks.push_back(p);
      if (bytes.compare(p, 2, "ms") == 0) dense = true;
      if (bytes[p] == '#') dense = false;
    }
    p = next;
  }
  return looks;
}

// A line of `size` bytes with its CR LF that needs no look.
std::string Plain(std::size_t size) { return std::string(size - 2, '7') + "\r\n"; }

struct LooksCase {
  std::string bytes;
  std::vector<std::size_t> looks;
};

class LineEndsTest : public testing::TestWithParam<LooksCase> {};

TEST_P(LineEndsTest, LooksAtTheLinesThatMayMatter) {
  EXPECT_EQ(LooksAt(GetParam().bytes), GetParam().looks);
  EXPECT_EQ(ReferenceLooks(GetParam().bytes), GetParam().looks);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, LineEndsTest,
    testing::Values(
        LooksCase{"", {}}, LooksCase{"1 2\r\n", {}}, LooksCase{"hq\r\n", {0}},
        LooksCase{" hs 1\r\n", {0}},                // one space before the keyword
        LooksCase{"  ci 1\r\n", {0}},               // two spaces: the full look finds the field
        LooksCase{"ci 1\r\nch 2\r\nlc 3\r\n", {}},  // first letters alone are not enough
        LooksCase{" ci 1\r\n", {0}},                // after a space they are: the full look decides
        LooksCase{"ci\r\nlg3\r\n", {4}}, LooksCase{"12\n34\r\n", {0}},  // LF alone
        LooksCase{"\r\n\n12\r\n", {2}},                    // an empty line with a LF alone
        LooksCase{"\n12\r\n", {0}},                        // the same as the block's first line
        LooksCase{"x\rhq\r\n", {}},                        // a CR within a line ends nothing
        LooksCase{Plain(62) + "lg\r\n", {62}},             // a keyword as a chunk's last bytes
        LooksCase{Plain(63) + "lg\r\n", {63}},             // its second byte in the next chunk
        LooksCase{Plain(63) + " hq\r\n", {63}},            // a space, the keyword in the next
        LooksCase{Plain(62) + " -5\r\n" + Plain(70), {}},  // a space, a sign in the next
        LooksCase{Plain(64) + "cn\r\n", {64}},             // LF as byte 63, the start at 64
        LooksCase{Plain(65) + "cn\r\n", {65}},             // CR as byte 63, LF as byte 64
        LooksCase{std::string(63, '7') + "\n" + Plain(9), {0}},   // a lone LF as byte 63
        LooksCase{std::string(64, '7') + "\n" + Plain(70), {0}},  // a lone LF as byte 64
        LooksCase{Plain(200) + "ms\r\n" + Plain(130) + "#\r\n" + Plain(70) + "hq\r\n",
                  {200, 204, 334, 407}},  // a message block over three chunks, then sparse
        LooksCase{"ms\r\n#\r\n#\r\nms\r\n1\n", {0, 4, 10, 14}},  // blocks back to back
        LooksCase{Plain(10) + "123456", {10}},                   // the last line without a LF
        LooksCase{Plain(70) + "1", {70}},   // the same, one byte in a part chunk
        LooksCase{Plain(128), {}},          // the block ends at a chunk's end
        LooksCase{Plain(10) + "\r\n", {}},  // two bytes are enough to test
        LooksCase{"\r\n1", {2}},            // one is not: looked at
        LooksCase{Plain(64) + "\n", {64}},  // a chunk, then an empty line as the block's last byte
        LooksCase{"\x82\xA0 hq\r\n\x8Ahq\r\nh\xF1\r\n", {}},  // bytes of 0x80 and above
        LooksCase{"\x82\n" + Plain(5), {0}}));                // a lead byte before a LF

// The test of a line's start reads its first two bytes: the builds that check contracts stop
// where fewer are left, naming the rule.
TEST(LineStartTableTest, OneByteLeftStopsTheProgram) {
  if (!platform::kContractsChecked) GTEST_SKIP() << "this build does not check contracts";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const test::HeapText line("h");
  EXPECT_DEATH(static_cast<void>(kStarts.MayStop(line.View().data(), line.View().data() + 1)),
               "two readable bytes from the line");
}

// The LFs one by one, across chunks and in part chunks.
TEST(LineEndsTest, NextHandsOutEveryLf) {
  EXPECT_EQ(EveryLineEnd(""), std::vector<std::size_t>{});
  EXPECT_EQ(EveryLineEnd(std::string(63, 'x') + "\n\n" + std::string(70, 'x') + "\n"),
            (std::vector<std::size_t>{63, 64, 135}));
  EXPECT_EQ(EveryLineEnd(std::string(130, '\x8A')), std::vector<std::size_t>{});
  std::vector<std::size_t> all(300);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  EXPECT_EQ(EveryLineEnd(std::string(300, '\n')), all);
}

// Random blocks of lines made of keyword starts, spaces, numbers and line ends, long and
// short, against the plain way.
TEST(LineEndsTest, RandomBlocksMatchThePlainWay) {
  const std::vector<std::string> pieces = {
      "hq", "lg", "cn", "ms", "ci", "ch",   "h",    "#",    " ",    "  ",
      "1",  "-",  "\r", "\n", "x",  "\x82", "\r\n", "\r\n", "\r\n", "123456789012345678901234"};
  std::mt19937 random(7);
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const std::size_t size = random() % (round < 1500 ? 80 : 700);
    while (bytes.size() < size) bytes += pieces[random() % pieces.size()];
    ASSERT_EQ(LooksAt(bytes), ReferenceLooks(bytes)) << testing::PrintToString(bytes);
  }
}

TEST(LineEndsTest, RandomBytesGiveEveryLf) {
  std::mt19937 random(11);
  for (std::size_t size = 0; size <= 1000; size += size < 200 ? 1 : 37) {
    const unsigned oneIn = 1 + random() % 80;
    std::string bytes(size, ' ');
    for (char& c : bytes) c = random() % oneIn == 0 ? '\n' : static_cast<char>(random());
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < size; ++i) {
      if (bytes[i] == '\n') ends.push_back(i);
    }
    ASSERT_EQ(EveryLineEnd(bytes), ends) << "size " << size;
  }
}

}  // namespace
}  // namespace kavo
