#include "batch/rewrite_batch_file.h"

#include <string>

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

void RewriteBatchLines(RecordStream& lines, std::string_view setting, const LeadByteTable& lead) {
  const std::string prompt =
      std::string(kPromptHead) + std::string(setting) + std::string(kPromptTail);
  const std::string command =
      std::string(kCommandHead) + std::string(setting) + std::string(kCommandTail);
  FieldTable fields;
  std::string_view line;
  while (lines.Next(line)) {
    fields.Split(line, lead);
    if (fields[1] == "#c") {
      lines.Replace(prompt);
    } else if (fields[0] == "kavom.exe") {
      lines.Replace(command);
    }
  }
  lines.Finish();
}

}  // namespace kavo
