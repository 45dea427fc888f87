// The program's main frame: a sizing frame with a system menu and no minimise or maximise box,
// its caption the document's title and then the application's; no toolbar and no status bar.
#pragma once

#include <windows.h>

#include "ui/frame_wnd.h"

namespace kavo::ui {

class CMainFrame : public CFrameWnd {
 public:
  bool PreCreateWindow(CREATESTRUCTA& cs) override;
  int OnCreate(LPCREATESTRUCTA cs) override;
};

}  // namespace kavo::ui
