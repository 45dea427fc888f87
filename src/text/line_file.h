// Line files as the program reads and writes them, on every platform alike.
//
// Reading: a line is the bytes up to the next LF; a CR right before that LF is dropped, any
// other CR stays. The byte 0x1A ends the input. A last line without a line end still counts;
// a file that ends with a line end has no extra empty line. Lines have no length limit.
// Writing: every line goes out followed by CR LF.
// Both read and write in large blocks through one buffer, so memory stays flat whatever the
// size of the file (it grows only with the longest line).
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/platform.h"

namespace kavo {

// A byte buffer that, unlike std::vector, leaves new bytes unset: opening a file costs no
// filling of a block that a short file never reaches.
class ByteBuffer {
 public:
  explicit ByteBuffer(std::size_t size)
      : m_pBytes(std::make_unique_for_overwrite<char[]>(size)), m_nSize(size) {}
  char* data() { return m_pBytes.get(); }
  std::size_t size() const { return m_nSize; }
  char& operator[](std::size_t i) { return m_pBytes[i]; }
  // Grows to `size` bytes, keeping the first `keep`.
  void Grow(std::size_t size, std::size_t keep) {
    auto bytes = std::make_unique_for_overwrite<char[]>(size);
    std::memcpy(bytes.get(), m_pBytes.get(), keep);
    m_pBytes = std::move(bytes);
    m_nSize = size;
  }

 private:
  std::unique_ptr<char[]> m_pBytes;
  std::size_t m_nSize;
};

class LineReader {
 public:
  // Opens `name`; throws FileError{name} when it cannot.
  explicit LineReader(std::string_view name);

  // Hands back the next line without its line end; false at the end of the input. The view
  // stays valid until the next call. Throws FileError{full path} when a read fails.
  bool ReadLine(std::string_view& line);

  // Hands back all the whole lines that are buffered, with their line ends as read (the last
  // line of the input may lack one); false at the end of the input. For a pass that looks at
  // every line but writes most of them as they are. The view stays valid until the next call
  // of either read. Throws FileError{full path} when a read fails.
  bool ReadLines(std::string_view& lines);

 private:
  bool Fill();  // reads one more block; false when nothing more can come

  platform::InputFile m_file;
  ByteBuffer m_buffer;
  std::size_t m_nBegin = 0;    // start of the unread bytes
  std::size_t m_nEnd = 0;      // end of the bytes read so far
  std::size_t m_nScanned = 0;  // bytes from m_nBegin already searched for a LF
  bool m_bAtEnd = false;       // the file (or a 0x1A) has ended
};

class LineWriter {
 public:
  // Creates or empties `name`, or with OutputMode::kReplace makes the new file that Close()
  // puts in its place; throws FileError{name} when it cannot.
  explicit LineWriter(std::string_view name,
                      platform::OutputMode mode = platform::OutputMode::kDirect);
  // A writer left through a failure (a read of the job's input, say) still writes out what it
  // holds, as far as the file takes it, so every line written before the failure stays; the
  // job has reported the failure, so a further one is not reported again. A replacing writer
  // writes nothing more: its new file is removed and the old one stays as it was.
  ~LineWriter();

  // Writes `line` and CR LF. Throws FileError{full path} when a write fails.
  void WriteLine(std::string_view line);
  // Writes `lines`, text that already ends every line in CR LF, as it is: a long stretch goes
  // straight to the file without a copy. Throws FileError{full path} when a write fails.
  void WriteLines(std::string_view lines);
  // Writes out what is buffered and closes the file (putting a replacing file in place);
  // throws FileError as OutputFile::Close does.
  void Close();

 private:
  void Flush();

  platform::OutputFile m_file;
  ByteBuffer m_buffer;
  std::size_t m_nUsed = 0;
  bool m_bFlushAtEnd;  // what the destructor does with the buffered bytes
};

}  // namespace kavo
