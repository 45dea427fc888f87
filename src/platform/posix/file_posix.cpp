// Binary files on POSIX.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/platform.h"

namespace kavo::platform {
namespace {

// The full path the way the Windows program names a file: the working directory and the
// name, links not followed.
std::string FullPathOf(std::string_view name) {
  if (!name.empty() && name.front() == '/') return std::string(name);
  std::string path;
  char buffer[4096];
  if (getcwd(buffer, sizeof buffer) != nullptr) path = buffer;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

int OpenOrThrow(std::string_view name, int flags, bool wantRegular) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError{path};
  struct stat info;
  // A folder opens for reading on POSIX, but it is no file to read.
  if (wantRegular && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
    ::close(fd);
    throw FileError{path};
  }
  return fd;
}

}  // namespace

InputFile::InputFile(std::string_view name)
    : m_handle(OpenOrThrow(name, O_RDONLY, true)), m_strFullPath(FullPathOf(name)) {}

InputFile::~InputFile() { ::close(static_cast<int>(m_handle)); }

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(m_handle), buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError{m_strFullPath};
  }
}

OutputFile::OutputFile(std::string_view name)
    : m_handle(OpenOrThrow(name, O_WRONLY | O_CREAT | O_TRUNC, false)),
      m_strFullPath(FullPathOf(name)) {}

OutputFile::~OutputFile() {
  if (m_handle >= 0) ::close(static_cast<int>(m_handle));
}

void OutputFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(static_cast<int>(m_handle), data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw FileError{m_strFullPath};
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

void OutputFile::Close() {
  const int fd = static_cast<int>(m_handle);
  m_handle = -1;
  if (::close(fd) != 0) throw FileError{m_strFullPath};
}

}  // namespace kavo::platform
