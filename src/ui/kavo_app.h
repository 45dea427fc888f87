// The Windows program's own classes on the small framework: the application with its start-up
// sequence, the document that runs the job, the main frame, the form view and the version
// dialog.
#pragma once

#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/kavo_doc.h"
#include "ui/framework.h"

namespace kavo::ui {

// The framework's document around the job's document: the new-document step runs the job.
class CKavoDocument : public CDocument {
 public:
  explicit CKavoDocument(std::vector<std::string> arguments) : m_doc(std::move(arguments)) {}
  bool OnNewDocument() override;
  CKavoDoc& Job() { return m_doc; }

 private:
  CKavoDoc m_doc;
};

class CMainFrame : public CFrameWnd {
 public:
  bool PreCreateWindow(CREATESTRUCTA& cs) override;
  int OnCreate(LPCREATESTRUCTA cs) override;
};

class CKavoView : public CFormView {
 public:
  CKavoView();
  void OnInitialUpdate() override;
};

class CVersionDlg : public CDialog {
 public:
  CVersionDlg();
};

class CKavoApp : public CWinApp {
 public:
  bool InitInstance() override;
  bool OnCmdMsg(UINT id, bool execute) override;
  void OnAppAbout();

 protected:
  // What the start-up does once the document is made: hide the main window and post it the
  // close, so the run ends as soon as the message loop runs.
  virtual void EndStartup();

 private:
  bool ProcessShellCommand(const CommandLineInfo& info);
};

// The process's arguments after the program name, as the run-time library split them.
std::vector<std::string> ProcessArguments();

}  // namespace kavo::ui
