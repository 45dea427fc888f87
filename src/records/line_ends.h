// The line ends of a block of bytes, handed out in order, and a way past the lines that a pass
// need not look at: for a pass that copies most lines untouched, the lines between two that
// matter are only searched for their line ends, 64 bytes at a time. One of two files is built
// in, whichever suits the processor family: line_ends_sse2.cpp (whose native x86-64 walk uses
// AVX2 instead where the processor has it and BMI, chosen at start) or line_ends_portable.cpp.
// Every search hands out the same line ends and stops at the same lines.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/contract.h"

namespace kavo {

// Which lines a walk stops at, by their first two bytes: a line that begins with one of the
// given two-byte starts, or with a space and then a space or the first byte of a start (a
// keyword may stand after leading spaces, so such a line is left to the full look).
class LineStartTable {
 public:
  constexpr LineStartTable() { Set(' ', ' '); }
  constexpr explicit LineStartTable(std::initializer_list<const char*> starts) : LineStartTable() {
    for (const char* start : starts) Add(start);
  }

  // Stops at the lines that begin with the first two bytes of `start` as well.
  constexpr void Add(const char* start) {
    Set(start[0], start[1]);
    Set(' ', start[0]);
  }

  // Whether the line at `line` may begin so; at least two bytes lie from it to `end`, the end
  // of what can be read. Lines of numbers begin with a digit, a sign, or one space and one of
  // those: no stop.
  bool MayStop(const char* line, const char* end) const {
    KAVO_EXPECT(end - line >= 2, "two readable bytes from the line");
    return m_stops[StartOf(line[0], line[1])] != 0;
  }

 private:
  static constexpr unsigned StartOf(char first, char second) {
    return static_cast<unsigned char>(first) |
           static_cast<unsigned>(static_cast<unsigned char>(second)) << 8;
  }
  constexpr void Set(char first, char second) { m_stops[StartOf(first, second)] = 1; }

  // A byte for every two-byte start: one load to test, and only the few parts that a drawing's
  // starts reach are ever read.
  std::array<std::uint8_t, 65536> m_stops{};
};

// The LFs of the block [begin, end), handed out in order: each line's LF in turn, or, past the
// lines that need no look, the next line that does. Bytes are bytes: no double-byte character
// has a LF or a CR as its second byte. No byte outside the block is read.
class LineEnds {
 public:
  LineEnds(const char* begin, const char* end) : m_pNext(begin), m_pEnd(end) {}

  // The next LF, nullptr when the block has no more (its last line may lack one).
  const char* Next() {
    while (m_nLineEnds == 0) {
      if (m_pNext == m_pEnd) return nullptr;
      Load();
    }
    const char* lf = m_pChunk + std::countr_zero(m_nLineEnds);
    m_nLineEnds &= m_nLineEnds - 1;
    return lf;
  }

  // Moves on to `line`, a line's start in the block at or after the LFs handed out: the LFs
  // from it on come next.
  void RestartAt(const char* line) {
    m_pNext = line;
    m_nLineEnds = 0;
  }

  // From `line`, the start of the line whose LF comes next, hands out the LFs of every line
  // that ends in CR LF and that `starts` does not stop at, and returns the start of the first
  // other line: one that `starts` may stop at, one whose LF has no CR right before it, or a
  // last line without a LF; `end` when there is none. Its LF comes next.
  const char* SkipToLineToLookAt(const char* line, const LineStartTable& starts) {
    // Often the line itself is one to look at (the next after a record that was): no call.
    if (m_pEnd - line < 2 || starts.MayStop(line, m_pEnd)) return line;
    return SkipFrom(line, starts);
  }

 private:
  static constexpr std::size_t kChunk = 64;

  void Load();  // the LFs of the next chunk into m_nLineEnds
  // SkipToLineToLookAt for a line that `starts` does not stop at, with two bytes or more.
  const char* SkipFrom(const char* line, const LineStartTable& starts);
  // SkipFrom with the wider compares and with the narrower, where the search has both: the
  // choice between them costs SkipFrom no stack frame.
  const char* SkipWide(const char* line, const LineStartTable& starts);
  const char* SkipNarrow(const char* line, const LineStartTable& starts);
  template <typename Search>
  void LoadWith();
  template <typename Search>
  void LoadPartWith();
  template <typename Search>
  const char* SkipWith(const char* line, const LineStartTable& starts);

  const char* m_pChunk = nullptr;  // the chunk that m_nLineEnds is of
  std::uint64_t m_nLineEnds = 0;   // bit i for a LF at m_pChunk[i] not handed out yet
  const char* m_pNext;             // the next chunk
  const char* m_pEnd;
};

}  // namespace kavo
