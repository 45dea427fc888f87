// The framework's document template, frame and recent-file menu, driven by a document of the
// test's own that counts what the template asks of it. The program itself makes one document
// and one frame and closes them at once, so what a second document, a failed open or a second
// frame do is seen only here. Runs under Wine with the program's resources (the menu, the
// strings, the form); the exit code is the number of failed checks.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "check.h"
#include "framework/doc_template.h"
#include "framework/form_view.h"
#include "framework/frame_wnd.h"
#include "framework/standard_ids.h"
#include "framework/win_app.h"
#include "ui/resource.h"

namespace {

using kavo::framework::CDocTemplate;
using kavo::framework::CDocument;
using kavo::framework::CFormView;
using kavo::framework::CFrameWnd;
using kavo::test::Check;

int g_newDocuments = 0;
bool g_openSucceeds = true;

class CTestDocument : public CDocument {
 public:
  bool OnNewDocument() override {
    ++g_newDocuments;
    return CDocument::OnNewDocument();
  }
  bool OnOpenDocument(const std::string&) override { return g_openSucceeds; }
  void ReportSaveLoadException(const kavo::FileError&) override {}
};

class CTestView : public CFormView {
 public:
  CTestView() : CFormView(IDD_KAVO_FORM) {}
};

std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The frames of the framework's default window class that this thread has.
BOOL CALLBACK CountFrame(HWND window, LPARAM count) {
  if (ClassOf(window) == "FrameWnd") ++*reinterpret_cast<int*>(count);
  return TRUE;
}

int FrameWindows() {
  int count = 0;
  EnumThreadWindows(GetCurrentThreadId(), CountFrame, reinterpret_cast<LPARAM>(&count));
  return count;
}

// A message box that the framework shows would wait for a person: this timer, which runs in
// the box's own message loop, counts it and presses its button.
int g_boxes = 0;

BOOL CALLBACK PressBox(HWND window, LPARAM) {
  if (ClassOf(window) == "#32770" && IsWindowVisible(window)) {
    ++g_boxes;
    PostMessageA(window, WM_COMMAND, IDOK, 0);
  }
  return TRUE;
}

void CALLBACK PressBoxes(HWND, UINT, UINT_PTR, DWORD) {
  EnumThreadWindows(GetCurrentThreadId(), PressBox, 0);
}

class CFailingView : public kavo::framework::CView {
 public:
  bool Create(CFrameWnd*) override { return false; }
};

template <class View = CTestView>
std::unique_ptr<CDocTemplate> MakeTemplate() {
  return std::make_unique<CDocTemplate>(
      IDR_MAINFRAME, [] { return std::make_unique<CTestDocument>(); },
      [] { return std::make_unique<CFrameWnd>(); }, [] { return std::make_unique<View>(); });
}

// Takes away what closing a main frame posts, so that the next check sees only its own.
bool QuitPosted() {
  MSG message;
  return PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

class CTestApp : public kavo::framework::CWinApp {
 public:
  bool InitInstance() override {
    SetTimer(nullptr, 0, 200, PressBoxes);
    {
      // A named file that cannot be opened: the frame made for it goes too.
      auto docTemplate = MakeTemplate();
      g_openSucceeds = false;
      Check(docTemplate->OpenDocumentFile("missing.jww") == nullptr && FrameWindows() == 0,
            "a file that cannot be opened leaves no frame behind");
      g_openSucceeds = true;
    }
    {
      // A view that cannot be made: no frame either, and the user is told once.
      auto docTemplate = MakeTemplate<CFailingView>();
      Check(
          docTemplate->OpenDocumentFile(nullptr) == nullptr && FrameWindows() == 0 && g_boxes == 1,
          "a frame whose view cannot be made is not made, and a box says so");
      g_boxes = 0;
    }
    {
      // The new-file command again while the document is shown: the same document, new again.
      auto docTemplate = MakeTemplate();
      g_newDocuments = 0;
      CDocument* first = docTemplate->OpenDocumentFile(nullptr);
      CDocument* second = docTemplate->OpenDocumentFile(nullptr);
      Check(first != nullptr && second == first && g_newDocuments == 2 && FrameWindows() == 1,
            "a second new document is the same document, readied again in the same frame");

      // Closing the frame closes the document; the next one gets a frame of its own, of the
      // window class registered for the first.
      if (first != nullptr) SendMessageA(first->m_pFrame->m_hWnd, WM_CLOSE, 0, 0);
      Check(FrameWindows() == 0, "closing the frame destroys its window");
      CDocument* third = docTemplate->OpenDocumentFile(nullptr);
      Check(third != nullptr && FrameWindows() == 1 && third->m_pFrame != nullptr &&
                IsWindow(third->m_pFrame->m_hWnd),
            "after the first frame closed, the next document gets a new frame");
      if (third != nullptr) SendMessageA(third->m_pFrame->m_hWnd, WM_CLOSE, 0, 0);
    }
    {
      // A folder or file name ending in a character whose second byte is 0x5C, "\" on its own:
      // 表 (0x95 0x5C) and ソ (0x83 0x5C). The title and the shortened recent-file entry end
      // with what follows the last real "\".
      auto docTemplate = MakeTemplate();
      const struct {
        const char* what;
        const char* path;
        const char* title;
      } names[] = {
          {"a folder ending in 0x95 0x5C",  // 一覧表
           "C:\\drawings\\floor plans\\second floor\\\x88\xEA\x97\x97\x95\x5C\\east wing.jww",
           "east wing.jww"},
          {"a folder ending in 0x83 0x5C",  // ミソ
           "C:\\drawings\\floor plans\\second floor\\\x83\x7E\x83\x5C\\east wing.jww",
           "east wing.jww"},
          {"a file name with 0x95 0x5C before its extension",  // 一覧表.jww
           "C:\\drawings\\floor plans\\second floor\\\x88\xEA\x97\x97\x95\x5C.jww",
           "\x88\xEA\x97\x97\x95\x5C.jww"},
          {"a file name ending in 0x83 0x5C",  // ミソ
           "C:\\drawings\\floor plans\\second floor\\\x83\x7E\x83\x5C", "\x83\x7E\x83\x5C"},
      };
      CDocument* document = nullptr;
      for (const auto& name : names) {
        document = docTemplate->OpenDocumentFile(name.path);
        const HWND frame = document != nullptr ? document->m_pFrame->m_hWnd : nullptr;
        char caption[128] = {};
        GetWindowTextA(frame, caption, sizeof caption);
        Check(std::string(caption) == std::string(name.title) + " - Kavo",
              (std::string("the title of ") + name.what).c_str());
        const HMENU file = GetSubMenu(GetMenu(frame), 0);
        SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, FALSE));
        char text[128] = {};
        GetMenuStringA(file, ID_FILE_MRU_FILE1, text, sizeof text, MF_BYCOMMAND);
        Check(std::string(text) == "&1 C:\\...\\" + std::string(name.title),
              (std::string("the recent-file entry of ") + name.what).c_str());
      }
      if (document != nullptr) SendMessageA(document->m_pFrame->m_hWnd, WM_CLOSE, 0, 0);
      while (!RecentFiles().Files().empty()) RecentFiles().Remove(0);
    }
    {
      // The recent files in the File menu: numbered, an ampersand doubled, a long path
      // shortened, each entry a command of its own. The Edit menu gets none of them.
      AddDocTemplate(MakeTemplate());
      RecentFiles().Add("C:\\drawings\\floor plans\\second floor\\east wing.jww");
      RecentFiles().Add("C:\\drawings\\R&D.jww");
      RecentFiles().Add("C:\\drawings\\two.jww");
      CDocument* document = Template()->OpenDocumentFile(nullptr);
      const HWND frame = document != nullptr ? document->m_pFrame->m_hWnd : nullptr;
      const HMENU file = GetSubMenu(GetMenu(frame), 0), edit = GetSubMenu(GetMenu(frame), 1);
      const int editItems = GetMenuItemCount(edit);
      SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, FALSE));
      SendMessageA(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
      const struct {
        UINT id;
        const char* text;
      } entries[] = {
          {ID_FILE_MRU_FILE1, "&1 C:\\drawings\\two.jww"},
          {ID_FILE_MRU_FILE1 + 1, "&2 C:\\drawings\\R&&D.jww"},
          {ID_FILE_MRU_FILE1 + 2, "&3 C:\\...\\east wing.jww"},  // over 30: the folders go
      };
      for (const auto& entry : entries) {
        char text[128] = {};
        GetMenuStringA(file, entry.id, text, sizeof text, MF_BYCOMMAND);
        Check(std::string(text) == entry.text &&
                  !(GetMenuState(file, entry.id, MF_BYCOMMAND) & MF_GRAYED),
              entry.text);
      }
      Check(GetMenuItemCount(edit) == editItems, "the Edit menu gets no recent files");

      // An entry that no longer opens leaves the list; the others keep their order.
      g_openSucceeds = false;
      SendMessageA(frame, WM_COMMAND, ID_FILE_MRU_FILE1 + 1, 0);
      g_openSucceeds = true;
      const std::vector<std::string> left = {
          "C:\\drawings\\two.jww", "C:\\drawings\\floor plans\\second floor\\east wing.jww"};
      Check(RecentFiles().Files() == left, "a recent file that no longer opens leaves the list");
      RecentFiles().Add("c:\\DRAWINGS\\floor plans\\second floor\\EAST WING.JWW");
      const std::vector<std::string> moved = {
          "c:\\DRAWINGS\\floor plans\\second floor\\EAST WING.JWW", "C:\\drawings\\two.jww"};
      Check(RecentFiles().Files() == moved,
            "a file already in the list, in other capitals, moves to the top as now written");

      // Closing a frame that is not the main window ends nothing.
      QuitPosted();
      auto other = MakeTemplate();
      CDocument* second = other->OpenDocumentFile(nullptr);
      if (second != nullptr) SendMessageA(second->m_pFrame->m_hWnd, WM_CLOSE, 0, 0);
      Check(second != nullptr && GetMainWnd() == document->m_pFrame && !QuitPosted(),
            "closing a frame that is not the main window leaves the main window and the loop");

      // The frame hands the keyboard focus on to its view.
      SetFocus(frame);
      Check(frame != nullptr && GetFocus() == GetWindow(frame, GW_CHILD),
            "the frame gives its focus to the view");
      SendMessageA(frame, WM_CLOSE, 0, 0);
    }
    Check(g_boxes == 0, "no message box came up");
    return false;  // no message loop: the checks are done
  }
};

CTestApp theApp;

}  // namespace

int main() {
  theApp.Run(GetModuleHandleW(nullptr), SW_SHOWNORMAL);
  return kavo::test::Failed();
}
