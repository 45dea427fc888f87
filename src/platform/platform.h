// The small layer between the portable core and the operating system: binary files, the
// file failure, the error report and the code page. Each back end (posix/, win32/) implements
// all of it in whole files; nothing else in the program includes a system header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
  const std::string& FullPath() const { return m_strFullPath; }

 private:
  std::intptr_t m_handle;
  std::string m_strFullPath;
};

// A file created (or emptied) for sequential binary writing.
class OutputFile {
 public:
  explicit OutputFile(std::string_view name);  // throws FileError{name}
  ~OutputFile();                               // closes quietly if Close() was not reached
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Writes all `size` bytes or throws FileError{FullPath()}.
  void Write(const char* data, std::size_t size);
  // Closes the file; throws FileError{FullPath()} when the system reports a failure.
  void Close();
  const std::string& FullPath() const { return m_strFullPath; }

 private:
  std::intptr_t m_handle;
  std::string m_strFullPath;
};

// True when `byte` starts a double-byte character in the code page the program runs in.
bool IsLeadByte(unsigned char byte);

// The one error report: `subject`, ": " and `words` (the program's fixed Shift-JIS text); just
// `words` when there is no subject.
// Returns once the user has seen it.
void ReportError(std::string_view subject, std::string_view words);

// Whether ReportError has been called in this process.
bool ErrorReported();

}  // namespace platform
}  // namespace kavo
