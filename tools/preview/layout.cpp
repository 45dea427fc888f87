/*
 * Turns two readings of a drawing into a finished picture layout. Each thing to draw becomes an
 * item with a box, the items are split into clusters at wide gaps, each cluster becomes a panel,
 * and the panels get a common scale and their pixel positions. Clusters hold positions in the item
 * list, so that list must keep its order until the panels are assigned. Map and the frame sizes
 * depend on the scale found last.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace kavo::preview {
namespace {

using Cluster = std::vector<std::size_t>;  // indices into the items

// Lines and circles come from `before` alone. `after` is indexed by the positions of `before`, so
// it needs at least as many texts.
std::vector<Item> CollectItems(const Drawing& before, const Drawing& after) {
  std::vector<Item> items;
  for (std::size_t i = 0; i < before.lines.size(); ++i) {
    items.push_back({Kind::kLine, i, BoxOf(before.lines[i])});
  }
  for (std::size_t i = 0; i < before.dimensionLines.size(); ++i) {
    items.push_back({Kind::kDimensionLine, i, BoxOf(before.dimensionLines[i])});
  }
  for (std::size_t i = 0; i < before.circles.size(); ++i) {
    items.push_back({Kind::kCircle, i, BoxOf(before.circles[i])});
  }
  for (std::size_t i = 0; i < before.texts.size(); ++i) {
    Box box = BoxOf(RectangleOf(before.texts[i]));
    box.Add(BoxOf(RectangleOf(after.texts[i])));
    items.push_back({Kind::kText, i, box});
  }
  return items;
}

// Cuts `members` into groups at gaps wider than `gap` across one axis, then each group across
// the other, until no such gap is left.
void Split(const std::vector<Item>& items, Cluster members, bool alongX, bool otherAxisTried,
           double gap, std::vector<Cluster>& clusters) {
  const auto low = [&](std::size_t i) { return alongX ? items[i].box.minX : items[i].box.minY; };
  const auto high = [&](std::size_t i) { return alongX ? items[i].box.maxX : items[i].box.maxY; };
  std::stable_sort(members.begin(), members.end(),
                   [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
  std::vector<Cluster> groups;
  double reach = -kInfinity;
  for (std::size_t i : members) {
    // With a gap of 2.5, spans 0 to 10, 11 to 20 and 30 to 40 make two groups: 11 is within 12.5,
    // but 30 is beyond 22.5. A gap of exactly 2.5 does not cut.
    if (groups.empty() || low(i) > reach + gap) {
      groups.emplace_back();
      reach = high(i);
    }
    groups.back().push_back(i);
    // A long item may reach past those sorted after it, so the furthest end counts, not the
    // latest.
    reach = std::max(reach, high(i));
  }
  if (groups.size() > 1) {
    // A cut can open new gaps across the other axis, so both axes are tried afresh; a group is
    // final once neither cuts it.
    for (auto& group : groups) Split(items, std::move(group), !alongX, false, gap, clusters);
  } else if (!otherAxisTried) {
    Split(items, std::move(members), !alongX, true, gap, clusters);
  } else {
    clusters.push_back(std::move(members));
  }
}

std::vector<Cluster> Clusters(const std::vector<Item>& items) {
  double largest = 0.0;
  for (const Item& item : items) largest = std::max({largest, item.box.Width(), item.box.Height()});
  std::vector<Cluster> clusters;
  Cluster all(items.size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  // Without items Split would still add one empty cluster, and its panel's box would have infinite
  // limits.
  if (!all.empty()) Split(items, all, true, false, largest * 0.25, clusters);
  return clusters;
}

// The panels' boxes, and each item's panel.
std::vector<Panel> PanelsOf(const std::vector<Cluster>& clusters, std::vector<Item>& items) {
  std::vector<Panel> panels(clusters.size());
  for (std::size_t p = 0; p < clusters.size(); ++p) {
    for (std::size_t i : clusters[p]) {
      panels[p].box.Add(items[i].box);
      items[i].panel = p;
    }
  }
  return panels;
}

// One scale for all panels, the largest that fits.
double ScaleFor(const std::vector<Panel>& panels, double sumWidth, double maxHeight) {
  const double count = static_cast<double>(panels.size());
  // Gaps and padding do not scale, so they come off first: two panels leave 1000 - 28 - 56 = 916
  // pixels for the drawing itself.
  const double roomX = kMaxPanelsWidth - (count - 1.0) * kPanelGap - count * 2.0 * kPanelPad;
  const double roomY = kMaxPanelsHeight - 2.0 * kPanelPad;
  const double scale = std::min(sumWidth > 0.0 ? roomX / sumWidth : kInfinity,
                                maxHeight > 0.0 ? roomY / maxHeight : kInfinity);
  // Items without any extent give an infinite scale, and 19 panels leave -36 pixels across; both
  // cases end at 1.0.
  return !std::isfinite(scale) || scale <= 0.0 ? 1.0 : scale;
}

// The panels from left to right, each centred on the height of the tallest; then the size of
// the picture around them.
void PlacePanels(Layout& layout) {
  double sumWidth = 0.0;
  double maxHeight = 0.0;
  for (const Panel& panel : layout.panels) {
    sumWidth += panel.box.Width();
    maxHeight = std::max(maxHeight, panel.box.Height());
  }
  // Must come before the loop below, since FrameWidth and FrameHeight read the scale.
  layout.scale = ScaleFor(layout.panels, sumWidth, maxHeight);

  const double contentHeight = maxHeight * layout.scale + 2.0 * kPanelPad;
  double left = kMargin;
  for (Panel& panel : layout.panels) {
    panel.left = left;
    panel.top = kHeader + (contentHeight - layout.FrameHeight(panel)) / 2.0;
    left += layout.FrameWidth(panel) + kPanelGap;
  }
  // The loop leaves one gap too many after the last panel, taken back here. Without panels the sum
  // is 12, and kMinWidth applies.
  layout.width = std::max(kMinWidth, left - kPanelGap + kMargin);
  const double labels = layout.panels.size() > 1 ? kPanelLabel : 0.0;
  layout.footerTop = kHeader + contentHeight + labels;
  layout.height = kHeader + contentHeight + labels + kFooter;
}

}  // namespace

Point Layout::Map(std::size_t panel, Point p) const {
  const Panel& frame = panels[panel];
  // Measuring down from maxY flips the y axis. With a box from 0 to 10 both ways, scale 2, left 20
  // and top 40, (0, 10) maps to (34, 54) and (10, 0) to (54, 74).
  return {frame.left + kPanelPad + (p.x - frame.box.minX) * scale,
          frame.top + kPanelPad + (frame.box.maxY - p.y) * scale};
}

double Layout::FrameWidth(const Panel& panel) const {
  return panel.box.Width() * scale + 2.0 * kPanelPad;
}

double Layout::FrameHeight(const Panel& panel) const {
  return panel.box.Height() * scale + 2.0 * kPanelPad;
}

Layout LayOut(const Drawing& before, const Drawing& after) {
  Layout layout;
  layout.items = CollectItems(before, after);
  layout.panels = PanelsOf(Clusters(layout.items), layout.items);
  PlacePanels(layout);
  return layout;
}

}  // namespace kavo::preview
