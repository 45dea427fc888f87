// The file name of a path: a document's title, and the end of its recent-file entry when the
// whole path is too long for the menu. The full paths themselves come from the platform layer.
#pragma once

#include <string>

namespace kavo::framework {

// What follows the last "\", "/" or ":" of `path`; all of it when there is none. The path is
// read in the system's code page, so a double-byte character's second byte is never a "\".
std::string FileNamePart(const std::string& path);

}  // namespace kavo::framework
