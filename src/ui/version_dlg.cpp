/*
 * Binds the dialog to template IDD_VERSION and keeps the base behaviour.
 */
#include "ui/version_dlg.h"

#include "ui/resource.h"

namespace kavo::ui {

CVersionDlg::CVersionDlg() : CDialog(IDD_VERSION) {}

}  // namespace kavo::ui
