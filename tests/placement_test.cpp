#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "filter/drawing_filter.h"

namespace kavo {
namespace {

struct PlaceCase {
  const char* dimensionLine;
  const char* textRecord;
  const char* mode;
  double limit;
  double height;  // the text height: scale 1 times this
  const char* expected;
};

// A filter whose text height is `height`, set as a drawing sets it: scale 1 for layer group 3,
// `height` for text class 4, both selected.
CDrawingFilter FilterWithHeight(const char* mode, double limit, double height) {
  CDrawingFilter filter(mode, limit, Cp932LeadBytes());
  std::ostringstream heights;
  heights.precision(17);
  heights << "hch 0 0 0 " << height;
  for (const std::string& record :
       {std::string("hs 0 0 0 1"), heights.str(), std::string("lg3"), std::string("cn4")}) {
    filter.FilterRecord(record);
  }
  return filter;
}

std::string Place(const PlaceCase& c) {
  CDrawingFilter filter = FilterWithHeight(c.mode, c.limit, c.height);
  return std::string(filter.PlaceDimensionText(c.dimensionLine, c.textRecord));
}

void PrintTo(const PlaceCase& c, std::ostream* os) {
  *os << c.mode << " [" << c.dimensionLine << "] [" << c.textRecord << "] limit " << c.limit;
}

class PlaceDimensionTextTest : public testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceDimensionTextTest, ReturnsTheRecordToWrite) {
  EXPECT_EQ(Place(GetParam()), GetParam().expected);
}

constexpr const char* kLine = "10 20 110 20";
constexpr const char* kText = "cs 50 25 20 0 250";

INSTANTIATE_TEST_SUITE_P(
    WorkedExample, PlaceDimensionTextTest,
    testing::Values(PlaceCase{kLine, kText, "/M1", 150, 5, "cs 70 30 -20 0 250"},
                    PlaceCase{kLine, kText, "/M2", 150, 5, "cs 70 15 -20 0 250"},
                    PlaceCase{kLine, kText, "/M3", 150, 5, "cs 50 10 20 0 250"},
                    PlaceCase{kLine, kText, "/M4", 150, 5, "cs 50 10 20 0 250"},
                    PlaceCase{kLine, kText, "/M4", 80, 5, kText},  // 100 - 80 > 0.01
                    PlaceCase{kLine, kText, "", 150, 5, kText},
                    PlaceCase{kLine, kText, "/m3", 150, 5, kText},  // modes are case-sensitive
                    PlaceCase{kLine, kText, "-M3", 150, 5, kText},  // and take no other switch sign
                    // a text that runs against its line (sigma = -1)
                    PlaceCase{"5 0 5 60", "cs -6 40 0 -12 R5", "/M3", 80, 5, "cs 11 40 0 -12 R5"},
                    PlaceCase{"5 0 5 60", "cs -6 40 0 -12 R5", "/M4", 80, 5, "cs 11 40 0 -12 R5"},
                    PlaceCase{"5 0 5 60", "cs -6 40 0 -12 R5", "/M2", 80, 5, "cs 16 28 0 12 R5"},
                    PlaceCase{"5 0 5 60", "cs -6 40 0 -12 R5", "/M1", 80, 5, "cs -1 28 0 12 R5"}));

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, PlaceDimensionTextTest,
    testing::Values(
        PlaceCase{kLine, "cs 50 25 20 0.2 250", "/M3", 150, 5, "cs 50 10 20 0 250"},  // 0.04 < 0.1
        PlaceCase{kLine, "cs 50 25 20 0.2 250", "/M4", 80, 5,
                  "cs 50 25 20 0.2 250"},  // unchanged as read
        PlaceCase{kLine, "cs 50 25 20 -0.3 250", "/M3", 150, 5, "cs 50 10 20 0 250"},
        PlaceCase{kLine, "cs 50 25 20 0.35 250", "/M3", 150, 5, "cs 50 25 20 0.35 250"},  // 0.1225
        PlaceCase{kLine, "cs 0.3 25 20 0 250", "/M3", 150, 5, "cs 0 10 20 0 250"},
        PlaceCase{"10 20 110 20.05", kText, "/M3", 150, 5, kText},  // sloping: fails parallel test
        PlaceCase{"10 20 110 20.05", kText, "/M1", 150, 5, "cs 70 30 -20 0 250"},
        PlaceCase{"10 10 110 110", "cs 60 50 10 -10 A", "/M3", 150, 5,
                  "cs 53.5355339059327 56.4644660940672 10 -10 A"},      // mirror image in an axis
        PlaceCase{kLine, kText, "/M4", 100, 5, "cs 50 10 20 0 250"},     // length equal to limit
        PlaceCase{kLine, kText, "/M4", 99.995, 5, "cs 50 10 20 0 250"},  // 0.005 over
        PlaceCase{kLine, kText, "/M4", 99.98, 5, kText},                 // 0.02 over
        PlaceCase{"110 20 10 20", kText, "/M3", 150, 5, "cs 50 10 20 0 250"},
        PlaceCase{kLine, "cs 50 25 -20 0 250", "/M3", 150, 5, "cs 50 20 -20 0 250"},
        PlaceCase{kLine, "cs 50 25 0.1 0.2 250", "/M3", 150, 5, "cs 50 10 0 0 250"},
        PlaceCase{"10 20 110 20 7 8 9", kText, "/M3", 150, 5, "cs 50 10 20 0 250"},
        PlaceCase{"", kText, "/M1", 150, 5, "cs 70 30 -20 0 250"},
        PlaceCase{kLine, kText, "/M3", 150, 0, "cs 50 15 20 0 250"},  // H = 0: exact reflection
        PlaceCase{kLine, kText, "/M1", 150, 0, "cs 70 25 -20 0 250"},
        PlaceCase{kLine, "cs 50 25 20 0", "/M3", 150, 5,
                  "cs 50 10 20 0 "},  // no text: ends in a space
        PlaceCase{kLine, "cs  50   25  20 0 250", "/M3", 150, 5, "cs 50 10 20 0 250"},
        PlaceCase{kLine, "cs  50   25  20 0 250", "/M4", 80, 5, "cs  50   25  20 0 250"},
        PlaceCase{"1e308 0 -1e308 0", kText, "/M3", 150, 5, kText},  // L is infinite: no value
        PlaceCase{kLine, "cs 1e308 25 20 0 250", "/M1", 150, 5, "cs 1e+308 30 -20 0 250"},
        PlaceCase{kLine, "cs 50 25 1e308 0 250", "/M3", 150, 5, "cs 50 10 1e+308 0 250"}));

// Texts with blanks move whole; a record that stays keeps all of its text.
INSTANTIATE_TEST_SUITE_P(
    TextsWithBlanks, PlaceDimensionTextTest,
    testing::Values(PlaceCase{kLine, "cs 50 25 20 0 R 25", "/M3", 150, 5, "cs 50 10 20 0 R 25"},
                    PlaceCase{kLine, "cs 50 25 20 0 R  25  ", "/M3", 150, 5, "cs 50 10 20 0 R  25"},
                    PlaceCase{kLine, "cs 50 25 20 0 R 25", "/M4", 80, 5, "cs 50 25 20 0 R 25"},
                    PlaceCase{kLine, "cs 50 25 20 0 \x8C\x61 \x82\x50\x82\x4F", "/M1", 150, 5,
                              "cs 70 30 -20 0 \x8C\x61 \x82\x50\x82\x4F"}));

// Where the placement has no value, the text stays where it is.
INSTANTIATE_TEST_SUITE_P(
    NoValue, PlaceDimensionTextTest,
    testing::Values(PlaceCase{"", kText, "/M3", 150, 5, kText},         // zero-length line
                    PlaceCase{"5 5 5 5", kText, "/M2", 150, 5, kText},  // zero-length line
                    PlaceCase{"", kText, "/M4", 0, 5, kText},           // passes the length test
                    PlaceCase{kLine, "cs 50 25 0 0 250", "/M1", 150, 5, "cs 50 25 0 0 250"},
                    PlaceCase{kLine, "cs 50 25 0 0 250", "/M2", 150, 5, "cs 50 25 0 0 250"},
                    PlaceCase{kLine, "cs 50 25 0 0 250", "/M1", 150, 0, "cs 50 25 0 0 250"},
                    PlaceCase{kLine, "cs 50 25 0 0 250", "/M3", 150, 5, "cs 50 10 0 0 250"}));

TEST(PlaceDimensionTextTest, ReadsTheHeightOfTheCurrentGroupAndClass) {
  CDrawingFilter filter("/M3", 0, Cp932LeadBytes());
  for (const char* record : {"hs 9 9 9 9 9 9 9 9 9 9 9 9 9 9 9 4", "hch 9 9 9 9 9 9 9 9 9 1.25",
                             "hcw 9 9 9 9 9 9 9 9 9 99",  // width and spacing play no part
                             "lgf", "cn10"}) {
    filter.FilterRecord(record);
  }
  EXPECT_EQ(filter.TextHeight(), 5.0);
  EXPECT_EQ(filter.PlaceDimensionText(kLine, kText), "cs 50 10 20 0 250");
}

// A block that has had no dimension line of its own: only the half turn, which needs none.
TEST(PlaceDimensionTextTest, WithoutADimensionLineOnlyTheHalfTurnChangesTheText) {
  for (const char* mode : {"/M2", "/M3", "/M4"}) {
    CDrawingFilter filter = FilterWithHeight(mode, 150, 5);
    EXPECT_EQ(filter.PlaceDimensionText(nullptr, kText), kText) << mode;
  }
  CDrawingFilter filter = FilterWithHeight("/M1", 150, 5);
  EXPECT_EQ(filter.PlaceDimensionText(nullptr, kText), "cs 70 30 -20 0 250");
}

}  // namespace
}  // namespace kavo
