// Carrying a new length setting into the batch file for the next run: the lines of
// kBatchFileName copied to kRewrittenBatchFileName, with its prompt line and its command line
// rewritten.
//
// The prompt line is the one whose field 1 is "#c" ("REM #c ..."); it becomes the prompt that
// shows the setting as the previous value. The command line is the one whose field 0 is
// "kavom.exe"; it becomes kCommandHead, the setting, kCommandTail. Every other line is copied
// as it is.
#pragma once

#include <string_view>

#include "records/record_stream.h"
#include "text/fields.h"

namespace kavo {

// The batch file of the zip that asks for the length (dist/), and the copy of it that carries
// a new one; the batch file copies that back over itself.
inline constexpr std::string_view kBatchFileName = "moto.bat";
inline constexpr std::string_view kRewrittenBatchFileName = "saki.bat";

inline constexpr std::string_view kCommandHead = "kavom.exe /M4 ";
inline constexpr std::string_view kCommandTail = " %1";

// The new prompt line is kPromptHead, the setting, kPromptTail: "REM #c 寸法長さ指定
// (無指定-->前回値 SETTING) --> :/_/L" asks for the length and shows the setting as before.
inline constexpr std::string_view kPromptHead =
    "REM #c \x90\xA1\x96\x40\x92\xB7\x82\xB3\x8E\x77\x92\xE8 (\x96\xB3\x8E\x77\x92\xE8-->"
    "\x91\x4F\x89\xF1\x92\x6C ";
inline constexpr std::string_view kPromptTail = ") --> :/_/L";

// Answers every line of `lines` as above and finishes the stream. The setting must be one
// that IsSafeBatchEntry accepts (batch/batch_entry.h): it goes into lines that cmd runs. The
// stream's failures pass through.
void RewriteBatchLines(RecordStream& lines, std::string_view setting, const LeadByteTable& lead);

}  // namespace kavo
