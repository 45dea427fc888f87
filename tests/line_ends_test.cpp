// Built once for each search for line ends that this processor can run (see CMakeLists.txt),
// so every one of them meets the same cases.
#include "text/line_ends.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace kavo {
namespace {

// The offsets as the search finds them, with `bytes` at every alignment and as the last bytes
// of their allocation, so that a read past the block shows under AddressSanitizer.
std::vector<std::size_t> Found(const std::string& bytes) {
  std::vector<std::size_t> first;
  for (std::size_t shift = 0; shift < 16; ++shift) {
    const std::size_t size = shift + bytes.size();
    const auto block = std::make_unique<char[]>(size);
    std::memcpy(block.get() + shift, bytes.data(), bytes.size());
    std::vector<std::uint16_t> ends(bytes.size() + 1, 0xFFFF);
    const std::size_t count =
        FindLineEnds(std::string_view(block.get() + shift, bytes.size()), ends.data());
    EXPECT_EQ(ends[count], 0xFFFF) << "wrote past its count";
    const std::vector<std::size_t> found(ends.begin(),
                                         ends.begin() + static_cast<std::ptrdiff_t>(count));
    if (shift == 0) first = found;
    EXPECT_EQ(found, first) << "at alignment " << shift;
  }
  return first;
}

std::vector<std::size_t> Reference(const std::string& bytes) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') ends.push_back(i);
  }
  return ends;
}

std::string Filler(std::size_t size) { return std::string(size, 'x'); }

struct EndsCase {
  std::string bytes;
  std::vector<std::size_t> ends;
};

class LineEndsTest : public testing::TestWithParam<EndsCase> {};

TEST_P(LineEndsTest, FindsEveryLfInOrder) { EXPECT_EQ(Found(GetParam().bytes), GetParam().ends); }

INSTANTIATE_TEST_SUITE_P(
    Blocks, LineEndsTest,
    testing::Values(EndsCase{"", {}}, EndsCase{"abc", {}},  // shorter than one compare, no LF
                    EndsCase{"\n", {0}}, EndsCase{"\nab\r\n", {0, 4}},
                    EndsCase{"a\r\nb", {2}},                       // last line without a line end
                    EndsCase{"\n\n\n\r\n\n", {0, 1, 2, 4, 5}},     // a run of line ends
                    EndsCase{Filler(15) + "\n", {15}},             // last byte of the first 16
                    EndsCase{Filler(16) + "\n", {16}},             // first byte of the next 16
                    EndsCase{Filler(63) + "\n" + "\n", {63, 64}},  // both sides of a 64-byte chunk
                    EndsCase{Filler(62) + "\r\n" + Filler(3), {63}},  // CR LF ending a chunk
                    EndsCase{Filler(63) + "\r\n", {64}},  // CR LF split by a chunk boundary
                    EndsCase{Filler(64) + "\n" + Filler(63) + "\n", {64, 128}},
                    EndsCase{"a\n" + Filler(200) + "\n" + Filler(5),
                             {1, 202}},                 // a line over 3 chunks
                    EndsCase{Filler(70) + "\n", {70}},  // a LF in the short last chunk
                    EndsCase{"\x82\n\x81\r\n\xE0\xFF\x8A\n", {1, 4, 8}},  // lead bytes before LF
                    EndsCase{std::string(130, '\x8A'), {}},  // 0x8A is no LF, high bit or not
                    EndsCase{std::string("\0\n\0", 3), {1}}));

TEST(LineEndsTest, AWindowOfLfOnly) {
  const std::string bytes(kLineEndWindow, '\n');
  std::vector<std::size_t> all(kLineEndWindow);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  EXPECT_EQ(Found(bytes), all);
}

// Random blocks of every length up to a window, with LF now rare, now dense.
TEST(LineEndsTest, RandomBlocksMatchTheObviousSearch) {
  std::mt19937 random(7);
  for (std::size_t size = 0; size <= kLineEndWindow; size += size < 300 ? 1 : 97) {
    const unsigned oneIn = 1 + random() % 80;
    std::string bytes(size, ' ');
    for (char& c : bytes) c = random() % oneIn == 0 ? '\n' : static_cast<char>(random());
    ASSERT_EQ(Found(bytes), Reference(bytes)) << "size " << size;
  }
}

}  // namespace
}  // namespace kavo
