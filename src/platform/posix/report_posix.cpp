// The error report on POSIX: one line on standard error, with the program's fixed Shift-JIS
// words converted to the terminal's encoding (the subject, a file name, goes out as it is).
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstring>
#include <string>

#include "platform/platform.h"
#include "platform/report.h"

namespace kavo::platform {
namespace {

bool g_reported = false;

std::string FromShiftJis(std::string_view words) {
  // The terminal's encoding comes from the environment's locale, read only now that there is
  // something to report: a run without a report does no work for it.
  std::setlocale(LC_CTYPE, "");
  const char* codeset = nl_langinfo(CODESET);
  // In the C locale there is no Japanese to convert to: UTF-8 is the encoding a terminal is
  // likeliest to show.
  if (codeset == nullptr || std::strcmp(codeset, "ANSI_X3.4-1968") == 0) codeset = "UTF-8";
  const iconv_t cd = iconv_open(codeset, "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(words);
  std::string in(words);
  std::string out(words.size() * 4 + 16, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  std::size_t inLeft = in.size();
  std::size_t outLeft = out.size();
  const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  if (result == static_cast<std::size_t>(-1)) return std::string(words);
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

void ReportError(std::string_view subject, std::string_view words) {
  g_reported = true;
  std::string line = "kavom: ";
  if (!subject.empty()) {  // a report about no file in particular has no subject
    line.append(subject);
    line += ": ";
  }
  line += FromShiftJis(words);
  line += '\n';
  const char* data = line.data();
  std::size_t left = line.size();
  while (left > 0) {
    const ssize_t put = ::write(STDERR_FILENO, data, left);
    if (put <= 0) break;  // nowhere left to report to
    data += put;
    left -= static_cast<std::size_t>(put);
  }
}

bool ErrorReported() { return g_reported; }

}  // namespace kavo::platform
