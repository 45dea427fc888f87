#include "app/kavo_doc.h"

#include <new>

#include "app/file_failure_report.h"
#include "app/messages.h"
#include "batch/batch_entry.h"
#include "batch/rewrite_batch_file.h"
#include "filter/drawing_filter.h"
#include "platform/contract.h"
#include "platform/platform.h"
#include "platform/report.h"
#include "records/file_streams.h"
#include "records/record_stream.h"
#include "text/number.h"

namespace kavo {
namespace {

// The two bytes before the number of a length setting or entry ("/L").
constexpr std::size_t kLengthPrefix = 2;

// The words that refuse a new length entry, or none when it may be taken. Bytes that cmd could
// read as syntax come first; then a number of 0 or more must follow the prefix, or the run
// would quietly use 0 ("/L/L80": the user typed the "/L" that the CAD program adds itself).
std::string_view RefusalOf(std::string_view entry) {
  if (!IsSafeBatchEntry(entry)) return kBadCharactersWords;
  const std::string_view number = entry.substr(kLengthPrefix);
  if (!HoldsNumber(number) || FieldToDouble(number) < 0.0) return kBadLengthWords;
  return {};
}

}  // namespace

CKavoDoc::CKavoDoc(const std::vector<std::string>& arguments) : m_leadBytes(platform::LeadBytes()) {
  auto argument = [&arguments](std::size_t n) {
    return n < arguments.size() ? arguments[n] : std::string();
  };
  m_strMode = argument(0);
  m_strLengthArg = argument(1);
  m_strInput = argument(2);
}

void CKavoDoc::OnNewDocument() {
  // The jobs catch only file failures. A line too long for memory ends the run here with a
  // report instead of an abort, on every platform; unwinding has closed the job's files.
  try {
    // A refused entry changes nothing: the CAD program finds its selection as it wrote it.
    if (ApplyLengthArgument()) FilterDrawingFile();
  } catch (const std::bad_alloc&) {
    platform::ReportError({}, kOutOfMemoryWords);
  }
}

bool CKavoDoc::ApplyLengthArgument() {
  bool taken = true;
  // The CAD program passes the prefix alone when the user just presses Enter at the prompt,
  // which promises the previous value.
  if (m_strInput.size() > kLengthPrefix) {
    const std::string_view refusal = RefusalOf(m_strInput);
    if (refusal.empty()) {
      m_strLengthArg = m_strInput;
      RewriteBatchFile();
    } else {
      platform::ReportError(m_strInput, refusal);
      taken = false;
    }
  }
  const std::string_view setting(m_strLengthArg);
  m_dLengthLimit = FieldToDouble(setting.size() > kLengthPrefix ? setting.substr(kLengthPrefix)
                                                                : std::string_view());
  return taken;
}

void CKavoDoc::FilterDrawingFile() {
  try {
    // The new file is made before the input is opened: when it cannot be, nothing is read.
    FileSink out("jwc_temp.txt", platform::OutputMode::kReplace);
    FileSource in("temp.txt");
    RecordStream records(in, out);
    CDrawingFilter filter(m_strMode, m_dLengthLimit, m_leadBytes);
    filter.FilterRecords(records);
    out.Close();
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
  }
}

void CKavoDoc::RewriteBatchFile() {
  // The setting goes into lines that cmd will run: nothing may change what they do.
  KAVO_EXPECT(IsSafeBatchEntry(m_strLengthArg), "a batch setting that IsSafeBatchEntry accepts");
  try {
    FileSource in(kBatchFileName);
    FileSink out(kRewrittenBatchFileName);
    RecordStream lines(in, out);
    RewriteBatchLines(lines, m_strLengthArg, m_leadBytes);
    out.Close();
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
  }
}

}  // namespace kavo
