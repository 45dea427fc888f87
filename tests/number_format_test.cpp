#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
                    // Drawing values: coordinates, vector components, short decimals.
                    FormatCase{7306.10278372591, "7306.10278372591"},
                    FormatCase{-20823.9713547136, "-20823.9713547136"}, FormatCase{22, "22"},
                    FormatCase{-12, "-12"}, FormatCase{1234.5, "1234.5"},
                    FormatCase{0.1 + 0.2, "0.3"}, FormatCase{99999999.0, "99999999"},
                    FormatCase{100000000.0, "100000000"}, FormatCase{99999999.5, "99999999.5"},
                    // The point just before, and just after, the first eight digits.
                    FormatCase{1234567.5, "1234567.5"}, FormatCase{12345678.5, "12345678.5"},
                    FormatCase{123456789012345.0, "123456789012345"},
                    // The last eight of the 15 digits are 00000001, not all zeros.
                    FormatCase{1.00000000000001, "1.00000000000001"},
                    // Exact ties at the 16th digit go to the even neighbour.
                    FormatCase{100000000000000.5, "100000000000000"},
                    FormatCase{100000000000001.5, "100000000000002"},
                    FormatCase{12345678901234.25, "12345678901234.2"},
                    FormatCase{12345678901234.75, "12345678901234.8"},
                    // Just below 10, and just high enough to round up into it.
                    FormatCase{9.999999999999995, "9.99999999999999"},
                    FormatCase{9.999999999999996, "10"}, FormatCase{-0.0001, "-0.0001"},
                    FormatCase{std::numeric_limits<double>::infinity(), "1.#INF"},
                    FormatCase{-std::numeric_limits<double>::infinity(), "-1.#INF"},
                    // The NaN of an invalid operation on x86 (sign set, the quiet bit alone),
                    // which the Windows run-time writes so.
                    FormatCase{-std::numeric_limits<double>::quiet_NaN(), "-1.#IND"}));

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

// Values of the fixed form and just outside it (decimal exponents -6 to 16), of the kinds
// that catch a fault in exact rounding and in placing the point and trimming the zeros.
void CheckAcrossTheFixedForm(long count, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  const auto step = [](double value, int ulps) {
    for (; ulps > 0; --ulps) value = std::nextafter(value, HUGE_VAL);
    for (; ulps < 0; ++ulps) value = std::nextafter(value, 0.0);
    return value;
  };
  for (long i = 0; i < count; ++i) {
    double value;
    switch (i % 6) {
      case 0:  // any mantissa, binary exponents from about 10^-6 to 10^17
        value = std::ldexp(static_cast<double>((random() >> 11) | (std::uint64_t{1} << 52)),
                           static_cast<int>(random() % 77) - 72);
        break;
      case 1:  // short decimal forms, k / 10^n: many trailing zeros to trim
        value = static_cast<double>((random() % 1'000'000'000'000'000) >> (random() % 50)) /
                std::pow(10.0, static_cast<int>(random() % 21));
        break;
      case 2: {  // exact ties at the 16th digit, (2d + 1) x 5 / 10^s with 2d + 1 = 5^(s-1) x t
        const int s = 1 + static_cast<int>(random() % 19);  // that is, t / 2^s
        const double fives = std::pow(5.0, s - 1);
        const double lowest = std::ceil(2e14 / fives), highest = std::floor(2e15 / fives);
        double t = lowest + std::floor(static_cast<double>(random() % (1u << 30)) / (1u << 30) *
                                       (highest - lowest));
        if (std::fmod(t, 2.0) == 0) t += 1;
        value = step(std::ldexp(t, -s), static_cast<int>(random() % 3) - 1);
        break;
      }
      case 3:  // around powers of ten: the exponent guess and the range's ends
        value = step(std::pow(10.0, static_cast<int>(random() % 23) - 6),
                     static_cast<int>(random() % 41) - 20);
        break;
      case 4: {  // 9.99999999999999x x 10^e: rounds up into the next decade, or just not
        char text[32];
        std::snprintf(text, sizeof text, "9.99999999999999%de%d", static_cast<int>(random() % 10),
                      static_cast<int>(random() % 23) - 6);
        value = step(std::strtod(text, nullptr), static_cast<int>(random() % 9) - 4);
        break;
      }
      default:  // whole numbers and halves, small and up to 10^15
        value = static_cast<double>(random() % (std::uint64_t{1} << (random() % 51))) +
                (random() % 2 == 0 ? 0.0 : 0.5);
    }
    if (random() % 2 == 0) value = -value;
    ASSERT_EQ(Format(value), Reference(value)) << std::hexfloat << value;
  }
}

TEST(FormatG15Test, MatchesTheReferenceAcrossTheFixedForm) { CheckAcrossTheFixedForm(300000, 1); }

// The same with a hundred times more values: run on demand with
// --gtest_also_run_disabled_tests after a change to the writer.
TEST(FormatG15Test, DISABLED_MatchesTheReferenceAcrossTheFixedFormAtLength) {
  CheckAcrossTheFixedForm(30000000, 2);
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
