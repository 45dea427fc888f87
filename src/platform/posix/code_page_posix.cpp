// The code page on POSIX: Shift-JIS whatever the locale, since the drawing and batch files are
// Shift-JIS on every machine. The fuzz build's back end uses it too.
#include "platform/platform.h"

namespace kavo::platform {

LeadByteTable LeadBytes() { return Cp932LeadBytes(); }

}  // namespace kavo::platform
