// Binary files on Win32. Nobody else may write a file while the program has it open; a file
// being read may still be read by others too, since the command processor running the batch
// file can keep that very file open for reading while the program rewrites it. A replacing
// output is written as a new file and moved over the old one when it is complete.
//
// Virus scanners, indexers and sync clients open a freshly written file for a moment, and
// Windows then refuses to open it exclusively or to replace it. Each step that meets such a
// refusal is tried again for about three seconds before it counts as a failure.
#include <windows.h>

#include <string>

#include "platform/platform.h"
#include "platform/win32/full_path.h"

namespace kavo::platform {

// It always fits in MAX_PATH: a file that the ANSI calls opened or made has a full path that
// does.
std::string FullPathOf(const std::string& name) {
  char buffer[MAX_PATH];
  const DWORD length = GetFullPathNameA(name.c_str(), sizeof buffer, buffer, nullptr);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : name;
}

namespace {

const std::intptr_t kClosed = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);

HANDLE AsHandle(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

// Whether the last error can be another program holding `name` for a moment. Access denied
// also means a read-only file or a folder of that name, which no wait mends; a missing file or
// folder and a full disk have errors of their own.
bool HeldByAnother(const std::string& name) {
  switch (GetLastError()) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return true;
    case ERROR_ACCESS_DENIED: {
      const DWORD attributes = GetFileAttributesA(name.c_str());
      return attributes == INVALID_FILE_ATTRIBUTES ||
             (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) == 0;
    }
    default:
      return false;
  }
}

// Runs `step` until it succeeds or fails for a reason other than a hold on `name`, waiting
// longer each time, about three seconds in all; returns whether it succeeded. Scanners let go
// within a few hundred milliseconds, so the short first waits cost the common case little.
template <typename Step>
bool TryWhileHeld(const std::string& name, Step step) {
  static constexpr DWORD kWaits[] = {15, 30, 60, 120, 240, 480, 500, 500, 500, 500};
  for (const DWORD wait : kWaits) {
    if (step()) return true;
    if (!HeldByAnother(name)) return false;
    Sleep(wait);
  }
  return step();
}

std::intptr_t OpenOrThrow(const std::string& name, DWORD access, DWORD share, DWORD disposition) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  const auto open = [&] {
    handle = CreateFileA(name.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
    return handle != INVALID_HANDLE_VALUE;
  };
  if (!TryWhileHeld(name, open)) throw FileError{name};
  return reinterpret_cast<std::intptr_t>(handle);
}

// Deletes this program's own new file, read-only or not, if it is there.
void DeleteNewFile(const std::string& name) {
  SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  TryWhileHeld(name, [&] { return DeleteFileA(name.c_str()) != 0; });
}

}  // namespace

InputFile::InputFile(std::string_view name)
    : m_hFile(OpenOrThrow(std::string(name), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING)),
      m_strFullPath(FullPathOf(std::string(name))) {}

InputFile::~InputFile() { CloseHandle(AsHandle(m_hFile)); }

std::size_t InputFile::Read(char* buffer, std::size_t size) {
  // ReadFile counts in DWORDs; the line reader asks for blocks far below that.
  const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(AsHandle(m_hFile), buffer, want, &got, nullptr)) throw FileError{m_strFullPath};
  return got;
}

OutputFile::OutputFile(std::string_view name, OutputMode mode)
    : m_hFile(kClosed),
      m_strName(name),
      m_strNewName(mode == OutputMode::kReplace ? m_strName + ".new" : std::string()),
      m_strFullPath(FullPathOf(m_strName)) {
  try {
    if (m_strNewName.empty()) {
      m_hFile = OpenOrThrow(m_strName, GENERIC_WRITE, 0, CREATE_ALWAYS);
      return;
    }
    // A new file left by a run that was killed goes first, read-only or not: it is this
    // program's own, and a read-only one would otherwise stop every run from then on.
    DeleteNewFile(m_strNewName);
    m_hFile = OpenOrThrow(m_strNewName, GENERIC_WRITE, 0, CREATE_NEW);
  } catch (const FileError&) {
    throw FileError{m_strName};
  }
}

OutputFile::~OutputFile() {
  if (m_hFile == kClosed) return;
  CloseHandle(AsHandle(m_hFile));
  if (!m_strNewName.empty()) DeleteNewFile(m_strNewName);
}

void OutputFile::Write(const char* data, std::size_t size) {
  while (size > 0) {
    const DWORD want = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD put = 0;
    if (!WriteFile(AsHandle(m_hFile), data, want, &put, nullptr) || put == 0) {
      throw FileError{m_strFullPath};
    }
    data += put;
    size -= put;
  }
}

void OutputFile::Close() {
  const HANDLE handle = AsHandle(m_hFile);
  m_hFile = kClosed;
  const bool closed = CloseHandle(handle) != 0;
  if (m_strNewName.empty()) {
    if (!closed) throw FileError{m_strFullPath};
    return;
  }
  // Fails, and leaves the old file as it was, where it is read-only or another program holds
  // it (or the new file) open for longer than the wait.
  const auto move = [&] {
    return MoveFileExA(m_strNewName.c_str(), m_strName.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  };
  if (!closed || !TryWhileHeld(m_strName, move)) {
    DeleteNewFile(m_strNewName);
    throw FileError{closed ? m_strName : m_strFullPath};
  }
}

}  // namespace kavo::platform
