/*
 * Runs a single-document Windows application directly on the Win32 API: message loop, frame window
 * with one form view, document opening and saving, recent files, registry settings and modal
 * dialogs. CWinApp::Run sets up the application and dispatches messages; StaticWindowProc turns a
 * window handle back into its frame object. A menu or accelerator command travels through
 * CFrameWnd::OnCmdMsg from view to document, frame and application until one takes it, and the
 * same route, asked without executing, decides which menu entries are enabled. CDocTemplate builds
 * document and frame at the first opening and reuses them afterwards. The shared state is g_app,
 * reached through AfxGetApp, and the main window pointer, which is cleared when that window is
 * destroyed.
 */
#include "ui/framework.h"

#include <commdlg.h>

#include <algorithm>
#include <utility>

#include "platform/platform.h"
#include "platform/win32/report_owner.h"
#include "text/line_file.h"
#include "ui/resource.h"

namespace kavo::ui {
namespace {

// Set by the CWinApp constructor and null when no application object exists, which is why many
// callers check AfxGetApp() first.
CWinApp* g_app = nullptr;
const char kFrameClass[] = "KavoFrame";
const UINT kViewId = 0xE900;  // the control number of the frame's one pane

// Cuts after the last backslash, slash or colon, so "C:\work\a.txt" and "C:a.txt" both give
// "a.txt"; a path that ends in a separator gives an empty name.
std::string FileNamePart(const std::string& path) {
  const std::size_t slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// When the buffer is too small, GetFullPathNameA returns the size it needs, not 0. Both cases fail
// the test on `length`, and the path then comes back as it was given.
std::string FullPathName(const std::string& path) {
  char buffer[MAX_PATH];
  const DWORD length = GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
  return length > 0 && length < sizeof buffer ? std::string(buffer, length) : path;
}

// The common file dialog for opening (`save` false) or saving; empty when the user cancels.
std::string AskFileName(HWND owner, bool save, UINT titleId, const std::string& suggestion) {
  char name[MAX_PATH] = {};
  // std::string::copy writes no NUL; the zeros already in `name` end the text, so the last byte is
  // held back.
  suggestion.copy(name, sizeof name - 1);
  // The document type names no filter of its own, so only "all files" is offered.
  std::string filter = LoadResourceString(IDS_ALLFILTER);
  // The dialog expects pairs of NUL-terminated strings with one more NUL after the last pair. The
  // first two are appended as characters, because appending the literal "\0" would add nothing;
  // c_str() supplies the closing one.
  filter += '\0';
  filter += "*.*";
  filter += '\0';
  const std::string title = LoadResourceString(titleId);
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = filter.c_str();
  ofn.lpstrFile = name;
  ofn.nMaxFile = sizeof name;
  ofn.lpstrTitle = title.c_str();
  ofn.Flags =
      OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  // Both calls also return zero when the dialog fails, so callers treat a failure like a cancel.
  const BOOL chosen = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
  return chosen ? std::string(name) : std::string();
}

// Null without an application or a main window; a dialog opened then has no owner.
HWND MainWindowHandle() {
  CFrameWnd* main = AfxGetApp() ? AfxGetApp()->GetMainWnd() : nullptr;
  return main != nullptr ? main->m_hWnd : nullptr;
}

}  // namespace

// A missing string gives an empty result; one longer than 1023 characters is cut to fit the
// buffer.
std::string LoadResourceString(UINT id) {
  char buffer[1024];
  const int length = LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer);
  return std::string(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// The fallback for commands: it takes none, so the route goes on to the next stop.
bool CCmdTarget::OnCmdMsg(UINT, bool) { return false; }

// --- CDocument

bool CDocument::OnCmdMsg(UINT id, bool execute) {
  // True means the document handles this id, not that saving succeeded: a cancelled or failed save
  // still ends the command's route.
  switch (id) {
    case ID_FILE_SAVE:
      if (execute) OnFileSave();
      return true;
    case ID_FILE_SAVE_AS:
      if (execute) OnFileSaveAs();
      return true;
    default:
      return false;
  }
}

// With the path cleared, the next OnFileSave asks for a name.
bool CDocument::OnNewDocument() {
  m_strPathName.clear();
  return true;
}

// Reads nothing: constructing the InputFile is the whole test. A FileError is reported here and
// becomes false, on which OpenDocumentFile leaves the document's path alone.
bool CDocument::OnOpenDocument(const std::string& path) {
  try {
    platform::InputFile file(path);
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
    return false;
  }
  return true;
}

bool CDocument::OnSaveDocument(const std::string& path) {
  try {
    platform::OutputFile file(path);
    // Closed inside the try, so that a FileError raised by closing is reported too and makes the
    // save fail.
    file.Close();
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
    return false;
  }
  return true;
}

// The title may be set while no frame is attached; the caption is then made up when the frame
// updates it.
void CDocument::SetTitle(const std::string& title) {
  m_strTitle = title;
  if (m_pFrame != nullptr) m_pFrame->OnUpdateFrameTitle();
}

// The path is made absolute before it is stored, so a file opened once by a relative and once by
// its full path gets one entry in the recent list.
void CDocument::SetPathName(const std::string& path, bool addToRecent) {
  m_strPathName = FullPathName(path);
  SetTitle(FileNamePart(m_strPathName));
  if (addToRecent && AfxGetApp() != nullptr) AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::OnFileSave() { DoSave(m_strPathName.empty()); }

void CDocument::OnFileSaveAs() { DoSave(true); }

// Path, title and recent list change only after OnSaveDocument has succeeded; a cancelled dialog
// or a failed save keeps the old name. An untitled document offers its title as the file name.
bool CDocument::DoSave(bool askForName) {
  std::string name = m_strPathName;
  if (askForName) {
    name = AskFileName(MainWindowHandle(), true, IDS_SAVEFILE,
                       m_strPathName.empty() ? m_strTitle : m_strPathName);
    if (name.empty()) return false;
  }
  if (!OnSaveDocument(name)) return false;
  SetPathName(name);
  return true;
}

// --- CFormView

bool CFormView::Create(CFrameWnd* parent) {
  m_pFrame = parent;
  m_hWnd = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId),
                              parent->m_hWnd, FormProc, reinterpret_cast<LPARAM>(this));
  if (m_hWnd == nullptr) return false;
  // The control number marks the form as the frame's pane; it is set afterwards because the dialog
  // template creates the window without it.
  SetWindowLongPtrA(m_hWnd, GWLP_ID, kViewId);
  RECT rect;
  GetWindowRect(m_hWnd, &rect);
  // The size laid down by the template, taken before RecalcLayout stretches the form over the
  // client area. ResizeParentToFit relies on it.
  m_sizeForm = {rect.right - rect.left, rect.bottom - rect.top};
  ShowWindow(m_hWnd, SW_SHOW);
  return true;
}

INT_PTR CALLBACK CFormView::FormProc(HWND, UINT message, WPARAM, LPARAM) {
  // The form has no controls; it takes no focus of its own at creation.
  return message == WM_INITDIALOG ? FALSE : FALSE;
}

// Sizes the frame so that its client area fits the form: borders, caption and menu are the window
// size less the client size, and the form's size is added to them. With a window 816 wide, a
// client area 800 wide and a form of 600, the frame becomes 816 - 800 + 600 = 616 wide. With
// `shrinkOnly` neither side of the client area grows. Create must have run before.
void CFormView::ResizeParentToFit(bool shrinkOnly) {
  const HWND frame = m_pFrame->m_hWnd;
  RECT client, window;
  GetClientRect(frame, &client);
  GetWindowRect(frame, &window);
  LONG width = m_sizeForm.cx, height = m_sizeForm.cy;
  if (shrinkOnly) {
    width = std::min(width, client.right);
    height = std::min(height, client.bottom);
  }
  SetWindowPos(frame, nullptr, 0, 0, window.right - window.left - client.right + width,
               window.bottom - window.top - client.bottom + height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pFrame->RecalcLayout();
}

// --- CFrameWnd

bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CCreateContext* context) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  // The class is registered by the first frame and found again by later ones, so the icon stays
  // that of the first `resourceId`.
  if (!GetClassInfoA(instance, kFrameClass, &windowClass)) {
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = StaticWindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(resourceId));
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    // A system colour stands in this field as its index plus one, so that index 0 differs from a
    // null brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kFrameClass;
    if (!RegisterClassA(&windowClass)) return false;
  }
  const std::string strings = LoadResourceString(resourceId);
  // The title is the string's part before the first newline; without a newline, find gives npos
  // and substr takes the whole string.
  m_strTitle = strings.substr(0, strings.find('\n'));

  CREATESTRUCTA cs{};
  cs.style = style;
  cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
  cs.hMenu = LoadMenuA(instance, MAKEINTRESOURCEA(resourceId));
  // Borrows the buffer of m_strTitle, which must therefore not change until CreateWindowExA has
  // returned.
  cs.lpszName = m_strTitle.c_str();
  cs.lpszClass = kFrameClass;
  cs.hInstance = instance;
  if (!PreCreateWindow(cs)) {
    // No window has taken the menu over yet, so it has to be freed here.
    if (cs.hMenu != nullptr) DestroyMenu(cs.hMenu);
    return false;
  }
  char placeholder[256] = {};
  // Kept because OnInitMenuPopup deletes this entry and needs its text to put it back when the
  // recent list is empty.
  GetMenuStringA(cs.hMenu, ID_FILE_MRU_FILE1, placeholder, sizeof placeholder, MF_BYCOMMAND);
  m_strRecentPlaceholder = placeholder;

  // CreateWindowExA sends WM_CREATE before it returns, and OnCreate takes the document and the
  // view factory from here. The context is a local of the caller, so the pointer is cleared
  // straight after the call.
  m_pContext = context;
  const HWND window = CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y,
                                      cs.cx, cs.cy, cs.hwndParent, cs.hMenu, instance, this);
  m_pContext = nullptr;
  if (window == nullptr) {
    if (cs.hMenu != nullptr) DestroyMenu(cs.hMenu);
    return false;
  }
  m_hAccel = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(resourceId));
  OnUpdateFrameTitle();
  return true;
}

// Runs before the window exists, the last point at which `cs` can change it; false makes LoadFrame
// give up. The two FWS_ bits stay in the window's style, where OnUpdateFrameTitle reads them to
// build the caption.
bool CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return true;
}

// Without a view factory the frame is created with no view. The document is attached before
// Create, so the view already has it while its window is made. A result of -1 makes
// CreateWindowExA destroy the window and return null.
int CFrameWnd::OnCreate(LPCREATESTRUCTA) {
  if (m_pContext == nullptr || !m_pContext->m_newView) return 0;
  m_pView = m_pContext->m_newView();
  m_pView->m_pDocument = m_pContext->m_pDocument;
  return m_pView->Create(this) ? 0 : -1;
}

void CFrameWnd::RecalcLayout(bool) {
  // WM_SIZE can arrive when there is no view window to lay out.
  if (m_pView == nullptr || m_pView->m_hWnd == nullptr) return;
  RECT client;
  GetClientRect(m_hWnd, &client);
  MoveWindow(m_pView->m_hWnd, 0, 0, client.right, client.bottom, TRUE);
}

void CFrameWnd::OnUpdateFrameTitle() {
  // A document may set its title before the window exists or after it is gone.
  if (m_hWnd == nullptr) return;
  const DWORD style = static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
  std::string caption = m_strTitle;
  const CDocument* document = GetActiveDocument();
  // With document "a.txt" and frame title "Kavo" the caption is "a.txt - Kavo" with
  // FWS_PREFIXTITLE and "Kavo - a.txt" without it.
  if ((style & FWS_ADDTOTITLE) && document != nullptr && !document->GetTitle().empty()) {
    caption = (style & FWS_PREFIXTITLE) ? document->GetTitle() + " - " + m_strTitle
                                        : m_strTitle + " - " + document->GetTitle();
  }
  char current[512] = {};
  GetWindowTextA(m_hWnd, current, sizeof current);
  // Comparing first spares the caption a needless repaint.
  if (caption != current) SetWindowTextA(m_hWnd, caption.c_str());
}

void CFrameWnd::InitialUpdateFrame(CDocument*, bool makeVisible) {
  // The view is updated before the frame is shown, so that the first painting, forced by
  // UpdateWindow, already follows that update.
  if (m_pView != nullptr) m_pView->OnInitialUpdate();
  OnUpdateFrameTitle();
  if (makeVisible) {
    ShowWindow(m_hWnd, AfxGetApp()->m_nCmdShow);
    UpdateWindow(m_hWnd);
  }
}

// The first stop that returns true ends the route, so an id handled in two places belongs to the
// earlier one. With `execute` false the handlers shown here run nothing and just tell whether they
// know the command.
bool CFrameWnd::OnCmdMsg(UINT id, bool execute) {
  // The route of a command: the view, its document, the frame, the application.
  if (m_pView != nullptr && m_pView->OnCmdMsg(id, execute)) return true;
  if (CDocument* document = GetActiveDocument(); document && document->OnCmdMsg(id, execute)) {
    return true;
  }
  if (CCmdTarget::OnCmdMsg(id, execute)) return true;
  return AfxGetApp() != nullptr && AfxGetApp()->OnCmdMsg(id, execute);
}

void CFrameWnd::OnInitMenuPopup(HMENU popup) {
  // The recent-file list stands where the placeholder entry is, or the placeholder, grayed.
  int first = -1;
  // Counting down keeps the positions still to be visited valid after a deletion, and leaves
  // `first` at the topmost deleted entry. A popup without recent-file entries keeps -1 and gets
  // none inserted.
  for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
    const UINT id = GetMenuItemID(popup, i);
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16) {
      DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
      first = i;
    }
  }
  if (first >= 0 && AfxGetApp() != nullptr) {
    const CRecentFileList& recent = AfxGetApp()->RecentFiles();
    // The placeholder carries the id of the first recent file. CWinApp::OnCmdMsg refuses that id
    // while the list is empty, which is what grays the entry in the loop below.
    if (recent.Files().empty()) {
      InsertMenuA(popup, static_cast<UINT>(first), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1,
                  m_strRecentPlaceholder.c_str());
    }
    // Entry n gets the id ID_FILE_MRU_FILE1 + n, from which OnOpenRecentFile computes the index
    // again.
    for (std::size_t n = 0; n < recent.Files().size(); ++n) {
      InsertMenuA(popup, static_cast<UINT>(first) + static_cast<UINT>(n), MF_BYPOSITION | MF_STRING,
                  ID_FILE_MRU_FILE1 + n, recent.MenuText(n).c_str());
    }
  }
  // A command that nobody on the route handles is shown disabled.
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    const UINT id = GetMenuItemID(popup, i);
    if (id == 0 || id == static_cast<UINT>(-1)) continue;  // separators and popups
    EnableMenuItem(popup, static_cast<UINT>(i),
                   MF_BYPOSITION | (OnCmdMsg(id, false) ? MF_ENABLED : MF_GRAYED));
  }
}

// SaveModified can refuse, and the window then stays open. The template pointer is fetched before
// the window goes. CloseDocument comes last and merely sets the frame object aside, since this
// method is still running on it.
void CFrameWnd::OnClose() {
  CDocument* document = GetActiveDocument();
  if (document != nullptr && !document->SaveModified()) return;
  CDocTemplate* docTemplate = document != nullptr ? document->m_pDocTemplate : nullptr;
  DestroyWindow(m_hWnd);
  if (docTemplate != nullptr) docTemplate->CloseDocument();
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam)) == -1 ? -1 : 0;
    case WM_SIZE:
      RecalcLayout();
      return 0;
    case WM_SETFOCUS:
      if (m_pView != nullptr && m_pView->m_hWnd != nullptr) SetFocus(m_pView->m_hWnd);
      return 0;
    case WM_COMMAND:
      // Notifications from controls carry the control's handle in lParam and go on to
      // DefWindowProcA.
      if (lParam == 0) {  // from the menu or an accelerator
        OnCmdMsg(LOWORD(wParam), true);
        return 0;
      }
      break;
    case WM_INITMENUPOPUP:
      // The high word is set for the window's system menu, whose entries are not on the command
      // route.
      if (!HIWORD(lParam)) OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
      return 0;
    case WM_CLOSE:
      // Must not reach DefWindowProcA, which would destroy the window without asking about unsaved
      // changes.
      OnClose();
      return 0;
    case WM_DESTROY:
      // Ends the message loop for the main window alone. A frame destroyed before it became the
      // main one, as after a failed first opening, posts no quit message.
      if (AfxGetApp() != nullptr && AfxGetApp()->GetMainWnd() == this) {
        AfxGetApp()->SetMainWnd(nullptr);
        PostQuitMessage(0);
      }
      return 0;
    default:
      break;
  }
  return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CFrameWnd::StaticWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  // WM_NCCREATE brings the `this` that LoadFrame handed to CreateWindowExA. Setting m_hWnd here
  // lets the handlers of WM_CREATE and WM_SIZE use it before CreateWindowExA returns. Messages
  // that come still earlier find no frame and get the default handling.
  if (message == WM_NCCREATE) {
    auto* frame =
        static_cast<CFrameWnd*>(reinterpret_cast<LPCREATESTRUCTA>(lParam)->lpCreateParams);
    frame->m_hWnd = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
  }
  auto* frame = reinterpret_cast<CFrameWnd*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (frame == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  const LRESULT result = frame->WindowProc(message, wParam, lParam);
  // The last message a window receives. Clearing both links after it has been handled lets the
  // frame object outlive its window without a stale handle.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    frame->m_hWnd = nullptr;
  }
  return result;
}

// --- CDocTemplate

CDocTemplate::CDocTemplate(UINT resourceId, std::function<std::unique_ptr<CDocument>()> newDocument,
                           std::function<std::unique_ptr<CFrameWnd>()> newFrame,
                           std::function<std::unique_ptr<CView>()> newView)
    : m_nResourceId(resourceId),
      m_newDocument(std::move(newDocument)),
      m_newFrame(std::move(newFrame)),
      m_newView(std::move(newView)) {}

// Needs m_pDocument to be set. The document is linked to the frame before LoadFrame, which creates
// the view; on failure the link is undone before the frame is deleted, so that it never dangles.
bool CDocTemplate::CreateFrame() {
  m_pFrame = m_newFrame();
  CCreateContext context{m_pDocument.get(), m_newView};
  m_pDocument->m_pFrame = m_pFrame.get();
  if (!m_pFrame->LoadFrame(m_nResourceId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, &context)) {
    m_pDocument->m_pFrame = nullptr;
    m_pFrame.reset();
    return false;
  }
  return true;
}

CDocument* CDocTemplate::OpenDocumentFile(const char* path) {
  // Frees what the last CloseDocument set aside, the frame before its document.
  m_pClosedFrame.reset();
  m_pClosedDocument.reset();
  bool created = false;
  // The first call makes the document. Later calls reuse the same object, provided SaveModified
  // agrees to give up its present content.
  if (m_pDocument == nullptr) {
    m_pDocument = m_newDocument();
    m_pDocument->m_pDocTemplate = this;
    created = true;
  } else if (!m_pDocument->SaveModified()) {
    return nullptr;
  }
  bool frameCreated = false;
  if (m_pFrame == nullptr) {
    if (!CreateFrame()) {
      MessageBoxA(nullptr, LoadResourceString(IDS_FAILED_TO_CREATE_DOC).c_str(),
                  AfxGetApp()->m_strAppName.c_str(), MB_ICONEXCLAMATION | MB_OK);
      // A document that existed before this call is kept.
      if (created) m_pDocument.reset();
      return nullptr;
    }
    frameCreated = true;
  }
  // On opening, the path is set after OnOpenDocument has succeeded, so a failure changes neither
  // the name nor the recent list.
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
    // A frame made by this call is undone together with the document; an earlier frame stays open
    // with its document. The window is destroyed first, while its messages still find the frame
    // object.
    if (frameCreated) {
      DestroyWindow(m_pFrame->m_hWnd);
      m_pFrame.reset();
      m_pDocument.reset();
    }
    return nullptr;
  }
  CWinApp* app = AfxGetApp();
  // Done only once the document is ready: had the frame been the main window earlier, destroying
  // it after a failure would have posted a quit message.
  if (app->GetMainWnd() == nullptr) app->SetMainWnd(m_pFrame.get());
  m_pFrame->InitialUpdateFrame(m_pDocument.get(), true);
  return m_pDocument.get();
}

// Moving leaves both members null, so the next OpenDocumentFile builds a new pair.
void CDocTemplate::CloseDocument() {
  // The frame may still be on the call stack: its objects go at the next use or at the end.
  m_pClosedFrame = std::move(m_pFrame);
  m_pClosedDocument = std::move(m_pDocument);
}

// --- CRecentFileList

void CRecentFileList::Add(const std::string& path) {
  // Newest first, without duplicates. The comparison ignores case, as Windows file names do: with
  // room for four, adding "B" to a, b, c, d gives B, a, c, d, and adding e to that gives e, B, a,
  // c.
  for (std::size_t i = 0; i < m_files.size(); ++i) {
    if (lstrcmpiA(m_files[i].c_str(), path.c_str()) == 0) {
      m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  m_files.insert(m_files.begin(), path);
  if (m_files.size() > m_nSize) m_files.resize(m_nSize);
}

// An index past the end is ignored.
void CRecentFileList::Remove(std::size_t index) {
  if (index < m_files.size()) m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(index));
}

// Empty entries are skipped and the gap closes: with File1 and File3 stored but no File2, the list
// holds two paths.
void CRecentFileList::ReadList(const std::function<std::string(const std::string&)>& read) {
  m_files.clear();
  for (std::size_t n = 1; n <= m_nSize; ++n) {
    std::string path = read("File" + std::to_string(n));
    if (!path.empty()) m_files.push_back(std::move(path));
  }
}

void CRecentFileList::WriteList(
    const std::function<void(const std::string&, const std::string&)>& write) const {
  // Goes through the full capacity, not just the paths present; the empty strings for the rest
  // make WriteProfileString delete those entries.
  for (std::size_t n = 1; n <= m_nSize; ++n) {
    write("File" + std::to_string(n), n <= m_files.size() ? m_files[n - 1] : std::string());
  }
}

std::string CRecentFileList::MenuText(std::size_t index) const {
  // `index` must lie within the list; it is not checked here.
  std::string name = m_files[index];
  if (name.size() > 30) {
    // The folders give way first: the root, "...", and the file's own name.
    const std::string file = FileNamePart(name);
    // "C:\Projects\Drawings\2020\plan.txt" has 34 characters and becomes "C:\...\plan.txt". If
    // that form is still longer than 30, the file name stands alone, however long it is.
    const std::size_t root = name.find('\\');
    std::string shortened =
        root != std::string::npos ? name.substr(0, root + 1) + "...\\" + file : file;
    name = shortened.size() <= 30 ? shortened : file;
  }
  // The ampersand makes the digit after it the entry's access key: index 0 gives "&1 plan.txt".
  std::string text(1, '&');
  text += std::to_string(index + 1);
  text += ' ';
  for (const char c : name) {
    if (c == '&') text += '&';  // a literal ampersand, not a mnemonic
    text += c;
  }
  return text;
}

// --- CWinApp

CWinApp::CWinApp() { g_app = this; }

// The pointer is cleared only if it still means this object, so a newer application object stays
// registered.
CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

// The show command and the application name are set before InitInstance, because showing a frame
// and building registry paths use them. If InitInstance fails, the loop is skipped, but
// ExitInstance still runs and the result is 0.
int CWinApp::Run(HINSTANCE instance, int showCommand) {
  m_hInstance = instance;
  m_nCmdShow = showCommand;
  m_strAppName = LoadResourceString(IDS_APP_TITLE);
  if (!InitInstance()) {
    if (m_pMainWnd != nullptr && m_pMainWnd->m_hWnd != nullptr) {
      DestroyWindow(m_pMainWnd->m_hWnd);
    }
    ExitInstance();
    return 0;
  }
  MSG message{};
  // GetMessageA returns 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Read anew for each message, since handling the one before may have closed the main window
    // and cleared the pointer.
    const CFrameWnd* main = m_pMainWnd;
    if (main != nullptr && main->GetAccelerators() != nullptr &&
        TranslateAcceleratorA(main->m_hWnd, main->GetAccelerators(), &message)) {
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  ExitInstance();
  // WM_QUIT carries the code given to PostQuitMessage.
  return static_cast<int>(message.wParam);
}

int CWinApp::ExitInstance() {
  // Without this test, an application that never loaded its settings would replace the stored
  // recent list with an empty one.
  if (m_bProfileLoaded) {
    m_recentFiles.WriteList([this](const std::string& entry, const std::string& path) {
      WriteProfileString("Recent File List", entry.c_str(), path);
    });
    // Zero is also the fallback used for a missing value, so it is not written.
    if (m_nPreviewPages != 0) {
      WriteProfileInt("Settings", "PreviewPages", static_cast<int>(m_nPreviewPages));
    }
  }
  // Releases the template while the application object still exists, so AfxGetApp() still works
  // during the clean-up.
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
    // An id without a matching path counts as not handled, so its menu entry is grayed and
    // OnOpenRecentFile gets a valid index.
    if (id - ID_FILE_MRU_FILE1 >= m_recentFiles.Files().size()) return false;
    if (execute) OnOpenRecentFile(id);
    return true;
  }
  return false;
}

// Has to come before LoadStdProfileSettings, because ProfileKey builds the registry path from it.
void CWinApp::SetRegistryKey(const char* key) { m_strRegistryKey = key; }

std::string CWinApp::ProfileKey(const char* section) const {
  return "Software\\" + m_strRegistryKey + "\\" + m_strAppName + "\\" + section;
}

std::string CWinApp::GetProfileString(const char* section, const char* entry,
                                      const char* fallback) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return fallback;
  }
  char value[MAX_PATH * 2] = {};
  // One byte is held back: registry strings may be stored without a NUL, and the zeroed buffer
  // then ends the text. A longer value makes the query fail and gives the fallback.
  DWORD type = 0, size = sizeof value - 1;
  const LONG status =
      RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(value), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_SZ) return fallback;
  return std::string(value);
}

// A value of another type than REG_DWORD counts as missing.
UINT CWinApp::GetProfileInt(const char* section, const char* entry, int fallback) {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), 0, KEY_READ, &key) !=
      ERROR_SUCCESS) {
    return static_cast<UINT>(fallback);
  }
  DWORD value = 0, type = 0, size = sizeof value;
  const LONG status =
      RegQueryValueExA(key, entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  return status == ERROR_SUCCESS && type == REG_DWORD ? value : static_cast<UINT>(fallback);
}

// Creates the key if needed. When it cannot be opened, the value is dropped silently.
void CWinApp::WriteProfileString(const char* section, const char* entry, const std::string& value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  if (value.empty()) {
    RegDeleteValueA(key, entry);  // a shorter list leaves no stale entries behind
  } else {
    // The stored size of a REG_SZ value includes its terminating NUL.
    RegSetValueExA(key, entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
  }
  RegCloseKey(key);
}

// A negative value is stored as its 32-bit pattern.
void CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, ProfileKey(section).c_str(), 0, nullptr, 0, KEY_WRITE,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  const DWORD data = static_cast<DWORD>(value);
  RegSetValueExA(key, entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  RegCloseKey(key);
}

// The list gets its capacity first, since ReadList asks for that many entries. The flag set at the
// end allows ExitInstance to write the settings back.
void CWinApp::LoadStdProfileSettings(UINT recentFiles) {
  m_recentFiles = CRecentFileList(recentFiles);
  m_recentFiles.ReadList([this](const std::string& entry) {
    return GetProfileString("Recent File List", entry.c_str(), "");
  });
  m_nPreviewPages = GetProfileInt("Settings", "PreviewPages", 0);
  m_bProfileLoaded = true;
}

// One template is held; adding another replaces it.
void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate) {
  m_pDocTemplate = std::move(docTemplate);
}

void CWinApp::AddToRecentFileList(const std::string& path) { m_recentFiles.Add(path); }

// Does not own the frame, which belongs to the template. The report owner changes along with it,
// so reports are not tied to a window already destroyed.
void CWinApp::SetMainWnd(CFrameWnd* frame) {
  m_pMainWnd = frame;
  platform::SetReportOwner(frame != nullptr ? frame->m_hWnd : nullptr);
}

// A null path asks the template for a new, untitled document.
void CWinApp::OnFileNew() {
  if (m_pDocTemplate != nullptr) m_pDocTemplate->OpenDocumentFile(nullptr);
}

void CWinApp::OnFileOpen() {
  const std::string path = AskFileName(MainWindowHandle(), false, IDS_OPENFILE, std::string());
  if (!path.empty() && m_pDocTemplate != nullptr) m_pDocTemplate->OpenDocumentFile(path.c_str());
}

// Goes through WM_CLOSE, so that leaving by the menu asks about unsaved changes just as closing
// the window does.
void CWinApp::OnAppExit() {
  if (m_pMainWnd != nullptr) SendMessageA(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
}

bool CWinApp::OnOpenRecentFile(UINT id) {
  const std::size_t index = id - ID_FILE_MRU_FILE1;
  // A copy, not a reference: a successful opening puts the path at the front of the list and moves
  // its elements.
  const std::string path = m_recentFiles.Files()[index];
  if (m_pDocTemplate != nullptr && m_pDocTemplate->OpenDocumentFile(path.c_str()) != nullptr) {
    return true;
  }
  m_recentFiles.Remove(index);  // a file that no longer opens leaves the list
  return false;
}

// --- CDialog

INT_PTR CDialog::DoModal() {
  // The owner is disabled while the dialog runs; without an explicit parent that is the main
  // window.
  const HWND owner = m_hWndParent != nullptr ? m_hWndParent : MainWindowHandle();
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId), owner,
                         DialogProc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // DoModal passes `this` through lParam. It is stored with the window because later messages do
  // not carry it.
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->m_hWnd = window;
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    return dialog->OnInitDialog() ? TRUE : FALSE;
  }
  auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, when no object is stored yet.
  if (dialog == nullptr) return FALSE;
  if (message == WM_COMMAND) {
    // Esc and the system menu's close arrive as IDCANCEL.
    if (LOWORD(wParam) == IDOK) {
      dialog->OnOK();
      return TRUE;
    }
    if (LOWORD(wParam) == IDCANCEL) {
      dialog->OnCancel();
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace kavo::ui
