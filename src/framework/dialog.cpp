/*
 * Runs a modal dialog box and turns its window messages into calls on the C++ object: DoModal
 * passes `this` as the creation parameter, DialogProc stores it with the window at WM_INITDIALOG,
 * and each later WM_COMMAND reaches OnCommand through that stored pointer.
 */
#include "framework/dialog.h"

#include "framework/win_app.h"

namespace kavo::framework {

INT_PTR CDialog::DoModal() {
  const HWND owner = m_hWndParent != nullptr ? m_hWndParent : MainWindowHandle();
  return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId), owner,
                         DialogProc, reinterpret_cast<LPARAM>(this));
}

bool CDialog::OnCommand(UINT id) {
  switch (id) {
    case IDOK:
      OnOK();
      return true;
    case IDCANCEL:
      OnCancel();
      return true;
    default:
      return false;
  }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The dialog object travels in the creation parameter and is kept in the window's user data.
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<CDialog*>(lParam);
    dialog->m_hWnd = window;
    SetWindowLongPtrA(window, DWLP_USER, lParam);
    return dialog->OnInitDialog() ? TRUE : FALSE;
  }
  auto* dialog = reinterpret_cast<CDialog*>(GetWindowLongPtrA(window, DWLP_USER));
  // Windows sends some messages, such as WM_SETFONT, before WM_INITDIALOG, when no object is
  // stored yet; FALSE leaves them to the default handling.
  if (dialog == nullptr) return FALSE;
  if (message == WM_COMMAND) return dialog->OnCommand(LOWORD(wParam)) ? TRUE : FALSE;
  return FALSE;
}

}  // namespace kavo::framework
