// What the framework makes of the program's arguments before any job runs, and the POSIX
// program's open-a-document step when they name a file (the Windows program's framework
// document takes the same step, with the same report).
//
// An argument whose first byte is "/" or "-" is a switch. Only "pt", "p" and "dde" (exactly so)
// and "Unregister" and "Unregserver" (in any case) after that byte turn the run away from the
// job; every other switch changes nothing ("Embedding", "Automation", the mode, the length
// strings). Any other argument is a parameter, and the first one that is not empty
// names a document to open instead of making the new document that runs the job.
#pragma once

#include <string>
#include <vector>

namespace kavo {

enum class ShellCommand {
  kFileNew,   // make the new document: the job runs
  kFileOpen,  // open `fileName` as a document: no job
  kOther,     // print, DDE or unregister: no job
};

struct CommandLineInfo {
  ShellCommand shellCommand = ShellCommand::kFileNew;
  std::string fileName;
};

// `arguments` are the process's arguments after the program name.
CommandLineInfo ParseCommandLine(const std::vector<std::string>& arguments);

// Opens the document `path` and reads nothing from it: only a file that cannot be opened is
// news, and it gets the file-failure report.
void OpenDocument(const std::string& path);

}  // namespace kavo
