// The Windows program's document: the framework's document that holds the job's document
// (CKavoDoc, app/) and runs it at the new-document step, after the framework's own. A file
// that cannot be opened or saved gets the program's file-failure report.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/kavo_doc.h"
#include "framework/document.h"

namespace kavo::ui {

class CShellDocument : public framework::CDocument {
 public:
  // `arguments` are the process's arguments after the program name.
  explicit CShellDocument(std::vector<std::string> arguments) : m_kavoDoc(std::move(arguments)) {}
  bool OnNewDocument() override;
  void ReportSaveLoadException(const FileError& failure) override;

 private:
  CKavoDoc m_kavoDoc;
};

}  // namespace kavo::ui
