// The SVG picture of one run of the filter: the drawing, each dimension text before the run
// in grey and after it in colour, and an arrow from each old place to its new one.
//
// Rules: a dimension text the run moved is drawn twice (grey where it was, orange where it
// went, both anchor points, an arrow between them, a half-circle arrow where it only turned);
// one it left is drawn once, dashed; other texts are drawn as they are. Where things go comes
// from layout.h, the SVG text from svg.h, the rectangles from geometry.h.
#pragma once

#include <string>
#include <string_view>

#include "drawing.h"

namespace kavo::preview {

// `before` is read from "temp.txt", `after` from the "jwc_temp.txt" written from it: both hold
// the same texts in the same order. `title` (UTF-8) heads the picture.
std::string DrawPicture(const Drawing& before, const Drawing& after, std::string_view title);

}  // namespace kavo::preview
