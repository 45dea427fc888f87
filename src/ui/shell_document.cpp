#include "ui/shell_document.h"

#include "app/file_failure_report.h"

namespace kavo::ui {

bool CShellDocument::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  // The jobs report their own failures; the document is kept, and the program ends through
  // the close that the start posts.
  m_kavoDoc.OnNewDocument();
  return true;
}

void CShellDocument::ReportSaveLoadException(const FileError& failure) {
  ReportFileFailure(failure);
}

}  // namespace kavo::ui
