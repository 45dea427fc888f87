// Paths as the framework shows and remembers them: a document's title is its file name, its
// path name and the recent-file list hold full paths.
#pragma once

#include <string>

namespace kavo::framework {

// What follows the last "\", "/" or ":" of `path`; all of it when there is none. The path is
// read in the system's code page, so a double-byte character's second byte is never a "\".
std::string FileNamePart(const std::string& path);

// The full path of `path` from the current folder; `path` itself when the system cannot say.
std::string FullPathName(const std::string& path);

}  // namespace kavo::framework
