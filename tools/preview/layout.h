// Where everything goes on the picture. Parts of a drawing far apart get a panel each instead
// of shrinking to dots in one huge frame; all panels share one scale and stand side by side.
//
// Rules: an item is a line, a dimension line, a circle, or a text with its old and its new
// rectangle together (so that an arrow never runs between panels). Groups of items apart by
// more than a quarter of the largest item, across one axis and then the other, become panels.
// The scale is the largest at which the panels fit kMaxPanelsWidth x kMaxPanelsHeight pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "drawing.h"
#include "geometry.h"

namespace kavo::preview {

// Sizes on the picture, in pixels.
inline constexpr double kMaxPanelsWidth = 1000.0;
inline constexpr double kMaxPanelsHeight = 600.0;
inline constexpr double kMinWidth = 680.0;  // room for the legend
inline constexpr double kMargin = 20.0;
inline constexpr double kPanelGap = 28.0;
inline constexpr double kPanelPad = 14.0;
inline constexpr double kHeader = 40.0;
inline constexpr double kFooter = 46.0;
inline constexpr double kPanelLabel = 14.0;  // below each panel, when there are several

enum class Kind { kLine, kDimensionLine, kCircle, kText };

// One thing to draw: the `index`-th of its kind in the drawing, in panel `panel`.
struct Item {
  Kind kind;
  std::size_t index;
  Box box;  // in drawing units
  std::size_t panel = 0;
};

// A panel: one group of items, drawn at the common scale with its own origin.
struct Panel {
  Box box;          // in drawing units
  double left = 0;  // pixels
  double top = 0;
};

struct Layout {
  std::vector<Item> items;  // lines, dimension lines, circles, then texts, each in file order
  std::vector<Panel> panels;
  double scale = 1.0;  // pixels per drawing unit
  double width = 0.0;  // of the whole picture, pixels
  double height = 0.0;
  double footerTop = 0.0;  // where the legend begins

  // A point of panel `panel` on the picture: y up in the drawing, down in SVG.
  Point Map(std::size_t panel, Point p) const;
  // A panel's frame in pixels, its padding included.
  double FrameWidth(const Panel& panel) const;
  double FrameHeight(const Panel& panel) const;
};

// `before` and `after` hold the same texts in the same order.
Layout LayOut(const Drawing& before, const Drawing& after);

}  // namespace kavo::preview
