// FieldToInt and FieldToDouble against references of their own: the number's extent found by a
// separate scan, the integer reduced modulo 2^32 by long division, and the double checked for
// correct rounding by exact big-integer comparison with the midpoints around it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "text/fields.h"
#include "text/number.h"

using kavo::fuzz::Check;

namespace {

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Unsigned big integer, 32-bit limbs, least significant first; no limbs means zero.
struct Big {
  std::vector<std::uint32_t> limbs;

  void Trim() {
    while (!limbs.empty() && limbs.back() == 0) limbs.pop_back();
  }
  void MulAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& limb : limbs) {
      const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }
  void MulPow10(long long n) {
    for (; n >= 9; n -= 9) MulAdd(1000000000u, 0);
    for (; n > 0; --n) MulAdd(10u, 0);
  }
  void ShiftLeft(long long bits) {
    if (limbs.empty()) return;
    limbs.insert(limbs.begin(), static_cast<std::size_t>(bits / 32), 0u);
    for (long long i = 0; i < bits % 32; ++i) MulAdd(2u, 0);
  }
};

int Compare(const Big& a, const Big& b) {
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
  for (std::size_t i = a.limbs.size(); i-- > 0;) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

Big FromDigits(std::string_view digits) {
  Big big;
  std::size_t i = 0;
  for (; i + 9 <= digits.size(); i += 9) {
    std::uint32_t chunk = 0;
    for (std::size_t j = i; j < i + 9; ++j)
      chunk = chunk * 10 + static_cast<std::uint32_t>(digits[j] - '0');
    big.MulAdd(1000000000u, chunk);
  }
  for (; i < digits.size(); ++i) big.MulAdd(10u, static_cast<std::uint32_t>(digits[i] - '0'));
  return big;
}

Big FromU64(std::uint64_t value) {
  Big big;
  big.limbs = {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
  big.Trim();
  return big;
}

// The sign of digits * 10^power10 - odd * 2^power2.
int CompareExact(std::string_view digits, long long power10, std::uint64_t odd, long long power2) {
  Big left = FromDigits(digits);
  Big right = FromU64(odd);
  if (power10 >= 0)
    left.MulPow10(power10);
  else
    right.MulPow10(-power10);
  if (power2 >= 0)
    right.ShiftLeft(power2);
  else
    left.ShiftLeft(-power2);
  return Compare(left, right);
}

// The number at the start of `text` after white space, as atof reads it: sign, significant
// digits (no leading or trailing zeros) and the power of ten that they are to be scaled by.
struct Decimal {
  bool negative = false;
  bool any = false;  // at least one mantissa digit
  std::string digits;
  long long power10 = 0;
};

Decimal Scan(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
  std::string all;
  long long fraction = 0;
  while (i < text.size() && IsDigit(text[i])) all += text[i++];
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      all += text[i++];
      ++fraction;
    }
  }
  d.any = !all.empty();
  if (!d.any) return d;
  long long exponent = 0;
  if (i < text.size() && std::string_view("eEdD").find(text[i]) != std::string_view::npos) {
    std::size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) negative = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) {
        if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[j] - '0');
      }
      if (negative) exponent = -exponent;
    }
  }
  const std::size_t first = all.find_first_not_of('0');
  if (first == std::string::npos) return d;  // zero
  const std::size_t last = all.find_last_not_of('0');
  d.digits = all.substr(first, last - first + 1);
  d.power10 = exponent - fraction + static_cast<long long>(all.size() - 1 - last);
  return d;
}

void CheckDouble(std::string_view text) {
  const double got = kavo::FieldToDouble(text);
  const Decimal d = Scan(text);
  Check(!std::isnan(got), "FieldToDouble gave NaN", text);
  if (!d.any) {
    Check(got == 0.0 && !std::signbit(got), "no digits must give +0", text);
    return;
  }
  Check(std::signbit(got) == d.negative, "wrong sign", text);
  const double magnitude = std::fabs(got);
  if (d.digits.empty()) {
    Check(magnitude == 0.0, "zero digits must give zero", text);
    return;
  }
  const long long size = static_cast<long long>(d.digits.size());
  // Far outside the range the answer is plain; the exact check would only be slow there.
  if (d.power10 + size - 1 > 309) {
    Check(std::isinf(magnitude), "must overflow", text);
    return;
  }
  if (d.power10 + size < -325) {
    Check(magnitude == 0.0, "must underflow to zero", text);
    return;
  }
  if (std::isinf(magnitude)) {
    // At or above DBL_MAX plus half an ulp: (2^54 - 1) * 2^970.
    Check(CompareExact(d.digits, d.power10, (1ull << 54) - 1, 970) >= 0, "overflow too early",
          text);
    return;
  }
  if (magnitude == 0.0) {
    Check(CompareExact(d.digits, d.power10, 1, -1075) <= 0, "underflow too early", text);
    return;
  }
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent);
  std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  long long e = binaryExponent - 53;
  if (e < -1074) {  // subnormal: the unit in the last place is fixed
    m >>= (-1074 - e);
    e = -1074;
  }
  const bool even = (m & 1) == 0;
  // Midpoints to the neighbours; below a power of two the lower neighbour is half as far.
  const int below = (m == (1ull << 52) && e > -1074)
                        ? CompareExact(d.digits, d.power10, 4 * m - 1, e - 2)
                        : CompareExact(d.digits, d.power10, 2 * m - 1, e - 1);
  const int above = CompareExact(d.digits, d.power10, 2 * m + 1, e - 1);
  Check(below > 0 || (below == 0 && even), "rounded too high", text);
  Check(above < 0 || (above == 0 && even), "rounded too low", text);
}

void CheckInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  std::uint64_t remainder = 0;  // of the digits' value divided by 2^32
  std::size_t count = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i, ++count) {
    remainder = (remainder * 10 + static_cast<std::uint64_t>(text[i] - '0')) % 4294967296ull;
  }
  if (negative) remainder = (4294967296ull - remainder) % 4294967296ull;
  const long long expected = remainder >= 2147483648ull
                                 ? static_cast<long long>(remainder) - 4294967296ll
                                 : static_cast<long long>(remainder);
  const std::int32_t got = kavo::FieldToInt(text);
  Check(got == expected, "FieldToInt differs", text);
  // Within range the C library agrees (it stops at a NUL, so only texts without one).
  if (count <= 9 && text.find('\0') == std::string_view::npos) {
    Check(got == std::atoi(std::string(text).c_str()), "FieldToInt differs from atoi", text);
  }
}

}  // namespace

// The input as a line: reading each field's number where it stands gives the bits and the
// position that finding the field and then reading it gives.
void CheckFieldWalk(std::string_view line) {
  static const kavo::LeadByteTable lead = kavo::Cp932LeadBytes();
  std::size_t pos = 0;
  std::size_t fusedPos = 0;
  while (pos < line.size()) {
    const double expected = kavo::FieldToDouble(kavo::NextField(line, pos, lead));
    const double value = kavo::NextFieldToDouble(line, fusedPos, lead);
    Check(std::memcmp(&value, &expected, sizeof value) == 0, "NextFieldToDouble value");
    Check(fusedPos == pos, "NextFieldToDouble position");
  }
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CheckInt(text);
  CheckDouble(text);
  CheckFieldWalk(text);
  return 0;
}
