// The part of the searches of line_ends_*.cpp that is the same for both: what they do with
// the LFs of each chunk, found each its own way.
#pragma once

#include <algorithm>

#include "text/line_ends.h"

namespace kavo {

// `Search::WholeMask(chunk)` gives bit i for a LF at chunk[i] of 64 bytes, and
// `Search::PartMask(chunk, size)` the same for fewer bytes at the end of the block.
template <typename Search>
void LineEnds::LoadWith() {
  if (static_cast<std::size_t>(m_end - m_next) < kChunk) return LoadPartWith<Search>();
  m_chunk = m_next;
  m_lineEnds = Search::WholeMask(m_chunk);
  m_next += kChunk;
}

// Out of line, so that a whole chunk's load needs no stack frame.
template <typename Search>
[[gnu::noinline]] void LineEnds::LoadPartWith() {
  m_chunk = m_next;
  m_lineEnds = Search::PartMask(m_chunk, static_cast<std::size_t>(m_end - m_next));
  m_next = m_end;
}

template <typename Search>
const char* LineEnds::SkipWith(const char* line, const LineStartTable& starts) {
  const char* const end = m_end;
  // An empty line ends in a LF alone; past it, every LF has a byte of the block before it.
  if (*line == '\n') return line;
  // The walk's state in locals, kept in registers, and stored once when it stops.
  const char* chunk = m_chunk;
  std::uint64_t lineEnds = m_lineEnds;
  const char* next = m_next;
  // Takes the LFs of the chunk in turn; true when the walk stops at `line`.
  const auto walk = [&](auto mayStop) {
    for (; lineEnds != 0; lineEnds &= lineEnds - 1) {
      const char* lf = chunk + static_cast<unsigned>(std::countr_zero(lineEnds));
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
  bool stopped = walk([&](const char* at) { return end - at < 2 || starts.MayStop(at); });
  // While a whole chunk and two bytes after it are left, a line that begins in the chunk
  // has its first two bytes in the block.
  while (!stopped && end - next >= static_cast<std::ptrdiff_t>(kChunk + 2)) {
    chunk = next;
    lineEnds = Search::WholeMask(chunk);
    next += kChunk;
    stopped = walk([&](const char* at) { return starts.MayStop(at); });
  }
  while (!stopped && next != end) {
    const std::size_t size = std::min(static_cast<std::size_t>(end - next), kChunk);
    chunk = next;
    lineEnds = size == kChunk ? Search::WholeMask(chunk) : Search::PartMask(chunk, size);
    next += size;
    stopped = walk([&](const char* at) { return end - at < 2 || starts.MayStop(at); });
  }
  // Without a stop, `line` is the block's last line without a LF, or the end.
  m_chunk = chunk;
  m_lineEnds = lineEnds;
  m_next = next;
  return line;
}

}  // namespace kavo
