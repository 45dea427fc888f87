// Shared pieces of the fuzz targets: the in-memory platform's files and reports, the reference
// line cutter that the unit tests use too, and a reference field cutter written straight from
// the rules, slow and simple on purpose.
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

// Reads an int from bytes that libFuzzer handed in (little endian, missing bytes as zero).
std::uint32_t TakeWord(const std::uint8_t*& data, std::size_t& size, std::size_t bytes);

}  // namespace kavo::fuzz
