#include "picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "layout.h"
#include "shift_jis.h"
#include "svg.h"
#include "text/fields.h"

namespace kavo::preview {
namespace {

constexpr double kPi = 3.14159265358979323846;

constexpr std::string_view kFonts =
    "IPAGothic, 'Noto Sans CJK JP', 'Yu Gothic', Meiryo, 'MS Gothic', sans-serif";
constexpr std::string_view kLineColour = "#555555";
constexpr std::string_view kDimensionColour = "#2563eb";
constexpr std::string_view kBeforeFill = "#e5e7eb";
constexpr std::string_view kBeforeStroke = "#9ca3af";
constexpr std::string_view kBeforeText = "#6b7280";
constexpr std::string_view kAfterFill = "#fed7aa";
constexpr std::string_view kAfterStroke = "#ea580c";
constexpr std::string_view kAfterText = "#9a3412";
constexpr std::string_view kStayStroke = "#334155";
constexpr std::string_view kNoteText = "#334155";

// What the picture draws with: the layout, and the SVG written so far.
struct Canvas {
  const Layout& layout;
  Svg svg;
  LeadByteTable lead = Cp932LeadBytes();
};

// Bytes of the Shift-JIS character at `i`: 2 from a lead byte on, unless the text ends there.
std::size_t CharacterSize(const LeadByteTable& lead, std::string_view bytes, std::size_t i) {
  return lead[static_cast<unsigned char>(bytes[i])] && i + 1 < bytes.size() ? 2 : 1;
}

// A dimension text laid out as the CAD does it: one cell per character over `length` pixels
// (a double-byte character takes two half cells), each glyph centred in its cell.
void WriteCells(Canvas& canvas, std::string_view bytes, double length, double fontSize) {
  std::size_t halfCells = 0;
  for (std::size_t i = 0; i < bytes.size(); i += CharacterSize(canvas.lead, bytes, i)) {
    halfCells += CharacterSize(canvas.lead, bytes, i);
  }
  const double pitch = length / static_cast<double>(std::max<std::size_t>(halfCells, 1));
  std::size_t cell = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t size = CharacterSize(canvas.lead, bytes, i);
    if (bytes[i] != ' ') {
      // A full-width glyph is about one em wide.
      const double width = static_cast<double>(size) * pitch;
      const double x = static_cast<double>(cell) * pitch +
                       (width - static_cast<double>(size) * 0.5 * fontSize) / 2.0;
      canvas.svg.Span(x, ShiftJisToUtf8(bytes.substr(i, size)));
    }
    cell += size;
    i += size;
  }
}

// The text of a record, along its text vector: fitted into cells over the vector's length
// when `fit`, else at its natural width.
void DrawText(Canvas& canvas, std::size_t panel, const Text& text, bool fit,
              std::string_view attributes) {
  const double scale = canvas.layout.scale;
  const double height = text.height * scale;
  const double fontSize = 0.78 * height;
  const double length = std::hypot(text.vector.x, text.vector.y) * scale;
  const double degrees = -std::atan2(text.vector.y, text.vector.x) * 180.0 / kPi;
  canvas.svg.OpenText(canvas.layout.Map(panel, text.anchor), degrees, -0.18 * height, fontSize,
                      attributes);
  if (!fit || length <= 0.0) {
    canvas.svg += Escape(ShiftJisToUtf8(text.text));
  } else {
    WriteCells(canvas, text.text, length, fontSize);
  }
  canvas.svg.CloseText();
}

void DrawRectangle(Canvas& canvas, std::size_t panel, const Text& text,
                   std::string_view attributes) {
  Corners corners = RectangleOf(text);
  for (Point& p : corners) p = canvas.layout.Map(panel, p);
  canvas.svg.Polygon(corners, attributes);
}

// A text that only turned in place: a small half-circle arrow just beyond its old top edge (the
// side on the left of its old text vector), clear of the text and of its dimension line.
void DrawTurn(Canvas& canvas, Point a, const Text& before, const Text& after,
              std::string_view arrow) {
  const double length = std::hypot(before.vector.x, before.vector.y);
  const Point up =
      length > 0.0 ? Point{-before.vector.y / length, -before.vector.x / length} : Point{0.0, -1.0};
  const double away = after.height * canvas.layout.scale / 2.0 + 9.0;
  const Point c{a.x + up.x * away, a.y + up.y * away};
  const double r = 5.0;
  canvas.svg += "<path d=\"M" + Num(c.x - r) + "," + Num(c.y) + " A" + Num(r) + "," + Num(r) +
                " 0 1 1 " + Num(c.x + r) + "," + Num(c.y + 0.5) + "\" " + std::string(arrow) +
                "/>\n";
}

// The arrow from a text's old place to its new one: from the edge of the old rectangle to the
// edge of the new one, or from centre to centre where they touch; a half-turn sign where the
// text only turned in place.
void DrawMove(Canvas& canvas, std::size_t panel, const Text& before, const Text& after) {
  const Point from = Centre(RectangleOf(before));
  const Point to = Centre(RectangleOf(after));
  const Point a = canvas.layout.Map(panel, from);
  const Point b = canvas.layout.Map(panel, to);
  const std::string arrow = "class=\"arrow\" stroke=\"" + std::string(kAfterStroke) +
                            "\" stroke-width=\"1.4\" fill=\"none\" marker-end=\"url(#arrow)\"";
  if (std::hypot(b.x - a.x, b.y - a.y) < 3.0) return DrawTurn(canvas, a, before, after, arrow);
  const double leave = ClipToRectangle(before, from, to).second;
  const double reach = ClipToRectangle(after, from, to).first;
  const auto at = [&](double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
  Point start = a;
  Point end = b;
  if (leave < reach && std::hypot(b.x - a.x, b.y - a.y) * (reach - leave) >= 10.0) {
    start = at(leave);
    end = at(reach);
  }
  canvas.svg.Line(start, end, arrow);
}

// The heading: the title, then how many of the dimension texts the run moved.
std::string Heading(const Drawing& before, const Drawing& after, std::string_view title) {
  std::size_t dimensionTexts = 0;
  std::size_t moved = 0;
  for (std::size_t i = 0; i < before.texts.size(); ++i) {
    if (!before.texts[i].dimension) continue;
    ++dimensionTexts;
    if (before.texts[i].record != after.texts[i].record) ++moved;
  }
  return Escape(title) + (title.empty() ? "" : ": ") + std::to_string(moved) + " of " +
         std::to_string(dimensionTexts) + " dimension texts moved";
}

void DrawHead(Canvas& canvas, const std::string& heading) {
  const double width = canvas.layout.width;
  const double height = canvas.layout.height;
  Svg& svg = canvas.svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\" font-family=\"" +
         std::string(kFonts) + "\">\n";
  svg += "<title>" + heading + "</title>\n";
  svg +=
      "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" "
      "markerWidth=\"5\" markerHeight=\"5\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" "
      "fill=\"" +
      std::string(kAfterStroke) + "\"/></marker></defs>\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text class=\"title\" x=\"" + Num(kMargin) + "\" y=\"26\" font-size=\"16\" " +
         "fill=\"#111827\">" + heading + "</text>\n";
}

// Panels show parts of the drawing far apart; each says where its lower left corner lies.
void DrawPanelFrames(Canvas& canvas) {
  const Layout& layout = canvas.layout;
  if (layout.panels.size() <= 1) return;
  Svg& svg = canvas.svg;
  svg += "<g class=\"panels\" font-size=\"10\" fill=\"#6b7280\">\n";
  for (const Panel& panel : layout.panels) {
    const double w = layout.FrameWidth(panel);
    const double h = layout.FrameHeight(panel);
    svg += "<rect x=\"" + Num(panel.left) + "\" y=\"" + Num(panel.top) + "\" width=\"" + Num(w) +
           "\" height=\"" + Num(h) + "\" rx=\"4\" fill=\"none\" stroke=\"#cbd5e1\" " +
           "stroke-dasharray=\"4 3\"/>\n";
    svg += "<text x=\"" + Num(panel.left + 3) + "\" y=\"" + Num(panel.top + h + 11) + "\">(" +
           Num(panel.box.minX) + ", " + Num(panel.box.minY) + ")</text>\n";
  }
  svg += "</g>\n";
}

void DrawLines(Canvas& canvas, const Drawing& before) {
  const Layout& layout = canvas.layout;
  canvas.svg += "<g class=\"lines\" stroke=\"" + std::string(kLineColour) + "\" fill=\"none\">\n";
  for (const Item& item : layout.items) {
    if (item.kind == Kind::kLine) {
      const Segment& line = before.lines[item.index];
      canvas.svg.Line(layout.Map(item.panel, line.a), layout.Map(item.panel, line.b), "");
    } else if (item.kind == Kind::kCircle) {
      const Circle& c = before.circles[item.index];
      canvas.svg.Circle(layout.Map(item.panel, c.centre), c.radius * layout.scale);
    }
  }
  canvas.svg += "</g>\n";
}

// Dimension lines with short ticks across their ends, as a CAD draws them.
void DrawDimensionLines(Canvas& canvas, const Drawing& before) {
  const Layout& layout = canvas.layout;
  canvas.svg += "<g class=\"dimension-lines\" stroke=\"" + std::string(kDimensionColour) +
                "\" stroke-width=\"1.5\">\n";
  for (const Item& item : layout.items) {
    if (item.kind != Kind::kDimensionLine) continue;
    const Point a = layout.Map(item.panel, before.dimensionLines[item.index].a);
    const Point b = layout.Map(item.panel, before.dimensionLines[item.index].b);
    canvas.svg.Line(a, b, "");
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0.0) continue;
    const Point tick{(b.y - a.y) / length * 5.0 + (b.x - a.x) / length * 5.0,
                     -(b.x - a.x) / length * 5.0 + (b.y - a.y) / length * 5.0};
    for (const Point& end : {a, b}) {
      canvas.svg.Line(Point{end.x - tick.x, end.y - tick.y}, Point{end.x + tick.x, end.y + tick.y},
                      "");
    }
  }
  canvas.svg += "</g>\n";
}

// A text outside a dimension as it is; a dimension text the run left dashed where it stands;
// a moved one grey where it was and orange where it went, with its anchor points and an arrow.
void DrawTextItem(Canvas& canvas, std::size_t panel, const Text& old, const Text& now) {
  Svg& svg = canvas.svg;
  if (!old.dimension) {
    svg += "<g class=\"note\">\n";
    DrawText(canvas, panel, now, false, "fill=\"" + std::string(kNoteText) + "\"");
  } else if (old.record == now.record) {
    svg += "<g class=\"text unmoved\">\n";
    DrawRectangle(canvas, panel, now,
                  "class=\"after\" " + Paint(kStayStroke, "none") + " stroke-dasharray=\"3 2\"");
    DrawText(canvas, panel, now, true, "class=\"after\" fill=\"" + std::string(kStayStroke) + "\"");
  } else {
    svg += "<g class=\"text moved\">\n";
    DrawRectangle(canvas, panel, old, "class=\"before\" " + Paint(kBeforeStroke, kBeforeFill));
    DrawText(canvas, panel, old, true,
             "class=\"before\" fill=\"" + std::string(kBeforeText) + "\"");
    DrawRectangle(canvas, panel, now,
                  "class=\"after\" " + Paint(kAfterStroke, kAfterFill) + " fill-opacity=\"0.7\"");
    DrawText(canvas, panel, now, true, "class=\"after\" fill=\"" + std::string(kAfterText) + "\"");
    // The anchor points: which corner each record names.
    svg.Dot(canvas.layout.Map(panel, old.anchor), 2.2, kBeforeStroke);
    svg.Dot(canvas.layout.Map(panel, now.anchor), 2.2, kAfterStroke);
    DrawMove(canvas, panel, old, now);
  }
  svg += "</g>\n";
}

void DrawTexts(Canvas& canvas, const Drawing& before, const Drawing& after) {
  canvas.svg += "<g class=\"texts\">\n";
  for (const Item& item : canvas.layout.items) {
    if (item.kind != Kind::kText) continue;
    DrawTextItem(canvas, item.panel, before.texts[item.index], after.texts[item.index]);
  }
  canvas.svg += "</g>\n";
}

// A scale bar of a round length near 80 pixels, in the drawing's own units, at the right.
void DrawScaleBar(Canvas& canvas, double y) {
  const double scale = canvas.layout.scale;
  const double target = 80.0 / scale;
  const double power = std::pow(10.0, std::floor(std::log10(target)));
  double length = power;
  for (double step : {2.0, 5.0, 10.0}) {
    if (step * power <= target) length = step * power;
  }
  const double bar = length * scale;
  const double right = canvas.layout.width - kMargin;
  canvas.svg += "<path d=\"M" + Num(right - bar) + "," + Num(y - 8) + " v5 h" + Num(bar) +
                " v-5\" stroke=\"#111827\" fill=\"none\"/>\n";
  char number[32];
  const auto end = std::to_chars(number, number + sizeof number, length);
  canvas.svg += "<text x=\"" + Num(right - bar - 6) + "\" y=\"" + Num(y) +
                "\" text-anchor=\"end\">" + std::string(number, end.ptr) +
                " drawing units</text>\n";
}

// The legend: a swatch for each kind of rectangle and the dimension line, then the scale bar.
void DrawLegend(Canvas& canvas) {
  Svg& svg = canvas.svg;
  double x = kMargin;
  const double y = canvas.layout.footerTop + 20.0;
  const auto swatch = [&](std::string_view stroke, std::string_view fill, std::string_view dash,
                          std::string_view label) {
    svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y - 9) + "\" width=\"18\" height=\"10\" " +
           Paint(stroke, fill) + std::string(dash) + "/>\n";
    svg +=
        "<text x=\"" + Num(x + 24) + "\" y=\"" + Num(y) + "\">" + std::string(label) + "</text>\n";
    x += 34.0 + 7.0 * static_cast<double>(label.size());
  };
  svg += "<g class=\"legend\" font-size=\"12\" fill=\"#111827\">\n";
  swatch(kBeforeStroke, kBeforeFill, "", "before the run");
  swatch(kAfterStroke, kAfterFill, "", "after the run");
  swatch(kStayStroke, "none", " stroke-dasharray=\"3 2\"", "not moved");
  svg.Line(Point{x, y - 4}, Point{x + 18, y - 4},
           "stroke=\"" + std::string(kDimensionColour) + "\" stroke-width=\"1.5\"");
  svg += "<text x=\"" + Num(x + 24) + "\" y=\"" + Num(y) + "\">dimension line</text>\n";
  DrawScaleBar(canvas, y);
  svg += "</g>\n";
}

}  // namespace

std::string DrawPicture(const Drawing& before, const Drawing& after, std::string_view title) {
  const Layout layout = LayOut(before, after);
  Canvas canvas{layout, Svg{}};
  DrawHead(canvas, Heading(before, after, title));
  DrawPanelFrames(canvas);
  DrawLines(canvas, before);
  DrawDimensionLines(canvas, before);
  DrawTexts(canvas, before, after);
  DrawLegend(canvas);
  canvas.svg += "</svg>\n";
  return canvas.svg.Take();
}

}  // namespace kavo::preview
