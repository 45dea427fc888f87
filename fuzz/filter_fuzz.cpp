// The whole filter pass over arbitrary bytes, in memory: one output line per input line but
// the header records, "hq" written as "hd", every line outside a message block and every
// non-text record unchanged, and a text record either unchanged or rewritten as "cs", four
// numbers and the record's whole text. The first byte picks the mode, the second the length
// limit; the rest is the drawing. The stream reads and writes 64 bytes at a time, so that
// records cross the edges of its blocks, and are longer than a block, as often as they can.
// The general way looks at every record, one at a time; the walk past the lines that need no
// look and the scan of blocks write the same bytes, on those blocks and on blocks of a size
// picked by the first byte too, so that the drawing's lines and blocks stand at every place
// against the window's edges and the walk's chunks.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "filter/drawing_filter.h"
#include "fuzz/fuzz_support.h"
#include "records/record_stream.h"

using kavo::fuzz::Check;

namespace {

// A number as "%.15g" writes a finite value: "-"?, digits, optional fraction, optional
// "e" sign and three digits; never "-0".
KAVO_FUZZ_CHECKER bool IsWrittenNumber(std::string_view s) {
  if (s == "-0") return false;
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t begin = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    return i - begin;
  };
  if (i < s.size() && s[i] == '-') ++i;
  if (digits() == 0) return false;
  if (i < s.size() && s[i] == '.') {
    ++i;
    if (digits() == 0) return false;
  }
  if (i < s.size() && s[i] == 'e') {
    ++i;
    if (i >= s.size() || (s[i] != '+' && s[i] != '-')) return false;
    ++i;
    if (digits() < 3) return false;
  }
  return i == s.size();
}

KAVO_FUZZ_CHECKER void CheckPlaced(std::string_view in, std::string_view out,
                                   const kavo::LeadByteTable& lead) {
  if (out == in) return;
  const auto fields = kavo::fuzz::ReferenceFields(in, lead);
  std::string_view text;
  if (fields.size() > 5) {
    const auto& last = fields.back();
    text = in.substr(fields[5].offset, last.offset + last.text.size() - fields[5].offset);
  }
  Check(out.size() > 3 && out.substr(0, 3) == "cs ", "moved record is no text record", out);
  std::size_t pos = 3;
  for (int n = 0; n < 4; ++n) {
    const std::size_t end = out.find(' ', pos);
    Check(end != std::string::npos, "moved record lacks a number", out);
    Check(IsWrittenNumber(out.substr(pos, end - pos)), "bad number", out);
    pos = end + 1;
  }
  Check(out.substr(pos) == text, "moved record does not carry the whole text", in, out);
}

// Each input line against its output line.
KAVO_FUZZ_CHECKER void CheckOutput(std::string_view input, std::string_view output,
                                   const kavo::LeadByteTable& lead) {
  const auto lines = kavo::ReferenceLines(input);
  const auto written = kavo::fuzz::WrittenLines(output);

  bool inBlock = false;
  std::size_t next = 0;
  for (const std::string_view line : lines) {
    const auto fields = kavo::fuzz::ReferenceFields(line, lead, 1);
    const std::string_view keyword = fields.empty() ? "" : fields.front().text;
    if (keyword == "hs" || keyword == "hcw" || keyword == "hch" || keyword == "hcd") continue;
    Check(next < written.size(), "output has fewer lines", line);
    const std::string_view out = written[next++];
    if (keyword == "hq") {
      Check(out == "hd", "hq not written as hd", out);
      continue;
    }
    if (keyword == "msg") inBlock = true;
    if (keyword == "#") inBlock = false;
    if (inBlock && keyword == "cs") {
      CheckPlaced(line, out, lead);
    } else {
      Check(out == line, "line changed", line, out);
    }
  }
  Check(next == written.size(), "output has more lines");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each mode, and the empty argument, which names none.
  constexpr std::uint32_t kModes = std::size(kavo::kModeNames) + 1;
  const std::uint32_t modeWord = kavo::fuzz::TakeWord(data, size, 1);
  const std::uint32_t mode = modeWord % kModes;
  const std::string_view modeName =
      mode < std::size(kavo::kModeNames) ? kavo::kModeNames[mode].argument : "";
  const std::uint32_t limit = kavo::fuzz::TakeWord(data, size, 1);
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  static const kavo::LeadByteTable lead = kavo::Cp932LeadBytes();
  // Reused: their growth is no part of the pass.
  static std::string general;
  static std::string scanned;
  using Filter = kavo::CDrawingFilter;
  const auto pass = [&](std::string& output, Filter::BlockScan scan, Filter::LineSkip skip,
                        std::size_t block) {
    output.clear();
    kavo::MemorySource in(input);
    kavo::MemorySink out(output);
    kavo::RecordStream records(in, out, block);
    Filter filter(modeName, limit, lead, scan, skip);
    filter.FilterRecords(records);
  };
  // The general way: every record looked at, one at a time.
  pass(general, Filter::BlockScan::kOff, Filter::LineSkip::kOff, 64);
  CheckOutput(input, general, lead);
  pass(scanned, Filter::BlockScan::kOff, Filter::LineSkip::kOn, 64);
  Check(scanned == general, "the walk past lines writes otherwise", general, scanned);
  pass(scanned, Filter::BlockScan::kOn, Filter::LineSkip::kOn, 64);
  Check(scanned == general, "the scan of blocks writes otherwise", general, scanned);
  // Blocks of another size put the walk's chunks at other places against the lines.
  pass(scanned, Filter::BlockScan::kOn, Filter::LineSkip::kOn, 8 + modeWord / kModes * 4);
  Check(scanned == general, "the fast ways write otherwise on other blocks", general, scanned);
  return 0;
}
