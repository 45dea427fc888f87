// Binary files on POSIX. As on Windows, where the share modes see to it, the program never
// writes a file that it is reading, nor reads one that it is writing: a link can give one file
// two names, and creating the output would empty the input before it is read. A replacing
// output is written as a new file and renamed over the old one when it is complete.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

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

// The files the program has open, by identity.
struct OpenFile {
  int fd;
  dev_t device;
  ino_t inode;
  bool writing;
};
std::vector<OpenFile> g_openFiles;

// True when the file of `info` may be opened as asked, given what the program has open.
bool MayOpen(const struct stat& info, bool writing) {
  // A folder opens for reading on POSIX, but it is no file to read.
  if (!writing && S_ISDIR(info.st_mode)) return false;
  return std::none_of(g_openFiles.begin(), g_openFiles.end(), [&](const OpenFile& open) {
    return open.device == info.st_dev && open.inode == info.st_ino && (writing || open.writing);
  });
}

// Opens `name`. A writer empties the file only once it is known to be none that the program
// has open already.
int OpenOrThrow(std::string_view name, int flags, bool writing) {
  const std::string path(name);
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) throw FileError{path};
  struct stat info;
  // Only a file that has bytes is emptied, as O_TRUNC does: ext4 flushes a file emptied by a
  // truncate when it is closed, which made closing a new output wait for the disk.
  if (::fstat(fd, &info) != 0 || !MayOpen(info, writing) ||
      (writing && S_ISREG(info.st_mode) && info.st_size != 0 && ::ftruncate(fd, 0) != 0)) {
    ::close(fd);
    throw FileError{path};
  }
  g_openFiles.push_back({fd, info.st_dev, info.st_ino, writing});
  return fd;
}

void Forget(int fd) {
  std::erase_if(g_openFiles, [fd](const OpenFile& open) { return open.fd == fd; });
}

void CloseQuietly(int fd) {
  Forget(fd);
  ::close(fd);
}

}  // namespace

InputFile::InputFile(std::string_view name)
    : m_hFile(OpenOrThrow(name, O_RDONLY, false)), m_strFullPath(FullPathOf(name)) {}

InputFile::~InputFile() { CloseQuietly(static_cast<int>(m_hFile)); }

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(static_cast<int>(m_hFile), buffer, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) throw FileError{m_strFullPath};
  }
}

namespace {

std::intptr_t OpenOutput(const std::string& name, const std::string& newName) {
  if (newName.empty()) return OpenOrThrow(name, O_WRONLY | O_CREAT, true);
  // A new file left by a run that was killed goes first: the new file must be one of this
  // run's own, not a link that the rename would put in the output's place.
  if (::unlink(newName.c_str()) != 0 && errno != ENOENT) throw FileError{name};
  try {
    return OpenOrThrow(newName, O_WRONLY | O_CREAT | O_EXCL, true);
  } catch (const FileError&) {
    throw FileError{name};
  }
}

}  // namespace

OutputFile::OutputFile(std::string_view name, OutputMode mode)
    : m_hFile(-1),
      m_strName(name),
      m_strNewName(mode == OutputMode::kReplace ? m_strName + ".new" : std::string()),
      m_strFullPath(FullPathOf(name)) {
  m_hFile = OpenOutput(m_strName, m_strNewName);
}

OutputFile::~OutputFile() {
  if (m_hFile < 0) return;
  CloseQuietly(static_cast<int>(m_hFile));
  if (!m_strNewName.empty()) ::unlink(m_strNewName.c_str());
}

void OutputFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(static_cast<int>(m_hFile), data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      throw FileError{m_strFullPath};
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

void OutputFile::Close() {
  const int fd = static_cast<int>(m_hFile);
  m_hFile = -1;
  Forget(fd);
  const bool closed = ::close(fd) == 0;
  if (m_strNewName.empty()) {
    if (!closed) throw FileError{m_strFullPath};
    return;
  }
  if (!closed || ::rename(m_strNewName.c_str(), m_strName.c_str()) != 0) {
    ::unlink(m_strNewName.c_str());
    throw FileError{closed ? m_strName : m_strFullPath};
  }
}

}  // namespace kavo::platform
