// The framework's application: the one object of its kind in a process, which runs the program.
//
// Run calls InitInstance (a false answer ends the program at once), then runs the message loop
// with the main frame's accelerators until the main frame is destroyed, then ExitInstance.
// The application is the last stop on a command's route: it handles the new-file, open, exit
// and recent-file commands with its one document template. Its settings live under
// HKEY_CURRENT_USER\Software\<registry key>\<application name>; the only one it keeps is the
// recent-file list, read by LoadStdProfileSettings and written back at the end.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "framework/cmd_target.h"
#include "framework/doc_template.h"
#include "framework/frame_wnd.h"
#include "framework/recent_file_list.h"

namespace kavo::framework {

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;

  // Runs the program: initialisation, the message loop, the end. Returns the exit code. The
  // instance is WinMain's; the windows and resources are loaded from the executable's own
  // module (GetModuleHandleA(nullptr)), which is that instance.
  int Run(HINSTANCE instance, int showCommand);

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance();
  bool OnCmdMsg(UINT id, bool execute) override;

  void SetRegistryKey(const char* key);
  // Reads the recent-file list of `recentFiles` entries; from then on the end writes it back.
  void LoadStdProfileSettings(UINT recentFiles);
  std::string GetProfileString(const char* section, const char* entry, const char* fallback);
  // An empty `value` deletes the entry.
  void WriteProfileString(const char* section, const char* entry, const std::string& value);

  void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
  void AddToRecentFileList(const std::string& path);
  CRecentFileList& RecentFiles() { return m_recentFiles; }
  // The main frame also owns the error report's message boxes.
  void SetMainWnd(CFrameWnd* frame);
  CFrameWnd* GetMainWnd() const { return m_pMainWnd; }

  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();
  // Opens entry `id` of the recent-file list; one that no longer opens leaves the list.
  bool OnOpenRecentFile(UINT id);

  int m_nCmdShow = SW_SHOWNORMAL;
  std::string m_strAppName;  // from string 57344

 protected:
  CDocTemplate* Template() const { return m_pDocTemplate.get(); }

 private:
  std::string ProfileKey(const char* section) const;

  std::string m_strRegistryKey;
  std::unique_ptr<CDocTemplate> m_pDocTemplate;
  CFrameWnd* m_pMainWnd = nullptr;
  CRecentFileList m_recentFiles;
  bool m_bProfileLoaded = false;
};

// The one application object of the process.
CWinApp* AfxGetApp();

// The main frame's window, the owner of the program's dialogs; none before there is a frame.
HWND MainWindowHandle();

}  // namespace kavo::framework
