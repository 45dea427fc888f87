// The checks of the Windows test programs: each prints "ok   ..." or "FAIL ..." at once, so
// that all that came before a hang is seen; Failed prints the count, the program's exit code.
#pragma once

#include <cstdio>

namespace kavo::test {

inline int g_failures = 0;

inline void Check(bool ok, const char* what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
  std::fflush(stdout);
  if (!ok) ++g_failures;
}

inline int Failed() {
  std::printf("%d failed\n", g_failures);
  return g_failures;
}

}  // namespace kavo::test
