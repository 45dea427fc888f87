#include "ui/main_frame.h"

namespace kavo::ui {

bool CMainFrame::PreCreateWindow(CREATESTRUCTA& cs) {
  if (!CFrameWnd::PreCreateWindow(cs)) return false;
  // Assigned, not combined: a sizing frame with a system menu and no minimise or maximise box,
  // the application's title first in the caption.
  cs.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | FWS_ADDTOTITLE;
  return true;
}

int CMainFrame::OnCreate(LPCREATESTRUCTA cs) {
  // No toolbar and no status bar: the frame holds only the view.
  return CFrameWnd::OnCreate(cs) == -1 ? -1 : 0;
}

}  // namespace kavo::ui
