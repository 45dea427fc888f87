// The program's fixed Japanese texts, as the Shift-JIS bytes that it writes and shows. They
// are spelled as escapes so the build never depends on the compiler's character sets.
#pragma once

#include <string_view>

namespace kavo {

// "ファイルがありません": the file does not exist (the words of every file-failure report).
inline constexpr std::string_view kFileMissingWords =
    "\x83\x74\x83\x40\x83\x43\x83\x8B\x82\xAA\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1";

// "使用できない文字が含まれています": it contains characters that cannot be used.
inline constexpr std::string_view kBadCharactersWords =
    "\x8E\x67\x97\x70\x82\xC5\x82\xAB\x82\xC8\x82\xA2\x95\xB6\x8E\x9A\x82\xAA\x8A\xDC\x82\xDC"
    "\x82\xEA\x82\xC4\x82\xA2\x82\xDC\x82\xB7";

// "メモリが不足しています": there is not enough memory (a line too long to hold, say).
inline constexpr std::string_view kOutOfMemoryWords =
    "\x83\x81\x83\x82\x83\x8A\x82\xAA\x95\x73\x91\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7";

}  // namespace kavo
