#include "text/number_format.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace kavo {
namespace {

std::size_t Copy(const char* text, char* buffer) {
  const std::size_t length = std::strlen(text);
  std::memcpy(buffer, text, length);
  return length;
}

constexpr int kDigits = 15;
constexpr std::uint64_t kLowest15 = 100'000'000'000'000;  // 10^14, the smallest 15-digit number

constexpr std::uint64_t kPowersOfTen[] = {1,
                                          10,
                                          100,
                                          1'000,
                                          10'000,
                                          100'000,
                                          1'000'000,
                                          10'000'000,
                                          100'000'000,
                                          1'000'000'000,
                                          10'000'000'000,
                                          100'000'000'000,
                                          1'000'000'000'000,
                                          10'000'000'000'000,
                                          100'000'000'000'000,
                                          1'000'000'000'000'000,
                                          10'000'000'000'000'000,
                                          100'000'000'000'000'000,
                                          1'000'000'000'000'000'000,
                                          10'000'000'000'000'000'000u};

// "00", "01", ... "99": the digits of a number are written two at a time.
constexpr auto kTwoDigits = [] {
  std::array<char, 200> pairs{};
  for (int n = 0; n < 100; ++n) {
    pairs[static_cast<std::size_t>(2 * n)] = static_cast<char>('0' + n / 10);
    pairs[static_cast<std::size_t>(2 * n + 1)] = static_cast<char>('0' + n % 10);
  }
  return pairs;
}();

// Writes `value` (below 10^`width`) as exactly `width` digits, leading zeros included.
char* WriteDigits(std::uint64_t value, int width, char* out) {
  char* p = out + width;
  for (; p - out >= 2; value /= 100) {
    p -= 2;
    std::memcpy(p, &kTwoDigits[static_cast<std::size_t>(2 * (value % 100))], 2);
  }
  if (p != out) *out = static_cast<char>('0' + value);
  return out + width;
}

// Writes the 15-digit number `digits` (from 10^14 to 10^15 - 1), which stands for a value
// with the decimal exponent `exponent`, from -4 to 14, in the fixed form: "123.45",
// "0.00012", "1200"; trailing zeros after the point and a bare point are left out.
char* WriteFixed(std::uint64_t digits, int exponent, char* out) {
  // The whole part and the fraction, whose `width` digits include its leading zeros: for
  // exponent -4, the whole part is 0 and the fraction 0.000 followed by the 15 digits.
  const std::uint64_t scale = kPowersOfTen[kDigits - 1 - exponent];
  out = WriteDigits(digits / scale, exponent >= 0 ? exponent + 1 : 1, out);
  std::uint64_t fraction = digits % scale;
  int width = kDigits - 1 - exponent;
  if (fraction == 0) return out;
  for (; fraction % 10 == 0; fraction /= 10) --width;
  *out++ = '.';
  return WriteDigits(fraction, width, out);
}

// An unsigned 128-bit number, for the exact product of a double's mantissa and a power of ten.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

Wide Multiply(std::uint64_t a, std::uint64_t b) {
  const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32;
  const std::uint64_t b0 = b & 0xFFFFFFFF, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
  return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
}

// `mantissa` x 10^`power` x 2^-`shift`, rounded to the nearest whole number, ties to even:
// exact, as the correctly rounded conversion rounds. Needs 0 <= power <= 19,
// 1 <= shift <= 127 and a result below 2^64.
std::uint64_t ScaleAndRound(std::uint64_t mantissa, int power, int shift) {
  const Wide product = Multiply(mantissa, kPowersOfTen[power]);
  std::uint64_t quotient;
  Wide rest;  // product - quotient x 2^shift
  if (shift < 64) {
    quotient = (product.low >> shift) | (shift == 0 ? 0 : product.high << (64 - shift));
    rest = {0, product.low & ((std::uint64_t{1} << shift) - 1)};
  } else {
    quotient = product.high >> (shift - 64);
    rest = {product.high & ((std::uint64_t{1} << (shift - 64)) - 1), product.low};
  }
  const Wide half = shift <= 64 ? Wide{0, std::uint64_t{1} << (shift - 1)}
                                : Wide{std::uint64_t{1} << (shift - 65), 0};
  const bool above = rest.high != half.high ? rest.high > half.high : rest.low > half.low;
  const bool tie = rest.high == half.high && rest.low == half.low;
  return quotient + (above || (tie && (quotient & 1) != 0) ? 1 : 0);
}

// The fixed form ("123.456", "0.00012") of a value whose decimal exponent, after rounding to
// 15 digits, lies from -4 to 14, done in whole numbers. Returns 0 (nothing written) for every
// other value, which then takes the general way.
std::size_t FormatFixed(double value, char* buffer) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0) return 0;  // subnormal
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;  // value = mantissa x 2^-shift
  if (shift < 1 || shift > 80) return 0;

  // The decimal exponent is floor(log10 |value|): this guess, or one more. From 1 up the
  // powers of ten are exact doubles, and a comparison settles it.
  int exponent = ((52 - shift) * 78913) >> 18;  // floor((52 - shift) x log10 2)
  if (exponent >= 0 && exponent < 15 &&
      std::fabs(value) >= static_cast<double>(kPowersOfTen[exponent + 1])) {
    ++exponent;
  }
  if (exponent < -5 || exponent > 14) return 0;
  std::uint64_t digits = ScaleAndRound(mantissa, kDigits - 1 - exponent, shift);
  // One more digit than 15: the guess was one short (below 1), or the value rounded up into
  // the next decade (9.99...95 gives 10).
  while (digits >= 10 * kLowest15) {
    if (++exponent > 14) return 0;
    digits = ScaleAndRound(mantissa, kDigits - 1 - exponent, shift);
  }
  if (exponent < -4) return 0;

  char* out = buffer;
  if (value < 0) *out++ = '-';
  return static_cast<std::size_t>(WriteFixed(digits, exponent, out) - buffer);
}

}  // namespace

std::size_t FormatG15(double value, char* buffer) {
  if (value == 0.0) {  // negative zero too
    buffer[0] = '0';
    return 1;
  }
  if (std::isnan(value)) return Copy("-1.#IND", buffer);
  if (std::isinf(value)) return Copy(value < 0 ? "-1.#INF" : "1.#INF", buffer);
  if (const std::size_t length = FormatFixed(value, buffer)) return length;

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
  } else {
    std::uint64_t whole = 0;  // the 15 digits as one number
    for (char digit : digits) whole = whole * 10 + static_cast<std::uint64_t>(digit - '0');
    out = WriteFixed(whole, exponent, out);
  }
  return static_cast<std::size_t>(out - buffer);
}

}  // namespace kavo
