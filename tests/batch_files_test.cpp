// The batch files of the zip (dist/*.bat) against the program: each mode has one batch file,
// each batch file runs a mode, and the one that asks for the length is the file that the
// rewrite reads, its command line the one that the rewrite writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "batch/rewrite_batch_file.h"
#include "filter/placement.h"
#include "test_util.h"

namespace kavo {
namespace {

std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  while (!line.empty()) {
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(line.find(' ', start), line.size());
    words.push_back(line.substr(start, end - start));
    line.remove_prefix(end);
  }
  return words;
}

struct BatchFile {
  std::string name;
  std::string command;  // the kavom.exe line
  bool asks = false;    // whether it has a "#c" prompt line
};

std::vector<BatchFile> ReadBatchFiles() {
  std::vector<BatchFile> batches;
  for (const auto& entry : std::filesystem::directory_iterator(KAVO_DIST_DIR)) {
    if (entry.path().extension() != ".bat") continue;
    BatchFile batch{entry.path().filename().string(), "", false};
    const std::string data = test::ReadFile(entry.path().string());
    for (std::size_t at = 0, end; at < data.size(); at = end + 2) {
      end = std::min(data.find("\r\n", at), data.size());
      const std::string_view line = std::string_view(data).substr(at, end - at);
      const std::vector<std::string_view> words = Words(line);
      if (!words.empty() && words[0] == "kavom.exe") batch.command = line;
      if (words.size() > 1 && words[1] == "#c") batch.asks = true;
    }
    batches.push_back(batch);
  }
  return batches;
}

TEST(BatchFilesTest, OnePerMode) {
  std::map<std::string, std::vector<std::string>> byMode;
  for (const BatchFile& batch : ReadBatchFiles()) {
    const std::vector<std::string_view> words = Words(batch.command);
    const std::string mode(words.size() > 1 ? words[1] : "");
    EXPECT_NE(ParsePlacementMode(mode), PlacementMode::kNone) << batch.name << " runs no mode";
    byMode[mode].push_back(batch.name);
  }
  for (const ModeName& name : kModeNames) {
    EXPECT_EQ(byMode[std::string(name.argument)].size(), 1u)
        << name.argument << ": " << testing::PrintToString(byMode[std::string(name.argument)]);
  }
}

TEST(BatchFilesTest, TheOneThatAsksIsTheOneRewritten) {
  std::vector<std::string> asking;
  for (const BatchFile& batch : ReadBatchFiles()) {
    if (!batch.asks) continue;
    asking.push_back(batch.name);
    EXPECT_EQ(batch.command.substr(0, kCommandHead.size()), kCommandHead) << batch.name;
  }
  EXPECT_EQ(asking, std::vector<std::string>{std::string(kBatchFileName)});
}

}  // namespace
}  // namespace kavo
