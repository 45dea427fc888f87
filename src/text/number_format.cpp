#include "text/number_format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "text/digits.h"

namespace kavo {
namespace {

std::size_t Copy(const char* text, char* buffer) {
  const std::size_t length = std::strlen(text);
  std::memcpy(buffer, text, length);
  return length;
}

using decimal::kPowersOfTen;
using decimal::kZeros;
using decimal::Multiply;
using decimal::Wide;

constexpr int kDigits = 15;
constexpr std::uint64_t kLowest15 = 100'000'000'000'000;  // 10^14, the smallest 15-digit number
constexpr std::uint64_t kDecade = 10 * kLowest15;         // 10^15, one digit too many

// The eight digits of `n` (below 10^8, leading zeros included) as the bytes of one word, made
// side by side in its lanes: 4 + 4 digits, then 2 + 2 in each half, then 1 + 1 in each
// quarter. Multiplying by 10486 / 2^20 and 103 / 2^10 divides by 100 and 10 exactly there.
std::uint64_t EightDigits(std::uint32_t n) {
  const std::uint64_t fours = (n / 10'000) | (std::uint64_t{n % 10'000} << 32);
  const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F'0000007F;
  const std::uint64_t twos = hundreds | ((fours - hundreds * 100) << 16);
  const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F'000F000F;
  return (tens | ((twos - tens * 10) << 8)) | kZeros;
}

// `word` with a '.' put in as its byte `at` (0 to 7) and the bytes from there on moved one
// up; the last byte is pushed out.
std::uint64_t WithPoint(std::uint64_t word, int at) {
  const std::uint64_t below = (std::uint64_t{1} << (8 * at)) - 1;
  return (word & below) | (std::uint64_t{'.'} << (8 * at)) | ((word & ~below) << 8);
}

// Writes the 15-digit number `digits` (from 10^14 to 10^15 - 1), which stands for a value
// with the decimal exponent `exponent`, from -4 to 14, in the fixed form: "123.45",
// "0.00012", "1200"; trailing zeros after the point and a bare point are left out.
char* WriteFixed(std::uint64_t digits, int exponent, char* out) {
  // All 15 digits at once, 7 + 8, in two words, and a '0' to fill the second.
  const std::uint64_t high = EightDigits(static_cast<std::uint32_t>(digits / 100'000'000));
  const auto lowPart = static_cast<std::uint32_t>(digits % 100'000'000);
  const std::uint64_t low = lowPart == 0 ? kZeros : EightDigits(lowPart);  // "1234.5", "0.5"
  std::uint64_t first = (high >> 8) | (low << 56);  // the leading '0' of `high` dropped
  std::uint64_t second = (low >> 8) | (kZeros << 56);
  // The digits that count, found from the end without dividing: the first one is never '0'.
  const int zeros = second != kZeros ? std::countl_zero(second ^ kZeros) / 8
                                     : 8 + std::countl_zero(first ^ kZeros) / 8;
  const int significant = 16 - zeros;
  char* digitsAt = out;
  char* end;
  if (exponent < 0) {  // "0." and the zeros before the first digit, then the digits
    std::memcpy(out, "0.000000", 8);
    digitsAt = out + 1 - exponent;
    end = digitsAt + significant;
  } else if (const int point = exponent + 1; significant > point) {
    // The point goes in, the fraction moves one to the right.
    if (point < 8) {
      second = (second << 8) | (first >> 56);
      first = WithPoint(first, point);
    } else {
      second = WithPoint(second, point - 8);
    }
    end = out + significant + 1;
  } else {  // a whole number
    end = out + point;
  }
  std::memcpy(digitsAt, &first, 8);
  std::memcpy(digitsAt + 8, &second, 8);
  return end;
}

// The fixed form ("123.456", "0.00012") of a value whose decimal exponent, after rounding to
// 15 digits, lies from -4 to 14, done in whole numbers and rounded exactly, ties to even, as
// the correctly rounded conversion rounds. Returns 0 (nothing written) for every other
// value, which then takes the general way.
std::size_t FormatFixed(double value, char* buffer) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  const int shift = 1075 - biased;  // value = mantissa x 2^-shift
  // The decimal exponent, floor(log10 |value|), is floor((52 - shift) x log10 2) or one more.
  // Within these bounds 3 <= shift <= 68: subnormals, infinities and NaNs are all outside.
  int exponent = ((52 - shift) * 78913) >> 18;
  if (exponent < -5 || exponent > 14) return 0;

  // |value| x 10^(14 - exponent) cut to a whole number (of 16 digits when the guess was one
  // short), the first bit cut off, and whether any bit after it was 1: all that exact
  // rounding needs.
  const Wide product = Multiply(mantissa, kPowersOfTen[kDigits - 1 - exponent]);
  const int cut = shift - 1;
  std::uint64_t kept;
  bool sticky;
  if (cut < 64) {
    kept = (product.low >> cut) | (product.high << (64 - cut));
    sticky = (product.low << (64 - cut)) != 0;
  } else {
    kept = product.high >> (cut - 64);
    sticky = product.low != 0 || (product.high & ((std::uint64_t{1} << (cut - 64)) - 1)) != 0;
  }
  bool half = (kept & 1) != 0;
  std::uint64_t digits = kept >> 1;
  if (digits >= kDecade) {  // 16 digits: the last one joins what is cut off
    const std::uint64_t last = digits % 10;
    digits /= 10;
    ++exponent;
    sticky = sticky || half || last != 5;
    half = last >= 5;
  }
  if (half && (sticky || (digits & 1) != 0)) ++digits;
  if (digits == kDecade) {  // rounded up into the next decade: 9.99...95 gives 10
    digits = kLowest15;
    ++exponent;
  }
  if (exponent < -4 || exponent > 14) return 0;

  // The sign is as likely as not: written without a branch that would guess it.
  char* out = buffer;
  *out = '-';
  out += bits >> 63;
  return static_cast<std::size_t>(WriteFixed(digits, exponent, out) - buffer);
}

// Whole numbers below 10^8, common in drawings ("22", "-12", "0"), written straight from
// their digits. Returns 0 (nothing written) for every other value.
std::size_t FormatSmallWhole(double value, char* buffer) {
  const double magnitude = std::fabs(value);
  if (!(magnitude < 100'000'000)) return 0;  // NaN too
  const auto whole = static_cast<std::uint32_t>(magnitude);
  if (whole != magnitude) return 0;
  if (whole == 0) {  // negative zero too
    buffer[0] = '0';
    return 1;
  }
  char* out = buffer;
  *out = '-';
  out += value < 0;
  // The leading '0's of the eight digits are the word's low bytes: shifted out.
  const std::uint64_t digits = EightDigits(whole);
  const int leading = std::countr_zero(digits ^ kZeros) / 8;
  const std::uint64_t shown = digits >> (8 * leading);
  std::memcpy(out, &shown, 8);
  return static_cast<std::size_t>(out - buffer) + static_cast<std::size_t>(8 - leading);
}

// Every other value: the exponent form, subnormals, infinities and NaNs. Kept out of line: the
// common values above should not pay for its stack frame.
[[gnu::noinline]] std::size_t FormatGeneral(double value, char* buffer) {
  if (std::isnan(value)) return Copy("-1.#IND", buffer);
  if (std::isinf(value)) return Copy(value < 0 ? "-1.#INF" : "1.#INF", buffer);

  // to_chars gives the correctly rounded 15 digits and the exponent that %g decides on.
  char scientific[kG15BufferSize];
  const auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                                    std::chars_format::scientific, 14);
  const char* p = scientific;
  char* out = buffer;
  if (*p == '-') *out++ = *p++;

  // One digit, the point, the other 14; the first is taken by itself so that the compiler
  // sees it written.
  char digits[15];
  digits[0] = *p++;
  int count = 1;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits[count++] = *p;
  }
  while (count > 1 && digits[count - 1] == '0') --count;

  // FormatFixed has taken every value whose decimal exponent, after rounding to 15 digits, lies
  // from -4 to 14 (its guess of the exponent is never more than one short); the rest is here.
  *out++ = digits[0];
  if (count > 1) {
    *out++ = '.';
    for (int i = 1; i < count; ++i) *out++ = digits[i];
  }
  ++p;  // 'e'
  *out++ = 'e';
  *out++ = *p++;  // its sign
  // to_chars writes at least two digits of the exponent, the run-time at least three.
  for (std::ptrdiff_t pad = 3 - (result.ptr - p); pad > 0; --pad) *out++ = '0';
  while (p != result.ptr) *out++ = *p++;
  return static_cast<std::size_t>(out - buffer);
}

}  // namespace

std::size_t FormatG15(double value, char* buffer) {
  if (const std::size_t length = FormatSmallWhole(value, buffer)) return length;
  if (const std::size_t length = FormatFixed(value, buffer)) return length;
  return FormatGeneral(value, buffer);
}

}  // namespace kavo
