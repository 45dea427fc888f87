#include "ui/main_frame.h"

namespace kavo::ui {

bool CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return false;
  // Assigned, not combined: a sizing frame with a system menu and no minimise or maximise box,
  // the application's title first in the caption.
  cs.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | framework::FWS_ADDTOTITLE;
  // The window class by which the Windows tests find the program's frame.
  cs.lpszClass = "KavoFrame";
  return true;
}

}  // namespace kavo::ui
