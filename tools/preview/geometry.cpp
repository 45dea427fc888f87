/*
 * Grows boxes from points, turns a text into its rectangle and clips a segment to that rectangle.
 * The box functions start from an empty box and add the extreme points. RectangleOf and
 * ClipToRectangle both measure the height along the text vector turned a quarter to the left, so
 * the two must change together.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>

namespace kavo::preview {

void Box::Add(Point p) {
  minX = std::min(minX, p.x);
  minY = std::min(minY, p.y);
  maxX = std::max(maxX, p.x);
  maxY = std::max(maxY, p.y);
}

void Box::Add(const Box& other) {
  // An empty box has infinite limits, and adding its corners as points would stretch this box to
  // infinity.
  if (other.Empty()) return;
  Add(Point{other.minX, other.minY});
  Add(Point{other.maxX, other.maxY});
}

Corners RectangleOf(const Text& text) {
  const double length = std::hypot(text.vector.x, text.vector.y);
  // Without a direction the rectangle shrinks to an upright line of the text height.
  const double nx = length > 0.0 ? -text.vector.y / length * text.height : 0.0;
  const double ny = length > 0.0 ? text.vector.x / length * text.height : text.height;
  const Point a = text.anchor;
  const Point b{a.x + text.vector.x, a.y + text.vector.y};
  return {a, b, Point{b.x + nx, b.y + ny}, Point{a.x + nx, a.y + ny}};
}

Box BoxOf(const Corners& corners) {
  Box box;
  for (const Point& p : corners) box.Add(p);
  return box;
}

Box BoxOf(const Segment& segment) {
  Box box;
  box.Add(segment.a);
  box.Add(segment.b);
  return box;
}

Box BoxOf(const Circle& circle) {
  Box box;
  box.Add(Point{circle.centre.x - circle.radius, circle.centre.y - circle.radius});
  box.Add(Point{circle.centre.x + circle.radius, circle.centre.y + circle.radius});
  return box;
}

Point Centre(const Corners& c) { return {(c[0].x + c[2].x) / 2.0, (c[0].y + c[2].y) / 2.0}; }

// Worked out in the rectangle's own axes: along the text vector, then across it.
std::pair<double, double> ClipToRectangle(const Text& text, Point p0, Point p1) {
  const double length = std::hypot(text.vector.x, text.vector.y);
  const Point u =
      length > 0.0 ? Point{text.vector.x / length, text.vector.y / length} : Point{1, 0};
  const Point n{-u.y, u.x};
  const Point r0{p0.x - text.anchor.x, p0.y - text.anchor.y};
  const Point d{p1.x - p0.x, p1.y - p0.y};
  double enter = 0.0;
  double exit = 1.0;
  const std::array<std::pair<Point, double>, 2> axes{{{u, length}, {n, text.height}}};
  for (const auto& [axis, extent] : axes) {
    const double start = r0.x * axis.x + r0.y * axis.y;
    const double step = d.x * axis.x + d.y * axis.y;
    const double low = std::min(0.0, extent);
    const double high = std::max(0.0, extent);
    // Parallel to these two sides there is no crossing to divide for: the segment misses, or this
    // axis sets no limit.
    if (step == 0.0) {
      if (start < low || start > high) return {1.0, 0.0};
      continue;
    }
    // Anchor (0, 0), vector (4, 0), height 2, from (-4, 1) to (4, 1): start is -4 and step 8,
    // giving 0.5 to 1.
    double t0 = (low - start) / step;
    double t1 = (high - start) / step;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
  }
  return {enter, exit};
}

}  // namespace kavo::preview
