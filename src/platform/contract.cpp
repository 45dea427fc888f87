/*
 * Reports a broken rule and ends the process.
 */
#include "platform/contract.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kavo::platform {

void BreakContract(const char* file, int line, const char* rule) {
  const std::string message =
      std::string(file) + ":" + std::to_string(line) + ": broken rule: " + rule + "\n";
  std::fputs(message.c_str(), stderr);
  // Runs no destructors, so an open kReplace output leaves its new file behind.
  std::abort();
}

}  // namespace kavo::platform
