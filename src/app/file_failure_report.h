// The file-failure report: the failing file's name, ": " and "ファイルがありません", in the
// program's one error report, whatever the cause. The jobs decide when to give it; the units
// below them only throw FileError.
#pragma once

#include "app/messages.h"
#include "platform/platform.h"
#include "platform/report.h"

namespace kavo {

inline void ReportFileFailure(const FileError& failure) {
  platform::ReportError(failure.fileName, kFileMissingWords);
}

}  // namespace kavo
