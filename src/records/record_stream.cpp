#include "records/record_stream.h"

#include <algorithm>
#include <cstring>

namespace kavo {
namespace {

constexpr char kEndOfFile = '\x1A';

}  // namespace

RecordStream::RecordStream(ByteSource& in, ByteSink& out, std::size_t blockSize)
    : m_in(in), m_out(out), m_nBlockSize(blockSize), m_input(2 * blockSize), m_output(blockSize) {}

RecordStream::~RecordStream() {
  try {
    Flush();
  } catch (...) {  // reported already, as the failure that left the stream
  }
}

bool RecordStream::NextWindow(std::string_view& record, const LineStartTable* starts) {
  do {
    if (!LoadWindow()) {
      m_last = Last::kNone;
      return false;
    }
    if (starts != nullptr) m_pNext = m_lineEnds.SkipToLineToLookAt(m_pNext, *starts);
  } while (m_pNext == m_pWindowEnd);
  HandOut(record);
  return true;
}

void RecordStream::WriteOwedRecord() { Replace(m_record); }

void RecordStream::Answered(const char* rule) {
  KAVO_EXPECT(m_last == Last::kInRun || m_last == Last::kOwesCrLf, rule);
  m_last = Last::kNone;
}

void RecordStream::Replace(std::string_view text) {
  KAVO_EXPECT(m_last != Last::kFinished, "no Replace after Finish");
  Answered("Replace only the record handed out last, once");
  WriteRun(m_pCopyFrom, m_record.data());
  WriteLine(text);
  m_pCopyFrom = m_pNext;
}

void RecordStream::Drop() {
  KAVO_EXPECT(m_last != Last::kFinished, "no Drop after Finish");
  Answered("Drop only the record handed out last, once");
  WriteRun(m_pCopyFrom, m_record.data());
  m_pCopyFrom = m_pNext;
}

namespace {

// Whether every record of `stretch` (whole records, the last ending in a LF) ends in CR LF.
bool AllEndInCrLf(std::string_view stretch) {
  for (std::size_t lf = stretch.find('\n'); lf != std::string_view::npos;
       lf = stretch.find('\n', lf + 1)) {
    if (lf == 0 || stretch[lf - 1] != '\r') return false;
  }
  return stretch.empty() || stretch.back() == '\n';
}

}  // namespace

void RecordStream::TakeAhead(std::string_view stretch) {
  KAVO_EXPECT(m_last != Last::kFinished, "no TakeAhead after Finish");
  KAVO_EXPECT(stretch.data() == m_pNext && stretch.size() <= Ahead().size(),
              "TakeAhead takes a start of what is ahead");
  KAVO_EXPECT(AllEndInCrLf(stretch), "TakeAhead takes whole records that end in CR LF");
  if (m_last == Last::kOwesCrLf) WriteOwedRecord();
  m_last = Last::kNone;
  m_pNext = stretch.data() + stretch.size();
  m_lineEnds.RestartAt(m_pNext);
}

char* RecordStream::StartReplacing(std::string_view stretch, std::string_view replaced,
                                   std::size_t room) {
  const char* const begin = replaced.data();
  const char* const after = begin + replaced.size();
  KAVO_EXPECT(begin >= stretch.data() && after + 2 <= stretch.data() + stretch.size() &&
                  (begin == stretch.data() || begin[-1] == '\n') && after[0] == '\r' &&
                  after[1] == '\n',
              "TakeAhead replaces one whole record of the stretch");
  TakeAhead(stretch);
  // Most often the run before it and the room fit in the buffer: one copy, no more tests.
  const auto run = static_cast<std::size_t>(begin - m_pCopyFrom);
  if (m_output.size() - m_nUsed >= run + room + 2) {
    std::memcpy(m_output.data() + m_nUsed, m_pCopyFrom, run);
    m_nUsed += run;
    m_pCopyFrom = after + 2;
    return m_output.data() + m_nUsed;
  }
  WriteRun(m_pCopyFrom, begin);
  m_pCopyFrom = after + 2;
  if (room + 2 > m_output.size()) {
    m_strLong.resize(room);
    return m_strLong.data();
  }
  if (m_output.size() - m_nUsed < room + 2) Flush();
  return m_output.data() + m_nUsed;
}

void RecordStream::Finish() {
  KAVO_EXPECT(m_last != Last::kFinished, "Finish only once");
  if (m_last == Last::kOwesCrLf) WriteOwedRecord();
  m_last = Last::kFinished;
  WriteRun(m_pCopyFrom, m_pNext);
  m_pCopyFrom = m_pNext;
  Flush();
}

bool RecordStream::LoadWindow() {
  // The window's last run goes out before the buffer moves under it.
  WriteRun(m_pCopyFrom, m_pWindowEnd);
  m_pCopyFrom = m_pWindowEnd;
  const char* begin = nullptr;
  std::size_t length = 0;
  for (;;) {
    begin = m_input.data() + m_nBegin;
    const std::size_t available = m_nEnd - m_nBegin;
    // The last LF is near the end: look backwards for it, down to the bytes known to hold none.
    length = available;
    while (length > m_nScanned && begin[length - 1] != '\n') --length;
    if (length > m_nScanned) break;
    m_nScanned = available;
    if (!Fill()) {  // what is left is the last record, without a line end
      begin = m_input.data() + m_nBegin;
      length = m_nEnd - m_nBegin;
      break;
    }
  }
  m_nBegin += length;
  m_nScanned = 0;
  m_lineEnds = LineEnds(begin, begin + length);
  m_pCopyFrom = m_pNext = begin;
  m_pWindowEnd = begin + length;
  return length != 0;
}

bool RecordStream::Fill() {
  if (m_bAtEnd) return false;
  // Keep the bytes not yet in a window; move them to the front, and grow only for a record
  // longer than a block.
  if (m_nBegin > 0) {
    std::memmove(m_input.data(), m_input.data() + m_nBegin, m_nEnd - m_nBegin);
    m_nEnd -= m_nBegin;
    m_nBegin = 0;
  }
  if (m_input.size() - m_nEnd < m_nBlockSize) m_input.Grow(m_input.size() * 2, m_nEnd);
  const std::size_t got = m_in.Read(m_input.data() + m_nEnd, m_input.size() - m_nEnd);
  if (got == 0) {
    m_bAtEnd = true;
    return false;
  }
  const void* stop = std::memchr(m_input.data() + m_nEnd, kEndOfFile, got);
  if (stop != nullptr) {
    m_nEnd = static_cast<std::size_t>(static_cast<const char*>(stop) - m_input.data());
    m_bAtEnd = true;
    return true;
  }
  m_nEnd += got;
  return true;
}

void RecordStream::WriteRun(const char* begin, const char* end) {
  KAVO_EXPECT(begin <= end, "a run begins before its end");
  const auto size = static_cast<std::size_t>(end - begin);
  if (size == 0) return;  // before the first window there is no run, not even an address
  // A long run goes straight out: below this, a copy into the buffer is cheaper than a write
  // of its own. So does one longer than the buffer, whatever its size.
  constexpr std::size_t kStraightOut = 16 * 1024;
  if (size >= kStraightOut || size > m_output.size()) {
    Flush();
    m_out.Write(begin, size);
    return;
  }
  if (m_output.size() - m_nUsed < size) Flush();
  std::memcpy(m_output.data() + m_nUsed, begin, size);
  m_nUsed += size;
}

void RecordStream::WriteLine(std::string_view text) {
  const std::size_t needed = text.size() + 2;
  if (m_output.size() - m_nUsed < needed) {
    Flush();
    if (needed > m_output.size()) {  // a record longer than a block goes straight out
      m_out.Write(text.data(), text.size());
      m_out.Write("\r\n", 2);
      return;
    }
  }
  char* const out = m_output.data() + m_nUsed;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\r';
  out[text.size() + 1] = '\n';
  m_nUsed += needed;
}

void RecordStream::Flush() {
  if (m_nUsed == 0) return;
  const std::size_t used = m_nUsed;
  m_nUsed = 0;  // a failed write is not tried again by the destructor
  m_out.Write(m_output.data(), used);
}

}  // namespace kavo
