// The program's view: the empty form IDD_KAVO_FORM, with the frame shrunk around it at the
// first update.
#pragma once

#include "framework/form_view.h"

namespace kavo::ui {

class CKavoView : public framework::CFormView {
 public:
  CKavoView();
  void OnInitialUpdate() override;
};

}  // namespace kavo::ui
