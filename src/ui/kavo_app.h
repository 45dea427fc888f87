// The program's application and its start-up.
//
// InitInstance reads the recent-file list, sets up the document template (CShellDocument,
// CMainFrame, CKavoView) and does what the command line asks (ParseCommandLine): the new
// document, which runs the job, or the named document opened; any other command ends the
// program at once. Then EndStartup ends the run. The application adds the Help menu's version
// dialog to the framework's commands.
#pragma once

#include <windows.h>

#include "app/command_line.h"
#include "framework/win_app.h"

namespace kavo::ui {

class CKavoApp : public framework::CWinApp {
 public:
  bool InitInstance() override;
  bool OnCmdMsg(UINT id, bool execute) override;
  // The Help menu's version dialog. Only the frame test reaches it (a normal run closes the
  // frame before any command can come), but it is the program's window as it is meant to be.
  void OnAppAbout();

 protected:
  // What the start-up does once the document is made: hide the main window and post it the
  // close, so the run ends as soon as the message loop runs.
  virtual void EndStartup();

 private:
  bool ProcessShellCommand(const CommandLineInfo& info);
};

}  // namespace kavo::ui
