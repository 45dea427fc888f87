#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace kavo {
namespace {

std::string Format(double value) {
  char buffer[kG15BufferSize];
  return std::string(buffer, FormatG15(value, buffer));
}

// The reference: glibc's exact "%.15g", with the exponent widened to the three digits of the
// Windows run-time and a negative zero written as "0".
std::string Reference(double value) {
  if (value == 0.0) return "0";
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", value);
  std::string result = text;
  const std::size_t e = result.find('e');
  if (e != std::string::npos) {
    const std::string digits = result.substr(e + 2);
    result = result.substr(0, e + 2) + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') +
             digits;
  }
  return result;
}

struct FormatCase {
  double value;
  const char* text;
};

class FormatG15Test : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatG15Test, WritesLikeTheWindowsRuntime) {
  EXPECT_EQ(Format(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatG15Test,
    testing::Values(FormatCase{50, "50"}, FormatCase{10.5, "10.5"}, FormatCase{-20, "-20"},
                    FormatCase{0.0, "0"}, FormatCase{-0.0, "0"},  // never "-0"
                    FormatCase{53.53553390593273, "53.5355339059327"},
                    FormatCase{1.7763568394002505e-15, "1.77635683940025e-015"},
                    FormatCase{1e15, "1e+015"}, FormatCase{999999999999999.0, "999999999999999"},
                    FormatCase{9999999999999999.0, "1e+016"},  // rounds up into the next decade
                    FormatCase{0.0001, "0.0001"}, FormatCase{0.00001, "1e-005"},
                    FormatCase{0.000099999999999999999, "0.0001"}, FormatCase{1e100, "1e+100"},
                    FormatCase{1e-300, "1e-300"}, FormatCase{-1.5e-7, "-1.5e-007"},
                    FormatCase{4.9406564584124654e-324, "4.94065645841247e-324"},
                    FormatCase{1.7976931348623157e308, "1.79769313486232e+308"},
                    FormatCase{0.1, "0.1"}, FormatCase{1.0 / 3, "0.333333333333333"},
                    FormatCase{123456789012345.6, "123456789012346"},
                    // The whole part and the fraction at either end of the fixed form.
                    FormatCase{100000000000000.0, "100000000000000"},
                    FormatCase{0.000123456789012345, "0.000123456789012345"},
                    FormatCase{1200, "1200"}, FormatCase{-0.5, "-0.5"},
                    FormatCase{0.00012, "0.00012"},
                    FormatCase{std::numeric_limits<double>::infinity(), "1.#INF"},
                    FormatCase{-std::numeric_limits<double>::infinity(), "-1.#INF"}));

// Many values, against the reference: random bit patterns cover every exponent, and values
// rounded to a few decimals cover the trailing-zero trimming that drawings exercise most.
TEST(FormatG15Test, MatchesTheReferenceOnRandomValues) {
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> coordinate(-100000.0, 100000.0);
  for (int i = 0; i < 300000; ++i) {
    double value;
    if (i % 3 == 0) {
      const std::uint64_t bits = random();
      std::memcpy(&value, &bits, sizeof value);
      if (!std::isfinite(value)) continue;
    } else if (i % 3 == 1) {
      value = coordinate(random);
    } else {
      const double scale = std::pow(10.0, static_cast<int>(random() % 8));
      value = std::round(coordinate(random) * scale) / scale;
    }
    ASSERT_EQ(Format(value), Reference(value)) << std::hexfloat << value;
  }
}

TEST(FormatG15Test, ReadsBackToTheSameDigits) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const double value =
        std::ldexp(static_cast<double>(random() >> 11), -static_cast<int>(random() % 80));
    const std::string text = Format(value);
    EXPECT_EQ(text, Reference(std::strtod(text.c_str(), nullptr))) << text;
  }
}

}  // namespace
}  // namespace kavo
