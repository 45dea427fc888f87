// Moving a dimension text against its dimension line. Every operation is one IEEE double
// operation in the order written here (the build forbids fused multiply-add), so the numbers
// come out digit for digit the same on every platform.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "filter/drawing_filter.h"
#include "text/number.h"
#include "text/number_format.h"

namespace kavo {
namespace {

// Values whose square is below 0.1 are taken as zero.
double SmallToZero(double value) { return value * value < 0.1 ? 0.0 : value; }

// +1 when the vector points right, or straight up (or is zero); -1 otherwise.
double DirectionSign(double x, double y) { return x > 0.0 || (x == 0.0 && y >= 0.0) ? 1.0 : -1.0; }

}  // namespace

CDrawingFilter::DimensionLine CDrawingFilter::ReadDimensionLine(std::string_view line) const {
  std::size_t pos = 0;
  const double x1 = NextFieldToDouble(line, pos, m_leadBytes);
  return ReadDimensionLine(x1, line, pos);
}

CDrawingFilter::DimensionLine CDrawingFilter::ReadDimensionLine(double x1, std::string_view line,
                                                                std::size_t pos) const {
  // A field the line lacks reads as empty, and so as 0.
  double rest[3];
  NextFieldsToDoubles(line, pos, m_leadBytes, rest);
  return {x1, rest[0], rest[1], rest[2]};
}

std::string_view CDrawingFilter::PlaceDimensionText(const DimensionLine* dimensionLine,
                                                    std::string_view textRecord) {
  std::size_t pos = 0;
  NextField(textRecord, pos, m_leadBytes);  // "cs"
  return PlaceDimensionText(dimensionLine, textRecord, pos);
}

std::string_view CDrawingFilter::PlaceDimensionText(std::string_view dimensionLine,
                                                    std::string_view textRecord) {
  const DimensionLine line = ReadDimensionLine(dimensionLine);
  return PlaceDimensionText(&line, textRecord);
}

std::string_view CDrawingFilter::PlaceDimensionText(const DimensionLine* dimensionLine,
                                                    std::string_view textRecord, std::size_t pos) {
  // The record's fields are taken one after the other, in a single scan of the record.
  double read[4];
  NextFieldsToDoubles(textRecord, pos, m_leadBytes, read);
  const double ax = SmallToZero(read[0]);
  const double ay = SmallToZero(read[1]);
  const double vx = SmallToZero(read[2]);
  const double vy = SmallToZero(read[3]);
  // The whole text, blanks inside it included, so that a moved record loses none of it.
  const std::string_view text = RestOfFields(textRecord, pos, m_leadBytes);

  const char mode = m_cMode;  // 0 for a mode that is none of the four
  std::string_view placed;
  if (mode == '1') {
    placed = TurnDimensionText(ax, ay, vx, vy, text);
    return placed.empty() ? textRecord : placed;
  }
  if (dimensionLine == nullptr) return textRecord;

  const auto [x1, y1, x2, y2] = *dimensionLine;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double sigma = DirectionSign(dx, dy) * DirectionSign(vx, vy);

  // Only a text that runs along its line is moved.
  const double q = std::fabs(dy * vx) - std::fabs(dx * vy);
  if (q * q > 0.01) return textRecord;

  const double length = std::sqrt(dx * dx + dy * dy);
  const double height = TextHeight();
  if (mode == '4' && length - m_dLengthLimit > 0.01) return textRecord;

  // Keep the anchor's coordinate along the line; mirror its coordinate across the line, and
  // shift it by the text height so the text's rectangle lands on its mirror image.
  const double ux = dx / length;
  const double uy = dy / length;
  const double rx = ax - x1;
  const double ry = ay - y1;
  const double along = ux * rx + uy * ry;
  const double across = ux * ry - uy * rx;
  const double b = -across - sigma * height;
  const double x = (along * ux - b * uy) + x1;
  const double y = (b * ux + along * uy) + y1;

  if (mode == '3' || mode == '4') {
    placed = WriteTextRecord(x, y, vx, vy, text);
  } else if (mode == '2') {
    placed = TurnDimensionText(x, y, vx, vy, text);
  }
  // No value (a line of zero length, say), or a mode that is none of the four: no move.
  return placed.empty() ? textRecord : placed;
}

std::string_view CDrawingFilter::TurnDimensionText(double x, double y, double vx, double vy,
                                                   std::string_view text) {
  // The end of the text vector, moved by the text height along its left-hand normal, with
  // the vector reversed: the text's rectangle turned half a turn about its centre.
  const double n = std::sqrt(vx * vx + vy * vy);
  const double d = TextHeight() / n;
  const double turnedX = (x + vx) - d * vy;
  const double turnedY = (d * vx + y) + vy;
  return WriteTextRecord(turnedX, turnedY, -vx, -vy, text);
}

std::string_view CDrawingFilter::WriteTextRecord(double x, double y, double vx, double vy,
                                                 std::string_view text) {
  const double numbers[] = {x, y, vx, vy};
  // Room for the longest record first, written through a pointer: no growth checks for every
  // piece. The string only ever grows, so from record to record it is not even filled.
  const std::size_t room = 2 + std::size(numbers) * (1 + kG15BufferSize) + 1 + text.size();
  if (m_strPlaced.size() < room) m_strPlaced.resize(room);
  char* const begin = m_strPlaced.data();
  char* out = begin;
  *out++ = 'c';
  *out++ = 's';
  for (double value : numbers) {
    if (!std::isfinite(value)) return {};
    *out++ = ' ';
    out += FormatG15(value, out);
  }
  *out++ = ' ';
  out = std::copy(text.begin(), text.end(), out);
  return std::string_view(begin, static_cast<std::size_t>(out - begin));
}

}  // namespace kavo
