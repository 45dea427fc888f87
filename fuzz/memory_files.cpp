// The platform's files kept in memory, for the fuzz targets: a whole pass per input costs no
// system call, so the fuzzer spends its time on the program's own code.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>

#include "fuzz/memory_platform.h"
#include "platform/platform.h"

namespace kavo {
namespace {

struct MemoryFile {
  std::string bytes;
  std::size_t readPos = 0;
};

// One map serves the whole process, so files last from one input to the next until removed. Map
// nodes keep their address when other files come and go, which lets a handle be the address of its
// entry.
std::map<std::string, MemoryFile, std::less<>>& Files() {
  static std::map<std::string, MemoryFile, std::less<>> files;
  return files;
}

// The handle must be nonzero and its entry still in the map.
MemoryFile& FileOf(std::intptr_t handle) { return *reinterpret_cast<MemoryFile*>(handle); }

}  // namespace

namespace fuzz {

void WriteFile(const std::string& name, std::string_view bytes) {
  Files()[name] = MemoryFile{std::string(bytes)};
}

std::string ReadFile(const std::string& name, bool* exists) {
  const auto found = Files().find(name);
  if (exists != nullptr) *exists = found != Files().end();
  // A missing file and an empty one both give an empty string; only `exists` tells them apart.
  return found == Files().end() ? std::string() : found->second.bytes;
}

void RemoveFile(const std::string& name) { Files().erase(name); }

}  // namespace fuzz

namespace platform {

InputFile::InputFile(std::string_view name)
    : m_hFile(0), m_strFullPath("/memory/" + std::string(name)) {
  const auto found = Files().find(name);
  if (found == Files().end()) throw FileError{std::string(name)};
  // The position belongs to the file's entry, so opening a name again rewinds every reader of it.
  found->second.readPos = 0;
  m_hFile = reinterpret_cast<std::intptr_t>(&found->second);
}

InputFile::~InputFile() = default;

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  MemoryFile& file = FileOf(m_hFile);
  // At the end of the file the count is 0, and it stays so on later calls.
  const std::size_t count = std::min(size, file.bytes.size() - file.readPos);
  std::memcpy(buffer, file.bytes.data() + file.readPos, count);
  file.readPos += count;
  return count;
}

OutputFile::OutputFile(std::string_view name, OutputMode mode)
    : m_hFile(0),
      m_strName(name),
      m_strNewName(mode == OutputMode::kReplace ? m_strName + ".new" : std::string()),
      m_strFullPath("/memory/" + m_strName) {
  // In replace mode the bytes gather under the ".new" name, and a file already under the final
  // name keeps its contents until Close.
  MemoryFile& file = Files()[m_strNewName.empty() ? m_strName : m_strNewName];
  file = MemoryFile{};
  m_hFile = reinterpret_cast<std::intptr_t>(&file);
}

OutputFile::~OutputFile() {
  // A handle still set means Close never ran, so the unfinished ".new" file is dropped.
  if (m_hFile != 0 && !m_strNewName.empty()) Files().erase(m_strNewName);
}

void OutputFile::Write(const char* data, std::size_t size) {
  FileOf(m_hFile).bytes.append(data, size);
}

void OutputFile::Close() {
  // Cleared so that the destructor discards nothing; Write must not be called after this.
  m_hFile = 0;
  if (m_strNewName.empty()) return;
  auto node = Files().extract(m_strNewName);
  Files()[m_strName] = std::move(node.mapped());
}

}  // namespace platform
}  // namespace kavo
