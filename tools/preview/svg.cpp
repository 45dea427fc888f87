/*
 * Builds the picture's SVG by appending to one string, so call order is both document order and
 * paint order. Coordinates pass through Num on the way in. Shapes are written complete in one
 * call, while a text element stays open from OpenText to CloseText, with its content appended in
 * between.
 */
#include "svg.h"

#include <charconv>
#include <cmath>

namespace kavo::preview {

std::string Num(double value) {
  // The negated test also catches NaN. It turns -0.004 into 0, which would otherwise print as
  // "-0.00" and be trimmed to "-0".
  if (!(std::fabs(value) >= 0.005)) value = 0.0;
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  // Two decimals are present for any finite value, so trimming zeros stops at the point: "100.00"
  // becomes "100." and then "100", not "1".
  std::string text(buffer, result.ptr);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string Escape(std::string_view text) {
  std::string out;
  // Going byte by byte is fine for UTF-8, since bytes of multi-byte characters are all 0x80 or
  // above.
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML 1.0 allows no control characters but the tab.
        out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? '?' : c;
    }
  }
  return out;
}

std::string Paint(std::string_view stroke, std::string_view fill) {
  return "stroke=\"" + std::string(stroke) + "\" fill=\"" + std::string(fill) + "\"";
}

Svg& Svg::operator+=(std::string_view text) {
  m_out += text;
  return *this;
}

void Svg::Line(Point a, Point b, std::string_view attributes) {
  m_out += "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" +
           Num(b.y) + "\"";
  EndElement(attributes);
}

void Svg::Polygon(const Corners& corners, std::string_view attributes) {
  m_out += "<polygon points=\"";
  for (std::size_t i = 0; i < corners.size(); ++i) {
    if (i > 0) m_out += ' ';
    m_out += Num(corners[i].x) + "," + Num(corners[i].y);
  }
  m_out += "\"";
  EndElement(attributes);
}

// Sets no paint of its own, so stroke and fill come from the enclosing group.
void Svg::Circle(Point centre, double radius) {
  m_out += "<circle cx=\"" + Num(centre.x) + "\" cy=\"" + Num(centre.y) + "\" r=\"" + Num(radius) +
           "\"/>\n";
}

void Svg::Dot(Point centre, double radius, std::string_view colour) {
  m_out += "<circle cx=\"" + Num(centre.x) + "\" cy=\"" + Num(centre.y) + "\" r=\"" + Num(radius) +
           "\" fill=\"" + std::string(colour) + "\"/>\n";
}

// Translating before rotating turns the text about `at`, and `y` then shifts the baseline across
// the turned text.
void Svg::OpenText(Point at, double degrees, double y, double fontSize,
                   std::string_view attributes) {
  m_out += "<text transform=\"translate(" + Num(at.x) + " " + Num(at.y) + ") rotate(" +
           Num(degrees) + ")\" y=\"" + Num(y) + "\" font-size=\"" + Num(fontSize) + "\" " +
           std::string(attributes) + ">";
}

// `x` is absolute along the turned baseline, so a glyph's place doesn't depend on the widths of
// those before it.
void Svg::Span(double x, std::string_view utf8) {
  m_out += "<tspan x=\"" + Num(x) + "\">" + Escape(utf8) + "</tspan>";
}

void Svg::CloseText() { m_out += "</text>\n"; }

void Svg::EndElement(std::string_view attributes) {
  if (!attributes.empty()) {
    m_out += ' ';
    m_out += attributes;
  }
  m_out += "/>\n";
}

}  // namespace kavo::preview
