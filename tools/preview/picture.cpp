#include "picture.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "shift_jis.h"
#include "text/fields.h"

namespace kavo::preview {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kPi = 3.14159265358979323846;

// Sizes on the picture, in pixels.
constexpr double kMaxPanelsWidth = 1000.0;
constexpr double kMaxPanelsHeight = 600.0;
constexpr double kMinWidth = 680.0;  // room for the legend
constexpr double kMargin = 20.0;
constexpr double kPanelGap = 28.0;
constexpr double kPanelPad = 14.0;
constexpr double kHeader = 40.0;
constexpr double kFooter = 46.0;
constexpr double kPanelLabel = 14.0;  // below each panel, when there are several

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

struct Box {
  double minX = kInfinity;
  double minY = kInfinity;
  double maxX = -kInfinity;
  double maxY = -kInfinity;

  void Add(Point p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  void Add(const Box& other) {
    if (other.Empty()) return;
    Add(Point{other.minX, other.minY});
    Add(Point{other.maxX, other.maxY});
  }
  bool Empty() const { return minX > maxX; }
  double Width() const { return maxX - minX; }
  double Height() const { return maxY - minY; }
};

using Corners = std::array<Point, 4>;

// The rectangle of a text: from the anchor along the text vector, and the text height wide on
// the left of it. A text without a direction stands upright.
Corners RectangleOf(const Text& text) {
  const double length = std::hypot(text.vector.x, text.vector.y);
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

Point Centre(const Corners& c) { return {(c[0].x + c[2].x) / 2.0, (c[0].y + c[2].y) / 2.0}; }

// The part [enter, exit] of the segment p0 + t (p1 - p0), t in [0, 1], that lies in the text's
// rectangle, worked out in the rectangle's own axes; enter > exit when it misses.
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
    if (step == 0.0) {
      if (start < low || start > high) return {1.0, 0.0};
      continue;
    }
    double t0 = (low - start) / step;
    double t1 = (high - start) / step;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    exit = std::min(exit, t1);
  }
  return {enter, exit};
}

// Cuts the items into groups that lie apart, at gaps wider than `gap` across one axis and then
// the other, until no such gap is left: far-apart parts of a selection get panels of their
// own instead of shrinking to dots in one huge frame.
void Cluster(const std::vector<Box>& boxes, std::vector<std::size_t> members, bool alongX,
             bool otherAxisTried, double gap, std::vector<std::vector<std::size_t>>& clusters) {
  const auto low = [&](std::size_t i) { return alongX ? boxes[i].minX : boxes[i].minY; };
  const auto high = [&](std::size_t i) { return alongX ? boxes[i].maxX : boxes[i].maxY; };
  std::stable_sort(members.begin(), members.end(),
                   [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
  std::vector<std::vector<std::size_t>> groups;
  double reach = -kInfinity;
  for (std::size_t i : members) {
    if (groups.empty() || low(i) > reach + gap) {
      groups.emplace_back();
      reach = high(i);
    }
    groups.back().push_back(i);
    reach = std::max(reach, high(i));
  }
  if (groups.size() > 1) {
    for (auto& group : groups) Cluster(boxes, std::move(group), !alongX, false, gap, clusters);
  } else if (!otherAxisTried) {
    Cluster(boxes, std::move(members), !alongX, true, gap, clusters);
  } else {
    clusters.push_back(std::move(members));
  }
}

// A number for an attribute: two decimals at most, no "-0".
std::string Num(double value) {
  if (!(std::fabs(value) >= 0.005)) value = 0.0;
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string text(buffer, result.ptr);
  while (text.back() == '0') text.pop_back();
  if (text.back() == '.') text.pop_back();
  return text;
}

// UTF-8 text made safe for XML content and attribute values.
std::string Escape(std::string_view text) {
  std::string out;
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

// A panel: one group of items, drawn at the common scale with its own origin.
struct Panel {
  Box box;          // in drawing units
  double left = 0;  // pixels
  double top = 0;
};

class Svg {
 public:
  Svg(std::vector<Panel> panels, double scale) : m_panels(std::move(panels)), m_scale(scale) {}

  // A point of panel `panel` on the picture: y up in the drawing, down in SVG.
  Point Map(std::size_t panel, Point p) const {
    const Panel& frame = m_panels[panel];
    return {frame.left + kPanelPad + (p.x - frame.box.minX) * m_scale,
            frame.top + kPanelPad + (frame.box.maxY - p.y) * m_scale};
  }
  double Scale() const { return m_scale; }
  const std::vector<Panel>& Panels() const { return m_panels; }

  std::string& Out() { return m_out; }

  void Line(Point a, Point b, std::string_view attributes) {
    m_out += "<line x1=\"" + Num(a.x) + "\" y1=\"" + Num(a.y) + "\" x2=\"" + Num(b.x) + "\" y2=\"" +
             Num(b.y) + "\"";
    Attributes(attributes);
  }

  void Polygon(std::size_t panel, const Corners& corners, std::string_view attributes) {
    m_out += "<polygon points=\"";
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Point p = Map(panel, corners[i]);
      if (i > 0) m_out += ' ';
      m_out += Num(p.x) + "," + Num(p.y);
    }
    m_out += "\"";
    Attributes(attributes);
  }

  void Dot(Point p, double radius, std::string_view colour) {
    m_out += "<circle cx=\"" + Num(p.x) + "\" cy=\"" + Num(p.y) + "\" r=\"" + Num(radius) +
             "\" fill=\"" + std::string(colour) + "\"/>\n";
  }

  // The text of a record, along its text vector. A dimension text is laid out as the CAD
  // does it, one cell per character over the length of its text vector (a double-byte
  // character takes two half cells); other texts keep their natural width.
  void TextOf(std::size_t panel, const Text& text, bool fit, std::string_view attributes) {
    const Point at = Map(panel, text.anchor);
    const double height = text.height * m_scale;
    const double fontSize = 0.78 * height;
    const double length = std::hypot(text.vector.x, text.vector.y) * m_scale;
    const double degrees = -std::atan2(text.vector.y, text.vector.x) * 180.0 / kPi;
    m_out += "<text transform=\"translate(" + Num(at.x) + " " + Num(at.y) + ") rotate(" +
             Num(degrees) + ")\" y=\"" + Num(-0.18 * height) + "\" font-size=\"" + Num(fontSize) +
             "\" " + std::string(attributes) + ">";
    if (!fit || length <= 0.0) {
      m_out += Escape(ShiftJisToUtf8(text.text)) + "</text>\n";
      return;
    }
    // Half cells: 2 for a double-byte character, 1 for a single byte.
    const std::string_view bytes = text.text;
    std::size_t halfCells = 0;
    for (std::size_t i = 0; i < bytes.size(); i += CharacterSize(bytes, i)) {
      halfCells += CharacterSize(bytes, i);
    }
    const double pitch = length / static_cast<double>(std::max<std::size_t>(halfCells, 1));
    std::size_t cell = 0;
    for (std::size_t i = 0; i < bytes.size();) {
      const std::size_t size = CharacterSize(bytes, i);
      if (bytes[i] != ' ') {
        // Each glyph centred in its cell; a full-width glyph is about one em wide.
        const double width = static_cast<double>(size) * pitch;
        const double x = static_cast<double>(cell) * pitch +
                         (width - static_cast<double>(size) * 0.5 * fontSize) / 2.0;
        m_out += "<tspan x=\"" + Num(x) + "\">" + Escape(ShiftJisToUtf8(bytes.substr(i, size))) +
                 "</tspan>";
      }
      cell += size;
      i += size;
    }
    m_out += "</text>\n";
  }

 private:
  // Bytes of the Shift-JIS character at `i`: 2 from a lead byte on, unless the text ends there.
  std::size_t CharacterSize(std::string_view bytes, std::size_t i) const {
    return m_lead[static_cast<unsigned char>(bytes[i])] && i + 1 < bytes.size() ? 2 : 1;
  }

  void Attributes(std::string_view attributes) {
    if (!attributes.empty()) m_out += " " + std::string(attributes);
    m_out += "/>\n";
  }

  std::vector<Panel> m_panels;
  double m_scale;
  LeadByteTable m_lead = Cp932LeadBytes();
  std::string m_out;
};

std::string Paint(std::string_view stroke, std::string_view fill) {
  return "stroke=\"" + std::string(stroke) + "\" fill=\"" + std::string(fill) + "\"";
}

// The arrow from a text's old place to its new one: from the edge of the old rectangle to the
// edge of the new one, or from centre to centre where they touch; a half-turn sign where the
// text only turned in place.
void DrawMove(Svg& svg, std::size_t panel, const Text& before, const Text& after) {
  const Point from = Centre(RectangleOf(before));
  const Point to = Centre(RectangleOf(after));
  const Point a = svg.Map(panel, from);
  const Point b = svg.Map(panel, to);
  const std::string arrow = "class=\"arrow\" stroke=\"" + std::string(kAfterStroke) +
                            "\" stroke-width=\"1.4\" fill=\"none\" marker-end=\"url(#arrow)\"";
  if (std::hypot(b.x - a.x, b.y - a.y) < 3.0) {
    // Turned in place: a small half-circle arrow just beyond the text's old top edge (the side
    // on the left of its old text vector), clear of the text and of its dimension line.
    const double length = std::hypot(before.vector.x, before.vector.y);
    const Point up = length > 0.0 ? Point{-before.vector.y / length, -before.vector.x / length}
                                  : Point{0.0, -1.0};
    const double away = after.height * svg.Scale() / 2.0 + 9.0;
    const Point c{a.x + up.x * away, a.y + up.y * away};
    const double r = 5.0;
    svg.Out() += "<path d=\"M" + Num(c.x - r) + "," + Num(c.y) + " A" + Num(r) + "," + Num(r) +
                 " 0 1 1 " + Num(c.x + r) + "," + Num(c.y + 0.5) + "\" " + arrow + "/>\n";
    return;
  }
  const double leave = ClipToRectangle(before, from, to).second;
  const double reach = ClipToRectangle(after, from, to).first;
  const auto at = [&](double t) { return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
  Point start = a;
  Point end = b;
  if (leave < reach && std::hypot(b.x - a.x, b.y - a.y) * (reach - leave) >= 10.0) {
    start = at(leave);
    end = at(reach);
  }
  svg.Line(start, end, arrow);
}

void DrawLegend(Svg& svg, double top, double width) {
  std::string& out = svg.Out();
  double x = kMargin;
  const double y = top + 20.0;
  const auto swatch = [&](std::string_view stroke, std::string_view fill, std::string_view dash,
                          std::string_view label) {
    out += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y - 9) + "\" width=\"18\" height=\"10\" " +
           Paint(stroke, fill) + std::string(dash) + "/>\n";
    out +=
        "<text x=\"" + Num(x + 24) + "\" y=\"" + Num(y) + "\">" + std::string(label) + "</text>\n";
    x += 34.0 + 7.0 * static_cast<double>(label.size());
  };
  out += "<g class=\"legend\" font-size=\"12\" fill=\"#111827\">\n";
  swatch(kBeforeStroke, kBeforeFill, "", "before the run");
  swatch(kAfterStroke, kAfterFill, "", "after the run");
  swatch(kStayStroke, "none", " stroke-dasharray=\"3 2\"", "not moved");
  out += "<line x1=\"" + Num(x) + "\" y1=\"" + Num(y - 4) + "\" x2=\"" + Num(x + 18) + "\" y2=\"" +
         Num(y - 4) + "\" stroke=\"" + std::string(kDimensionColour) +
         "\" stroke-width=\"1.5\"/>\n";
  out += "<text x=\"" + Num(x + 24) + "\" y=\"" + Num(y) + "\">dimension line</text>\n";

  // A scale bar of a round length near 80 pixels, in the drawing's own units.
  const double target = 80.0 / svg.Scale();
  const double power = std::pow(10.0, std::floor(std::log10(target)));
  double length = power;
  for (double step : {2.0, 5.0, 10.0}) {
    if (step * power <= target) length = step * power;
  }
  const double bar = length * svg.Scale();
  const double right = width - kMargin;
  out += "<path d=\"M" + Num(right - bar) + "," + Num(y - 8) + " v5 h" + Num(bar) +
         " v-5\" stroke=\"#111827\" fill=\"none\"/>\n";
  char number[32];
  const auto end = std::to_chars(number, number + sizeof number, length);
  out += "<text x=\"" + Num(right - bar - 6) + "\" y=\"" + Num(y) + "\" text-anchor=\"end\">" +
         std::string(number, end.ptr) + " drawing units</text>\n";
  out += "</g>\n";
}

}  // namespace

std::string DrawPicture(const Drawing& before, const Drawing& after, std::string_view title) {
  // Everything to place, each with its box in drawing units. A text counts once, with its old
  // and its new rectangle together, so that an arrow never runs between panels.
  enum class Kind { kLine, kDimensionLine, kCircle, kText };
  std::vector<std::pair<Kind, std::size_t>> items;
  std::vector<Box> boxes;
  const auto add = [&](Kind kind, std::size_t index, Box box) {
    items.emplace_back(kind, index);
    boxes.push_back(box);
  };
  for (std::size_t i = 0; i < before.lines.size(); ++i) {
    Box box;
    box.Add(before.lines[i].a);
    box.Add(before.lines[i].b);
    add(Kind::kLine, i, box);
  }
  for (std::size_t i = 0; i < before.dimensionLines.size(); ++i) {
    Box box;
    box.Add(before.dimensionLines[i].a);
    box.Add(before.dimensionLines[i].b);
    add(Kind::kDimensionLine, i, box);
  }
  for (std::size_t i = 0; i < before.circles.size(); ++i) {
    const Circle& c = before.circles[i];
    Box box;
    box.Add(Point{c.centre.x - c.radius, c.centre.y - c.radius});
    box.Add(Point{c.centre.x + c.radius, c.centre.y + c.radius});
    add(Kind::kCircle, i, box);
  }
  for (std::size_t i = 0; i < before.texts.size(); ++i) {
    Box box = BoxOf(RectangleOf(before.texts[i]));
    box.Add(BoxOf(RectangleOf(after.texts[i])));
    add(Kind::kText, i, box);
  }

  // Groups apart by more than a quarter of the largest item get panels of their own.
  double largest = 0.0;
  for (const Box& box : boxes) largest = std::max({largest, box.Width(), box.Height()});
  std::vector<std::vector<std::size_t>> clusters;
  std::vector<std::size_t> all(items.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  if (!all.empty()) Cluster(boxes, all, true, false, largest * 0.25, clusters);

  std::vector<Panel> panels(clusters.size());
  std::vector<std::size_t> panelOf(items.size());
  double sumWidth = 0.0;
  double maxHeight = 0.0;
  for (std::size_t p = 0; p < clusters.size(); ++p) {
    for (std::size_t i : clusters[p]) {
      panels[p].box.Add(boxes[i]);
      panelOf[i] = p;
    }
    sumWidth += panels[p].box.Width();
    maxHeight = std::max(maxHeight, panels[p].box.Height());
  }

  // One scale for all panels, the largest that fits.
  const double count = static_cast<double>(panels.size());
  const double roomX = kMaxPanelsWidth - (count - 1.0) * kPanelGap - count * 2.0 * kPanelPad;
  const double roomY = kMaxPanelsHeight - 2.0 * kPanelPad;
  double scale = std::min(sumWidth > 0.0 ? roomX / sumWidth : kInfinity,
                          maxHeight > 0.0 ? roomY / maxHeight : kInfinity);
  if (!std::isfinite(scale) || scale <= 0.0) scale = 1.0;

  const double contentHeight = maxHeight * scale + 2.0 * kPanelPad;
  double left = kMargin;
  for (Panel& panel : panels) {
    panel.left = left;
    panel.top = kHeader + (contentHeight - (panel.box.Height() * scale + 2.0 * kPanelPad)) / 2.0;
    left += panel.box.Width() * scale + 2.0 * kPanelPad + kPanelGap;
  }
  const double width = std::max(kMinWidth, left - kPanelGap + kMargin);
  const double labels = panels.size() > 1 ? kPanelLabel : 0.0;
  const double height = kHeader + contentHeight + labels + kFooter;

  std::size_t dimensionTexts = 0;
  std::size_t moved = 0;
  for (std::size_t i = 0; i < before.texts.size(); ++i) {
    if (!before.texts[i].dimension) continue;
    ++dimensionTexts;
    if (before.texts[i].record != after.texts[i].record) ++moved;
  }

  Svg svg(std::move(panels), scale);
  std::string& out = svg.Out();
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
         Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\" font-family=\"" +
         std::string(kFonts) + "\">\n";
  const std::string heading = Escape(title) + (title.empty() ? "" : ": ") + std::to_string(moved) +
                              " of " + std::to_string(dimensionTexts) + " dimension texts moved";
  out += "<title>" + heading + "</title>\n";
  out +=
      "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"9\" refY=\"5\" "
      "markerWidth=\"5\" markerHeight=\"5\" orient=\"auto\"><path d=\"M0,0 L10,5 L0,10 z\" "
      "fill=\"" +
      std::string(kAfterStroke) + "\"/></marker></defs>\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  out += "<text class=\"title\" x=\"" + Num(kMargin) + "\" y=\"26\" font-size=\"16\" " +
         "fill=\"#111827\">" + heading + "</text>\n";

  if (svg.Panels().size() > 1) {
    // Panels show parts of the drawing far apart; each says where its lower left corner lies.
    out += "<g class=\"panels\" font-size=\"10\" fill=\"#6b7280\">\n";
    for (const Panel& panel : svg.Panels()) {
      const double w = panel.box.Width() * scale + 2.0 * kPanelPad;
      const double h = panel.box.Height() * scale + 2.0 * kPanelPad;
      out += "<rect x=\"" + Num(panel.left) + "\" y=\"" + Num(panel.top) + "\" width=\"" + Num(w) +
             "\" height=\"" + Num(h) + "\" rx=\"4\" fill=\"none\" stroke=\"#cbd5e1\" " +
             "stroke-dasharray=\"4 3\"/>\n";
      out += "<text x=\"" + Num(panel.left + 3) + "\" y=\"" + Num(panel.top + h + 11) + "\">(" +
             Num(panel.box.minX) + ", " + Num(panel.box.minY) + ")</text>\n";
    }
    out += "</g>\n";
  }

  out += "<g class=\"lines\" stroke=\"" + std::string(kLineColour) + "\" fill=\"none\">\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto [kind, index] = items[i];
    if (kind == Kind::kLine) {
      svg.Line(svg.Map(panelOf[i], before.lines[index].a),
               svg.Map(panelOf[i], before.lines[index].b), "");
    } else if (kind == Kind::kCircle) {
      const Circle& c = before.circles[index];
      const Point centre = svg.Map(panelOf[i], c.centre);
      out += "<circle cx=\"" + Num(centre.x) + "\" cy=\"" + Num(centre.y) + "\" r=\"" +
             Num(c.radius * scale) + "\"/>\n";
    }
  }
  out += "</g>\n";

  // Dimension lines with short ticks across their ends, as a CAD draws them.
  out += "<g class=\"dimension-lines\" stroke=\"" + std::string(kDimensionColour) +
         "\" stroke-width=\"1.5\">\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto [kind, index] = items[i];
    if (kind != Kind::kDimensionLine) continue;
    const Point a = svg.Map(panelOf[i], before.dimensionLines[index].a);
    const Point b = svg.Map(panelOf[i], before.dimensionLines[index].b);
    svg.Line(a, b, "");
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0.0) continue;
    const Point tick{(b.y - a.y) / length * 5.0 + (b.x - a.x) / length * 5.0,
                     -(b.x - a.x) / length * 5.0 + (b.y - a.y) / length * 5.0};
    for (const Point& end : {a, b}) {
      svg.Line(Point{end.x - tick.x, end.y - tick.y}, Point{end.x + tick.x, end.y + tick.y}, "");
    }
  }
  out += "</g>\n";

  out += "<g class=\"texts\">\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto [kind, index] = items[i];
    if (kind != Kind::kText) continue;
    const std::size_t panel = panelOf[i];
    const Text& old = before.texts[index];
    const Text& now = after.texts[index];
    if (!old.dimension) {
      out += "<g class=\"note\">\n";
      svg.TextOf(panel, now, false, "fill=\"" + std::string(kNoteText) + "\"");
    } else if (old.record == now.record) {
      out += "<g class=\"text unmoved\">\n";
      svg.Polygon(panel, RectangleOf(now),
                  "class=\"after\" " + Paint(kStayStroke, "none") + " stroke-dasharray=\"3 2\"");
      svg.TextOf(panel, now, true, "class=\"after\" fill=\"" + std::string(kStayStroke) + "\"");
    } else {
      out += "<g class=\"text moved\">\n";
      svg.Polygon(panel, RectangleOf(old), "class=\"before\" " + Paint(kBeforeStroke, kBeforeFill));
      svg.TextOf(panel, old, true, "class=\"before\" fill=\"" + std::string(kBeforeText) + "\"");
      svg.Polygon(panel, RectangleOf(now),
                  "class=\"after\" " + Paint(kAfterStroke, kAfterFill) + " fill-opacity=\"0.7\"");
      svg.TextOf(panel, now, true, "class=\"after\" fill=\"" + std::string(kAfterText) + "\"");
      // The anchor points: which corner each record names.
      svg.Dot(svg.Map(panel, old.anchor), 2.2, kBeforeStroke);
      svg.Dot(svg.Map(panel, now.anchor), 2.2, kAfterStroke);
      DrawMove(svg, panel, old, now);
    }
    out += "</g>\n";
  }
  out += "</g>\n";

  DrawLegend(svg, kHeader + contentHeight + labels, width);
  out += "</svg>\n";
  return std::move(out);
}

}  // namespace kavo::preview
