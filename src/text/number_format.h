// Writing a double as the Windows C run-time library writes "%.15g": at most 15 significant
// digits, trailing zeros and a bare "." dropped, the exponent form when the decimal exponent
// is below -4 or 15 and above, with "e", a sign and at least three digits ("1e+015"), and a
// zero of either sign as "0". Correctly rounded, locale-free.
#pragma once

#include <cstddef>

namespace kavo {

// Enough for "-d.ddddddddddddddde-ddd" and then some.
inline constexpr std::size_t kG15BufferSize = 32;

// Writes `value` into `buffer` (kG15BufferSize bytes, no terminating NUL); returns the length.
// The digits are written in whole words, so bytes of `buffer` after that length may change.
// Infinities and NaNs, which the program never writes, come out as the run-time's "1.#INF",
// "-1.#INF" and "-1.#IND".
std::size_t FormatG15(double value, char* buffer);

}  // namespace kavo
