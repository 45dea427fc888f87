// The small layer between the portable core and the operating system: binary files, the
// file failure, the error report (platform/report.h, which of the layers above only app/ includes)
// and the code page. Each back end (posix/, win32/, and the fuzz build's in fuzz/) implements
// all of it in whole files: the files, the report and the code page each in one of its own (the
// fuzz build's code page is the POSIX one). The core above it (records/, text/, filter/, batch/,
// app/) includes no header of the operating system: only the standard library's and, for the
// line-end search, <emmintrin.h> and <immintrin.h>. Only the Win32 back end (win32/) and the
// Windows program's windows (framework/, ui/) include <windows.h>.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/lead_bytes.h"

namespace kavo {

// A failing file operation. Opens carry the name as the program gave it; reads, writes and
// closes carry the full path of the file.
struct FileError {
  std::string fileName;
};

namespace platform {

// A file opened for sequential binary reading, for the program's sole use.
class InputFile {
 public:
  explicit InputFile(std::string_view name);  // throws FileError{name}
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to `size` bytes; returns 0 at the end of the file. Throws FileError{FullPath()}.
  std::size_t Read(char* buffer, std::size_t size);

 private:
  std::intptr_t m_hFile;
  std::string m_strFullPath;
};

// How an output file takes its place.
enum class OutputMode {
  // The file itself is created (or emptied) and written.
  kDirect,
  // The bytes go to a new file beside it, the name with ".new" added, which Close() puts in
  // the file's place in one step (a rename over it). Until then the file keeps what it held;
  // a new file that is never closed is removed. For a result that must be whole or nothing.
  kReplace,
};

// A file for sequential binary writing.
class OutputFile {
 public:
  // Throws FileError{name}, also when the new file of kReplace cannot be made.
  explicit OutputFile(std::string_view name, OutputMode mode = OutputMode::kDirect);
  // Closes quietly if Close() was not reached, and removes the new file of kReplace.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes all `size` bytes or throws FileError{FullPath()}.
  void Write(const char* data, std::size_t size);
  // Closes the file, and with kReplace puts it in place: throws FileError{FullPath()} when
  // the close fails, FileError{name} when the file cannot be put in place (the new file is
  // then removed).
  void Close();

 private:
  std::intptr_t m_hFile;
  std::string m_strName;      // as the program gave it
  std::string m_strNewName;   // the new file of kReplace; empty with kDirect
  std::string m_strFullPath;  // the name's full path, which failures after the open carry
};

// The lead bytes of the code page the program runs in.
LeadByteTable LeadBytes();

// Whether the error report (platform/report.h) has been given in this process.
bool ErrorReported();

}  // namespace platform
}  // namespace kavo
