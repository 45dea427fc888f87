#include "ui/shell_document.h"

#include "app/file_failure_report.h"

namespace kavo::ui {

bool CShellDocument::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  return m_kavoDoc.OnNewDocument();
}

void CShellDocument::ReportSaveLoadException(const FileError& failure) {
  ReportFileFailure(failure);
}

}  // namespace kavo::ui
