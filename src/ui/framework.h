// A small document/view window framework on the Win32 API: just what a single-document program
// of this kind needs (application, document template, document, frame, form view, modal dialog,
// command routing with automatic menu enabling, recent-file list kept in the registry).
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kavo::ui {

// Frame-style bits of the framework in the class-specific low word of the window style: add the
// document's title to the caption, and put it before the application's title.
constexpr DWORD FWS_ADDTOTITLE = 0x8000;
constexpr DWORD FWS_PREFIXTITLE = 0x4000;

std::string LoadResourceString(UINT id);

class CDocument;
class CFrameWnd;
class CView;
class CWinApp;

// Anything that commands are routed to. A target that handles a command returns true; with
// `execute` false it only says whether it would (the menu is enabled from that).
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  virtual bool OnCmdMsg(UINT id, bool execute);
};

class CDocTemplate;

class CDocument : public CCmdTarget {
 public:
  bool OnCmdMsg(UINT id, bool execute) override;

  // Starts a new, untitled document: no path, not modified.
  virtual bool OnNewDocument();
  // Opens `path` as the document; reads nothing from it. Reports a file that cannot be opened.
  virtual bool OnOpenDocument(const std::string& path);
  // Writes the document to `path`: this kind of document has no data, so the file is empty.
  virtual bool OnSaveDocument(const std::string& path);
  // The document is never modified, so closing never needs the user's word.
  virtual bool SaveModified() { return true; }

  void SetTitle(const std::string& title);
  const std::string& GetTitle() const { return m_strTitle; }
  // Takes the full path of `path`, titles the document after its file name and, when asked,
  // puts the file at the top of the recent-file list.
  void SetPathName(const std::string& path, bool addToRecent = true);
  const std::string& GetPathName() const { return m_strPathName; }

  CDocTemplate* m_pDocTemplate = nullptr;
  CFrameWnd* m_pFrame = nullptr;  // the one frame that shows the document

 protected:
  void OnFileSave();
  void OnFileSaveAs();
  bool DoSave(bool askForName);

  std::string m_strTitle;
  std::string m_strPathName;
};

class CView : public CCmdTarget {
 public:
  HWND m_hWnd = nullptr;
  CDocument* m_pDocument = nullptr;

  virtual bool Create(CFrameWnd* parent) = 0;
  virtual void OnInitialUpdate() {}
  CFrameWnd* GetParentFrame() const { return m_pFrame; }

 protected:
  CFrameWnd* m_pFrame = nullptr;
};

// A view that shows a dialog template as its face.
class CFormView : public CView {
 public:
  explicit CFormView(UINT templateId) : m_nTemplateId(templateId) {}
  bool Create(CFrameWnd* parent) override;
  // Fits the frame around the form; with `shrinkOnly` it is made smaller where it is larger than
  // the form, never larger.
  void ResizeParentToFit(bool shrinkOnly);

 private:
  static INT_PTR CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
  UINT m_nTemplateId;
  SIZE m_sizeForm{};
};

// What the template hands the frame for its creation.
struct CCreateContext {
  CDocument* m_pDocument = nullptr;
  std::function<std::unique_ptr<CView>()> m_newView;
};

class CFrameWnd : public CCmdTarget {
 public:
  CFrameWnd() = default;
  ~CFrameWnd() override = default;

  HWND m_hWnd = nullptr;

  // Registers the frame's window class with icon `resourceId`, creates the frame with the menu
  // and the accelerators of that number and, inside its WM_CREATE, the view.
  bool LoadFrame(UINT resourceId, DWORD style, CCreateContext* context);
  virtual bool PreCreateWindow(CREATESTRUCTA& cs);
  virtual int OnCreate(LPCREATESTRUCTA cs);

  void RecalcLayout(bool notify = true);
  void OnUpdateFrameTitle();
  void InitialUpdateFrame(CDocument* document, bool makeVisible);
  bool OnCmdMsg(UINT id, bool execute) override;
  CView* GetActiveView() const { return m_pView.get(); }
  CDocument* GetActiveDocument() const { return m_pView ? m_pView->m_pDocument : nullptr; }
  HACCEL GetAccelerators() const { return m_hAccel; }

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  void OnInitMenuPopup(HMENU popup);
  void OnClose();

 private:
  static LRESULT CALLBACK StaticWindowProc(HWND, UINT, WPARAM, LPARAM);

  std::unique_ptr<CView> m_pView;
  CCreateContext* m_pContext = nullptr;  // only during the creation
  HACCEL m_hAccel = nullptr;
  std::string m_strTitle;              // the window title: the first of the template's strings
  std::string m_strRecentPlaceholder;  // the menu text standing for an empty recent-file list
};

// One document type with one document and one frame at a time.
class CDocTemplate {
 public:
  CDocTemplate(UINT resourceId, std::function<std::unique_ptr<CDocument>()> newDocument,
               std::function<std::unique_ptr<CFrameWnd>()> newFrame,
               std::function<std::unique_ptr<CView>()> newView);
  // With no path: the new document (made on first use, then made new again). With a path: the
  // document opened from that file. Returns the document, or nullptr when that failed.
  CDocument* OpenDocumentFile(const char* path);
  // Called when the frame closes: the document goes with it.
  void CloseDocument();
  UINT ResourceId() const { return m_nResourceId; }
  CDocument* Document() const { return m_pDocument.get(); }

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

// The recent-file list: most recent first, full paths, kept under "Recent File List".
class CRecentFileList {
 public:
  explicit CRecentFileList(std::size_t size = 4) : m_nSize(size) {}
  void Add(const std::string& path);
  void Remove(std::size_t index);
  const std::vector<std::string>& Files() const { return m_files; }
  void ReadList(const std::function<std::string(const std::string&)>& read);
  void WriteList(const std::function<void(const std::string&, const std::string&)>& write) const;
  // The text of menu entry `index`: "&1 " and the name, shortened to 30 characters.
  std::string MenuText(std::size_t index) const;

 private:
  std::size_t m_nSize;
  std::vector<std::string> m_files;
};

class CWinApp : public CCmdTarget {
 public:
  CWinApp();
  ~CWinApp() override;

  // Runs the program: initialisation, the message loop, the end. Returns the exit code.
  int Run(HINSTANCE instance, int showCommand);

  virtual bool InitInstance() { return true; }
  virtual int ExitInstance();
  bool OnCmdMsg(UINT id, bool execute) override;

  void SetRegistryKey(const char* key);
  void LoadStdProfileSettings(UINT recentFiles);
  std::string GetProfileString(const char* section, const char* entry, const char* fallback);
  UINT GetProfileInt(const char* section, const char* entry, int fallback);
  void WriteProfileString(const char* section, const char* entry, const std::string& value);
  void WriteProfileInt(const char* section, const char* entry, int value);

  void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
  void AddToRecentFileList(const std::string& path);
  CRecentFileList& RecentFiles() { return m_recentFiles; }
  void SetMainWnd(CFrameWnd* frame);
  CFrameWnd* GetMainWnd() const { return m_pMainWnd; }

  void OnFileNew();
  void OnFileOpen();
  void OnAppExit();
  bool OnOpenRecentFile(UINT id);

  HINSTANCE m_hInstance = nullptr;
  int m_nCmdShow = SW_SHOWNORMAL;
  std::string m_strAppName;  // from string 57344
  UINT m_nPreviewPages = 0;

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

class CDialog : public CCmdTarget {
 public:
  explicit CDialog(UINT templateId, HWND parent = nullptr)
      : m_nTemplateId(templateId), m_hWndParent(parent) {}
  virtual ~CDialog() = default;
  // Shows the dialog modally; returns the code it was ended with (IDOK, IDCANCEL).
  INT_PTR DoModal();
  HWND m_hWnd = nullptr;

 protected:
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(m_hWnd, IDOK); }
  virtual void OnCancel() { EndDialog(m_hWnd, IDCANCEL); }

 private:
  static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
  UINT m_nTemplateId;
  HWND m_hWndParent;
};

}  // namespace kavo::ui
