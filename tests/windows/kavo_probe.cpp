// A test helper that looks at the Windows program from the outside, the way UI automation
// would: it finds windows, reads their texts and icons, presses their buttons, and reads and
// sets the program's registry profile.
//
//   kavo_probe acp                     prints the system's ANSI code page
//   kavo_probe box HEX [SECONDS]       waits for the error box, checks that its text is the bytes
//                                      HEX (hexadecimal), that it shows the error icon and one
//                                      button and that it is in front, then presses OK
//   kavo_probe desktop                 keeps the desktop open until Wine's server ends it
//   kavo_probe no-frame                fails when a frame window of the program exists
//   kavo_probe recent                  prints File1 to File4 of the recent-file list
//   kavo_probe set-recent [PATH...]    makes the recent-file list exactly PATH...
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char kRecentKey[] =
    "Software\\Local AppWizard-Generated Applications\\Kavo\\Recent File List";

std::string FromHex(const char* hex) {
  std::string bytes;
  for (std::size_t i = 0; hex[i] != '\0' && hex[i + 1] != '\0'; i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
  }
  return bytes;
}

std::string Printable(const std::string& bytes) {
  std::string out;
  char buffer[8];
  for (const unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
      out += buffer;
    }
  }
  return out;
}

// Reads the pixels drawn into `bitmap` (selected into `memory`, replacing `old`) as 32-bit
// values, row by row from the top, and releases the drawing objects.
std::vector<DWORD> TakePixels(HDC screen, HDC memory, HBITMAP bitmap, HGDIOBJ old, int width,
                              int height) {
  std::vector<DWORD> pixels(static_cast<std::size_t>(width * height));
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// The pixels of `rect` on the screen, as 32-bit values, row by row from the top.
std::vector<DWORD> ScreenPixels(const RECT& rect) {
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  return TakePixels(screen, memory, bitmap, old, width, height);
}

// The pixels of the system icon `name` drawn on `background`, the way a static control shows it.
std::vector<DWORD> IconPixels(LPCSTR name, int width, int height, DWORD background) {
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  const HBRUSH brush =
      CreateSolidBrush(RGB((background >> 16) & 0xFF, (background >> 8) & 0xFF, background & 0xFF));
  const RECT all{0, 0, width, height};
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  DrawIconEx(memory, 0, 0, LoadIconA(nullptr, name), 0, 0, 0, nullptr, DI_NORMAL);
  return TakePixels(screen, memory, bitmap, old, width, height);
}

// Whether the icon control shows the system's error icon, compared pixel by pixel; the
// warning and information icons must not match the same way.
bool ShowsErrorIcon(HWND control) {
  RECT rect;
  GetWindowRect(control, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  const std::vector<DWORD> shown = ScreenPixels(rect);
  const DWORD background = shown[0] & 0xFFFFFF;
  auto same = [&](LPCSTR name) {
    std::vector<DWORD> drawn = IconPixels(name, width, height, background);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if ((drawn[i] & 0xFFFFFF) != (shown[i] & 0xFFFFFF)) return false;
    }
    return true;
  };
  return same(reinterpret_cast<LPCSTR>(IDI_HAND)) &&
         !same(reinterpret_cast<LPCSTR>(IDI_EXCLAMATION)) &&
         !same(reinterpret_cast<LPCSTR>(IDI_ASTERISK));
}

struct BoxParts {
  std::string text;
  HWND icon = nullptr;
  std::vector<HWND> buttons;
};

BOOL CALLBACK CollectPart(HWND child, LPARAM data) {
  auto& parts = *reinterpret_cast<BoxParts*>(data);
  char className[64] = {};
  GetClassNameA(child, className, sizeof className);
  const LONG style = GetWindowLongA(child, GWL_STYLE);
  if (lstrcmpiA(className, "Button") == 0) {
    if (style & WS_VISIBLE) parts.buttons.push_back(child);
  } else if (lstrcmpiA(className, "Static") == 0) {
    if ((style & SS_TYPEMASK) == SS_ICON) {
      if (SendMessageA(child, STM_GETICON, 0, 0) != 0) parts.icon = child;
    } else {
      char text[1024] = {};
      GetWindowTextA(child, text, sizeof text);
      if (text[0] != '\0') parts.text = text;
    }
  }
  return TRUE;
}

// Whether the box is in front, as the CAD program's user must see it (the CAD program waits
// behind it for the batch file). Wine makes every new box the foreground window, so this
// cannot tell whether the box was made with MB_SETFOREGROUND: run_cases.py reads that flag
// from Wine's trace of the call.
bool InFront(HWND box) { return GetForegroundWindow() == box; }

int CheckBox(const std::string& expected, int seconds) {
  HWND box = nullptr;
  for (int waited = 0; box == nullptr && waited < seconds * 10; ++waited) {
    box = FindWindowA("#32770", "Kavo");
    if (box == nullptr) Sleep(100);
  }
  if (box == nullptr) {
    std::printf("no box captioned Kavo appeared within %d s\n", seconds);
    return 1;
  }
  Sleep(200);  // let the box finish its initialisation
  BoxParts parts;
  EnumChildWindows(box, CollectPart, reinterpret_cast<LPARAM>(&parts));
  int failures = 0;
  if (parts.text != expected) {
    std::printf("box text \"%s\", expected \"%s\"\n", Printable(parts.text).c_str(),
                Printable(expected).c_str());
    ++failures;
  }
  if (parts.icon == nullptr || !ShowsErrorIcon(parts.icon)) {
    std::printf("the box shows no error icon\n");
    ++failures;
  }
  if (!InFront(box)) {
    std::printf("the box is not the foreground window\n");
    ++failures;
  }
  if (parts.buttons.size() != 1) {
    std::printf("box has %u buttons, expected one\n", static_cast<unsigned>(parts.buttons.size()));
    ++failures;
  }
  char label[64] = {};
  if (!parts.buttons.empty()) GetWindowTextA(parts.buttons[0], label, sizeof label);
  if (std::strcmp(label, "OK") != 0) {
    std::printf("button \"%s\", expected OK\n", Printable(label).c_str());
    ++failures;
  }
  // Press OK even after a mismatch, so the program can end.
  if (!parts.buttons.empty()) {
    SendMessageA(parts.buttons[0], BM_CLICK, 0, 0);
  } else {
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
  for (int waited = 0; IsWindow(box) && waited < 50; ++waited) Sleep(100);
  if (IsWindow(box)) {
    std::printf("the box stayed after OK\n");
    ++failures;
  }
  if (failures == 0) std::printf("box ok: %s\n", Printable(parts.text).c_str());
  return failures == 0 ? 0 : 1;
}

int PrintRecent() {
  HKEY key;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kRecentKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  for (int n = 1; n <= 4; ++n) {
    char value[MAX_PATH * 2] = {};
    DWORD size = sizeof value - 1, type = 0;
    const std::string name = "File" + std::to_string(n);
    if (RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value),
                         &size) == ERROR_SUCCESS) {
      std::printf("%s=%s\n", name.c_str(), value);
    }
  }
  RegCloseKey(key);
  return 0;
}

int SetRecent(int count, char** paths) {
  RegDeleteKeyA(HKEY_CURRENT_USER, kRecentKey);
  HKEY key;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kRecentKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return 1;
  }
  for (int n = 0; n < count; ++n) {
    const std::string name = "File" + std::to_string(n + 1);
    RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(paths[n]),
                   static_cast<DWORD>(std::strlen(paths[n]) + 1));
  }
  RegCloseKey(key);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "acp") {
    std::printf("%u\n", GetACP());
    return 0;
  }
  if (command == "box" && argc > 2)
    return CheckBox(FromHex(argv[2]), argc > 3 ? std::atoi(argv[3]) : 30);
  if (command == "desktop") {
    // Wine closes the desktop, and ends its explorer.exe, once no program uses it: without a
    // program that stays, every run of a windowed program would start explorer.exe again.
    GetDesktopWindow();
    for (;;) Sleep(INFINITE);
  }
  if (command == "no-frame") {
    const HWND frame = FindWindowA("KavoFrame", nullptr);
    if (frame != nullptr) std::printf("a frame window of the program is still there\n");
    return frame == nullptr ? 0 : 1;
  }
  if (command == "recent") return PrintRecent();
  if (command == "set-recent") return SetRecent(argc - 2, argv + 2);
  std::fprintf(stderr,
               "usage: kavo_probe acp|box HEX [SECONDS]|desktop|no-frame|recent|set-recent ...\n");
  return 2;
}
