// The program on POSIX: the framework's start-up without a window. The job runs during the
// new-document step; the exit status tells scripts whether a report was made.
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/kavo_doc.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);

  const kavo::CommandLineInfo info = kavo::ParseCommandLine(arguments);
  switch (info.shellCommand) {
    case kavo::ShellCommand::kFileNew: {
      kavo::CKavoDoc document(arguments);
      document.OnNewDocument();
      break;
    }
    case kavo::ShellCommand::kFileOpen:
      kavo::OpenDocument(info.fileName);
      break;
    case kavo::ShellCommand::kOther:
      break;
  }
  return kavo::platform::ErrorReported() ? 1 : 0;
}
