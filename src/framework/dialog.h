// The framework's modal dialog, made from a dialog template.
//
// DoModal shows the dialog owned by the given window, or by the main frame when none is given,
// and returns once it has ended. Messages go to the OnXxx handlers: OK and Cancel (Esc and the
// system menu's close arrive as Cancel) end the dialog with IDOK and IDCANCEL.
#pragma once

#include <windows.h>

#include "framework/cmd_target.h"

namespace kavo::framework {

class CDialog : public CCmdTarget {
 public:
  explicit CDialog(UINT templateId, HWND parent = nullptr)
      : m_nTemplateId(templateId), m_hWndParent(parent) {}
  // Shows the dialog modally; returns the code it was ended with (IDOK, IDCANCEL).
  INT_PTR DoModal();
  HWND m_hWnd = nullptr;

 protected:
  // True lets the system put the focus on the first control that takes it.
  virtual bool OnInitDialog() { return true; }
  virtual void OnOK() { EndDialog(m_hWnd, IDOK); }
  virtual void OnCancel() { EndDialog(m_hWnd, IDCANCEL); }
  // The button or menu command `id`; false when the dialog does not handle it.
  bool OnCommand(UINT id);

 private:
  static INT_PTR CALLBACK DialogProc(HWND, UINT, WPARAM, LPARAM);
  UINT m_nTemplateId;
  HWND m_hWndParent;
};

}  // namespace kavo::framework
