/*
 * Runs the program from start to exit and handles the commands that reach the end of the route.
 * Run loads the application name, calls InitInstance, pumps messages until WM_QUIT and finishes
 * with ExitInstance. The name and the registry key together form the path of the stored settings,
 * so both must be set before LoadStdProfileSettings reads the recent files. That list is then kept
 * in memory and written back by ExitInstance.
 */
#include "framework/win_app.h"

#include <utility>

#include "framework/file_dialog.h"
#include "framework/registry.h"
#include "framework/resource_string.h"
#include "framework/standard_ids.h"
#include "platform/win32/report_owner.h"

namespace kavo::framework {
namespace {

CWinApp* g_app = nullptr;
const char kRecentFileSection[] = "Recent File List";

}  // namespace

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  // Another application object constructed later has taken the pointer over and must keep it.
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

HWND MainWindowHandle() {
  CFrameWnd* main = AfxGetApp() ? AfxGetApp()->GetMainWnd() : nullptr;
  return main != nullptr ? main->m_hWnd : nullptr;
}

int CWinApp::Run(HINSTANCE, int showCommand) {
  m_nCmdShow = showCommand;
  m_strAppName = LoadResourceString(IDS_APP_TITLE);
  if (!InitInstance()) {
    // Destroying the main window goes through CFrameWnd::OnDestroy, which resets m_pMainWnd.
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) {
      DestroyWindow(m_pMainWnd->m_hWnd);
    }
    ExitInstance();
    return 0;
  }
  MSG message{};
  // The comparison ends the loop on WM_QUIT, which gives 0, and also on an error, which gives -1.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Fetched anew for each message, since a handler may have cleared it.
    const CFrameWnd* main = m_pMainWnd;
    if (main != nullptr && main->GetAccelerators() != nullptr &&
        TranslateAcceleratorA(main->m_hWnd, main->GetAccelerators(), &message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  ExitInstance();
  return static_cast<int>(message.wParam);
}

int CWinApp::ExitInstance() {
  // Writing a list that was never read would delete the stored entries, because an empty value
  // removes its registry value.
  if (m_bProfileLoaded) {
    m_recentFiles.WriteList([this](const std::string& entry, const std::string& path) {
      WriteProfileString(kRecentFileSection, entry.c_str(), path);
    });
  }
  m_pDocTemplate.reset();
  return 0;
}

bool CWinApp::OnCmdMsg(UINT id, bool execute) {
  switch (id) {
    case ID_FILE_NEW:
      if (execute) OnFileNew();
      return true;
    case ID_FILE_OPEN:
      if (execute) OnFileOpen();
      return true;
    case ID_APP_EXIT:
      if (execute) OnAppExit();
      return true;
    default:
      break;
  }
  if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16) {
    // Numbers past the end of the list are refused, so with three files 57619 gives index 3 and is
    // not handled.
    if (id - ID_FILE_MRU_FILE1 >= m_recentFiles.Files().size()) return false;
    if (execute) OnOpenRecentFile(id);
    return true;
  }
  return false;
}

void CWinApp::SetRegistryKey(const char* key) { m_strRegistryKey = key; }

std::string CWinApp::ProfileKey(const char* section) const {
  // With key "K" and name "A", the recent files lie under "Software\K\A\Recent File List".
  return "Software\\" + m_strRegistryKey + "\\" + m_strAppName + "\\" + section;
}

std::string CWinApp::GetProfileString(const char* section, const char* entry,
                                      const char* fallback) {
  std::string value;
  const CRegistryKey key(ProfileKey(section), CRegistryKey::Access::kRead);
  // The fallback covers a missing key or value; a stored empty string is returned as it is.
  return key.QueryString(entry, value) ? value : std::string(fallback);
}

void CWinApp::WriteProfileString(const char* section, const char* entry, const std::string& value) {
  CRegistryKey key(ProfileKey(section), CRegistryKey::Access::kWrite);
  key.SetString(entry, value);
}

void CWinApp::LoadStdProfileSettings(UINT recentFiles) {
  // The size must be set first, since ReadList asks for that many entries: 4 reads File1 to File4.
  m_recentFiles = CRecentFileList(recentFiles);
  m_recentFiles.ReadList([this](const std::string& entry) {
    return GetProfileString(kRecentFileSection, entry.c_str(), "");
  });
  m_bProfileLoaded = true;
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
  m_pDocTemplate = std::move(docTemplate);
}

void CWinApp::AddToRecentFileList(const std::string& path) { m_recentFiles.Add(path); }

void CWinApp::SetMainWnd(CFrameWnd* frame) {
  m_pMainWnd = frame;
  // The handle is taken at this moment, so the frame's window must already exist.
  platform::SetReportOwner(frame != nullptr ? frame->m_hWnd : nullptr);
}

void CWinApp::OnFileNew() {
  if (m_pDocTemplate != nullptr) m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  const std::string path =
      AskFileName(MainWindowHandle(), FileDialog::kOpen, IDS_OPENFILE, std::string());
  if (!path.empty() && m_pDocTemplate != nullptr) m_pDocTemplate->OpenDocumentFile(path.c_str());
}

void CWinApp::OnAppExit() {
  // Going through WM_CLOSE lets CFrameWnd::OnClose ask SaveModified, which can refuse the exit.
  if (m_pMainWnd != nullptr) SendMessageA(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
}

bool CWinApp::OnOpenRecentFile(UINT id) {
  const std::size_t index = id - ID_FILE_MRU_FILE1;
  // A copy, because AddToRecentFileList rearranges the vector and a reference could then name
  // another file.
  const std::string path = m_recentFiles.Files()[index];
  if (m_pDocTemplate != nullptr && m_pDocTemplate->OpenDocumentFile(path.c_str()) != nullptr) {
    return true;
  }
  m_recentFiles.Remove(index);  // a file that no longer opens leaves the list
  return false;
}

}  // namespace kavo::framework
