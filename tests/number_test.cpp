#include "text/number.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/contract.h"
#include "test_util.h"
#include "text/fields.h"

namespace kavo {
namespace {

// Expects `read` to give `expected` for `text` in a heap block of its own size, where the
// sanitizer build sees any read past its end, and as the front of a longer text that goes on
// with a digit, where such a read changes the answer in every build.
template <typename Read, typename Value>
void ExpectSameAtTheEnd(std::string_view text, Read read, Value expected) {
  EXPECT_EQ(read(test::HeapText(text).View()), expected) << text;
  const std::string followed = std::string(text) + "5";
  EXPECT_EQ(read(std::string_view(followed).substr(0, text.size())), expected) << text;
}

struct IntCase {
  const char* text;
  std::int32_t value;
};

class FieldToIntTest : public testing::TestWithParam<IntCase> {};

TEST_P(FieldToIntTest, ReadsLikeAtoi) {
  ExpectSameAtTheEnd(GetParam().text, FieldToInt, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, FieldToIntTest,
    testing::Values(IntCase{"12", 12}, IntCase{" -7x", -7}, IntCase{"+3.9", 3}, IntCase{"1e3", 1},
                    IntCase{"abc", 0}, IntCase{"", 0}, IntCase{"\t\n\v\f\r 5", 5},
                    IntCase{"- 5", 0},  // the sign must touch the digits
                    IntCase{"+-5", 0},  // one sign only
                    IntCase{"2147483647", 2147483647},
                    IntCase{"2147483648", -2147483647 - 1},  // wraps modulo 2^32
                    IntCase{"-2147483648", -2147483647 - 1}, IntCase{"4294967297", 1},
                    IntCase{"-4294967295", 1}, IntCase{"0x1A", 0},
                    IntCase{"\x82\x4F", 0}));  // a full-width digit is no digit

struct HoldsCase {
  const char* text;
  bool holds;
};

class HoldsNumberTest : public testing::TestWithParam<HoldsCase> {};

TEST_P(HoldsNumberTest, SaysWhetherFieldToDoubleReadsADigit) {
  ExpectSameAtTheEnd(GetParam().text, HoldsNumber, GetParam().holds);
}

INSTANTIATE_TEST_SUITE_P(Texts, HoldsNumberTest,
                         testing::Values(HoldsCase{"0", true}, HoldsCase{"-0", true},
                                         HoldsCase{".5", true}, HoldsCase{"+.5", true},
                                         HoldsCase{"5x", true}, HoldsCase{" \t\r9", true},
                                         HoldsCase{"", false}, HoldsCase{" ", false},
                                         HoldsCase{"-", false}, HoldsCase{".", false},
                                         HoldsCase{"-.", false}, HoldsCase{"e5", false},
                                         HoldsCase{"+-5", false}, HoldsCase{"- 5", false},
                                         HoldsCase{"-/", false}, HoldsCase{":", false}));

struct DoubleCase {
  const char* text;
  double value;
};

class FieldToDoubleTest : public testing::TestWithParam<DoubleCase> {};

TEST_P(FieldToDoubleTest, ReadsLikeAtof) {
  const double value = FieldToDouble(GetParam().text);
  EXPECT_EQ(value, GetParam().value) << GetParam().text;
  EXPECT_EQ(std::signbit(value), std::signbit(GetParam().value)) << GetParam().text;
}

constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Texts, FieldToDoubleTest,
    testing::Values(DoubleCase{"2.5", 2.5}, DoubleCase{"-.5", -0.5}, DoubleCase{"1.5e2", 150},
                    DoubleCase{"1d3", 1000}, DoubleCase{"1D-1", 0.1}, DoubleCase{"7.25mm", 7.25},
                    DoubleCase{"3e", 3},  // exponent letter without digits
                    DoubleCase{"3e+", 3}, DoubleCase{"3e-x", 3},
                    DoubleCase{"1,5", 1},  // a comma is no decimal separator
                    DoubleCase{"x", 0}, DoubleCase{"", 0}, DoubleCase{".", 0}, DoubleCase{"-.", 0},
                    DoubleCase{".e5", 0},  // no digit before the exponent
                    DoubleCase{"5.", 5}, DoubleCase{" +.5e1", 5}, DoubleCase{"-0", -0.0},
                    DoubleCase{"0x10", 0},  // no hexadecimal
                    DoubleCase{"inf", 0}, DoubleCase{"nan", 0}, DoubleCase{"infinity", 0},
                    DoubleCase{"1e99999", kInf}, DoubleCase{"-1e99999", -kInf},
                    DoubleCase{"1e-99999", 0}, DoubleCase{"-1e-99999", -0.0},
                    DoubleCase{"0e99999", 0}, DoubleCase{"0.000001e400", kInf},
                    DoubleCase{"100000e-325", 1e-320},  // below the normal range but not zero
                    DoubleCase{"7306.10278372591", 7306.10278372591}, DoubleCase{"0.1", 0.1},
                    DoubleCase{"2.2250738585072011e-308", 2.2250738585072011e-308},
                    DoubleCase{"1.7976931348623157e308", 1.7976931348623157e308},
                    DoubleCase{"1.7976931348623159e308", kInf},
                    // Runs of digits read eight at a time: the run ends inside or just after
                    // a block of eight, at bytes on either side of the digits.
                    DoubleCase{"12345678", 12345678}, DoubleCase{"1234567:9", 1234567},
                    DoubleCase{"12345678/9", 12345678}, DoubleCase{"-0.12345678e1", -1.2345678},
                    DoubleCase{"123.45678901", 123.45678901},  // 3 of 8, then 8 of 8
                    DoubleCase{"1234567.25e-2x", 12345.6725},  // 7 of 8, then the rest one by one
                    DoubleCase{"9007199254740993", 9007199254740992},  // 2^53 + 1, a tie
                    DoubleCase{"12345678901234567890123", 1.2345678901234568e22},
                    DoubleCase{"12345678901234567890d1", 1.2345678901234568e20},  // the long way
                    // Around the plain shape's limits: 2^53 and 19 digits in all.
                    DoubleCase{"9007199254740992", 9007199254740992.0},
                    DoubleCase{"90071992547409920", 90071992547409920.0},  // 2^53, then a digit
                    DoubleCase{"-9007199254740991", -9007199254740991.0},
                    DoubleCase{"900719925474099.3", 900719925474099.3},  // digits 2^53 + 1
                    DoubleCase{"1234567890123456789", 1234567890123456789.0},
                    DoubleCase{"12345678901234567890", 12345678901234567890.0},
                    DoubleCase{"0.0000000000000000001", 1e-19},  // 19 digits
                    DoubleCase{"0.00000000000000000001", 1e-20},
                    DoubleCase{"0.1234567890123456789012", 0.1234567890123456789012},  // 22
                    DoubleCase{"0.12345678901234567890123", 0.12345678901234567890123},
                    // The point between blocks of eight, and twice.
                    DoubleCase{"12345678.5", 12345678.5},
                    DoubleCase{"1234567.12345678", 1234567.12345678},
                    DoubleCase{".12345678", 0.12345678}, DoubleCase{"1.2.3", 1.2},
                    // An exponent letter right after the digits, with and without digits.
                    DoubleCase{"7306.25e", 7306.25}, DoubleCase{"7306.25d", 7306.25},
                    DoubleCase{"7306.25E-2", 73.0625}, DoubleCase{"7306.25D+2", 730625},
                    DoubleCase{"12345678e1", 123456780}, DoubleCase{"12345678.25dx", 12345678.25},
                    // Bytes next to the digits that differ from one only in the top bit or
                    // just past '9'.
                    DoubleCase{"12\xB0", 12}, DoubleCase{"12\xB9", 12}, DoubleCase{"12\xBA", 12},
                    DoubleCase{"1.5\xFF", 1.5}));

// Around the limits of the exact way with an exponent: a scale of 10^22 either way, at most
// three exponent digits. Past them the general reader takes over, with the same results.
INSTANTIATE_TEST_SUITE_P(
    ExactLimits, FieldToDoubleTest,
    testing::Values(
        DoubleCase{"9007199254740992e22", 9007199254740992e22},
        DoubleCase{"9007199254740992e23", 9007199254740992e23},
        DoubleCase{"1E23", 1e23},  // upper case, general way
        DoubleCase{"1.5e-21", 1.5e-21}, DoubleCase{"1.5D-22", 1.5e-22},
        DoubleCase{"-12.5e023", -12.5e23}, DoubleCase{"1e-022", 1e-22}, DoubleCase{"1e0001", 10},
        DoubleCase{"1e-0001", 0.1},
        // A mantissa of one digit and a point, general way.
        DoubleCase{"5.e30", 5e30}, DoubleCase{".5e30", 5e29}, DoubleCase{"1.e-30", 1e-30},
        // Out of range behind leading zeros of the exponent.
        DoubleCase{"1e0400", kInf}, DoubleCase{"1e-0400", 0.0}, DoubleCase{"-1e0400", -kInf},
        // A "d" exponent past the exact way: the general
        // reader's copy with "e", read to its own end.
        DoubleCase{"1d23", 1e23}, DoubleCase{"1d300", 1e300}, DoubleCase{"-2.5D-310", -2.5e-310},
        DoubleCase{"1d400", kInf}, DoubleCase{"12345678901234567890D5", 12345678901234567890e5}));

TEST(FieldToDoubleTest, ReadsLongDigitStrings) {
  std::string digits(10000, '9');
  EXPECT_EQ(FieldToDouble(digits), kInf);
  EXPECT_EQ(FieldToDouble("0." + digits), 1.0);
  std::string tiny = "0." + std::string(10000, '0') + "1";
  EXPECT_EQ(FieldToDouble(tiny), 0.0);
  // The fraction's leading zeros count against the exponent: 10^-10001 x 10^400 is still zero.
  EXPECT_EQ(FieldToDouble(tiny + "e400"), 0.0);
  std::string one = "1." + std::string(10000, '0') + "1";  // just above 1, rounds to 1
  EXPECT_EQ(FieldToDouble(one), 1.0);
  // Only the zeros before the first digit that is not 0 count: 2.0...01 x 10^308 is too large.
  EXPECT_EQ(FieldToDouble("0.2" + std::string(400, '0') + "1e309"), kInf);
  // 2 x 10^1308 x 10^-1000 is 2 x 10^308, too large: which side of the range, the exponent's
  // value decides, not only its sign (the shortest text where reading it as 1331 gives zero).
  std::string large(1309, '0');
  large[0] = '2';
  EXPECT_EQ(FieldToDouble(large + "e-1000"), kInf);
  // "." and 891 zeros, then 2e1200: 2 x 10^-892 x 10^1200 is 2 x 10^308, too large. The
  // exponent read as 891 (its digits in base 9) would give zero: the shortest text for that.
  std::string fraction(893, '0');
  fraction.front() = '.';
  fraction.back() = '2';
  EXPECT_EQ(FieldToDouble(fraction + "e1200"), kInf);
  // 10^343 x 10^-34 is too large. The exponent's digits end where it does: the next field's 9
  // taken into it (-349) would give zero, the shortest text for that.
  std::string power(344, '0');
  power.front() = '1';
  EXPECT_EQ(FieldToDouble(power + "e-34 9"), kInf);
}

// Against the C library's strtod in the "C" locale (exact on glibc) over many random
// numbers in the forms the drawings use.
TEST(FieldToDoubleTest, MatchesStrtodOnRandomNumbers) {
  std::mt19937_64 random(12345);
  for (int i = 0; i < 200000; ++i) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    if (!std::isfinite(value)) continue;
    char text[64];
    const int precision = static_cast<int>(random() % 20) + 1;
    std::snprintf(text, sizeof text, (i % 2) ? "%.*e" : "%.*g", precision, value);
    EXPECT_EQ(FieldToDouble(text), std::strtod(text, nullptr)) << text;
  }
}

// The same for coordinates as drawings write them: up to 20 fraction digits.
TEST(FieldToDoubleTest, MatchesStrtodOnRandomCoordinates) {
  std::mt19937_64 random(54321);
  std::uniform_real_distribution<double> coordinate(-100000.0, 100000.0);
  for (int i = 0; i < 200000; ++i) {
    char text[64];
    const int precision = static_cast<int>(random() % 21);
    std::snprintf(text, sizeof text, "%.*f", precision, coordinate(random));
    EXPECT_EQ(FieldToDouble(text), std::strtod(text, nullptr)) << text;
  }
}

// Digits worth more than 2^53, up to 19 of them, with the point at every place: the reading
// that rounds a 128-bit product. Ties and the digits just around them are the hard cases.
TEST(FieldToDoubleTest, MatchesStrtodOnLongDigitStrings) {
  std::mt19937_64 random(2026);
  std::vector<std::string> digitStrings = {
      "9007199254740993",     // 2^53 + 1: a tie, to even (down)
      "9007199254740995",     // 2^53 + 3: a tie, to even (up)
      "9007199254740993000",  // the same ties times 1000
      "18014398509481985",    // 2^54 + 1, below the tie
      "18014398509481986",    // 2^54 + 2: a tie, to even
      "9999999999999999999",  // the largest 19 digits
      "1000000000000000001",
      "9007199254740992",  // 2^53 itself, the exact way
  };
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t low = 9'007'199'254'740'993u;  // just past 2^53
    const std::uint64_t digits = low + random() % (10'000'000'000'000'000'000u - low);
    digitStrings.push_back(std::to_string(digits));
  }
  for (const std::string& digits : digitStrings) {
    for (std::size_t point = 0; point <= digits.size(); ++point) {
      for (const char* sign : {"", "-"}) {
        const std::string text = sign + digits.substr(0, point) + "." + digits.substr(point);
        ASSERT_EQ(FieldToDouble(text), std::strtod(text.c_str(), nullptr)) << text;
      }
    }
  }
}

// A number at the very end of the text, at every length, alone and as a line's last field,
// where the bytes past it are never looked at: not even a digit that follows in memory, nor
// the end of a heap block (which the sanitizer build sees).
TEST(FieldToDoubleTest, ReadsNumbersEndingTheText) {
  const LeadByteTable lead = Cp932LeadBytes();
  const std::string shapes[] = {"98765432109876543210",
                                "-1234567890.123456789",
                                "0.00000000000000000000123",
                                "+4.50000000000000000000",
                                "-1.5e-005",
                                "7306.25E+022",
                                "9007199254740993e-4",
                                "1.e-0400"};
  for (const std::string& shape : shapes) {
    for (std::size_t length = 1; length <= shape.size(); ++length) {
      const std::string number = shape.substr(0, length);
      const double expected = std::strtod(number.c_str(), nullptr);
      EXPECT_EQ(FieldToDouble(test::HeapText(number).View()), expected) << number;
      const std::string followed = number + "5";
      EXPECT_EQ(FieldToDouble(std::string_view(followed).substr(0, length)), expected) << number;
      const std::string line = "cs 1 " + number;
      std::size_t pos = 4;
      EXPECT_EQ(NextFieldToDouble(test::HeapText(line).View(), pos, lead), expected) << line;
      EXPECT_EQ(pos, line.size()) << line;
    }
  }
}

// NextFieldToDouble against the two steps it stands for, field by field, with `pos` the same.
void ExpectSameWalk(std::string_view line) {
  const LeadByteTable lead = Cp932LeadBytes();
  std::size_t pos = 0;
  std::size_t fusedPos = 0;
  while (pos < line.size()) {
    const double expected = FieldToDouble(NextField(line, pos, lead));
    const double value = NextFieldToDouble(line, fusedPos, lead);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(value), std::bit_cast<std::uint64_t>(expected))
        << "in \"" << line << "\" at " << pos;
    ASSERT_EQ(fusedPos, pos) << "in \"" << line << "\"";
  }
  EXPECT_EQ(NextFieldToDouble(line, fusedPos, lead), 0.0);
  EXPECT_EQ(fusedPos, line.size());
}

TEST(NextFieldToDoubleTest, ReadsEachFieldAsFieldToDoubleDoes) {
  const char* const lines[] = {
      " 7306.10278372591 -8636 -20981.3591024616 1e5",
      "cs 4050.38853495522 18673.84024620484 22 44 250",
      "12abc 3x4 .5. -.",
      "\t5 6",                // white space inside the field comes before the number
      "\t 5",                 // a field of a tab alone reads as 0
      "1e 5 2E+ 3d-2 4D+07",  // an exponent needs digits
      "\x82 5 6",             // lead byte swallows the space
      "5\x82 6 7",            // the number ends, the field goes on past the swallowed space
      "3.5\x82",              // a lead byte at the very end
      "",
      "   ",
      "123456789012345678901234 0.12345678901234567890123 99999999999999999999e-5",
      "-0 +0 -1.5e400 1e-400",
      "12345678901234567890. 5",  // the long way: the point ends the number, not the field
      "12345678 1234567.8 12345678.12345678e 9007199254740993 1e",  // ends after a block
      " 7306.10278372591 -8636 -20981.3591024616 -8636",
  };
  for (const char* line : lines) ExpectSameWalk(line);
}

// Several fields in one call: the same values, and the position past the last of them.
TEST(NextFieldsToDoublesTest, ReadsFieldsInARow) {
  const LeadByteTable lead = Cp932LeadBytes();
  const std::string_view line = "cs 4050.38853495522  -1e3\t7 x 250 tail";
  std::size_t pos = 2;
  std::array<double, 5> values{};
  NextFieldsToDoubles(line, pos, lead, values);
  EXPECT_EQ(values, (std::array<double, 5>{4050.38853495522, -1000.0, 0.0, 250.0, 0.0}));
  EXPECT_EQ(line.substr(pos), "");
}

// No room for a value: the builds that check contracts stop, naming the rule.
TEST(NextFieldsToDoublesTest, NoRoomStopsTheProgram) {
  if (!platform::kContractsChecked) GTEST_SKIP() << "this build does not check contracts";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::size_t pos = 0;
  EXPECT_DEATH(NextFieldsToDoubles("1 2", pos, Cp932LeadBytes(), {}),
               "room for one value at least");
}

// Numbers running on into the next field within the eight bytes looked at together.
TEST(NextFieldToDoubleTest, ReadsRandomRecordsAsFieldToDoubleDoes) {
  std::mt19937_64 random(777);
  std::uniform_real_distribution<double> coordinate(-100000.0, 100000.0);
  for (int i = 0; i < 20000; ++i) {
    std::string line = (i % 2) ? "cs" : "";
    const int count = static_cast<int>(random() % 6) + 1;
    for (int k = 0; k < count; ++k) {
      char number[64];
      std::snprintf(number, sizeof number, "%.*f", static_cast<int>(random() % 18),
                    coordinate(random));
      line.append(static_cast<std::size_t>(random() % 3) + (line.empty() ? 0 : 1), ' ');
      line += number;
    }
    ExpectSameWalk(line);
  }
}

// Numbers read where they stand, as a scan of its own reads them: the values that FieldToDouble
// gives each one, and the end of the last, or nullptr for anything else there. The text is the
// front of a longer one that goes on with a digit: a read past its end changes the answer.
struct DecimalsCase {
  const char* text;
  std::ptrdiff_t end;  // where the last number ends; -1: nullptr
};

void PrintTo(const DecimalsCase& c, std::ostream* os) { *os << testing::PrintToString(c.text); }

class ReadDecimalsAtTest : public testing::TestWithParam<DecimalsCase> {};

TEST_P(ReadDecimalsAtTest, ReadsAsFieldToDoubleOrLeavesIt) {
  const std::string_view text = GetParam().text;
  for (const bool atTheEnd : {true, false}) {
    const test::HeapText heap(text);
    const std::string followed = std::string(text) + "5";
    const char* const begin = atTheEnd ? heap.View().data() : followed.data();
    std::array<double, 2> values{};
    const char* const end = ReadDecimalsAt(begin, begin, begin + text.size(), values);
    if (GetParam().end < 0) {
      EXPECT_EQ(end, nullptr);
      continue;
    }
    ASSERT_EQ(end, begin + GetParam().end);
    std::size_t pos = 0;
    const LeadByteTable lead = Cp932LeadBytes();
    for (const double value : values) {
      EXPECT_EQ(std::bit_cast<std::uint64_t>(value),
                std::bit_cast<std::uint64_t>(FieldToDouble(NextField(text, pos, lead))));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadDecimalsAtTest,
    testing::Values(DecimalsCase{"1 2", 3}, DecimalsCase{"-7306.10278372591 +.5\r\n", 21},
                    DecimalsCase{"-0 5.", 5},
                    DecimalsCase{"12345678901234567 -9007199254740993", 35},
                    DecimalsCase{"1234567890123456789 0", 21},
                    DecimalsCase{"1 2 3", 3},  // as many as asked for, the rest left
                    DecimalsCase{"1 2x", 3}, DecimalsCase{"1 2e", -1}, DecimalsCase{"1 2E5", -1},
                    DecimalsCase{"1 2d5", -1}, DecimalsCase{"1e5 2", -1},
                    DecimalsCase{"12345678901234567890 1", -1}, DecimalsCase{"1  2", -1},
                    DecimalsCase{" 1 2", -1}, DecimalsCase{"1\t2", -1}, DecimalsCase{"1 - 2", -1},
                    DecimalsCase{"1 .", -1}, DecimalsCase{"1", -1}, DecimalsCase{"1 ", -1},
                    DecimalsCase{"", -1}));

}  // namespace
}  // namespace kavo
