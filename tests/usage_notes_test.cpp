// The usage notes shipped beside kavom.exe (dist/使い方.txt, Shift-JIS) quote every fixed text
// that the program reports, byte for byte, so that a user can look each report up.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "app/messages.h"
#include "platform/lead_bytes.h"
#include "test_util.h"

namespace kavo {
namespace {

// Whether `words` stand in `text` from the start of a character: a match that began on a
// trail byte would be other characters that merely share the bytes.
bool Quotes(std::string_view text, std::string_view words) {
  const LeadByteTable lead = Cp932LeadBytes();
  for (std::size_t i = 0; i < text.size(); i += lead[static_cast<unsigned char>(text[i])] ? 2 : 1) {
    if (text.substr(i, words.size()) == words) return true;
  }
  return false;
}

TEST(UsageNotesTest, QuoteEveryReportedText) {
  // "使い方.txt" as the UTF-8 bytes of the file's name in the source tree.
  const std::string notes =
      test::ReadFile(std::string(KAVO_DIST_DIR) + "/\xE4\xBD\xBF\xE3\x81\x84\xE6\x96\xB9.txt");
  ASSERT_FALSE(notes.empty());
  for (std::string_view words : kAllWords) {
    EXPECT_TRUE(Quotes(notes, words))
        << "the usage notes do not quote " << testing::PrintToString(std::string(words));
  }
}

}  // namespace
}  // namespace kavo
