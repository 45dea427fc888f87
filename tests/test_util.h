// Helpers for tests: a fresh working folder, whole-file reads/writes, text in a block of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace kavo::test {

// Makes a fresh temporary folder, makes it the working directory, and removes it (and goes
// back) at the end of the scope.
class ScopedWorkDir {
 public:
  ScopedWorkDir();
  ~ScopedWorkDir();
  ScopedWorkDir(const ScopedWorkDir&) = delete;
  ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;
  const std::string& Path() const { return m_path; }

 private:
  std::string m_previous;
  std::string m_path;
};

void WriteFile(const std::string& name, std::string_view bytes);
std::string ReadFile(const std::string& name);
bool FileExists(const std::string& name);

// Standard error (file descriptor 2, where the report writes) goes to a temporary file from
// construction until Take(), which puts it back and returns what was written meanwhile.
class CapturedStderr {
 public:
  CapturedStderr();
  ~CapturedStderr();
  CapturedStderr(const CapturedStderr&) = delete;
  CapturedStderr& operator=(const CapturedStderr&) = delete;
  std::string Take();

 private:
  void Restore();

  std::FILE* m_file;
  int m_saved;
};

// Lines joined with CR LF after each, as the program writes them.
std::string CrLf(std::initializer_list<std::string_view> lines);

// `text` in a heap block of exactly its size, so that the sanitizer build sees a read one past
// its end (the bytes of a string or a literal go on with their NUL).
class HeapText {
 public:
  explicit HeapText(std::string_view text)
      : m_bytes(std::make_unique<char[]>(text.size())), m_size(text.size()) {
    std::copy(text.begin(), text.end(), m_bytes.get());
  }
  std::string_view View() const { return {m_bytes.get(), m_size}; }

 private:
  std::unique_ptr<char[]> m_bytes;
  std::size_t m_size;
};

}  // namespace kavo::test
