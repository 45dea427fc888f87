#include "text/number.h"

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "platform/contract.h"
#include "text/digits.h"

namespace kavo {
namespace {

using decimal::kPowersOfTen;
using decimal::kZeros;
using decimal::Multiply;
using decimal::Wide;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t SkipSpace(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i;
}

// For a value that from_chars found out of range: whether its magnitude is above the double
// range (else it is below). `mantissa` holds digits and an optional ".", `exponent` the
// decimal exponent, saturated.
bool IsOverflow(std::string_view mantissa, long long exponent) {
  long long magnitude = 0;  // the power of ten of the first non-zero digit, plus one
  bool seenPoint = false;
  bool seenNonZero = false;
  long long fractionZeros = 0;
  for (char c : mantissa) {
    if (c == '.') {
      seenPoint = true;
    } else if (!seenNonZero && c == '0') {
      if (seenPoint) ++fractionZeros;
    } else if (!seenPoint) {
      seenNonZero = true;
      ++magnitude;
    } else if (!seenNonZero) {
      seenNonZero = true;
      magnitude = -fractionZeros;
    }
  }
  return magnitude + exponent > 0;
}

// Reads any number that starts at `text[i]` (sign, mantissa, exponent; no white space) and
// moves `i` past it; leaves `i` where it was, and gives 0, when no digit comes. The general
// way, for what ReadExactNumber leaves: more than 19 digits, or an exponent with digits worth
// more than 2^53 or a scale past 10^22.
double ReadAnyNumber(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const std::size_t mantissaBegin = i;
  const std::size_t integerEnd = SkipDigits(text, i);
  std::size_t mantissaEnd = integerEnd;
  if (mantissaEnd < text.size() && text[mantissaEnd] == '.') {
    mantissaEnd = SkipDigits(text, mantissaEnd + 1);
  }
  if (mantissaEnd - mantissaBegin - (mantissaEnd > integerEnd ? 1 : 0) == 0) {
    i = start;
    return 0.0;
  }
  const std::string_view mantissa = text.substr(mantissaBegin, mantissaEnd - mantissaBegin);

  // An exponent counts only with at least one digit: "3e" is 3.
  std::string_view exponent;
  char letter = 'e';
  i = mantissaEnd;
  if (mantissaEnd < text.size()) {
    const char c = text[mantissaEnd];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
      std::size_t j = mantissaEnd + 1;
      if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
      const std::size_t digitsEnd = SkipDigits(text, j);
      if (digitsEnd > j) {
        exponent = text.substr(mantissaEnd + 1, digitsEnd - mantissaEnd - 1);
        letter = c;
        i = digitsEnd;
      }
    }
  }

  // from_chars reads the text where it stands, given exactly the extent scanned above (so it
  // cannot read further than this function would). Only a "d" exponent needs a copy with "e".
  // One view, of the text or of its copy: from_chars never gets the ends of two objects.
  std::string_view number = text.substr(0, i).substr(mantissaBegin);
  std::string copy;
  if (letter == 'd' || letter == 'D') {
    copy.assign(number);
    copy[mantissa.size()] = 'e';
    number = copy;
  }

  double value = 0.0;
  const auto [ptr, error] = std::from_chars(number.data(), number.data() + number.size(), value,
                                            std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    long long power = 0;
    if (!exponent.empty()) {
      const bool negativePower = exponent.front() == '-';
      for (char c : exponent) {
        if (IsDigit(c) && power < 1'000'000'000) power = power * 10 + (c - '0');
      }
      if (negativePower) power = -power;
    }
    value = IsOverflow(mantissa, power) ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -value : value;
}

// How many of the eight bytes of `word` (loaded little-endian, so the first byte is the lowest)
// are digits before the first that is not. A byte is no digit when subtracting '0' borrows or
// leaves the top bit set, or when adding 0x46 reaches the top bit (':' and above). Only such a
// byte can borrow or carry into the next, so the lowest flagged byte is exact.
inline int LeadingDigits(std::uint64_t word) {
  const std::uint64_t other = ((word - kZeros) | (word + 0x4646464646464646)) & 0x8080808080808080;
  return std::countr_zero(other) / 8;  // 64 / 8 when all are digits
}

// The value of the first `count` (1 to 8) digits of `word`. They are moved up to the high end
// with zero digits before them ("123" reads as "00000123"); then each multiply adds every lane
// times its base to the next lane up: pairs of digits, then pairs of pairs, then the halves.
inline std::uint64_t DigitsValue(std::uint64_t word, int count) {
  word = (word & 0x0F0F0F0F0F0F0F0F) << (8 * (8 - count));
  word = (word * (1 + (10 << 8))) >> 8 & 0x00FF00FF00FF00FF;
  word = (word * (1 + (100 << 16))) >> 16 & 0x0000FFFF0000FFFF;
  return (word * (1 + (10000ull << 32))) >> 32;
}

// The eight bytes from `p` on as a number, the first byte the lowest; those at or past `end`
// read as zero bytes (no digit). A tail shorter than eight is loaded as the eight bytes that end
// at `end`, when the text has them, and shifted down: a line's last number costs no more.
inline std::uint64_t LoadEight(const char* p, const char* begin, const char* end) {
  std::uint64_t word = 0;
  const std::ptrdiff_t left = end - p;
  if (left >= 8) {
    std::memcpy(&word, p, sizeof word);
    return word;
  }
  if (left > 0 && end - begin >= 8) {
    std::memcpy(&word, end - 8, sizeof word);
    return word >> (8 * (8 - left));
  }
  for (std::ptrdiff_t k = 0; k < left; ++k) {
    word |= std::uint64_t{static_cast<unsigned char>(p[k])} << (8 * k);
  }
  return word;
}

// The exact powers of ten of a double: 10^0 to 10^22.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

constexpr std::uint64_t kExactLimit = std::uint64_t{1} << 53;

// 5^-k for k = 0 to 19, as 128-bit fractions scaled into [2^127, 2^128): for k > 0 the value
// cut after 128 bits, plus one in the last bit (the tables of the Eisel-Lemire algorithm).
constexpr Wide kInverseFifthPowers[] = {
    {0x8000000000000000, 0x0000000000000000}, {0xCCCCCCCCCCCCCCCC, 0xCCCCCCCCCCCCCCCD},
    {0xA3D70A3D70A3D70A, 0x3D70A3D70A3D70A4}, {0x83126E978D4FDF3B, 0x645A1CAC083126EA},
    {0xD1B71758E219652B, 0xD3C36113404EA4A9}, {0xA7C5AC471B478423, 0x0FCF80DC33721D54},
    {0x8637BD05AF6C69B5, 0xA63F9A49C2C1B110}, {0xD6BF94D5E57A42BC, 0x3D32907604691B4D},
    {0xABCC77118461CEFC, 0xFDC20D2B36BA7C3E}, {0x89705F4136B4A597, 0x31680A88F8953031},
    {0xDBE6FECEBDEDD5BE, 0xB573440E5A884D1C}, {0xAFEBFF0BCB24AAFE, 0xF78F69A51539D749},
    {0x8CBCCC096F5088CB, 0xF93F87B7442E45D4}, {0xE12E13424BB40E13, 0x2865A5F206B06FBA},
    {0xB424DC35095CD80F, 0x538484C19EF38C95}, {0x901D7CF73AB0ACD9, 0x0F9D37014BF60A11},
    {0xE69594BEC44DE15B, 0x4C2EBE687989A9B4}, {0xB877AA3236A4B449, 0x09BEFEB9FAD487C3},
    {0x9392EE8E921D5D07, 0x3AFF322E62439FD0}, {0xEC1E4A7DB69561A5, 0x2B31E9E3D06C32E6},
};

// `digits` / 10^k, correctly rounded (to even at a tie), for digits from 1 to 2^64 - 1 and k
// from 0 to 19: the numbers of 16 to 19 digits that the exact division cannot take. This is
// the Eisel-Lemire algorithm for these powers: the digits times 5^-k to 128 bits, which decides
// the rounding for every value of this range, then scaled by 2^-k in the exponent.
[[gnu::noinline]] double DivideByPowerOfTen(std::uint64_t digits, int k) {
  const int leadingZeros = std::countl_zero(digits);
  const std::uint64_t w = digits << leadingZeros;
  const Wide& power = kInverseFifthPowers[k];
  Wide product = Multiply(w, power.high);
  // The 55 bits wanted are certain unless the 9 below them are all ones: add the low word's.
  if ((product.high & 0x1FF) == 0x1FF) {
    const std::uint64_t carry = Multiply(w, power.low).high;
    product.low += carry;
    if (product.low < carry) ++product.high;
  }
  const int upperBit = static_cast<int>(product.high >> 63);
  const int shift = upperBit + 9;
  std::uint64_t mantissa = product.high >> shift;
  // floor(log2(10^-k)) + 63 from a fixed-point log2(10), plus the double's exponent bias.
  int exponent = ((-217706 * k) >> 16) + 63 + upperBit - leadingZeros + 1023;
  // A value halfway between two doubles is exact, so only 10^0 to 10^-4 can give one: then
  // round to even, not up.
  if (product.low <= 1 && k <= 4 && (mantissa & 3) == 1 && mantissa << shift == product.high) {
    mantissa &= ~std::uint64_t{1};
  }
  mantissa = (mantissa + (mantissa & 1)) >> 1;
  if (mantissa >= std::uint64_t{2} << 52) {  // rounded up to the next power of two
    mantissa = std::uint64_t{1} << 52;
    ++exponent;
  }
  mantissa &= ~(std::uint64_t{1} << 52);
  return std::bit_cast<double>(mantissa | static_cast<std::uint64_t>(exponent) << 52);
}

// The value of a number with an exponent and where its text ends; `end` is nullptr for one
// that the exact way leaves to the general reader.
struct Scaled {
  const char* end;
  double value;
};

// `digits` x 10^(exponent - `fractionDigits`) for a number of the exact way whose exponent
// letter stands at `q`, and the end of the number: past the exponent's digits, or `q` itself
// when no digit follows ("3e" is 3). Leaves to the general reader an exponent of more than
// three digits and a scale past 10^22. Out of line, returning in registers: the numbers of a
// drawing have no exponent, and should not pay for it.
[[gnu::noinline]] Scaled ScaleByExponent(const char* q, const char* end, std::uint64_t digits,
                                         std::ptrdiff_t fractionDigits) {
  const char* r = q + 1;
  const bool negative = r < end && *r == '-';
  if (r < end && (*r == '-' || *r == '+')) ++r;
  const char* const first = r;
  std::ptrdiff_t exponent = 0;
  for (; r < end && IsDigit(*r); ++r) {
    if (r - first == 3) return {nullptr, 0.0};
    exponent = exponent * 10 + (*r - '0');
  }
  if (r == first) r = q;
  const std::ptrdiff_t power = (negative ? -exponent : exponent) - fractionDigits;
  if (power < -22 || power > 22) return {nullptr, 0.0};
  const auto exact = static_cast<double>(digits);
  return {r, power < 0 ? exact / kExactPowersOfTen[-power] : exact * kExactPowersOfTen[power]};
}

// Adds the digits from `q` on to `digits`, eight a turn, and returns where they end.
inline const char* TakeDigits(const char* q, const char* begin, const char* end,
                              std::uint64_t& digits) {
  for (;;) {
    const std::uint64_t word = LoadEight(q, begin, end);
    const int count = LeadingDigits(word);
    if (count == 0) return q;  // DigitsValue takes one digit at least
    digits = digits * kPowersOfTen[count] + DigitsValue(word, count);
    q += count;
    if (count != 8) return q;
  }
}

// The numbers drawings are made of, such as -20981.3591024616 or 1.5e-005: [sign] digits
// [. digits] [exponent], 19 digits at most, read up to eight digits a turn. Digits worth at
// most 2^53 and scaled by at most 10^22 either way take one correctly rounded operation on two
// exact doubles (Clinger's fast path); more digits without an exponent, DivideByPowerOfTen.
// Gives nullptr for any other number, which the general reader then takes; gives `p` itself,
// and 0, without digits. Without `kExponents`, a number with an exponent letter after its digits
// is left too, and so is a text without digits.
template <bool kExponents>
inline const char* ReadExactNumber(const char* p, const char* begin, const char* end,
                                   double& value) {
  const bool hasSign = p < end && (*p == '-' || *p == '+');
  const bool negative = hasSign && *p == '-';
  const char* const first = p + hasSign;
  std::uint64_t digits = 0;  // wraps past 19 digits; such a number is not taken here
  // The integer part, then the fraction after a point: one value of up to 19 digits.
  const char* q = TakeDigits(first, begin, end, digits);
  std::ptrdiff_t digitCount = q - first;
  std::ptrdiff_t fractionDigits = 0;
  if (q != end && *q == '.') {
    const char* const fraction = q + 1;
    q = TakeDigits(fraction, begin, end, digits);
    fractionDigits = q - fraction;
    digitCount += fractionDigits;
  }
  if (digitCount == 0) {
    value = 0.0;
    return kExponents ? p : nullptr;
  }
  if (digitCount > 19) return nullptr;
  double magnitude;
  if (q < end && ((*q | 0x20) == 'e' || (*q | 0x20) == 'd')) {
    if (!kExponents || digits > kExactLimit) return nullptr;
    const Scaled scaled = ScaleByExponent(q, end, digits, fractionDigits);
    if (scaled.end == nullptr) return nullptr;
    q = scaled.end;
    magnitude = scaled.value;
  } else if (digits <= kExactLimit) {
    magnitude = static_cast<double>(digits) / kExactPowersOfTen[fractionDigits];
  } else {
    magnitude = DivideByPowerOfTen(digits, static_cast<int>(fractionDigits));
  }
  // The sign is as likely as not: set without a branch that would guess it.
  const std::uint64_t sign = std::uint64_t{negative} << 63;
  value = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) | sign);
  return q;
}

// Reads the number that starts at `p` in `text` (no white space before it) into `value` and
// returns where it ends; returns `p` itself, and 0, when no digit comes. The exact way first,
// the general reader for what it leaves.
inline const char* ReadNumber(const char* p, std::string_view text, double& value) {
  const char* const begin = text.data();
  const char* const after = ReadExactNumber<true>(p, begin, begin + text.size(), value);
  if (after != nullptr) return after;
  auto i = static_cast<std::size_t>(p - begin);
  value = ReadAnyNumber(text, i);
  return begin + i;
}

// Reads the field at or after `pos` as FieldToDouble reads it and moves `pos` past the field;
// `held` tells whether a number (a digit at least) was read.
inline double ReadField(std::string_view line, std::size_t& pos, const LeadByteTable& lead,
                        bool& held) {
  const char* const begin = line.data();
  const char* const end = begin + line.size();
  const char* p = begin + pos;
  while (p < end && *p == ' ') ++p;
  // Inside a field only the other white space can come before the number: a space would have
  // ended the field.
  while (p < end && *p != ' ' && IsCSpace(*p)) ++p;
  double value;
  const char* const after = ReadNumber(p, line, value);
  held = after != p;
  auto i = static_cast<std::size_t>(after - begin);
  // What was read holds no space and no lead byte, so it lies inside this field; most fields
  // end right there, and for the rest NextField takes the scan on to the field's end.
  if (i < line.size() && line[i] != ' ') NextField(line, i, lead);
  pos = i;
  return value;
}

}  // namespace

double FieldToDouble(std::string_view text) {
  double value;
  ReadNumber(text.data() + SkipSpace(text), text, value);
  return value;
}

double NextFieldToDouble(std::string_view line, std::size_t& pos, const LeadByteTable& lead) {
  bool held;
  return ReadField(line, pos, lead, held);
}

bool NextFieldsToDoubles(std::string_view line, std::size_t& pos, const LeadByteTable& lead,
                         std::span<double> values) {
  KAVO_EXPECT(!values.empty(), "room for one value at least");
  // One call for a record's numbers: the reader's constants stay at hand from one to the next.
  bool first;
  values[0] = ReadField(line, pos, lead, first);
  bool held;
  for (double& value : values.subspan(1)) value = ReadField(line, pos, lead, held);
  return first;
}

const char* ReadDecimalsAt(const char* p, const char* begin, const char* end,
                           std::span<double> values) {
  // One call for a record's numbers, as NextFieldsToDoubles: the constants stay at hand.
  for (std::size_t k = 0;;) {
    p = ReadExactNumber<false>(p, begin, end, values[k]);
    if (p == nullptr || ++k == values.size()) return p;
    if (p == end || *p != ' ') return nullptr;
    ++p;
  }
}

}  // namespace kavo
