// The fuzz build's platform back end (memory_files.cpp, memory_report.cpp), seen from the
// targets: files that live in this process only, and the error reports that a run made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kavo::fuzz {

void WriteFile(const std::string& name, std::string_view bytes);
// The file's bytes; `exists` tells whether there is such a file.
std::string ReadFile(const std::string& name, bool* exists = nullptr);
void RemoveFile(const std::string& name);

// The error reports made since the last call, as "subject: words" each.
std::vector<std::string> TakeReports();

}  // namespace kavo::fuzz
