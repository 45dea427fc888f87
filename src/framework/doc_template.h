// The framework's document template: one document type, with one document and one frame at a
// time, made by the makers it was given.
//
// OpenDocumentFile makes the document and its frame when there are none, readies the document
// (new, or opened from a file), makes the frame the main window when there is none, and shows
// it. When the document cannot be readied, a frame made for it goes again. A closed frame and
// its document stay alive until the next use or the template's end, as the frame's own message
// handler may still be running.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "framework/document.h"
#include "framework/frame_wnd.h"
#include "framework/view.h"

namespace kavo::framework {

class CDocTemplate {
 public:
  // `resourceId` names the frame's menu, accelerators, icon and strings.
  CDocTemplate(UINT resourceId, std::function<std::unique_ptr<CDocument>()> newDocument,
               std::function<std::unique_ptr<CFrameWnd>()> newFrame,
               std::function<std::unique_ptr<CView>()> newView);
  // With no path: the new document (made on first use, then made new again). With a path: the
  // document opened from that file. Returns the document, or nullptr when that failed.
  CDocument* OpenDocumentFile(const char* path);
  // Called when the frame closes: the document goes with it.
  void CloseDocument();

 private:
  bool CreateFrame();

  UINT m_nResourceId;
  std::function<std::unique_ptr<CDocument>()> m_newDocument;
  std::function<std::unique_ptr<CFrameWnd>()> m_newFrame;
  std::function<std::unique_ptr<CView>()> m_newView;
  std::unique_ptr<CDocument> m_pDocument;
  std::unique_ptr<CFrameWnd> m_pFrame;
  std::unique_ptr<CDocument> m_pClosedDocument;  // closed, deleted at the next use
  std::unique_ptr<CFrameWnd> m_pClosedFrame;
};

}  // namespace kavo::framework
