// The platform's report under the fuzzer: reports are recorded instead of shown, so a target
// can look at those its input caused.
#include "fuzz/memory_platform.h"
#include "platform/platform.h"
#include "platform/report.h"

namespace kavo {
namespace {

std::vector<std::string> g_reports;
bool g_reported = false;

}  // namespace

namespace platform {

void ReportError(std::string_view subject, std::string_view words) {
  g_reported = true;
  // As the real back ends write it: a report about no file in particular has no subject.
  g_reports.push_back(subject.empty() ? std::string(words)
                                      : std::string(subject) + ": " + std::string(words));
}

bool ErrorReported() { return g_reported; }

}  // namespace platform

namespace fuzz {

std::vector<std::string> TakeReports() {
  std::vector<std::string> reports;
  reports.swap(g_reports);
  return reports;
}

}  // namespace fuzz
}  // namespace kavo
