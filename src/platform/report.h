// The one error report, given by the application layer alone: the units below it throw, and
// the application decides what the user sees. The include check keeps this header to the
// platform layer's back ends and app/.
#pragma once

#include <string_view>

namespace kavo::platform {

// `subject`, ": " and `words` (the program's fixed Shift-JIS text); just `words` when there is
// no subject. Returns once the user has seen it.
void ReportError(std::string_view subject, std::string_view words);

}  // namespace kavo::platform
