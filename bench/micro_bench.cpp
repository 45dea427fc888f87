// Micro-benchmarks of the per-record work: splitting, reading and writing numbers, and the
// placement of one dimension text.
#include <benchmark/benchmark.h>

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "filter/placement.h"
#include "text/fields.h"
#include "text/number.h"
#include "text/number_format.h"

namespace {

// Records as they come in a real drawing: lines, a text, a dimension's text record.
constexpr std::string_view kRecords[] = {
    " 7306.10278372591 -2401.5 7346.10278372591 -2401.5",
    " -4.11596604342021 6.85994340570035 195.88403395658 126.8599434057",
    "ch 120 -40 4 0 \x92\x8D\x8B\x4C",
    "cs 80.6043350169791 60.0245047998781 12.8623938856882 7.7174363314129 233.24",
    "hs 1 1 2 2 5 5 10 10 20 20 50 50 100 100 1 1",
};

constexpr std::string_view kNumbers[] = {
    "7306.10278372591", "-2401.5", "0", "12.8623938856882", "100", "-4.11596604342021", "1.5e2",
};

constexpr double kValues[] = {
    7316.10278372591, -2399.5, 14, 0.1 + 0.2, 53.5355339059327, -1.77635683940025e-15, 1e15,
};

void BM_SplitFields(benchmark::State& state) {
  const kavo::LeadByteTable lead = kavo::Cp932LeadBytes();
  kavo::FieldTable table;
  std::size_t bytes = 0;
  for (auto _ : state) {
    for (std::string_view record : kRecords) {
      table.Split(record, lead);
      benchmark::DoNotOptimize(table[3].data());
      bytes += record.size();
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kRecords)));
}
BENCHMARK(BM_SplitFields);

// Reads each of kNumbers with `read`.
template <typename Read>
void ReadNumbers(benchmark::State& state, Read read) {
  for (auto _ : state) {
    for (std::string_view text : kNumbers) benchmark::DoNotOptimize(read(text));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(kNumbers)));
}

void BM_FieldToDouble(benchmark::State& state) { ReadNumbers(state, kavo::FieldToDouble); }
BENCHMARK(BM_FieldToDouble);

// The standard library's reader on the same texts: a yardstick for ours, not used by it.
void BM_StdFromChars(benchmark::State& state) {
  ReadNumbers(state, [](std::string_view text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
  });
}
BENCHMARK(BM_StdFromChars);

// The four coordinates of a dimension line, each read where its field stands.
void BM_NextFieldToDouble(benchmark::State& state) {
  const kavo::LeadByteTable lead = kavo::Cp932LeadBytes();
  constexpr std::string_view kLine = " 7306.10278372591 -8636 -20981.3591024616 -8636";
  for (auto _ : state) {
    std::size_t pos = 0;
    for (int k = 0; k < 4; ++k) {
      benchmark::DoNotOptimize(kavo::NextFieldToDouble(kLine, pos, lead));
    }
  }
  state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_NextFieldToDouble);

// What a moved dimension text writes: coordinates, vector components, short decimals.
constexpr double kDrawingValues[] = {
    7306.10278372591, -20823.9713547136, 22, -12, 0.5, 1234.5, -4694.02969160309, 0,
};

// Writes each of `values` into one buffer with `write`.
template <typename Write>
void WriteValues(benchmark::State& state, std::span<const double> values, Write write) {
  char buffer[kavo::kG15BufferSize];
  for (auto _ : state) {
    for (double value : values) {
      benchmark::DoNotOptimize(write(value, buffer));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}

// A mix that takes every way, the exponent form included.
void BM_FormatG15(benchmark::State& state) { WriteValues(state, kValues, kavo::FormatG15); }
BENCHMARK(BM_FormatG15);

void BM_FormatG15Drawing(benchmark::State& state) {
  WriteValues(state, kDrawingValues, kavo::FormatG15);
}
BENCHMARK(BM_FormatG15Drawing);

// The standard library's shortest-exact writer with 15 digits on the same values: a yardstick.
void BM_StdToCharsDrawing(benchmark::State& state) {
  WriteValues(state, kDrawingValues, [](double value, char* buffer) {
    return std::to_chars(buffer, buffer + kavo::kG15BufferSize, value, std::chars_format::general,
                         15)
        .ptr;
  });
}
BENCHMARK(BM_StdToCharsDrawing);

// One dimension text moved against its line, in each of the four modes: the placement and
// the writing of the new record, from the numbers as the pass reads them.
void BM_PlaceDimensionText(benchmark::State& state) {
  static constexpr kavo::PlacementMode kModes[] = {
      kavo::PlacementMode::kTurn, kavo::PlacementMode::kMirrorAndTurn, kavo::PlacementMode::kMirror,
      kavo::PlacementMode::kMirrorWithinLimit};
  static constexpr const char* kLabels[] = {"/M1", "/M2", "/M3", "/M4"};
  const std::optional<kavo::DimensionLine> line =
      kavo::DimensionLine{7306.10278372591, -2401.5, 7346.10278372591, -2401.5};
  const kavo::DimensionText text{7316.10278372591, -2399.5, 14, 0, "250"};
  std::string buffer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        kavo::PlaceDimensionText(kModes[state.range(0)], line, text, 5.0, 2000, buffer));
  }
  state.SetLabel(kLabels[state.range(0)]);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaceDimensionText)->DenseRange(0, 3);

}  // namespace

BENCHMARK_MAIN();
