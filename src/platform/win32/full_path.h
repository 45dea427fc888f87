// Full paths as Windows makes them: the files name theirs in a failure after the open, the
// window shell titles and remembers its documents by them.
#pragma once

#include <string>

namespace kavo::platform {

// The system's own expansion of `name` from the current folder; `name` itself when the system
// cannot say.
std::string FullPathOf(const std::string& name);

}  // namespace kavo::platform
