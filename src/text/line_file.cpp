#include "text/line_file.h"

#include <cstring>

namespace kavo {
namespace {

constexpr std::size_t kBlockSize = 128 * 1024;
constexpr char kEndOfFile = '\x1A';

}  // namespace

LineReader::LineReader(std::string_view name) : m_file(name), m_buffer(2 * kBlockSize) {}

bool LineReader::Fill() {
  if (m_bAtEnd) return false;
  // Keep the unread bytes; move them to the front, and grow only for a line longer than a block.
  if (m_nBegin > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_nBegin, m_nEnd - m_nBegin);
    m_nEnd -= m_nBegin;
    m_nBegin = 0;
  }
  if (m_buffer.size() - m_nEnd < kBlockSize) m_buffer.Grow(m_buffer.size() * 2, m_nEnd);
  const std::size_t got = m_file.Read(m_buffer.data() + m_nEnd, m_buffer.size() - m_nEnd);
  if (got == 0) {
    m_bAtEnd = true;
    return false;
  }
  const void* stop = std::memchr(m_buffer.data() + m_nEnd, kEndOfFile, got);
  if (stop != nullptr) {
    m_nEnd = static_cast<std::size_t>(static_cast<const char*>(stop) - m_buffer.data());
    m_bAtEnd = true;
    return true;
  }
  m_nEnd += got;
  return true;
}

bool LineReader::ReadLine(std::string_view& line) {
  for (;;) {
    const char* begin = m_buffer.data() + m_nBegin;
    const std::size_t available = m_nEnd - m_nBegin;
    const void* lf = std::memchr(begin + m_nScanned, '\n', available - m_nScanned);
    if (lf != nullptr) {
      std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - begin);
      m_nBegin += length + 1;
      m_nScanned = 0;
      if (length > 0 && begin[length - 1] == '\r') --length;
      line = std::string_view(begin, length);
      return true;
    }
    m_nScanned = available;
    if (!Fill()) {
      if (available == 0) {
        line = std::string_view();
        return false;
      }
      // The last line has no line end.
      line = std::string_view(m_buffer.data() + m_nBegin, available);
      m_nBegin = m_nEnd;
      m_nScanned = 0;
      return true;
    }
  }
}

bool LineReader::ReadLines(std::string_view& lines) {
  for (;;) {
    const char* begin = m_buffer.data() + m_nBegin;
    const std::size_t available = m_nEnd - m_nBegin;
    // The last LF is near the end: look backwards for it.
    std::size_t length = available;
    while (length > m_nScanned && begin[length - 1] != '\n') --length;
    if (length > m_nScanned) {
      m_nBegin += length;
      m_nScanned = 0;
      lines = std::string_view(begin, length);
      return true;
    }
    m_nScanned = available;
    if (!Fill()) {  // what is left is the last line, without a line end
      lines = std::string_view(m_buffer.data() + m_nBegin, m_nEnd - m_nBegin);
      m_nBegin = m_nEnd;
      m_nScanned = 0;
      return !lines.empty();
    }
  }
}

LineWriter::LineWriter(std::string_view name, platform::OutputMode mode)
    : m_file(name, mode),
      m_buffer(kBlockSize),
      m_bFlushAtEnd(mode == platform::OutputMode::kDirect) {}

LineWriter::~LineWriter() {
  if (!m_bFlushAtEnd) return;
  try {
    Flush();
  } catch (const FileError&) {
  }
}

void LineWriter::WriteLine(std::string_view line) {
  const std::size_t needed = line.size() + 2;
  if (m_buffer.size() - m_nUsed < needed) {
    Flush();
    if (needed > m_buffer.size()) {  // a line longer than a block goes straight out
      m_file.Write(line.data(), line.size());
      m_file.Write("\r\n", 2);
      return;
    }
  }
  std::memcpy(m_buffer.data() + m_nUsed, line.data(), line.size());
  m_nUsed += line.size();
  m_buffer[m_nUsed++] = '\r';
  m_buffer[m_nUsed++] = '\n';
}

void LineWriter::WriteLines(std::string_view lines) {
  // Below this, a copy into the buffer is cheaper than a system call of its own.
  constexpr std::size_t kStraightOut = 16 * 1024;
  if (lines.size() >= kStraightOut) {
    Flush();
    m_file.Write(lines.data(), lines.size());
    return;
  }
  if (m_buffer.size() - m_nUsed < lines.size()) Flush();
  std::memcpy(m_buffer.data() + m_nUsed, lines.data(), lines.size());
  m_nUsed += lines.size();
}

void LineWriter::Flush() {
  if (m_nUsed == 0) return;
  const std::size_t used = m_nUsed;
  m_nUsed = 0;
  m_file.Write(m_buffer.data(), used);
}

void LineWriter::Close() {
  Flush();
  m_file.Close();
}

}  // namespace kavo
