// The batch rewriter over arbitrary bytes: the first line is the new length entry, the rest is
// "moto.bat". A refused entry (a byte that is not allowed, or no length of 0 or more after the
// prefix) gives one report and no "saki.bat", and the setting stays; an accepted one gives no
// report and a "saki.bat" with one line per line read: the prompt line, the command line
// (whose third word is the entry, so the next run gets it back) or the line as read. The
// entry's number is read by the reference reader, not by the code under test.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/kavo_doc.h"
#include "app/messages.h"
#include "batch/rewrite_batch_file.h"
#include "fuzz/fuzz_support.h"

using kavo::fuzz::Check;

namespace {

// What a run left: the document's setting and limit, the reports, and "saki.bat" if written.
struct Outcome {
  std::string setting;
  double limit;
  std::vector<std::string> reports;
  bool written;
  std::string saki;
};

// The bytes that a length entry may hold: ASCII letters and digits, "/ - + .".
KAVO_FUZZ_CHECKER bool IsAllowedEntry(std::string_view entry) {
  for (unsigned char c : entry) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' ||
          c == '-' || c == '+' || c == '.')) {
      return false;
    }
  }
  return true;
}

KAVO_FUZZ_CHECKER void CheckLines(std::string_view entry, std::string_view moto,
                                  std::string_view saki) {
  const std::string prompt =
      std::string(kavo::kPromptHead) + std::string(entry) + std::string(kavo::kPromptTail);
  const std::string command =
      std::string(kavo::kCommandHead) + std::string(entry) + std::string(kavo::kCommandTail);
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
}

KAVO_FUZZ_CHECKER void CheckOutcome(std::string_view entry, std::string_view moto,
                                    const Outcome& run) {
  // The prefix alone is no entry: the stored setting stays, and nothing is written.
  if (entry.size() <= 2) {
    Check(run.setting == "/L100", "an empty entry replaced the setting", entry);
    Check(run.limit == 100, "an empty entry changed the limit", entry);
    Check(run.reports.empty(), "an empty entry gave a report", entry);
    Check(!run.written, "an empty entry wrote saki.bat", entry);
    return;
  }
  const bool safe = IsAllowedEntry(entry);
  // A length of 0 or more must follow the prefix (an allowed entry holds no white space).
  const std::string_view number = entry.substr(2);
  const bool lengthOk = kavo::fuzz::ScanDecimal(number).any && !kavo::fuzz::ReadsBelowZero(number);
  if (!safe || !lengthOk) {
    const std::string_view words = !safe ? kavo::kBadCharactersWords : kavo::kBadLengthWords;
    Check(run.reports.size() == 1 &&
              run.reports.front() == std::string(entry) + ": " + std::string(words),
          "refused entry without its report", entry);
    Check(!run.written, "refused entry still wrote saki.bat", entry);
    Check(run.setting == "/L100", "refused entry replaced the setting", entry);
    Check(run.limit == 100, "refused entry changed the limit", entry);
    return;
  }
  Check(run.setting == entry, "the entry is not the setting", entry);
  const std::string_view misread = kavo::fuzz::MisreadDouble(number, run.limit);
  Check(misread.empty(), "limit not read from the entry", entry, misread);
  Check(run.reports.empty(), "accepted entry gave a report",
        run.reports.empty() ? "" : run.reports.front());
  Check(run.written, "saki.bat not written", entry);
  CheckLines(entry, moto, run.saki);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t lf = all.find('\n');
  if (lf == 0 || lf == std::string_view::npos) return 0;
  const std::string entry(all.substr(0, lf));
  const std::string_view moto = all.substr(lf + 1);

  const std::string source(kavo::kBatchFileName);
  const std::string rewritten(kavo::kRewrittenBatchFileName);
  kavo::fuzz::WriteFile(source, moto);
  kavo::fuzz::RemoveFile(rewritten);
  kavo::CKavoDoc document({"/M4", "/L100", entry});
  document.ApplyLengthArgument();

  Outcome run{
      document.LengthSetting(), document.LengthLimit(), kavo::fuzz::TakeReports(), false, {}};
  run.saki = kavo::fuzz::ReadFile(rewritten, &run.written);
  CheckOutcome(entry, moto, run);
  return 0;
}
