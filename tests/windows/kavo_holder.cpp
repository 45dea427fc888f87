// A test helper that holds a file the way a virus scanner or an indexer does, for a while,
// and runs a program meanwhile: it opens FILE, starts the program, closes FILE after the
// given time, waits for the program to end and exits with its exit code.
//
//   kavo_holder FILE none|no-delete MILLISECONDS PROGRAM [ARGUMENT...]
//
// none: nobody else may open the file at all; no-delete: others may read and write it, but
// not delete, rename or replace it. Exits 2 when the file cannot be held or the program
// cannot be started.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// One argument of a command line, quoted where it holds a space (the tests use no quotes).
std::string Quoted(const char* argument) {
  if (std::strpbrk(argument, " \t") == nullptr && *argument != '\0') return argument;
  return std::string("\"") + argument + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (std::strcmp(argv[2], "none") != 0 && std::strcmp(argv[2], "no-delete") != 0)) {
    std::fprintf(stderr, "usage: kavo_holder FILE none|no-delete MILLISECONDS PROGRAM [ARG...]\n");
    return 2;
  }
  const DWORD sharing = std::strcmp(argv[2], "none") == 0 ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
  const HANDLE held = CreateFileA(argv[1], GENERIC_READ, sharing, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (held == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "kavo_holder: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 2;
  }

  std::string commandLine = Quoted(argv[4]);
  // Appended piece by piece: GCC 12 warns (-Wrestrict) about " " + a temporary string.
  for (int i = 5; i < argc; ++i) {
    commandLine += ' ';
    commandLine += Quoted(argv[i]);
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "kavo_holder: cannot start %s (error %lu)\n", argv[4], GetLastError());
    CloseHandle(held);
    return 2;
  }

  // The program may end before the time is up (a run that gave up at once): the file is
  // held for the whole time all the same, as a scanner would.
  Sleep(static_cast<DWORD>(std::strtoul(argv[3], nullptr, 10)));
  CloseHandle(held);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD exitCode = 2;
  GetExitCodeProcess(process.hProcess, &exitCode);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(exitCode);
}
