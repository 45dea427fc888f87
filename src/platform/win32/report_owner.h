// The window that the error report's message box belongs to: the application's main window,
// set by the window shell when it has one (before that, the box has no owner).
#pragma once

#include <windows.h>

namespace kavo::platform {

void SetReportOwner(HWND owner);

}  // namespace kavo::platform
