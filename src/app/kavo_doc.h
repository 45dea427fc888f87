// The document of a run: the three arguments, the length limit and the run sequence. Each job
// keeps its name here and calls into the unit that does the work: the pass over the drawing
// data (filter/), the batch-file rewrite (batch/). The jobs decide what is reported.
#pragma once

#include <string>
#include <vector>

#include "platform/lead_bytes.h"

namespace kavo {

class CKavoDoc {
 public:
  // `arguments`: the process's arguments after the program name: the mode (placement.h),
  // the stored length setting and the new length entry, each a two-byte prefix ("/L") and
  // the number. Missing ones are empty.
  explicit CKavoDoc(const std::vector<std::string>& arguments);

  // The new-document step: runs the jobs in order. Each job reports its own file failures;
  // running out of memory is reported here and ends the jobs. A refused length entry ends the
  // run before the filter. Nothing is left to answer: what failed has been reported.
  void OnNewDocument();
  // Takes a new length entry as the setting (rewriting the batch file for the next run), then
  // reads the length limit from the setting's text after its two prefix bytes. An entry of
  // the two prefix bytes alone ("/L", nothing typed) is no entry. An entry with bytes other
  // than ASCII letters, digits and "/ - + .", or without a number of 0 or more after its
  // prefix, is refused: reported, and false returned, with the setting and the batch file
  // left as they were.
  bool ApplyLengthArgument();
  // The pass from "temp.txt" to "jwc_temp.txt". The result is written beside "jwc_temp.txt"
  // and takes its place only when it is whole: after any failure "jwc_temp.txt" is as it was,
  // and the CAD program finds its own selection there again.
  void FilterDrawingFile();
  // Copies "moto.bat" to "saki.bat" with the prompt and command lines carrying the setting,
  // which must be one that IsSafeBatchEntry accepts (batch/batch_entry.h): ApplyLengthArgument
  // refuses any other entry before it gets here.
  void RewriteBatchFile();

  double LengthLimit() const { return m_dLengthLimit; }
  const std::string& LengthSetting() const { return m_strLengthArg; }

 private:
  std::string m_strMode;       // argument 1: the mode
  std::string m_strLengthArg;  // argument 2: the length setting, replaced by a new entry
  std::string m_strInput;      // argument 3: the new length entry
  double m_dLengthLimit = 0.0;
  LeadByteTable m_leadBytes;  // of the code page the program runs in
};

}  // namespace kavo
