// FieldToInt and FieldToDouble against references of their own: the number's extent found by a
// separate scan, the integer reduced modulo 2^32 by long division, and the double checked for
// correct rounding by exact big-integer comparison with the midpoints around it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "text/fields.h"
#include "text/number.h"

using kavo::fuzz::Check;

namespace {

KAVO_FUZZ_CHECKER bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
KAVO_FUZZ_CHECKER bool IsDigit(char c) { return c >= '0' && c <= '9'; }

KAVO_FUZZ_CHECKER void CheckDouble(std::string_view text, double value) {
  const std::string_view wrong = kavo::fuzz::MisreadDouble(text, value);
  Check(wrong.empty(), wrong, text);
}

KAVO_FUZZ_CHECKER void CheckInt(std::string_view text, std::int32_t got) {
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
  Check(got == expected, "FieldToInt differs", text);
  // Within range the C library agrees (it stops at a NUL, so only texts without one).
  if (count <= 9 && text.find('\0') == std::string_view::npos) {
    Check(got == std::atoi(std::string(text).c_str()), "FieldToInt differs from atoi", text);
  }
}

}  // namespace

// The input as a line: reading each field's number where it stands gives the bits and the
// position that finding the field and then reading it gives.
KAVO_FUZZ_CHECKER void CheckFieldWalk(std::string_view line) {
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
  CheckInt(text, kavo::FieldToInt(text));
  CheckDouble(text, kavo::FieldToDouble(text));
  CheckFieldWalk(text);
  return 0;
}
