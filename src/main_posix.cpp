// The program on POSIX: the framework's start-up without a window. The job runs during the
// new-document step; the exit status tells scripts whether a report was made.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/kavo_doc.h"
#include "platform/platform.h"

namespace {

// A standard descriptor left closed by whoever started the program would go to the first file
// the run opens, and whatever is written to standard error would land in that file: each one
// closed gets /dev/null instead.
void OpenClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor, as those below it are open by now.
    const int opened = ::open("/dev/null", O_RDWR);
    if (opened != fd) {
      if (opened >= 0) ::close(opened);
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardDescriptors();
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
