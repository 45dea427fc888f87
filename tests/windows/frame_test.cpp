// The window shell as a person meets it: the program's own start-up builds the frame, the view
// and the version dialog from the same code and resources, but instead of hiding and closing
// the frame this test looks at it: its style, caption, menu (read back through the Win32 API
// as Unicode, so the Japanese texts are checked as the characters the system shows), the
// enabling of the commands, the accelerators, and the version dialog opened from the Help
// menu's command and closed with OK. It saves frame.bmp and version_dialog.bmp, pictures of
// the screen while each is shown. The exit code is the number of failed checks.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "check.h"
#include "ui/kavo_app.h"
#include "ui/resource.h"

namespace {

using kavo::test::Check;

std::wstring WindowText(HWND window) {
  wchar_t text[512] = {};
  GetWindowTextW(window, text, 512);
  return text;
}

std::wstring MenuText(HMENU menu, UINT item, UINT flag) {
  wchar_t text[256] = {};
  GetMenuStringW(menu, item, text, 256, flag);
  return text;
}

// Saves what the screen shows inside `window`'s rectangle as a 24-bit BMP file.
void SaveScreenshot(HWND window, const char* path) {
  RECT rect;
  GetWindowRect(window, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + imageBytes;
  if (FILE* out = std::fopen(path, "wb")) {
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
    std::fwrite(bits, 1, imageBytes, out);
    std::fclose(out);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// Lets the windows paint and the system settle.
void Settle(int milliseconds) {
  const DWORD until = GetTickCount() + static_cast<DWORD>(milliseconds);
  MSG message;
  while (GetTickCount() < until) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(20);
  }
}

struct DialogParts {
  std::wstring texts;  // the static texts, each followed by "|"
  bool icon = false;
  HWND ok = nullptr;
};

BOOL CALLBACK CollectDialogPart(HWND child, LPARAM data) {
  auto& parts = *reinterpret_cast<DialogParts*>(data);
  wchar_t className[64] = {};
  GetClassNameW(child, className, 64);
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  if (_wcsicmp(className, L"Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      parts.icon = SendMessageW(child, STM_GETICON, 0, 0) != 0;
    } else {
      parts.texts += WindowText(child) + L"|";
    }
  } else if (_wcsicmp(className, L"Button") == 0 && GetDlgCtrlID(child) == IDOK) {
    parts.ok = child;
  }
  return TRUE;
}

bool g_dialogSeen = false;

// Runs inside the version dialog's modal loop: looks at the dialog, pictures it, presses OK.
void CALLBACK InspectVersionDialog(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND dialog = FindWindowW(L"#32770", L"Kavoのﾊﾞｰｼﾞｮﾝ情報");
  if (dialog == nullptr) return;  // not up yet: the timer comes again
  KillTimer(nullptr, timer);
  g_dialogSeen = true;
  Settle(500);
  DialogParts parts;
  EnumChildWindows(dialog, CollectDialogPart, reinterpret_cast<LPARAM>(&parts));
  Check(parts.texts.find(L"Kavo Version 1.0|") != std::wstring::npos,
        "the version dialog says \"Kavo Version 1.0\"");
  Check(parts.icon, "the version dialog shows the application's icon");
  Check(parts.ok != nullptr, "the version dialog has its OK button");
  SaveScreenshot(dialog, "version_dialog.bmp");
  if (parts.ok != nullptr) {
    SendMessageW(parts.ok, BM_CLICK, 0, 0);
  } else {
    EndDialog(dialog, IDCANCEL);
  }
}

class CFrameTestApp : public kavo::ui::CKavoApp {
 protected:
  void EndStartup() override {
    const HWND frame = GetMainWnd()->m_hWnd;
    Settle(800);

    const LONG style = GetWindowLongW(frame, GWL_STYLE);
    // The system adds WS_CLIPSIBLINGS to every top-level window, and the frame is shown.
    Check((style & ~(WS_VISIBLE | WS_CLIPSIBLINGS)) == 0xCC8000,
          "the frame's style is exactly caption, system menu, sizing border, add-to-title");
    Check(!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)), "no minimise or maximise box");
    char className[64] = {};
    GetClassNameA(frame, className, sizeof className);
    Check(std::string(className) == "KavoFrame",
          "the frame's window class is the one the probe's no-frame check looks for");
    Check(WindowText(frame) == L"Kavo - 無題", "the caption is \"Kavo - 無題\"");
    char ansiCaption[64] = {};
    GetWindowTextA(frame, ansiCaption, sizeof ansiCaption);
    Check(std::string(ansiCaption) == "Kavo - \x96\xB3\x91\xE8",
          "the caption reads back as Shift-JIS bytes in the ANSI code page");

    const HMENU menu = GetMenu(frame);
    Check(GetMenuItemCount(menu) == 3, "the menu bar has three menus");
    Check(MenuText(menu, 0, MF_BYPOSITION) == L"ﾌｧｲﾙ(&F)", "menu 1 is \"ﾌｧｲﾙ(&F)\"");
    Check(MenuText(menu, 1, MF_BYPOSITION) == L"編集(&E)", "menu 2 is \"編集(&E)\"");
    Check(MenuText(menu, 2, MF_BYPOSITION) == L"ﾍﾙﾌﾟ(&H)", "menu 3 is \"ﾍﾙﾌﾟ(&H)\"");
    Check(MenuText(menu, ID_FILE_NEW, MF_BYCOMMAND) == L"新規作成(&N)\tCtrl+N",
          "the new-file command's text");
    Check(MenuText(menu, ID_FILE_SAVE_AS, MF_BYCOMMAND) == L"名前を付けて保存(&A)...",
          "the save-as command's text");
    Check(MenuText(menu, ID_APP_EXIT, MF_BYCOMMAND) == L"ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)",
          "the exit command's text");
    Check(MenuText(menu, ID_EDIT_PASTE, MF_BYCOMMAND) == L"貼り付け(&P)\tCtrl+V",
          "the paste command's text");
    Check(MenuText(menu, ID_APP_ABOUT, MF_BYCOMMAND) == L"Kavo のﾊﾞｰｼﾞｮﾝ情報(&A)...",
          "the version command's text");
    // Characters whose second Shift-JIS byte is a backslash ("表", "貼") arrive whole.
    wchar_t prompt[128] = {};
    LoadStringW(GetModuleHandleW(nullptr), ID_APP_ABOUT, prompt, 128);
    Check(std::wstring(prompt) == L"ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示\nﾊﾞｰｼﾞｮﾝ情報",
          "the version command's prompt string");

    // Opening a menu: the system sends WM_INITMENUPOPUP, and the frame enables the commands
    // that something handles.
    const HMENU file = GetSubMenu(menu, 0);
    const HMENU edit = GetSubMenu(menu, 1);
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file), MAKELPARAM(0, FALSE));
    SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(edit), MAKELPARAM(1, FALSE));
    auto grayed = [menu](UINT id) {
      return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    };
    Check(grayed(ID_EDIT_UNDO) && grayed(ID_EDIT_CUT) && grayed(ID_EDIT_COPY) &&
              grayed(ID_EDIT_PASTE),
          "the edit commands are grayed");
    Check(!grayed(ID_FILE_NEW) && !grayed(ID_FILE_OPEN) && !grayed(ID_FILE_SAVE) &&
              !grayed(ID_FILE_SAVE_AS) && !grayed(ID_APP_EXIT),
          "the file commands are enabled");
    Check(grayed(ID_FILE_MRU_FILE1) &&
              MenuText(menu, ID_FILE_MRU_FILE1, MF_BYCOMMAND) == L"最近使ったﾌｧｲﾙ",
          "with no recent files the placeholder stands grayed");

    ACCEL table[16] = {};
    const int entries = CopyAcceleratorTableW(GetMainWnd()->GetAccelerators(), table, 16);
    const WORD commands[] = {ID_FILE_NEW,   ID_FILE_OPEN,  ID_FILE_SAVE, ID_EDIT_UNDO, ID_EDIT_CUT,
                             ID_EDIT_COPY,  ID_EDIT_PASTE, ID_EDIT_UNDO, ID_EDIT_CUT,  ID_EDIT_COPY,
                             ID_EDIT_PASTE, ID_NEXT_PANE,  ID_PREV_PANE};
    bool sameCommands = entries == 13;
    for (int i = 0; sameCommands && i < 13; ++i) sameCommands = table[i].cmd == commands[i];
    Check(sameCommands, "the accelerator table has its 13 entries in order");
    // An accelerator of an edit command reaches the frame as the command, and nothing happens.
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_EDIT_COPY, 1), 0);
    Check(IsWindow(frame) && WindowText(frame) == L"Kavo - 無題", "an edit command does nothing");

    RECT client;
    GetClientRect(frame, &client);
    const HWND view = GetWindow(frame, GW_CHILD);
    RECT viewRect;
    GetClientRect(view, &viewRect);
    Check(view != nullptr && viewRect.right == client.right && viewRect.bottom == client.bottom,
          "the form view fills the frame");
    // The frame was shrunk around the form: its inside is the form's own size, measured on a
    // second form made from the same template.
    const HWND form = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_KAVO_FORM),
                                         frame, nullptr, 0);
    RECT formRect{};
    GetWindowRect(form, &formRect);
    DestroyWindow(form);
    Check(form != nullptr && client.right == formRect.right - formRect.left &&
              client.bottom == formRect.bottom - formRect.top,
          "the frame's inside is the form's size");

    SaveScreenshot(frame, "frame.bmp");

    // The Help menu's command: the dialog's own loop runs until the timer presses OK.
    SetTimer(nullptr, 0, 100, InspectVersionDialog);
    SendMessageW(frame, WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, 0), 0);
    Check(g_dialogSeen, "the version dialog opened from the Help menu's command");
    Check(FindWindowW(L"#32770", L"Kavoのﾊﾞｰｼﾞｮﾝ情報") == nullptr,
          "the version dialog closed with OK");

    PostMessageW(frame, WM_CLOSE, 0, 0);
  }
};

CFrameTestApp theApp;

}  // namespace

int main() {
  theApp.Run(GetModuleHandleW(nullptr), SW_SHOWNORMAL);
  return kavo::test::Failed();
}
