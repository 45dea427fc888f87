/*
 * Gives tests a temporary working directory and a redirected standard error, each undone by its
 * destructor, plus binary file helpers. Relative names resolve in the current directory, so files
 * land in the temporary folder while a ScopedWorkDir lives. Both guards change the whole process,
 * not one thread.
 */
#include "test_util.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kavo::test {

ScopedWorkDir::ScopedWorkDir() : m_previous(std::filesystem::current_path().string()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "kavo-test-XXXXXX").string();
  // mkdtemp replaces the six X in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
  std::filesystem::current_path(m_path);
}

ScopedWorkDir::~ScopedWorkDir() {
  std::error_code ignored;
  // Step out first, so that the process is not left in a deleted directory.
  std::filesystem::current_path(m_previous, ignored);
  // Make everything removable again, whatever a test did to the permissions.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored)) {
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  }
  std::filesystem::remove_all(m_path, ignored);
}

void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream bytes;
  // A file that did not open adds nothing here, so it reads as empty.
  bytes << in.rdbuf();
  return bytes.str();
}

bool FileExists(const std::string& name) { return std::filesystem::exists(name); }

CapturedStderr::CapturedStderr() : m_file(std::tmpfile()), m_saved(-1) {
  if (m_file == nullptr) throw std::runtime_error("tmpfile failed");
  std::fflush(stderr);
  m_saved = dup(STDERR_FILENO);
  if (m_saved < 0 || dup2(fileno(m_file), STDERR_FILENO) < 0) {
    // No destructor runs when a constructor throws, so the cleanup happens here.
    Restore();
    throw std::runtime_error("redirecting standard error failed");
  }
}

CapturedStderr::~CapturedStderr() { Restore(); }

void CapturedStderr::Restore() {
  if (m_saved >= 0) {
    std::fflush(stderr);
    dup2(m_saved, STDERR_FILENO);
    close(m_saved);
    // Resetting both members lets the destructor call this again after Take().
    m_saved = -1;
  }
  if (m_file != nullptr) {
    std::fclose(m_file);
    m_file = nullptr;
  }
}

std::string CapturedStderr::Take() {
  std::fflush(stderr);
  std::string text;
  if (m_file != nullptr) {
    // Descriptor 2 shares its offset with m_file, which therefore stands behind the captured text.
    std::rewind(m_file);
    char buffer[4096];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, m_file)) > 0) text.append(buffer, got);
  }
  Restore();
  return text;
}

std::string CrLf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) {
    text.append(line);
    text += "\r\n";
  }
  return text;
}

}  // namespace kavo::test
