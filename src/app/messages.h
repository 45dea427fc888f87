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

// "長さの指定が正しくありません。/L は付けずに、0 以上の長さを半角数字で入力してください (例: 80)":
// the length is not right; type a length of 0 or more in ASCII digits, without /L (80, say).
// For an entry that holds no number after its prefix ("/L/L80": the user typed the /L the
// CAD program adds itself), or one below 0.
inline constexpr std::string_view kBadLengthWords =
    "\x92\xB7\x82\xB3\x82\xCC\x8E\x77\x92\xE8\x82\xAA\x90\xB3\x82\xB5\x82\xAD\x82\xA0\x82\xE8"
    "\x82\xDC\x82\xB9\x82\xF1\x81\x42/L \x82\xCD\x95\x74\x82\xAF\x82\xB8\x82\xC9\x81\x41"
    "0 \x88\xC8\x8F\xE3\x82\xCC\x92\xB7\x82\xB3\x82\xF0\x94\xBC\x8A\x70\x90\x94\x8E\x9A\x82\xC5"
    "\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2 (\x97\xE1: 80)";

// "メモリが不足しています": there is not enough memory (a line too long to hold, say).
inline constexpr std::string_view kOutOfMemoryWords =
    "\x83\x81\x83\x82\x83\x8A\x82\xAA\x95\x73\x91\xAB\x82\xB5\x82\xC4\x82\xA2\x82\xDC\x82\xB7";

// Every text above: the usage notes quote each, so that a user can look up what a report means.
inline constexpr std::string_view kAllWords[] = {kFileMissingWords, kBadCharactersWords,
                                                 kBadLengthWords, kOutOfMemoryWords};

}  // namespace kavo
