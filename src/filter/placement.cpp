#include "filter/placement.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "text/number_format.h"

namespace kavo {
namespace {

// Values whose square is below 0.1 are taken as zero.
double SmallToZero(double value) { return value * value < 0.1 ? 0.0 : value; }

// +1 when the vector points right, or straight up (or is zero); -1 otherwise.
double DirectionSign(double x, double y) { return x > 0.0 || (x == 0.0 && y >= 0.0) ? 1.0 : -1.0; }

// Writes "cs X Y VX VY text" at `out`, which has the room of PlacedRecordRoom; returns its
// length, 0 when a number is not finite. Through a pointer: no growth checks for every piece.
std::size_t WriteTextRecord(double x, double y, double vx, double vy, std::string_view text,
                            char* const begin) {
  const double numbers[] = {x, y, vx, vy};
  char* out = begin;
  *out++ = 'c';
  *out++ = 's';
  for (double value : numbers) {
    if (!std::isfinite(value)) return 0;
    *out++ = ' ';
    out += FormatG15(value, out);
  }
  *out++ = ' ';
  out = std::copy(text.begin(), text.end(), out);
  return static_cast<std::size_t>(out - begin);
}

// The record of the half turn of the text at (x, y) with text vector (vx, vy): the end of the
// text vector, moved by the text height along its left-hand normal, with the vector reversed,
// so the text's rectangle is turned half a turn about its centre.
std::size_t TurnDimensionText(double x, double y, double vx, double vy, std::string_view text,
                              double height, char* out) {
  const double n = std::sqrt(vx * vx + vy * vy);
  const double d = height / n;
  const double turnedX = (x + vx) - d * vy;
  const double turnedY = (d * vx + y) + vy;
  return WriteTextRecord(turnedX, turnedY, -vx, -vy, text, out);
}

}  // namespace

PlacementMode ParsePlacementMode(std::string_view argument) {
  for (const ModeName& name : kModeNames) {
    if (argument == name.argument) return name.mode;
  }
  return PlacementMode::kNone;
}

std::optional<std::string_view> PlaceDimensionText(PlacementMode mode,
                                                   const std::optional<DimensionLine>& line,
                                                   const DimensionText& text, double height,
                                                   double lengthLimit, std::string& buffer) {
  // The buffer only ever grows, so from record to record it is not even filled.
  const std::size_t room = PlacedRecordRoom(text.text.size());
  if (buffer.size() < room) buffer.resize(room);
  const std::size_t size =
      PlaceDimensionTextAt(mode, line, text, height, lengthLimit, buffer.data());
  if (size == 0) return std::nullopt;
  return std::string_view(buffer.data(), size);
}

std::size_t PlaceDimensionTextAt(PlacementMode mode, const std::optional<DimensionLine>& line,
                                 const DimensionText& text, double height, double lengthLimit,
                                 char* out) {
  const double ax = SmallToZero(text.x);
  const double ay = SmallToZero(text.y);
  const double vx = SmallToZero(text.vx);
  const double vy = SmallToZero(text.vy);

  if (mode == PlacementMode::kTurn) {
    return TurnDimensionText(ax, ay, vx, vy, text.text, height, out);
  }
  if (mode == PlacementMode::kNone || !line) return 0;

  const auto [x1, y1, x2, y2] = *line;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  const double sigma = DirectionSign(dx, dy) * DirectionSign(vx, vy);

  // Only a text that runs along its line is moved.
  const double q = std::fabs(dy * vx) - std::fabs(dx * vy);
  if (q * q > 0.01) return 0;

  const double length = std::sqrt(dx * dx + dy * dy);
  if (mode == PlacementMode::kMirrorWithinLimit && length - lengthLimit > 0.01) {
    return 0;
  }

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

  if (mode == PlacementMode::kMirrorAndTurn) {
    return TurnDimensionText(x, y, vx, vy, text.text, height, out);
  }
  return WriteTextRecord(x, y, vx, vy, text.text, out);
}

}  // namespace kavo
