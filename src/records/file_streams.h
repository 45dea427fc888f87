// Files on disk as a record stream's source and sink, by name. The line rules are the stream's
// (record_stream.h); these only open, read, write and close.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/platform.h"
#include "records/byte_streams.h"

namespace kavo {

class FileSource final : public ByteSource {
 public:
  // Opens `name`; throws FileError{name} when it cannot.
  explicit FileSource(std::string_view name) : m_file(name) {}
  // Throws FileError{full path} when a read fails.
  std::size_t Read(char* buffer, std::size_t size) override { return m_file.Read(buffer, size); }

 private:
  platform::InputFile m_file;
};

class FileSink final : public ByteSink {
 public:
  // Creates or empties `name`, or with OutputMode::kReplace makes the new file that Close()
  // puts in its place; throws FileError{name} when it cannot. A replacing file never closed
  // is removed, and the old one stays as it was.
  explicit FileSink(std::string_view name,
                    platform::OutputMode mode = platform::OutputMode::kDirect)
      : m_file(name, mode) {}
  // Throws FileError{full path} when a write fails.
  void Write(const char* data, std::size_t size) override { m_file.Write(data, size); }
  // Closes the file (putting a replacing file in place); throws FileError as
  // OutputFile::Close does.
  void Close() { m_file.Close(); }

 private:
  platform::OutputFile m_file;
};

}  // namespace kavo
