// The records of a line file, handed to a pass one at a time, and what the pass answers for
// each written out in order. Every rule about lines lives here:
//
// - A record is the bytes up to the next LF; a CR right before that LF belongs to the line end,
//   any other CR to the record. The byte 0x1A ends the input. A last line without a line end
//   is a record too; a file that ends with a line end has no extra empty record. Records have
//   no length limit.
// - Every record goes out followed by CR LF. A record answered "as read" that already ends in
//   CR LF is not copied at all: runs of them go out straight from the input buffer, together.
// - Outside the places that a pass must see every record, it may name the two-byte starts of
//   the records it cares about (LineStartTable): the others are written as read unseen. A
//   record that does not end in CR LF is handed out whatever its start.
// - The pass answers each record handed out at most once (Replace or Drop), and only the
//   record handed out last, after a Next that returned true; a record it does not answer goes
//   out as read. After Finish the stream takes no call. The builds that check contracts
//   (platform/contract.h) stop at a call that breaks these.
// - A pass that reads records in a scan of its own may look at the whole records ahead in the
//   window (Ahead) and answer a stretch of them at their start without their being handed out
//   (TakeAhead): each of them must end in CR LF, and is written as read but at most one.
//
// Bytes come from a ByteSource and go to a ByteSink, a file's (file_streams.h) or memory's
// (byte_streams.h), in large blocks through one input and one output buffer, so memory stays flat
// whatever the size of the input (the input buffer grows only for a record longer than a block).
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/contract.h"
#include "records/byte_streams.h"
#include "records/line_ends.h"

namespace kavo {

// A byte buffer that, unlike std::vector, leaves new bytes unset: a stream over a short input
// costs no filling of a block that it never reaches.
class ByteBuffer {
 public:
  explicit ByteBuffer(std::size_t size)
      : m_pBytes(std::make_unique_for_overwrite<char[]>(size)), m_nSize(size) {}
  char* data() { return m_pBytes.get(); }
  std::size_t size() const { return m_nSize; }
  // Grows to `size` bytes, keeping the first `keep` of the old ones: no more than either size.
  void Grow(std::size_t size, std::size_t keep) {
    KAVO_EXPECT(keep <= size && keep <= m_nSize, "Grow keeps no more bytes than both sizes");
    auto bytes = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(bytes.get(), m_pBytes.get(), keep);
    m_pBytes = std::move(bytes);
    m_nSize = size;
  }

 private:
  std::unique_ptr<char[]> m_pBytes;
  std::size_t m_nSize;
};

class RecordStream {
 public:
  static constexpr std::size_t kBlockSize = 128 * 1024;

  // `blockSize`: how much is read or written at once. Smaller blocks serve tests and fuzzing,
  // whose records then cross the blocks' edges often.
  RecordStream(ByteSource& in, ByteSink& out, std::size_t blockSize = kBlockSize);
  // A stream left through a failure still writes out what it has buffered, as far as the sink
  // takes it: the input is read only between windows, after the window's records went to the
  // buffer, so a failing read loses no record before it. A failure of that write is not
  // reported again.
  ~RecordStream();
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  // Answers the record handed out last (as read, unless Replace or Drop answered it) and hands
  // out the next, without its line end; false at the end of the input. The view stays valid
  // until the next call of Next or Finish.
  bool Next(std::string_view& record) { return NextWith(record, nullptr); }
  // The same, but the records that `starts` rules out by their first two bytes are written as
  // read without being handed out, unless they do not end in CR LF.
  bool Next(std::string_view& record, const LineStartTable& starts) {
    return NextWith(record, &starts);
  }

  // The record handed out last, not yet answered, is written as `text` instead.
  void Replace(std::string_view text);
  // The record handed out last, not yet answered, is left out.
  void Drop();

  // The records after the one handed out last that the window holds, whole, with their line
  // ends: the bytes up to the window's last LF, or up to the end of the input for its last
  // line. Empty at the window's edge. Valid until the next call of Next, TakeAhead or Finish.
  std::string_view Ahead() const {
    KAVO_EXPECT(m_last != Last::kFinished, "no Ahead after Finish");
    return {m_pNext, static_cast<std::size_t>(m_pWindowEnd - m_pNext)};
  }
  // Answers the record handed out last (as read, unless it was answered) and then the records
  // of `stretch`, a start of Ahead() that ends with a LF, as read. Each of them must end in CR
  // LF. Next goes on with the record after them.
  void TakeAhead(std::string_view stretch);
  // The same, but `replaced`, one record of `stretch` without its line end (a view into it), is
  // written instead as `write(out)` writes it, straight into the output: it gets room for
  // `room` bytes at `out` and returns how many it wrote.
  template <typename Write>
  void TakeAhead(std::string_view stretch, std::string_view replaced, std::size_t room,
                 Write&& write) {
    char* const out = StartReplacing(stretch, replaced, room);
    const std::size_t size = write(out);
    KAVO_EXPECT(size <= room, "a record written in place keeps to its room");
    EndReplacing(out, size);
  }

  // Answers the last record and writes out everything; the sink then holds the whole output.
  // Throws the sink's failure. The stream takes no call after it.
  void Finish();

 private:
  // Inline: the pass calls it for every record it looks at, and a call would cost it more
  // than the step itself on a dimension-heavy drawing.
  bool NextWith(std::string_view& record, const LineStartTable* starts) {
    KAVO_EXPECT(m_last != Last::kFinished, "no Next after Finish");
    if (m_last == Last::kOwesCrLf) WriteOwedRecord();
    if (starts != nullptr) m_pNext = m_lineEnds.SkipToLineToLookAt(m_pNext, *starts);
    if (m_pNext == m_pWindowEnd) return NextWindow(record, starts);
    HandOut(record);
    return true;
  }
  // Hands out the record at m_pNext, which the window holds.
  void HandOut(std::string_view& record) {
    const char* const p = m_pNext;
    // To its LF, or to the end of the window: the input's last line.
    const char* const lf = m_lineEnds.Next();
    const bool endsInCrLf = lf != nullptr && lf != p && lf[-1] == '\r';
    const char* const end = lf != nullptr ? lf - endsInCrLf : m_pWindowEnd;
    m_record = std::string_view(p, static_cast<std::size_t>(end - p));
    m_pNext = lf != nullptr ? lf + 1 : m_pWindowEnd;
    m_last = endsInCrLf ? Last::kInRun : Last::kOwesCrLf;
    record = m_record;
  }
  // NextWith past the end of the window.
  bool NextWindow(std::string_view& record, const LineStartTable* starts);
  bool LoadWindow();                // the next whole records of the input; false at its end
  bool Fill();                      // reads one more block; false when nothing more can come
  void WriteOwedRecord();           // the record handed out last as read, with the CR LF it lacks
  void Answered(const char* rule);  // the record handed out last has its answer
  // TakeAhead's first step, up to the room for the new record, which it returns: in the
  // output buffer, or for a record longer than a block in m_strLong. Then EndReplacing.
  char* StartReplacing(std::string_view stretch, std::string_view replaced, std::size_t room);
  void EndReplacing(char* out, std::size_t size) {
    if (out == m_strLong.data()) return WriteLine(std::string_view(out, size));
    out[size] = '\r';
    out[size + 1] = '\n';
    m_nUsed += size + 2;
  }
  void WriteRun(const char* begin, const char* end);
  void WriteLine(std::string_view text);
  void Flush();

  ByteSource& m_in;
  ByteSink& m_out;
  const std::size_t m_nBlockSize;

  // The input: [m_nBegin, m_nEnd) of m_input is read and not yet in a window; of it, the first
  // m_nScanned bytes are known to hold no LF.
  ByteBuffer m_input;
  std::size_t m_nBegin = 0;
  std::size_t m_nEnd = 0;
  std::size_t m_nScanned = 0;
  bool m_bAtEnd = false;  // the source (or a 0x1A) has ended

  // The window: whole records of the input buffer, searched for their LFs as they are handed
  // out. [m_pCopyFrom, m_pNext) is the run of records answered as read with CR LF, not yet
  // written, and m_record is the record handed out last.
  LineEnds m_lineEnds{nullptr, nullptr};
  const char* m_pWindowEnd = nullptr;
  const char* m_pCopyFrom = nullptr;
  const char* m_pNext = nullptr;
  std::string_view m_record;
  // Where the record handed out last stands. Until it is answered, as read it goes out with the
  // run of records around it, or, lacking its CR LF, on its own.
  enum class Last : unsigned char {
    kNone,      // none awaits an answer: none handed out yet, answered, or the input ended
    kInRun,     // awaits an answer; as read, it is part of the run from m_pCopyFrom
    kOwesCrLf,  // awaits an answer; as read, it is written with the CR LF it lacks
    kFinished,  // Finish was called
  };
  Last m_last = Last::kNone;

  ByteBuffer m_output;
  std::size_t m_nUsed = 0;
  std::string m_strLong;  // a record written in place that the output buffer cannot hold
};

}  // namespace kavo
