// Shared pieces of the fuzz targets: the in-memory platform's files and reports, and reference
// line and field cutters written straight from the rules, slow and simple on purpose.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/memory_platform.h"
#include "text/fields.h"

namespace kavo::fuzz {

// Stops the fuzzer with a message when `condition` is false.
void Check(bool condition, std::string_view what, std::string_view detail = {});

// The lines of a line file: cut at the first 0x1A, split at LF, a CR right before the LF
// dropped, a last line without line end kept.
std::vector<std::string> ReferenceLines(std::string_view bytes);

// The lines that the program wrote: each must end in CR LF.
std::vector<std::string> WrittenLines(std::string_view bytes);

struct Piece {
  std::string text;
  std::size_t offset;  // where it starts in the line
};

// Every non-empty field of `line` (the first `most` of them), cut exactly as the rules
// describe it: the line with a space appended, searched character by character for a space
// that is not a trail byte.
std::vector<Piece> ReferenceFields(std::string_view line, const LeadByteTable& lead,
                                   std::size_t most = SIZE_MAX);

// Reads an int from bytes that libFuzzer handed in (little endian, missing bytes as zero).
std::uint32_t TakeWord(const std::uint8_t*& data, std::size_t& size, std::size_t bytes);

}  // namespace kavo::fuzz
