// Writing the picture's SVG text. Points here are pixels on the picture (y down).
//
// Rules: a number in an attribute has two decimals at most and never reads "-0"; text and
// attribute values from a drawing are escaped for XML; each element ends its own line.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "drawing.h"
#include "geometry.h"

namespace kavo::preview {

// A number for an attribute.
std::string Num(double value);

// UTF-8 text made safe for XML content and attribute values.
std::string Escape(std::string_view text);

// The stroke and fill attributes.
std::string Paint(std::string_view stroke, std::string_view fill);

// The SVG text, written element by element in the order of the calls. `attributes` are
// written as given, after the element's own.
class Svg {
 public:
  // Appends text as it is: the elements this class has no call for.
  Svg& operator+=(std::string_view text);

  void Line(Point a, Point b, std::string_view attributes);
  void Polygon(const Corners& corners, std::string_view attributes);
  void Circle(Point centre, double radius);
  void Dot(Point centre, double radius, std::string_view colour);
  // The start of a <text> element at `at`, turned by `degrees`, its baseline `y` below it.
  void OpenText(Point at, double degrees, double y, double fontSize, std::string_view attributes);
  void Span(double x, std::string_view utf8);
  void CloseText();

  std::string Take() { return std::move(m_out); }

 private:
  void EndElement(std::string_view attributes);

  std::string m_out;
};

}  // namespace kavo::preview
