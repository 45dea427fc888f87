/*
 * At the first update, lays out the frame before shrinking it around the form.
 */
#include "ui/kavo_view.h"

#include "framework/frame_wnd.h"
#include "ui/resource.h"

namespace kavo::ui {

CKavoView::CKavoView() : CFormView(IDD_KAVO_FORM) {}

void CKavoView::OnInitialUpdate() {
  CFormView::OnInitialUpdate();
  GetParentFrame()->RecalcLayout();
  ResizeParentToFit(true);
}

}  // namespace kavo::ui
