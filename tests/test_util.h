// Helpers for tests that work on files: a fresh working folder and whole-file reads/writes.
#pragma once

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

// Lines joined with CR LF after each, as the program writes them.
std::string CrLf(std::initializer_list<std::string_view> lines);

}  // namespace kavo::test
