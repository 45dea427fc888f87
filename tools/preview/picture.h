// The SVG picture of one run of the filter: the drawing, each dimension text before the run
// in grey and after it in colour, and an arrow from each old place to its new one.
#pragma once

#include <string>
#include <string_view>

#include "drawing.h"

namespace kavo::preview {

// `before` is read from "temp.txt", `after` from the "jwc_temp.txt" written from it: both hold
// the same texts in the same order. `title` (UTF-8) heads the picture.
std::string DrawPicture(const Drawing& before, const Drawing& after, std::string_view title);

}  // namespace kavo::preview
