/*
 * Supplies the fuzz targets' failure stop and the slow reference readings that results are held
 * against. For numbers, ScanDecimal reduces a text to sign, digits and a power of ten;
 * MisreadDouble and ReadsBelowZero settle far-out sizes from those counts alone and leave the rest
 * to CompareExact, which works in big integers, so no rounding enters the verdict. WrittenLines
 * and ReferenceFields return views into the caller's bytes, which must outlive them. A failed
 * Check prints to stderr and aborts, so code after it may rely on its condition.
 */
#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kavo::fuzz {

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
      // Cannot overflow: the largest limb times the largest factor plus the largest carry is (2^32
      // - 1) * 2^32, still below 2^64.
      const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    // A zero has no limbs, so the loop does nothing for it and the addend enters here as its first
    // limb.
    if (carry != 0) limbs.push_back(static_cast<std::uint32_t>(carry));
    Trim();
  }
  void MulPow10(long long n) {
    for (; n >= 9; n -= 9) MulAdd(1000000000u, 0);
    for (; n > 0; --n) MulAdd(10u, 0);
  }
  void ShiftLeft(long long bits) {
    // Zero limbs inserted into a zero would break the rule that zero has no limbs, on which
    // Compare relies.
    if (limbs.empty()) return;
    // Whole limbs go in at the low end and the remaining bits are doublings: a shift by 970 is 30
    // limbs and 10 doublings.
    limbs.insert(limbs.begin(), static_cast<std::size_t>(bits / 32), 0u);
    for (long long i = 0; i < bits % 32; ++i) MulAdd(2u, 0);
  }
};

int Compare(const Big& a, const Big& b) {
  // More limbs means a larger number only because both sides are trimmed of high zero limbs.
  if (a.limbs.size() != b.limbs.size()) return a.limbs.size() < b.limbs.size() ? -1 : 1;
  for (std::size_t i = a.limbs.size(); i-- > 0;) {
    if (a.limbs[i] != b.limbs[i]) return a.limbs[i] < b.limbs[i] ? -1 : 1;
  }
  return 0;
}

Big FromDigits(std::string_view digits) {
  Big big;
  std::size_t i = 0;
  // Nine digits are the most that fit a 32-bit chunk whatever they are; "12345678901" goes in as
  // 123456789, then 0, then 1.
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
  // A negative power becomes a factor on the other side, which keeps both sides whole and the sign
  // unchanged: 5 * 10^-1 against 1 * 2^-1 becomes 5 * 2 against 1 * 10, which is equal.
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

void PrintBytes(const char* label, std::string_view bytes) {
  std::fprintf(stderr, "  %s (%zu bytes): ", label, bytes.size());
  for (unsigned char c : bytes.substr(0, 400)) {
    std::fprintf(stderr, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
  }
  std::fprintf(stderr, "\n");
}

}  // namespace

void Check(bool condition, std::string_view what, std::string_view detail, std::string_view other) {
  if (condition) return;
  std::fprintf(stderr, "\nFINDING: %.*s\n", static_cast<int>(what.size()), what.data());
  if (!detail.empty()) PrintBytes("detail", detail);
  if (!other.empty()) PrintBytes("became", other);
  std::abort();
}

std::vector<std::string_view> WrittenLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  lines.reserve(static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')));
  while (!bytes.empty()) {
    // Only the pair ends a line; a lone CR or LF stays inside the line's text.
    const std::size_t end = bytes.find("\r\n");
    Check(end != std::string_view::npos, "written file does not end in CR LF", bytes);
    lines.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(end + 2);
  }
  return lines;
}

std::vector<Piece> ReferenceFields(std::string_view line, const LeadByteTable& lead,
                                   std::size_t most) {
  // The line is searched as if a space were appended to it.
  const auto at = [line](std::size_t i) { return i < line.size() ? line[i] : ' '; };
  std::vector<Piece> pieces;
  pieces.reserve(most < 8 ? most : 8);  // growing from one costs the sanitizer's allocator dearly
  std::size_t start = 0;                // where the piece being cut begins
  std::size_t i = 0;
  // The bound includes line.size(), where the appended space stands, so a last field is closed
  // like the others.
  while (i <= line.size() && pieces.size() < most) {
    if (at(i) == ' ') {  // a space that is a character of its own ends the piece
      if (i > start) pieces.push_back({line.substr(start, i - start), start});
      start = ++i;
    } else {
      // A lead byte takes the next byte with it, so a space in that place does not end the piece.
      i += lead[static_cast<unsigned char>(at(i))] ? 2 : 1;
    }
  }
  // A lone lead byte at the end took the appended space: the rest is the last field.
  if (start < line.size() && pieces.size() < most) pieces.push_back({line.substr(start), start});
  return pieces;
}

// For " -012.50e3" the digits gathered are "01250" with 2 of them fractional; trimming leaves
// "125", and the power is 3 - 2 + 1 = 2, so the result is -125 * 10^2.
Decimal ScanDecimal(std::string_view text) {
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
    // The exponent counts only if a digit follows the letter and optional sign; "5e+" reads as 5.
    std::size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '-' || text[j] == '+')) negative = text[j++] == '-';
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) {
        // Further digits are passed over once the exponent reaches 10^9, which keeps it within
        // long long however long the text is.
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

std::string_view MisreadDouble(std::string_view text, double value) {
  const Decimal d = ScanDecimal(text);
  if (std::isnan(value)) return "NaN";
  // Without digits a sign does not count: "-" must give +0, whereas "-0" must give -0 by the sign
  // check that follows.
  if (!d.any) return value == 0.0 && !std::signbit(value) ? "" : "no digits must give +0";
  if (std::signbit(value) != d.negative) return "wrong sign";
  const double magnitude = std::fabs(value);
  if (d.digits.empty()) return magnitude == 0.0 ? "" : "zero digits must give zero";
  // The number is at least 10^(power10 + size - 1) and below 10^(power10 + size), which is what
  // the two range checks use.
  const long long size = static_cast<long long>(d.digits.size());
  // Far outside the range the answer is plain; the exact check would only be slow there.
  if (d.power10 + size - 1 > 309) return std::isinf(magnitude) ? "" : "must overflow";
  if (d.power10 + size < -325) return magnitude == 0.0 ? "" : "must underflow to zero";
  if (std::isinf(magnitude)) {
    // At or above DBL_MAX plus half an ulp: (2^54 - 1) * 2^970.
    return CompareExact(d.digits, d.power10, (1ull << 54) - 1, 970) >= 0 ? ""
                                                                         : "overflow too early";
  }
  if (magnitude == 0.0) {
    // 2^-1075 is half the least subnormal; the tie goes to zero, the even neighbour, so equality
    // is accepted.
    return CompareExact(d.digits, d.power10, 1, -1075) <= 0 ? "" : "underflow too early";
  }
  int binaryExponent = 0;
  const double fraction = std::frexp(magnitude, &binaryExponent);
  // Makes the magnitude exactly m * 2^e with m from 2^52 up to 2^53 - 1; 1.0 gives m = 2^52 and e
  // = -52.
  std::uint64_t m = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  long long e = binaryExponent - 53;
  if (e < -1074) {  // subnormal: the unit in the last place is fixed
    // No set bit is lost, since subnormals are multiples of 2^-1074; the least one starts as 2^52
    // * 2^-1126 and becomes 1 * 2^-1074.
    m >>= (-1074 - e);
    e = -1074;
  }
  const bool even = (m & 1) == 0;
  // Midpoints to the neighbours; below a power of two the lower neighbour is half as far.
  const int below = (m == (1ull << 52) && e > -1074)
                        ? CompareExact(d.digits, d.power10, 4 * m - 1, e - 2)
                        : CompareExact(d.digits, d.power10, 2 * m - 1, e - 1);
  // For 1.0 this midpoint is 1 + 2^-53, and a text exactly there is accepted because m is even.
  // For DBL_MAX it is the overflow bound used above, where m is odd and the tie must go to
  // infinity.
  const int above = CompareExact(d.digits, d.power10, 2 * m + 1, e - 1);
  if (!(below > 0 || (below == 0 && even))) return "rounded too high";
  if (!(above < 0 || (above == 0 && even))) return "rounded too low";
  return "";
}

bool ReadsBelowZero(std::string_view text) {
  const Decimal d = ScanDecimal(text);
  if (!d.negative || d.digits.empty()) return false;
  const long long size = static_cast<long long>(d.digits.size());
  // Such a number reads as minus infinity, which is below zero.
  if (d.power10 + size - 1 > 309) return true;
  if (d.power10 + size < -325) return false;
  // Half the least subnormal and below round to -0, which is not below zero.
  return CompareExact(d.digits, d.power10, 1, -1075) > 0;
}

// Advances the caller's pointer and size, so successive calls read successive words. `bytes` must
// be at most 4, the width of the result; asking for 4 when only 0x34 0x12 remain gives 0x1234.
std::uint32_t TakeWord(const std::uint8_t*& data, std::size_t& size, std::size_t bytes) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < bytes; ++i) {
    if (size > 0) {
      word |= static_cast<std::uint32_t>(*data) << (8 * i);
      ++data;
      --size;
    }
  }
  return word;
}

}  // namespace kavo::fuzz
