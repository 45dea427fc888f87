// The batch rewriter over arbitrary bytes: the first line is the new length entry, the rest is
// "moto.bat". A refused entry (a byte that is not allowed, or no length of 0 or more after the
// prefix) gives one report and no "saki.bat", and the setting stays; an accepted one gives no
// report and a "saki.bat" with one line per line read: the prompt line, the command line
// (whose third word is the entry, so the next run gets it back) or the line as read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/kavo_doc.h"
#include "app/messages.h"
#include "fuzz/fuzz_support.h"
#include "text/number.h"

using kavo::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t lf = all.find('\n');
  if (lf == 0 || lf == std::string_view::npos) return 0;
  const std::string entry(all.substr(0, lf));
  const std::string_view moto = all.substr(lf + 1);

  kavo::fuzz::WriteFile("moto.bat", moto);
  kavo::fuzz::RemoveFile("saki.bat");
  kavo::CKavoDoc document({"/M4", "/L100", entry});
  document.ApplyLengthArgument();

  // The prefix alone is no entry: the stored setting stays, and nothing is written.
  if (entry.size() <= 2) {
    Check(document.LengthSetting() == "/L100", "an empty entry replaced the setting", entry);
    Check(document.LengthLimit() == 100, "an empty entry changed the limit", entry);
    Check(kavo::fuzz::TakeReports().empty(), "an empty entry gave a report", entry);
    bool exists = true;
    kavo::fuzz::ReadFile("saki.bat", &exists);
    Check(!exists, "an empty entry wrote saki.bat", entry);
    return 0;
  }
  bool safe = true;
  for (unsigned char c : entry) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' ||
          c == '-' || c == '+' || c == '.')) {
      safe = false;
    }
  }
  // A length of 0 or more must follow the prefix: a sign, a point, then a digit, each but the
  // digit optional (an allowed entry holds no white space to skip).
  const std::string_view number = std::string_view(entry).substr(2);
  std::size_t i = 0;
  if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
  if (i < number.size() && number[i] == '.') ++i;
  const bool holdsNumber = i < number.size() && number[i] >= '0' && number[i] <= '9';
  const bool lengthOk = holdsNumber && !(kavo::FieldToDouble(number) < 0.0);
  const auto reports = kavo::fuzz::TakeReports();
  bool exists = false;
  const std::string saki = kavo::fuzz::ReadFile("saki.bat", &exists);
  if (!safe || !lengthOk) {
    const std::string_view words = !safe ? kavo::kBadCharactersWords : kavo::kBadLengthWords;
    Check(reports.size() == 1 && reports.front() == entry + ": " + std::string(words),
          "refused entry without its report", entry);
    Check(!exists, "refused entry still wrote saki.bat", entry);
    Check(document.LengthSetting() == "/L100", "refused entry replaced the setting", entry);
    Check(document.LengthLimit() == 100, "refused entry changed the limit", entry);
    return 0;
  }
  Check(document.LengthSetting() == entry, "the entry is not the setting", entry);
  const double limit = kavo::FieldToDouble(number);
  Check(document.LengthLimit() == limit, "limit not read from the entry", entry);
  Check(reports.empty(), "accepted entry gave a report", reports.empty() ? "" : reports.front());
  Check(exists, "saki.bat not written", entry);

  const std::string prompt =
      "REM #c \x90\xA1\x96\x40\x92\xB7\x82\xB3\x8E\x77\x92\xE8 (\x96\xB3\x8E\x77\x92\xE8-->"
      "\x91\x4F\x89\xF1\x92\x6C " +
      entry + ") --> :/_/L";
  const std::string command = "kavom.exe /M4 " + entry + " %1";
  const kavo::LeadByteTable lead = kavo::Cp932LeadBytes();
  const auto lines = kavo::ReferenceLines(moto);
  const auto written = kavo::fuzz::WrittenLines(saki);
  Check(lines.size() == written.size(), "saki.bat has another number of lines", moto);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto fields = kavo::fuzz::ReferenceFields(lines[i], lead);
    if (fields.size() > 1 && fields[1].text == "#c") {
      Check(written[i] == prompt, "prompt line not rewritten", written[i]);
    } else if (!fields.empty() && fields[0].text == "kavom.exe") {
      Check(written[i] == command, "command line not rewritten", written[i]);
      const auto words = kavo::fuzz::ReferenceFields(written[i], lead);
      Check(words.size() == 4 && words[2].text == entry, "next run would not get the entry",
            written[i]);
    } else {
      Check(written[i] == lines[i], "line changed", lines[i]);
    }
  }
  return 0;
}
