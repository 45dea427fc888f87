/*
 * The job's document is reached only if the framework's step succeeds.
 */
#include "ui/kavo_document.h"

namespace kavo::ui {

bool CKavoDocument::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return false;
  return m_doc.OnNewDocument();
}

}  // namespace kavo::ui
