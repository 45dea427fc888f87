// What the framework makes of the program's arguments before any job runs.
//
// An argument whose first byte is "/" or "-" is a switch: the text after that byte is one of
// the framework's switch words ("pt", "p", "dde" with regard to case; "Unregister",
// "Unregserver", "Embedding", "Automation" without) or changes nothing (the mode and the
// length strings). Any other argument is a parameter, and the first one that is not empty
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

}  // namespace kavo
