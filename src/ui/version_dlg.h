// The version dialog of the Help menu (IDD_VERSION): the icon, the name and version, OK.
#pragma once

#include "framework/dialog.h"

namespace kavo::ui {

class CVersionDlg : public framework::CDialog {
 public:
  CVersionDlg();
};

}  // namespace kavo::ui
