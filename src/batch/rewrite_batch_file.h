// Carrying a new length setting into the batch file for the next run: the lines of "moto.bat"
// copied to "saki.bat", with its prompt line and its command line rewritten.
//
// The prompt line is the one whose field 1 is "#c" ("REM #c ..."); it becomes the prompt that
// shows the setting as the previous value. The command line is the one whose field 0 is
// "kavom.exe"; it becomes "kavom.exe /M4 SETTING %1". Every other line is copied as it is.
#pragma once

#include <string_view>

#include "text/fields.h"
#include "text/line_file.h"

namespace kavo {

// Copies every line of `in` to `out` as above. The setting must be one that IsSafeBatchEntry
// accepts: it goes into lines that cmd runs. FileError passes through.
void RewriteBatchLines(LineReader& in, LineWriter& out, std::string_view setting,
                       const LeadByteTable& lead);

}  // namespace kavo
