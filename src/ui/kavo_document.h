// The program's document: the framework's document around the job's document (CKavoDoc).
// Its new-document step runs the job, after the framework's own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/kavo_doc.h"
#include "ui/document.h"

namespace kavo::ui {

class CKavoDocument : public CDocument {
 public:
  // `arguments` are the process's arguments after the program name.
  explicit CKavoDocument(std::vector<std::string> arguments) : m_doc(std::move(arguments)) {}
  bool OnNewDocument() override;

 private:
  CKavoDoc m_doc;
};

}  // namespace kavo::ui
