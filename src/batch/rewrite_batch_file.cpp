// Carrying a new length setting into the batch file for the next run: "moto.bat" is copied
// line by line to "saki.bat", with its prompt line and its command line rewritten.
#include <optional>
#include <string>
#include <string_view>

#include "app/kavo_doc.h"
#include "batch/batch_entry.h"
#include "text/line_file.h"
#include "text/messages.h"

namespace kavo {
namespace {

// "REM #c 寸法長さ指定 (無指定-->前回値 ": the prompt asks for the dimension length and shows
// the setting as the previous value.
constexpr std::string_view kPromptHead =
    "REM #c \x90\xA1\x96\x40\x92\xB7\x82\xB3\x8E\x77\x92\xE8 (\x96\xB3\x8E\x77\x92\xE8-->"
    "\x91\x4F\x89\xF1\x92\x6C ";
constexpr std::string_view kPromptTail = ") --> :/_/L";
constexpr std::string_view kCommandHead = "kavom.exe /M4 ";
constexpr std::string_view kCommandTail = " %1";

}  // namespace

void CKavoDoc::RewriteBatchFile() {
  // The setting goes into lines that cmd will run: refuse anything that could change what
  // they do.
  if (!IsSafeBatchEntry(m_strLengthArg)) {
    platform::ReportError(m_strLengthArg, kBadCharactersWords);
    return;
  }
  const std::string prompt = std::string(kPromptHead) + m_strLengthArg + std::string(kPromptTail);
  const std::string command =
      std::string(kCommandHead) + m_strLengthArg + std::string(kCommandTail);

  try {
    LineReader in("moto.bat");
    LineWriter out("saki.bat");
    std::string_view line;
    while (in.ReadLine(line)) {
      SplitFields(line);
      if (m_strField[1] == "#c") {
        out.WriteLine(prompt);
      } else if (m_strField[0] == "kavom.exe") {
        out.WriteLine(command);
      } else {
        out.WriteLine(line);
      }
    }
    out.Close();
  } catch (const FileError& failure) {
    ReportFileFailure(failure);
  }
}

}  // namespace kavo
