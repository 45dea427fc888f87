// Shift-JIS text as UTF-8, for the picture. Only the preview converts: the program itself
// never changes a byte of the texts it passes on.
#pragma once

#include <string>
#include <string_view>

namespace kavo::preview {

// `text` (code page 932) in UTF-8; a byte that starts no valid character becomes U+FFFD.
std::string ShiftJisToUtf8(std::string_view text);

}  // namespace kavo::preview
