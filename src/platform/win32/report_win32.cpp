// The error report on Win32: a system message box with the error icon and one OK button,
// brought to the front, the bytes shown in the system's ANSI code page as they are.
#include <string>

#include "platform/platform.h"
#include "platform/report.h"
#include "platform/win32/report_owner.h"

namespace kavo::platform {
namespace {

bool g_reported = false;
HWND g_owner = nullptr;

}  // namespace

void SetReportOwner(HWND owner) { g_owner = owner; }

void ReportError(std::string_view subject, std::string_view words) {
  g_reported = true;
  std::string text;
  if (!subject.empty()) {  // a report about no file in particular has no subject
    text.assign(subject);
    text += ": ";
  }
  text += words;
  // The caption is the application's name; the box is modal to the main window once there is
  // one. It comes to the front: the CAD program waits for the batch file meanwhile, and a box
  // behind its window would look like a hung CAD program.
  MessageBoxA(g_owner != nullptr && IsWindow(g_owner) ? g_owner : nullptr, text.c_str(), "Kavo",
              MB_ICONERROR | MB_OK | MB_SETFOREGROUND);
}

bool ErrorReported() { return g_reported; }

}  // namespace kavo::platform
