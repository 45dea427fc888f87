#include "text/number_format.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace kavo {
namespace {

std::size_t Copy(const char* text, char* buffer) {
  const std::size_t length = std::strlen(text);
  std::memcpy(buffer, text, length);
  return length;
}

}  // namespace

std::size_t FormatG15(double value, char* buffer) {
  if (value == 0.0) {  // negative zero too
    buffer[0] = '0';
    return 1;
  }
  if (std::isnan(value)) return Copy("-1.#IND", buffer);
  if (std::isinf(value)) return Copy(value < 0 ? "-1.#INF" : "1.#INF", buffer);

  // to_chars gives the correctly rounded 15 digits and the exponent that %g decides on.
  char scientific[kG15BufferSize];
  const auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific, 14);
  const char* p = scientific;
  char* out = buffer;
  if (*p == '-') *out++ = *p++;

  char digits[15];
  int count = 0;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  ++p;  // 'e'
  const bool negativeExponent = *p == '-';
  ++p;
  int exponent = 0;
  for (; p != result.ptr; ++p) exponent = exponent * 10 + (*p - '0');
  if (negativeExponent) exponent = -exponent;
  while (count > 1 && digits[count - 1] == '0') --count;

  if (exponent < -4 || exponent >= 15) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      for (int i = 1; i < count; ++i) *out++ = digits[i];
    }
    *out++ = 'e';
    *out++ = negativeExponent ? '-' : '+';
    char power[8];
    const auto end =
        std::to_chars(power, power + sizeof power, negativeExponent ? -exponent : exponent);
    for (std::ptrdiff_t pad = 3 - (end.ptr - power); pad > 0; --pad) *out++ = '0';
    for (const char* q = power; q != end.ptr; ++q) *out++ = *q;
  } else if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *out++ = i < count ? digits[i] : '0';
    if (count > exponent + 1) {
      *out++ = '.';
      for (int i = exponent + 1; i < count; ++i) *out++ = digits[i];
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > exponent; --i) *out++ = '0';
    for (int i = 0; i < count; ++i) *out++ = digits[i];
  }
  return static_cast<std::size_t>(out - buffer);
}

}  // namespace kavo
