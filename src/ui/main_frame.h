// The program's main frame: a sizing frame with a system menu and no minimise or maximise box,
// its caption the application's title and then the document's ("Kavo - 無題"); no toolbar and
// no status bar, so the framework's creation, which makes only the view, is all it needs.
//
// Its menu (kavo.rc) keeps the file commands (new, open, save, save as, the recent files, exit)
// and the Help menu's version dialog, though a normal run hides and closes the frame before
// any command can come. Only the tests reach them: the frame test (tests/windows/frame_test.cpp)
// and, through the framework, the framework test (tests/windows/framework_test.cpp). They are
// the program's window as it is meant to be; do not delete them as unused.
#pragma once

#include <windows.h>

#include "framework/frame_wnd.h"

namespace kavo::ui {

class CMainFrame : public framework::CFrameWnd {
 public:
  bool PreCreateWindow(CREATESTRUCTA& cs) override;
};

}  // namespace kavo::ui
