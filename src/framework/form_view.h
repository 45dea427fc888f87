// A view whose face is a dialog template: a child dialog without controls of its own, made
// at the template's size, that the frame can be fitted around.
#pragma once

#include <windows.h>

#include "framework/view.h"

namespace kavo::framework {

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

}  // namespace kavo::framework
