/*
 * Sorts the arguments into one shell command and at most one file name, and tries whether a named
 * document opens. ParseCommandLine gathers both in a single pass and settles between new and open
 * only afterwards; OpenDocument turns a FileError into the report.
 */
#include "app/command_line.h"

#include <string_view>

#include "app/file_failure_report.h"
#include "platform/platform.h"

namespace kavo {
namespace {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLineInfo info;
  for (const std::string& argument : arguments) {
    if (!argument.empty() && (argument[0] == '/' || argument[0] == '-')) {
      const std::string_view word = std::string_view(argument).substr(1);
      if (word == "pt" || word == "p" || word == "dde" || EqualsIgnoringCase(word, "Unregister") ||
          EqualsIgnoringCase(word, "Unregserver")) {
        info.shellCommand = ShellCommand::kOther;
      }
      // "Embedding", "Automation" and every other switch leave the command as it is.
    } else if (info.fileName.empty()) {
      info.fileName = argument;
    }
  }
  // Waiting until all arguments are seen lets a switch win in either order: "a.txt /p" and "/p
  // a.txt" both stay kOther, with the name kept.
  if (info.shellCommand == ShellCommand::kFileNew && !info.fileName.empty()) {
    info.shellCommand = ShellCommand::kFileOpen;
  }
  return info;
}

void OpenDocument(const std::string& path) {
  try {
    platform::InputFile file(path);
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
  }
}

}  // namespace kavo
