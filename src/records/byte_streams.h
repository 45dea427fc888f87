// Where a record stream's bytes come from and go to, and the two that live in memory (the
// files' are in file_streams.h). A source and a sink know nothing of lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kavo {

// Where a stream's bytes come from.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes into `buffer`; 0 at the end. May throw the source's failure.
  virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// Where a stream's bytes go: all of them, or the sink throws its failure.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual void Write(const char* data, std::size_t size) = 0;
};

// The bytes of a string in memory.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
  std::size_t Read(char* buffer, std::size_t size) override {
    const std::size_t count = size < m_bytes.size() ? size : m_bytes.size();
    m_bytes.copy(buffer, count);
    m_bytes.remove_prefix(count);
    return count;
  }

 private:
  std::string_view m_bytes;  // what is left to read
};

// Appends to a string in memory.
class MemorySink final : public ByteSink {
 public:
  explicit MemorySink(std::string& bytes) : m_bytes(bytes) {}
  void Write(const char* data, std::size_t size) override { m_bytes.append(data, size); }

 private:
  std::string& m_bytes;
};

}  // namespace kavo
