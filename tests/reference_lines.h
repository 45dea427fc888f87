// The lines of a line file cut straight from the rules, slow and simple on purpose: the one
// reference that the unit tests and the fuzz targets check the record stream against. It uses
// nothing of the program. Its own file, so that the fuzz build can leave it out of the
// coverage that steers the fuzzer (that list goes by translation unit, not by header).
#pragma once

#include <string_view>
#include <vector>

namespace kavo {

// The lines of `bytes`: cut at the first 0x1A, split at LF, a CR right before the LF dropped, a
// last line without line end kept. The lines are views into `bytes`.
std::vector<std::string_view> ReferenceLines(std::string_view bytes);

}  // namespace kavo
