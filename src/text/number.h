// Reading numbers out of field text with the C library's atoi and atof rules in the "C"
// locale, without a locale and without the library's leniency (no hexadecimal, no "inf").
//
// Both skip leading white space (0x09-0x0D and the space), take one optional sign, read the
// longest number that follows and ignore the rest of the text. Without digits they give 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "text/fields.h"

namespace kavo {

// The C library's white space in the "C" locale: the space and 0x09 to 0x0D.
constexpr bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Decimal digits; a number beyond 32 bits wraps around modulo 2^32, sign included. Inline:
// a class keyword's one or two digits cost less than a call.
constexpr std::int32_t FieldToInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

// Digits with an optional "." and more digits (one digit at least), then optionally an
// exponent: one of e, E, d, D, an optional sign and at least one digit. Correctly rounded; a
// magnitude beyond the double range gives infinity of that sign, one below it zero.
double FieldToDouble(std::string_view text);

// Whether FieldToDouble reads at least one digit from `text`: white space, one sign, then a
// digit, or a point and a digit ("0", "-0", ".5", "+.5", "5x"; not "", ".", "-", "e5").
// The pass does not ask it: NextFieldsToDoubles tells the same of a record's first field in
// the scan that reads its numbers.
inline bool HoldsNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsCSpace(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  if (i < text.size() && text[i] == '.') ++i;
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

// FieldToDouble(NextField(line, pos, lead)) in one scan: the number is read where the field
// stands, and `pos` moves past the field as NextField moves it.
double NextFieldToDouble(std::string_view line, std::size_t& pos, const LeadByteTable& lead);

// NextFieldToDouble for as many fields in a row as `values` has room for (one at least);
// returns whether the first of them holds a number, as HoldsNumber tells.
bool NextFieldsToDoubles(std::string_view line, std::size_t& pos, const LeadByteTable& lead,
                         std::span<double> values);

// Reads numbers where they stand in a row, one space between each two, from `p` on, for a scan
// that finds its records' ends itself: `values.size()` numbers (one at least) in the plain
// decimal form that drawings write, an optional sign, digits and optionally a point and more
// digits, 19 digits at most, each read as FieldToDouble reads it. Returns where the last one
// ends; nullptr when anything else stands there: no digit, another separator, an exponent, more
// digits. Reads no byte outside [`begin`, `end`), where `p` lies; the byte after each number
// tells where it ends, so the numbers may stand before the line ends of the text.
const char* ReadDecimalsAt(const char* p, const char* begin, const char* end,
                           std::span<double> values);

}  // namespace kavo
