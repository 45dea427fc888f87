/*
 * Opens and closes the one document of a template together with its frame. OpenDocumentFile reuses
 * a live document once SaveModified agrees, has CreateFrame build a missing frame, and fills the
 * document before the frame gets its initial update. CloseDocument only sets both objects aside,
 * and the next OpenDocumentFile frees them first.
 */
#include "framework/doc_template.h"

#include <utility>

#include "framework/resource_string.h"
#include "framework/standard_ids.h"
#include "framework/win_app.h"

namespace kavo::framework {

CDocTemplate::CDocTemplate(UINT resourceId, std::function<std::unique_ptr<CDocument>()> newDocument,
                           std::function<std::unique_ptr<CFrameWnd>()> newFrame,
                           std::function<std::unique_ptr<CView>()> newView)
    : m_nResourceId(resourceId),
      m_newDocument(std::move(newDocument)),
      m_newFrame(std::move(newFrame)),
      m_newView(std::move(newView)) {}

bool CDocTemplate::CreateFrame() {
  m_pFrame = m_newFrame();
  CCreateContext context{m_pDocument.get(), m_newView};
  // Linked before LoadFrame, so the document already knows its frame while the window is being
  // created. A failed load has to clear the pointer again, or it would dangle once the frame
  // object is deleted.
  m_pDocument->m_pFrame = m_pFrame.get();
  if (!m_pFrame->LoadFrame(m_nResourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, &context)) {
    m_pDocument->m_pFrame = nullptr;
    m_pFrame.reset();
    return false;
  }
  return true;
}

CDocument* CDocTemplate::OpenDocumentFile(const char* path) {
  m_pClosedFrame.reset();
  m_pClosedDocument.reset();
  bool created = false;
  if (m_pDocument == nullptr) {
    m_pDocument = m_newDocument();
    m_pDocument->m_pDocTemplate = this;
    created = true;
  } else if (!m_pDocument->SaveModified()) {
    // Leaves before the document's title, path or contents are touched, so the open document stays
    // current.
    return nullptr;
  }
  bool frameCreated = false;
  if (m_pFrame == nullptr) {
    if (!CreateFrame()) {
      MessageBoxA(nullptr, LoadResourceString(IDS_FAILED_TO_CREATE_DOC).c_str(),
                  AfxGetApp()->m_strAppName.c_str(), MB_ICONEXCLAMATION | MB_OK);
      if (created) m_pDocument.reset();
      return nullptr;
    }
    frameCreated = true;
  }
  const bool ready = [&] {
    if (path == nullptr) {
      // A new document is untitled until it is saved.
      m_pDocument->SetTitle(LoadResourceString(IDS_UNTITLED));
      return m_pDocument->OnNewDocument();
    }
    if (!m_pDocument->OnOpenDocument(path)) return false;
    m_pDocument->SetPathName(path);
    return true;
  }();
  if (!ready) {
    // A frame from an earlier call survives a failed open, along with its document. For a new one,
    // DestroyWindow comes first because it needs the handle that the frame object holds.
    if (frameCreated) {
      DestroyWindow(m_pFrame->m_hWnd);
      m_pFrame.reset();
      m_pDocument.reset();
    }
    return nullptr;
  }
  CWinApp* app = AfxGetApp();
  if (app->GetMainWnd() == nullptr) app->SetMainWnd(m_pFrame.get());
  m_pFrame->InitialUpdateFrame(true);
  return m_pDocument.get();
}

void CDocTemplate::CloseDocument() {
  // The frame may still be on the call stack: its objects go at the next use or at the end.
  m_pClosedFrame = std::move(m_pFrame);
  m_pClosedDocument = std::move(m_pDocument);
}

}  // namespace kavo::framework
