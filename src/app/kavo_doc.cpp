#include "app/kavo_doc.h"

#include <new>
#include <utility>

#include "platform/platform.h"
#include "text/messages.h"
#include "text/number.h"

namespace kavo {

CKavoDoc::CKavoDoc(std::vector<std::string> arguments) : m_arguments(std::move(arguments)) {
  for (std::size_t b = 0; b < m_leadBytes.size(); ++b) {
    m_leadBytes[b] = platform::IsLeadByte(static_cast<unsigned char>(b));
  }
}

bool CKavoDoc::OnNewDocument() {
  auto argument = [this](std::size_t n) {
    return n < m_arguments.size() ? m_arguments[n] : std::string();
  };
  m_strMode = argument(0);
  m_strLengthArg = argument(1);
  m_strInput = argument(2);
  // The jobs catch only file failures. A line too long for memory ends the run here with a
  // report instead of an abort, on every platform; unwinding has closed the job's files with
  // what they hold.
  try {
    ApplyLengthArgument();
    FilterDrawingFile();
  } catch (const std::bad_alloc&) {
    platform::ReportError({}, kOutOfMemoryWords);
  }
  return true;
}

void CKavoDoc::ApplyLengthArgument() {
  if (!m_strInput.empty()) {
    m_strLengthArg = m_strInput;
    RewriteBatchFile();
  }
  // The two prefix bytes carry no number.
  const std::string_view setting(m_strLengthArg);
  m_dLengthLimit = FieldToDouble(setting.size() > 2 ? setting.substr(2) : std::string_view());
}

double CKavoDoc::TextHeight() const {
  return static_cast<double>(m_nScale[static_cast<std::size_t>(m_nLayerGroup)]) *
         m_dCharSize[static_cast<std::size_t>(kHeight * kTextClasses + m_nTextClass)];
}

}  // namespace kavo
