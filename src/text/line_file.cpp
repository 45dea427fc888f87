#include "text/line_file.h"

#include <cstring>

namespace kavo {
namespace {

constexpr std::size_t kBlockSize = 128 * 1024;
constexpr char kEndOfFile = '\x1A';

}  // namespace

LineReader::LineReader(std::string_view name) : m_file(name), m_buffer(2 * kBlockSize) {}

bool LineReader::Fill() {
  if (m_atEnd) return false;
  // Keep the unread bytes; move them to the front, and grow only for a line longer than a block.
  if (m_begin > 0) {
    std::memmove(m_buffer.data(), m_buffer.data() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
  }
  if (m_buffer.size() - m_end < kBlockSize) m_buffer.Grow(m_buffer.size() * 2, m_end);
  const std::size_t got = m_file.Read(m_buffer.data() + m_end, m_buffer.size() - m_end);
  if (got == 0) {
    m_atEnd = true;
    return false;
  }
  const void* stop = std::memchr(m_buffer.data() + m_end, kEndOfFile, got);
  if (stop != nullptr) {
    m_end = static_cast<std::size_t>(static_cast<const char*>(stop) - m_buffer.data());
    m_atEnd = true;
    return true;
  }
  m_end += got;
  return true;
}

bool LineReader::ReadLine(std::string_view& line) {
  for (;;) {
    const char* begin = m_buffer.data() + m_begin;
    const std::size_t available = m_end - m_begin;
    const void* lf = std::memchr(begin + m_scanned, '\n', available - m_scanned);
    if (lf != nullptr) {
      std::size_t length = static_cast<std::size_t>(static_cast<const char*>(lf) - begin);
      m_begin += length + 1;
      m_scanned = 0;
      if (length > 0 && begin[length - 1] == '\r') --length;
      line = std::string_view(begin, length);
      return true;
    }
    m_scanned = available;
    if (!Fill()) {
      if (available == 0) {
        line = std::string_view();
        return false;
      }
      // The last line has no line end.
      line = std::string_view(m_buffer.data() + m_begin, available);
      m_begin = m_end;
      m_scanned = 0;
      return true;
    }
  }
}

bool LineReader::ReadLines(std::string_view& lines) {
  for (;;) {
    const char* begin = m_buffer.data() + m_begin;
    const std::size_t available = m_end - m_begin;
    // The last LF is near the end: look backwards for it.
    std::size_t length = available;
    while (length > m_scanned && begin[length - 1] != '\n') --length;
    if (length > m_scanned) {
      m_begin += length;
      m_scanned = 0;
      lines = std::string_view(begin, length);
      return true;
    }
    m_scanned = available;
    if (!Fill()) {  // what is left is the last line, without a line end
      lines = std::string_view(m_buffer.data() + m_begin, m_end - m_begin);
      m_begin = m_end;
      m_scanned = 0;
      return !lines.empty();
    }
  }
}

LineWriter::LineWriter(std::string_view name, platform::OutputMode mode)
    : m_file(name, mode),
      m_buffer(kBlockSize),
      m_flushAtEnd(mode == platform::OutputMode::kDirect) {}

LineWriter::~LineWriter() {
  if (!m_flushAtEnd) return;
  try {
    Flush();
  } catch (const FileError&) {
  }
}

void LineWriter::WriteLine(std::string_view line) {
  const std::size_t needed = line.size() + 2;
  if (m_buffer.size() - m_used < needed) {
    Flush();
    if (needed > m_buffer.size()) {  // a line longer than a block goes straight out
      m_file.Write(line.data(), line.size());
      m_file.Write("\r\n", 2);
      return;
    }
  }
  std::memcpy(m_buffer.data() + m_used, line.data(), line.size());
  m_used += line.size();
  m_buffer[m_used++] = '\r';
  m_buffer[m_used++] = '\n';
}

void LineWriter::WriteLines(std::string_view lines) {
  // Below this, a copy into the buffer is cheaper than a system call of its own.
  constexpr std::size_t kStraightOut = 16 * 1024;
  if (lines.size() >= kStraightOut) {
    Flush();
    m_file.Write(lines.data(), lines.size());
    return;
  }
  if (m_buffer.size() - m_used < lines.size()) Flush();
  std::memcpy(m_buffer.data() + m_used, lines.data(), lines.size());
  m_used += lines.size();
}

void LineWriter::Flush() {
  if (m_used == 0) return;
  const std::size_t used = m_used;
  m_used = 0;
  m_file.Write(m_buffer.data(), used);
}

void LineWriter::Close() {
  Flush();
  m_file.Close();
}

}  // namespace kavo
