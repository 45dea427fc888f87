// The program's string resources, read as the bytes of the ANSI code page they are stored in.
#pragma once

#include <windows.h>

#include <string>

namespace kavo::framework {

// String `id` of the program's own module; empty when there is none. A document template's
// string holds several parts separated by "\n"; the caller splits them.
std::string LoadResourceString(UINT id);

}  // namespace kavo::framework
