// Shared pieces of the fuzz targets: the in-memory platform's files and reports, the reference
// line cutter that the unit tests use too, and a reference field cutter and number reader
// written straight from the rules, slow and simple on purpose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/memory_platform.h"
#include "tests/reference_lines.h"
#include "text/fields.h"

namespace kavo::fuzz {

// Leaves a function of the checks out of the coverage the fuzzer steers by: their branches say
// nothing about the code under test, and tracing their comparisons took a third of the time.
#define KAVO_FUZZ_CHECKER __attribute__((no_sanitize("coverage")))

// Stops the fuzzer with a message when `condition` is false; `detail` and `other` (the input and
// what became of it) are only formatted then.
void Check(bool condition, std::string_view what, std::string_view detail = {},
           std::string_view other = {});

// The lines that the program wrote: each must end in CR LF.
std::vector<std::string_view> WrittenLines(std::string_view bytes);

struct Piece {
  std::string_view text;  // a view into the line
  std::size_t offset;     // where it starts in the line
};

// Every non-empty field of `line` (the first `most` of them), cut exactly as the rules
// describe it: the line with a space appended, searched character by character for a space
// that is not a trail byte.
std::vector<Piece> ReferenceFields(std::string_view line, const LeadByteTable& lead,
                                   std::size_t most = SIZE_MAX);

// The reference number reader, written from the rules and slow on purpose: the number at the
// start of `text` after white space, as atof reads it: sign, significant digits (no leading or
// trailing zeros) and the power of ten that they are to be scaled by.
struct Decimal {
  bool negative = false;
  bool any = false;  // at least one mantissa digit
  std::string digits;
  long long power10 = 0;
};

Decimal ScanDecimal(std::string_view text);

// Why `value` is not the double that `text` reads as: the correctly rounded one, found by exact
// big-integer comparison with the midpoints around it; empty when it is.
std::string_view MisreadDouble(std::string_view text, double value);

// Whether the double that `text` reads as is below zero: a negative number that does not round
// to -0.
bool ReadsBelowZero(std::string_view text);

// Reads an int from bytes that libFuzzer handed in (little endian, missing bytes as zero).
std::uint32_t TakeWord(const std::uint8_t*& data, std::size_t& size, std::size_t bytes);

}  // namespace kavo::fuzz
