#include "ui/kavo_app.h"

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "ui/kavo_view.h"
#include "ui/main_frame.h"
#include "ui/resource.h"
#include "ui/shell_document.h"
#include "ui/version_dlg.h"

namespace kavo::ui {
namespace {

// The process's arguments after the program name, as the run-time library split them.
std::vector<std::string> ProcessArguments() {
  if (__argc < 1 || __argv == nullptr) return {};
  return std::vector<std::string>(__argv + 1, __argv + __argc);
}

}  // namespace

bool CKavoApp::InitInstance() {
  // The framework's default key, which the recent-file list has always lived under: users'
  // recent files carry over from earlier versions.
  SetRegistryKey("Local AppWizard-Generated Applications");
  LoadStdProfileSettings(4);
  const std::vector<std::string> arguments = ProcessArguments();
  AddDocTemplate(std::make_unique<framework::CDocTemplate>(
      IDR_MAINFRAME, [arguments] { return std::make_unique<CShellDocument>(arguments); },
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
  return framework::CWinApp::OnCmdMsg(id, execute);
}

void CKavoApp::OnAppAbout() {
  CVersionDlg dialog;
  dialog.DoModal();
}

}  // namespace kavo::ui
