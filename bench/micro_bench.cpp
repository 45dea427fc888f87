// Micro-benchmarks of the per-record work: splitting, reading and writing numbers, and the
// placement of one dimension text.
//
//   kavo_micro_bench [benchmark options] [--numbers=FILE] [--values=FILE]
//
// The BM_Floor* benchmarks, the work floor's speeds (bench/floor.py), read and write a
// drawing's own numbers in file order, each list timed whole: the number texts of --numbers,
// one a line, and the values of --values, one a line (the numbers' own values when not given).
// Without a file they take a list made here, like a drawing's numbers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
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

// Reads each of `texts` with `read`.
template <typename Read>
void ReadNumbers(benchmark::State& state, std::span<const std::string_view> texts, Read read) {
  for (auto _ : state) {
    for (std::string_view text : texts) benchmark::DoNotOptimize(read(text));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(texts.size()));
}

double StdFromChars(std::string_view text) {
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

void BM_FieldToDouble(benchmark::State& state) {
  ReadNumbers(state, kNumbers, kavo::FieldToDouble);
}
BENCHMARK(BM_FieldToDouble);

// The standard library's reader on the same texts: a yardstick for ours, not used by it.
void BM_StdFromChars(benchmark::State& state) { ReadNumbers(state, kNumbers, StdFromChars); }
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

// The standard library's writer with 15 significant digits: the digits FormatG15 writes, for
// any value (the shortest form would write up to 17 for a value the placement computes).
char* StdToChars15(double value, char* buffer) {
  return std::to_chars(buffer, buffer + kavo::kG15BufferSize, value, std::chars_format::general, 15)
      .ptr;
}

// The same on the same values: a yardstick.
void BM_StdToCharsDrawing(benchmark::State& state) {
  WriteValues(state, kDrawingValues, StdToChars15);
}
BENCHMARK(BM_StdToCharsDrawing);

// A drawing's own numbers, in file order, so that no branch predictor learns them.
struct DrawingNumbers {
  std::string source;  // where they come from, for the label
  std::string text;    // the number texts, one a line
  std::vector<std::string_view> read;
  std::vector<double> written;
};

DrawingNumbers g_drawing;

// The lines of `text` less their line ends, the empty ones dropped.
std::vector<std::string_view> LinesOf(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) lines.push_back(line);
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return lines;
}

bool ReadFile(const char* path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad() && file.is_open();
}

// Numbers like a drawing's dimensions when no file is given: per dimension six coordinates
// up to +-50000 with 15 significant digits and two small whole numbers, from a seeded SplitMix64.
void MakeNumbers(DrawingNumbers& drawing) {
  constexpr int kDimensions = 1 << 13;
  std::uint64_t state = 20261218;
  auto next = [&state] {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  };
  char buffer[kavo::kG15BufferSize];
  for (int i = 0; i < kDimensions * 8; ++i) {
    const double value =
        i % 8 < 6
            ? static_cast<double>(static_cast<std::int64_t>(next() % 100'000'000'000'000'001) -
                                  50'000'000'000'000'000) /
                  1e12
            : static_cast<double>(static_cast<int>(next() % 61) - 30);
    drawing.text.append(buffer, kavo::FormatG15(value, buffer)).push_back('\n');
  }
  drawing.source = "generated";
}

// Takes --numbers=FILE and --values=FILE out of the arguments that Google Benchmark left.
bool LoadDrawingNumbers(int argc, char** argv) {
  const char* numbers = nullptr;
  const char* values = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--numbers=")) {
      numbers = argv[i] + 10;
    } else if (argument.starts_with("--values=")) {
      values = argv[i] + 9;
    } else {
      std::fprintf(stderr, "kavo_micro_bench: unknown argument %s\n", argv[i]);
      return false;
    }
  }
  std::string valueText;
  for (const char* path : {numbers, values}) {
    if (path != nullptr && !ReadFile(path, path == numbers ? g_drawing.text : valueText)) {
      std::fprintf(stderr, "kavo_micro_bench: cannot read %s\n", path);
      return false;
    }
  }
  if (numbers != nullptr) {
    g_drawing.source = numbers;
  } else {
    MakeNumbers(g_drawing);
  }
  g_drawing.read = LinesOf(g_drawing.text);
  for (std::string_view text : LinesOf(values != nullptr ? valueText : g_drawing.text))
    g_drawing.written.push_back(kavo::FieldToDouble(text));
  if (g_drawing.read.empty() || g_drawing.written.empty()) {
    std::fprintf(stderr, "kavo_micro_bench: no numbers in %s\n",
                 g_drawing.read.empty() ? numbers : values);
    return false;
  }
  return true;
}

template <typename Read>
void ReadDrawing(benchmark::State& state, Read read) {
  ReadNumbers(state, g_drawing.read, read);
  state.SetLabel(g_drawing.source);
}

template <typename Write>
void WriteDrawing(benchmark::State& state, Write write) {
  WriteValues(state, g_drawing.written, write);
  state.SetLabel(g_drawing.source);
}

void BM_FloorFieldToDouble(benchmark::State& state) { ReadDrawing(state, kavo::FieldToDouble); }
BENCHMARK(BM_FloorFieldToDouble);

void BM_FloorStdFromChars(benchmark::State& state) { ReadDrawing(state, StdFromChars); }
BENCHMARK(BM_FloorStdFromChars);

void BM_FloorFormatG15(benchmark::State& state) { WriteDrawing(state, kavo::FormatG15); }
BENCHMARK(BM_FloorFormatG15);

void BM_FloorStdToChars15(benchmark::State& state) { WriteDrawing(state, StdToChars15); }
BENCHMARK(BM_FloorStdToChars15);

// One dimension text moved against its line, in each mode: the placement and the writing of
// the new record, from the numbers as the pass reads them.
void BM_PlaceDimensionText(benchmark::State& state) {
  const kavo::ModeName& mode = kavo::kModeNames[state.range(0)];
  const std::optional<kavo::DimensionLine> line =
      kavo::DimensionLine{7306.10278372591, -2401.5, 7346.10278372591, -2401.5};
  const kavo::DimensionText text{7316.10278372591, -2399.5, 14, 0, "250"};
  std::string buffer;
  for (auto _ : state) {
    benchmark::DoNotOptimize(kavo::PlaceDimensionText(mode.mode, line, text, 5.0, 2000, buffer));
  }
  state.SetLabel(std::string(mode.argument));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlaceDimensionText)->DenseRange(0, static_cast<int>(std::size(kavo::kModeNames)) - 1);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!LoadDrawingNumbers(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
