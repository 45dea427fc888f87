// Reading numbers out of field text with the C library's atoi and atof rules in the "C"
// locale, without a locale and without the library's leniency (no hexadecimal, no "inf").
//
// Both skip leading white space (0x09-0x0D and the space), take one optional sign, read the
// longest number that follows and ignore the rest of the text. Without digits they give 0.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "text/fields.h"

namespace kavo {

// The C library's white space in the "C" locale: the space and 0x09 to 0x0D.
constexpr bool IsCSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Decimal digits; a number beyond 32 bits wraps around modulo 2^32, sign included.
std::int32_t FieldToInt(std::string_view text);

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

}  // namespace kavo
