// A test helper that holds a file the way a virus scanner or an indexer does, for a while,
// and runs a program meanwhile: it opens FILE, starts the program, and closes FILE the given
// time after the file SIGNAL has appeared (the program's last step before it needs FILE), so
// that how long the program must wait does not depend on how long it takes to start; or
// sooner, when the program ends. Then it waits for the program to end and exits with its exit
// code.
//
//   kavo_holder FILE none|no-delete MILLISECONDS SIGNAL PROGRAM [ARGUMENT...]
//
// none: nobody else may open the file at all; no-delete: others may read and write it, but
// not delete, rename or replace it. A SIGNAL that has not appeared after a minute counts as
// appeared. Exits 2 when the file cannot be held or the program cannot be started.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One argument of a command line, quoted where it holds a space (the tests use no quotes).
std::string Quoted(const char* argument) {
  if (std::strpbrk(argument, " \t") == nullptr && *argument != '\0') return argument;
  std::string quoted = "\"";
  quoted += argument;
  quoted += '"';
  return quoted;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (std::strcmp(argv[2], "none") != 0 && std::strcmp(argv[2], "no-delete") != 0)) {
    std::fprintf(stderr,
                 "usage: kavo_holder FILE none|no-delete MILLISECONDS SIGNAL PROGRAM [ARG...]\n");
    return 2;
  }
  const DWORD sharing = std::strcmp(argv[2], "none") == 0 ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE held = CreateFileA(argv[1], GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "kavo_holder: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 2;
  }

  std::string commandLine = Quoted(argv[5]);
  for (int i = 6; i < argc; ++i) {
    commandLine += ' ';
    commandLine += Quoted(argv[i]);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "kavo_holder: cannot start %s (error %lu)\n", argv[5], GetLastError());
    CloseHandle(held);
    return 2;
  }

  // No Sleep in this program: the test counts the Sleep calls of Wine's trace as the program's.
  for (int waited = 0; waited < 60000 && GetFileAttributesA(argv[4]) == INVALID_FILE_ATTRIBUTES;
       waited += 5) {
    if (WaitForSingleObject(process.hProcess, 5) == WAIT_OBJECT_0) break;
  }
  // Held for the time, or until the program ends: a run that ends gave up waiting or never
  // waited, which the trace of its waits tells, and holding longer would only keep the test.
  WaitForSingleObject(process.hProcess, static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)));
  CloseHandle(held);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 2;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}
