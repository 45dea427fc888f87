/*
 * Reads the batch file line by line, answering the prompt and command lines with texts built once
 * beforehand and leaving the rest to be copied.
 */
#include "batch/rewrite_batch_file.h"

#include <string>

#include "batch/batch_entry.h"
#include "platform/contract.h"

namespace kavo {

void RewriteBatchLines(RecordStream& lines, std::string_view setting, const LeadByteTable& lead) {
  KAVO_EXPECT(IsSafeBatchEntry(setting), "a batch setting that IsSafeBatchEntry accepts");
  const std::string prompt =
      std::string(kPromptHead) + std::string(setting) + std::string(kPromptTail);
  // A setting of "/L80" gives "kavom.exe /M4 /L80 %1".
  const std::string command =
      std::string(kCommandHead) + std::string(setting) + std::string(kCommandTail);
  FieldTable fields;
  std::string_view line;
  while (lines.Next(line)) {
    fields.Split(line, lead);
    // Tested first, so a line that bears both marks becomes the prompt.
    if (fields[1] == "#c") {
      lines.Replace(prompt);
    } else if (fields[0] == "kavom.exe") {
      lines.Replace(command);
    }
  }
  lines.Finish();
}

}  // namespace kavo
