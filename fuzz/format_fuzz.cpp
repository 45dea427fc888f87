// FormatG15 against the C library's "%.15g" with the exponent widened to three digits: the
// same text for every finite double, never "-0", and a text that reads back to the same double
// whenever 15 significant digits are enough for it. Eight bytes are a double's bits; any other
// input is read as a number first.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "text/number.h"
#include "text/number_format.h"

using kavo::fuzz::Check;

namespace {

// "%.15g" as glibc writes it, with the exponent padded to at least three digits.
KAVO_FUZZ_CHECKER std::string Reference(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  std::string result(text);
  const std::size_t e = result.find('e');
  if (e != std::string::npos) {
    std::string power = result.substr(e + 2);
    while (power.size() < 3) power.insert(0, "0");
    result = result.substr(0, e + 2) + power;
  }
  return result == "-0" ? "0" : result;
}

// The `length` bytes that FormatG15 wrote for `value`.
KAVO_FUZZ_CHECKER void CheckText(double value, const char* buffer, std::size_t length) {
  Check(length > 0 && length <= kavo::kG15BufferSize, "length out of bounds");
  const std::string text(buffer, length);
  if (!std::isfinite(value)) {
    const char* expected = std::isnan(value) ? "-1.#IND" : value < 0 ? "-1.#INF" : "1.#INF";
    Check(text == expected, "wrong text for a non-finite value", text);
    return;
  }
  Check(text != "-0", "negative zero written with its sign", text);
  Check(text == Reference(value), "differs from %.15g", text + " expected " + Reference(value));
  char fifteen[64];
  std::snprintf(fifteen, sizeof fifteen, "%.15g", value);
  if (std::strtod(fifteen, nullptr) == value) {
    Check(kavo::FieldToDouble(text) == value, "does not read back", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double value = 0.0;
  if (size == sizeof value) {
    std::memcpy(&value, data, sizeof value);
  } else {
    value = kavo::FieldToDouble(std::string_view(reinterpret_cast<const char*>(data), size));
  }
  char buffer[kavo::kG15BufferSize + 8];
  std::memset(buffer, '#', sizeof buffer);
  CheckText(value, buffer, kavo::FormatG15(value, buffer));
  return 0;
}
