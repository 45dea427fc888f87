// Carrying a new length setting into the batch file for the next run: the lines of "moto.bat"
// copied to "saki.bat", with its prompt line and its command line rewritten.
//
// The prompt line is the one whose field 1 is "#c" ("REM #c ..."); it becomes the prompt that
// shows the setting as the previous value. The command line is the one whose field 0 is
// "kavom.exe"; it becomes "kavom.exe /M4 SETTING %1". Every other line is copied as it is.
#pragma once

#include <string_view>

#include "text/fields.h"
#include "records/record_stream.h"

namespace kavo {

// Answers every line of `lines` as above and finishes the stream. The setting must be one
// that IsSafeBatchEntry accepts: it goes into lines that cmd runs. The stream's failures pass
// through.
void RewriteBatchLines(RecordStream& lines, std::string_view setting, const LeadByteTable& lead);

}  // namespace kavo
