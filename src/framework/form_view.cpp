/*
 * Makes a child dialog from a template, remembers its first size and can fit the frame to it.
 * Create must have run before ResizeParentToFit, which relies on both the frame pointer and the
 * size stored there.
 */
#include "framework/form_view.h"

#include <algorithm>

#include "framework/frame_wnd.h"
#include "framework/standard_ids.h"

namespace kavo::framework {

bool CFormView::Create(CFrameWnd* parent) {
  m_pFrame = parent;
  m_hWnd = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId),
                              parent->m_hWnd, FormProc, reinterpret_cast<LPARAM>(this));
  if (m_hWnd == nullptr) return false;
  SetWindowLongPtrA(m_hWnd, GWLP_ID, IDW_PANE_FIRST);
  // Measured before the frame's RecalcLayout stretches the view, as the template's size could not
  // be read back afterwards.
  RECT rect;
  GetWindowRect(m_hWnd, &rect);
  m_sizeForm = {rect.right - rect.left, rect.bottom - rect.top};
  ShowWindow(m_hWnd, SW_SHOW);
  return true;
}

INT_PTR CALLBACK CFormView::FormProc(HWND, UINT, WPARAM, LPARAM) {
  // The form has no controls and handles nothing itself; to WM_INITDIALOG, FALSE also means it
  // takes no focus at creation.
  return FALSE;
}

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
  // Window minus client size is the border, caption and menu. A window 800 wide with a client of
  // 784 and a form of 400 becomes 800 - 784 + 400 = 416.
  SetWindowPos(frame, nullptr, 0, 0, window.right - window.left - client.right + width,
               window.bottom - window.top - client.bottom + height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_pFrame->RecalcLayout();
}

}  // namespace kavo::framework
