// The part of the searches of line_ends_*.cpp that is the same for both: what they do with
// the LFs of each chunk, found each its own way.
#pragma once

#include <algorithm>

#include "records/line_ends.h"

namespace kavo {

// `Search::WholeMask(chunk)` gives bit i for a LF at chunk[i] of 64 bytes, and
// `Search::PartMask(chunk, size)` the same for fewer bytes at the end of the block.
template <typename Search>
void LineEnds::LoadWith() {
  if (static_cast<std::size_t>(m_pEnd - m_pNext) < kChunk) return LoadPartWith<Search>();
  m_pChunk = m_pNext;
  m_nLineEnds = Search::WholeMask(m_pChunk);
  m_pNext += kChunk;
}

// Out of line, so that a whole chunk's load needs no stack frame.
template <typename Search>
[[gnu::noinline]] void LineEnds::LoadPartWith() {
  m_pChunk = m_pNext;
  m_nLineEnds = Search::PartMask(m_pChunk, static_cast<std::size_t>(m_pEnd - m_pNext));
  m_pNext = m_pEnd;
}

// Always inline, so that each search's compares are built for the processor it is chosen for.
template <typename Search>
[[gnu::always_inline]] inline const char* LineEnds::SkipWith(const char* line,
                                                             const LineStartTable& starts) {
  const char* const end = m_pEnd;
  // An empty line ends in a LF alone; past it, every LF has a byte of the block before it.
  if (*line == '\n') return line;
  // The walk's state in locals, kept in registers, and stored once when it stops.
  const char* chunk = m_pChunk;
  std::uint64_t lineEnds = m_nLineEnds;
  const char* next = m_pNext;
  // Takes the LFs of the chunk in turn; true when the walk stops at `line`.
  const auto walk = [&](auto mayStop) {
    for (; lineEnds != 0; lineEnds &= lineEnds - 1) {
      const char* lf = chunk + static_cast<std::size_t>(std::countr_zero(lineEnds));
      // A LF without a CR before it (after another LF: an empty line) stays for the look.
      if (lf[-1] != '\r') return true;
      line = lf + 1;
      if (mayStop(line)) {
        lineEnds &= lineEnds - 1;
        return true;
      }
    }
    return false;
  };
  // The test reads two bytes of a line: a line of one byte at the end of the block is a stop.
  bool stopped = walk([&](const char* at) { return end - at < 2 || starts.MayStop(at, end); });
  // While a whole chunk and two bytes after it are left, a line that begins in the chunk
  // has its first two bytes in the block.
  while (!stopped && end - next >= static_cast<std::ptrdiff_t>(kChunk + 2)) {
    chunk = next;
    lineEnds = Search::WholeMask(chunk);
    next += kChunk;
    stopped = walk([&](const char* at) { return starts.MayStop(at, end); });
  }
  while (!stopped && next != end) {
    const std::size_t size = std::min(static_cast<std::size_t>(end - next), kChunk);
    chunk = next;
    lineEnds = size == kChunk ? Search::WholeMask(chunk) : Search::PartMask(chunk, size);
    next += size;
    stopped = walk([&](const char* at) { return end - at < 2 || starts.MayStop(at, end); });
  }
  // Without a stop, `line` is the block's last line without a LF, or the end.
  m_pChunk = chunk;
  m_nLineEnds = lineEnds;
  m_pNext = next;
  return line;
}

}  // namespace kavo
