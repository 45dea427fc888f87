// The framework's view: the window inside a frame that shows a document.
//
// The frame makes its view while it is being created (from the template's view maker), sets
// the view's document and calls Create; once the document is ready it calls OnInitialUpdate.
// The view comes first on the route of a command.
#pragma once

#include <windows.h>

#include "framework/cmd_target.h"

namespace kavo::framework {

class CDocument;
class CFrameWnd;

class CView : public CCmdTarget {
 public:
  HWND m_hWnd = nullptr;
  CDocument* m_pDocument = nullptr;

  // Creates the view's window as the one pane of `parent`; false when it cannot be made.
  virtual bool Create(CFrameWnd* parent) = 0;
  virtual void OnInitialUpdate() {}
  CFrameWnd* GetParentFrame() const { return m_pFrame; }

 protected:
  CFrameWnd* m_pFrame = nullptr;
};

}  // namespace kavo::framework
