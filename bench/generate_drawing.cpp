// Writes a seeded, reproducible drawing ("temp.txt") of about a given size for the benchmarks.
//
//   generate_drawing ordinary|dimensions BYTES SEED OUTPUT [DIGITS]
//
// ordinary:   header tables, then lines, circles, texts outside message blocks and layer
//             records only: every record is copied as it is.
// dimensions: header tables, then every dimension as "msg", its dimension line, a text-class
//             record, a "cs" record and "#", with coordinates like 7306.10278372591. Each text
//             vector runs along its line and each line is at most 2000 long, so every text is
//             moved in modes /M2, /M3 and /M4 with a limit of 2000 or more.
//
// Coordinates are written with at most DIGITS significant digits (15, as the CAD program
// writes them, unless given; 17 for a program that writes every digit a double may need).
// Numbers are made as decimal text from integers, so the same seed gives the same bytes on
// every machine. Lines end in CR LF, as the drawing program writes them.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// SplitMix64: small, fast and the same everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : m_state(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A whole number from `low` to `high`, both included.
  std::int64_t Between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(Next() % static_cast<std::uint64_t>(high - low + 1));
  }

 private:
  std::uint64_t m_state;
};

// Coordinates are fixed-point numbers with 12 decimals, so sums stay exact.
constexpr std::int64_t kUnit = 1'000'000'000'000;  // 1.0
constexpr int kDecimals = 12;

class Writer {
 public:
  Writer(std::FILE* file, int digits) : m_file(file), m_nDigits(digits) {
    m_buffer.reserve(1 << 20);
  }
  ~Writer() { Flush(); }
  Writer& operator<<(std::string_view text) {
    m_buffer.append(text);
    return *this;
  }
  Writer& operator<<(char c) {
    m_buffer += c;
    return *this;
  }
  // A fixed-point number as the drawing program writes it: rounded to the significant digits,
  // trailing zeros and a bare "." dropped.
  Writer& Fixed(std::int64_t value) {
    if (value < 0) {
      m_buffer += '-';
      value = -value;
    }
    int wholeDigits = 0;
    for (std::int64_t whole = value / kUnit; whole != 0; whole /= 10) ++wholeDigits;
    std::int64_t step = 1;  // the last decimal kept, in units
    for (int cut = kDecimals - std::max(m_nDigits - wholeDigits, 0); cut > 0; --cut) step *= 10;
    value = (value + step / 2) / step * step;
    Whole(value / kUnit);
    std::int64_t fraction = value % kUnit;
    if (fraction != 0) {
      char digits[kDecimals];
      for (int i = kDecimals - 1; i >= 0; --i, fraction /= 10)
        digits[i] = char('0' + fraction % 10);
      int count = kDecimals;
      while (digits[count - 1] == '0') --count;
      m_buffer += '.';
      m_buffer.append(digits, static_cast<std::size_t>(count));
    }
    return *this;
  }
  Writer& Whole(std::int64_t value) {
    if (value < 0) {
      m_buffer += '-';
      value = -value;
    }
    char digits[20];
    int count = 0;
    do {
      digits[count++] = char('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (count > 0) m_buffer += digits[--count];
    return *this;
  }
  void EndLine() {
    m_buffer += "\r\n";
    if (m_buffer.size() >= (1 << 20) - 256) Flush();
  }
  std::uint64_t Written() const { return m_written + m_buffer.size(); }

 private:
  void Flush() {
    if (std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size()) {
      std::perror("generate_drawing: write");
      std::exit(1);
    }
    m_written += m_buffer.size();
    m_buffer.clear();
  }

  std::FILE* m_file;
  int m_nDigits;
  std::string m_buffer;
  std::uint64_t m_written = 0;
};

// A coordinate of a real-size drawing: up to +-50000 with 11 decimals, most of them used.
std::int64_t Coordinate(Random& random) {
  std::int64_t value = random.Between(-50'000 * kUnit, 50'000 * kUnit);
  if (random.Between(0, 3) == 0) value -= value % kUnit;  // some round numbers
  return value;
}

// A short text of single-byte and Shift-JIS characters.
void Text(Writer& out, Random& random) {
  static constexpr std::string_view kWords[] = {
      "250",
      "1,200",
      "R5",
      "\x83\xC6\x32\x30",  // diameter sign, 20
      "\x95\xBD\x96\xCA\x90\x7D",
      "\x8A\x4F\x8C\x60\x90\xA1\x96\x40",  // plan, outline size
      "C3",
      "45\x81\x8B",
      "7306.1",
      "t=2.3"};
  out << kWords[random.Between(0, std::size(kWords) - 1)];
}

void Header(Writer& out) {
  out << "hq";
  out.EndLine();
  out << "hs 1 1 2 2 5 5 10 10 20 20 50 50 100 100 1 1";
  out.EndLine();
  out << "hcw 2 2.5 3 3.5 4 4.5 5 6 7 10";
  out.EndLine();
  out << "hch 2 2.5 3 3.5 4 4.5 5 6 7 10";
  out.EndLine();
  out << "hcd 0 0 0.5 0.5 1 1 1 1 2 2";
  out.EndLine();
}

void OrdinaryRecord(Writer& out, Random& random) {
  const std::int64_t kind = random.Between(0, 19);
  if (kind < 12) {  // a line
    out << ' ';
    out.Fixed(Coordinate(random)) << ' ';
    out.Fixed(Coordinate(random)) << ' ';
    out.Fixed(Coordinate(random)) << ' ';
    out.Fixed(Coordinate(random));
  } else if (kind < 15) {  // a circle, sometimes an arc
    out << "ci ";
    out.Fixed(Coordinate(random)) << ' ';
    out.Fixed(Coordinate(random)) << ' ';
    out.Fixed(random.Between(kUnit, 500 * kUnit));
    if (kind == 14) {
      out << " 0 ";
      out.Fixed(random.Between(0, 6 * kUnit)) << ' ';
      out.Fixed(random.Between(0, 6 * kUnit)) << " 1";
    }
  } else if (kind < 18) {  // a text outside any message block
    out << "ch ";
    out.Fixed(Coordinate(random)) << ' ';
    out.Fixed(Coordinate(random)) << ' ';
    out.Whole(random.Between(1, 40)) << ' ';
    out.Whole(random.Between(-3, 3)) << ' ';
    Text(out, random);
  } else if (kind == 18) {  // layer, colour and line type
    static constexpr std::string_view kLayer[] = {"ly", "lc", "lt"};
    out << kLayer[random.Between(0, 2)];
    out.Whole(random.Between(0, 9));
  } else {  // layer group
    out << "lg"
        << "0123456789abcdef"[random.Between(0, 15)];
  }
  out.EndLine();
}

void Dimension(Writer& out, Random& random) {
  // The line's direction: horizontal, vertical or a small whole-number slope, so that the text
  // vector can run exactly along it.
  std::int64_t a = 1;
  std::int64_t b = 0;
  switch (random.Between(0, 3)) {
    case 0:
      break;
    case 1:
      a = 0;
      b = 1;
      break;
    default:
      a = random.Between(1, 4);
      b = random.Between(-4, 4);
      if (b == 0) b = 1;
  }
  const std::int64_t along = random.Between(50 * kUnit, 350 * kUnit);  // at most ~2000 long
  const std::int64_t x1 = Coordinate(random);
  const std::int64_t y1 = Coordinate(random);
  const std::int64_t x2 = x1 + a * along;
  const std::int64_t y2 = y1 + b * along;
  const bool reversed = random.Between(0, 1) == 1;  // half the texts run against their line
  const std::int64_t width = random.Between(4, 30);
  const std::int64_t vx = (reversed ? -a : a) * width;
  const std::int64_t vy = (reversed ? -b : b) * width;
  const std::int64_t t = random.Between(0, along);
  const std::int64_t offset = random.Between(kUnit / 2, 5 * kUnit);
  const std::int64_t ax = x1 + a * t - b * offset;
  const std::int64_t ay = y1 + b * t + a * offset;

  out << "msg";
  out.EndLine();
  out << ' ';
  out.Fixed(x1) << ' ';
  out.Fixed(y1) << ' ';
  out.Fixed(x2) << ' ';
  out.Fixed(y2);
  out.EndLine();
  out << "cn";
  out.Whole(random.Between(1, 10));
  out.EndLine();
  out << "cs ";
  out.Fixed(ax) << ' ';
  out.Fixed(ay) << ' ';
  out.Whole(vx) << ' ';
  out.Whole(vy) << ' ';
  Text(out, random);
  out.EndLine();
  out << "#";
  out.EndLine();
}

}  // namespace

int main(int argc, char** argv) {
  if ((argc != 5 && argc != 6) ||
      (std::strcmp(argv[1], "ordinary") != 0 && std::strcmp(argv[1], "dimensions") != 0)) {
    std::fprintf(stderr,
                 "usage: generate_drawing ordinary|dimensions BYTES SEED OUTPUT [DIGITS]\n");
    return 2;
  }
  const int digits = argc == 6 ? std::atoi(argv[5]) : 15;
  const bool dimensions = std::strcmp(argv[1], "dimensions") == 0;
  const std::uint64_t size = std::strtoull(argv[2], nullptr, 10);
  Random random(std::strtoull(argv[3], nullptr, 10));
  std::FILE* file = std::fopen(argv[4], "wb");
  if (file == nullptr) {
    std::perror(argv[4]);
    return 1;
  }
  {
    Writer out(file, digits);
    Header(out);
    while (out.Written() < size) {
      if (dimensions) {
        if (random.Between(0, 49) == 0) {  // now and then another layer group
          out << "lg"
              << "0123456789abcdef"[random.Between(0, 15)];
          out.EndLine();
        }
        Dimension(out, random);
      } else {
        OrdinaryRecord(out, random);
      }
    }
  }
  if (std::fclose(file) != 0) {
    std::perror(argv[4]);
    return 1;
  }
  return 0;
}
