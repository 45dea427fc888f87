#include "ui/kavo_app.h"

#include <stdlib.h>

#include <memory>

#include "ui/resource.h"

namespace kavo::ui {

std::vector<std::string> ProcessArguments() {
  if (__argc < 1 || __argv == nullptr) return {};
  return std::vector<std::string>(__argv + 1, __argv + __argc);
}

bool CKavoDocument::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  return m_doc.OnNewDocument();
}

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

CKavoView::CKavoView() : CFormView(IDD_KAVO_FORM) {}

void CKavoView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  GetParentFrame()->RecalcLayout();
  ResizeParentToFit(true);
}

CVersionDlg::CVersionDlg() : CDialog(IDD_VERSION) {}

bool CKavoApp::InitInstance() {
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  const std::vector<std::string> arguments = ProcessArguments();
  AddDocTemplate(std::make_unique<CDocTemplate>(
      IDR_MAINFRAME, [arguments] { return std::make_unique<CKavoDocument>(arguments); },
      [] { return std::make_unique<CMainFrame>(); }, [] { return std::make_unique<CKavoView>(); }));
  const CommandLineInfo info = ParseCommandLine(arguments);
  if (!ProcessShellCommand(info)) return false;
  EndStartup();
  return true;
}

bool CKavoApp::ProcessShellCommand(const CommandLineInfo& info) {
  switch (info.shellCommand) {
    case ShellCommand::kFileNew:
      OnCmdMsg(ID_FILE_NEW, true);
      return GetMainWnd() != nullptr;
    case ShellCommand::kFileOpen:
      return Template()->OpenDocumentFile(info.fileName.c_str()) != nullptr;
    case ShellCommand::kOther:
      break;
  }
  // Printing, DDE and unregistering have nothing to do in this program.
  return false;
}

void CKavoApp::EndStartup() {
  const HWND main = GetMainWnd()->m_hWnd;
  ShowWindow(main, SW_HIDE);
  UpdateWindow(main);
  PostMessageA(main, WM_CLOSE, 0, 0);
}

bool CKavoApp::OnCmdMsg(UINT id, bool execute) {
  if (id == ID_APP_ABOUT) {
    if (execute) OnAppAbout();
    return true;
  }
  return CWinApp::OnCmdMsg(id, execute);
}

void CKavoApp::OnAppAbout() {
  CVersionDlg dialog;
  dialog.DoModal();
}

}  // namespace kavo::ui
