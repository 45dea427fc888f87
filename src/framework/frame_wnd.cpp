/*
 * Creates the top-level window, turns its messages into handler calls and passes commands along.
 * LoadFrame sets up title, menu and class, then CreateWindowExA calls back into StaticWindowProc,
 * which ties the window to its object before WM_CREATE makes the view. From then on m_hWnd is
 * valid until WM_NCDESTROY clears it. OnCmdMsg serves both OnCommand, which executes, and
 * OnInitMenuPopup, which just asks whether a command has a handler.
 */
#include "framework/frame_wnd.h"

#include "framework/doc_template.h"
#include "framework/document.h"
#include "framework/recent_file_list.h"
#include "framework/resource_string.h"
#include "framework/standard_ids.h"
#include "framework/win_app.h"

namespace kavo::framework {
namespace {

const char kFrameClass[] = "FrameWnd";  // unless PreCreateWindow names another

}  // namespace

bool CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CCreateContext* context) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  const std::string strings = LoadResourceString(resourceId);
  // Without a newline, find gives npos and the whole string becomes the title.
  m_strTitle = strings.substr(0, strings.find('\n'));

  CREATESTRUCTA cs{};
  cs.style = style;
  cs.x = cs.y = cs.cx = cs.cy = CW_USEDEFAULT;
  cs.hMenu = LoadMenuA(instance, MAKEINTRESOURCEA(resourceId));
  cs.lpszName = m_strTitle.c_str();
  cs.lpszClass = kFrameClass;
  cs.hInstance = instance;
  if (!PreCreateWindow(cs) || !RegisterFrameClass(cs.lpszClass, resourceId)) {
    // No window owns the menu yet, so it has to be destroyed by hand.
    if (cs.hMenu != nullptr) DestroyMenu(cs.hMenu);
    return false;
  }
  char placeholder[256] = {};
  // Read before any popup opens: OnInitMenuPopup deletes this entry and needs its text to put it
  // back for an empty list.
  GetMenuStringA(cs.hMenu, ID_FILE_MRU_FILE1, placeholder, sizeof placeholder, MF_BYCOMMAND);
  m_strRecentPlaceholder = placeholder;

  // OnCreate runs inside CreateWindowExA and finds the context through this member; clearing it
  // afterwards keeps no pointer to the caller's object.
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

bool CFrameWnd::RegisterFrameClass(const char* name, UINT resourceId) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass{};
  // Registering the same name twice would fail, so a later frame reuses the class, together with
  // the icon of its first registration.
  if (GetClassInfoA(instance, name, &windowClass)) return true;
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = StaticWindowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(resourceId));
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = name;
  return RegisterClassA(&windowClass) != 0;
}

bool CFrameWnd::PreCreateWindow(CREATESTRUCTA& cs) {
  // Adding the document's title implies putting it first: a style with 0x8000 leaves here with
  // 0xC000. An override that skips this gets the order its own style bits ask for.
  if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
  cs.dwExStyle |= WS_EX_CLIENTEDGE;
  return true;
}

int CFrameWnd::OnCreate(LPCREATESTRUCTA) {
  // A frame without a view maker is still created, just with no view, which is why the other
  // methods test m_pView.
  if (m_pContext == nullptr || !m_pContext->m_newView) return 0;
  m_pView = m_pContext->m_newView();
  m_pView->m_pDocument = m_pContext->m_pDocument;
  return m_pView->Create(this) ? 0 : -1;
}

void CFrameWnd::RecalcLayout() {
  // WM_SIZE can arrive before there is a view to move.
  if (m_pView == nullptr || m_pView->m_hWnd == nullptr) return;
  RECT client;
  GetClientRect(m_hWnd, &client);
  MoveWindow(m_pView->m_hWnd, 0, 0, client.right, client.bottom, TRUE);
}

void CFrameWnd::OnUpdateFrameTitle() {
  if (m_hWnd == nullptr) return;
  const DWORD style = static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
  std::string caption = m_strTitle;
  const CDocument* document = GetActiveDocument();
  // With the title "App" and a document "a.txt", both style bits give "a.txt - App" and the add
  // bit alone gives "App - a.txt". An empty document title leaves "App".
  if ((style & FWS_ADDTOTITLE) && document != nullptr && !document->GetTitle().empty()) {
    caption = (style & FWS_PREFIXTITLE) ? document->GetTitle() + " - " + m_strTitle
                                        : m_strTitle + " - " + document->GetTitle();
  }
  char current[512] = {};
  GetWindowTextA(m_hWnd, current, sizeof current);
  // Setting the text only when it differs spares a needless redraw of the caption.
  if (caption != current) SetWindowTextA(m_hWnd, caption.c_str());
}

void CFrameWnd::InitialUpdateFrame(bool makeVisible) {
  if (m_pView != nullptr) m_pView->OnInitialUpdate();
  OnUpdateFrameTitle();
  if (makeVisible) {
    ShowWindow(m_hWnd, AfxGetApp()->m_nCmdShow);
    UpdateWindow(m_hWnd);
  }
}

bool CFrameWnd::OnCmdMsg(UINT id, bool execute) {
  // The route of a command: the view, its document, the frame, the application.
  if (m_pView != nullptr && m_pView->OnCmdMsg(id, execute)) return true;
  if (CDocument* document = GetActiveDocument(); document && document->OnCmdMsg(id, execute)) {
    return true;
  }
  if (CCmdTarget::OnCmdMsg(id, execute)) return true;
  return AfxGetApp() != nullptr && AfxGetApp()->OnCmdMsg(id, execute);
}

void CFrameWnd::OnSize() { RecalcLayout(); }

void CFrameWnd::OnSetFocus() {
  if (m_pView != nullptr && m_pView->m_hWnd != nullptr) SetFocus(m_pView->m_hWnd);
}

bool CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (lParam != 0) return false;  // a control's notification, not a command
  // The route's answer is dropped, so a command without a handler still counts as processed and
  // does not reach DefWindowProcA.
  OnCmdMsg(LOWORD(wParam), true);
  return true;
}

void CFrameWnd::OnInitMenuPopup(HMENU popup) {
  // The recent-file list stands where the placeholder entry is, or the placeholder, grayed.
  int first = -1;
  // Going backwards keeps the positions still to be visited valid after a deletion, and leaves
  // `first` at the lowest match: entries at 5, 6 and 7 end with 5. A popup without such entries
  // keeps -1 and gets no list.
  for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
    const UINT id = GetMenuItemID(popup, i);
    if (id >= ID_FILE_MRU_FILE1 && id <= ID_FILE_MRU_FILE16) {
      DeleteMenu(popup, static_cast<UINT>(i), MF_BYPOSITION);
      first = i;
    }
  }
  if (first >= 0 && AfxGetApp() != nullptr) {
    const CRecentFileList& recent = AfxGetApp()->RecentFiles();
    if (recent.Files().empty()) {
      InsertMenuA(popup, static_cast<UINT>(first), MF_BYPOSITION | MF_STRING, ID_FILE_MRU_FILE1,
                  m_strRecentPlaceholder.c_str());
    }
    for (std::size_t n = 0; n < recent.Files().size(); ++n) {
      // Entry n carries ID_FILE_MRU_FILE1 + n, from which CWinApp::OnOpenRecentFile computes the
      // index again.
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

void CFrameWnd::OnClose() {
  CDocument* document = GetActiveDocument();
  if (document != nullptr && !document->SaveModified()) return;
  // Fetched before the window goes, so that the document need not be touched after DestroyWindow.
  CDocTemplate* docTemplate = document != nullptr ? document->m_pDocTemplate : nullptr;
  DestroyWindow(m_hWnd);
  // DestroyWindow has already delivered WM_DESTROY and WM_NCDESTROY, so m_hWnd is null by the time
  // the template closes the document.
  if (docTemplate != nullptr) docTemplate->CloseDocument();
}

void CFrameWnd::OnDestroy() {
  // The main frame's end is the program's: the message loop ends.
  if (AfxGetApp() != nullptr && AfxGetApp()->GetMainWnd() == this) {
    // Also clears the report owner, so later messages do not name a destroyed window as their
    // owner.
    AfxGetApp()->SetMainWnd(nullptr);
    PostQuitMessage(0);
  }
}

LRESULT CFrameWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // An answer of -1 makes CreateWindowExA return null, which LoadFrame reports as false.
      return OnCreate(reinterpret_cast<LPCREATESTRUCTA>(lParam)) == -1 ? -1 : 0;
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_SETFOCUS:
      OnSetFocus();
      return 0;
    case WM_COMMAND:
      if (OnCommand(wParam, lParam)) return 0;
      break;
    case WM_INITMENUPOPUP:
      if (!HIWORD(lParam)) OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));  // not the system menu
      return 0;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_DESTROY:
      OnDestroy();
      return 0;
    default:
      break;
  }
  return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CALLBACK CFrameWnd::StaticWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  // The frame object travels in the creation parameters and is kept in the window's user data.
  if (message == WM_NCCREATE) {
    auto* frame =
        static_cast<CFrameWnd*>(reinterpret_cast<LPCREATESTRUCTA>(lParam)->lpCreateParams);
    // CreateWindowExA has not returned yet, but the handlers it triggers need the handle already.
    frame->m_hWnd = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(frame));
  }
  auto* frame = reinterpret_cast<CFrameWnd*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Some messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE, when no object is attached.
  if (frame == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  const LRESULT result = frame->WindowProc(message, wParam, lParam);
  // The window's last message. The link is cut after WindowProc, which still passes m_hWnd to
  // DefWindowProcA.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    frame->m_hWnd = nullptr;
  }
  return result;
}

}  // namespace kavo::framework
