// What the preview draws, read from one exchange file: the lines, circles and texts of the
// drawing in its own coordinates, with each text's height worked out as the filter does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavo::preview {

struct Point {
  double x = 0.0;
  double y = 0.0;
};

struct Segment {
  Point a;
  Point b;
};

struct Circle {
  Point centre;
  double radius = 0.0;
};

// A text record ("cs" or "ch"): the text runs from the anchor along the text vector and is
// `height` wide on the left of it.
struct Text {
  Point anchor;
  Point vector;
  double height = 0.0;
  std::string text;        // the record's text after its fourth value, Shift-JIS as read
  std::string record;      // the whole record, to tell whether the run changed it
  bool dimension = false;  // a "cs" record inside a message block: one the filter places
};

struct Drawing {
  std::vector<Segment> lines;
  std::vector<Segment> dimensionLines;
  std::vector<Circle> circles;
  std::vector<Text> texts;  // every "cs" record, and the "ch" records, in file order
};

// Reads the exchange file `name`; throws FileError when it cannot be read.
Drawing ReadDrawing(std::string_view name);

}  // namespace kavo::preview
