// The plane geometry of the preview, in drawing units with y pointing up: boxes that bound
// what is drawn, and the rectangle each text covers. Nothing here knows about pixels.
//
// A text's rectangle runs from its anchor along its text vector and is the text height wide on
// the left of that vector; a text without a direction stands upright.
#pragma once

#include <array>
#include <limits>
#include <utility>

#include "drawing.h"

namespace kavo::preview {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// An axis-parallel box; empty until something is added.
struct Box {
  double minX = kInfinity;
  double minY = kInfinity;
  double maxX = -kInfinity;
  double maxY = -kInfinity;

  void Add(Point p);
  void Add(const Box& other);
  bool Empty() const { return minX > maxX; }
  double Width() const { return maxX - minX; }
  double Height() const { return maxY - minY; }
};

// A rectangle's corners in order: the anchor, the end of the text vector, then the two
// corners on the far side.
using Corners = std::array<Point, 4>;

Corners RectangleOf(const Text& text);
Box BoxOf(const Corners& corners);
Box BoxOf(const Segment& segment);
Box BoxOf(const Circle& circle);
Point Centre(const Corners& corners);

// The part [enter, exit] of the segment p0 + t (p1 - p0), t in [0, 1], that lies in the text's
// rectangle; enter > exit when it misses.
std::pair<double, double> ClipToRectangle(const Text& text, Point p0, Point p1);

}  // namespace kavo::preview
