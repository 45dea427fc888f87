// The code page on Win32: the system's ANSI code page, the one the drawing and batch files and
// the paths are in. Its lead bytes cut the fields and the file names.
#include <windows.h>

#include "platform/platform.h"

namespace kavo::platform {

LeadByteTable LeadBytes() {
  LeadByteTable table{};
  BYTE byte = 0;  // the entries in order, with no bound to get wrong
  for (bool& lead : table) lead = IsDBCSLeadByteEx(CP_ACP, byte++) != 0;
  return table;
}

}  // namespace kavo::platform
